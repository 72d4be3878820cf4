// The Bug Lab dialog, and the main window's Bug Lab command and insert mode.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "appfixture.h"
#include "lab/bodyview.h"
#include "lab/buglabdlg.h"
#include "platform/dialog.h"

namespace {

// A file that cannot be opened gives an empty string, so comparing with a non-empty text also
// checks that the file exists. Binary mode keeps the bytes as they were written.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the dialog by itself on a small world, without calling Start(), so no main window exists.
// The dialog edits the genome it is given in place, which lets the tests read the genome member
// directly after each click.
class BugLabDialogTest : public TAppFixture {
 protected:
  // bugLab is the genome to be edited and may be null. disk is the one the Disk button loads. The
  // world, the memory and both genomes stay with the caller and must outlive the dialog.
  std::unique_ptr<TBugLabDlg> OpenDialog(TGenome* bugLab, const TGenome* disk = nullptr) {
    auto dialog = std::make_unique<TBugLabDlg>(platform, nullptr, world, bugLab, disk, nullptr, memory, base.string());
    dialog->Open();
    return dialog;
  }
  /// The dialog opened and shown, its window active: for keys and for where its controls lie.
  std::unique_ptr<TBugLabDlg> ShowDialog(TGenome* bugLab, const TGenome* disk = nullptr) {
    auto dialog = OpenDialog(bugLab, disk);
    QDialog& window = dialog->Widget();
    window.show();
    window.activateWindow();
    // Key presses need a focused, active window. EXPECT is used because the ASSERT macros cannot
    // stand in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    return dialog;
  }
  // The ten digit buttons have consecutive ids, so '7' - '0' leads to the button for 7. A 9 that
  // completes a gene opens a question within the click, so its answer must be scheduled before
  // calling this.
  static void Digits(TDialog& d, const std::string& digits) {
    for (char c : digits) d.Click(ID_LAB_FIRST_DIGIT + (c - '0'));
  }

