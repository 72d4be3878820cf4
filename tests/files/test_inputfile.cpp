// Every reader refuses folders, devices and files past its limit, and says which file and why;
// every save says why it failed and clears what killed saves left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "files/defaultorgs.h"
#include "files/border.h"
#include "files/extworld.h"
#include "files/genomefile.h"
#include "files/inputfile.h"
#include "files/options.h"
#include "files/textio.h"
#include "filefixture.h"
#include "sim/gui.h"

namespace {

/// Keeps the world's log lines.
class TLogRecorder : public TBugGui {
 public:
  // Keeps a copy of the text, so a line stays readable whatever becomes of the caller's buffer.
  void Log(const char* text, int) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

/// One reader, run on a path: whether it read the file, and the failure it reports.
struct TReader {
  const char* name;
  // Largest size in bytes the reader accepts; the test offers a file one byte longer.
  std::uintmax_t limit;
  std::function<bool(TExtWorld&, const std::string&, TFileFailure&)> read;
};

// Brings four readers with different conventions under one signature. The three world methods
// leave their failure in lastFileFailure, from where it is copied; ReadOptionsFile fills it in
// directly.
std::vector<TReader> Readers() {
  return {
      {"genome file", MAX_GENOME_FILE_BYTES,
       [](TExtWorld& w, const std::string& p, TFileFailure& f) {
         TGenome g;
         const bool ok = w.AppendFile(&g, p) == 1;
         f = w.lastFileFailure;
         return ok;
       }},
      {"gene pool", MAX_GENE_POOL_BYTES,
       [](TExtWorld& w, const std::string& p, TFileFailure& f) {
         // Zero placed spores still counts as a file that was read; only a negative result is a
         // refusal.
         const bool ok = w.Repopulate(p, 5) >= 0;
         f = w.lastFileFailure;
         return ok;
       }},
      {"world file", MAX_WORLD_FILE_BYTES,
       [](TExtWorld& w, const std::string& p, TFileFailure& f) {
         const bool ok = w.DiskToWorld(p) == 1;
         f = w.lastFileFailure;
         return ok;
       }},
      {"options file", MAX_SETTINGS_FILE_BYTES,
       [](TExtWorld&, const std::string& p, TFileFailure& f) {
         TOptionSet options;
         // Only a file that could not be opened counts as refused; every other result passes as
         // read, whatever the options in it.
         return ReadOptionsFile(p, options, &f) != TOptionsReadResult::CannotOpen;
       }},
  };
}

class InputFileTest : public ScratchFolderTest {
 protected:
  /// A file of `bytes` bytes that takes no room on the disk.
  std::string Sparse(const std::string& name, std::uintmax_t bytes) {
    // resize_file needs an existing file, so an empty one is written first and then stretched.
    Write(name, "");
    std::filesystem::resize_file(PathOf(name), bytes);
    return PathOf(name);
  }

