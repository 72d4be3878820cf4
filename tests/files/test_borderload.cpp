/*
 * Tests how a world takes in organisms from the text files at its borders. A test composes records
 * as text, writes them to the scratch folder, loads them through LoadOrgsFromFile or
 * LoadOrgsFromHyperspace, then looks at the last organism in the list, the immigrant count and
 * what is left of the file. The fixture must point the world at that folder before a load. Loading
 * uses records up, so a repeated load either continues with the remainder or needs the file
 * written anew.
 */
#include <gtest/gtest.h>

#include "files/extworld.h"
#include "filefixture.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

constexpr const char* SHORT_GENOME = "991399913999";

// The lines after the start mark are x, y, metab 5000, length 2, generation 7, origin tag, climate
// and genome, closed by #. One test finds the 5000 and the 2 by their text to damage them, so
// those values cannot change here alone.
std::string Record(int x, int y, const char* origin, int climate, const std::string& genome = SHORT_GENOME) {
  return "-start*\r\n" + std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n5000\r\n2\r\n7\r\n" + origin +
         "\r\n" + std::to_string(climate) + "\r\n" + genome + "\r\n#\r\n";
}

class BorderLoadTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    world.SetHyperspaceName(dir.string().c_str());
    world.Random().Seed(3);
  }

  // Walks the list to its end, which the tests take for the latest arrival. An empty list gives
  // null, hence the checks before the result is used.
  TOrganism* Last() {
    TOrgListItem* cursor = nullptr;
    TOrganism* last = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) last = o;
    return last;
  }

  // Valid coordinates run from 0 to 311 and 0 to 199; the bands passed to the loader, such as 261
  // to 311, are cut from these numbers.
  TExtWorld world{312, 200};
};

TEST_F(BorderLoadTest, OneStepTakesOneRecordAndKeepsTheRest) {
  Write("westin.txt", Record(311, 100, "-Asex", 100) + Record(311, 120, "-Sexual", 100));
  // The result says whether records remain: 1 here, as the second is still in the file, and 0 from
  // the later call that takes it.
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("westin.txt"), 0, 0, 50, 199, 1), 1);
  EXPECT_EQ(Read("westin.txt"), Record(311, 120, "-Sexual", 100));
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->origin, 5);
  EXPECT_EQ(Last()->generation, 7);
  EXPECT_EQ(Last()->metab, 5000);
  EXPECT_EQ(world.immigrants, 1);

  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("westin.txt"), 0, 0, 50, 199, 1), 0);
  EXPECT_EQ(Read("westin.txt"), "");
  EXPECT_EQ(Last()->origin, 6);
  EXPECT_EQ(world.immigrants, 2);
}

TEST_F(BorderLoadTest, OriginTagsLoadAsInternetOrigins) {
  struct Case { const char* tag; unsigned char origin; };
  // An unrecognised tag does not reject the record. The case before -Unknown leaves an organism of
  // origin 6 at the end of the list, so a refused record would show up as 6 instead of 0.
  const Case cases[] = {{"-Orphan", 4}, {"-Int Orph", 4}, {"-Asex", 5}, {"-Int Asex", 5},
                        {"-Sexual", 6}, {"-Int Sex", 6},  {"-Unknown", 0}, {"-Error", 0}};
  for (const Case& c : cases) {
    Write("eastin.txt", Record(0, 100, c.tag, 100));
    world.LoadOrgsFromFile(PathOf("eastin.txt"), 261, 0, 311, 199, 1);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->origin, c.origin) << c.tag;
  }
}

TEST_F(BorderLoadTest, SeasonalWorldMovesTowardTheSendersClimate) {
  struct Case { unsigned char mode; int sender; int expected; };
  const Case cases[] = {{CLIMATE_SEASONAL, 300, 102}, {CLIMATE_SEASONAL, 50, 100},
                        {CLIMATE_FIXED, 300, 100}, {CLIMATE_AUTOMATIC, 300, 100}};
  for (const Case& c : cases) {
    // Reset for each case, because the first one leaves the climate at 102.
    world.climate = 100;
    world.climateMode = c.mode;
    Write("northin.txt", Record(10, 0, "-Asex", c.sender));
    world.LoadOrgsFromFile(PathOf("northin.txt"), 0, 0, 311, 50, 1);
    EXPECT_EQ(world.climate, c.expected) << c.sender;
  }
}

