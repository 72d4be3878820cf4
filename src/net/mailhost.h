#pragma once
// What a mail session needs of the program it runs in: the log channel, the status bar, two
// timers, the two questions it may put to the user, and the world whose borders it serves.
#include <string>

#include "net/socketlayer.h"

class TExtWorld;

/// Implemented by the app's main window and by orvel-sim's exchange node. The session does not
/// own it. Calls arrive from inside the session's handlers: an implementation may show a modal
/// box (the session copes with notifications that arrive meanwhile) but must not destroy the
/// session.
class TMailHost {
 public:
  virtual ~TMailHost() = default;
  /// The log channel; `show` asks for the text in the exchange status window as well.
  virtual void Log(const std::string& text, int show) = 0;
  /// The status bar says "Exchanging Files..." (true) or shows population and climate (false).
  virtual void ShowExchanging(bool exchanging) = 0;
  /// Arms timer `id` (TIMER_WINDOW_CLOSE_ID or TIMER_WATCHDOG_ID) to tick once after `ms`;
  /// a watchdog tick is handed back through TMailSession::Watchdog.
  virtual void SetTimer(unsigned int id, unsigned int ms) = 0;
  virtual void KillTimer(unsigned int id) = 0;
  /// The POP server refused the password: the app says "Password not accepted by server" and
  /// returns when the box is closed.
  virtual void PasswordRefused() = 0;
  /// The certificate of `server` did not verify; the app may ask whether to allow it next time.
  virtual void CertificateRefused(const std::string& server, const TTlsFailure& failure) = 0;
  /// The machine's host name, for HELO when the user's address has no domain.
  virtual std::string HostName() = 0;
  /// The world whose border files are exchanged.
  virtual TExtWorld& World() = 0;
};