  TExtWorld world{40, 40};
};

TEST_F(InputFileTest, EveryReaderRefusesFoldersDevicesAndOversizedFiles) {
  std::filesystem::create_directories(dir / "folder.txt");
  for (const TReader& reader : Readers()) {
    struct Case { std::string path; TFileProblem problem; std::string said; };
    // The device never reaches an end, so it has to be refused before reading starts. big.txt is
    // made again for each reader, one byte over that reader's own limit.
    const Case cases[] = {
        {PathOf("folder.txt"), TFileProblem::Folder, PathOf("folder.txt") + " is a folder, not a file"},
        {"/dev/zero", TFileProblem::Special, "/dev/zero is not a regular file"},
        {Sparse("big.txt", reader.limit + 1), TFileProblem::TooLarge, PathOf("big.txt") + " is larger than "},
        {PathOf("absent.txt"), TFileProblem::Missing, PathOf("absent.txt") + " cannot be opened: No such file"},
    };
    for (const Case& c : cases) {
      TFileFailure failure;
      EXPECT_FALSE(reader.read(world, c.path, failure)) << reader.name << " " << c.path;
      EXPECT_EQ(failure.problem, c.problem) << reader.name << " " << c.path;
      // rfind with position 0 matches only at the start, so this compares the beginning of the
      // message and leaves the size or system text after it open.
      EXPECT_EQ(DescribeFailure(failure).rfind(c.said, 0), 0u) << DescribeFailure(failure);
      EXPECT_EQ(world.fileBusy, 0);
    }
  }
}

TEST_F(InputFileTest, AGenomeOfMoreThanTheLimitIsRefusedAndTheLimitItselfIsRead) {
  const std::string most(MAX_GENOME_DIGITS, '3');
  Write("most.gnm", most);
  Write("more.gnm", most + "3");
  TGenome genome;
  // Two digits are there beforehand so that a partial append would show.
  genome.append("12");
  EXPECT_EQ(world.AppendFile(&genome, PathOf("more.gnm")), 0);
  EXPECT_EQ(world.lastFileFailure.problem, TFileProblem::TooManyDigits);
  EXPECT_EQ(DescribeFailure(world.lastFileFailure),
            PathOf("more.gnm") + " holds a genome of more than 1000000 digits, the most one may have");
  EXPECT_EQ(genome.Text(), "12");  // refused whole, nothing appended
  EXPECT_EQ(world.AppendFile(&genome, PathOf("most.gnm")), 1);
  // The limit applies to the digits in the file, not to the genome they join, which ends up two
  // digits longer than the limit.
  EXPECT_EQ(genome.Length(), MAX_GENOME_DIGITS + 2);
  // A successful read clears the failure that the refused file left.
  EXPECT_FALSE(world.lastFileFailure.Failed());

  // A gene pool stops at such a genome, after the spores of the genomes before it.
  Write("pool.gpl", "991399913999#\r\n\r\n" + most + "3#\r\n\r\n991399913999#\r\n\r\n@");
  // The result is the one spore placed before the overlong genome, so here only lastFileFailure
  // tells that the pool was not read to its end.
  EXPECT_EQ(world.Repopulate(PathOf("pool.gpl"), 10), 1);
  EXPECT_EQ(world.lastFileFailure.problem, TFileProblem::TooManyDigits);
}

TEST_F(InputFileTest, AWorldRecordWithAnOverlongGenomeEndsTheRead) {
  // A saved empty world supplies valid text, which is then edited to hold a single organism.
  TExtWorld saved(20, 20);
  ASSERT_EQ(saved.WorldToDisk(PathOf("w.wld")), 1);
  std::string text = Read("w.wld");
  // The number just above Array goes from 0 to 1 to match the one record added below.
  text.replace(text.find("0\r\nArray"), 1, "1");
  // The record takes the place of the final @ and brings its own, so the file is still properly
  // closed and only the genome length is wrong.
  text.replace(text.rfind("@"), 1, "1\r\n1\r\n100\r\n1\r\n1\r\nOrphan\r\n" + std::string(MAX_GENOME_DIGITS + 1, '3') +
                                       "#\r\n@");
  Write("w.wld", text);
  EXPECT_EQ(world.DiskToWorld(PathOf("w.wld")), 0);
  EXPECT_EQ(world.lastFileFailure.problem, TFileProblem::TooManyDigits);
  EXPECT_EQ(world.GetPopulation(), 0);
}

TEST_F(InputFileTest, BorderFilesThatCannotBeReadAreLoggedAndKept) {
  TLogRecorder log;
  world.pGui = &log;
  Sparse("westin.txt", MAX_BORDER_FILE_BYTES + 1);
  // An exhausted file returns 0 as well, so the log line is what tells the two apart. The size
  // check that follows shows that a refused file is not emptied.
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("westin.txt"), 0, 0, 20, 39, 1), 0);
  EXPECT_EQ(std::filesystem::file_size(PathOf("westin.txt")), MAX_BORDER_FILE_BYTES + 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], PathOf("westin.txt") + " is larger than 256 MiB, the most such a file may be");

  // A record whose genome is too long is skipped; the next one still comes in.
  const std::string next = "-start*\r\n1\r\n1\r\n5000\r\n2\r\n7\r\n-Asex\r\n100\r\n991399913999\r\n#\r\n";
  // Border records have a lower limit than genome files, 100000 digits against 1000000, and
  // exceeding it costs only that record, not the rest of the file.
  Write("eastin.txt", "-start*\r\n1\r\n1\r\n5000\r\n2\r\n7\r\n-Asex\r\n100\r\n" +
                          std::string(MAX_INCOMING_GENOME_DIGITS + 1, '3') + "\r\n#\r\n" + next);
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("eastin.txt"), 0, 0, 39, 39, 0), 0);
  EXPECT_EQ(world.immigrants, 1);
  EXPECT_EQ(log.lines.back(), PathOf("eastin.txt") +
                                  " holds a genome of more than 100000 digits, the most one may have: record skipped");
  world.pGui = nullptr;
}

TEST_F(InputFileTest, NamesFileThatIsRefusedGivesTheNumberNames) {
  // A folder under the expected name makes this a refusal rather than a missing file.
  std::filesystem::create_directories(dir / "names.ini");
  std::array<std::string, NUM_DEFAULT_ORGS> names;
  EXPECT_EQ(ReadDefaultOrgNames(PathOf("names.ini"), names), 0);
  EXPECT_EQ(names[1], "org1");
}

