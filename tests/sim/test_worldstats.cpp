// The statistics of a world and their bounded history: what the headless runs print and the
// desktop's plots draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "files/extworld.h"
#include "sim/deathcause.h"
#include "sim/org.h"
#include "sim/statshistory.h"
#include "sim/worldstats.h"

namespace {

// Cuts a line at its commas. std::getline yields nothing after a final comma, so "a,b," gives two
// fields and an empty line gives none.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

class WorldStatsTest : public ::testing::Test {
 protected:
  // Puts a spore at the point, then overwrites its generation and name, the inputs that the
  // generation and species columns are checked against.
  TOrganism* Spore(int x, int y, int generation, const char* name) {
    TOrganism* org = world.MakeNewSporeFromGenome(genome.get(), TPoint(x, y));
    org->generation = generation;
    org->SetName(name);
    return org;
  }
  // Finds a value by its header name, so a check survives columns being added or moved. An unknown
  // name is recorded as a failure, and at() then throws if the line has no more fields than the
  // header.
  std::string Column(const std::string& line, const std::string& name) {
    const auto header = Fields(StatsCsvHeader());
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << name;
    return Fields(line).at(static_cast<std::size_t>(at - header.begin()));
  }

  // The genome is made by the world, and members are initialised in the order they are declared,
  // so the world must stay first.
  TExtWorld world{40, 40};
  std::unique_ptr<TGenome> genome = world.MakeStandardGenome();
};

TEST_F(WorldStatsTest, CensusOfTheLivingAndWhatHappenedSinceTheSampleBefore) {
  world.targetPopulation = 40;
  TWorldStats stats;
  const TOrganism* a = Spore(5, 5, 1, "alpha");
  const TOrganism* b = Spore(15, 5, 2, "alpha");
  TOrganism* doomed = Spore(25, 5, 6, "beta");
  // Taken before the kill below, while all three genomes can still be read; 3.0 keeps the division
  // from truncating.
  const double genomeLength = (a->pGenome->Length() + b->pGenome->Length() + doomed->pGenome->Length()) / 3.0;
  world.moment = 7;
  const std::string first = StatsCsvLine(stats.Take(world));
  // rfind with position 0 matches only at the start, so this pins the leading columns, beginning
  // with the moment 7.
  EXPECT_EQ(first.rfind("7,3,100,3,0,0,0,0,", 0), 0u) << first;  // placed spores are no births
  // Generations 1, 2 and 6 add up to 9, over three organisms.
  EXPECT_EQ(Column(first, "mean_generation"), "3.00");
  EXPECT_EQ(Column(first, "max_generation"), "6");
  char length[32];
  std::snprintf(length, sizeof length, "%.2f", genomeLength);
  EXPECT_EQ(Column(first, "mean_genome_length"), length);
  // Species are told apart by name: the two called alpha count once, beta makes the second.
  EXPECT_EQ(Column(first, "species"), "2");
  EXPECT_EQ(Column(first, "target_population"), "40");

  world.KillOrg(doomed);
  world.moment = 9;
  // The same stats object takes both samples, because the span (9 - 7 = 2) and the deaths are
  // measured from its previous one.
  const TWorldSample second = stats.Take(world);
  EXPECT_EQ(second.span, 2u);
  EXPECT_EQ(second.population, 2);
  EXPECT_EQ(second.deaths[CAUSE_KILLED_BY_USER], 1u);
  EXPECT_EQ(Column(StatsCsvLine(second), "deaths_13_killed_by_user"), "1");
  EXPECT_EQ(Column(StatsCsvLine(second), "species"), "1");
  EXPECT_EQ(Fields(StatsCsvLine(second)).size(), Fields(StatsCsvHeader()).size());
}

TEST_F(WorldStatsTest, CellsAreCountedByWhatTheyHold) {
  world.FrameNines(1);  // 156 nines around 38 x 38 cells
  Spore(10, 10, 1, "alpha");
  world.pArray->PutAtXY(3, 3, CELL_GRASS);
  world.pArray->PutAtXY(4, 3, CELL_GRASS);
  world.pArray->PutAtXY(5, 3, -2);
  world.pArray->PutAtXY(6, 3, -8);
  const std::string line = StatsCsvLine(TWorldStats().Take(world));
  // The counts add up to the 1600 cells of the 40 x 40 world. The columns take their number
  // without the sign, so -2 is found under cells_2 and -8 under cells_8.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"cells_empty", "1439"}, {"cells_grass", "2"}, {"cells_2", "1"}, {"cells_3", "0"},
      {"cells_8", "1"},        {"cells_9", "156"},   {"cells_living", "1"}};
  for (const auto& [column, count] : expected) EXPECT_EQ(Column(line, column), count) << column;
}

