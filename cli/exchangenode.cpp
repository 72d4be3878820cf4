/*
 * Turns the mail flags of the command line into one settings record and runs mail sessions for a
 * world with it. BuildExchangeSettings layers the options file, the flags and the password, and
 * refuses an incomplete result. The node registers itself with the world, so that the world's
 * reports and the session's share one log. Start empties that log and therefore belongs before the
 * first Exchange, which blocks until its session is over.
 */
#include "exchangenode.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>

#include "files/extworld.h"
#include "files/inputfile.h"
#include "net/exchangereport.h"
#include "net/inetconst.h"

namespace {

// Refuses a value that does not fit together with its ending zero instead of cutting it: a field
// of 8 bytes takes 7 characters. On refusal the field keeps what it had.
bool CopyField(char* field, std::size_t size, const std::string& value, const std::string& what, std::ostream& err) {
  if (value.size() >= size) {
    err << "orvel-sim run: " << what << " takes at most " << size - 1 << " characters\n";
    return false;
  }
  std::memcpy(field, value.c_str(), value.size() + 1);
  return true;
}

/// The field a word flag sets.
bool SetByFlag(const std::string& flag, const std::string& value, TInetOptionsBuffer& s, std::ostream& err) {
  // The table points into the `s` of this call, so it must be built anew and cannot become static.
  const std::map<std::string, std::pair<char*, std::size_t>> fields = {
      {"--pop-server", {s.popServer, sizeof s.popServer}},    {"--smtp-server", {s.smtpServer, sizeof s.smtpServer}},
      {"--user-id", {s.userId, sizeof s.userId}},             {"--user-email", {s.userEmail, sizeof s.userEmail}},
      {"--north", {s.northAddress, sizeof s.northAddress}},   {"--south", {s.southAddress, sizeof s.southAddress}},
      {"--east", {s.eastAddress, sizeof s.eastAddress}},      {"--west", {s.westAddress, sizeof s.westAddress}}};
  // Adds to the list where the other flags replace: "A" from the options file and a flag with "B"
  // give "A B". The size limit therefore applies to the joined list.
  if (flag == "--allow-cert") {
    const std::string list = std::string(s.allowedCertificates) + (*s.allowedCertificates ? " " : "") + value;
    return CopyField(s.allowedCertificates, sizeof s.allowedCertificates, list, "--allow-cert (all together)", err);
  }
  const auto it = fields.find(flag);
  // A flag without a field here counts as success: --password-env and --password-file travel in
  // the same words and are picked up by ReadPassword.
  return it == fields.end() || CopyField(it->second.first, it->second.second, value, flag, err);
}

/// The password: never from the command line, so that no process list shows it.
bool ReadPassword(const TExchangeOptions& o, TInetOptionsBuffer& s, std::ostream& err) {
  std::string variable = DEFAULT_PASSWORD_VARIABLE;
  std::string file;
  for (const auto& [flag, value] : o.words) {
    if (flag == "--password-env") variable = value;
    if (flag == "--password-file") file = value;
  }
  std::string password;
  // A named file wins over the variable, and one that cannot be opened is an error, with no
  // fallback to the variable. Only its first line counts, less the carriage return of a CRLF line
  // end.
  if (!file.empty()) {
    TInputFile in(file, MAX_SETTINGS_FILE_BYTES);
    if (!in.IsOpen()) {
      err << "orvel-sim run: cannot read the password file: " << DescribeFailure(in.Failure()) << "\n";
      return false;
    }
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
  } else if (const char* value = std::getenv(variable.c_str())) {
    password = value;
  }
  if (password.empty()) {
    err << "orvel-sim run: the exchange needs the mail password: in the environment variable " << variable
        << " or a file named by --password-file\n";
    return false;
  }
  return CopyField(s.password, sizeof s.password, password, "the password", err);
}

bool ReadOptionsOf(const std::string& path, TInetOptionsBuffer& s, std::ostream& err) {
  TOptionSet set;
  TFileFailure failure;
  switch (ReadOptionsFile(path, set, &failure)) {
    case TOptionsReadResult::Read: break;
    case TOptionsReadResult::CannotOpen:
      err << "orvel-sim run: cannot read the exchange's options file: " << DescribeFailure(failure) << "\n";
      return false;
    case TOptionsReadResult::BadFormat:
      err << "orvel-sim run: Bad format in options file " << path << " (it needs " << OPTIONS_FILE_LINES
          << " lines)\n";
      return false;
  }
  // Replaces the whole record, so this has to happen before any flag is applied.
  s = set.inet;
  return true;
}

}  // namespace

