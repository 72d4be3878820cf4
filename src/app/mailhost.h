#pragma once
// The main window as the mail session's host.
#include "net/mailhost.h"

class TBugWin;
class TMainFrame;
class TPlatform;

/// Hands the session's reports to the main window's log channel, its status text to the status
/// bar, its timers to the main window's timers 2 and 4, and its two questions to message boxes.
/// Looks at the window, the platform and the frame, which must outlive it.
class TBugWinMailHost : public TMailHost {
 public:
  TBugWinMailHost(TBugWin& win, TPlatform& platform, TMainFrame& frame);

  void Log(const std::string& text, int show) override;
  void ShowExchanging(bool exchanging) override;
  void SetTimer(unsigned int id, unsigned int ms) override;
  void KillTimer(unsigned int id) override;
  void PasswordRefused() override;
  void CertificateRefused(const std::string& server, const TTlsFailure& failure) override;
  std::string HostName() override;
  TExtWorld& World() override;

 private:
  TBugWin& win;
  TPlatform& platform;
  TMainFrame& frame;
};
