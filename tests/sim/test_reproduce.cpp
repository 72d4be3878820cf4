// Mating, dropping atoms, sporulating, dying and leaving the world.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/border.h"
#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/origin.h"
#include "sim/handbuilt.h"

namespace {

namespace fs = std::filesystem;

// The tests build organisms by hand in a small world, set their fields directly, call one action
// such as MateWith, Drop, Sporulate, Die or Hyperspace, and then compare metab, urges, grid cells
// and counters with worked-out values. The recorder is installed as the world's displayer, so the
// reported cause of a watched organism's death can be read back afterwards. Tables of cases build
// a fresh world where one round would disturb the next. The tests for leaving the world add a
// temporary directory that receives the written record.
class TDeathRecorder : public TBrainDisplayer {
 public:
  void CopeWithBrainDeath(unsigned char cause) override { causes.push_back(cause); }
  std::vector<unsigned char> causes;
};

class ReproduceTest : public ::testing::Test {
 protected:
  // Only the fixture's own world reports to the recorder; a world that a test builds for itself
  // does not.
  void SetUp() override { world.pBrainDisplayer = &deaths; }

  /// A two-segment adult at (x, y), (x + 1, y) able to afford a spore.
  TOrganism* Adult(int x, int y, const char* name = "Bug") {
    // The body has two segments on two cells, so the spore site falls at y + 2 + 10. A metab of
    // 5000 is well above metabDiv + metabChild = 2200, the sum that mating must exceed.
    TOrganism* org = AddOrg(world, {{x, y, SEG_SKIN}, {x + 1, y, SEG_EYE}});
    org->metab = 5000;
    org->metabDiv = 1000;
    org->metabChild = 1200;
    org->SetName(name);
    org->pGenome->append("1234567890");
    return org;
  }

  /// A spore at (x, y) with its cell on the grid.
  TOrganism* Spore(int x, int y, const char* name, const char* genome) {
    // The metab of 900 and generation of 1 are the baseline for fertilisation: a spore that is
    // left alone keeps both.
    TOrganism* spore = AddOrg(world, {{x, y, SEG_SPORE}});
    spore->SetName(name);
    spore->pGenome->append(genome);
    spore->generation = 1;
    spore->metab = 900;
    return spore;
  }

  // FirstOrg sets the cursor and NextOrg moves it on, so the count is of what the list holds at
  // the moment of the call.
  int Population() const {
    int n = 0;
    TOrgListItem* cursor = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) ++n;
    return n;
  }

  TWorld world{80, 120};
  TDeathRecorder deaths;
};

// --- mating ---

TEST_F(ReproduceTest, ReadyAdultsMateOnceUntilTheySporulate) {
  // The two stand 20 cells apart and still mate, so MateWith itself does not depend on the bodies
  // touching.
  TOrganism* a = Adult(10, 10);
  TOrganism* b = Adult(30, 10);
  a->mateUrge = b->mateUrge = a->sporeUrge = b->sporeUrge = 1;
  EXPECT_EQ(a->MateWith(b), 1);
  for (TOrganism* o : {a, b}) {
    EXPECT_EQ(o->hasMated, 1);
    EXPECT_EQ(o->mateUrge, 0);
    EXPECT_EQ(o->sporeUrge, 0);
  }
  // The second call is refused because the first one set hasMated and cleared the mating urge on
  // both sides.
  EXPECT_EQ(a->MateWith(b), 0);
}