TEST_F(InputFileTest, AFileThatGrowsWhileReadIsReadOnlyToTheLimit) {
  Write("grows.txt", "0123456789");
  // The limit equals the present size, so the file opens. The four bytes appended afterwards must
  // not be read, although the stream is already open.
  TInputFile in(PathOf("grows.txt"), 10);
  ASSERT_TRUE(in.IsOpen());
  std::ofstream(PathOf("grows.txt"), std::ios::binary | std::ios::app) << "more";
  std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, "0123456789");
}

using SaveTest = ScratchFolderTest;

TEST_F(SaveTest, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  std::filesystem::create_directories(dir / "taken.wld");
  TFileFailure failure;
  EXPECT_FALSE(WriteFileAtomically(PathOf("taken.wld"), "new", &failure));
  EXPECT_EQ(DescribeFailure(failure), PathOf("taken.wld") + " was not written: Is a directory");

  // A full disk, as the file-size limit of the process makes it: even root cannot pass it.
  Write("old.wld", "old");
  // A world file holds a byte for each cell, here 10,000, so the save is sure to pass the
  // 1000-byte limit set below.
  TExtWorld world(100, 100);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // By default this signal ends the process. Ignored, it lets the write fail with an ordinary
  // error that the save can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, in a copy, so the process can raise it again afterwards.
  rlimit small = before;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const int written = world.WorldToDisk(PathOf("old.wld"));
  // Limit and signal handler are restored before anything is checked, since they apply to the
  // whole process, including any file the test output goes to.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(DescribeFailure(world.lastFileFailure), PathOf("old.wld") + " was not written: File too large");
  EXPECT_EQ(Read("old.wld"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // old.wld and taken.wld
}

TEST_F(SaveTest, TheNextSaveRemovesTemporariesThatEarlierSavesOfTheSameFileLeft) {
  // Only the first two have the full form: a dot, the file's name, .tmp and digits. The others
  // have a letter for the digits, another file's name or no leading dot.
  for (const char* name : {".w.wld.tmp12", ".w.wld.tmp987654", ".w.wld.tmpx", ".v.wld.tmp12", "w.wld.tmp3"})
    Write(name, "left");
  ASSERT_TRUE(WriteFileAtomically(PathOf("w.wld"), "new"));
  EXPECT_FALSE(std::filesystem::exists(PathOf(".w.wld.tmp12")));
  EXPECT_FALSE(std::filesystem::exists(PathOf(".w.wld.tmp987654")));
  // Only this file's temporaries, by their exact form.
  for (const char* kept : {".w.wld.tmpx", ".v.wld.tmp12", "w.wld.tmp3"}) EXPECT_TRUE(std::filesystem::exists(PathOf(kept)));
}

int Temporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().rfind(".w.wld.tmp", 0) == 0;
  return n;
}

TEST_F(SaveTest, KilledInTheMiddleOfAWriteTheFileStaysWholeAndTheNextSaveCleansUp) {
  // The texts are large so that a write lasts long enough to be interrupted, and each is a single
  // repeated letter, so a mixture or a cut would match neither.
  const std::string oldText(8'000'000, 'o');
  const std::string newText(8'000'000, 'n');
  ASSERT_TRUE(WriteFileAtomically(PathOf("w.wld"), oldText));
  // Each new child's first save clears what the last kill left, so the loop ends on a kill
  // that left a temporary behind.
  bool leftOne = false;
  for (int kill = 0; kill < 20 && !leftOne; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the parent's checks. Even
      // attempts write newText and odd ones oldText.
      for (;;) WriteFileAtomically(PathOf("w.wld"), kill % 2 ? oldText : newText);
    }
    // Bounds the wait for a temporary to appear, so a child that never makes one cannot hang the
    // test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Temporaries(dir) == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ::kill(child, SIGKILL);
    // Once the child has been collected it can no longer write, so the file and the folder hold
    // still for the checks.
    waitpid(child, nullptr, 0);
    const std::string now = Read("w.wld");
    // Compared inside EXPECT_TRUE, so a failure prints the size instead of eight million
    // characters.
    EXPECT_TRUE(now == oldText || now == newText) << now.size() << " bytes";
    // The child may finish its save between the sighting of the temporary and the kill. Nothing is
    // left behind then, and the loop tries again.
    leftOne = Temporaries(dir) > 0;
  }
  ASSERT_TRUE(leftOne);
  // With no child running, one completed save has to remove the leftover and put its own text in
  // place.
  ASSERT_TRUE(WriteFileAtomically(PathOf("w.wld"), "last"));
  EXPECT_EQ(Temporaries(dir), 0);
  EXPECT_EQ(Read("w.wld"), "last");
}

}  // namespace
