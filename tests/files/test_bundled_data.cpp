// The data a fresh installation brings: every default organism reads, writes back and hatches
// under its own name, and the starter world survives being read and saved.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "filefixture.h"
#include "files/defaultorgs.h"
#include "files/extworld.h"
#include "genetics/genelist.h"
#include "sim/org.h"

namespace {

const std::string BASE = std::string(ORVEL_SOURCE_DIR) + "/data";

std::string DigitsOf(const std::string& bytes) {
  std::string digits;
  for (char c : bytes)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

class BundledDataTest : public ScratchFolderTest {};

TEST_F(BundledDataTest, DefaultOrganismsReadBackAndHatchUnderTheirNames) {
  std::array<std::string, NUM_DEFAULT_ORGS> names;
  ASSERT_EQ(ReadDefaultOrgNames(BASE + "/protectd/names.ini", names), 1);
  for (int n = 0; n < NUM_DEFAULT_ORGS; ++n) {
    SCOPED_TRACE("org" + std::to_string(n));
    TExtWorld world(60, 60);
    TGenome genome;
    ASSERT_EQ(world.AppendFile(&genome, DefaultOrgPath(BASE, n)), 1);
    std::string file;
    ASSERT_TRUE(ReadWholeFile(DefaultOrgPath(BASE, n), file));
    EXPECT_EQ(genome.Text(), DigitsOf(file));

    ASSERT_EQ(world.SaveToFile(&genome, PathOf("copy.gnm")), 1);
    TGenome back;
    ASSERT_EQ(world.AppendFile(&back, PathOf("copy.gnm")), 1);
    EXPECT_EQ(back.Text(), genome.Text());

    const auto genes = ListGenes(genome);
    ASSERT_FALSE(genes.empty());
    EXPECT_EQ(genes.front().type, 6) << "every design starts with its naming gene";
    for (const TGeneEntry& gene : genes) EXPECT_TRUE(gene.finished);

    TOrganism* org = world.RegrowOrganism(genome, TPoint(30, 20), 20, true);
    ASSERT_NE(org, nullptr);
    ASSERT_FALSE(org->IsDead());
    char name[NAME_SIZE + 8];
    org->GetName(name);
    EXPECT_EQ(name, names[n]);
    EXPECT_TRUE(org->hasBrain);
  }
}

/// The lines of an organism section ("Pop" up to "@"), without their line ends.
std::vector<std::string> RecordLines(const std::string& file, std::size_t from) {
  std::vector<std::string> lines;
  std::istringstream in(file.substr(from));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST_F(BundledDataTest, StarterWorldKeepsItsOrganismsThroughASave) {
  std::string original;
  ASSERT_TRUE(ReadWholeFile(BASE + "/world.wld", original));
  TExtWorld world(10, 10);
  ASSERT_EQ(world.DiskToWorld(BASE + "/world.wld"), 1);
  EXPECT_GE(world.GetPopulation(), 10);
  ASSERT_EQ(world.WorldToDisk(PathOf("saved.wld")), 1);
  const std::string saved = Read("saved.wld");

  // Every organism comes back where it was, with its reserve, generation, origin and genome. Bodies
  // are regrown, so one that cannot extend beside an obstacle comes back shorter.
  const std::size_t cells = original.find("Array\r\n") + 7;
  const std::size_t pop = cells + static_cast<std::size_t>(world.Width()) * world.Height();
  ASSERT_GE(saved.size(), pop);
  const auto before = RecordLines(original, pop), after = RecordLines(saved, pop);
  ASSERT_EQ(after.size(), before.size());
  constexpr std::size_t LENGTH_LINE = 3, RECORD_LINES = 7, HEADER_LINES = 2;  // "", "Pop", then records
  for (std::size_t i = 0; i < before.size(); ++i) {
    const bool lengthLine = i >= HEADER_LINES && (i - HEADER_LINES) % RECORD_LINES == LENGTH_LINE;
    if (lengthLine) {
      EXPECT_LE(std::stoi(after[i]), std::stoi(before[i])) << "line " << i;
    } else {
      EXPECT_TRUE(after[i] == before[i]) << "line " << i << " of the organisms differs";
    }
  }

  // So does every cell that no organism holds, before or after.
  for (std::size_t i = cells; i < pop; ++i) {
    if (original[i] <= 0 && saved[i] <= 0) {
      EXPECT_EQ(saved[i], original[i]) << "cell " << i - cells;
    }
  }

  // A body shortened once is regrown the same way again, so a second save keeps every record.
  TExtWorld again(10, 10);
  ASSERT_EQ(again.DiskToWorld(PathOf("saved.wld")), 1);
  ASSERT_EQ(again.WorldToDisk(PathOf("again.wld")), 1);
  EXPECT_TRUE(RecordLines(Read("again.wld"), pop) == after);
}

}  // namespace
