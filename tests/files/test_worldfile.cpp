/*
 * Checks the world file: WorldToDisk writes a header of width, height and record count, the grid
 * bytes after "Array", and the organism records between "Pop" and "@", and DiskToWorld reads them
 * back. Populate grows a repeatable population, which is saved and loaded or has its file text
 * edited to break one part. DiskToWorld may return 0 and still keep the organisms read so far,
 * whereas ReplaceWithWorldFile has to take over the whole file or leave the running world
 * untouched. The later tests compare complete snapshots to hold it to that.
 */
#include <gtest/gtest.h>

#include "files/extworld.h"
#include "filefixture.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

class WorldFileTest : public ScratchFolderTest {
 protected:
  /// The text from the "Pop" line on: the organism records and the closing "@".
  static std::string Records(const std::string& file) { return file.substr(file.find("\r\nPop\r\n")); }

  // The list can still hold dead organisms, so each one is asked, and the negated IsDead adds 1
  // for a living one and 0 for a dead one. The cursor belongs to this walk: FirstOrg sets it and
  // NextOrg moves it on.
  static int CountLiving(TWorld& world) {
    int n = 0;
    TOrgListItem* cursor = nullptr;
    for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) n += !o->IsDead();
    return n;
  }

  /// A world with a few grown organisms of the standard genome, run for a while.
  static void Populate(TExtWorld& world) {
    // The fixed seed makes the run repeatable, so worlds of the same size populated here grow
    // alike. The four spores start at x = 15, 35, 55 and 75, all at y = 40, and then develop for
    // 60 moments.
    world.Random().Seed(7);
    world.FrameNines(1);
    auto genome = world.MakeStandardGenome();
    for (int i = 0; i < 4; ++i) world.MakeNewSporeFromGenome(genome.get(), TPoint(15 + 20 * i, 40));
    for (int m = 0; m < 60; ++m) world.ProcessOneMoment(0);
  }
};

TEST_F(WorldFileTest, GridIsWrittenColumnByColumnAndOrganismCellsReadAsEmpty) {
  TExtWorld world(2, 2);
  world.pArray->PutAtXY(0, 1, -1);
  world.pArray->PutAtXY(1, 0, 3);
  world.pArray->PutAtXY(1, 1, -9);
  ASSERT_EQ(world.WorldToDisk(PathOf("w.wld")), 1);
  // Columns are written one after another: (0,0) = 0 and (0,1) = -1 give 00 ff, then (1,0) = 3 and
  // (1,1) = -9 give 03 f7. The length 30 is passed because the grid holds a NUL byte, at which a
  // plain literal would end.
  EXPECT_EQ(Read("w.wld"), std::string("2\r\n2\r\n0\r\nArray\r\n\x00\xff\x03\xf7\r\nPop\r\n@\r\n", 30));

  // Starts with another size, so the 2 by 2 found after loading must come from the file.
  TExtWorld back(5, 7);
  ASSERT_EQ(back.DiskToWorld(PathOf("w.wld")), 1);
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Height(), 2);
  EXPECT_EQ(back.GetFromXY(0, 0), 0);
  EXPECT_EQ(back.GetFromXY(0, 1), -1);
  // The file has 3 in this cell, but positive values belong to organisms and no record follows to
  // own it, so it reads as 0. The negative values stay as written.
  EXPECT_EQ(back.GetFromXY(1, 0), 0);
  EXPECT_EQ(back.GetFromXY(1, 1), -9);
  EXPECT_EQ(CountLiving(back), 0);
}

TEST_F(WorldFileTest, SaveLoadSaveKeepsTheOrganismRecords) {
  TExtWorld world(100, 80);
  Populate(world);
  ASSERT_GT(CountLiving(world), 0);
  TOrgListItem* cursor = nullptr;
  // The watched organism is marked in its record, so one is chosen before saving; the last check
  // looks for that "W" line, and the loaded world must have a watched organism again.
  world.pWatchedOrg = world.pOrgList->FirstOrg(cursor);
  ASSERT_EQ(world.WorldToDisk(PathOf("first.wld")), 1);

  TExtWorld back(100, 80);
  back.Random().Seed(99);  // loading must not depend on the random draws
  ASSERT_EQ(back.DiskToWorld(PathOf("first.wld")), 1);
  ASSERT_NE(back.pWatchedOrg, nullptr);
  ASSERT_EQ(back.WorldToDisk(PathOf("second.wld")), 1);
  EXPECT_EQ(Records(Read("second.wld")), Records(Read("first.wld")));
  EXPECT_NE(Records(Read("first.wld")).find("W\r\n"), std::string::npos);
}

