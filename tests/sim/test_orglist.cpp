/*
 * Checks the world's list of organisms: the order of appending, the culling of dead and starving
 * ones, walks that overlap with births, and what is reported when a watched organism goes.
 * Organisms are kept both as linked items and in an array reached by index, and the two must agree
 * after each change. The fixture numbers organisms through their generation, so a list can be
 * compared with a plain vector of numbers. Deaths are read from a recording displayer attached to
 * the world.
 */
#include "sim/orglist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "world_fixtures.h"

namespace {

// Each organism is tagged by its generation so that order can be read back.
class OrgListTest : public testing::Test {
 protected:
  // One organism per letter: 'l' living, 's' starving, 'd' dead.
  void Fill(const std::string& kinds) {
    // The position in the string becomes the generation. A starving organism still has 50 metab,
    // so Cull must act before the store is empty; a dead one differs by its stage alone.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      TOrganism* org = list().append();
      ASSERT_NE(org, nullptr);
      org->generation = static_cast<int32_t>(i);
      if (kinds[i] == 's') org->metab = 50;
      if (kinds[i] == 'd') org->stage = DEAD;
    }
  }
  std::vector<int> Generations() const {
    std::vector<int> out;
    // The cursor needs no starting value, as FirstOrg sets it before NextOrg reads it.
    TOrgListItem* cursor;
    for (TOrganism* org = list().FirstOrg(cursor); org; org = list().NextOrg(cursor))
      out.push_back(org->generation);
    return out;
  }
  // The array kept beside the links must hold the same organisms in the same order.
  std::vector<int> IndexedGenerations() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < list().Count(); ++i) out.push_back(list().At(i)->generation);
    return out;
  }
  // Looks the list up through the world at each call, since the cull test replaces the list object
  // and a stored reference would dangle.
  TOrgList& list() const { return *world.pOrgList; }

  TWorld world{20, 20};
};

TEST(OrgListAssertTest, NullWorldIsAProgrammingError) {
  try {
    TOrgList list(nullptr);
    FAIL() << "no assertion";
  } catch (const TAssertionFailure& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failed: pW, file ", 0), 0u) << e.what();
  }
  EXPECT_THROW(TOrgListItem item(nullptr), TAssertionFailure);
}

TEST_F(OrgListTest, AppendKeepsInsertionOrder) {
  TOrgListItem* cursor = nullptr;
  EXPECT_EQ(list().FirstOrg(cursor), nullptr);
  EXPECT_EQ(list().pLastOLI(), nullptr);

  Fill("lll");
  EXPECT_EQ(Generations(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list().pFirstOLI->pOrg->generation, 0);
  EXPECT_EQ(list().pLastOLI()->pOrg->generation, 2);
  EXPECT_EQ(list().pLastOLI()->pNextOLI, nullptr);
}

TEST_F(OrgListTest, OrganismsKnowTheirWorld) {
  Fill("l");
  EXPECT_EQ(list().pFirstOLI->pOrg->pWorld, &world);
}

struct TCullCase {
  const char* kinds;
  std::vector<int> survivors;
};

// The rows cover an empty list, one with no survivors, and losses at the start, at the end and
// side by side. In "slslls" positions 0, 2 and 5 starve, which leaves 1, 3 and 4.
TEST_F(OrgListTest, CullFreesTheDeadAndStarvingAndKeepsTheRestInOrder) {
  const TCullCase cases[] = {
      {"", {}},
      {"ssd", {}},
      {"llll", {0, 1, 2, 3}},
      {"slslls", {1, 3, 4}},
      {"dll", {1, 2}},
      {"lld", {0, 1}},
      {"ldsdl", {0, 4}},
  };
  for (const TCullCase& c : cases) {
    SCOPED_TRACE(c.kinds);
    world.pOrgList = std::make_unique<TOrgList>(&world);
    Fill(c.kinds);
    list().Cull();
    EXPECT_EQ(Generations(), c.survivors);
    EXPECT_EQ(IndexedGenerations(), c.survivors);
    TOrgListItem* cursor;
    if (c.survivors.empty()) {
      EXPECT_EQ(list().FirstOrg(cursor), nullptr);
    }

    // The end of the list moved with the cull: a newcomer still goes last.
    TOrganism* newcomer = list().append();
    // 99 is larger than any generation Fill gives here, so the newcomer cannot be mistaken for a
    // survivor.
    newcomer->generation = 99;
    std::vector<int> expected = c.survivors;
    expected.push_back(99);
    EXPECT_EQ(Generations(), expected);
    EXPECT_EQ(IndexedGenerations(), expected);
    EXPECT_EQ(list().pLastOLI()->pOrg, newcomer);
  }
}

TEST_F(OrgListTest, AWalkByIndexMeetsTheOrganismsAppendedDuringIt) {
  Fill("ll");
  std::vector<int> met;
  // Count is read again at each step, which is what lets the walk reach newcomers. It starts at 2
  // and grows to 4 as steps 0 and 1 append 10 and 11; the newcomers append nothing, so the loop
  // ends.
  for (std::size_t i = 0; i < list().Count(); ++i) {
    met.push_back(list().At(i)->generation);
    // The first two each bring one newcomer, as births during a phase do.
    if (i < 2) list().append()->generation = static_cast<int32_t>(10 + i);
  }
  EXPECT_EQ(met, (std::vector<int>{0, 1, 10, 11}));
  EXPECT_EQ(Generations(), met);
}

TEST_F(OrgListTest, CullOfAStarvingWatchedOrganismReportsStarvation) {
  TRecordingDisplayer displayer;
  world.pBrainDisplayer = &displayer;
  Fill("lsl");
  // The middle one of "lsl", the one that starves.
  world.pWatchedOrg = list().pFirstOLI->pNextOLI->pOrg;
  list().Cull();
  EXPECT_EQ(displayer.deaths, (std::vector<int>{CAUSE_STARVED}));
  // The watch must be dropped along with the organism, or it would point to freed memory.
  EXPECT_EQ(world.pWatchedOrg, nullptr);
}

// Three organisms go down with the world, but just the watched one is reported. The displayer is
// declared outside the block so that it outlives the world and can be read after the destruction.
TEST(OrgListDestructionTest, ReportsListDeletedForTheWatchedOrganism) {
  TRecordingDisplayer displayer;
  {
    auto world = std::make_unique<TWorld>(20, 20);
    world->pBrainDisplayer = &displayer;
    world->pOrgList->append();
    world->pWatchedOrg = world->pOrgList->append();
    world->pOrgList->append();
  }
  EXPECT_EQ(displayer.deaths, (std::vector<int>{CAUSE_LIST_DELETED}));
}

TEST(OrgListDestructionTest, WithoutAWatchedOrganismNothingIsReported) {
  TRecordingDisplayer displayer;
  {
    TWorld world(20, 20);
    world.pBrainDisplayer = &displayer;
    world.pOrgList->append();
  }
  EXPECT_TRUE(displayer.deaths.empty());
}

}  // namespace
