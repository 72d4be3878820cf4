/*
 * Pins the standard genome down on two levels: as a digit string, by its length and both ends, and
 * as the genes that ListGenes reads from it. The world makes a new genome for every request, so a
 * case may empty or decode its copy without disturbing another.
 */
#include <gtest/gtest.h>

#include <string>

#include "genetics/decoder.h"
#include "genetics/genelist.h"
#include "genetics/geneticsconst.h"
#include "sim/world.h"

namespace {

class StandardGenomeTest : public ::testing::Test {
 protected:
  TWorld world{0, 0};
};

TEST_F(StandardGenomeTest, HasItsDigitsAndComesFreshEachTime) {
  auto first = world.MakeStandardGenome();
  auto second = world.MakeStandardGenome();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Length(), static_cast<std::size_t>(STANDARD_GENOME_LENGTH));
  EXPECT_EQ(first->Text().substr(0, 12), "991399913999");
  // The tail is the last gene in full: 999 belongs to its start marker, 7 gives the general type,
  // then come 5006, 61100590, 62200540 and 63400340, the items expected of genes[36] below, and a
  // 9 ends it; 990 is left over.
  EXPECT_EQ(first->Text().substr(612), "999750066110059062200540634003409990");
  EXPECT_EQ(first->Text(), second->Text());
  first->clean();
  EXPECT_EQ(second->Length(), static_cast<std::size_t>(STANDARD_GENOME_LENGTH));
}

TEST_F(StandardGenomeTest, DecodesIntoItsThirtySevenGenes) {
  const std::vector<TGeneEntry> genes = ListGenes(*world.MakeStandardGenome());
  ASSERT_EQ(genes.size(), 37u);
  const std::string segments = "3372383";
  for (std::size_t i = 0; i < genes.size(); ++i) {
    const unsigned char expected = i < 7 ? GENE_SKELETAL : (i == 7 || i == 36) ? GENE_GENERAL : GENE_VISUAL;
    EXPECT_EQ(genes[i].type, expected) << "gene " << i + 1;
    EXPECT_TRUE(genes[i].finished) << "gene " << i + 1;
    if (i < 7) {
      EXPECT_EQ(genes[i].items, std::vector<std::string>{std::string(1, segments[i])});
    }
  }
  EXPECT_EQ(genes[7].items, (std::vector<std::string>{"5000", "440"}));
  EXPECT_EQ(genes[9].items, (std::vector<std::string>{"501", "135", "61100299", "063", "300", "450"}));
  EXPECT_EQ(genes[14].items,
            (std::vector<std::string>{"511", "61100463", "300", "25", "064", "400", "26", "099"}));
  EXPECT_EQ(genes[34].items, (std::vector<std::string>{"510", "60700201"}));
  EXPECT_EQ(genes[36].items, (std::vector<std::string>{"5006", "61100590", "62200540", "63400340"}));
}

}  // namespace