TEST_F(ReproduceTest, MatingIsRefusedUnlessBothAreReadyAdults) {
  // Each row spoils one condition of a pair that could otherwise mate. A metab of 2200 equals 1000
  // + 1200 exactly and is still refused, so the limit is strict. The juvenile has a length of 3
  // with only one segment placed. The dead row matters because Die releases the skeleton, so the
  // refusal must not depend on reading a body.
  const std::pair<const char*, std::function<void(TOrganism&, TOrganism&)>> cases[] = {
      {"already mated", [](TOrganism& a, TOrganism&) { a.hasMated = 1; }},
      {"partner already mated", [](TOrganism&, TOrganism& b) { b.hasMated = 1; }},
      {"metab only covers div + child", [](TOrganism& a, TOrganism&) { a.metab = 2200; }},
      {"partner poor", [](TOrganism&, TOrganism& b) { b.metab = 2200; }},
      {"partner juvenile", [](TOrganism&, TOrganism& b) { b.pSkeleton->length = 3; }},
      {"dead", [](TOrganism& a, TOrganism&) { a.Die(CAUSE_KILLED_BY_USER); }},
  };
  for (const auto& [why, spoil] : cases) {
    TWorld w(40, 40);
    TOrganism& a = *AddOrg(w, {{5, 5, SEG_SKIN}});
    TOrganism& b = *AddOrg(w, {{9, 5, SEG_SKIN}});
    for (TOrganism* o : {&a, &b}) {
      o->metab = 5000;
      o->metabDiv = 1000;
      o->metabChild = 1200;
      o->mateUrge = 1;
    }
    spoil(a, b);
    EXPECT_EQ(a.MateWith(&b), 0) << why;
    // A refusal has to leave the partner's urge standing, or a failed attempt would cost it a
    // later mating.
    EXPECT_EQ(b.mateUrge, 1) << why;
  }
}

// --- dropping ---

TEST_F(ReproduceTest, DropWritesTheTailPointAndPaysForIt) {
  // n is the digit to drop, before and after are the codes of the tail cell, and cost is the metab
  // taken.
  struct TCase {
    int n;
    signed char before;
    signed char after;
    int32_t cost;
  };
  // On an empty cell the charge is 24 plus the digit, so 3 costs 27; on grass it is 15 plus the
  // digit, so 5 costs 20. The sign of n does not matter. An atom or segment already there blocks a
  // drop free of charge. Dropping 0 clears grass, -6 or 3 for 100, but leaves -7 and the wall as
  // they were.
  const TCase cases[] = {
      {3, CELL_EMPTY, -3, 27}, {-3, CELL_EMPTY, -3, 27}, {1, CELL_EMPTY, -1, 25}, {5, CELL_GRASS, -5, 20},
      {6, CELL_GRASS, -6, 21}, {3, -2, -2, 0},         {4, 1, 1, 0},             {0, CELL_GRASS, 0, 100},
      {0, -6, 0, 100},         {0, 3, 0, 100},         {0, -7, -7, 0},           {0, CELL_WALL, CELL_WALL, 0},
  };
  TOrganism* org = Adult(10, 10);
  // The tail point is set by hand, away from the body at (10, 10) and (11, 10), so the drops never
  // land on the organism's own cells.
  org->tailX = 20;
  org->tailY = 30;
  for (const TCase& c : cases) {
    world.PutAtXY(20, 30, c.before, 0, PLAIN_VARIANT);
    // Metab is restored in each round, so a row's cost can be checked without adding up the
    // earlier ones.
    org->metab = 5000;
    org->Drop(c.n);
    EXPECT_EQ(world.GetFromXY(20, 30), c.after) << "drop " << c.n << " on " << int(c.before);
    EXPECT_EQ(org->metab, 5000 - c.cost) << "drop " << c.n << " on " << int(c.before);
  }
}

TEST_F(ReproduceTest, DropOffTheGridChangesNothingAndCostsNothing) {
  TOrganism* org = Adult(10, 10);
  org->tailX = -2;
  org->tailY = 10;
  org->Drop(3);
  EXPECT_EQ(org->metab, 5000);
}

TEST_F(ReproduceTest, DropOfADigitAboveSixIsAProgrammingError) {
  TOrganism* org = Adult(10, 10);
  // The table above ends at 6, the largest digit accepted; 7 raises an assertion failure instead
  // of being clamped or ignored.
  EXPECT_THROW(org->Drop(7), TAssertionFailure);
}

// --- sporulating ---

