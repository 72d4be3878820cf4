// Writing organisms that leave the world to the border files.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/border.h"
#include "files/origintags.h"
#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

namespace fs = std::filesystem;

// Stands in as the world's pGui, so a test can check which messages were logged, or that none
// were; the number passed with each is dropped.
class TLogRecorder : public TBugGui {
 public:
  void Log(const char* text, int) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Digit i is i % 10, so a digit lost or doubled at a line break shifts the rest and fails the
// comparison.
std::string Digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

class BorderWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orvel-border-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // A process number can come round again, so leftovers of an earlier run go first; the append
    // tests need to start without files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Hyperspace writes its border files into this folder, so each test sees only its own.
    world.SetHyperspaceName(dir.string().c_str());
    world.pGui = &log;
  }
  void TearDown() override { fs::remove_all(dir); }

  /// A three-segment organism with its head at (x, y) and the given genome text.
  std::unique_ptr<TOrganism> MakeOrg(int x, int y, const std::string& genome) {
    // The organism points at the fixture's world, which outlives it because the test's locals are
    // destroyed before the fixture.
    auto org = std::make_unique<TOrganism>(&world);
    TSkeleton& body = *org->pSkeleton;
    body.length = body.current_length = 3;
    // The body lies flat to the right of the head: x = -2 gives segments at -2, -1 and 0. The
    // record shows only the head's position and the length.
    for (int i = 0; i < 3; ++i) {
      TSkelSegment* seg = body.GetSegment(i);
      seg->x = static_cast<int16_t>(x + i);
      seg->y = static_cast<int16_t>(y);
      seg->type = SEG_SKIN;
    }
    org->pGenome->append(genome.c_str());
    return org;
  }

  fs::path dir;
  TWorld world{40, 40};
  TLogRecorder log;
};

TEST_F(BorderWriteTest, RecordHoldsEveryFieldOnItsOwnCrLfLine) {
  auto org = MakeOrg(-2, 17, "0123456789");
  org->metab = -45;
  org->generation = 42;
  org->origin = ORIGIN_INET_ASEXUAL;
  // The climate passed in, 250, lands between the origin tag and the genome, and # follows the
  // last digit directly.
  EXPECT_EQ(FormatOrgRecord(*org, 250),
            "-start*\r\n-2\r\n17\r\n-45\r\n3\r\n42\r\n-Int Asex\r\n250\r\n0123456789#\r\n");
}

TEST_F(BorderWriteTest, GenomeTextBreaksAfterEveryFiftyFirstDigit) {
  const std::string line = Digits(51);
  struct TCase {
    std::size_t digits;
    std::string genomeText;
  };
  // The break comes as soon as a line holds 51 digits, even if none follow. So 50 digits share
  // their line with #, 51 leave # alone on the next, and 52 put the single digit 1 before it.
  const TCase cases[] = {
      {0, "#\r\n"},
      {50, Digits(50) + "#\r\n"},
      {51, line + "\r\n#\r\n"},
      {52, line + "\r\n" + Digits(52).substr(51) + "#\r\n"},
      {102, line + "\r\n" + Digits(102).substr(51) + "\r\n#\r\n"},
  };
  for (const TCase& c : cases) {
    auto org = MakeOrg(5, 5, Digits(c.digits));
    const std::string record = FormatOrgRecord(*org, 100);
    // The 10000, 0 and -Unknown are the energy, generation and origin of an organism on which the
    // test set none of them.
    const std::string header = "-start*\r\n5\r\n5\r\n10000\r\n3\r\n0\r\n-Unknown\r\n100\r\n";
    EXPECT_EQ(record, header + c.genomeText) << c.digits << " digits";
  }
}

// Codes 0 to 6 have tags of their own; 7, the first beyond them, and 255, the largest an unsigned
// char holds, both give -Error.
TEST_F(BorderWriteTest, OriginTagsCoverEveryCodeAndMarkOthersAsErrors) {
  const std::pair<unsigned char, const char*> cases[] = {
      {0, "-Unknown"},   {1, "-Orphan"},   {2, "-Asex"},    {3, "-Sexual"}, {4, "-Int Orph"},
      {5, "-Int Asex"}, {6, "-Int Sex"}, {7, "-Error"}, {255, "-Error"}};
  for (const auto& [code, tag] : cases) EXPECT_STREQ(BorderOriginTag(code), tag) << int(code);
}

