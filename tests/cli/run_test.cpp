/*
 * Exercises the run command of orvel-sim from outside, as a separate process, checking exit
 * status, the CSV report on stdout, messages on stderr and the files it leaves. Fixed seeds make
 * runs repeatable, so reports can be compared as whole strings. Status 2 stands for input refused
 * before the run, status 1 for a run that finished but could not save, and 128 plus the signal
 * number for an interrupted one. Several tests chain runs, feeding the world, gene pool or options
 * file of one step into the next through the fixture's temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/options.h"
#include "toolrun.h"

namespace {

using TRunResult = TToolRun;

// Puts the subcommand in front, so the tests list just the options. The vector is taken by value,
// which leaves the caller's list unchanged for a second run.
TRunResult RunSim(std::vector<std::string> args) {
  args.insert(args.begin(), "run");
  return RunTool(args);
}

// One more than the number of commas: "0,20,150" has 3 columns. Quoting is not considered, so this
// suits the report, whose fields hold no commas.
std::size_t Columns(const std::string& line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1; }

class RunCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orvel-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // Clears what a crashed run with the same process id may have left, since several tests check
    // whether files exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "hyper");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string PathOf(const char* name) const { return (dir / name).string(); }
  // Writes an options file and returns its path, so a call can stand directly inside an argument
  // list. The climate goes in twice, as text in the buffer and as the number atoi reads from it:
  // "150" gives 150, and text without a leading number gives 0.
  std::string WriteOptions(const TEnvOptionsBuffer& env, const char* name = "test.opt") const {
    TOptionSet set;
    set.env = env;
    WriteOptionsFile(PathOf(name), set, std::atoi(env.climateText));
    return PathOf(name);
  }

  std::filesystem::path dir;
};

TEST_F(RunCommandTest, SameSeedGivesTheSameReportByteForByte) {
  const std::vector<std::string> args = {"--seed", "42", "--moments", "400", "--stats-every", "50",
                                         "--width", "120", "--height", "100"};
  const TRunResult first = RunSim(args);
  const TRunResult second = RunSim(args);
  // Comparing the outputs means little if the run failed, since two failures would also print the
  // same thing.
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.err.find("seed: 42"), std::string::npos);

  const auto lines = Lines(first.out);
  // That makes 10 lines for 400 moments at an interval of 50. The u suffixes keep the comparison
  // with size() unsigned.
  ASSERT_EQ(lines.size(), 1u + 1u + 400u / 50u);  // header, moment 0, then every 50 moments
  EXPECT_EQ(lines[0].rfind("moment,population,climate,spores,juveniles,adults,births_asexual,births_sexual,", 0), 0u);
  EXPECT_NE(lines[0].find("deaths_4_hyperspaced"), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(Columns(line), Columns(lines[0])) << line;
  // rfind with position 0 can match only at the start, so it serves as a prefix test. Here moment
  // 0 must show a population of 20, although no --start-pop was given.
  EXPECT_EQ(lines[1].rfind("0,20,", 0), 0u);
  EXPECT_EQ(lines.back().rfind("400,", 0), 0u);
}

TEST_F(RunCommandTest, BadOptionsAndFilesGiveOneLineAndStatusTwo) {
  // Covers unknown options, missing or malformed values, values out of range, paths that don't
  // exist, and an options file combined with a flag for a setting that the file also holds, such
  // as --climate or --no-frame.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--width"},
      {"--width", "abc"},
      {"--width", "0"},
      {"--mutation-rate", "101"},
      {"--climate-mode", "tropical"},
      {"--genome", PathOf("absent.gnm")},
      {"--hyper", PathOf("no-such-folder")},
      {"--base", PathOf("no-such-base")},
      {"--world", PathOf("absent.wld"), "--seed", "1"},
      {"--repopulate", PathOf("absent.gpl"), "--seed", "1"},
      {"--options", PathOf("absent.opt")},
      {"--census", PathOf("no-such-folder/census.csv"), "--seed", "1"},
      {"--options", PathOf("short.opt")},
      {"--options", WriteOptions(TEnvOptionsBuffer{}), "--climate", "50"},
      {"--no-frame", "--options", WriteOptions(TEnvOptionsBuffer{})},
      {"--save-world", PathOf("no-such-folder/end.wld")},
  };
  // The table above holds just the path, so it is enough that this truncated file exists before
  // the loop starts.
  std::ofstream(PathOf("short.opt")) << "A\r\n-\r\nF\r\n";
  for (const auto& args : cases) {
    const TRunResult r = RunSim(args);
    EXPECT_EQ(r.status, 2) << args[0];
    // An empty stdout shows that the refusal came before even the report's header was printed.
    EXPECT_EQ(r.out, "") << args[0];
    const auto errLines = Lines(r.err);
    ASSERT_FALSE(errLines.empty()) << args[0];
    // Looks at the last line because others, such as the seed line, may come before the error.
    EXPECT_NE(errLines.back().find("orvel-sim run: "), std::string::npos) << args[0];
  }
}

TEST_F(RunCommandTest, InputsThatAreNoFilesOrPastTheirLimitAreRefusedNamingTheFile) {
  // One digit more than the limit of 1000000, so the refusal is tested right at the boundary.
  std::ofstream(PathOf("long.gnm")) << std::string(1'000'001, '3');
  // Makes a valid world for the last case, where the gene pool beside it must be the sole reason
  // for refusal.
  ASSERT_EQ(RunSim({"--seed", "1", "--moments", "1", "--width", "40", "--height", "40", "--save-world",
                    PathOf("w.wld")}).status, 0);
  struct Case { std::vector<std::string> args; std::string said; };
  const Case cases[] = {
      {{"--genome", dir.string()}, "cannot read genome file: " + dir.string() + " is a folder, not a file"},
      {{"--genome", "/dev/zero"}, "cannot read genome file: /dev/zero is not a regular file"},
      {{"--genome", PathOf("long.gnm")},
       "cannot read genome file: " + PathOf("long.gnm") + " holds a genome of more than 1000000 digits"},
      {{"--world", "/dev/zero"}, "cannot read world file /dev/zero: /dev/zero is not a regular file"},
      {{"--repopulate", dir.string()}, "cannot read gene pool: " + dir.string() + " is a folder, not a file"},
      // A gene pool beside a world is read when the population dies out: missing, it is an error at once.
      {{"--world", PathOf("w.wld"), "--repopulate", PathOf("absent.gpl")},
       "cannot read gene pool: " + PathOf("absent.gpl") + " cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // A short run with a fixed seed keeps a case cheap if its input is wrongly accepted.
    args.insert(args.end(), {"--seed", "1", "--moments", "1"});
    const TRunResult r = RunSim(args);
    EXPECT_EQ(r.status, 2) << c.said;
    EXPECT_NE(r.err.find("orvel-sim run: " + c.said), std::string::npos) << r.err;
  }
  // The decode command gives the same reason under its own prefix. /dev/zero never ends, so it has
  // to be refused by its file type; reading it to the end would not finish.
  const TToolRun decoded = RunTool({"decode", "/dev/zero"});
  EXPECT_EQ(decoded.status, 2);
  EXPECT_EQ(decoded.err, "orvel-sim decode: /dev/zero is not a regular file\n");
}

TEST_F(RunCommandTest, AFailedAutosaveIsSaidAtOnceAndTheRunEndsWithStatusOne) {
  // A folder where the world is to go: no write can replace it, whoever runs the test.
  std::filesystem::create_directories(dir / "autosave.wld");
  // Autosaves fall due at moments 100, 200 and 300, and each one fails. Stderr must hold three
  // lines: one ahead of the failures, the first failure with its reason, and the final count.
  // Later failures are counted without a line of their own.
  const TRunResult r = RunSim({"--seed", "3", "--moments", "300", "--width", "60", "--height", "60", "--target-pop",
                               "0", "--base", dir.string(), "--autosave", "100"});
  EXPECT_EQ(r.status, 1);
  const auto errLines = Lines(r.err);
  ASSERT_EQ(errLines.size(), 3u) << r.err;
  EXPECT_EQ(errLines[1], "orvel-sim run: moment 100: autosave failed: " + PathOf("autosave.wld") +
                             " was not written: Is a directory");
  EXPECT_EQ(errLines[2], "orvel-sim run: 3 autosaves failed");
  // The header, moment 0 and moments 100, 200 and 300.
  EXPECT_EQ(Lines(r.out).size(), 5u);  // the run went on to its end
}

TEST_F(RunCommandTest, SavesAtTheEndThatFailSayWhyAndEndWithStatusOne) {
  // Folders bearing the target names block both writes. The two error lines expected below show
  // that a failed world save doesn't keep the gene pool from being tried.
  std::filesystem::create_directories(dir / "w.wld");
  std::filesystem::create_directories(dir / "p.gpl");
  const TRunResult r = RunSim({"--seed", "3", "--moments", "10", "--width", "60", "--height", "60", "--save-world",
                               PathOf("w.wld"), "--save-genepool", PathOf("p.gpl")});
  EXPECT_EQ(r.status, 1);
  const auto errLines = Lines(r.err);
  ASSERT_EQ(errLines.size(), 3u) << r.err;
  EXPECT_EQ(errLines[1], "orvel-sim run: cannot write world file " + PathOf("w.wld") + ": Is a directory");
  EXPECT_EQ(errLines[2], "orvel-sim run: cannot write gene pool " + PathOf("p.gpl") + ": Is a directory");
}

TEST_F(RunCommandTest, AnInterruptedRunRemovesItsTemporaryBorderFolder) {
  // Each signal gets its own empty folder, so what one round leaves behind can't satisfy the check
  // of the next.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::filesystem::path tmp = dir / ("tmp" + std::to_string(signal));
    std::filesystem::create_directories(tmp);
    // Forks by hand instead of using RunTool, because the test needs the process id to signal the
    // tool while it is still running.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set in the child alone, so the tool creates its temporary folder where the test can watch
      // it and the test process keeps its own TMPDIR.
      setenv("TMPDIR", tmp.c_str(), 1);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      // The moment count is far too large to finish within the test, so the run can end only
      // through the signal. The cast gives the variadic call a null of pointer type as its
      // terminator.
      execl(ORVEL_SIM_PATH, "orvel-sim", "run", "--moments", "2000000000", "--width", "40", "--height", "40",
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and stream flushing copied from
      // the test process, which would otherwise run twice.
      _exit(127);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The folder's appearance is the sign that the tool has something to clean up. A signal sent
    // earlier would prove nothing, and the deadline of 20 seconds stops the wait if the folder
    // never comes.
    while (std::filesystem::is_empty(tmp) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(std::filesystem::is_empty(tmp));
    kill(child, signal);
    int status = 0;
    // Waits for the child to end before looking at the folder, and reaps it so that no zombie
    // process remains.
    waitpid(child, &status, 0);
    // The tool must catch the signal and exit by itself. Dying of the signal would make WIFEXITED
    // false. The expected status is 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP
    // (1).
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << signal;
  }
}

TEST_F(RunCommandTest, SavesWorldAndGenePoolAndStartsFromThem) {
  const TRunResult first = RunSim({"--seed", "5", "--moments", "200", "--width", "100", "--height", "80", "--hyper",
                                (dir / "hyper").string(), "--save-world", PathOf("end.wld"), "--save-genepool",
                                PathOf("end.gpl")});
  // Fatal, as are the two checks that follow, because the later runs read these files.
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_TRUE(std::filesystem::exists(PathOf("end.wld")));
  ASSERT_TRUE(std::filesystem::exists(PathOf("end.gpl")));

  const TRunResult fromWorld = RunSim({"--seed", "6", "--moments", "10", "--world", PathOf("end.wld")});
  ASSERT_EQ(fromWorld.status, 0) << fromWorld.err;
  const TRunResult fromPool = RunSim({"--seed", "6", "--moments", "10", "--start-pop", "7", "--repopulate",
                                   PathOf("end.gpl")});
  ASSERT_EQ(fromPool.status, 0) << fromPool.err;
  // Seven organisms at moment 0 show that --start-pop also sets how many are drawn when the gene
  // pool provides them.
  EXPECT_EQ(Lines(fromPool.out)[1].rfind("0,7,", 0), 0u);
}

TEST_F(RunCommandTest, OptionsFileRunsTheWorldOfTheMatchingFlags) {
  TEnvOptionsBuffer env;
  env.climateAutomatic = 0;
  env.climateSeasonal = 1;
  env.frameWithNines = 0;
  env.useDefaults = 1;
  std::snprintf(env.climateText, sizeof env.climateText, "150");
  std::snprintf(env.difficultyText, sizeof env.difficultyText, "30");
  // Deliberately above 100. The flag version below uses 100 and must give the same report, so a
  // rate from a file is limited to 100, whereas the flag itself refuses 101.
  std::snprintf(env.mutationRateText, sizeof env.mutationRateText, "250");
  std::snprintf(env.targetPopText, sizeof env.targetPopText, "25");
  std::snprintf(env.startPopText, sizeof env.startPopText, "12");
  // Seed, size and length are the same for both runs, so a difference in the reports can come only
  // from how the settings were read.
  const std::vector<std::string> common = {"--seed", "9", "--moments", "600", "--stats-every", "100",
                                           "--width", "90", "--height", "70"};
  std::vector<std::string> fromFile = common;
  fromFile.insert(fromFile.end(), {"--options", WriteOptions(env)});
  std::vector<std::string> fromFlags = common;
  fromFlags.insert(fromFlags.end(), {"--climate", "150", "--climate-mode", "seasonal", "--no-frame", "--use-defaults",
                                     "--difficulty", "30", "--mutation-rate", "100", "--target-pop", "25",
                                     "--start-pop", "12"});
  const TRunResult a = RunSim(fromFile);
  const TRunResult b = RunSim(fromFlags);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // Checks population 12 and climate 150 directly; equal reports alone would also result if both
  // runs ignored their settings.
  EXPECT_EQ(Lines(a.out)[1].rfind("0,12,150,", 0), 0u);
  EXPECT_EQ(a.out, b.out);
}

TEST_F(RunCommandTest, OptionsFileIsAppliedBeforeTheWorldIsLoaded) {
  // A saved world keeps the frame it was saved with, as when the desktop app opens it.
  const TRunResult saved = RunSim({"--seed", "2", "--moments", "0", "--width", "40", "--height", "30", "--no-frame",
                                   "--start-pop", "0", "--save-world", PathOf("open.wld")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  TEnvOptionsBuffer env;
  // A climate of 77 is a marker: finding it in the report proves that the options file was read at
  // all.
  std::snprintf(env.climateText, sizeof env.climateText, "77");
  const TRunResult r = RunSim({"--seed", "2", "--moments", "0", "--world", PathOf("open.wld"), "--options",
                               WriteOptions(env), "--save-world", PathOf("again.wld")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Population 0 comes from the saved empty world, climate 77 from the options file.
  EXPECT_EQ(Lines(r.out)[1].rfind("0,0,77,", 0), 0u);
  std::ifstream a(PathOf("open.wld"), std::ios::binary), b(PathOf("again.wld"), std::ios::binary);
  // With no moments run and no organisms, nothing should change between loading and saving. The
  // files must therefore match byte for byte, the missing frame included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(RunCommandTest, CensusCountsTheLivingByNameAtEveryStatisticsLine) {
  const TRunResult r = RunSim({"--seed", "4", "--moments", "300", "--stats-every", "100", "--width", "90", "--height",
                               "70", "--start-pop", "6", "--census", PathOf("census.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(PathOf("census.csv"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto census = Lines(text);
  ASSERT_FALSE(census.empty());
  EXPECT_EQ(census[0], "moment,name,count");
  // Adds up the rows of all names per moment. The moment stays text, since it is used just as a
  // key to match against the report.
  std::map<std::string, long> living;  // moment -> organisms counted
  for (std::size_t i = 1; i < census.size(); ++i) {
    // The count is taken after the last comma and the moment before the first, so a comma inside a
    // name would do no harm.
    const std::size_t first = census[i].find(','), last = census[i].rfind(',');
    living[census[i].substr(0, first)] += std::stol(census[i].substr(last + 1));
  }
  const auto report = Lines(r.out);
  // One census moment per report line after the header. A moment gets into the map only through a
  // row, so each reported moment needs at least one.
  ASSERT_EQ(living.size(), report.size() - 1);
  for (std::size_t i = 1; i < report.size(); ++i) {
    const std::string moment = report[i].substr(0, report[i].find(','));
    // Cuts off the moment and its comma, leaving the population at the front: for "100,6,150" the
    // rest is "6,150" and the number compared is 6.
    const std::string rest = report[i].substr(moment.size() + 1);
    EXPECT_EQ(living[moment], std::stol(rest.substr(0, rest.find(',')))) << "moment " << moment;
  }
}

TEST_F(RunCommandTest, AutosaveWritesIntoTheBaseDirectory) {
  // With 300 moments and an interval of 200, the autosave falls due once, at moment 200. It must
  // leave both a world and a gene pool, though no save option names a file.
  const TRunResult r = RunSim({"--seed", "3", "--moments", "300", "--width", "100", "--height", "80", "--target-pop",
                            "0", "--base", dir.string(), "--autosave", "200"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "autosave.wld"));
  EXPECT_TRUE(std::filesystem::exists(dir / "autosave.gpl"));
}

}  // namespace