TEST_F(ReproduceTest, SporeSiteHeldByAnotherOrganismStopsSporulation) {
  TOrganism* parent = Adult(10, 10);
  parent->sporeUrge = 1;
  // Only the cell is written and no second organism exists, so it is the code on the grid that
  // blocks the site. The refusal shows in the unchanged metab, urge and population.
  world.PutAtXY(10, 22, SEG_EYE, 0, PLAIN_VARIANT);  // L + 10 below the head
  parent->Sporulate();
  EXPECT_EQ(parent->metab, 5000);
  EXPECT_EQ(parent->sporeUrge, 1);
  EXPECT_EQ(Population(), 1);
}

TEST_F(ReproduceTest, SporeSiteOffTheGridStopsSporulation) {
  // The head is at y = 115 in a world 120 high, so the site would be at 115 + 2 + 10 = 127, below
  // the last row.
  TOrganism* parent = Adult(10, world.Height() - 5);
  parent->Sporulate();
  EXPECT_EQ(parent->metab, 5000);
  EXPECT_EQ(Population(), 1);
}

TEST_F(ReproduceTest, LoneSporulationPaysResetsAndMakesASporeAtTheSite) {
  TOrganism* parent = Adult(10, 10);
  // These fields start at values other than the expected ones, so the checks prove that
  // sporulation itself reset them.
  parent->neighbourDistance = 40;
  parent->crowded = 0;
  parent->sporeUrge = parent->mateUrge = 1;
  parent->sporeAge = 77;
  Spore(18, 22, "Stranger", "5555");  // 8 cells away, another name, genome not homologous
  parent->Sporulate();
  // Only metabChild is paid; metabDiv counts towards readiness but is not charged here.
  EXPECT_EQ(parent->metab, 5000 - 1200);
  EXPECT_EQ(parent->neighbourDistance, 0);
  EXPECT_EQ(parent->crowded, 1);
  EXPECT_EQ(parent->sporeUrge, 0);
  EXPECT_EQ(parent->mateUrge, 0);
  EXPECT_EQ(parent->sporeAge, 0);
  // The parent, the stranger that was left alone and the new spore.
  EXPECT_EQ(Population(), 3);
  EXPECT_EQ(world.GetFromXY(10, 22), CELL_SPORE);
}

TEST_F(ReproduceTest, SporeOfTheSameNameWithinReachIsFertilised) {
  struct TCase {
    int dx;
    int dy;
    int mated;
    bool fertilised;
  };
  // Squares grow by 5 up to the radius + 5: alone that is 15 cells from the site; mated, with
  // L = 3, the radius 2 L + 10 = 16 reaches 20.
  const TCase cases[] = {{15, -15, 0, true}, {16, 0, 0, false}, {20, 20, 1, true}, {21, 0, 1, false}};
  // The head at (30, 30) with L = 3 puts the site at (30, 43). The reach is a square, so the
  // offset (15, -15) is still inside for an unmated parent although its straight distance is about
  // 21, while (16, 0) is just outside.
  for (const TCase& c : cases) {
    TWorld w(80, 120);
    TOrganism* parent = AddOrg(w, {{30, 30, SEG_SKIN}, {31, 30, SEG_EYE}, {32, 30, SEG_SKIN}});
    parent->metab = 5000;
    parent->metabChild = 1200;
    parent->hasMated = static_cast<int16_t>(c.mated);
    parent->generation = 4;
    parent->SetName("Bug");
    parent->pGenome->append("1234567890");
    TOrganism* spore = w.pOrgList->append();
    Shape(w, *spore, {{30 + c.dx, 43 + c.dy, SEG_SPORE}});
    spore->SetName("Bug");
    spore->pGenome->append("99999");
    spore->metab = 900;
    spore->generation = 1;
    parent->Sporulate();
    const std::string where = std::to_string(c.dx) + "," + std::to_string(c.dy) + " mated " + std::to_string(c.mated);
    // Fertilising hands the parent's metabChild to the spore: 900 + 1200 = 2100.
    EXPECT_EQ(spore->metab, c.fertilised ? 2100 : 900) << where;
    EXPECT_EQ(spore->origin, c.fertilised ? ORIGIN_LOCAL_SEXUAL : ORIGIN_UNKNOWN) << where;
    EXPECT_EQ(spore->generation, c.fertilised ? 5 : 1) << where;
    EXPECT_EQ(w.counters.sexualBirths, c.fertilised ? 1u : 0u) << where;
    // A fertilised spore takes the place of a new one, so the site stays empty; otherwise a fresh
    // spore appears there.
    EXPECT_EQ(w.GetFromXY(30, 43), c.fertilised ? CELL_EMPTY : CELL_SPORE) << where;
    // The mated state is used up by sporulating, whether or not a spore was found.
    EXPECT_EQ(parent->hasMated, 0) << where;
  }
}

