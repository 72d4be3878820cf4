// The designer's listing and body drawing against the decode command, and the gene in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/toolrun.h"
#include "files/extworld.h"
#include "lab/bodylayout.h"
#include "lab/lablisting.h"

namespace {

std::string Data(const std::string& relative) { return std::string(ORVEL_SOURCE_DIR) + "/data/" + relative; }

/// The listing's lines and summary, as the decode command prints them.
std::vector<std::string> Printed(const TLabListing& design) {
  std::vector<std::string> lines = design.listing.lines;
  lines.push_back(design.listing.Summary());
  return lines;
}

TEST(LabListingTest, AgreesWithTheDecodeCommandOnTheBundledOrganismsAndTheStandardGenome) {
  TExtWorld world(10, 10);
  for (int n = 0; n <= 10; ++n) {
    std::unique_ptr<TGenome> genome = world.MakeNewGenome();
    std::vector<std::string> args;
    if (n < 10) {
      const std::string path = Data("protectd/org" + std::to_string(n) + ".ini");
      ASSERT_EQ(1, world.AppendFile(genome.get(), path));
      args = {"decode", path};
    } else {
      genome = world.MakeStandardGenome();
      args = {"decode", "--standard"};
    }
    const TToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << n;
    const TLabListing design = ListDesign(genome.get(), TGenome());
    EXPECT_EQ(Printed(design), Lines(run.out)) << n;
    EXPECT_EQ(design.markedGene, -1);

    // The drawing shows each body segment of the body text once; where the body crosses itself,
    // one of the segments on the cell.
    std::string segments = design.listing.bodyText;
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [](char c) { return c < '1' || c > '6'; }),
                   segments.end());
    const std::vector<TBodyCell> cells = LayOutBody(design.listing.body);
    std::string drawn;
    for (const TBodyCell& c : cells) drawn += static_cast<char>('0' + c.code);
    std::sort(segments.begin(), segments.end());
    std::sort(drawn.begin(), drawn.end());
    if (drawn.size() == segments.size()) {
      EXPECT_EQ(drawn, segments) << n;
    } else {
      EXPECT_TRUE(std::includes(segments.begin(), segments.end(), drawn.begin(), drawn.end())) << n;
    }
    EXPECT_FALSE(cells.empty()) << n;
  }
}

TEST(LabListingTest, TheGeneInProgressIsListedAfterTheGenomeAndMarked) {
  TGenome genome, gene;
  genome.append("9139999999999");
  gene.append("31500");
  const TLabListing design = ListDesign(&genome, gene);
  ASSERT_EQ(design.listing.lines.size(), 2u);
  EXPECT_EQ(design.listing.lines[1], "2  metabolism  1 500  (unfinished)");
  EXPECT_EQ(design.markedGene, 1);
  TDecoder guide;
  guide.GeneMode = 3;
  EXPECT_EQ(GuideWarning(design, guide), "");
}

TEST(LabListingTest, WarnsWhenGrowthReadsTheDesignOtherwiseThanTheHints) {
  // The genome ends inside a metabolic value: the marker the hints assume is read as its digits.
  TGenome genome, gene;
  genome.append("93199");
  TDecoder guide;
  guide.GeneMode = GENE_START;
  const TLabListing design = ListDesign(&genome, gene);
  EXPECT_EQ(design.endState.GeneMode, 3);
  EXPECT_EQ(design.endState.SubGeneMode, 11);
  EXPECT_NE(GuideWarning(design, guide).find("mode 3, sub-mode 11"), std::string::npos);
  EXPECT_EQ(design.markedGene, -1);
}

TEST(LabListingTest, AfterAPaddedOrCancelledGeneTheWarningSaysWhatTheNextDigitsOpen) {
  // Both end on a start marker while the hints stand between genes, where 1-8 are labelled junk.
  TDecoder between;
  for (const char* digits : {"999999999139999999999", "999999999"}) {
    TGenome genome;
    genome.append(digits);
    const std::string warning = GuideWarning(ListDesign(&genome, TGenome()), between);
    EXPECT_NE(warning.find("1-8"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Choose 9"), std::string::npos) << warning;
    // The genome has its marker already: starting a design is no remedy to offer.
    EXPECT_EQ(warning.find("Start a design"), std::string::npos) << warning;
  }
}

TEST(BodyLayoutTest, TheStandardBodyLiesAsTheWorldDrawsIt) {
  TExtWorld world(10, 10);
  const TLabListing design = ListDesign(world.MakeStandardGenome().get(), TGenome());
  ASSERT_EQ(design.listing.bodyText, "337<0>238<0>3");
  std::vector<TBodyCell> cells = LayOutBody(design.listing.body);
  std::sort(cells.begin(), cells.end(), [](const TBodyCell& a, const TBodyCell& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
  });
  // Head at the bottom facing north; a right turn heads east, a left turn north again.
  struct TWant {
    int x, y;
    signed char code;
    unsigned char variant;
  };
  const TWant want[] = {{2, 0, 3, SHAPE_SOUTH},      {0, 1, 3, SHAPE_EAST_SOUTH}, {1, 1, 2, SHAPE_HORIZONTAL},
                        {2, 1, 3, SHAPE_WEST_NORTH}, {0, 2, 3, SHAPE_NORTH}};
  ASSERT_EQ(cells.size(), std::size(want));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].x, want[i].x) << i;
    EXPECT_EQ(cells[i].y, want[i].y) << i;
    EXPECT_EQ(cells[i].code, want[i].code) << i;
    EXPECT_EQ(cells[i].variant, want[i].variant) << i;
  }
}

}  // namespace
