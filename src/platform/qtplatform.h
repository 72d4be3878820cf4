#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <map>
#include <memory>

#include "platform/platform.h"
#include "platform/qtmessageprobe.h"

class TQtSocketLayer;
class TQtTimers;

/// The real platform on Qt Widgets. Needs a QApplication, which must outlive it.
class TQtPlatform : public TPlatform {
 public:
  TQtPlatform();
  ~TQtPlatform() override;

  int MessageBox(TWindowHandle parent, const std::string& text, const std::string& caption,
                 int buttons) override;
  void MessageBeep() override;
  void SetWindowText(TWindowHandle w, const std::string& text) override;
  void InvalidateRect(TWindowHandle w) override;
  void UpdateWindow(TWindowHandle w) override;
  void SetCursor(TWindowHandle w, int cursor) override;
  int GetSystemMetrics(int index) override;
  void SetTimer(TTimerSink& sink, unsigned int id, unsigned int ms) override;
  void SetOneShotTimer(TTimerSink& sink, unsigned int id, unsigned int ms) override;
  void KillTimer(TTimerSink& sink, unsigned int id) override;
  bool PeekMessage() override;
  void WaitMessage(unsigned int ms) override;
  unsigned long GetTickCount() override;
  int GetOpenFileName(TWindowHandle parent, const std::string& filter, const std::string& defaultExt,
                      std::string& path, std::size_t maxLength) override;
  int GetSaveFileName(TWindowHandle parent, const std::string& filter, const std::string& defaultExt,
                      std::string& path, std::size_t maxLength) override;
  int ExecDialog(TDialog& dialog) override;
  TSocketLayer& Sockets() override;

  /// Gives the shell's cursor number `cursor` its shape; numbers never defined show the arrow.
  void DefineCursor(int cursor, const QCursor& shape);
  /// The loop hands control to the shell; called by TApplication around the idle hook.
  void BeginSlice() { probe_.BeginSlice(); }
  /// The shell hands control back to the loop: what arrived meanwhile is delivered.
  void EndSlice() { probe_.EndSlice(); }
  /// The test behind PeekMessage, which also holds the shell's messages while a run step pumps
  /// the loop (the socket layer's notifications among them).
  TQtMessageProbe& Probe() { return probe_; }

 private:
  QCursor CursorFor(int cursor) const;
  void SetAppCursor(int cursor);
  int FileDialog(bool save, TWindowHandle parent, const std::string& filter,
                 const std::string& defaultExt, std::string& path, std::size_t maxLength);

  TQtMessageProbe probe_;
  QElapsedTimer clock_;
  std::unique_ptr<TQtTimers> timers_;
  std::unique_ptr<TQtSocketLayer> sockets_;
  std::map<int, QCursor> cursors_;
};