TEST_F(ReproduceTest, FertilisedSporeKeepsAGenerationAboveTheFathers) {
  // The result is the larger of the spore's own generation and the parent's plus one: with a
  // parent of 5, 3 and 5 become 6 and 9 stays 9.
  const std::pair<int32_t, int32_t> cases[] = {{3, 6}, {5, 6}, {9, 9}};  // spore's before, after
  for (const auto& [before, after] : cases) {
    TWorld w(80, 120);
    TOrganism* parent = AddOrg(w, {{30, 30, SEG_SKIN}});
    parent->generation = 5;
    parent->SetName("Bug");
    TOrganism* spore = w.pOrgList->append();
    Shape(w, *spore, {{30, 45, SEG_SPORE}});
    spore->SetName("Bug");
    spore->generation = before;
    parent->Sporulate();
    EXPECT_EQ(spore->generation, after) << "spore generation " << before;
  }
}

TEST_F(ReproduceTest, HomologousSporeOfAnotherNameIsFertilised) {
  TOrganism* parent = Adult(10, 10);
  // The genome shares its first four characters, 1234, with the parent's 1234567890, which is
  // enough here although the names differ. The spore lies 4 cells from the site.
  TOrganism* spore = Spore(14, 22, "Stranger", "1234999");
  parent->Sporulate();
  EXPECT_EQ(spore->origin, ORIGIN_LOCAL_SEXUAL);
  EXPECT_EQ(Population(), 2);
}

TEST_F(ReproduceTest, SignalShowingNineIsNotTakenForASpore) {
  TOrganism* parent = Adult(10, 10);
  // The signaller has the parent's name and lies within reach, so only its segment type tells it
  // from a spore once its cell shows the spore code.
  TOrganism* signaller = AddOrg(world, {{14, 25, SEG_SIGNAL}});
  signaller->SetName("Bug");
  signaller->pGenome->append("777");
  world.PutAtXY(14, 25, CELL_SPORE, 0, PLAIN_VARIANT);
  parent->Sporulate();
  EXPECT_EQ(signaller->pGenome->Text(), "777");
  EXPECT_EQ(signaller->origin, ORIGIN_UNKNOWN);
  EXPECT_EQ(world.GetFromXY(10, 22), CELL_SPORE);
}

// --- death ---

TEST_F(ReproduceTest, DeadBodyTurnsIntoAtomsOfItsSegments) {
  TOrganism* spore = Spore(5, 5, "Spore", "123");
  // The eye and the bend share (21, 20), and the atom left there is the eye's -2.
  TOrganism* bug = AddOrg(world, {{20, 20, SEG_SKIN}, {21, 20, SEG_EYE}, {21, 20, SEG_RIGHT_TURN}});
  spore->Die(CAUSE_CRASHED);
  bug->Die(CAUSE_CRASHED);
  EXPECT_EQ(world.GetFromXY(5, 5), -6);
  EXPECT_EQ(world.GetFromXY(20, 20), -1);
  EXPECT_EQ(world.GetFromXY(21, 20), -2);
  // The organism object can still be read after Die, but its body, genome and brain are gone.
  for (TOrganism* o : {spore, bug}) {
    EXPECT_EQ(o->stage, DEAD);
    EXPECT_EQ(o->metab, 0);
    EXPECT_EQ(o->pSkeleton, nullptr);
    EXPECT_EQ(o->pGenome, nullptr);
    EXPECT_EQ(o->pNeuron, nullptr);
  }
  EXPECT_EQ(world.counters.deaths[CAUSE_CRASHED], 2u);
}