  TExtWorld world{30, 30};
  // Shared by the dialogs that one test opens.
  TLabMemory memory;
  TGenome genome;
};

TEST_F(BugLabDialogTest, OpensWithThePartsControlsAndTexts) {
  auto d = OpenDialog(&genome);
  EXPECT_EQ(d->GetCaption(), "BUG LAB");
  EXPECT_EQ(d->GetItemText(ID_LAB_GENE_TYPE), "Gene type: between genes?");
  EXPECT_EQ(d->GetItemText(ID_LAB_GENE), "Gene in progress...");
  EXPECT_EQ(d->GetItemText(ID_LAB_GENOME), "Genome...");
  EXPECT_EQ(d->GetItemText(ID_LAB_PAD), "Pad introns");
  for (int digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(d->GetItemText(ID_LAB_FIRST_DIGIT + digit), "???");
    EXPECT_EQ(d->IsChecked(ID_LAB_FIRST_DIGIT + digit), digit == 9);
  }
  const std::pair<int, const char*> buttons[] = {{IDOK, "Button"},          {ID_LAB_NEW, "New"},
                                                 {ID_LAB_BUG_LAB, "Bug Lab"},   {ID_LAB_DISK, "Disk"},
                                                 {ID_LAB_SELECTED, "Selected"}, {ID_LAB_RANDOM, "Random"},
                                                 {ID_LAB_DEFAULTS, "Defaults"}, {ID_LAB_KEY, "Key"},
                                                 {ID_LAB_HELP, "Help"}};
  for (const auto& [id, label] : buttons) EXPECT_EQ(d->GetItemText(id), label);
  EXPECT_EQ(d->ListingLines(), std::vector<std::string>{"genes: 0  body: 1"});
}

// Enters the gene 1-2-9 one step at a time. The digits 1 and 2 stay in the gene in progress, which
// the listing already counts as unfinished and marks as row 0. Accepting the closing 9 moves the
// gene into the genome, giving nine 9s followed by 129, and the mark goes to -1.
TEST_F(BugLabDialogTest, ClickedDigitsGuideTheGeneAndTheSidePanelFollows) {
  auto d = OpenDialog(&genome);
  d->Click(ID_LAB_NEW);
  EXPECT_EQ(d->GetCaption(), "NEW BUG LAB GENOME");
  EXPECT_EQ(d->GetItemText(ID_LAB_HINT), "Choose a category from 1-8");
  Digits(*d, "1");
  EXPECT_EQ(d->GetCaption(), "Mode 1, Sub-mode 0");
  EXPECT_EQ(d->GetItemText(ID_LAB_FIRST_DIGIT + 2), "2< eye");
  EXPECT_TRUE(d->IsChecked(ID_LAB_FIRST_DIGIT + 1));
  Digits(*d, "2");
  EXPECT_EQ(d->GetItemText(ID_LAB_GENE), "12");
  EXPECT_EQ(d->ListingLines(), (std::vector<std::string>{"1  skeletal  2  (unfinished)", "genes: 1  body: 2"}));
  EXPECT_EQ(d->MarkedRow(), 0);
  EXPECT_EQ(d->BodyText(), "Body: 2");
  ASSERT_EQ(d->BodyView().Cells().size(), 1u);
  EXPECT_EQ(d->BodyView().Cells()[0].code, 2);

  // The answer is queued first because the question appears, and is answered, inside the click on
  // 9.
  platform.AnswerBox(IDOK);
  Digits(*d, "9");
  EXPECT_EQ(platform.Boxes().back().text, "Accept the gene 129?");
  EXPECT_EQ(genome.Text(), "999999999129");
  EXPECT_EQ(d->GetItemText(ID_LAB_GENOME), "999999999129");
  EXPECT_EQ(d->ListingLines(), (std::vector<std::string>{"1  skeletal  2", "genes: 1  body: 2"}));
  EXPECT_EQ(d->MarkedRow(), -1);
}

// Loads the standard genome with the Disk button and reads what Try predicts for it. The trial
// text is empty until Try is switched on.
TEST_F(BugLabDialogTest, TryShowsTheHatchedOrganismAndHowCopiesDiffer) {
  // With defaults in use, Try gives definite values, so fixed ones such as an energy of 457 can be
  // expected.
  world.useDefaults = 1;
  auto standard = world.MakeStandardGenome();
  auto d = OpenDialog(&genome, standard.get());
  EXPECT_EQ(d->TrialText(), "");
  platform.AnswerBox(IDOK);
  d->Click(ID_LAB_DISK);
  d->SetTry(true);
  const std::string trial = d->TrialText();
  EXPECT_NE(trial.find("Energy: 457"), std::string::npos) << trial;
  EXPECT_NE(trial.find("Body: 337<0>238<0>3"), std::string::npos) << trial;
  EXPECT_NE(trial.find("mutation rate (0 per"), std::string::npos) << trial;
  EXPECT_EQ(trial.find("ends inside a gene"), std::string::npos) << trial;
  // The body text has seven segments. Leaving out the two that carry an angle, 7<0> and 8<0>,
  // leaves 3, 3, 2, 3 and 3: five cells.
  EXPECT_EQ(d->BodyView().Cells().size(), 5u);

  // A genome that stops inside a gene reads the copy's extra digit as part of it.
  genome.clean();
  genome.append("931");
  auto unfinished = OpenDialog(&genome);
  unfinished->SetTry(true);
  EXPECT_NE(unfinished->TrialText().find("ends inside a gene"), std::string::npos);
}

// Cancelling the question leaves the dialog ready for another click on the same button, and
// Result() still reads IDCANCEL. Answering No is then taken as the result.
TEST_F(BugLabDialogTest, TheFinishButtonEndsOnlyWithYesOrNo) {
  auto d = OpenDialog(&genome);
  platform.AnswerBox(IDCANCEL);
  d->Click(IDOK);
  EXPECT_EQ(platform.Boxes().back().caption, "CLOSE");
  EXPECT_EQ(d->Result(), IDCANCEL);
  platform.AnswerBox(IDNO);
  d->Click(IDOK);
  EXPECT_EQ(d->Result(), IDNO);
}

// Outside a guided gene a digit goes straight to the genome. Undo covers only digits entered in
// this dialog: the 3 is taken back, but the "12" that was there beforehand is not, and the second
// call beeps.
TEST_F(BugLabDialogTest, UndoTakesBackTheLastDigitAndBeepsWhenThereIsNone) {
  genome.append("12");
  auto d = OpenDialog(&genome);
  Digits(*d, "3");
  EXPECT_EQ(genome.Text(), "123");
  d->Undo();
  EXPECT_EQ(genome.Text(), "12");
  EXPECT_EQ(d->GetCaption(), "BUG LAB");
  d->Undo();
  EXPECT_EQ(platform.Beeps(), 1);
}

TEST_F(BugLabDialogTest, DigitKeysPressTheirButtonsAndCtrlZUndoes) {
  auto d = ShowDialog(&genome);
  // The 9 goes into the genome and opens a gene, so the 1 lands in the gene in progress. Undo then
  // removes only that 1 and returns to the state just after the 9.
  QTest::keyClicks(&d->Widget(), "91");
  EXPECT_EQ(genome.Text(), "9");
  EXPECT_EQ(d->Lab().GeneInProgress().Text(), "1");
  QTest::keyClick(&d->Widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d->Lab().GeneInProgress().Text(), "");
  EXPECT_EQ(d->GetCaption(), "Mode 9, Sub-mode 0");
}

// Opening reports the null genome in a box first and then carries on. New must refuse with a box
// of its own and leave the caption unchanged.
TEST_F(BugLabDialogTest, WithoutABugLabGenomeTheDialogSaysSoAndStillOpens) {
  auto d = OpenDialog(nullptr);
  ASSERT_FALSE(platform.Boxes().empty());
  EXPECT_EQ(platform.Boxes().front().text, "No PBugLabGenome!");
  d->Click(ID_LAB_NEW);
  EXPECT_EQ(platform.Boxes().back().text, "No Bug Lab genome to modify.");
  EXPECT_EQ(d->GetCaption(), "BUG LAB");
}

TEST_F(BugLabDialogTest, TheListingShowsTheGeneOfferedForAcceptanceAsFinished) {
  auto d = OpenDialog(&genome);
  d->Click(ID_LAB_NEW);
  Digits(*d, "12");
  std::vector<std::string> asked;
  // The callback runs while the question is on show, so the listing is read before the gene has
  // been accepted. By then it must have lost its "(unfinished)" mark.
  platform.AnswerBox([&] {
    asked = d->ListingLines();
    return IDOK;
  });
  Digits(*d, "9");
  EXPECT_EQ(platform.Boxes().back().caption, "GENE COMPLETED");
  EXPECT_EQ(asked, (std::vector<std::string>{"1  skeletal  2", "genes: 1  body: 2"}));
}

TEST_F(BugLabDialogTest, ArrowKeysMoveAmongTheDigitsWithoutAppendingAndSpaceAppends) {
  auto d = ShowDialog(&genome);
  // A clicked digit is checked and has the focus: the usual start of moving on by keyboard.
  QWidget* three = d->Control(ID_LAB_FIRST_DIGIT + 3);
  QTest::mouseClick(three, Qt::LeftButton, {}, QPoint(8, three->height() / 2));
  ASSERT_EQ(genome.Text(), "3");
  // The focus is looked up again for each key because every arrow moves it. The three moves
  // together end one digit on, at 4, and the genome must stay "3" throughout; only Space presses
  // the button.
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up}) QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_EQ(genome.Text(), "3");
  EXPECT_EQ(QApplication::focusWidget(), d->Control(ID_LAB_FIRST_DIGIT + 4));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(genome.Text(), "34");
}

