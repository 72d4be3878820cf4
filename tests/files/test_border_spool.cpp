// A large border file is taken aside and read in place: each record is taken once, in order,
// whatever the instant the program is killed at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/borderspool.h"
#include "files/extworld.h"
#include "filefixture.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

constexpr const char* GENOME = "991399913999";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int KILLS = 8;  // each round is many times slower
#else
constexpr int KILLS = 20;
#endif

// A record that enters as an organism of generation `generation`.
std::string Record(int generation) {
  return "-start*\r\n10\r\n100\r\n5000\r\n2\r\n" + std::to_string(generation) + "\r\n-Asex\r\n100\r\n" + GENOME +
         "\r\n#\r\n";
}

std::string Records(int first, int last) {
  std::string text;
  for (int g = first; g <= last; ++g) text += Record(g);
  return text;
}

class BorderSpoolTest : public ScratchFolderTest {
 protected:
  void Append(const std::filesystem::path& folder, const std::string& text) {
    std::ofstream(folder / "westin.txt", std::ios::binary | std::ios::app) << text;
  }

  // Takes one record at a time from the folder's westin.txt until none is left; the generations
  // of the organisms that entered, in order.
  static std::vector<int> TakeAll(const std::filesystem::path& folder, int most = 1 << 30) {
    TExtWorld world(312, 200);
    world.Random().Seed(1);
    const std::string path = (folder / "westin.txt").string();
    for (int i = 0; i < most && world.LoadOrgsFromFile(path, 0, 0, 50, 199, 1); ++i) {
    }
    std::vector<int> generations;
    TOrgListItem* cursor = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor))
      generations.push_back(o->generation);
    return generations;
  }

  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int g = first; g <= last; ++g) r.push_back(g);
    return r;
  }
};

TEST_F(BorderSpoolTest, ALargeFileIsTakenAsideAndItsRecordsStillComeFirst) {
  const int many = static_cast<int>(BORDER_SPOOL_ABOVE / Record(1).size()) + 50;
  Append(dir, Records(1, many));
  EXPECT_EQ(TakeAll(dir, 3), Range(1, 3));
  // The file is aside; what leaves now goes to a new file and enters after the rest of it.
  EXPECT_FALSE(std::filesystem::exists(PathOf("westin.txt")));
  Append(dir, Records(many + 1, many + 2));
  EXPECT_EQ(TakeAll(dir), Range(4, many + 2));
  // Nothing is left behind: the file is empty and nothing else remains beside it.
  EXPECT_EQ(Read("westin.txt"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(BorderSpoolTest, APositionWhoseSpoolIsGoneIsDropped) {
  // What a program killed between removing a finished spool and its position leaves.
  Write("westin.txt.pos", "0123456789abcdef\r\n00000000000000000999\r\n");
  Append(dir, Records(1, 2));
  EXPECT_EQ(TakeAll(dir), Range(1, 2));
  EXPECT_FALSE(std::filesystem::exists(PathOf("westin.txt.pos")));
}

TEST_F(BorderSpoolTest, KilledAnywhereNoRecordIsLostOrTakenTwice) {
  // Enough to be taken aside, few enough to take them all again after every kill.
  int last = static_cast<int>(BORDER_SPOOL_ABOVE / Record(1).size()) + 200;
  Append(dir, Records(1, last));
  std::mt19937 rng(17);
  int nextExpected = 1;
  for (int kill = 0; kill < KILLS; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TakeAll(dir);
      for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // What is left, taken from a copy, must be the records from some point on, in order.
    const std::filesystem::path copy = dir / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
    const std::vector<int> left = TakeAll(copy);
    std::filesystem::remove_all(copy);
    ASSERT_FALSE(left.empty()) << "kill " << kill;
    ASSERT_GE(left.front(), nextExpected) << "kill " << kill << ": a record came back";
    ASSERT_EQ(left, Range(left.front(), last)) << "kill " << kill;
    nextExpected = left.front();
    // New records keep arriving meanwhile.
    Append(dir, Records(last + 1, last + 20));
    last += 20;
  }
}

}  // namespace