TEST_F(WorldFileTest, StructuralFaultsFail) {
  // A sound beginning, one column of two cells and no records, to which the cases add a spoiled
  // continuation. The size case announces 300 by 300, or 90000 bytes, and supplies a single one.
  const std::string grid = std::string("1\r\n2\r\n0\r\n") + "Array\r\n" + std::string("\xff\xfe", 2);
  struct Case { const char* what; std::string text; };
  const Case cases[] = {
      {"no Array line", "1\r\n2\r\n0\r\nArrax\r\n\xff\xfe\r\nPop\r\n@\r\n"},
      {"no line break after the array", grid + "XPop\r\n@\r\n"},
      {"no Pop line", grid + "\r\nPip\r\n@\r\n"},
      {"array longer than the file", "300\r\n300\r\n0\r\nArray\r\n\x01"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    Write("bad.wld", c.text);
    TExtWorld world(4, 4);
    EXPECT_EQ(world.DiskToWorld(PathOf("bad.wld")), 0) << c.what;
  }
  TExtWorld world(4, 4);
  EXPECT_EQ(world.DiskToWorld(PathOf("absent.wld")), 0);
}

TEST_F(WorldFileTest, RecordCountMismatchKeepsWhatWasRead) {
  TExtWorld source(100, 80);
  Populate(source);
  const int living = CountLiving(source);
  ASSERT_GE(living, 2);
  ASSERT_EQ(source.WorldToDisk(PathOf("w.wld")), 1);
  std::string text = Read("w.wld");

  // More records than announced: the announced number is loaded, and the result is 0.
  std::string fewer = text;
  // The text starts "100\r\n80\r\n", so a search from index 6 finds the break after the height, at
  // 7, and adding 2 gives index 9, where the record count starts. As many characters as the old
  // count has are replaced, so going from 10 to 9 also works.
  fewer.replace(fewer.find("\r\n", 6) + 2, std::to_string(living).size(), std::to_string(living - 1));
  Write("fewer.wld", fewer);
  TExtWorld a(100, 80);
  EXPECT_EQ(a.DiskToWorld(PathOf("fewer.wld")), 0);
  EXPECT_EQ(CountLiving(a), living - 1);

  // The file ends early: what was read stays.
  Write("cut.wld", text.substr(0, text.size() - 3));
  // The three bytes cut off are the closing "@\r\n". The records before them are complete, so all
  // organisms load and only the result tells that the end was missing.
  TExtWorld b(100, 80);
  EXPECT_EQ(b.DiskToWorld(PathOf("cut.wld")), 0);
  EXPECT_EQ(CountLiving(b), living);
}

TEST_F(WorldFileTest, NulEndsAGenomeButNotTheRecords) {
  TExtWorld source(30, 20);
  const std::string genome = source.MakeStandardGenome()->Text();
  // Builds the lines of a record that come before its genome. Only the first number differs
  // between the two records, which keeps the organisms apart.
  auto head = [](int x) { return std::to_string(x) + "\r\n10\r\n900\r\n0\r\n3\r\nOrphan\r\n"; };
  // The grid is 600 zero bytes for 30 by 20 cells. The first genome ends with a NUL and the next
  // record follows at once without a line break, while the second genome ends with "#". Both
  // organisms must load, so the NUL may not end the reading of the file.
  const std::string text = "30\r\n20\r\n2\r\nArray\r\n" + std::string(600, '\0') + "\r\nPop\r\n" + head(8) +
                           genome + std::string(1, '\0') + head(22) + genome + "#\r\n@\r\n";
  Write("nul.wld", text);
  TExtWorld world(30, 20);
  EXPECT_EQ(world.DiskToWorld(PathOf("nul.wld")), 1);
  EXPECT_EQ(CountLiving(world), 2);
}

TEST_F(WorldFileTest, LoneLineFeedsAreReadToo) {
  Write("lf.wld", std::string("2\n1\n0\nArray\n\xff\xf9\nPop\n@\n"));
  TExtWorld world(3, 3);
  EXPECT_EQ(world.DiskToWorld(PathOf("lf.wld")), 1);
  // The byte f9 read as a signed value is -7, and in a world two wide and one high the second byte
  // belongs to (1, 0).
  EXPECT_EQ(world.GetFromXY(1, 0), -7);
}

}  // namespace