// Compares the places of two controls after each change of hint text. If a longer text made the
// layout grow, their rectangles would differ from those taken right after New.
TEST_F(BugLabDialogTest, LongHintsAndTheGuideWarningLeaveTheControlsWhereTheyAre) {
  auto d = ShowDialog(&genome);
  const auto where = [&] {
    // Applies any pending layout first; otherwise the old rectangles would be read and a shift
    // would be missed.
    QApplication::processEvents();
    return std::make_pair(d->Control(IDOK)->geometry(), d->Control(ID_LAB_PAD)->geometry());
  };
  d->Click(ID_LAB_NEW);
  const auto before = where();
  // The longest hints, then a padded gene, which ends on a start marker while the hints stand
  // between genes.
  Digits(*d, "8");
  EXPECT_EQ(where(), before) << "neurocopy";
  Digits(*d, "9");
  Digits(*d, "953");
  EXPECT_EQ(where(), before) << "connection rule";
  Digits(*d, "09");
  d->Click(ID_LAB_PAD);
  platform.AnswerBox(IDOK);
  // The first 9 starts a gene, 1 and 3 fill it, and the last 9 ends it and raises the question
  // answered above.
  Digits(*d, "9139");
  ASSERT_EQ(d->Lab().Decoder().GeneMode, 0);
  EXPECT_EQ(where(), before) << "after a padded gene";
}

