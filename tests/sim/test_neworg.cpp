// New spores: from a parent, from no parent, and from a genome.
#include <gtest/gtest.h>

#include "files/extworld.h"
#include "sim/origin.h"
#include "sim/handbuilt.h"

namespace {

// Each test gets its own 50 by 50 world, so list order, counters and the default genome start
// fresh and no spore carries over from another test.
class NewOrgTest : public ::testing::Test {
 protected:
  // Walks the list from its first entry and counts what it meets, with no check for death, so it
  // tells whether a call added an organism at all.
  int Population() const {
    int n = 0;
    TOrgListItem* c = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(c); o; o = world.pOrgList->NextOrg(c)) ++n;
    return n;
  }
  TExtWorld world{50, 50};
};

// The gift is what the parent holds in metabChild: of 1000 the spore receives 900. Generation goes
// from 6 to 7, and the birth counts as asexual because there is a parent.
TEST_F(NewOrgTest, SporeOfAParentInheritsNameGenerationAndMostOfItsGift) {
  TOrganism* parent = AddOrg(world, {{10, 10, SEG_SKIN}});
  parent->metabChild = 1000;
  parent->generation = 6;
  parent->SetName("Crawler");
  parent->pGenome->append("3141592653");
  TOrganism* spore = world.MakeNewSporeFromParent(parent, 12, 30);
  ASSERT_NE(spore, nullptr);
  EXPECT_EQ(spore->metab, 900);
  EXPECT_EQ(spore->generation, 7);
  EXPECT_EQ(spore->origin, ORIGIN_LOCAL_ASEXUAL);
  EXPECT_STREQ(spore->name, "Crawler");
  EXPECT_EQ(spore->moveDirection, DOWN);
  EXPECT_TRUE(spore->IsSpore());
  EXPECT_EQ(spore->Head()->x, 12);
  EXPECT_EQ(spore->Head()->y, 30);
  EXPECT_EQ(world.GetFromXY(12, 30), CELL_SPORE);
  // The parent's frequencies are all 0: a copy and the one digit every copy gains.
  EXPECT_EQ(spore->pGenome->Text().substr(0, 10), "3141592653");
  EXPECT_EQ(spore->pGenome->Length(), 11u);
  EXPECT_EQ(world.counters.asexualBirths, 1u);
}

TEST_F(NewOrgTest, SporeWithoutAParentUsesTheDefaultGenomeElseTheStandardOne) {
  TOrganism* standard = world.MakeNewSporeFromParent(nullptr, 5, 5);
  ASSERT_NE(standard, nullptr);
  EXPECT_STREQ(standard->name, "Spore from standard genome");
  EXPECT_FALSE(standard->pGenome->IsEmpty());
  EXPECT_EQ(standard->origin, ORIGIN_LOCAL_ORPHAN);
  EXPECT_EQ(standard->generation, 1);
  EXPECT_EQ(standard->metab, 10000);

  // The first spore was made while no default genome was set, hence the fallback. From here the
  // world owns one, and the length of 11 is again its ten digits plus the one gained in copying.
  world.pDefaultGenome = std::make_unique<TGenome>();
  world.pDefaultGenome->append("2718281828");
  TOrganism* fromDefault = world.MakeNewSporeFromParent(nullptr, 8, 5);
  EXPECT_STREQ(fromDefault->name, "Spore from default genome");
  EXPECT_EQ(fromDefault->pGenome->Length(), 11u);
  EXPECT_EQ(fromDefault->pGenome->Text().substr(0, 10), "2718281828");
  EXPECT_EQ(world.GetFromXY(8, 5), CELL_SPORE);
  // Neither spore had a parent, so the birth counter stays at 0.
  EXPECT_EQ(world.counters.asexualBirths, 0u);
}

TEST_F(NewOrgTest, SporeFromAGenomeIsAnOrphanAndLeavesTheGenomeToItsOwner) {
  // A null genome is refused before anything joins the list, which the population of 0 confirms.
  EXPECT_EQ(world.MakeNewSporeFromGenome(nullptr, TPoint(3, 3)), nullptr);
  EXPECT_EQ(Population(), 0);
  TGenome genome;
  genome.append("5555");
  TOrganism* spore = world.MakeNewSporeFromGenome(&genome, TPoint(20, 21));
  ASSERT_NE(spore, nullptr);
  EXPECT_STREQ(spore->name, "Orphan Spore");
  EXPECT_EQ(spore->origin, ORIGIN_LOCAL_ORPHAN);
  EXPECT_EQ(spore->generation, 1);
  EXPECT_TRUE(spore->IsSpore());
  EXPECT_EQ(world.GetFromXY(20, 21), CELL_SPORE);
  // The genome lives on this test's stack, so the spore has to work from a copy; the original
  // still reads as its four digits.
  EXPECT_EQ(genome.Text(), "5555");
  EXPECT_EQ(Population(), 1);
}

// Inside a moment the index trusts its own updates: a spore made then must be found at once,
// and after the oldest organisms in list order.
TEST_F(NewOrgTest, SporesMadeDuringAMomentAreFoundAtOnce) {
  TOrganism* old = AddOrg(world, {{30, 30, SEG_SKIN}});
  world.busy = 1;
  // Asking before the spores exist means the later answers must take in changes made after a
  // lookup.
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(30, 30)), old);
  TGenome genome;
  genome.append("12");
  TOrganism* first = world.MakeNewSporeFromGenome(&genome, TPoint(31, 31));
  TOrganism* second = world.MakeNewSporeFromParent(nullptr, 29, 31);
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(31, 31)), first);
  TOrganism* found = nullptr;
  TSkelSegment* seg = nullptr;
  // Point (30, 32) is two rows below the old organism, out of its reach, and diagonal to the
  // spores at (31, 31) and (29, 31).
  EXPECT_EQ(world.FindOrgTouchingPoint(30, 32, found, seg, nullptr), 1);
  EXPECT_EQ(found, second);  // both touch diagonally: the younger wins
  EXPECT_EQ(world.FindOrgTouchingPoint(30, 31, found, seg, nullptr), 1);
  EXPECT_EQ(found, old);     // beside all three: the oldest wins
}

}  // namespace
