// Insert modes, digits, selection, breeding and clusters, driven by clicks on the world window.
#include <QTest>
#include <functional>

#include "appfixture.h"
#include "app/digitaldlg.h"
#include "platform/dialog.h"
#include "view/worldwin.h"

namespace {

// These tests put organisms, digits and clusters into the world through mouse clicks and direct
// calls on the main window, then read the result back from the world's cells, the population and
// the boxes shown. Each test begins with Start(), which makes the window usable, and registers an
// answer for a dialog or box before the call that raises it, because the call does not return
// until it has one. Click() turns a world cell into a viewport position, so the tests can speak in
// cells whatever the view's scale.
class InsertTest : public TAppFixture {
 protected:
  /// Clicks the world window's cell (x, y) with `button`.
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    TWorldWin* w = win->WorldWin();
    const QPoint p = w->WorldToScreen(TPoint(x, y));
    QTest::mouseClick(w->viewport(), button, Qt::NoModifier, p);
  }
  /// The next chooser picks `number` and ends with OK.
  void ChooseNumber(int number) {
    platform.AnswerDialog([number](TDialog& d) {
      d.SetCheck(ID_FIRST_NUMBER + number, true);
      d.Click(IDOK);
    });
  }
};

// One insert mode with the genome file it reads and the frame caption it leads to. An empty
// caption stands for the full path of bugs.gnm, which is known only at run time because it lies
// under the base directory.
struct TModeCase {
  unsigned int mode;
  const char* genomeFile;  // relative to the base directory
  const char* caption;
};

class InsertModeTest : public InsertTest, public ::testing::WithParamInterface<TModeCase> {};

TEST_P(InsertModeTest, ClickInsertsASporeOfTheModesGenome) {
  WriteStandardGenome(GetParam().genomeFile);
  Start();
  // This is set for each mode, though the expected captions show that only the disk mode names
  // this file.
  win->openOptions.genomeFile = Path("bugs.gnm");
  ChooseNumber(1);
  win->CmSetInsertMode(GetParam().mode);
  const std::string caption = *GetParam().caption ? GetParam().caption : Path("bugs.gnm");
  EXPECT_EQ(caption, platform.CaptionOf(frame.Handle()));
  // The count is compared with its value before the click, so the test does not depend on how many
  // organisms the world starts with.
  const int before = Population();
  Click(30, 40);
  EXPECT_EQ(before + 1, Population());
  EXPECT_EQ(CELL_SPORE, win->World().GetFromXY(30, 40));
  // Inserting an organism counts as a change to the world, so the saved flag must drop to 0.
  EXPECT_EQ(0, win->worldSaved);
}

INSTANTIATE_TEST_SUITE_P(Modes, InsertModeTest,
                         ::testing::Values(TModeCase{CM_INSERT_DEFAULT, "protectd/org1.ini", "Default organism"},
                                           TModeCase{CM_INSERT_BUG_LAB, "bug_lab.gnm", "BUG_LAB.GNM"},
                                           TModeCase{CM_INSERT_DISK, "bugs.gnm", ""}));

// No genome file is written here, so each mode fails at its own file. The default mode asks for a
// number first: choosing 3 leads to protectd/org3.ini, and that path becomes the caption of its
// box.
TEST_F(InsertTest, MissingGenomeFilesAreReportedAndTheModeStays) {
  Start();
  win->openOptions.genomeFile = Path("absent.gnm");
  win->CmSetInsertMode(CM_INSERT_DISK);
  EXPECT_EQ("Genome file not found.", BoxTexts().back());
  win->CmSetInsertMode(CM_INSERT_BUG_LAB);
  EXPECT_EQ("Trouble with bug_lab.gnm", BoxTexts().back());
  ChooseNumber(3);
  win->CmSetInsertMode(CM_INSERT_DEFAULT);
  EXPECT_EQ("File not found", BoxTexts().back());
  EXPECT_EQ(Path("protectd/org3.ini"), platform.Boxes().back().caption);
  EXPECT_EQ(CM_INSERT_DEFAULT, win->insertMode);
}

