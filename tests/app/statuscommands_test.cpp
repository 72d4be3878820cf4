// The status window, the environment and display dialogs, and the help box.
#include <QDialog>

#include "appfixture.h"
#include "app/envdlg.h"
#include "app/statuswin.h"
#include "app/testdlg.h"
#include "sim/origin.h"
#include "view/eegwin.h"
#include "view/worldwin.h"

namespace {

// Starts the program for each test and offers a grown, selected organism, since the status window
// reports on whichever organism is watched. The environment and display fixtures below build on it
// and add a way to script their dialogs.
class StatusTest : public TAppFixture {
 protected:
  void SetUp() override { Start(); }
  /// A grown organism of the standard genome at (x, y), selected.
  TOrganism* SelectGrown(int x, int y) {
    TOrganism* org = win->World().RegrowOrganism(*win->World().MakeStandardGenome(), TPoint(x, y), 4, true);
    // Selection goes by cell, and a grown organism need not cover the point it was given, so the
    // head's own cell is asked for.
    TPoint cell = win->World().GetHeadPoint(org);
    win->SelectAtPoint(cell);
    return org;
  }
};

TEST_F(StatusTest, ShowsTheWatchedOrganismsFiguresAtTheirPlaces) {
  TOrganism* org = SelectGrown(60, 60);
  // The figures differ from each other and include negative ones, so a value shown on the wrong
  // line or without its sign is noticed. The division and mutation figures stay as grown and are
  // compared with the organism's fields instead.
  org->metab = 1234;
  org->energy = -5;
  org->friendliness = -3;
  org->rest = 2;
  org->origin = ORIGIN_INET_SEXUAL;
  win->CmStatus();
  ASSERT_NE(nullptr, win->StatusWin());
  EXPECT_TRUE(win->StatusWin()->isVisible());
  EXPECT_EQ("Status of Selected Organism", win->StatusWin()->windowTitle().toStdString());
  const std::vector<TStatusLine>& lines = win->StatusWin()->Lines();
  ASSERT_EQ(10u, lines.size());
  // Two columns at x 5 and 150, with rows 25 apart from y 5 to 130. The last two entries share (5,
  // 130): the row of dots comes first and the body string is drawn at the same place after it, so
  // the order of the lines matters.
  const std::pair<int, int> places[] = {{5, 5},   {150, 5}, {5, 30},  {150, 30}, {5, 55},
                                        {150, 55}, {5, 80},  {5, 105}, {5, 130},  {5, 130}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(places[i].first, lines[i].x) << i;
    EXPECT_EQ(places[i].second, lines[i].y) << i;
  }
  EXPECT_EQ("Metab: 1234       ", lines[0].text);
  EXPECT_EQ("Energy: -5      ", lines[1].text);
  EXPECT_EQ("Friendliness: -3      ", lines[2].text);
  EXPECT_EQ("Rest: 2       ", lines[3].text);
  EXPECT_EQ("Metab-div: " + std::to_string(org->metabDiv) + "       ", lines[4].text);
  EXPECT_EQ("Mutation rates: [" + std::to_string(org->insertionFreq) + ":" + std::to_string(org->deletionFreq) + ":" +
                std::to_string(org->substitutionFreq) + ":" + std::to_string(org->crossoverFreq) + "]           ",
            lines[6].text);
  EXPECT_EQ("Origin: Internet sexual spore ", lines[7].text);
  EXPECT_EQ(std::string(73, '.'), lines[8].text);
  // One byte longer than the limit passed to GetAsString and zeroed beforehand, so a body of the
  // full 100 characters still ends in a zero.
  char body[101] = {};
  org->pSkeleton->GetAsString(body, 100);
  EXPECT_EQ(body, lines[9].text);

  // The button again closes and forgets it.
  win->CmStatus();
  // CmStatus is a toggle, and closing resets the pointer rather than just hiding the window. Code
  // that wants to refresh an open window has to call ShowStatus, as a second CmStatus would close
  // it.
  EXPECT_EQ(nullptr, win->StatusWin());
}

TEST_F(StatusTest, OriginTextsOfEveryCode) {
  const char* expected[] = {"Origin: Unknown ................", "Origin: Local Orphan ",
                            "Origin: Local asexual spore",     "Origin: Local sexual spore ",
                            "Origin: Internet Orphan ",        "Origin: Internet asexual spore",
                            "Origin: Internet sexual spore ",  "Origin: Unknown ................"};
  // Codes 1 to 6 have texts of their own; 0 and 7 lie just outside them and both have to fall back
  // to the unknown text.
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(expected[code], std::string(OriginText(code))) << code;
}

TEST_F(StatusTest, CaptionAddsTheGenerationAfterTheFirst) {
  TOrganism* org = SelectGrown(60, 60);
  char name[NAME_SIZE] = {};
  org->GetName(name);
  // Generation 1 leaves the bare name as caption; a later one, such as 7, adds two spaces and the
  // number in brackets.
  org->generation = 1;
  win->CmStatus();
  EXPECT_EQ(name, platform.CaptionOf(win->StatusWin()));
  org->generation = 7;
  win->ShowStatus();
  EXPECT_EQ(std::string(name) + "  [generation 7]", platform.CaptionOf(win->StatusWin()));
  // The death of the watched organism is told in the caption.
  win->World().KillOrg(org);
  EXPECT_EQ("killed by user", platform.CaptionOf(win->StatusWin()));
}

TEST_F(StatusTest, SprintLinesMarkTheEmptyCellsAroundTheHeadOnTheMapOnly) {
  TOrganism* org = SelectGrown(60, 60);
  const TPoint head = win->World().GetHeadPoint(org);
  TWorldArray& grid = *win->World().pArray;
  // The nine cells around the head before any marking, row first: before[0][2] is the cell at (x +
  // 1, y - 1). The grid is compared with this copy later, which shows that the marks are drawn on
  // the canvas and not stored in the world.
  const signed char before[3][3] = {
      {grid.GetFromXY(head.x - 1, head.y - 1), grid.GetFromXY(head.x, head.y - 1), grid.GetFromXY(head.x + 1, head.y - 1)},
      {grid.GetFromXY(head.x - 1, head.y), grid.GetFromXY(head.x, head.y), grid.GetFromXY(head.x + 1, head.y)},
      {grid.GetFromXY(head.x - 1, head.y + 1), grid.GetFromXY(head.x, head.y + 1), grid.GetFromXY(head.x + 1, head.y + 1)}};
  struct Case { unsigned char mode; QRgb colour; };
  // Mode 3 marks in green, 2 in blue and 0 in red.
  for (const Case c : {Case{3, 0x00FF00}, Case{2, 0x0000FF}, Case{0, 0xFF0000}}) {
    org->sprintMode = c.mode;
    // Draws the map afresh from the grid, so that marks left by the previous mode cannot pass for
    // those of this one.
    win->WorldWin()->Paint();
    // The first pass opens the window and the later ones refresh it; calling CmStatus every time
    // would close it on the second pass.
    if (!win->StatusWin()) win->CmStatus();
    else win->ShowStatus();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const signed char code = before[dy + 1][dx + 1];
        EXPECT_EQ(code, grid.GetFromXY(head.x + dx, head.y + dy));
        const QPoint p = win->WorldWin()->WorldToScreen(TPoint(head.x + dx, head.y + dy));
        const QRgb shown = win->WorldWin()->Canvas().pixel(p) & 0xFFFFFF;
        // An empty cell takes the colour of the mode, while an occupied one keeps the colour of
        // its code. The mask drops the alpha byte, which the expected colours do not carry.
        const QRgb expected = code == CELL_EMPTY ? c.colour : TBugWin::GetColorOf(code) & 0xFFFFFF;
        EXPECT_EQ(expected, shown) << int(c.mode) << " " << dx << "," << dy;
      }
  }
  // Off, nothing is marked.
  win->displayOptions.sprintLines = 0;
  win->WorldWin()->Paint();
  win->ShowStatus();
  // Counts the cells really checked: with every neighbour occupied the loop would skip them all
  // and the test would pass without having looked at anything.
  int empty = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (before[dy + 1][dx + 1] != CELL_EMPTY) continue;
      ++empty;
      const QPoint p = win->WorldWin()->WorldToScreen(TPoint(head.x + dx, head.y + dy));
      EXPECT_EQ(0xFFFFFFu, win->WorldWin()->Canvas().pixel(p) & 0xFFFFFF);
    }
  EXPECT_GT(empty, 0);
}

