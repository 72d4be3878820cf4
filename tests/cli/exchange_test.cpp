// orvel-sim run as an exchange node: one world per folder, and the internet settings checked
// before the first moment. Whole exchanges with real servers are the end-to-end tests'.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "folderlock.h"
#include "toolrun.h"

namespace {

// Gives each test a base folder with a hyper subfolder. The password variable belongs to the
// process environment, which outlives a test, so it is cleared on both sides: a value left by the
// shell or by an earlier test would let the missing-password cases find one.
class ExchangeNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orvel-node-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring along old locks and logs,
    // so it goes first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "hyper");
    unsetenv("ORVEL_MAIL_PASSWORD");
  }
  void TearDown() override {
    unsetenv("ORVEL_MAIL_PASSWORD");
    std::filesystem::remove_all(dir);
  }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  /// A node that runs no moment: it starts, tries its one exchange at the end, and stops.
  std::vector<std::string> Node(std::vector<std::string> more) const {
    // Both servers are port 1 on the loopback address, where normally nothing listens, so the
    // exchange fails quickly without leaving the machine. The --east entry supplies the neighbour
    // that a node requires.
    std::vector<std::string> args = {"run",           "--moments",   "0",
                                     "--base",        dir.string(),  "--pop-server",
                                     "127.0.0.1:1",   "--smtp-server", "127.0.0.1:1",
                                     "--user-id",     "w0",          "--user-email",
                                     "w0@localhost",  "--east",      "w1@localhost"};
    // Extra arguments go after the common ones, so a case states just what differs.
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  std::filesystem::path dir;
};

TEST_F(ExchangeNodeTest, ASecondWorldOnTheSameFolderRefusesToStart) {
  for (const char* flag : {"--hyper", "--base"}) {
    // Declared inside the loop so that the lock on one folder goes out of scope before the next
    // flag is tried. With --hyper the hyper folder itself is locked, with --base its parent.
    TFolderLock held;
    std::string why;
    const std::string folder = std::string(flag) == "--hyper" ? PathOf("hyper") : dir.string();
    ASSERT_EQ(TLockResult::Locked, held.Lock(folder, why));
    const TToolRun refused = RunTool({"run", "--moments", "10", flag, folder});
    EXPECT_EQ(2, refused.status);
    // The test process holds the lock, so the refusal must name this process's own id.
    EXPECT_NE(std::string::npos, refused.err.find("is in use by process " + std::to_string(::getpid())))
        << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find("lose and double the organisms"));
  }
  // Released, and a lock file left by a world that died, are no obstacle.
  std::ofstream(PathOf("hyper/orvel.lock")) << "999999\norvel-sim\nnowhere\n";
  // The run has to start in spite of the leftover lock file and also remove the file when it ends.
  const TToolRun ran = RunTool({"run", "--moments", "10", "--hyper", PathOf("hyper")});
  EXPECT_EQ(0, ran.status) << ran.err;
  EXPECT_FALSE(std::filesystem::exists(PathOf("hyper/orvel.lock"))) << "the lock goes with the run";
}

TEST_F(ExchangeNodeTest, SettingsAreCheckedBeforeTheFirstMoment) {
  struct TCase {
    std::vector<std::string> args;
    bool password;
    const char* message;
  };
  // 60 characters, 11 over the limit of 49 that the message states.
  const std::string longName(60, 'a');
  const TCase cases[] = {
      {{}, false, "the exchange needs the mail password: in the environment variable ORVEL_MAIL_PASSWORD"},
      {{"--password-env", "MY_SECRET"}, false, "in the environment variable MY_SECRET"},
      {{"--password-file", "/no/such/file"}, false, "cannot read the password file"},
      {{"--north", longName}, true, "--north takes at most 49 characters"},
      {{"--exchange", "/no/such/options"}, true, "cannot read the exchange's options file"},
  };
  for (const TCase& c : cases) {
    // Cases about other settings need a password in place, or the run would stop at the password
    // message instead of their own. The else branch clears what an earlier case set.
    if (c.password) setenv("ORVEL_MAIL_PASSWORD", "pw-of-w0", 1);
    else unsetenv("ORVEL_MAIL_PASSWORD");
    const TToolRun result = RunTool(Node(c.args));
    EXPECT_EQ(2, result.status) << c.message;
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
  }
  setenv("ORVEL_MAIL_PASSWORD", "pw", 1);
  // Spelled out rather than built with Node, because Node adds --east and this case must have no
  // neighbour at all.
  const TToolRun noNeighbour =
      RunTool({"run", "--moments", "0", "--pop-server", "p", "--smtp-server", "s", "--user-id", "u", "--user-email", "e"});
  EXPECT_NE(std::string::npos, noNeighbour.err.find("needs at least one neighbour")) << noNeighbour.err;
}

TEST_F(ExchangeNodeTest, AFailedExchangeIsSummedUpAndThePasswordShownNowhere) {
  // The file ends in \r\n, as a Windows editor would leave it. The search at the end looks for the
  // text before the line end.
  std::ofstream(PathOf("secret.txt")) << "pw-of-w0\r\n";
  const TToolRun result = RunTool(Node({"--password-file", PathOf("secret.txt")}));
  // A failed exchange is reported but doesn't fail the run, so the status stays 0.
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("exchange: 1 sessions, 1 failed")) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("last trouble: Connection failed, ERROR [9]: 10061 ")) << result.err;
  // No --hyper is given: with --base, the log is found in the hyper folder below the base.
  const std::string log = ReadFile("hyper/log.txt");
  EXPECT_NE(std::string::npos, log.find("STARTING TRANSFER 1>")) << "the session reports into the world's log";
  for (const std::string& text : {result.err, result.out, log}) EXPECT_EQ(std::string::npos, text.find("pw-of-w0"));
}

}  // namespace