void TExchangeOptions::SetWord(const std::string& flag, const std::string& value) {
  enabled = true;
  // The file name is kept apart from the other words so that the file is read first, wherever
  // --exchange stands on the command line.
  if (flag == "--exchange") optionsFile = value;
  else words.emplace_back(flag, value);
}

void TExchangeOptions::SetSwitch(const std::string& flag) {
  enabled = true;
  switches.push_back(flag);
}

bool BuildExchangeSettings(const TExchangeOptions& o, TInetOptionsBuffer& s, std::ostream& err) {
  s = TInetOptionsBuffer();
  if (!o.optionsFile.empty() && !ReadOptionsOf(o.optionsFile, s, err)) return false;
  for (const auto& [flag, value] : o.words)
    if (!SetByFlag(flag, value, s, err)) return false;
  // Switches can only turn TLS on, not undo what the options file set. Whatever is not --pop-tls
  // lands on smtpTls, so a further switch would need its own case here.
  for (const std::string& flag : o.switches) (flag == "--pop-tls" ? s.popTls : s.smtpTls) = 1;
  // Set after the file and the flags, so these two values hold whatever the options file says.
  s.useInetBorders = 1;
  s.frameWithNines = 0;
  const std::pair<const char*, const char*> needed[] = {
      {s.popServer, "a POP server (--pop-server, or line 27 of the options file)"},
      {s.smtpServer, "an SMTP server (--smtp-server, or line 28)"},
      {s.userId, "a user id (--user-id, or line 29)"},
      {s.userEmail, "the world's own address (--user-email, or line 30)"}};
  for (const auto& [field, what] : needed) {
    if (!*field) {
      err << "orvel-sim run: the exchange needs " << what << "\n";
      return false;
    }
  }
  if (!*s.northAddress && !*s.southAddress && !*s.eastAddress && !*s.westAddress) {
    err << "orvel-sim run: the exchange needs at least one neighbour (--north, --south, --east, --west)\n";
    return false;
  }
  return ReadPassword(o, s, err);
}

// The session is built on `net` and on this node as its host, so `net` must stay declared before
// `session`: members are built in that order and destroyed in reverse.
TExchangeNode::TExchangeNode(TExtWorld& worldRef, const TInetOptionsBuffer& settings, const std::string& hyperDir,
                             std::ostream& errRef)
    : world(worldRef),
      err(errRef),
      log((std::filesystem::path(hyperDir) / "log.txt").string()),
      session(net, *this, settings, hyperDir) {
  world.pGui = this;
}

// The world outlives the node and would otherwise keep a pointer to a destroyed object.
TExchangeNode::~TExchangeNode() {
  world.pGui = nullptr;
  log.Flush();
}

// Emptying comes first, or the reports of the split would be wiped with the old log.
void TExchangeNode::Start() {
  log.Empty();
  session.SplitReceivedMail();
  log.Flush();
}

// Run returns false after WATCHDOG_MS without any event; the watchdog is then called and the wait
// resumes, until the session no longer runs. If the session does not start, only the log is
// flushed.
void TExchangeNode::Exchange() {
  if (session.Start()) {
    while (!net.Run([this] { return !session.Running(); }, static_cast<int>(WATCHDOG_MS))) session.Watchdog();
  }
  log.Flush();
}

std::string TExchangeNode::Summary() const {
  return ExchangeSummary(session.TransferCount(), session.Counts(), world.immigrants, world.emigrants, lastTrouble);
}

// Unlike the session's reports, the world's are not flushed here; Exchange flushes at its end, and
// so does the destructor.
void TExchangeNode::Log(const char* text, int) { log.Write(text); }

void TExchangeNode::Log(const std::string& text, int show) {
  log.Write(text.c_str());
  // The log starts afresh every 10000 entries; what went wrong last is kept for the summary.
  if (show && IsTroubleReport(text)) lastTrouble = text;
  // While a session runs its reports reach the file at once: they tell how far a killed one got.
  log.Flush();
}

void TExchangeNode::PasswordRefused() { err << "orvel-sim run: the POP server did not accept the password\n"; }

void TExchangeNode::CertificateRefused(const std::string& server, const TTlsFailure& failure) {
  err << "orvel-sim run: the certificate of " << server << " does not verify (" << failure.reason << ")";
  if (!failure.fingerprint.empty()) err << "; to trust it give --allow-cert " << failure.fingerprint;
  err << "\n";
}

std::string TExchangeNode::HostName() {
  // The zeroed array and the size less one keep the string terminated even when a long name is
  // cut.
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}