// --- environment ---

class EnvTest : public StatusTest {
 protected:
  /// The next environment dialog is worked by `script` and ends with `ending`.
  void AnswerEnv(std::function<void(TDialog&)> script, int ending = IDOK) {
    // The script is captured by value because it runs later, inside the command that opens the
    // dialog, when this function has long returned. Whatever the script itself holds by reference
    // must live until that command is done.
    platform.AnswerDialog([script, ending](TDialog& d) {
      script(d);
      d.Click(ending);
    });
  }
  // Gives the reset tests something to lose: a row of atoms from x 1 to 19 at y 5, of which (5, 5)
  // is read afterwards, and two organisms for the population count.
  void FillWorld() {
    TWorldArray& grid = *win->World().pArray;
    for (int x = 1; x < 20; ++x) grid.PutAtXY(x, 5, -4);
    PlaceStandardSpore(40, 40);
    PlaceStandardSpore(80, 80);
  }
};

TEST_F(EnvTest, ShowsTheDriftedClimateAndAppliesWhatWasTyped) {
  // Set in the world and not in the options, so that 137 can reach the dialog only from the
  // running world.
  win->World().climate = 137;
  std::string shownClimate;
  AnswerEnv([&](TDialog& d) {
    shownClimate = d.GetItemText(201);
    // Above the limit on purpose: the world gets 100 while the options keep the text 250.
    d.SetItemText(203, "250");
    d.SetItemText(111, "33");
    d.SetItemText(202, "60");
    // This field ends up in the open options, unlike the mutation rate, whose text is kept in the
    // environment options.
    d.SetItemText(105, "9");
    d.SetCheck(102, true);
  });
  win->CmEnv();
  EXPECT_EQ("Environment Options", platform.DialogsRun().back());
  EXPECT_EQ("137", shownClimate);
  EXPECT_EQ(100, win->World().mutationRate);  // applied at most 100
  EXPECT_STREQ("250", win->envOptions.mutationRateText);  // kept as typed
  EXPECT_EQ(33, win->World().difficulty);
  EXPECT_EQ(60, win->World().targetPopulation);
  EXPECT_EQ(CLIMATE_FIXED, win->World().climateMode);
  EXPECT_STREQ("9", win->openOptions.startPopText);
}

