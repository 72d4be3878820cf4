#pragma once
// orvel-sim's worlds joined by mail: the internet settings of the command line, and the node that
// runs the app's mail session between moments over blocking sockets.
#include <ostream>
#include <string>
#include <vector>

#include "blockingsockets.h"
#include "files/options.h"
#include "net/logfile.h"
#include "net/mailhost.h"
#include "net/mailsession.h"
#include "sim/gui.h"

/// Environment variable that holds the mail password unless --password-env names another.
constexpr const char* DEFAULT_PASSWORD_VARIABLE = "ORVEL_MAIL_PASSWORD";

/// Flags of `run` that take a word and set an internet setting.
inline const std::vector<const char*> EXCHANGE_WORD_FLAGS = {
    "--exchange",   "--pop-server", "--smtp-server", "--user-id",      "--user-email",   "--north",
    "--south",      "--east",       "--west",        "--allow-cert",   "--password-env", "--password-file"};
/// Flags of `run` that switch an internet setting on.
inline const std::vector<const char*> EXCHANGE_SWITCHES = {"--pop-tls", "--smtp-tls"};

/// What the command line says about the exchange; the settings are built from it when the run
/// starts, so that the options file and the password are read once everything is known.
struct TExchangeOptions {
  bool enabled = false;
  std::string optionsFile;
  long every = 1000;
  long loadEvery = 100;
  std::vector<std::pair<std::string, std::string>> words;
  std::vector<std::string> switches;

  void SetWord(const std::string& flag, const std::string& value);
  void SetSwitch(const std::string& flag);
};

/// The internet settings: those of the options file, the flags over them, and the password from
/// its variable or file. False, with a message on `err`, when something is missing or too long.
bool BuildExchangeSettings(const TExchangeOptions& options, TInetOptionsBuffer& settings, std::ostream& err);

/// One world's exchange with its neighbours. It is the world's log (the world's own reports and
/// the session's go to "<hyper>/log.txt", as in the app) and the session's host; it looks at the
/// world and the settings, which must outlive it.
class TExchangeNode : public TMailHost, public TBugGui {
 public:
  TExchangeNode(TExtWorld& world, const TInetOptionsBuffer& settings, const std::string& hyperDir, std::ostream& err);
  ~TExchangeNode() override;

  /// A fresh log, and the received mail an earlier run left undistributed split into the in-files.
  void Start();
  /// One session, run to its end; a server that says nothing for the watchdog's time ends it.
  void Exchange();
  /// One line on what the exchanges moved.
  std::string Summary() const;

  // the world's log
  void Log(const char* text, int show) override;
  // the session's host
  void Log(const std::string& text, int show) override;
  void ShowExchanging(bool) override {}
  void SetTimer(unsigned int, unsigned int) override {}
  void KillTimer(unsigned int) override {}
  void PasswordRefused() override;
  void CertificateRefused(const std::string& server, const TTlsFailure& failure) override;
  std::string HostName() override;
  TExtWorld& World() override { return world; }

 private:
  TExtWorld& world;
  std::ostream& err;
  TLogFile log;
  TBlockingSocketLayer net;
  TMailSession session;
  std::string lastTrouble;
};
