// The digit and default-organism choosers and the internet settings dialog.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <fstream>

#include "appfixture.h"
#include "app/defaultorgdlg.h"
#include "app/digitaldlg.h"
#include "app/inetdlg.h"
#include "files/defaultorgs.h"

namespace {

using ChooserTest = TAppFixture;

// The buttons carry the ids 100 to 109 for the digits 0 to 9, so -7 checks button 107: the sign is
// dropped for the display. Choosing 100 and pressing OK writes 0 through the pointer given to the
// dialog.
TEST_F(ChooserTest, DigitChooserShowsTheMagnitudeAndStoresTheChoice) {
  signed char value = -7;
  TDigitalDlg dialog(platform, nullptr, &value);
  dialog.Open();
  EXPECT_TRUE(dialog.IsChecked(107));
  EXPECT_EQ("7 (lt gray)", dialog.GetItemText(107));
  EXPECT_EQ("0 (erase)", dialog.GetItemText(100));
  dialog.SetCheck(100, true);
  dialog.Click(IDOK);
  EXPECT_EQ(IDOK, dialog.Result());
  EXPECT_EQ(0, value);
}

// 12 has no button, so 7 is checked in its place. Cancel must leave the caller's 12 alone, which
// shows that the replacement is for display and is not written back when the dialog opens.
TEST_F(ChooserTest, DigitChooserShowsSevenForAValueBeyondNine) {
  signed char value = 12;
  TDigitalDlg dialog(platform, nullptr, &value);
  dialog.Open();
  EXPECT_TRUE(dialog.IsChecked(107));
  dialog.EndDialog(IDCANCEL);
  EXPECT_EQ(12, value);
}

TEST_F(ChooserTest, DefaultOrganismChooserLabelsButtonsFromTheNamesFile) {
  signed char number = 1;
  // No names file exists yet, so the labels fall back to "org" and the button's number.
  TDefaultOrgDlg without(platform, nullptr, &number, Path("protectd/names.ini"));
  without.Open();
  EXPECT_EQ("Choose one of the default organisms...", without.GetCaption());
  EXPECT_EQ("org1", without.GetItemText(101));
  EXPECT_EQ("org0", without.GetItemText(100));
  {
    // The inner block closes the stream, so the names are on disk before the second dialog reads
    // them. Binary mode keeps the \r\n exactly as written.
    std::ofstream names(Path("protectd/names.ini"), std::ios::binary);
    // The first line belongs to button 101, not 100. Its 25 letters are cut to 18 on the button,
    // and the \r must not show up in the label.
    names << "Abcdefghijklmnopqrstuvwxy\r\nGrazer\r\n";
  }
  TDefaultOrgDlg with(platform, nullptr, &number, Path("protectd/names.ini"));
  with.Open();
  EXPECT_EQ("Abcdefghijklmnopqr", with.GetItemText(101));
  EXPECT_EQ("Grazer", with.GetItemText(102));
  EXPECT_TRUE(with.IsChecked(101));
}

TEST_F(ChooserTest, HelpButtonsShowTheirTexts) {
  signed char value = 3;
  TDigitalDlg digits(platform, nullptr, &value);
  digits.Open();
  digits.Click(ID_HELP);
  EXPECT_EQ("HELP", platform.Boxes().back().caption);
  // A position of 0 means the help text begins with this sentence; the rest of the text is left
  // open.
  EXPECT_EQ(0u, platform.Boxes().back().text.find("Choose one of the digits shown."));
  TDefaultOrgDlg orgs(platform, nullptr, &value, Path("protectd/names.ini"));
  orgs.Open();
  orgs.Click(ID_HELP);
  EXPECT_EQ(0u, platform.Boxes().back().text.find("Choose one of the default organisms shown."));
}

class InetDialogTest : public TAppFixture {
 protected:
  /// The next internet dialog gets these settings and ends with OK.
  void AnswerInet(bool borders, bool frame9, const char* password) {
    // Only queues the answer; it runs when a command opens the dialog. The lambda copies its
    // arguments because it outlives this call, but of `password` it copies just the pointer, so
    // the text must last until then, as a literal does.
    platform.AnswerDialog([=](TDialog& d) {
      d.SetCheck(108, borders);
      d.SetCheck(109, frame9);
      d.SetItemText(102, password);
      d.Click(IDOK);
    });
  }
};

// Asks for borders and for the frame of nines together. Borders win: the frame flag goes to 0 in
// the record and in the window, and the corner cell, a wall until now, becomes empty.
TEST_F(InetDialogTest, BordersOnClearTheFrameAndAskForAPassword) {
  Start();
  AnswerInet(true, true, "x");
  win->CmInetDlg();
  EXPECT_EQ(1, win->inetOptions.useInetBorders);
  EXPECT_EQ(0, win->inetOptions.frameWithNines);
  // The window keeps its own copy of the flag beside the options record, and OK must update both.
  EXPECT_EQ(1, win->useInetBorders);
  EXPECT_EQ(0, win->frameFlag);
  EXPECT_EQ(CELL_EMPTY, win->World().GetFromXY(0, 0));
  EXPECT_EQ("Check your password and other internet details", BoxTexts().back());
  EXPECT_EQ("Local Population   0", frame.fields[FIELD_POPULATION]);
}

TEST_F(InetDialogTest, BordersOffKeepTheFrameAndAskNothing) {
  Start();
  // Start-up may show boxes of its own, so the test compares counts instead of expecting none.
  const std::size_t boxes = platform.Boxes().size();
  AnswerInet(false, true, "x");
  win->CmInetDlg();
  EXPECT_EQ(boxes, platform.Boxes().size());
  EXPECT_EQ(1, win->frameFlag);
  EXPECT_EQ(CELL_WALL, win->World().GetFromXY(0, 0));
}

TEST_F(InetDialogTest, CancelChangesNothingButLeavesThePause) {
  Start();
  // The world is playing when the dialog opens. Cancel keeps the settings, but the run mode stays
  // at pause and does not return to play.
  win->CmPlay();
  const TInetOptionsBuffer before = win->inetOptions;
  platform.AnswerDialog([](TDialog& d) {
    d.SetCheck(108, true);
    d.Click(IDCANCEL);
  });
  win->CmInetDlg();
  EXPECT_EQ(before.useInetBorders, win->inetOptions.useInetBorders);
  EXPECT_EQ(RUN_PAUSE, win->runMode);
  EXPECT_EQ("INTERNET CONNECTION", platform.DialogsRun().back());
}

TEST_F(InetDialogTest, NeighboursStandTwoToARowNorthAndEastThenSouthAndWest) {
  TInetOptionsBuffer buffer;
  TInetDlg dialog(platform, nullptr, &buffer);
  dialog.Open();
  // Positions are settled only once the widget is shown and its events have been processed; before
  // that the comparisons would read an unfinished layout.
  dialog.Widget().show();
  QApplication::processEvents();
  const auto at = [&](int id) {
    QWidget* edit = dialog.Control(id);
    // Edits may sit in nested widgets, so their corners are mapped to the dialog to make them
    // comparable.
    return edit->mapTo(&dialog.Widget(), QPoint(0, 0));
  };
  EXPECT_EQ(at(105).y(), at(110).y());  // north beside east
  EXPECT_LT(at(105).x(), at(110).x());
  EXPECT_EQ(at(111).y(), at(112).y());  // south beside west
  EXPECT_LT(at(111).x(), at(112).x());
  EXPECT_GT(at(111).y(), at(105).y());
}

TEST_F(InetDialogTest, ShowsTheBorderCountsAndHidesThePassword) {
  TInetOptionsBuffer buffer;
  std::snprintf(buffer.password, sizeof buffer.password, "pw");
  TInetDlg dialog(platform, nullptr, &buffer);
  dialog.Open();
  int hidden = 0;
  // Exactly one edit may hide its text. GetItemText still returns the plain "pw", since the echo
  // mode changes only what is drawn.
  for (QLineEdit* edit : dialog.Widget().findChildren<QLineEdit*>())
    hidden += edit->echoMode() != QLineEdit::Normal;
  EXPECT_EQ(1, hidden);
  EXPECT_EQ("pw", dialog.GetItemText(102));
  dialog.Click(ID_HELP);
  EXPECT_EQ("Help not available yet.", BoxTexts().back());
}

TEST_F(InetDialogTest, PlayWithAutoExchangeAndNoPasswordOpensTheDialog) {
  Start();
  win->inetOptions.useInetBorders = 1;
  win->inetOptions.autoExchange = 1;
  win->CmPlay();
  EXPECT_EQ("INTERNET CONNECTION", platform.DialogsRun().back());
  // Unlike the internet command, which leaves the world paused, play goes on to RUN_PLAY after the
  // dialog closes.
  EXPECT_EQ(RUN_PLAY, win->runMode);
}

}  // namespace