// One path through the reset questions: the answers to the two boxes, how the environment dialog
// is ended, and what is to be gone afterwards.
struct TResetCase {
  int killAnswer;
  int clearAnswer;  // 0: not asked
  int ending;
  bool organismsKilled;
  bool gridCleared;
};

class ResetTest : public EnvTest, public ::testing::WithParamInterface<TResetCase> {};

// The reset button merely asks its questions; the killing and clearing wait until the dialog
// itself is ended with OK.
TEST_P(ResetTest, ResetsOnlyAfterOkAsTheAnswersSaid) {
  const TResetCase c = GetParam();
  FillWorld();
  win->World().moment = 500;
  // The answers are laid out in the order of the questions. The second is added only if its box is
  // expected, as refusing the first question means the other is not asked.
  platform.AnswerBox(c.killAnswer);
  if (c.clearAnswer) platform.AnswerBox(c.clearAnswer);
  AnswerEnv([](TDialog& d) { d.Click(ID_RESET); }, c.ending);
  // Boxes shown before the command stay in the list, so the reset questions are found by counting
  // from here.
  const std::size_t before = platform.Boxes().size();
  win->CmEnv();
  ASSERT_LE(before + 1, platform.Boxes().size());
  EXPECT_EQ("Kill all organisms?", platform.Boxes()[before].text);
  EXPECT_EQ("RESET", platform.Boxes()[before].caption);
  EXPECT_EQ(MB_OKCANCEL, platform.Boxes()[before].buttons);
  if (c.clearAnswer) {
    EXPECT_EQ("Clear world?", platform.Boxes()[before + 1].text);
    EXPECT_EQ(MB_YESNOCANCEL, platform.Boxes()[before + 1].buttons);
  }
  EXPECT_EQ(c.organismsKilled ? 0 : 2, Population());
  // The moment was set to 500 above, so a return to 0 can only come from the reset.
  EXPECT_EQ(c.organismsKilled ? 0u : 500u, win->World().moment);
  // Grass on Reset is on: a cleared grid is all grass, else the atoms stay.
  EXPECT_EQ(c.gridCleared ? CELL_GRASS : -4, win->World().GetFromXY(5, 5));
  if (c.organismsKilled) {
    EXPECT_EQ("Reset ", frame.fields[FIELD_STATUS]);
  }
}

