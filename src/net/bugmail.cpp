/*
 * Carries organisms between neighbouring worlds as files: TOutbox turns a side's out-file into the
 * texts of one message, and TInbox filters retrieved messages into infile.txt, then splits that
 * file over the in-files. For sending, NextSide picks a side, MessageId and Envelope supply the
 * message, and Confirm deletes the moved file once the server has taken it. For receiving,
 * BeginMessage, AddLine for the lines and EndMessage must come in that order, and ProcessInFile
 * distributes what they appended. The files in the hyperspace directory are the state that
 * outlives a session.
 */
#include "net/bugmail.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "files/border.h"
#include "files/inputfile.h"
#include "files/textio.h"
#include "net/mailhost.h"
#include "net/serveraddress.h"

namespace fs = std::filesystem;

namespace {

// Indexed by SIDE_NORTH to SIDE_WEST, so the order must match. The names also form the file names
// and the tag line that the receiver's InFileOfTag compares.
constexpr const char* SIDE_NAMES[BORDER_SIDES] = {"north", "south", "east", "west"};
constexpr const char* BUG_SUBJECT = "BUG TRANSFER";
constexpr const char* ENVELOPE_FILE = "&BUGFILE&";
constexpr const char* ENVELOPE_START = "&BUGSTART&";
constexpr const char* ENVELOPE_END = "&BUGEND&";

std::string InDir(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

/// The whole of a small file of the exchange's own; false when it is missing or no plain file.
bool ReadSmallFile(const std::string& path, std::string& bytes) {
  TInputFile in(path, MAX_SETTINGS_FILE_BYTES);
  if (!in.IsOpen()) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string Lower(std::string text) {
  // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
  // char may hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// A piece "word" with or without its line feed.
bool PieceIs(const std::string& piece, const char* word) {
  // ReadFilePiece has already dropped a carriage return before the line feed, so these two forms
  // suffice; the second covers whole lines, the first a last line without an end.
  return piece == word || piece == std::string(word) + "\n";
}

bool StartsRecord(const std::string& piece) { return piece.rfind(BORDER_RECORD_START, 0) == 0; }

/// The in-file that a tag's organisms enter: what left the sender through its south enters here
/// through the north.
const char* InFileOfTag(const std::string& piece) {
  if (PieceIs(piece, "southout")) return "northin.txt";
  if (PieceIs(piece, "eastout")) return "westin.txt";
  if (PieceIs(piece, "westout")) return "eastin.txt";
  // Taken for "northout" and for a tag that matches none of the names above.
  return "southin.txt";
}

int SideOfInFile(const std::string& name) {
  if (name == "northin.txt") return SIDE_NORTH;
  if (name == "westin.txt") return SIDE_WEST;
  if (name == "eastin.txt") return SIDE_EAST;
  return SIDE_SOUTH;
}

std::string NewMessageId(const std::string& domain) {
  std::random_device device;
  // Two draws fill the upper and lower half. With nonce 0x1a2b at second 1700000000 and no domain
  // the result is "<1a2b.1700000000.BUGS@orvel>".
  const std::uint64_t nonce = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::ostringstream id;
  id << '<' << std::hex << nonce << std::dec << '.' << seconds << ".BUGS@" << (domain.empty() ? "orvel" : domain)
     << '>';
  return id.str();
}

}  // namespace

const char* SideName(int side) { return side >= 0 && side < BORDER_SIDES ? SIDE_NAMES[side] : "?"; }

// The side must be 0 to 3: it is used as an index without a check.
const char* NeighbourAddress(const TInetOptionsBuffer& s, int side) {
  const char* addresses[BORDER_SIDES] = {s.northAddress, s.southAddress, s.eastAddress, s.westAddress};
  return addresses[side];
}

bool ReadFilePiece(std::istream& in, std::string& piece) {
  piece.clear();
  int c;
  // The size is tested before the read, so a full piece consumes no further character. A line of
  // 120 characters and its line feed comes as pieces of 51, 51 and 19, which is why callers must
  // track where a line starts.
  while (piece.size() < FILE_PIECE && (c = in.get()) != EOF) {
    if (c == '\r' && in.peek() == '\n') continue;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}

// --- out-files ---

TOutbox::TOutbox(std::string dir, TMailHost& hostRef) : hyperDir(std::move(dir)), host(hostRef) {}

void TOutbox::Begin() {
  unreadable.fill(false);
  resent.fill(false);
  sentFresh.fill(false);
  records.fill(0);
}

std::string TOutbox::OutFilePath(int side) const { return InDir(hyperDir, std::string(SideName(side)) + "out.txt"); }

std::string TOutbox::SendingPath(int side) const { return InDir(hyperDir, std::string(SideName(side)) + "send.txt"); }

std::string TOutbox::IdPath(int side) const { return InDir(hyperDir, std::string(SideName(side)) + "send.id"); }

bool TOutbox::HoldsOrganisms(const std::string& path) const {
  TInputFile in(path, MAX_BORDER_FILE_BYTES);
  std::size_t characters = 0;
  // Counting stops as soon as the threshold is reached. A lone line of 49 characters with CR LF
  // counts as 50 and is not enough.
  std::string piece;
  while (characters < OUTFILE_LEAST && ReadFilePiece(in, piece)) characters += piece.size();
  return characters >= OUTFILE_LEAST;
}

// Allows each side at most one resend and one fresh message per session. If northsend.txt is left
// over, NextSide(-1) returns 0 for it; after Confirm, NextSide(0) looks at north again and returns
// 0 for a filled out-file, and the next call goes on from 1.
int TOutbox::NextSide(int after, const TInetOptionsBuffer& settings) {
  // A side whose unconfirmed message went again may also have organisms that left since.
  const bool again = after >= 0 && resent[after] && !sentFresh[after];
  for (int side = again ? after : after + 1; side < BORDER_SIDES; ++side) {
    host.Log("Assessing out file for bugs", 1);
    host.Log(OutFilePath(side), 1);
    const bool waiting = fs::exists(SendingPath(side));
    if (!*NeighbourAddress(settings, side)) {
      if (waiting || HoldsOrganisms(OutFilePath(side)))
        host.Log(std::string("No ") + SideName(side) + " neighbour address: its organisms wait", 1);
      continue;
    }
    // A message the server never confirmed goes again first, then what has left since.
    if (waiting && !resent[side]) {
      resent[side] = true;
      return side;
    }
    // Nothing is moved while a send file waits, because the rename would replace it and lose its
    // unconfirmed organisms.
    if (!waiting && !sentFresh[side] && HoldsOrganisms(OutFilePath(side))) {
      sentFresh[side] = true;
      MoveAside(side);
      return side;
    }
  }
  return -1;
}

bool TOutbox::MoveAside(int side) {
  std::error_code failed;
  fs::rename(OutFilePath(side), SendingPath(side), failed);
  // A stale Message-ID belongs to a message already confirmed.
  fs::remove(IdPath(side), failed);
  return !failed;
}

// The ID is stored before the message is sent, so a resend carries the same one even after a
// restart and the receiver can recognise the repeat. A missing or blank ID file leads to a new ID.
std::string TOutbox::MessageId(int side, const std::string& domain) {
  const std::string idPath = IdPath(side);
  std::string id;
  if (ReadSmallFile(idPath, id)) {
    id = TrimmedText(id);
    if (!id.empty()) return id;
  }
  id = NewMessageId(domain);
  if (!WriteFileAtomically(idPath, id + "\r\n"))
    host.Log("Could not keep the Message-ID in " + idPath, 1);
  return id;
}

std::vector<std::string> TOutbox::Envelope(int side) {
  const std::string path = SendingPath(side);
  host.Log(path, 1);
  std::vector<std::string> texts = {std::string(ENVELOPE_FILE) + "\r\n", std::string(SideName(side)) + "out\r\n",
                                    std::string(ENVELOPE_START) + "\r\n"};
  records[side] = 0;
  TInputFile in(path, MAX_BORDER_FILE_BYTES);
  // A missing file has nothing to lose and lets Confirm go ahead; one that exists but cannot be
  // opened makes Confirm leave it in place.
  unreadable[side] = !in.IsOpen() && in.Failure().problem != TFileProblem::Missing;
  if (!in.IsOpen()) {
    host.Log("ERROR [27]", 1);
    if (unreadable[side]) host.Log(DescribeFailure(in.Failure()), 1);
  } else {
    std::string piece;
    // Long lines arrive in several pieces, so records are counted and dots doubled only where a
    // piece begins a line. A dot that is the 52nd character of a line stays single.
    bool lineStart = true;
    while (ReadFilePiece(in, piece)) {
      if (lineStart && StartsRecord(piece)) ++records[side];
      // A line of one dot would end the message.
      if (lineStart && piece[0] == '.') piece.insert(0, 1, '.');
      lineStart = piece.back() == '\n';
      // Puts the carriage return before the line feed: "12\n" becomes "12\r\n".
      if (lineStart) piece.insert(piece.size() - 1, 1, '\r');
      texts.push_back(piece);
    }
    // The envelope's end must stand on a line of its own.
    if (!lineStart) texts.back() += "\r\n";
  }
  texts.push_back(std::string(ENVELOPE_END) + "\r\n");
  return texts;
}

bool TOutbox::Confirm(int side, TExchangeCounts& counts) {
  // What could not be read was not sent: it stays for the user to see to.
  if (unreadable[side]) return true;
  host.Log("Clearing file", 1);
  std::error_code failed;
  // The send file goes before its ID. If removal fails, both stay, and a later session sends the
  // message again under the same ID; the counts are raised only past this point.
  fs::remove(SendingPath(side), failed);
  if (failed) {
    host.Log("ERROR [28]", 1);
    return false;
  }
  fs::remove(IdPath(side), failed);
  counts.sent[side] += records[side];
  ++counts.messagesSent;
  return true;
}

// --- received mail ---

TInbox::TInbox(std::string dir, TMailHost& hostRef) : hyperDir(std::move(dir)), host(hostRef) {}

std::string TInbox::InFilePath() const { return InDir(hyperDir, "infile.txt"); }
std::string TInbox::ScratchPath() const { return InDir(hyperDir, "inmail.tmp"); }
std::string TInbox::RememberedPath() const { return InDir(hyperDir, "mailids.txt"); }

// Leaves undistributed as it is, since mail from an earlier session may still await its split.
void TInbox::Begin() {
  newBugs = false;
  AbandonMessage();
}

void TInbox::BeginMessage(int messageNumber) {
  AbandonMessage();
  number = messageNumber;
  statusLine = true;
  inHeader = true;
  keep = TKeep::Undecided;
  header = THeader();
  // Points into header; left over from the last message, it would let a folded line extend the
  // wrong field.
  lastField = nullptr;
  // Truncating drops whatever an abandoned message had written.
  scratch.open(ScratchPath(), std::ios::binary | std::ios::trunc);
  scratchFailed = !scratch;
}

void TInbox::AddLine(const std::string& raw, const TInetOptionsBuffer& settings) {
  std::string line;
  for (char c : raw)
    if (c != '\r' && c != '\n') line.push_back(c);
  // Undoes the dot doubling of the mail protocols: "..5" becomes ".5". The status line is not part
  // of the message and is left alone.
  if (!statusLine && line.rfind("..", 0) == 0) line.erase(0, 1);
  // Lines are stored before the verdict too, because it falls only at the empty line after the
  // header; after Drop or Repeat nothing more is written.
  if (keep == TKeep::Undecided || keep == TKeep::Keep) {
    if (scratchFailed) host.Log("Could not open input file", 1);
    else scratch << line << '\n';
  }
  if (statusLine) {
    statusLine = false;
    return;
  }
  if (!inHeader) return;
  if (line.empty()) {
    inHeader = false;
    Decide(settings);
    return;
  }
  AddHeaderLine(line);
}

// Gathers the three fields Decide needs, joining folded lines: "Subject: BUG" followed by "
// TRANSFER" gives " BUG TRANSFER", trimmed later. The line must not be empty.
void TInbox::AddHeaderLine(const std::string& line) {
  if ((line[0] == ' ' || line[0] == '\t') && lastField) {
    *lastField += line;
    return;
  }
  // Cleared first, so that folded lines of an unwanted or repeated field are ignored.
  lastField = nullptr;
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  const std::string name = Lower(TrimmedText(line.substr(0, colon)));
  std::string* field = name == "subject" ? &header.subject
                       : name == "from"  ? &header.from
                       : name == "message-id" ? &header.messageId
                                         : nullptr;
  // The first of a repeated field counts, as the sender wrote it.
  if (!field || !field->empty()) return;
  *field = line.substr(colon + 1);
  lastField = field;
}

bool TInbox::IsNeighbour(const std::string& from, const TInetOptionsBuffer& settings) const {
  const std::string sender = Lower(BareAddress(from));
  // An empty sender must not match a side that has no address.
  if (sender.empty()) return false;
  for (int side = 0; side < BORDER_SIDES; ++side)
    if (Lower(BareAddress(NeighbourAddress(settings, side))) == sender) return true;
  return false;
}

void TInbox::Decide(const TInetOptionsBuffer& settings) {
  if (TrimmedText(header.subject) != BUG_SUBJECT || !IsNeighbour(header.from, settings)) {
    keep = TKeep::Drop;
    return;
  }
  const std::string id = TrimmedText(header.messageId);
  // Repeat differs from Drop in EndMessage: a repeat may be deleted from the server, dropped mail
  // may not. Messages without an ID of their own are never taken as repeats.
  if (!id.empty() && id != SHARED_MESSAGE_ID && Remembered(id)) {
    keep = TKeep::Repeat;
    host.Log("Message " + std::to_string(number) + " is a bug file received before", 1);
    return;
  }
  keep = TKeep::Keep;
  host.Log("Message " + std::to_string(number) + " is a bug file", 1);
}

bool TInbox::EndMessage(TExchangeCounts& counts) {
  // Without an empty line the message was all header, and holds no envelope.
  if (keep == TKeep::Undecided) keep = TKeep::Drop;
  // Closing flushes the scratch file, which is read back below.
  scratch.close();
  const TKeep judged = keep;
  keep = TKeep::Undecided;
  if (judged == TKeep::Repeat) {
    ++counts.repeatsSkipped;
    return true;
  }
  if (judged != TKeep::Keep) return false;
  std::string bytes;
  TInputFile scratchIn(ScratchPath(), MAX_BORDER_FILE_BYTES);
  if (scratchFailed || !scratchIn.IsOpen()) return false;
  bytes.assign(std::istreambuf_iterator<char>(scratchIn), std::istreambuf_iterator<char>());
  std::ofstream in(InFilePath(), std::ios::binary | std::ios::app);
  in << bytes;
  // Closed before the test, since a failed write may show only when the buffer is flushed.
  in.close();
  if (!in) {
    host.Log("Could not open input file", 1);
    return false;
  }
  const std::string id = TrimmedText(header.messageId);
  // Remembered only after the append succeeded; otherwise a failed append would make the next
  // retrieval look like a repeat, and its organisms would be lost.
  if (!id.empty() && id != SHARED_MESSAGE_ID) Remember(id);
  newBugs = true;
  undistributed = true;
  ++counts.messagesReceived;
  return true;
}

void TInbox::AbandonMessage() {
  if (scratch.is_open()) scratch.close();
  scratch.clear();
  keep = TKeep::Undecided;
}

void TInbox::LoadRemembered() {
  if (rememberedLoaded) return;
  rememberedLoaded = true;
  TInputFile in(RememberedPath(), MAX_BORDER_FILE_BYTES);
  std::string line;
  while (ReadTextLine(in, line))
    if (!line.empty()) remembered.push_back(line);
}

bool TInbox::Remembered(const std::string& id) {
  LoadRemembered();
  return std::find(remembered.begin(), remembered.end(), id) != remembered.end();
}

void TInbox::Remember(const std::string& id) {
  // Loads first, so that the new ID is not read back from the file and listed twice.
  LoadRemembered();
  remembered.push_back(id);
  // Appends until 2000 IDs are listed; the 2001st cuts the list to the newest 1000 and rewrites
  // the file, so a full rewrite comes once in 1001 messages.
  if (remembered.size() <= 2 * REMEMBERED_MESSAGES) {
    std::ofstream out(RememberedPath(), std::ios::binary | std::ios::app);
    out << id << "\r\n";
    return;
  }
  while (remembered.size() > REMEMBERED_MESSAGES) remembered.pop_front();
  std::string text;
  for (const std::string& kept : remembered) text += kept + "\r\n";
  WriteFileAtomically(RememberedPath(), text);
}

bool TInbox::HoldsMail() const {
  std::error_code failed;
  const auto size = fs::file_size(InFilePath(), failed);
  return !failed && size > 0;
}

// Walks the file with four modes: 0 seeks an envelope, 1 reads its tag, 2 waits for the start
// mark, 3 gathers lines for the target. Target is set throughout modes 2 and 3.
int TInbox::ProcessInFile(TExchangeCounts& counts) {
  undistributed = false;
  host.Log("ProcessingInFile", 0);
  TInputFile in(InFilePath(), MAX_BORDER_FILE_BYTES);
  // No received-mail file is no mail.
  if (in.Failure().problem == TFileProblem::Missing) return 0;
  if (!in.IsOpen()) {
    host.Log("ERROR [29]", 1);
    host.Log(DescribeFailure(in.Failure()), 1);
    return 29;
  }
  // Everything is gathered first and written in one step per in-file, so that a program killed
  // while distributing has added nothing, and distributes the whole file again at its next start.
  struct TTarget {
    std::unique_ptr<std::ofstream> file;
    std::string path;
    std::string text;
    /// The envelopes as received, to keep if the in-file cannot take them.
    std::string envelopes;
    std::int64_t records = 0;
  };
  // A std::map keeps its elements in place as it grows, so target and owner stay valid.
  std::map<std::string, TTarget> targets;
  TTarget* target = nullptr;
  // The mail has left the server: envelopes no in-file could take wait here for the next split.
  std::string kept;
  // The envelope being read, as received, and where it is kept should its in-file fail (none
  // until its tag has been read).
  std::string envelope;
  std::string* owner = nullptr;
  bool inEnvelope = false;
  auto endEnvelope = [&] {
    // An envelope that ends before its tag was read has no owner and is discarded.
    if (owner) *owner += envelope;
    envelope.clear();
    owner = nullptr;
    inEnvelope = false;
  };
  int mode = 0;
  int result = 0;
  std::string piece;
  while (ReadFilePiece(in, piece)) {
    if (inEnvelope) {
      // An envelope whose in-file failed has no end of its own when the next one begins.
      if (mode == 0 && PieceIs(piece, ENVELOPE_FILE)) endEnvelope();
      else envelope += piece;
    }
    switch (mode) {
      case 0:
        if (PieceIs(piece, ENVELOPE_FILE)) {
          host.Log("Original Filename:", 1);
          mode = 1;
          inEnvelope = true;
          envelope = piece;
        } else {
          host.Log(piece, 0);
          host.Log("xxx", 0);
          if (inEnvelope && PieceIs(piece, ENVELOPE_END)) endEnvelope();
        }
        break;
      case 1: {
        // The line feed counts, so an empty line or "out\n" is passed over and the next piece is
        // tried as the tag.
        if (piece.size() < 5) {
          host.Log("Filename too short...", 1);
          host.Log(piece, 0);
          break;
        }
        host.Log(piece, 1);
        mode = 2;
        const std::string name = InFileOfTag(piece);
        const std::string path = InDir(hyperDir, name);
        TTarget& t = targets[name];
        // Opened once per in-file and call, for appending, as organisms may already wait there.
        if (!t.file) {
          t.path = path;
          t.file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app);
        }
        host.Log("Bugs entering border file...", 1);
        host.Log(path, 1);
        if (!*t.file) {
          host.Log("ERROR [30], could not open border file", 1);
          host.Log(path, 1);
          result = 30;
          // Back to mode 0, so no line is distributed, while inEnvelope stays true and the rest is
          // still collected for kept.
          mode = 0;
          target = nullptr;
          owner = &kept;
        } else {
          target = &t;
          owner = &t.envelopes;
        }
        break;
      }
      case 2:
        if (PieceIs(piece, ENVELOPE_START)) {
          host.Log("Start of original file", 0);
          mode = 3;
        }
        break;
      default:
        if (PieceIs(piece, ENVELOPE_END)) {
          host.Log("End of original file", 0);
          mode = 0;
          target = nullptr;
          endEnvelope();
        } else if (std::isdigit(static_cast<unsigned char>(piece[0])) || piece[0] == '-' || piece[0] == '#') {
          // "#" ends a genome; on a line of its own it must reach the in-file too.
          if (StartsRecord(piece)) ++target->records;
          target->text += piece;
          host.Log(piece, 1);
        }
        break;
    }
  }
  endEnvelope();
  in.Close();
  for (auto& [name, t] : targets) {
    // Its envelopes already went to kept through owner.
    if (!*t.file) {
      kept += t.envelopes;
      continue;
    }
    std::error_code failed;
    // Taken before the buffered text is written, as the length to cut back to.
    const auto before = fs::file_size(t.path, failed);
    *t.file << t.text;
    t.file->close();
    if (!*t.file) {
      host.Log("ERROR [30], could not write border file", 1);
      host.Log(t.path, 1);
      result = 30;
      // What was half written goes again whole.
      if (!failed) fs::resize_file(t.path, before, failed);
      kept += t.envelopes;
      continue;
    }
    counts.received[SideOfInFile(name)] += t.records;
  }
  // Comes last, because until the in-files are written this file still holds the organisms.
  if (kept.empty()) {
    std::ofstream emptied(InFilePath(), std::ios::binary | std::ios::trunc);
  } else if (WriteFileAtomically(InFilePath(), kept)) {
    host.Log("Received mail that no border file could take waits in " + InFilePath(), 1);
  } else {
    host.Log("Could not keep the received mail that no border file could take in " + InFilePath(), 1);
  }
  return result;
}
