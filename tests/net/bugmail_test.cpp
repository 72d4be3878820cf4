// The file side: received mail split into the in-files, and organisms that cross through mail.
#include "net/bugmail.h"

#include <gtest/gtest.h>

#include "files/border.h"
#include "mailfixture.h"
#include "net/logfile.h"
#include "sim/org.h"

namespace {

// The inbox works in the same folder that Read and Write use, so a test puts mail into infile.txt,
// calls ProcessInFile and reads the in-files back.
class BugMailFiles : public TMailFixture {
 public:
  TInbox inbox{hyper.string(), host};
  TExchangeCounts counts;

  // Builds line-feed-only text, as it stands in infile.txt. `lines` must end with its own line
  // feed, because &BUGEND& follows it directly and has to start a line.
  static std::string Envelope(const std::string& tag, const std::string& lines) {
    return "&BUGFILE&\n" + tag + "\n&BUGSTART&\n" + lines + "&BUGEND&\n";
  }
};

// Mail leaving a neighbour's north edge enters this world at the south, so each tag ends up at the
// opposite side. The error tag lands in the south as well.
TEST_F(BugMailFiles, EachTagFillsTheInFileOfTheMatchingEdge) {
  struct TCase {
    const char* tag;
    const char* inFile;
    int side;
  };
  for (const TCase& c : {TCase{"northout", "southin.txt", SIDE_SOUTH}, TCase{"southout", "northin.txt", SIDE_NORTH},
                         TCase{"eastout", "westin.txt", SIDE_WEST}, TCase{"westout", "eastin.txt", SIDE_EAST},
                         TCase{"&BUGFILEERROR&", "southin.txt", SIDE_SOUTH}}) {
    // Two cases end in southin.txt, so text left by the first could spoil or fake the result of
    // the second.
    for (const char* name : {"northin.txt", "southin.txt", "eastin.txt", "westin.txt"}) Write(name, "");
    counts = TExchangeCounts();
    Write("infile.txt", Envelope(c.tag, "-start*\n12\n"));
    EXPECT_EQ(0, inbox.ProcessInFile(counts));
    EXPECT_EQ("-start*\n12\n", Read(c.inFile)) << c.tag;
    EXPECT_EQ(1, counts.received[c.side]) << c.tag;
    EXPECT_EQ("", Read("infile.txt"));
  }
}

TEST_F(BugMailFiles, OnlyRecordLinesInsideAnEnvelopeReachAnInFile) {
  // The lines before and after the envelope start like record lines, so only their position can
  // keep them out. The unwanted line inside can only be told by its form.
  Write("infile.txt", "+OK 100 octets\nSubject: BUG TRANSFER\n-start* outside\n" +
                          Envelope("westout", "-start*\n3\nnot a record line\n333#\n#\n") + "7 after the end\n");
  inbox.ProcessInFile(counts);
  EXPECT_EQ("-start*\n3\n333#\n#\n", Read("eastin.txt"))
      << "a \"#\" on a line of its own ends a genome and must arrive too";
  EXPECT_TRUE(Reported("xxx"));
  EXPECT_TRUE(Shown("Bugs entering border file..."));
}

TEST_F(BugMailFiles, MailForAnInFileThatCannotTakeItWaitsForTheNextSplit) {
  // The mail is gone from the server: what cannot reach its in-file must stay in infile.txt.
  struct TCase {
    const char* name;
    std::function<void(const std::string&)> spoil;
    const char* error;
  };
  // Opening /dev/full succeeds but writing to it fails as on a full disk. Systems without that
  // device skip the second case.
  const bool haveFull = std::filesystem::exists("/dev/full");
  for (const TCase& c :
       {TCase{"cannot be opened", [](const std::string& p) { std::filesystem::create_directories(p); },
              "ERROR [30], could not open border file"},
        TCase{"cannot be written", [](const std::string& p) { std::filesystem::create_symlink("/dev/full", p); },
              "ERROR [30], could not write border file"}}) {
    if (std::string(c.name) == "cannot be written" && !haveFull) continue;
    // remove_all takes away a directory as well as a link, and removes the link itself, not the
    // device it points to.
    for (const char* name : {"eastin.txt", "westin.txt"}) std::filesystem::remove_all(File(name));
    counts = TExchangeCounts();
    host.entries.clear();
    c.spoil(File("eastin.txt"));
    // The envelope that must fail comes first, so the check of westin.txt shows that splitting
    // goes on after an error.
    Write("infile.txt", Envelope("westout", "-start*\n1\n") + Envelope("eastout", "-start*\n2\n"));
    EXPECT_EQ(30, inbox.ProcessInFile(counts)) << c.name;
    EXPECT_TRUE(Shown(c.error)) << c.name;
    EXPECT_EQ("-start*\n2\n", Read("westin.txt")) << c.name;
    EXPECT_EQ(0, counts.received[SIDE_EAST]) << c.name;

    std::filesystem::remove_all(File("eastin.txt"));
    // The counts are not reset before this second split, so the final 1 and 1 show that each
    // envelope was counted once over both runs.
    EXPECT_EQ(0, inbox.ProcessInFile(counts)) << c.name;
    EXPECT_EQ("-start*\n1\n", Read("eastin.txt")) << c.name;
    EXPECT_EQ("-start*\n2\n", Read("westin.txt")) << c.name << ": what arrived once arrives once";
    EXPECT_EQ("", Read("infile.txt")) << c.name;
    EXPECT_EQ(1, counts.received[SIDE_EAST]) << c.name;
    EXPECT_EQ(1, counts.received[SIDE_WEST]) << c.name;
  }
}

TEST_F(BugMailFiles, ShortTagIsPassedOverForTheNextPiece) {
  Write("infile.txt", "&BUGFILE&\nab\nsouthout\n&BUGSTART&\n-1\n&BUGEND&\n");
  inbox.ProcessInFile(counts);
  EXPECT_TRUE(Shown("Filename too short..."));
  EXPECT_EQ("-1\n", Read("northin.txt"));
}

TEST_F(BugMailFiles, LongGenomeLinesRunTogetherAndStillLoad) {
  // An organism crosses through mail as a world writes it: 51-digit lines, the "#" alone.
  TExtWorld sender(120, 120);
  auto genome = sender.MakeStandardGenome();
  TOrganism* org = sender.MakeNewSporeFromGenome(genome.get(), TPoint(60, 60));
  while (org->IsSpore()) org->Grow();
  const std::string record = FormatOrgRecord(*org, 100);
  Write("westout.txt", record);
  TOutbox outbox(hyper.string(), host);
  outbox.Begin();
  // Only westout.txt was written, so the search starting from -1 has to stop at the west.
  ASSERT_EQ(SIDE_WEST, outbox.NextSide(-1, settings));
  std::string mail;
  for (const std::string& text : outbox.Envelope(SIDE_WEST)) mail += text;
  // What the receiving session writes: every line without CR, ended by a line feed.
  std::string received;
  for (char c : mail)
    if (c != '\r') received += c;
  Write("infile.txt", received);
  inbox.ProcessInFile(counts);
  const int before = host.world.immigrants;
  // Mail tagged by the west edge is split into eastin.txt, so that is the file to load.
  EXPECT_EQ(0, host.world.LoadOrgsFromFile(File("eastin.txt"), 69, 0, 119, 119, 1));
  EXPECT_EQ(before + 1, host.world.immigrants);
  EXPECT_EQ(1, host.world.GetPopulation());
}

TEST(LogFile, EntriesAreClosedAndOpenedAndTheFileStartsAfreshAfterTenThousandCalls) {
  // This test has no fixture object whose destructor would clean up, so it removes the folder
  // itself at the end.
  const auto path = TMailFixture::MakeFolder() / "log.txt";
  TLogFile log(path.string());
  log.Empty();
  log.Write("first");
  log.Write("USER me\r\n");
  log.Flush();
  std::ifstream in(path, std::ios::binary);
  // Each entry is followed by ">", a line end and the "<" of the next one, so the first entry has
  // no opening bracket and the file ends with an open one.
  EXPECT_EQ("first>\r\n<USER me\r\n>\r\n<", std::string(std::istreambuf_iterator<char>(in), {}));
  // Two calls are already made, so counting from 2 brings the total to exactly LOG_FILE_CALLS.
  for (int i = 2; i < LOG_FILE_CALLS; ++i) log.Write("x");
  log.Write("after");  // the 10001st call empties the file before its own entry
  log.Flush();
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ("after>\r\n<", std::string(std::istreambuf_iterator<char>(again), {}));
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