TEST_F(BugLabDialogTest, ALongBodyKeepsTheDialogsSizeAndTrysRoom) {
  // Twenty-one skeletal genes, bends among them: a body text of some fifty characters.
  TGenome body;
  // Each digit becomes a complete gene: 3 gives "9139", 7 gives "9179". If the eight bends, the 7s
  // and 8s, each add an angle such as <0>, the text has 6 + 21 + 8 * 3 = 51 characters, just over
  // the 50 required below.
  for (char segment : std::string("372863748537682374853")) body.append((std::string("91") + segment + "9").c_str());
  world.useDefaults = 0;  // Try then says which values are drawn at random: its longest text
  auto d = ShowDialog(&genome, &body);
  QDialog& window = d->Widget();
  // Taken while the genome is still empty, so that it can show whether the long body widens the
  // dialog.
  const int width = window.width();
  platform.AnswerBox(IDOK);
  d->Click(ID_LAB_DISK);
  d->SetTry(true);
  QApplication::processEvents();
  ASSERT_GT(d->BodyText().size(), 50u);
  EXPECT_EQ(window.width(), width);
  // Every line of Try shows.
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    // The label is found by its text. It must be at least as tall as its size hint, or its last
    // lines would be cut off.
    if (label->text().toStdString() == d->TrialText()) {
      EXPECT_GE(label->height(), label->sizeHint().height());
    }
  }
}

// Uses the dialog as the main window opens it, so the genome, the file and the insert mode belong
// to the window and can be checked once the command has returned.
class BugLabCommandTest : public TAppFixture {
 protected:
  // Schedules the steps and then runs the command. The steps execute while the dialog is open and
  // have finished when this returns, so they may capture the test's locals by reference. The cast
  // relies on this command opening a TBugLabDlg.
  void Design(std::function<void(TBugLabDlg&)> steps) {
    platform.AnswerDialog([steps](TDialog& d) { steps(static_cast<TBugLabDlg&>(d)); });
    win->Command(CM_DESIGN_BUG);
  }
};

