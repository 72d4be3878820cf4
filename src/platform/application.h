#pragma once

#include <QObject>
#include <QTimer>

class TIdleHook;
class TQtPlatform;

/// The application's message loop with an idle hook, on the QApplication that exists when it is
/// built (and must outlive it). The hook is called whenever the loop has handled everything else;
/// while it returns true it is called again as soon as the loop is idle again.
class TApplication : public QObject {
 public:
  /// `platform` starts a new input slice before each idle call; it must outlive this object.
  explicit TApplication(TQtPlatform& platform);
  ~TApplication() override;
  /// The hook, owned by the caller; null for none.
  void SetIdleHook(TIdleHook* hook);
  /// Runs the message loop until Quit; returns its code.
  int Run();
  /// Ends the message loop with `code` once the current message is handled.
  void Quit(int code);
  /// Grows with every mouse, wheel or key event handled. Run steps give way every few
  /// milliseconds, so "running without interruption" means this has not changed.
  unsigned long UserInputs() const { return userInputs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Idle();
  void WakeIdle();

  TQtPlatform& platform_;
  TIdleHook* hook_ = nullptr;
  QTimer idle_;
  long idleCount_ = 0;
  bool inHook_ = false;
  unsigned long userInputs_ = 0;
};
