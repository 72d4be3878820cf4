#pragma once

#include <QObject>
#include <QTimer>

class TIdleHook;
class TQtPlatform;

/// The application's message loop with an idle hook, on the QApplication that exists when it is
/// built (and must outlive it). The hook is called whenever the loop has handled everything else;
/// while it returns true it is called again as soon as the loop is idle again. It is never
/// called from inside itself (a box it opens, or a run step's pump, runs a loop of its own).
class TApplication : public QObject {
 public:
  /// `platform` frames each idle call as a slice of the shell; it must outlive this object.
  explicit TApplication(TQtPlatform& platform);
  ~TApplication() override;
  /// The hook, owned by the caller; null for none.
  void SetIdleHook(TIdleHook* hook);
  /// Runs the message loop until Quit; returns its code.
  int Run();
  /// Ends the message loop with `code` once the current message is handled; asked for during a
  /// run step, once the step has returned.
  void Quit(int code);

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
};