// Designs a bug of two genes with Try switched on, saves it, inserts it into the world and
// compares the hatched organism with the prediction.
TEST_F(BugLabCommandTest, ADesignSavedWithYesIsInsertedAndHatchesAsTryPredicted) {
  Start();
  // Without mutation the hatched organism carries the genome exactly as designed; a changed digit
  // could make it differ from the prediction.
  win->World().mutationRate = 0;
  win->World().difficulty = 0;
  std::string predicted;
  Design([&](TBugLabDlg& d) {
    d.Click(ID_LAB_NEW);
    d.SetTry(true);
    for (int digit : {3, 1, 4, 0, 0}) d.Click(ID_LAB_FIRST_DIGIT + digit);  // metab-division 400
    platform.AnswerBox(IDOK);
    d.Click(ID_LAB_FIRST_DIGIT + 9);
    for (int digit : {9, 1, 6}) d.Click(ID_LAB_FIRST_DIGIT + digit);  // an armour head
    platform.AnswerBox(IDOK);
    d.Click(ID_LAB_FIRST_DIGIT + 9);
    // Must be read before the dialog closes, since it is not available to the test afterwards.
    predicted = d.TrialText();
    platform.AnswerBox(IDYES);
    d.Click(IDOK);
  });
  EXPECT_EQ(platform.DialogsRun().back(), "BUG LAB");
  // The text is nine 9s, then 314009 for the first gene, then 9169 for the second, which needs its
  // own leading 9 as a start marker.
  EXPECT_EQ(FileText(Path("bug_lab.gnm")), "9999999993140099169");
  EXPECT_EQ(win->insertMode, static_cast<unsigned int>(CM_INSERT_BUG_LAB));
  EXPECT_EQ(platform.CaptionOf(frame.Handle()), "BUG_LAB.GNM");

  TPoint cell(40, 40);
  win->InsertAtPoint(cell);
  TOrganism* org = win->World().FindOrgAtPoint(cell);
  ASSERT_NE(org, nullptr);
  win->World().ProcessOneMoment(0);
  ASSERT_FALSE(org->IsSpore());
  // GetStatus takes no organism and reports on the watched one, so it is set by hand here.
  win->World().pWatchedOrg = org;
  long metab, energy, generation;
  signed char friendliness;
  int rest;
  unsigned long metabDiv, metabChild;
  unsigned char ins, del, sub, cross;
  // One byte longer than the 100 passed below, which leaves room for a terminator.
  char origin, body[101];
  win->World().GetStatus(&metab, &energy, &friendliness, &rest, &metabDiv, &metabChild, &ins, &del, &sub, &cross,
                         &generation, &origin, body, 100);
  // The newline belongs to the search text, so that 454 cannot match the start of a longer number
  // such as 4540.
  EXPECT_NE(predicted.find("Energy: " + std::to_string(energy) + "\n"), std::string::npos) << predicted;
  EXPECT_NE(predicted.find("Metab-div: " + std::to_string(metabDiv) + "\n"), std::string::npos) << predicted;
  EXPECT_EQ(energy, 500 - (40 + 6));
  // The digits 400 in the gene stand for 4000.
  EXPECT_EQ(metabDiv, 4000u);
  EXPECT_EQ(std::string(body), "6  ");
  EXPECT_NE(predicted.find("Body: 6\n"), std::string::npos) << predicted;
}

// Opens the dialog twice on a genome read from the file and closes it in two ways. Cancel keeps
// the added digit in memory but leaves the insert mode alone. No switches the insert mode as well.
// Neither writes the file, which still holds "9139" at the end.
TEST_F(BugLabCommandTest, TheGenomeComesFromBugLabGnmAndOnlyYesWritesIt) {
  { std::ofstream(Path("bug_lab.gnm"), std::ios::binary) << "9139"; }
  Start();
  const unsigned int before = win->insertMode;
  Design([](TBugLabDlg& d) {
    EXPECT_EQ(d.GetItemText(ID_LAB_GENOME), "Genome...");
    EXPECT_EQ(d.Lab().Genome()->Text(), "9139");
    d.Click(ID_LAB_FIRST_DIGIT + 5);
    // Ends the dialog directly, without the question the finish button would ask.
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(win->insertMode, before);
  EXPECT_EQ(win->bugLabGenome->Text(), "91395");
  Design([](TBugLabDlg& d) {
    d.Click(ID_LAB_FIRST_DIGIT + 5);
    d.EndDialog(IDNO);
  });
  EXPECT_EQ(win->insertMode, static_cast<unsigned int>(CM_INSERT_BUG_LAB));
  EXPECT_EQ(win->bugLabGenome->Text(), "913955");
  EXPECT_EQ(FileText(Path("bug_lab.gnm")), "9139");
}

TEST_F(BugLabCommandTest, AFailedSaveIsReportedAndTheDesignStaysInMemory) {
  // A folder of that name makes writing the file fail. It also leaves no genome to read, so the
  // design starts empty and becomes just "7".
  std::filesystem::create_directories(Path("bug_lab.gnm"));
  Start();
  Design([](TBugLabDlg& d) {
    d.Click(ID_LAB_FIRST_DIGIT + 7);
    d.EndDialog(IDYES);
  });
  EXPECT_EQ(platform.Boxes().back().caption, Path("bug_lab.gnm"));
  EXPECT_NE(platform.Boxes().back().text.find("could not be written"), std::string::npos);
  // A failed save still counts as choosing the design: the insert mode switches and the genome
  // stays ready to be inserted.
  EXPECT_EQ(win->insertMode, static_cast<unsigned int>(CM_INSERT_BUG_LAB));
  EXPECT_EQ(win->bugLabGenome->Text(), "7");
}

}  // namespace