namespace {

class ReplaceWorldTest : public WorldFileTest {
 protected:
  /// The grid's bytes and the organism records, as a file would hold them.
  static std::string Snapshot(TExtWorld& world, const std::string& path) {
    // Goes through WorldToDisk, so two snapshots are equal only if size, count, grid and records
    // all are. The file at the given path is overwritten.
    EXPECT_EQ(world.WorldToDisk(path), 1);
    std::string text;
    ReadWholeFile(path, text);
    return text;
  }
};

TEST_F(ReplaceWorldTest, AFileThatCannotBeReadWholeLeavesTheRunningWorldAsItWas) {
  TExtWorld other(60, 50);
  Populate(other);
  ASSERT_EQ(other.WorldToDisk(PathOf("other.wld")), 1);
  const std::string full = Read("other.wld");
  // Forty bytes reach past the closing "@" line into the records. DiskToWorld would keep what it
  // had read from such a file; here nothing of it may be taken over.
  Write("truncated.wld", full.substr(0, full.size() - 40));
  Write("noarray.wld", "60\r\n50\r\n0\r\nArrat\r\n" + std::string(3000, '\0') + "\r\nPop\r\n@\r\n");
  std::filesystem::create_directories(dir / "folder.wld");

  TExtWorld world(100, 80);
  Populate(world);
  world.emigrants = 3;
  TOrgListItem* cursor = nullptr;
  world.pWatchedOrg = world.pOrgList->FirstOrg(cursor);
  // The address is kept because the same object has to survive a failed load; an equal copy put
  // back in its place would not do.
  const TOrganism* watched = world.pWatchedOrg;
  const std::string before = Snapshot(world, PathOf("before.wld"));
  // The two malformed files can be opened and read, so their failure carries no file problem; only
  // the folder and the absent file are reported as one.
  const std::pair<const char*, TFileProblem> cases[] = {{"truncated.wld", TFileProblem::None},
                                                       {"noarray.wld", TFileProblem::None},
                                                       {"folder.wld", TFileProblem::Folder},
                                                       {"absent.wld", TFileProblem::Missing}};
  for (const auto& [bad, problem] : cases) {
    EXPECT_EQ(world.ReplaceWithWorldFile(PathOf(bad)), 0) << bad;
    EXPECT_EQ(world.lastFileFailure.problem, problem) << bad;
    EXPECT_EQ(Snapshot(world, PathOf("after.wld")), before) << bad;
    EXPECT_EQ(world.pWatchedOrg, watched) << bad;
    EXPECT_EQ(world.emigrants, 3) << bad;
    EXPECT_EQ(world.fileBusy, 0);
  }
}

TEST_F(ReplaceWorldTest, AWholeFileReplacesOrganismsGridAndCounts) {
  TExtWorld other(60, 50);
  Populate(other);
  TOrgListItem* cursor = nullptr;
  other.pWatchedOrg = other.pOrgList->FirstOrg(cursor);
  ASSERT_EQ(other.WorldToDisk(PathOf("other.wld")), 1);

  TExtWorld world(100, 80);
  Populate(world);
  // The counts start above zero so that the zeros after loading prove they were reset along with
  // the world.
  world.emigrants = 3;
  world.immigrants = 4;
  world.pWatchedOrg = world.pOrgList->FirstOrg(cursor);
  ASSERT_EQ(world.ReplaceWithWorldFile(PathOf("other.wld")), 1);
  EXPECT_EQ(world.Width(), 60);
  EXPECT_EQ(world.emigrants, 0);
  EXPECT_EQ(world.immigrants, 0);
  EXPECT_EQ(CountLiving(world), CountLiving(other));
  // The records include the mark of the watched organism, so this also shows that the choice
  // stored in the file took the place of the one made in the old world.
  EXPECT_EQ(Records(Snapshot(world, PathOf("now.wld"))), Records(Read("other.wld")));
}

}  // namespace