// Yes and No to the second question differ in the grid alone, but Cancel there withdraws the
// killing too. The last case agrees to everything and then cancels the dialog, which has to leave
// the world as it was.
INSTANTIATE_TEST_SUITE_P(Answers, ResetTest,
                         ::testing::Values(TResetCase{IDOK, IDYES, IDOK, true, true},
                                           TResetCase{IDOK, IDNO, IDOK, true, false},
                                           TResetCase{IDOK, IDCANCEL, IDOK, false, false},
                                           TResetCase{IDCANCEL, 0, IDOK, false, false},
                                           TResetCase{IDOK, IDYES, IDCANCEL, false, false}));

TEST_F(EnvTest, InternetBordersSwitchedOnClearTheFrameInBothRecordsAndOpenTheInternetDialog) {
  // Makes sure that a wall stands in the corner at first, so that the empty cell found there at
  // the end is a change made by the command.
  ASSERT_EQ(CELL_WALL, win->World().GetFromXY(0, 0));
  AnswerEnv([](TDialog& d) {
    d.SetCheck(109, true);
    d.SetCheck(110, true);
  });
  win->CmEnv();
  EXPECT_EQ(1, win->envOptions.useInetBorders);
  EXPECT_EQ(1, win->inetOptions.useInetBorders);
  EXPECT_EQ(0, win->envOptions.frameWithNines);
  EXPECT_EQ(0, win->inetOptions.frameWithNines);
  EXPECT_EQ("INTERNET CONNECTION", platform.DialogsRun().back());
  // The world shows what the settings say, whatever the internet dialog's ending.
  EXPECT_EQ(CELL_EMPTY, win->World().GetFromXY(0, 0));
  EXPECT_EQ("Local Population   0", frame.fields[FIELD_POPULATION]);
}

TEST_F(EnvTest, HelpShowsTheClimateText) {
  // Help leaves the dialog open, so the script still needs an ending; Cancel closes it without
  // applying anything.
  AnswerEnv([](TDialog& d) { d.Click(ID_HELP); }, IDCANCEL);
  win->CmEnv();
  EXPECT_EQ("HELP", platform.Boxes().back().caption);
  EXPECT_EQ(ENV_HELP_TEXT, platform.Boxes().back().text);
  EXPECT_EQ(0u, platform.Boxes().back().text.find("Choose a value for climate"));
}

// --- display ---

class DisplayTest : public StatusTest {
 protected:
  void AnswerDisplay(std::function<void(TDialog&)> script, int ending = IDOK) {
    platform.AnswerDialog([script, ending](TDialog& d) {
      script(d);
      d.Click(ending);
    });
  }
};

