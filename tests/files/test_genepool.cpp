/*
 * Tests writing a world's genomes to a pool file and seeding a world from one. In the file #
 * closes a genome and @ closes the pool. SaveGenePool returns how many genomes it wrote, and
 * Repopulate how many it placed, or -1 when the file cannot be opened.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "files/extworld.h"
#include "filefixture.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

class GenePoolTest : public ScratchFolderTest {
 protected:
  int Count() {
    int n = 0;
    TOrgListItem* cursor = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) ++n;
    return n;
  }
  TExtWorld world{80, 80};
};

TEST_F(GenePoolTest, EmptyWorldWritesOnlyTheEndMark) {
  EXPECT_EQ(world.SaveGenePool(PathOf("empty.gpl")), 0);
  EXPECT_EQ(Read("empty.gpl"), "@");
  EXPECT_EQ(world.Repopulate(PathOf("empty.gpl"), 10), 0);
  EXPECT_EQ(Count(), 0);
}

TEST_F(GenePoolTest, GenomesAreWrittenFiftyDigitsALineInListOrder) {
  TGenome a, b;
  a.append(std::string(50, '1').c_str());
  b.append(std::string(51, '2').c_str());
  world.MakeNewSporeFromGenome(&a, TPoint(10, 10));
  world.MakeNewSporeFromGenome(&b, TPoint(50, 50));
  TOrgListItem* cursor = nullptr;
  TOrganism* first = world.pOrgList->FirstOrg(cursor);
  // NextOrg continues from the cursor that FirstOrg set, so the two calls must keep this order.
  TOrganism* second = world.pOrgList->NextOrg(cursor);
  *first->pGenome = a;  // replication added a digit; the pool writes what the organism holds
  *second->pGenome = b;
  EXPECT_EQ(world.SaveGenePool(PathOf("two.gpl")), 2);
  EXPECT_EQ(Read("two.gpl"), std::string(50, '1') + "\r\n#\r\n\r\n" + std::string(50, '2') + "\r\n2#\r\n\r\n@");
  EXPECT_EQ(world.fileBusy, 0);
}

TEST_F(GenePoolTest, RepopulateStopsAtTheCountTestedAfterEachPlacement) {
  // The digits 123 have no # before the @, so they do not count as a genome, and asking for 10
  // places only three.
  Write("three.gpl", "9913\r\n#\r\n\r\n9914#\r\n\r\n9915#\r\n\r\n123@");
  struct Case { int count; int placed; };
  // A count of 0 still places one, since the count is compared only after a placement.
  const Case cases[] = {{2, 2}, {0, 1}, {10, 3}};
  for (const Case& c : cases) {
    TExtWorld fresh(80, 80);
    EXPECT_EQ(fresh.Repopulate(PathOf("three.gpl"), c.count), c.placed) << c.count;
    EXPECT_EQ(fresh.fileBusy, 0);
  }
}

TEST_F(GenePoolTest, RepopulateFromAFullWorldStillEnds) {
  // With every cell taken, a search that insisted on a free spot would never return.
  for (int x = 0; x < 80; ++x)
    for (int y = 0; y < 80; ++y) world.pArray->PutAtXY(x, y, -7);
  Write("one.gpl", "9913#\r\n\r\n@");
  EXPECT_EQ(world.Repopulate(PathOf("one.gpl"), 1), 1);
}

TEST_F(GenePoolTest, ShortPathReadsTheDefaultPool) {
  // The working directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  Write("default.gpl", "9913#\r\n\r\n@");
  EXPECT_EQ(world.Repopulate("a.gp", 5), 1);
  EXPECT_EQ(world.Repopulate(PathOf("absent.gpl"), 5), -1);
  EXPECT_EQ(world.SaveGenePool(""), 1);
  EXPECT_EQ(Read("default.gpl").back(), '@');
  std::filesystem::current_path(previous);
}

}  // namespace
