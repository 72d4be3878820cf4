#pragma once
// The file side of the exchange: the out-files put into bug mail, the received mail judged as it
// arrives, and the received-mail file split into the in-files.
//
// Bug mail as sent: "Message-ID: <...>", "From: <own address>", "To: neighbour",
// "Subject: BUG TRANSFER", an empty line, then the envelope "&BUGFILE&", the tag line
// ("northout" .. "westout"), "&BUGSTART&", the out-file's lines, "&BUGEND&".
#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "files/options.h"
#include "net/inetconst.h"

class TMailHost;

/// What an exchange node has moved, for its reports and the end-to-end tests.
struct TExchangeCounts {
  /// Records the SMTP server accepted, by the side of the out-file they left through.
  std::array<std::int64_t, BORDER_SIDES> sent{};
  /// Records put into the in-files, by the side of the in-file they wait in.
  std::array<std::int64_t, BORDER_SIDES> received{};
  std::int64_t messagesSent = 0;
  std::int64_t messagesReceived = 0;
  /// Bug mail taken a second time (sent again after a lost reply) and not distributed again.
  std::int64_t repeatsSkipped = 0;
  /// Sessions that ended in an error.
  std::int64_t sessionsFailed = 0;
};

/// Lower-case name of side `side` ("north" .. "west").
const char* SideName(int side);

/// The neighbour's address of side `side` in the settings.
const char* NeighbourAddress(const TInetOptionsBuffer& settings, int side);

/// Reads one piece of a border or mail file as text: up to FILE_PIECE characters, up to and
/// including a line feed; a carriage return before a line feed is dropped. False at the end.
bool ReadFilePiece(std::istream& in, std::string& piece);

/// The out-files of one hyperspace directory as the SMTP phase sends them. An out-file is moved
/// aside ("<side>send.txt", with its Message-ID in "<side>send.id") when its message is begun,
/// so organisms that leave meanwhile go to a fresh out-file; the moved file is removed only when
/// the server has accepted the message, and sent again with the same Message-ID otherwise.
class TOutbox {
 public:
  TOutbox(std::string hyperDir, TMailHost& host);

  /// A session begins: every side may send again.
  void Begin();
  /// From the side served last (-1 before the first), the next side with a message to send,
  /// or -1 when none is left. Reports "Assessing out file for bugs" and the out-file for every
  /// side it looks at. A side without a neighbour address keeps its organisms.
  int NextSide(int after, const TInetOptionsBuffer& settings);
  /// The Message-ID of side `side`'s message; `domain` names the sender in a new one.
  std::string MessageId(int side, const std::string& domain);
  /// The texts of the envelope of side `side`, line ends as SMTP wants them (CR LF) and lines
  /// beginning with "." doubled. Reports the file; "ERROR [27]" when it cannot be read (the
  /// envelope is then sent without lines, and a file that is there but unreadable is kept).
  std::vector<std::string> Envelope(int side);
  /// The server accepted side `side`'s message: the file is cleared. False ("ERROR [28]")
  /// when it cannot be.
  bool Confirm(int side, TExchangeCounts& counts);

  std::string OutFilePath(int side) const;
  std::string SendingPath(int side) const;
  std::string IdPath(int side) const;

 private:
  bool HoldsOrganisms(const std::string& path) const;
  bool MoveAside(int side);

  std::string hyperDir;
  TMailHost& host;
  std::array<bool, BORDER_SIDES> resent{};
  std::array<bool, BORDER_SIDES> unreadable{};
  std::array<bool, BORDER_SIDES> sentFresh{};
  std::array<std::int64_t, BORDER_SIDES> records{};
};

/// The received-mail side: each retrieved message is judged by its header as it arrives and,
/// when it is bug mail from a neighbour not seen before, added whole to the received-mail file
/// "infile.txt" once its last line is in. Other mail is not kept (it stays on the server).
class TInbox {
 public:
  TInbox(std::string hyperDir, TMailHost& host);

  /// A session begins.
  void Begin();
  /// Message `number` (from 1) is being retrieved.
  void BeginMessage(int number);
  /// One line of it without its line feed, the status line of the reply first.
  void AddLine(const std::string& line, const TInetOptionsBuffer& settings);
  /// Its last line has come. True when the server may delete it: bug mail that is now in the
  /// received-mail file, or was there before.
  bool EndMessage(TExchangeCounts& counts);
  /// A retrieval that will not end: what it wrote is dropped.
  void AbandonMessage();
  /// True once a message of this session was bug mail taken into the received-mail file.
  bool NewBugs() const { return newBugs; }

  /// True when the received-mail file holds mail not yet distributed.
  bool HoldsMail() const;
  /// True when mail of this session went into the received-mail file after its last split.
  bool Undistributed() const { return undistributed; }
  /// Distributes the received-mail file over the in-files and empties it, but for the envelopes
  /// whose in-file could not take them: they stay for the next call. Returns 0, 29 when the file
  /// cannot be opened, 30 when an in-file could not be opened or written (the numbers of the
  /// errors reported).
  int ProcessInFile(TExchangeCounts& counts);

  std::string InFilePath() const;

 private:
  struct THeader {
    std::string subject;
    std::string from;
    std::string messageId;
  };
  enum class TKeep { Undecided, Keep, Repeat, Drop };

  void AddHeaderLine(const std::string& line);
  void Decide(const TInetOptionsBuffer& settings);
  bool IsNeighbour(const std::string& from, const TInetOptionsBuffer& settings) const;
  void LoadRemembered();
  bool Remembered(const std::string& id);
  void Remember(const std::string& id);
  std::string ScratchPath() const;
  std::string RememberedPath() const;

  std::string hyperDir;
  TMailHost& host;
  int number = 0;
  bool inHeader = false;
  bool statusLine = false;
  TKeep keep = TKeep::Undecided;
  THeader header;
  std::string* lastField = nullptr;
  std::ofstream scratch;
  bool scratchFailed = false;
  bool newBugs = false;
  bool undistributed = false;
  std::deque<std::string> remembered;
  bool rememberedLoaded = false;
};
