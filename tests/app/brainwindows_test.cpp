// The main window's brain windows: their buttons, the watched brain handed to them, the mouse
// acting on the living organism, and the brain's death.
#include <QApplication>
#include <QMouseEvent>

#include "appfixture.h"
#include "app/appconst.h"
#include "body/bodyconst.h"
#include "sim/deathcause.h"
#include "sim/senses.h"
#include "view/eegwin.h"
#include "view/netstructure.h"

namespace {

// Each test begins with a started main window whose watched organism has already hatched at (50,
// 50), so it has a brain to show. The tests then act on it through the window's commands, clicks
// or the world itself, and read the results from the one NetStructure() and from the captions the
// scripted platform recorded.
class BrainWindowsTest : public TAppFixture {
 protected:
  void SetUp() override {
    Start();
    org = PlaceStandardSpore(50, 50);
    // Growing stops at hatching. The limit of 100 turns a spore that never hatches into a failed
    // assertion instead of an endless loop, and a fatal failure here keeps the test body from
    // running.
    for (int i = 0; i < 100 && org->IsSpore(); ++i) org->Grow();
    ASSERT_FALSE(org->IsSpore());
    TPoint cell(50, 50);
    win->SelectAtPoint(cell);
    ASSERT_EQ(win->World().GetWatchedOrg(nullptr), org);
  }
  // Sends a left press to the spot where the shared structure drew neuron n. The event is
  // delivered before sendEvent returns, so callers can check its effect on the next line.
  void ClickNeuron(QWidget& window, int n, Qt::KeyboardModifiers keys) {
    const TPoint p = win->NetStructure()->positions[n];
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p.x, p.y), window.mapToGlobal(QPointF(p.x, p.y)),
                      Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(&window, &press);
  }
  TOrganism* org = nullptr;
};

TEST_F(BrainWindowsTest, TheButtonsOpenAndCloseTheWindowsOnTheWatchedBrain) {
  win->Command(CM_SHOW_NET);
  ASSERT_NE(win->NetDlg(), nullptr);
  EXPECT_TRUE(win->NetDlg()->isVisible());
  EXPECT_EQ(win->displayOptions.showNeuralNet, 1);
  EXPECT_EQ(win->NetStructure()->pBrain, org->BrainSlots());
  EXPECT_EQ(win->NetStructure()->pOrganism, org);
  win->Command(CM_SHOW_EEG);
  EXPECT_TRUE(win->EEGWin()->isVisible());
  EXPECT_EQ(win->NetStructure(), win->EEGWin()->Structure()) << "one structure for both";

  win->Command(CM_SHOW_NET);
  EXPECT_FALSE(win->NetDlg()->isVisible());
  EXPECT_EQ(win->displayOptions.showNeuralNet, 0);
  // The option still reads 0 here while the window is up but minimised, so the next command has to
  // open it and also undo the minimising.
  win->NetDlg()->showMinimized();
  win->Command(CM_SHOW_NET);
  EXPECT_FALSE(win->NetDlg()->isMinimized()) << "a minimised window is restored";
}

TEST_F(BrainWindowsTest, TheDisplayOptionsOpenAndHideTheWindows) {
  win->displayOptions.showEEG = 1;
  win->ApplyBrainWindowChoice();
  ASSERT_NE(win->EEGWin(), nullptr);
  EXPECT_TRUE(win->EEGWin()->isVisible());
  // A window is created only once it is wanted: the net dialog is still null here, while the EEG
  // window, once opened, is kept and merely hidden when its option goes back to 0.
  EXPECT_EQ(win->NetDlg(), nullptr);
  win->displayOptions.showEEG = 0;
  win->displayOptions.showNeuralNet = 1;
  win->ApplyBrainWindowChoice();
  EXPECT_FALSE(win->EEGWin()->isVisible());
  EXPECT_TRUE(win->NetDlg()->isVisible());
}

