#pragma once
// One exchange: a POP3 phase that collects the neighbours' bug mail, then an SMTP phase that
// mails each out-file holding organisms to its neighbour; then the received mail is split into
// the in-files and the world takes in what waits there.
#include <set>
#include <string>

#include "files/options.h"
#include "net/bugmail.h"
#include "net/inetconst.h"
#include "net/serveraddress.h"
#include "net/socketlayer.h"
#include "net/socketsink.h"

class TMailHost;

/// The session's state machine. It advances only on the notifications of its socket layer (and
/// the host's watchdog tick), one at a time; every step reports through the host's log channel.
/// It looks at the socket layer, the host and the settings, which must outlive it; the settings
/// may change between sessions. `hyperDir` is the folder of the border files.
class TMailSession : public TSocketSink {
 public:
  TMailSession(TSocketLayer& net, TMailHost& host, const TInetOptionsBuffer& settings, std::string hyperDir);
  ~TMailSession() override;
  TMailSession(const TMailSession&) = delete;
  TMailSession& operator=(const TMailSession&) = delete;

  /// Starts an exchange with the POP server's lookup: 1 when it started, 0 when it could not
  /// ("ERROR [1]") or a session runs already.
  int Start();
  /// The user's break: the session ends at once ("User break...").
  void Break();
  /// The host's watchdog timer ticked: a server that has said nothing for WATCHDOG_MS ends the
  /// session.
  void Watchdog();
  /// Splits received mail that an earlier run left undistributed into the in-files, and makes
  /// the received-mail file if there is none; for start-up.
  void SplitReceivedMail();

  /// Stores `state` and reports it; states 19, 20 and 21 pass on to 0 at once.
  void SetInetState(signed char state);
  signed char State() const { return inetState; }
  bool Running() const { return inetState != INET_IDLE; }
  /// Set when bug mail arrived in the current or last session.
  bool NewBugsInQueue() const { return newBugsInQueue; }
  const TExchangeCounts& Counts() const { return counts; }
  int TransferCount() const { return transferCount; }

  void WmGetHost(unsigned int task, long info) override;
  void WmAsync(unsigned int socket, long info) override;

  /// Adds `size` received bytes to the text held back, judges every complete line, and returns
  /// 1 when `command` holds a command to send.
  int ProcessData(const char* data, int size, std::string& command);
  /// Judges one server line (without its line feed) in the current state; 1 when `command`
  /// is to be sent.
  int ProcessLine(std::string line, std::string& command);

 private:
  // notifications
  void Connected(int error);
  void Writable();
  void Readable();
  void ReadOnce();
  void Closed();
  void Secured(int error);
  int PortOf(const TServerAddress& server, bool pop);
  void FailConnection(int error);

  // lines
  int PopLine(const std::string& line, std::string& command);
  int SmtpLine(const std::string& line, std::string& command);
  int StatLine(const std::string& line, std::string& command);
  int RetrLine(const std::string& line, std::string& command);
  int AfterMessage(std::string& command);
  int DeleteOrQuit(int after, std::string& command);
  int NextMessageOrQuit(bool first, std::string& command);
  int SendMessage(std::string& command);
  void StartTls(const std::string& server);

  // sending
  void ClientSays(const std::string& text);
  void SendNow(const std::string& text);
  void CloseSocket(int socket);

  void Report(const std::string& text, int show);
  void EndSession();
  void LoadArrivals();
  std::string HeloDomain();
  const std::string& CurrentServer() const;

  TSocketLayer& net;
  TMailHost& host;
  const TInetOptionsBuffer& settings;
  TOutbox outbox;
  TInbox inbox;
  TExchangeCounts counts;

  signed char inetState = INET_IDLE;
  unsigned int hostTask = 0;
  bool lookupPending = false;
  THostEntry hostEntry;
  int inetSocket = 0;
  bool canSend = false;
  bool readReady = true;
  bool readMissed = false;
  bool newBugsInQueue = false;
  bool tlsActive = false;
  std::string pendingText;
  std::string unsent;
  int messageCount = 0;
  int messageIndex = 0;
  /// Messages that are bug mail to delete, by number from 1.
  std::set<int> bugMail;
  bool awaitingStatus = false;
  int recipient = -1;
  int transferCount = 0;
  /// Counts session ends, so a step that showed a box can tell the session ended meanwhile.
  unsigned int ends = 0;
  TServerAddress popServer;
  TServerAddress smtpServer;
};