TEST_F(BorderLoadTest, EnteringBodyIsMirroredIntoTheBand) {
  Write("northin.txt", Record(0, 199, "-Asex", 100, "9914991499149914"));
  world.LoadOrgsFromFile(PathOf("northin.txt"), 0, 0, 311, 50, 1);
  ASSERT_NE(Last(), nullptr);
  ASSERT_NE(Last()->Head(), nullptr);
  // length 2 on line 5: x 0 <= xMin gives 311 - 2 - 5; y 199 >= yMax gives 0 + 2 + 5.
  EXPECT_EQ(Last()->Head()->x, 304);
  EXPECT_EQ(Last()->Head()->y, 7);
}

TEST_F(BorderLoadTest, MissingFileAndBrokenRecords) {
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("absent.txt"), 0, 0, 50, 199, 1), 0);
  // Junk ahead of the start mark and a record that breaks off after y load nothing, yet the file
  // is still emptied, so the fragment is not met again.
  Write("southin.txt", "junk\r\n-start*\r\n10\r\n20\r\n");
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("southin.txt"), 0, 149, 311, 199, 1), 0);
  EXPECT_EQ(Read("southin.txt"), "");
  EXPECT_EQ(Last(), nullptr);
}

TEST_F(BorderLoadTest, LinesAreReadNineteenCharactersAtATime) {
  // The rest of a longer line is read as a line of its own.
  struct Case { std::string firstLine; int loaded; };
  // After 19 x's the next piece read is exactly -start*, and the record loads. With 20, the next
  // piece is x-start*, which is no start mark, and the whole record is passed over.
  const Case cases[] = {{std::string(19, 'x') + "-start*", 1}, {std::string(20, 'x') + "-start*", 0}};
  for (const Case& c : cases) {
    TExtWorld fresh(312, 200);
    fresh.SetHyperspaceName(dir.string().c_str());
    std::string text = Record(311, 100, "-Asex", 100);
    text.replace(0, std::string("-start*").size(), c.firstLine);
    Write("westin.txt", text);
    EXPECT_EQ(fresh.LoadOrgsFromFile(PathOf("westin.txt"), 0, 0, 50, 199, 1), 0);
    EXPECT_EQ(fresh.immigrants, c.loaded) << c.firstLine;
    EXPECT_EQ(Read("westin.txt"), "");
  }
}

TEST_F(BorderLoadTest, LoopBackReturnsAnEmigrantOnTheOppositeSide) {
  Write("eastout.txt", Record(311, 100, "-Asex", 100));
  EXPECT_EQ(world.LoadOrgsFromHyperspace(0), 1);  // the only record was taken, the files are exhausted
  ASSERT_NE(Last(), nullptr);
  EXPECT_LE(Last()->Head()->x, 50);
  EXPECT_EQ(world.outFilesEmpty, 1);

  Write("eastout.txt", Record(311, 100, "-Asex", 100) + Record(311, 110, "-Asex", 100));
  // The result has the opposite sense to that of LoadOrgsFromFile: 0 means a record is still
  // waiting, as outFilesEmpty confirms.
  EXPECT_EQ(world.LoadOrgsFromHyperspace(0), 0);
  EXPECT_EQ(world.outFilesEmpty, 0);
}

TEST_F(BorderLoadTest, RecordsWhoseNumbersDoNotParseAreSkippedAndTheNextOneLoads) {
  struct TLog : TBugGui {
    void Log(const char* text, int) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } log;
  world.pGui = &log;
  std::string badMetab = Record(311, 100, "-Asex", 100);
  badMetab.replace(badMetab.find("5000"), 4, "50x0");
  std::string hugeLength = Record(311, 100, "-Asex", 100);
  // The line ends are part of the search so that only a line holding just 2 matches, not a 2
  // inside another number.
  hugeLength.replace(hugeLength.find("\r\n2\r\n"), 5, "\r\n9999\r\n");
  Write("westin.txt", badMetab + hugeLength + Record(311, 110, "-Sexual", 100) + Record(311, 130, "-Asex", 100));
  // One call passes over both damaged records, loads the third and leaves the fourth, which is why
  // it returns 1.
  EXPECT_EQ(world.LoadOrgsFromFile(PathOf("westin.txt"), 0, 0, 50, 199, 1), 1);
  EXPECT_EQ(world.immigrants, 1);
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->origin, 6) << "the first good record is the one loaded";
  EXPECT_EQ(Read("westin.txt"), Record(311, 130, "-Asex", 100));
  const std::string skipped = PathOf("westin.txt") + " holds a record whose numbers do not parse: record skipped";
  EXPECT_EQ((std::vector<std::string>{skipped, skipped}), log.lines);
  // The log is local to this test while the world belongs to the fixture and outlives it, so the
  // pointer must not stay behind.
  world.pGui = nullptr;
}

}  // namespace