TEST_F(BrainWindowsTest, EveryReportOfTheThinkingBrainMovesTheTraces) {
  win->Command(CM_SHOW_EEG);
  const int16_t before = win->NetStructure()->traceX;
  // One call makes ten reports, and each moves the trace by 5, so traceX grows by 50.
  org->Think();
  // Five thinking steps, each reported before and after firing.
  EXPECT_EQ(win->NetStructure()->traceX, before + 10 * 5);
  EXPECT_EQ(platform.CaptionOf(win->EEGWin()), "Neuron Number: 1");
}

TEST_F(BrainWindowsTest, ShiftClickExcitesANeuronOfTheLivingOrganismAndItFiresInTheNextThought) {
  win->Command(CM_SHOW_NET);
  ASSERT_NE(org->NeuronAt(NEURON_NORTH), nullptr);
  // Shift sets both excitation and input to 100. The Control click below is no mirror image: it
  // clears excitation to 0 but drives input to -100.
  ClickNeuron(*win->NetDlg(), NEURON_NORTH, Qt::ShiftModifier);
  EXPECT_EQ(win->NetStructure()->watchedNeuron, NEURON_NORTH);
  EXPECT_EQ(org->NeuronAt(NEURON_NORTH)->excitation, 100);
  EXPECT_EQ(org->NeuronAt(NEURON_NORTH)->input, 100);
  // With time stopped the list already reads the new excitation, as a repaint would write it.
  const QRect list(0, 195, win->NetDlg()->width(), win->NetDlg()->height() - 195);
  // The copy has its own pixels, so the repaint that follows cannot change it and the two pictures
  // can be compared.
  const QImage shown = win->NetDlg()->Canvas().copy(list);
  win->NetDlg()->PaintNow();
  EXPECT_EQ(shown, win->NetDlg()->Canvas().copy(list));
  org->Think();
  EXPECT_GE(org->motorDrive[NEURON_NORTH], 100) << "it fired at full excitation in the first step";

  ClickNeuron(*win->NetDlg(), NEURON_NORTH, Qt::ControlModifier);
  EXPECT_EQ(org->NeuronAt(NEURON_NORTH)->excitation, 0);
  EXPECT_EQ(org->NeuronAt(NEURON_NORTH)->input, -100);
}

TEST_F(BrainWindowsTest, BrainDeathClearsTheWindowsAndCaptionsTheFrameWithTheCause) {
  win->Command(CM_SHOW_NET);
  win->Command(CM_SHOW_EEG);
  win->World().KillOrg(org);
  // The captions are read before any repaint, because PaintNow on a structure without a brain
  // replaces "BRAIN DEATH" with "No Brain", as the last check shows.
  EXPECT_EQ(platform.CaptionOf(win->NetDlg()), "BRAIN DEATH");
  EXPECT_EQ(platform.CaptionOf(win->EEGWin()), "BRAIN DEATH");
  EXPECT_EQ(win->NetStructure()->pBrain, nullptr);
  EXPECT_EQ(win->NetStructure()->pOrganism, nullptr);
  EXPECT_EQ(platform.CaptionOf(frame.Handle()), DeathCauseText(CAUSE_KILLED_BY_USER));
  win->NetDlg()->PaintNow();
  EXPECT_EQ(platform.CaptionOf(win->NetDlg()), "No Brain");
}

TEST_F(BrainWindowsTest, TheStructureFollowsTheWatchedOrganismWithNoWindowOpen) {
  // This one is left ungrown on purpose: the structure must take over the organism even though its
  // brain pointer stays null.
  TOrganism* other = PlaceStandardSpore(120, 120);
  TPoint cell(120, 120);
  win->SelectAtPoint(cell);
  EXPECT_EQ(win->NetStructure()->pOrganism, other);
  EXPECT_EQ(win->NetStructure()->pBrain, nullptr) << "a spore has no brain yet";
  // The death of an unwatched organism must leave the structure alone, or the command below would
  // find the pointer to the other one cleared.
  win->World().KillOrg(org);  // no longer watched: nothing to report
  win->Command(CM_SHOW_NET);
  EXPECT_EQ(win->NetStructure()->pOrganism, other);
  EXPECT_EQ(platform.CaptionOf(win->NetDlg()), "No Brain");
}

}  // namespace
