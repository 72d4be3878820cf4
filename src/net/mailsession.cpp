/*
 * Runs a mail exchange as a chain of states, in which received bytes become lines, a line is
 * judged by the current state, and the answer travels back through `command` to ReadOnce, which
 * sends it. The server's closing of the connection, not its reply to QUIT, moves the session from
 * POP to SMTP and from SMTP to the final split and loading. State changes pass through
 * SetInetState, where idle, error and break also run EndSession. Since a box shown by the host can
 * let other notifications in, steps compare `ends` and the socket before and after a call to learn
 * whether their session still stands.
 */
#include "net/mailsession.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <utility>

#include "files/extworld.h"
#include "net/fingerprint.h"
#include "net/mailhost.h"
#include "net/socketconst.h"

namespace {

// `format` must take exactly one int; a result longer than 127 characters is cut.
std::string Formatted(const char* format, int value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool PopSuccess(const std::string& line) { return !line.empty() && line[0] == '+'; }

// A line shorter than three characters, even an empty one, simply compares unequal.
bool SmtpCode(const std::string& line, const char* code) { return line.compare(0, 3, code) == 0; }

/// "250-..." and the like: a reply goes on in the next line.
bool SmtpContinues(const std::string& line) {
  return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
         line[3] == '-';
}

/// The first run of decimal digits in `line`; empty when it has none.
std::string FirstDigits(const std::string& line) {
  // "+OK 2 320" gives "2"; without a digit `i` stops at the end of the line and the substring is
  // empty.
  std::size_t i = 0;
  while (i < line.size() && !std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  std::size_t end = i;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(i, end - i);
}

int CountOf(const std::string& digits) {
  // No digits give 0, which StatLine treats as an empty mailbox.
  long long count = 0;
  for (char c : digits) {
    count = count * 10 + (c - '0');
    if (count > 1000000000) break;
  }
  return static_cast<int>(count);
}

struct TEntry {
  signed char state;
  const char* text;
  int show;
};

// A new state needs a row here, or SetInetState turns it into INET_ERROR; idle, error and break
// have their own cases instead. Rows with 0 as last value do not ask for the status window.
constexpr TEntry ENTRY_TEXTS[] = {
    {POP_LOOKUP, "Getting server address", 1},
    {POP_CONNECT, "Connecting socket", 1},
    {POP_USER, "Sending user id to pop server", 1},
    {POP_PASS, "Sending password", 1},
    {POP_STAT, "Checking number of messages", 1},
    {POP_RETR, "Retrieving messages", 1},
    {POP_DELE, "Removing message from mailbox", 1},
    {POP_QUIT, "Quitting", 1},
    {SMTP_LOOKUP, "Getting server address", 1},
    {SMTP_CONNECT, "Connecting socket", 1},
    {SMTP_HELO, "Saying hello to smtp server", 1},
    {SMTP_MAIL, "Sending file", 1},
    {SMTP_RCPT, "ID_SMTP_RCPTOD", 0},
    {SMTP_DATA, "ID_SMTP_DATAD", 0},
    {SMTP_LETTER, "ID_SMTP_LETTERD", 0},
    {SMTP_QUIT, "Quitting", 1},
    {SMTP_STARTTLS, "Asking for a secure connection", 1},
    {INET_COMPLETE, "Exchange complete", 1},
};

const TEntry* EntryOf(signed char state) {
  for (const TEntry& e : ENTRY_TEXTS)
    if (e.state == state) return &e;
  return nullptr;
}

}  // namespace

TMailSession::TMailSession(TSocketLayer& netRef, TMailHost& hostRef, const TInetOptionsBuffer& settingsRef,
                           std::string hyperDir)
    : net(netRef), host(hostRef), settings(settingsRef), outbox(hyperDir, hostRef), inbox(hyperDir, hostRef) {}

// Works on the socket layer directly instead of through EndSession, so no timer, report or mail
// splitting reaches the host during destruction. The pending lookup has to go because its answer
// would be delivered to this object.
TMailSession::~TMailSession() {
  if (lookupPending) net.CancelAsyncRequest(hostTask);
  if (inetSocket) net.CloseSocket(inetSocket);
}

void TMailSession::Report(const std::string& text, int show) { host.Log(text, show); }

// --- starting, breaking, ending ---

int TMailSession::Start() {
  if (Running()) return 0;
  ++transferCount;
  Report(Formatted("STARTING TRANSFER %i", transferCount), 1);
  newBugsInQueue = false;
  host.ShowExchanging(false);
  outbox.Begin();
  inbox.Begin();
  popServer = ParseServerAddress(settings.popServer);
  hostTask = net.AsyncGetHostByName(*this, popServer.host, hostEntry);
  // lookupPending is still false here, so the EndSession that follows has no lookup to cancel.
  if (!hostTask) {
    Report("ERROR [1]", 1);
    SetInetState(INET_ERROR);
    return 0;
  }
  lookupPending = true;
  SetInetState(POP_LOOKUP);
  host.SetTimer(TIMER_WATCHDOG_ID, WATCHDOG_MS);
  return 1;
}

void TMailSession::Break() {
  if (Running()) SetInetState(INET_BREAK);
}

// WmGetHost and WmAsync arm the timer anew on each notification they accept in a running session,
// so a tick means silence for the full time. A tick that arrives after the session ended only
// kills the timer.
void TMailSession::Watchdog() {
  host.KillTimer(TIMER_WATCHDOG_ID);
  if (!Running()) return;
  Report(Formatted("ERROR [34]: no answer from the server for %i seconds", static_cast<int>(WATCHDOG_MS / 1000)), 1);
  SetInetState(INET_ERROR);
}

void TMailSession::SplitReceivedMail() {
  if (inbox.HoldsMail()) inbox.ProcessInFile(counts);
  // Opening for append creates a missing file and leaves an existing one as it is; the temporary
  // stream closes at the end of the statement.
  std::ofstream(inbox.InFilePath(), std::ios::binary | std::ios::app);
}

void TMailSession::SetInetState(signed char state) {
  const TEntry* entry = EntryOf(state);
  if (!entry && state != INET_IDLE && state != INET_ERROR && state != INET_BREAK) {
    Report("ERROR", 0);
    state = INET_ERROR;
  }
  inetState = state;
  // A lookup does not count as exchanging, so the status bar keeps its usual text until a
  // connection is tried.
  host.ShowExchanging(state != INET_IDLE && state != POP_LOOKUP && state != SMTP_LOOKUP);
  switch (state) {
    case INET_IDLE: {
      const TExtWorld& world = host.World();
      if (newBugsInQueue) Report("Connection idle, NEW bugs in entry queue", 1);
      else if (world.inFilesEmpty) Report("Connection idle, entry queue empty", 1);
      else Report("Connection idle, OLD bugs in entry queue", 1);
      char crossings[80];
      std::snprintf(crossings, sizeof crossings, "Actual border crossings: in %i, out %i", world.immigrants,
                    world.emigrants);
      Report(crossings, 1);
      host.SetTimer(TIMER_WINDOW_CLOSE_ID, IDLE_CLOSE_MS);
      EndSession();
      break;
    }
    case INET_ERROR:
      // Only this case counts as a failed session; a user break and the failures that go straight
      // to INET_IDLE do not.
      ++counts.sessionsFailed;
      Report("Note error number...", 1);
      Report("Connection will be reset in 10 secs", 1);
      host.SetTimer(TIMER_WINDOW_CLOSE_ID, ERROR_CLOSE_MS);
      // Idle is stored before EndSession runs, so Running() is already false while the connection
      // is taken down.
      inetState = INET_IDLE;
      host.ShowExchanging(false);
      EndSession();
      break;
    case INET_BREAK:
      Report("User break...", 1);
      host.SetTimer(TIMER_WINDOW_CLOSE_ID, BREAK_CLOSE_MS);
      inetState = INET_IDLE;
      host.ShowExchanging(false);
      EndSession();
      break;
    // `entry` cannot be null here: states without a row were turned into INET_ERROR above or have
    // a case of their own.
    default:
      Report(entry->text, entry->show);
      break;
  }
}

void TMailSession::EndSession() {
  // Counted first, so that ReadOnce and ProcessData, which may be waiting further up the call
  // stack, find the number changed and drop what they were doing.
  ++ends;
  host.KillTimer(TIMER_WATCHDOG_ID);
  // A connection left open would speak into the next session.
  if (inetSocket) CloseSocket(inetSocket);
  if (lookupPending) net.CancelAsyncRequest(hostTask);
  lookupPending = false;
  // A half-received message is given up before the splitting below, which is for mail received
  // whole.
  inbox.AbandonMessage();
  unsent.clear();
  pendingText.clear();
  canSend = false;
  tlsActive = false;
  // Mail already taken from the server waits for no later session.
  if (inbox.Undistributed()) inbox.ProcessInFile(counts);
}

// --- host lookups ---

void TMailSession::WmGetHost(unsigned int task, long info) {
  if (task == hostTask) lookupPending = false;
  if (Running()) host.SetTimer(TIMER_WATCHDOG_ID, WATCHDOG_MS);
  // The lookup really awaited is still marked pending in this case, so EndSession cancels it.
  if (task != hostTask) {
    Report("ERROR [2]", 1);
    SetInetState(INET_ERROR);
    return;
  }
  const int error = SocketError(info);
  if (error) {
    Report(error == LOOKUP_NOT_FOUND ? std::string("Server address not found") : Formatted("ERROR [3]: %i ", error), 1);
    Report("Check your internet connection", 1);
    // A failed lookup ends in idle rather than error, so it shows the idle reports and leaves
    // sessionsFailed alone.
    SetInetState(INET_IDLE);
    return;
  }
  Report("Server address found, creating socket", 1);
  const int socket = net.Socket();
  // The invalid value is never stored in inetSocket, which stays 0 and gives EndSession nothing to
  // close.
  if (socket == INVALID_SOCKET) {
    Report("ERROR [4]", 1);
    SetInetState(INET_ERROR);
    return;
  }
  // Stored before the steps that can fail, because EndSession closes the socket through this
  // member.
  inetSocket = socket;
  canSend = false;
  // TLS belongs to one connection. Left true from the POP phase, it would make the SMTP_HELO step
  // skip STARTTLS and send the mail in the clear.
  tlsActive = false;
  pendingText.clear();
  unsent.clear();
  Report("Setting up event notifications", 1);
  if (net.AsyncSelect(socket, *this, FD_ALL) == SOCKET_ERROR) {
    Report("ERROR [5]", 1);
    SetInetState(INET_ERROR);
    return;
  }
  if (inetState != POP_LOOKUP && inetState != SMTP_LOOKUP) {
    Report("ERROR [6]", 1);
    SetInetState(INET_ERROR);
    return;
  }
  const bool pop = inetState == POP_LOOKUP;
  const int port = PortOf(pop ? popServer : smtpServer, pop);
  // The state moves on before Connect, so that the outcome, immediate or notified later, is judged
  // as that of a connection attempt.
  SetInetState(pop ? POP_CONNECT : SMTP_CONNECT);
  if (net.Connect(socket, hostEntry.addresses.front(), port) == SOCKET_ERROR) {
    const int code = net.GetLastError();
    // The normal course for a socket that does not block: the outcome arrives later as FD_CONNECT.
    if (code == WSAEWOULDBLOCK) Report("Would block...", 1);
    else FailConnection(code);
  }
}

// A port in the server setting wins, then the system's services table, then the built-in number.
// With popTls set, no port given and no "pop3s" entry found, the result is POP3S_PORT.
int TMailSession::PortOf(const TServerAddress& server, bool pop) {
  Report(pop ? "Getting pop3 port" : "Getting smtp port", 1);
  if (server.port) {
    Report(Formatted("Using port %i of the server setting", server.port), 1);
    return server.port;
  }
  // SMTP keeps its plain service even with smtpTls set, since its encryption begins later on the
  // same connection through STARTTLS.
  const char* service = pop ? (settings.popTls ? "pop3s" : "pop3") : "smtp";
  const int fallback = pop ? (settings.popTls ? POP3S_PORT : POP3_PORT) : SMTP_PORT;
  const int port = net.GetServByName(service);
  if (port) return port;
  Report(Formatted("getservbyent()failed, using port %i", fallback), 1);
  return fallback;
}

void TMailSession::FailConnection(int error) {
  if (error == WSAEHOSTUNREACH) {
    Report("Server unreachable, check connection...", 1);
    SetInetState(INET_IDLE);
    return;
  }
  Report(Formatted("Connection failed, ERROR [9]: %i ", error), 1);
  SetInetState(INET_ERROR);
}

// --- socket events ---

void TMailSession::WmAsync(unsigned int socket, long info) {
  // The last words of a socket already closed belong to no session.
  if (!inetSocket || static_cast<int>(socket) != inetSocket) return;
  // Each event of the current socket starts the waiting time afresh, so a long transfer is not cut
  // off as long as something keeps happening.
  if (Running()) host.SetTimer(TIMER_WATCHDOG_ID, WATCHDOG_MS);
  switch (SocketEvent(info)) {
    case FD_CONNECT:
      Report("FD_CONNECT", 0);
      Connected(SocketError(info));
      break;
    case FD_WRITE:
      Report("FD_WRITE", 0);
      Writable();
      break;
    case FD_READ:
      Readable();
      break;
    case FD_CLOSE:
      Closed();
      break;
    case FD_TLS:
      Secured(SocketError(info));
      break;
    default:
      break;
  }
}

void TMailSession::Connected(int error) {
  // A connection that failed later than the call to connect fails as the call would have.
  if (error) {
    FailConnection(error);
    return;
  }
  // POP over TLS is encrypted from the first byte, so the handshake comes before the greeting. In
  // the other cases nothing is sent here: the server speaks first and its greeting arrives as
  // FD_READ.
  if (inetState == POP_CONNECT && settings.popTls) StartTls(popServer.host);
}

void TMailSession::StartTls(const std::string& server) {
  Report("Starting secure connection", 1);
  // Success here only means that the handshake has begun; its outcome comes as FD_TLS and goes to
  // Secured.
  if (net.StartTls(inetSocket, server, FingerprintList(settings.allowedCertificates)) == SOCKET_ERROR) {
    Report("ERROR [32]: no secure connection with " + server, 1);
    SetInetState(INET_ERROR);
  }
}

void TMailSession::Secured(int error) {
  if (!error) {
    Report("Secure connection established", 1);
    // Must be set before the second HELO is answered: the 250 to that one then leads to the first
    // message instead of another STARTTLS. In the POP phase nothing is sent, as the server's
    // greeting is still to come.
    tlsActive = true;
    // After STARTTLS the server has forgotten the first greeting.
    if (inetState == SMTP_STARTTLS) {
      SetInetState(SMTP_HELO);
      ClientSays("HELO " + HeloDomain() + "\r\n");
    }
    return;
  }
  // Failure and server name are copied before the state changes, because INET_ERROR closes the
  // socket and resets the state by which CurrentServer chooses.
  const TTlsFailure failure = net.TlsFailure(inetSocket);
  const std::string server = CurrentServer();
  if (error == TLS_UNTRUSTED)
    Report("ERROR [31]: the certificate of " + server + " does not verify (" + failure.reason +
               "), SHA-256 fingerprint " + failure.fingerprint,
           1);
  else
    Report("ERROR [32]: no secure connection with " + server + " (" + failure.reason + ")", 1);
  SetInetState(INET_ERROR);
  // The host is asked last, with connection and watchdog already gone, so the box may stay open
  // for as long as the user likes.
  if (error == TLS_UNTRUSTED) host.CertificateRefused(server, failure);
}

const std::string& TMailSession::CurrentServer() const {
  // Relies on the numbering of the states: those of the POP phase must stay below SMTP_LOOKUP and
  // those of the SMTP phase must not.
  return inetState < SMTP_LOOKUP ? popServer.host : smtpServer.host;
}

void TMailSession::Writable() {
  canSend = true;
  if (unsent.empty()) return;
  std::string waiting;
  // `unsent` is emptied first because SendNow stores in it whatever the socket again refuses.
  waiting.swap(unsent);
  SendNow(waiting);
}

void TMailSession::Readable() {
  Report("FD_READ", 0);
  if (!readReady) {
    // A box shown while a read is handled lets this one in; it is taken up when that ends.
    Report("Was not ready to read", 0);
    readMissed = true;
    return;
  }
  // readMissed is cleared before the read, so a notification that arrives during ReadOnce causes
  // one more round. The loop stops when no socket is open; if a new one was opened meanwhile, the
  // next round reads from that.
  do {
    readMissed = false;
    readReady = false;
    ReadOnce();
    readReady = true;
  } while (readMissed && inetSocket);
}

void TMailSession::ReadOnce() {
  // One byte more than Recv may fill, so that the terminator has room when a full chunk arrives.
  char buffer[RECV_CHUNK + 1];
  const int got = net.Recv(inetSocket, buffer, RECV_CHUNK);
  // The state stays as it is; the end of the connection is dealt with in Closed.
  if (got == 0) {
    Report("Connection closed unexpectedly", 1);
    return;
  }
  if (got == SOCKET_ERROR) {
    if (net.GetLastError() == WSAEWOULDBLOCK) return;
    Report("ERROR [25]", 1);
    SetInetState(INET_ERROR);
    return;
  }
  Report(Formatted("recv() returned %d bytes", got), 0);
  buffer[got] = '\0';
  std::string command;
  const unsigned int session = ends;
  const int socket = inetSocket;
  // A box shown while judging lets the connection close and the next one open meanwhile: the
  // command belongs to the connection its line came on, and goes nowhere else.
  if (ProcessData(buffer, got, command) && ends == session && inetSocket == socket) ClientSays(command);
}

void TMailSession::Closed() {
  CloseSocket(inetSocket);
  // Reached whether or not the reply to QUIT was read. A refused password also leads here, so
  // outgoing mail is still sent although none was collected.
  if (inetState == POP_QUIT) {
    Report("End of POP session... Start SMTP session", 1);
    smtpServer = ParseServerAddress(settings.smtpServer);
    hostTask = net.AsyncGetHostByName(*this, smtpServer.host, hostEntry);
    if (!hostTask) {
      Report("ERROR [26]", 1);
      SetInetState(INET_ERROR);
      return;
    }
    lookupPending = true;
    SetInetState(SMTP_LOOKUP);
  } else if (inetState == SMTP_QUIT) {
    SetInetState(INET_COMPLETE);
    // A non-zero result counts the session as failed and sets it idle, yet loading and the second
    // change to idle still follow. `ends` then rises twice, which is harmless to steps that only
    // test whether it changed.
    if (inbox.ProcessInFile(counts)) SetInetState(INET_ERROR);
    // Loading comes before INET_IDLE, whose reports read inFilesEmpty and the border crossings
    // from the world.
    LoadArrivals();
    SetInetState(INET_IDLE);
  } else if (inetState != INET_IDLE) {
    // A server gone in mid-conversation: the session ends, and what was not confirmed waits.
    Report("Connection closed unexpectedly", 1);
    SetInetState(INET_ERROR);
  }
}

void TMailSession::LoadArrivals() {
  TExtWorld& world = host.World();
  // The session does not try again by itself; the next completed exchange calls this anew.
  if (world.busy || world.fileBusy) {
    Report("The world is busy: organisms wait in the border files", 0);
    return;
  }
  world.LoadOrgsFromHyperspace(1);
}

// --- lines ---

int TMailSession::ProcessData(const char* data, int size, std::string& command) {
  command.clear();
  // The limit covers the text held back plus the new bytes, and is tested before they are
  // appended.
  if (pendingText.size() + static_cast<std::size_t>(size) > PENDING_LIMIT) {
    Report("ERROR [10]", 1);
    pendingText.clear();
    SetInetState(INET_ERROR);
    return 0;
  }
  // Replies may be split anywhere: "+O" followed by "K\r\n" gives one line, "+OK\r". The carriage
  // return stays on the line.
  pendingText.append(data, static_cast<std::size_t>(size));
  const unsigned int session = ends;
  int result = 0;
  for (;;) {
    const std::size_t lineFeed = pendingText.find('\n');
    if (lineFeed != std::string::npos) {
      std::string line = pendingText.substr(0, lineFeed);
      // Taken out before the line is judged, since judging can end the session and clear
      // pendingText.
      pendingText.erase(0, lineFeed + 1);
      // Each line replaces `command` and `result`, so after several lines in one read the last one
      // decides what is sent. This suits servers that wait for a command before they reply again.
      result = ProcessLine(std::move(line), command);
    } else if (pendingText.size() > LONG_PENDING) {
      // An overlong line is passed on in pieces so that the held text stays bounded. A piece is no
      // complete reply, so its result is dropped and no command is sent for it.
      std::string piece = pendingText.substr(0, LONG_PIECE) + ">\n";
      pendingText.erase(0, LONG_PIECE);
      ProcessLine(std::move(piece), command);
      result = 0;
    } else {
      break;
    }
    // A line that ended the session leaves the rest unjudged.
    if (ends != session) return 0;
  }
  return result;
}

int TMailSession::ProcessLine(std::string line, std::string& command) {
  Report(Formatted("SERVER [%i]...", inetState), 0);
  Report(line, 0);
  command.clear();
  switch (inetState) {
    case INET_IDLE:
      Report("ERROR [11]", 1);
      SetInetState(INET_ERROR);
      return 0;
    case POP_LOOKUP:
    case SMTP_LOOKUP:
      Report("ERROR [12]", 1);
      SetInetState(INET_ERROR);
      return 0;
    case POP_CONNECT:
    case POP_USER:
    case POP_PASS:
    case POP_STAT:
    case POP_RETR:
    case POP_DELE:
    case POP_QUIT:
      return PopLine(line, command);
    case SMTP_CONNECT:
    case SMTP_HELO:
    case SMTP_MAIL:
    case SMTP_RCPT:
    case SMTP_DATA:
    case SMTP_LETTER:
    case SMTP_QUIT:
    case SMTP_STARTTLS:
      return SmtpLine(line, command);
    default:
      Report(Formatted("ERROR: [24]: %i", inetState), 1);
      SetInetState(INET_ERROR);
      return 0;
  }
}

int TMailSession::PopLine(const std::string& line, std::string& command) {
  const bool ok = PopSuccess(line);
  switch (inetState) {
    // A reply without "+" here or in POP_USER returns 1 with an empty command: nothing goes out,
    // the state stays, and the session waits for a further line, the close or the watchdog.
    case POP_CONNECT:
      if (ok) {
        command = std::string("USER ") + settings.userId + "\r\n";
        SetInetState(POP_USER);
      }
      return 1;
    case POP_USER:
      if (ok) {
        command = std::string("PASS ") + settings.password + "\r\n";
        SetInetState(POP_PASS);
      }
      return 1;
    case POP_PASS:
      if (ok) {
        command = "STAT\r\n";
        // During retrieval this is the number of messages finished, so the one in progress is
        // messageIndex + 1.
        messageIndex = 0;
        SetInetState(POP_STAT);
        return 1;
      }
      command = "QUIT\r\n";
      Report("Password not accepted...", 1);
      // Set before the box is shown. If the server closes the connection meanwhile, Closed finds
      // POP_QUIT and starts the SMTP phase, and ReadOnce, seeing another socket value, does not
      // send the QUIT.
      SetInetState(POP_QUIT);
      host.PasswordRefused();
      return 1;
    case POP_STAT:
      return StatLine(line, command);
    case POP_RETR:
      return RetrLine(line, command);
    case POP_DELE:
      if (ok) {
        Report("Server has answered DELE message positively", 0);
        return DeleteOrQuit(messageIndex, command);
      }
      Report("ERROR [15]", 1);
      SetInetState(INET_ERROR);
      return 0;
    default:  // POP_QUIT
      if (ok) {
        Report("Server acknowledged quit", 0);
        return 0;
      }
      Report("ERROR [16]", 0);
      SetInetState(INET_ERROR);
      return 0;
  }
}

int TMailSession::StatLine(const std::string& line, std::string& command) {
  if (!PopSuccess(line)) {
    Report("ERROR [14]", 0);
    SetInetState(INET_ERROR);
    return 0;
  }
  // Numbers from an earlier session mean other messages now and would delete the wrong mail.
  bugMail.clear();
  const std::string digits = FirstDigits(line);
  // "+OK 2 320" announces two messages; the size after the count is not used.
  messageCount = CountOf(digits);
  Report("Number of messages...", 1);
  Report(digits.empty() ? "0" : digits, 1);
  if (messageCount < 1) {
    command = "QUIT\r\n";
    SetInetState(POP_QUIT);
    return 1;
  }
  command = "RETR 1\r\n";
  inbox.BeginMessage(1);
  awaitingStatus = true;
  SetInetState(POP_RETR);
  return 1;
}

int TMailSession::RetrLine(const std::string& line, std::string& command) {
  // A message gone since STAT: its reply has no lines to follow.
  if (awaitingStatus && !line.empty() && line[0] == '-') {
    awaitingStatus = false;
    inbox.AbandonMessage();
    return AfterMessage(command);
  }
  awaitingStatus = false;
  inbox.AddLine(line, settings);
  // ProcessData has removed the line feed but not the carriage return, hence both forms. POP3
  // doubles a leading dot in message text, so a lone dot can only be the end.
  if (line != ".\r" && line != ".") return 0;
  // Mail that is not bug mail never enters the set and therefore stays on the server.
  if (inbox.EndMessage(counts)) bugMail.insert(messageIndex + 1);
  if (inbox.NewBugs()) newBugsInQueue = true;
  return AfterMessage(command);
}

// With three messages, finishing the first gives index 1 and "RETR 2"; finishing the third gives
// 3, and deletion starts from the lowest number. The state remains POP_RETR between messages.
int TMailSession::AfterMessage(std::string& command) {
  ++messageIndex;
  if (messageIndex < messageCount) {
    Report("More messages to retrieve...", 0);
    command = Formatted("RETR %i\r\n", messageIndex + 1);
    Report(command, 0);
    inbox.BeginMessage(messageIndex + 1);
    awaitingStatus = true;
    return 1;
  }
  return DeleteOrQuit(0, command);
}

// Finds the smallest bug mail number above `after`. With {1, 3} the calls with 0, 1 and 3 give
// DELE 1, DELE 3 and QUIT. POP3 keeps message numbers fixed during a session, so deleting 1 does
// not shift 3.
int TMailSession::DeleteOrQuit(int after, std::string& command) {
  const auto next = bugMail.upper_bound(after);
  if (next != bugMail.end() && *next <= messageCount) {
    messageIndex = *next;
    command = Formatted("DELE %i\r\n", messageIndex);
    SetInetState(POP_DELE);
    return 1;
  }
  command = "QUIT\r\n";
  SetInetState(POP_QUIT);
  return 1;
}

int TMailSession::SmtpLine(const std::string& line, std::string& command) {
  // Only the last line of a reply of several lines is the reply.
  if (SmtpContinues(line)) return 0;
  switch (inetState) {
    case SMTP_CONNECT:
      if (SmtpCode(line, "220")) {
        command = "HELO " + HeloDomain() + "\r\n";
        SetInetState(SMTP_HELO);
        return 1;
      }
      Report("ERROR [17]", 1);
      Report(line, 0);
      SetInetState(INET_ERROR);
      return 0;
    case SMTP_HELO:
      if (!SmtpCode(line, "250")) {
        Report("ERROR [18]", 1);
        SetInetState(INET_ERROR);
        return 0;
      }
      // With smtpTls this state is passed twice: the first 250 leads to STARTTLS, and the one
      // after the handshake, with tlsActive set, to the mail.
      if (settings.smtpTls && !tlsActive) {
        command = "STARTTLS\r\n";
        SetInetState(SMTP_STARTTLS);
        return 1;
      }
      return NextMessageOrQuit(true, command);
    case SMTP_STARTTLS:
      if (SmtpCode(line, "220")) {
        StartTls(smtpServer.host);
        // No command yet: Secured sends the next HELO once the handshake has succeeded.
        return 0;
      }
      // With TLS asked for, the session never goes on in the clear.
      Report("ERROR [33]: the SMTP server offers no secure connection", 1);
      SetInetState(INET_ERROR);
      return 0;
    case SMTP_MAIL:
      if (SmtpCode(line, "250")) {
        command = std::string("RCPT TO: <") + NeighbourAddress(settings, recipient) + ">\r\n";
        SetInetState(SMTP_RCPT);
        return 1;
      }
      Report("ERROR [19]", 1);
      SetInetState(INET_ERROR);
      return 0;
    case SMTP_RCPT:
      if (SmtpCode(line, "250")) {
        command = "DATA\r\n";
        SetInetState(SMTP_DATA);
        return 1;
      }
      Report("ERROR [20]", 1);
      SetInetState(INET_ERROR);
      return 0;
    case SMTP_DATA:
      if (SmtpCode(line, "354")) return SendMessage(command);
      Report("ERROR [21]", 0);
      SetInetState(INET_ERROR);
      return 0;
    case SMTP_LETTER:
      if (!SmtpCode(line, "250")) {
        Report("ERROR [22]", 1);
        SetInetState(INET_ERROR);
        return 0;
      }
      // Only now is the message the server's: the out-file it came from may go.
      if (!outbox.Confirm(recipient, counts)) {
        SetInetState(INET_ERROR);
        return 0;
      }
      // The search goes on from the side just confirmed, so the messages follow one another on the
      // same connection.
      return NextMessageOrQuit(false, command);
    default:  // SMTP_QUIT
      if (SmtpCode(line, "221")) {
        Report("Server acknowledged quit", 0);
        return 0;
      }
      Report("ERROR [23]", 1);
      SetInetState(INET_ERROR);
      return 0;
  }
}

int TMailSession::NextMessageOrQuit(bool first, std::string& command) {
  // -1 starts the search from the beginning; a negative answer means that no side has anything
  // left to send.
  recipient = outbox.NextSide(first ? -1 : recipient, settings);
  if (recipient >= 0) {
    command = std::string("MAIL FROM: <") + settings.userEmail + ">\r\n";
    SetInetState(SMTP_MAIL);
  } else {
    command = "QUIT\r\n";
    SetInetState(SMTP_QUIT);
  }
  return 1;
}

// Called once the server has answered DATA with 354. Headers and envelope go out directly, while
// the closing part is returned as the command, so that SMTP_LETTER is set before the server can
// confirm the message.
int TMailSession::SendMessage(std::string& command) {
  ClientSays("Message-ID: " + outbox.MessageId(recipient, HeloDomain()) + "\r\n");
  ClientSays(std::string("From: <") + settings.userEmail + ">\r\n");
  ClientSays(std::string("To: ") + NeighbourAddress(settings, recipient) + "\r\n");
  ClientSays("Subject: BUG TRANSFER\r\n");
  // The empty line separates the headers from the body.
  ClientSays("\r\n");
  for (const std::string& text : outbox.Envelope(recipient)) ClientSays(text);
  // A dot alone on its line ends the message; the line break in front guarantees that it starts a
  // line.
  command = "\r\n \r\n.\r\n";
  SetInetState(SMTP_LETTER);
  return 1;
}

std::string TMailSession::HeloDomain() {
  std::string domain = AddressDomain(settings.userEmail);
  if (domain.empty()) domain = host.HostName();
  return domain.empty() ? std::string("localhost") : domain;
}

// --- sending and closing ---

void TMailSession::ClientSays(const std::string& text) {
  // Without a socket the text is only logged.
  if (inetSocket) {
    // What cannot go now goes, in order, when the socket is writable again.
    if (canSend && unsent.empty()) SendNow(text);
    else unsent += text;
  }
  Report("CLIENT... ", 0);
  // Text beginning with PASS is logged as a fixed row of asterisks, showing neither the password
  // nor its length.
  if (text.size() > 5 && text.compare(0, 4, "PASS") == 0) {
    Report("**************", 0);
    return;
  }
  Report(text, 0);
  Report("...", 0);
}

// `unsent` must be empty on entry, as it is overwritten. If 3000 of 5000 bytes are taken and the
// next call would block, the last 2000 wait there and canSend stays false until FD_WRITE brings
// Writable.
void TMailSession::SendNow(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const int sent = net.Send(inetSocket, text.data() + done, static_cast<int>(text.size() - done));
    if (sent == SOCKET_ERROR) {
      const int error = net.GetLastError();
      if (error == WSAEWOULDBLOCK) {
        Report("Connection busy, will try again", 1);
        canSend = false;
        unsent = text.substr(done);
      } else {
        // The connection is going; its close ends the session.
        Report(Formatted("send() failed: %i", error), 0);
      }
      return;
    }
    done += static_cast<std::size_t>(sent);
  }
}

void TMailSession::CloseSocket(int socket) {
  if (!socket) return;
  // Closing the sending side first tells the server that nothing more will come, while its last
  // bytes can still be read.
  net.Shutdown(socket, SD_SEND);
  char scratch[RECV_CHUNK];
  // Reads and discards what is left until Recv returns 0 or an error, which includes having
  // nothing to read at the moment.
  while (net.Recv(socket, scratch, RECV_CHUNK - 1) > 0) {
  }
  net.Shutdown(socket, SD_BOTH);
  net.CloseSocket(socket);
  // Zero makes WmAsync ignore late events of this socket and keeps EndSession from closing it
  // twice.
  if (socket == inetSocket) inetSocket = 0;
}
