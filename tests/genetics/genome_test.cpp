/*
 * Checks the digit string TGenome and the genome services of TExtWorld built on it. The first
 * tests cover which characters are taken, the conversions and the walk by position; two more use
 * TFailingAllocation to make an append run out of memory, after which the genome must be empty and
 * not hold part of the digits. The fixture tests then go through the world, checking copies, null
 * arguments and the fileBusy count.
 */
#include "genetics/genome.h"

#include <gtest/gtest.h>

#include <string>

#include "alloc_failure.h"
#include "files/extworld.h"
#include "sim/org.h"

namespace {

TEST(GenomeTest, AppendRefusesEveryNonDigitAndLeavesTheGenomeAsItWas) {
  // '/' and ':' stand directly before '0' and after '9' in ASCII, so they catch a range check that
  // is off by one at either end.
  for (char c : {'a', '\0', '/', ':', ' ', '-'}) {
    TGenome genome;
    genome.append("42");
    EXPECT_EQ(genome.append(c), 0) << int(c);
    EXPECT_EQ(genome.Text(), "42") << int(c);
  }
}

// Skipping characters is no failure: "12a3" adds 123 and returns 1. Only the null pointer gives 0,
// and it leaves the digits already there.
TEST(GenomeTest, AppendTextKeepsOnlyTheDigitsInOrder) {
  TGenome genome;
  EXPECT_EQ(genome.append("12a3"), 1);
  EXPECT_EQ(genome.append("\r\n0 9"), 1);
  EXPECT_EQ(genome.Text(), "12309");
  EXPECT_EQ(genome.append(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(genome.Text(), "12309");
}

TEST(GenomeTest, DigitConversions) {
  EXPECT_EQ(TGenome::chartoi('0'), 0);
  // A character that is no digit converts to 0 as well, so the result alone does not tell 'x' from
  // '0'.
  EXPECT_EQ(TGenome::chartoi('x'), 0);
  EXPECT_EQ(TGenome::chartoi('7'), 7);
  EXPECT_EQ(TGenome::itochar(0), '0');
  EXPECT_EQ(TGenome::itochar(9), '9');
}

TEST(GenomeTest, CursorsWalkTheDigitsAndEndAtNoGene) {
  TGenome genome;
  EXPECT_EQ(genome.pFirstGene(), NO_GENE);
  EXPECT_EQ(genome.pLastGene(), NO_GENE);
  genome.append("58");
  TGenePos pos = genome.pFirstGene();
  EXPECT_EQ(genome.DigitAt(pos), '5');
  pos = genome.Next(pos);
  EXPECT_EQ(pos, genome.pLastGene());
  EXPECT_EQ(genome.Next(pos), NO_GENE);
  // Stepping on from the end stays at the end, so a walk may call Next once too often without
  // starting again at the first digit.
  EXPECT_EQ(genome.Next(NO_GENE), NO_GENE);
}

TEST(GenomeAllocationTest, FailedAppendDiscardsTheWholeGenome) {
  TGenome genome;
  genome.append("1234567890123456789012345678901234567890");  // beyond the inline buffer
  while (genome.Length() < genome.Text().capacity()) genome.append('5');
  // Armed only now, when the loop has filled the capacity to the last character: the next append
  // must allocate, and that allocation is the one that fails. Armed earlier, it would hit the
  // growth during the setup.
  TFailingAllocation failure(1);
  EXPECT_EQ(genome.append('7'), 0);
  EXPECT_TRUE(TFailingAllocation::Happened());
  EXPECT_TRUE(genome.IsEmpty());
}

TEST(GenomeAllocationTest, FailedTextAppendStopsInsteadOfKeepingATail) {
  TGenome genome;
  // Built before the failure is armed, because a string of 100 characters needs an allocation of
  // its own and would use the failure up.
  std::string text(100, '3');
  TFailingAllocation failure(1);
  // The digits fit at first, until the string has to grow. The failure then drops those already
  // added, and if the loop went on, the remaining ones would form a genome without its beginning.
  EXPECT_EQ(genome.append(text.c_str()), 0);
  EXPECT_TRUE(TFailingAllocation::Happened());
  EXPECT_TRUE(genome.IsEmpty());
}

class ExtGenomeTest : public ::testing::Test {
 protected:
  // The genome services work without a grid, so a world of no size is enough.
  TExtWorld world{0, 0};
};

TEST_F(ExtGenomeTest, MakeNewGenomeFromStringSkipsBlanksAndHyphens) {
  auto genome = world.MakeNewGenomeFromString("9 1 3-9");
  ASSERT_TRUE(genome);
  EXPECT_EQ(genome->Text(), "9139");
  EXPECT_TRUE(world.MakeNewGenome()->IsEmpty());
}

TEST_F(ExtGenomeTest, AppendGenomeToItselfDoublesIt) {
  auto genome = world.MakeNewGenomeFromString("123");
  // Source and target are the same object, so the source grows during the append. Exactly one copy
  // may be added, which rules out reading on to an end that keeps moving.
  world.AppendGenome(genome.get(), genome.get());
  EXPECT_EQ(genome->Text(), "123123");
}

TEST_F(ExtGenomeTest, AppendGenomeCopiesAndLeavesTheSource) {
  auto target = world.MakeNewGenomeFromString("12");
  auto source = world.MakeNewGenomeFromString("345");
  world.AppendGenome(target.get(), source.get());
  world.AppendString(target.get(), "6x7");
  EXPECT_EQ(target->Text(), "1234567");
  EXPECT_EQ(source->Text(), "345");
}

TEST_F(ExtGenomeTest, NullArgumentsChangeNothing) {
  auto genome = world.MakeNewGenomeFromString("12");
  world.AppendGenome(genome.get(), nullptr);
  world.AppendGenome(nullptr, genome.get());
  world.AppendString(genome.get(), nullptr);
  world.AppendString(nullptr, "3");
  world.CleanGenome(nullptr);
  world.DestroyGenome(nullptr);
  EXPECT_EQ(genome->Text(), "12");
  EXPECT_EQ(world.GetGenomeFrom(nullptr), nullptr);
  EXPECT_EQ(world.fileBusy, 0);
}

TEST_F(ExtGenomeTest, GetGenomeFromGivesTheLiveGenome) {
  TOrganism org(&world);
  org.pGenome->append("9139");
  // The pointer leads to the organism's own genome and not to a copy, so cleaning it empties the
  // organism's genome. Ownership stays with the organism.
  TGenome* genome = world.GetGenomeFrom(&org);
  ASSERT_EQ(genome, org.pGenome.get());
  world.CleanGenome(genome);
  EXPECT_TRUE(org.pGenome->IsEmpty());
}

TEST_F(ExtGenomeTest, ServicesKeepAnOuterFileBusyRaised) {
  // A caller may already have raised the count. The services have to restore what they found and
  // not set it to 0, or the outer operation would lose its mark halfway.
  world.fileBusy = 1;
  auto genome = world.MakeNewGenomeFromString("1");
  world.CleanGenome(genome.get());
  EXPECT_EQ(world.fileBusy, 1);
}

}  // namespace