// Without a selection the mode can be set, but a click only brings up the box and inserts nothing.
// Once the spore at (60, 60) is selected, its genome is available and the next click raises the
// population from 1 to 2.
TEST_F(InsertTest, SelectedGenomeModeInsertsTheSelectedOrganismsGenome) {
  Start();
  win->CmSetInsertMode(CM_INSERT_SELECTED);
  Click(30, 30);
  EXPECT_EQ("No organism selected.", BoxTexts().back());
  EXPECT_EQ(0, Population());
  PlaceStandardSpore(60, 60);
  TPoint cell(60, 60);
  win->SelectAtPoint(cell);
  Click(100, 100);
  EXPECT_EQ(2, Population());
  EXPECT_EQ(CELL_SPORE, win->World().GetFromXY(100, 100));
}

TEST_F(InsertTest, NonZeroDigitOverwritesAnOrganismCellWithoutAQuestion) {
  Start();
  PlaceStandardSpore(40, 40);
  ChooseNumber(5);
  win->CmSetInsertMode(CM_INSERT_DIGIT);
  // A digit is kept as its negative, both in insertDigit and in the world's cells: choosing 5
  // gives -5.
  EXPECT_EQ(-5, win->insertDigit);
  EXPECT_EQ("Digital", platform.CaptionOf(frame.Handle()));
  // The box count is taken after the chooser has closed, so an equal count after the click proves
  // that no question was asked.
  const std::size_t boxes = platform.Boxes().size();
  Click(40, 40);
  EXPECT_EQ(-5, win->World().GetFromXY(40, 40));
  EXPECT_EQ(boxes, platform.Boxes().size());
}

TEST_F(InsertTest, CancellingTheDigitChooserKeepsTheDigit) {
  Start();
  // No answer with OK is registered for the chooser, so the starting digit must survive.
  win->CmSetInsertMode(CM_INSERT_DIGIT);
  EXPECT_EQ(START_INSERT_DIGIT, win->insertDigit);
}

// The answer to the question, and the population and cell code that must follow from it.
struct TEraseCase {
  int answer;
  int population;
  signed char code;
};

class EraseTest : public InsertTest, public ::testing::WithParamInterface<TEraseCase> {};

TEST_P(EraseTest, ErasingAnOrganismAsksFirst) {
  Start();
  PlaceStandardSpore(40, 40);
  // Digit 0 is the eraser. Its negative is also 0, and unlike the other digits it asks before it
  // removes an organism.
  ChooseNumber(0);
  win->CmSetInsertMode(CM_INSERT_DIGIT);
  EXPECT_EQ(0, win->insertDigit);
  // The answer has to be in place before the click, since the question is raised while the click
  // is handled.
  platform.AnswerBox(GetParam().answer);
  Click(40, 40);
  const TShownBox& box = platform.Boxes().back();
  EXPECT_EQ("Kill organism?", box.text);
  EXPECT_EQ("ERASE", box.caption);
  EXPECT_EQ(MB_OKCANCEL, box.buttons);
  EXPECT_EQ(GetParam().population, Population());
  EXPECT_EQ(GetParam().code, win->World().GetFromXY(40, 40));
}

INSTANTIATE_TEST_SUITE_P(Answers, EraseTest,
                         ::testing::Values(TEraseCase{IDCANCEL, 1, CELL_SPORE}, TEraseCase{IDOK, 0, CELL_EMPTY}));

// An offset from the organism at (80, 80), and whether a selection there finds it.
struct TSelectCase {
  int dx;
  int dy;
  bool selects;
};

class SelectTest : public InsertTest, public ::testing::WithParamInterface<TSelectCase> {};