/// A world without organisms whose figures follow the moment, for driving histories.
class HistoryTest : public ::testing::Test {
 protected:
  // The moment advances first and the additions follow from its new value: moment 10 adds 3 births
  // and 1 death. A test can therefore work out any total again.
  void Step() {
    ++world.moment;
    world.climate = static_cast<int16_t>(world.moment % 300);
    world.counters.asexualBirths += world.moment % 7;
    world.counters.deaths[CAUSE_STARVED] += world.moment % 3;
  }
  // Advances by this many moments from wherever the world stands. All histories see the same world
  // after each step, which makes them comparable.
  void Run(uint32_t moments, std::vector<TStatsHistory*> histories) {
    for (uint32_t i = 0; i < moments; ++i) {
      Step();
      for (TStatsHistory* h : histories) h->AfterMoment(world);
    }
  }
  TWorld world{4, 4};
};

TEST_F(HistoryTest, AMillionMomentsKeepAtMostTheStatedNumberOfPointsAndLoseNoBirth) {
  TStatsHistory history;
  Run(1'000'000, {&history});
  const auto& points = history.Points();
  EXPECT_LE(points.size(), TStatsHistory::MAX_POINTS);
  EXPECT_GE(points.size(), TStatsHistory::MAX_POINTS / 2);
  EXPECT_GT(history.Period(), TStatsHistory::FIRST_PERIOD);
  // The first point is taken at once, off the period's grid; the last one lies on a multiple of
  // the period.
  EXPECT_EQ(points.front().moment, 1u);
  EXPECT_EQ(points.back().moment % history.Period(), 0u);
  // is_sorted fails when the comparison holds for a later element against the one before it. With
  // <= that includes equal moments, so the points must rise strictly.
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                             [](const TWorldSample& a, const TWorldSample& b) { return a.moment <= b.moment; }));
  uint64_t births = 0;
  for (const TWorldSample& p : points) births += p.asexualBirths;
  const uint32_t lastSampled = points.back().moment;
  uint64_t expected = 0;
  // Starts at 2 because the first point, at moment 1, is the baseline. Moments after the last
  // point are in no point yet.
  for (uint32_t m = 2; m <= lastSampled; ++m) expected += m % 7;
  EXPECT_EQ(births, expected) << "births after the first point, up to the last one";
}

TEST_F(HistoryTest, MergedPointsAreWhatSamplingAtTheLongerPeriodGives) {
  // Sampling every 100 moments for 5000 moments gives far more than the 12 points allowed, so this
  // history has to lengthen its period. The first run only finds out which period it reaches.
  TStatsHistory merging(100, 12);
  Run(5000, {&merging});
  ASSERT_GT(merging.Period(), 100u) << "the history should have merged";
  world.moment = 0;
  world.counters = {};
  // Its limit is higher than the number of moments run, so this one never merges.
  TStatsHistory direct(merging.Period(), 100000);
  merging.Restart(world);
  direct.Restart(world);
  Run(5000, {&merging, &direct});
  ASSERT_EQ(merging.Period(), direct.Period()) << "merging again brings it back to the longer period";
  const auto& a = merging.Points();
  const auto& b = direct.Points();
  ASSERT_EQ(a.size(), b.size());
  // Comparing the printed rows covers every column at once.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(StatsCsvLine(a[i]), StatsCsvLine(b[i])) << i;
}

TEST_F(HistoryTest, AResetOrAnotherWorldStartsAfreshButAFailedMomentDoesNot) {
  TStatsHistory history;
  Run(450, {&history});
  ASSERT_EQ(history.Points().size(), 5u);  // moments 1, 100, 200, 300, 400
  const uint64_t revision = history.Revision();
  EXPECT_FALSE(history.AfterMoment(world)) << "the same moment again adds nothing";
  EXPECT_EQ(history.Points().size(), 5u);

  // The counters are deliberately left as they are, so the zero births below show that a first
  // point does not count from zero.
  world.moment = 0;  // a reset
  Run(1, {&history});
  EXPECT_EQ(history.Points().size(), 1u);
  EXPECT_EQ(history.Points().front().moment, 1u);
  EXPECT_EQ(history.Points().front().asexualBirths, 0u) << "what happened before belongs to the old run";
  EXPECT_NE(history.Revision(), revision);

  // The next moment seen is 90001 after 1, a jump forward, and it starts the history anew just as
  // a step back does.
  world.moment = 90000;  // a world opened at a later moment
  Run(1, {&history});
  EXPECT_EQ(history.Points().size(), 1u);
  EXPECT_EQ(history.Points().front().moment, 90001u);

  history.Follow(world);
  EXPECT_EQ(history.Points().size(), 1u) << "the world is where the history left it";
  world.moment = 7;  // opened while no moment ran
  history.Follow(world);
  ASSERT_EQ(history.Points().size(), 1u);
  EXPECT_EQ(history.Points().front().moment, 7u);
}

}  // namespace
