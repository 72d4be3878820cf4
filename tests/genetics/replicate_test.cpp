#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_failure.h"
#include "scripted.h"
#include "sim/errors.h"
#include "sim/world.h"

namespace {

class ReplicateTest : public ::testing::Test {
 protected:
  TGenome Genome(const char* digits) {
    TGenome g;
    g.append(digits);
    return g;
  }

  TWorld world{0, 0};
  TGenome target;
};

TEST_F(ReplicateTest, WithoutMutationCopiesAndAddsOneRandomDigit) {
  const TGenome source = Genome("123");
  target.append("99");
  Script(world, {MISS, MISS, MISS, Digit(7)});
  world.Replicate(&target, &source, 0, 10, 20, 10, 5);
  EXPECT_EQ(target.Text(), "1237");
  EXPECT_EQ(source.Text(), "123");
  EXPECT_EQ(world.Random().ScriptedLeft(), 0u);
}

TEST_F(ReplicateTest, AnEmptySourceGivesOneRandomDigit) {
  const TGenome source;
  Script(world, {Digit(4)});
  world.Replicate(&target, &source, 1, 10, 20, 10, 5);
  EXPECT_EQ(target.Text(), "4");
}

TEST_F(ReplicateTest, MutationRateZeroOnlyCopies) {
  const TGenome source = Genome("12");
  Script(world, {MISS, HIT, MISS, HIT, Digit(0)});
  world.Replicate(&target, &source, 1, 999, 999, 999, 999);
  EXPECT_EQ(target.Text(), "120");
  EXPECT_EQ(world.Random().ScriptedLeft(), 0u);
}

TEST_F(ReplicateTest, ReplicatingAGenomeOntoItselfKeepsItsDigits) {
  TGenome genome = Genome("123");
  Script(world, {MISS, MISS, MISS, Digit(5)});
  world.Replicate(&genome, &genome, 0, 10, 20, 10, 5);
  EXPECT_EQ(genome.Text(), "1235");
}

TEST_F(ReplicateTest, NullGenomesAreReported) {
  const TGenome source = Genome("1");
  try {
    world.Replicate(&target, nullptr, 0, 0, 0, 0, 0);
    ADD_FAILURE();
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Could not find pSourceGenome in TWorld::Replicate");
  }
  try {
    world.Replicate(nullptr, &source, 0, 0, 0, 0, 0);
    ADD_FAILURE();
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Could not find pTargetGenome in TWorld::Replicate");
  }
}

struct TEventCase {
  const char* name;
  const char* source;
  std::vector<TDraw> draws;  // per digit: mark test, rate test, then the event's tests
  const char* expected;
};

// Mutation rate 500 and every frequency 0: HIT passes a kind's test, MISS fails it.
TEST_F(ReplicateTest, MutationEventsDrawInOrderAndTheFirstSuccessDecides) {
  const TEventCase cases[] = {
      {"deletion", "123", {MISS, MISS, MISS, HIT, MISS, MISS, HIT, MISS, MISS, Digit(5)}, "135"},
      {"insertion", "123",
       {MISS, MISS, MISS, HIT, MISS, MISS, MISS, HIT, Digit(7), MISS, MISS, Digit(5)}, "17235"},
      {"substitution", "123",
       {MISS, MISS, MISS, HIT, MISS, MISS, MISS, MISS, HIT, Digit(8), MISS, MISS, Digit(5)}, "1835"},
      {"no kind", "123", {MISS, MISS, MISS, HIT, MISS, MISS, MISS, MISS, MISS, MISS, MISS, Digit(5)}, "1235"},
      // The mark starts at the first digit: jumping back from the third copies the second again.
      {"back to the first digit", "123",
       {MISS, MISS, MISS, MISS, MISS, HIT, HIT, MISS, MISS, MISS, MISS, Digit(5)}, "12235"},
      {"back to a mark", "1234",
       {MISS, MISS, HIT, MISS, MISS, MISS, HIT, HIT, MISS, MISS, MISS, MISS, Digit(5)}, "123345"},
      {"forward by five", "1234567",
       {MISS, HIT, MISS, HIT, {5, 100}, MISS, MISS, MISS, MISS, MISS, MISS, Digit(0)}, "5670"},
      {"forward by one", "123", {MISS, HIT, MISS, HIT, {1, 100}, MISS, MISS, MISS, MISS, Digit(0)}, "230"},
      // Past the end only the current digit goes and the mark is cleared: the third digit's
      // event then skips the backward test, and its first test is the forward one.
      {"forward past the end", "123",
       {MISS, MISS, MISS, HIT, MISS, HIT, {99, 100}, MISS, HIT, MISS, HIT, Digit(4)}, "14"},
  };
  for (const TEventCase& c : cases) {
    world.mutationRate = 500;
    const TGenome source = Genome(c.source);
    Script(world, c.draws);
    world.Replicate(&target, &source, 1, 0, 0, 0, 0);
    EXPECT_EQ(target.Text(), c.expected) << c.name;
    EXPECT_EQ(world.Random().ScriptedLeft(), 0u) << c.name;
    world.Random().Seed(1);
  }
}

// Every digit jumps back to the mark until the marking lands on it: the copy finishes with
// each digit after the first copied once (the first is kept only if marked at once).
TEST_F(ReplicateTest, ConstantBackwardJumpsStillFinishTheCopy) {
  world.mutationRate = 1000;
  const TGenome source = Genome("9139913991399139");
  world.Replicate(&target, &source, 1, 0, 0, 0, 999);
  const std::string copied = target.Text().substr(0, target.Length() - 1);
  EXPECT_TRUE(copied == source.Text() || copied == source.Text().substr(1)) << copied;
}

TEST_F(ReplicateTest, AllocationFailureEmptiesTheTargetAndIsLogged) {
  TLogSpy log;
  world.pGui = &log;
  const TGenome source = Genome(std::string(100, '1').c_str());
  {
    TFailingAllocation failure(1);
    world.Replicate(&target, &source, 0, 10, 20, 10, 5);
    EXPECT_TRUE(TFailingAllocation::Happened());
  }
  EXPECT_TRUE(target.IsEmpty());
  EXPECT_EQ(log.lines, std::vector<std::string>{"ERROR xalloc"});
}

}  // namespace