// The reach is measured on each axis separately and includes 10. The offset (-10, 10) selects
// although its straight distance is about 14.1, while (12, 0) and (0, -11) each exceed 10 on one
// axis and select nothing.
TEST_P(SelectTest, SelectsWithinTheRadiusTenSquare) {
  Start();
  TOrganism* org = PlaceStandardSpore(80, 80);
  TPoint cell(80 + GetParam().dx, 80 + GetParam().dy);
  win->SelectAtPoint(cell);
  EXPECT_EQ(GetParam().selects ? org : nullptr, win->World().pWatchedOrg);
  EXPECT_EQ(GetParam().selects, win->selectedGenome != nullptr);
  if (GetParam().selects) {
    EXPECT_EQ(CM_INSERT_SELECTED, win->insertMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, SelectTest,
                         ::testing::Values(TSelectCase{0, 0, true}, TSelectCase{5, -5, true},
                                           TSelectCase{7, 7, true}, TSelectCase{-10, 10, true},
                                           TSelectCase{12, 0, false}, TSelectCase{0, -11, false}));

// Breeding goes through its states by selections: the first two name the parents and the third
// switches it off. The three clicks between them, at x = 60, 80 and 100, take the population from
// 2 to 5, so breeding stays ready after each child. The last click comes after breeding has ended
// and still inserts one organism, making 6.
TEST_F(InsertTest, BreedingInsertsThreeOffspringThenEndsWithTheThirdSelection) {
  Start();
  PlaceStandardSpore(30, 30);
  PlaceStandardSpore(120, 120);
  TPoint a(30, 30);
  TPoint b(120, 120);
  win->CmSex();
  EXPECT_EQ(CURSOR_FIRST_PARENT, platform.CursorOf(win->WorldWin()));
  win->SelectAtPoint(a);
  EXPECT_EQ(CURSOR_SECOND_PARENT, platform.CursorOf(win->WorldWin()));
  win->SelectAtPoint(b);
  EXPECT_EQ(BREED_READY, win->breedSelect);
  EXPECT_EQ(CURSOR_PARENTS_CHOSEN, platform.CursorOf(win->WorldWin()));
  for (int i = 0; i < 3; ++i) Click(60 + 20 * i, 80);
  EXPECT_EQ(5, Population());
  win->SelectAtPoint(a);
  EXPECT_EQ(BREED_OFF, win->breedSelect);
  EXPECT_EQ(CURSOR_NORMAL, platform.CursorOf(win->WorldWin()));
  Click(60, 150);
  EXPECT_EQ(6, Population());
}

TEST_F(InsertTest, BreedingBeepsWhileParentsAreMissing) {
  Start();
  PlaceStandardSpore(30, 30);
  TPoint a(30, 30);
  // This selection precedes CmSex(), so it does not complete a pair of parents. The click must
  // then beep and leave the population at 1.
  win->SelectAtPoint(a);
  win->CmSex();
  const int beeps = platform.Beeps();
  Click(90, 90);
  EXPECT_EQ(beeps + 1, platform.Beeps());
  EXPECT_EQ(1, Population());
}

TEST_F(InsertTest, ClusterCommandPaintsTheDigitAndPauses) {
  Start();
  win->CmPlay();
  win->CmCluster();
  EXPECT_EQ(RUN_PAUSE, win->runMode);
  EXPECT_EQ(0, win->worldSaved);
  int painted = 0;
  // The border cells are left out of the count. Each comparison adds 1 for a match, and the bound
  // of 200 leaves the cluster's exact shape open.
  for (int x = 1; x < TEST_WORLD_SIDE - 1; ++x)
    for (int y = 1; y < TEST_WORLD_SIDE - 1; ++y) painted += win->World().GetFromXY(x, y) == START_INSERT_DIGIT;
  EXPECT_GT(painted, 20 * 10);
}

TEST_F(InsertTest, DraggingInDigitModePaintsClustersOnly) {
  Start();
  TPoint cell(90, 90);
  // Outside digit mode a drag must not paint, even with the second argument at 1.
  win->DragAtPoint(cell, 1);
  EXPECT_NE(START_INSERT_DIGIT, win->World().GetFromXY(90, 90));
  ChooseNumber(4);
  win->CmSetInsertMode(CM_INSERT_DIGIT);
  win->DragAtPoint(cell, 0);
  EXPECT_EQ(-4, win->World().GetFromXY(90, 90));
  TPoint far(150, 40);
  win->DragAtPoint(far, 1);
  int painted = 0;
  // The counted area is 40 by 40 cells around (150, 40). It excludes (90, 90), so the cell painted
  // by the earlier drag cannot help to reach the bound.
  for (int x = 130; x < 170; ++x)
    for (int y = 20; y < 60; ++y) painted += win->World().GetFromXY(x, y) == -4;
  EXPECT_GT(painted, 10);
}

TEST_F(InsertTest, SearchCentresOnTheWatchedOrganismOrBeeps) {
  Start();
  const int beeps = platform.Beeps();
  win->CmSearch();
  EXPECT_EQ(beeps + 1, platform.Beeps());
  PlaceStandardSpore(100, 120);
  TPoint cell(100, 120);
  win->SelectAtPoint(cell);
  win->CmSearch();
  // With no watched organism the command only beeps. After the selection the close-up frame must
  // contain (100, 120); its exact centre is not checked.
  const TRect f = win->WorldWin()->CloseUpFrame();
  EXPECT_LE(f.left, 100);
  EXPECT_GE(f.right, 100);
  EXPECT_LE(f.top, 120);
  EXPECT_GE(f.bottom, 120);
}

}  // namespace