TEST_F(DisplayTest, ScaleAndWindowsFollowTheDialog) {
  // Shown up front so that the later check for a hidden window cannot pass merely because the
  // window never appeared.
  win->WorldWin()->show();
  struct Case { int scaleButton; double scale; };
  // Each pass checks one button without clearing the last, and the scale has to follow the new
  // choice. The order ends at 1, which leaves the rest of the test at normal scale.
  for (const Case c : {Case{104, 0.5}, Case{106, 2}, Case{107, 5}, Case{105, 1}}) {
    AnswerDisplay([&](TDialog& d) { d.SetCheck(c.scaleButton, true); });
    win->CmDisplay();
    EXPECT_EQ(c.scale, win->scale);
    EXPECT_EQ(c.scale, win->WorldWin()->Scale());
  }
  EXPECT_EQ("DISPLAY OPTIONS", platform.DialogsRun().back());

  AnswerDisplay([](TDialog& d) {
    d.SetCheck(102, true);  // world window off
    d.SetCheck(111, true);  // close-up off
  });
  win->CmDisplay();
  EXPECT_FALSE(win->WorldWin()->isVisible());
  EXPECT_FALSE(win->CloseUpWin()->isVisible());
  EXPECT_EQ(1, win->displayOptions.worldWinOff);
  AnswerDisplay([](TDialog& d) {
    d.SetCheck(101, true);
    d.SetCheck(108, true);
  });
  win->CmDisplay();
  EXPECT_TRUE(win->WorldWin()->isVisible());
  EXPECT_TRUE(win->CloseUpWin()->isVisible());
}

TEST_F(DisplayTest, TheBrainWindowsOpenAndCloseByTheirCheckBoxes) {
  AnswerDisplay([](TDialog& d) {
    d.SetCheck(112, true);
    d.SetCheck(113, true);
  });
  win->CmDisplay();
  ASSERT_NE(nullptr, win->EEGWin());
  ASSERT_NE(nullptr, win->NetDlg());
  EXPECT_TRUE(win->EEGWin()->isVisible());
  EXPECT_TRUE(win->NetDlg()->isVisible());
  // Button 113 is left alone and the net dialog has to stay open, so the dialog must come up with
  // the current state of its check boxes. The closed EEG window is hidden but its pointer remains,
  // unlike that of the status window.
  AnswerDisplay([](TDialog& d) { d.SetCheck(112, false); });
  win->CmDisplay();
  EXPECT_FALSE(win->EEGWin()->isVisible());
  EXPECT_TRUE(win->NetDlg()->isVisible());
}

TEST_F(DisplayTest, CancelKeepsTheRecordButRedrawsAtTheCurrentScale) {
  // Changed behind the world window's back: its own scale can become 2 only through the redraw
  // that follows even a cancelled dialog. The scale of five checked in that dialog must not be
  // taken over.
  win->scale = 2;
  AnswerDisplay([](TDialog& d) { d.SetCheck(107, true); }, IDCANCEL);
  win->CmDisplay();
  EXPECT_EQ(2, win->scale);
  EXPECT_EQ(2, win->WorldWin()->Scale());
  EXPECT_EQ(0, win->displayOptions.scaleFive);
}

TEST_F(DisplayTest, HelpHasATextOfItsOwn) {
  AnswerDisplay([](TDialog& d) { d.Click(ID_HELP); }, IDCANCEL);
  win->CmDisplay();
  EXPECT_EQ("HELP", platform.Boxes().back().caption);
  EXPECT_EQ(DISPLAY_HELP_TEXT, platform.Boxes().back().text);
}

TEST_F(StatusTest, HelpPausesAndWelcomes) {
  // Running first, so that the pause found afterwards is the help command's doing.
  win->CmPlay();
  win->CmHelp();
  EXPECT_EQ(RUN_PAUSE, win->runMode);
  const TShownBox& box = platform.Boxes().back();
  EXPECT_EQ("HELP", box.caption);
  EXPECT_EQ(0u, box.text.find("Welcome to orvel 0.60\n"));
  for (const char* topic : {"World:", "Close-Up:", "Right button", "world.wld", "protectd/bugs.opt", "hyper/"})
    EXPECT_NE(std::string::npos, box.text.find(topic)) << topic;
}

}  // namespace