TEST_F(ReproduceTest, WatchedOrganismsDeathIsReportedOnce) {
  TOrganism* bug = Adult(10, 10);
  bug->pNeuron = std::make_unique<TBrain>();
  world.pWatchedOrg = bug;
  bug->Die(CAUSE_LOST_FIGHT);
  // A second Die neither reports again nor counts: the first cause stands and the crash counter
  // stays at 0.
  bug->Die(CAUSE_CRASHED);
  EXPECT_EQ(world.pWatchedOrg, nullptr);
  EXPECT_EQ(deaths.causes, std::vector<unsigned char>{CAUSE_LOST_FIGHT});
  EXPECT_EQ(world.counters.deaths[CAUSE_CRASHED], 0u);
}

TEST_F(ReproduceTest, StarvingWatchedOrganismDiesAtTheCullAsStarved) {
  TOrganism* bug = Adult(10, 10);
  // Two segments need 200, so 150 is too little.
  bug->metab = 150;  // below 100 per segment
  world.pWatchedOrg = bug;
  world.pOrgList->Cull();
  // From here on only the recorder and the list are read, because the cull has taken the organism
  // out of the world.
  EXPECT_EQ(deaths.causes, std::vector<unsigned char>{CAUSE_STARVED});
  EXPECT_STREQ(DeathCauseText(deaths.causes[0]), "starved");
  EXPECT_EQ(Population(), 0);
}

// --- leaving the world ---

class HyperspaceTest : public ReproduceTest {
 protected:
  void SetUp() override {
    // The base SetUp must still run, or no recorder would be installed.
    ReproduceTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("orvel-hyperspace-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HyperspaceTest, OrganismLeavingWestIsWrittenAndLeavesNoAtoms) {
  world.SetHyperspaceName(dir.string().c_str());
  TOrganism* bug = AddOrg(world, {{2, 40, SEG_SKIN}, {1, 40, SEG_EYE}, {0, 40, SEG_DIGESTIVE}});
  bug->pGenome->append("123");
  world.pWatchedOrg = bug;
  // The expected record is formatted before the departure, because Hyperspace kills the organism
  // and a dead one has no body or genome left to describe.
  const std::string record = FormatOrgRecord(*bug, world.climate);
  EXPECT_EQ(bug->Hyperspace(LEFT), 1);
  std::ifstream in(dir / "westout.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), record);
  // Other deaths leave atoms on the body's cells; this one must leave them empty, since the
  // organism has moved away rather than decayed.
  for (int x = 0; x <= 2; ++x) EXPECT_EQ(world.GetFromXY(x, 40), CELL_EMPTY) << x;
  EXPECT_TRUE(bug->IsDead());
  EXPECT_EQ(deaths.causes, std::vector<unsigned char>{CAUSE_HYPERSPACED});
  EXPECT_EQ(world.emigrants, 1);
}

TEST_F(HyperspaceTest, OrganismWhoseRecordCannotBeWrittenStays) {
  // The subdirectory is never created, so the record cannot be written. Failure must come before
  // anything is changed: the body stays on the grid and no emigrant is counted.
  world.SetHyperspaceName((dir / "missing").string().c_str());
  TOrganism* bug = AddOrg(world, {{2, 40, SEG_SKIN}, {1, 40, SEG_EYE}, {0, 40, SEG_DIGESTIVE}});
  EXPECT_EQ(bug->Hyperspace(LEFT), 0);
  EXPECT_FALSE(bug->IsDead());
  ASSERT_NE(bug->pSkeleton, nullptr);
  EXPECT_EQ(world.GetFromXY(0, 40), SEG_DIGESTIVE);
  EXPECT_EQ(world.emigrants, 0);
  EXPECT_TRUE(deaths.causes.empty());
}

}  // namespace
