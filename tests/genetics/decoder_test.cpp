/*
 * Checks the digit grammar of genes at two levels. TDecoder is fed one digit at a time and its
 * GeneMode and SubGeneMode are compared after each sequence; ListGenes then has to cut whole
 * genomes into genes and items at the same boundaries. One test ties the two together by counting
 * the value digits the decoder takes for an item and comparing them with the field widths from
 * GeneItemFields, which FormatGeneItem's spacing should reflect.
 */
#include "genetics/decoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "genetics/genelist.h"

namespace {

// Starts from a fresh decoder and passes on the value of each character, so the string may hold
// digits only.
TDecoder Fed(const std::string& digits) {
  TDecoder decoder;
  for (char c : digits) decoder.ChangeGeneMode(static_cast<unsigned char>(c - '0'));
  return decoder;
}

// The digits fed from the start state, then the GeneMode and SubGeneMode expected after the last
// one.
struct TStateCase {
  const char* digits;
  int mode;
  int sub;
};

// A 9 opens a gene and the next digit gives its type. In "92012" the choice 0 leads to sub-mode
// 10, the first value to 11 and the second back to 0, where another item may begin. There a 9 ends
// the gene, as in "929", but inside an item it is a value, as in "9229". The skeletal type
// differs: the 9 in "919" is its item, and only a 9 after that closes the gene.
TEST(DecoderTest, FollowsTheGeneGrammar) {
  const TStateCase cases[] = {
      {"", 0, 0},          {"5", 0, 0},         {"9", 9, 0},         {"999", 9, 0},       {"90", 0, 0},
      {"910", 1, 2},       {"9103", 1, 1},      {"91034", 1, 1},     {"910349", 0, 0},    {"919", 1, 1},
      {"920", 2, 10},      {"9201", 2, 11},     {"92012", 2, 0},     {"921", 2, 1},       {"9211", 2, 12},
      {"922", 2, 2},       {"9229", 2, 0},      {"923", 2, 3},       {"9231", 2, 14},     {"924", 2, 4},
      {"9241", 2, 15},     {"925", 2, 5},       {"9251", 2, 16},     {"92512", 2, 0},     {"975", 7, 5},
      {"9751", 7, 17},     {"97512", 7, 18},    {"975123", 7, 0},    {"9261100", 2, 22},  {"92611009", 2, 23},
      {"926110099", 2, 24}, {"9261100999", 2, 0}, {"927", 2, 7},     {"9271", 2, 25},     {"9288", 2, 26},
      {"928888888", 2, 31}, {"9288888888", 2, 0}, {"929", 0, 0},     {"930", 3, 0},       {"9311", 3, 10},
      {"93111", 3, 11},    {"931111", 3, 0},    {"9327", 3, 12},     {"93277", 3, 13},    {"9331", 3, 14},
      {"9341", 3, 15},     {"9351", 3, 16},     {"9361", 3, 17},     {"9371", 3, 18},     {"9381", 3, 19},
      {"93812", 3, 0},     {"939", 0, 0},       {"940", 4, 0},       {"946", 4, 6},       {"9469", 4, 0},
      {"9478", 4, 0},      {"949", 0, 0},       {"950", 5, 0},       {"958", 5, 0},       {"951", 5, 1},
      {"95112345", 5, 14}, {"951123456", 5, 0}, {"952", 5, 2},       {"9529", 5, 0},      {"954", 5, 4},
      {"95412", 5, 16},    {"957", 5, 7},       {"9571", 5, 17},     {"959", 0, 0},       {"960", 6, 1},
      {"961", 6, 2},       {"962", 6, 3},       {"9629", 6, 0},      {"963", 6, 0},       {"969", 0, 0},
      {"980", 8, 0},       {"986", 8, 0},       {"983", 8, 3},       {"9838", 8, 10},     {"98388", 8, 11},
      {"983888", 8, 0},    {"9848", 8, 12},     {"98512345", 8, 18}, {"985123456", 8, 0}, {"989", 0, 0},
  };
  for (const TStateCase& c : cases) {
    const TDecoder decoder = Fed(c.digits);
    EXPECT_EQ(decoder.GeneMode, c.mode) << c.digits;
    EXPECT_EQ(decoder.SubGeneMode, c.sub) << c.digits;
  }
}

TEST(DecoderTest, LabelsOfTheGeneTypes) {
  const char* labels[] = {"", "skeletal", "visual neurons", "metabolism", "change current neuron",
                          "multi-connect", "alphabetical", "general neurons", "neurocopy", ""};
  // Types 0 and 9 have an empty label, the first because no gene is open and the second because
  // its type is still awaited.
  for (unsigned char type = 0; type <= 9; ++type) EXPECT_STREQ(GeneTypeLabel(type), labels[type]) << int(type);
}

// The outer vector of items has one entry per gene and runs in step with types.
struct TGenesCase {
  const char* digits;
  std::vector<std::vector<std::string>> items;  // per gene
  std::vector<unsigned char> types;
};

TEST(GeneListTest, SplitsGenesAndItemsAtTheGrammarsBoundaries) {
  // In "9199149" the second 9 is the skeletal item and the third ends the gene; 1 and 4 then lie
  // outside any gene, and the last 9 opens one without a type, which is not listed. In "910479"
  // the item is "04", and the 7 after it is passed over until the 9. In "92611009999" three of the
  // nines are values of the visual item and only the fourth ends the gene.
  const TGenesCase cases[] = {
      {"999139", {{"3"}}, {1}},
      {"9059139", {{"3"}}, {1}},
      {"91999149", {{"9"}, {"4"}}, {1, 1}},
      {"9199149", {{"9"}}, {1}},
      {"910479", {{"04"}}, {1}},
      {"92611009999", {{"61100999"}}, {2}},
      {"930009", {{"0", "0", "0"}}, {3}},
      {"9403678", {{"0", "3", "67", "8"}}, {4}},
      {"9508112345640259", {{"0", "8", "1123456", "4025"}}, {5}},
      {"960102279", {{"01", "02", "27"}}, {6}},
      {"98031235123456699", {{"0", "3123", "5123456", "6"}}, {8}},
  };
  for (const TGenesCase& c : cases) {
    TGenome genome;
    genome.append(c.digits);
    const std::vector<TGeneEntry> genes = ListGenes(genome);
    // Stops the test when the count is wrong, since the loop below uses the index of each gene
    // found in the expected vectors too.
    ASSERT_EQ(genes.size(), c.types.size()) << c.digits;
    for (std::size_t i = 0; i < genes.size(); ++i) {
      EXPECT_EQ(genes[i].type, c.types[i]) << c.digits;
      EXPECT_EQ(genes[i].items, c.items[i]) << c.digits;
    }
  }
}

TEST(GeneListTest, AGenomeEndingInsideAGeneLeavesItUnfinished) {
  TGenome genome;
  genome.append("91399261");
  // "9139" is a complete gene, and the next one opens with the 9 at index 4. The expected start of
  // 5 is therefore the position of the type digit, not of the opening 9.
  const std::vector<TGeneEntry> genes = ListGenes(genome);
  ASSERT_EQ(genes.size(), 2u);
  EXPECT_TRUE(genes[0].finished);
  EXPECT_FALSE(genes[1].finished);
  EXPECT_EQ(genes[1].items, std::vector<std::string>{"61"});
  EXPECT_EQ(genes[1].start, 5u);
}

// The display fields of every item must add up to the value digits the decoder reads,
// or the listing would split items in the wrong places.
TEST(GeneListTest, ItemFieldsCoverExactlyTheValueDigitsTheDecoderReads) {
  for (unsigned char type = GENE_SKELETAL; type <= GENE_NEUROCOPY; ++type) {
    // Choice 9 is left out because, after types 2 to 6 and 8, it ends the gene and selects no
    // item.
    for (char choice = '0'; choice <= '8'; ++choice) {
      TDecoder decoder = Fed(std::string{'9', char('0' + type), choice});
      // The sub-mode that shows an item is complete: 0 for the other types, but the tail state for
      // a skeletal gene, which takes no second item and waits for its closing 9.
      const unsigned char rest = type == GENE_SKELETAL ? SKELETAL_TAIL : 0;
      int values = 0;
      // Feeds values until the item is complete. The limit of 32 ends the loop if the decoder
      // never gets back to its resting state, and the comparison then fails instead of hanging.
      while (decoder.SubGeneMode != rest && values < 32) {
        decoder.ChangeGeneMode(1);
        ++values;
      }
      const std::vector<int> fields = GeneItemFields(type, choice);
      // For the visual choice 6 the fields are 1, 1, 3 and 2 digits wide, which add up to the 7
      // values the decoder takes after the choice.
      EXPECT_EQ(std::accumulate(fields.begin(), fields.end(), 0), values) << int(type) << " " << choice;
    }
  }
}

TEST(GeneListTest, FormatsItemsAsChoiceAndValueFields) {
  EXPECT_EQ(FormatGeneItem(GENE_VISUAL, "61100299"), "6 1 1 002 99");
  EXPECT_EQ(FormatGeneItem(GENE_GENERAL, "5006"), "5 006");
  EXPECT_EQ(FormatGeneItem(GENE_MULTI_CONNECT, "1101400"), "1 101 400");
  EXPECT_EQ(FormatGeneItem(GENE_SKELETAL, "3"), "3");
  // An unfinished item shows the fields it has digits for and ends there, without padding.
  EXPECT_EQ(FormatGeneItem(GENE_VISUAL, "611"), "6 1 1");
}

}  // namespace