TEST_F(BorderWriteTest, AppendCreatesTheFileThenAddsRecordsAfterEachOther) {
  auto first = MakeOrg(1, 2, "111");
  auto second = MakeOrg(3, 4, "2222");
  const fs::path path = dir / "eastout.txt";
  EXPECT_EQ(world.AppendOrgToFile(first.get(), path.string().c_str()), 1);
  EXPECT_EQ(world.AppendOrgToFile(second.get(), path.string().c_str()), 1);
  // The second call must keep the first record and put nothing between the two; both carry the
  // world's own climate.
  EXPECT_EQ(ReadFile(path), FormatOrgRecord(*first, world.climate) + FormatOrgRecord(*second, world.climate));
}

TEST_F(BorderWriteTest, AppendRefusesWhatItCannotWrite) {
  auto org = MakeOrg(1, 2, "111");
  const fs::path missing = dir / "no-such-dir" / "eastout.txt";
  EXPECT_EQ(world.AppendOrgToFile(org.get(), missing.string().c_str()), 0);
  // A missing folder is not created on the way.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(world.AppendOrgToFile(nullptr, (dir / "x.txt").string().c_str()), 0);
  org->Die(CAUSE_KILLED_BY_USER);
  EXPECT_EQ(world.AppendOrgToFile(org.get(), (dir / "x.txt").string().c_str()), 0);
  // One check serves both refusals above, the null and the dead organism: neither may leave even
  // an empty file behind.
  EXPECT_FALSE(fs::exists(dir / "x.txt"));
}

TEST_F(BorderWriteTest, EachSideWritesItsOwnOutFile) {
  const std::pair<unsigned char, const char*> sides[] = {
      {RIGHT, "eastout.txt"}, {DOWN, "southout.txt"}, {LEFT, "westout.txt"}, {UP, "northout.txt"}};
  int16_t written = 0;
  for (const auto& [side, file] : sides) {
    auto org = MakeOrg(side, 9, "123");
    // Set again for each side, since a successful write clears it; otherwise only the first side
    // would prove that.
    world.outFilesEmpty = 1;
    EXPECT_EQ(world.Hyperspace(org.get(), side), 1) << file;
    EXPECT_EQ(ReadFile(dir / file), FormatOrgRecord(*org, world.climate)) << file;
    // The count runs on over all four sides, from 1 to 4.
    EXPECT_EQ(world.emigrants, ++written);
    EXPECT_EQ(world.outFilesEmpty, 0);
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(BorderWriteTest, UnwritableRecordIsNotCountedAndIsLogged) {
  // This folder is never made, so opening the file in it fails.
  const std::string missing = (dir / "gone").string();
  world.SetHyperspaceName(missing.c_str());
  world.outFilesEmpty = 1;
  auto org = MakeOrg(0, 9, "123");
  EXPECT_EQ(world.Hyperspace(org.get(), LEFT), 0);
  EXPECT_EQ(world.emigrants, 0);
  // A failed write leaves both the count and the flag as they were, so nothing takes the organism
  // for gone.
  EXPECT_EQ(world.outFilesEmpty, 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Could not write " + (fs::path(missing) / "westout.txt").string() + ": organism kept");
}

TEST_F(BorderWriteTest, NullOrganismWritesNothing) {
  EXPECT_EQ(world.Hyperspace(nullptr, RIGHT), 0);
  // The side is valid here, so it is the null organism alone that stops the call, before any file
  // is opened.
  EXPECT_FALSE(fs::exists(dir / "eastout.txt"));
  EXPECT_EQ(world.emigrants, 0);
}

TEST_F(BorderWriteTest, SideOutsideTheFourBordersIsAProgrammingError) {
  auto org = MakeOrg(5, 5, "123");
  // A wrong side throws, unlike a failed write or a null organism, which return 0.
  EXPECT_THROW(world.Hyperspace(org.get(), STILL), TAssertionFailure);
  EXPECT_THROW(world.Hyperspace(org.get(), UP + 1), TAssertionFailure);
}

}  // namespace
