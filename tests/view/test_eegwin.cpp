// The EEG window: its layout, the bars, the traces with their band, and that drawing only the
// neurons that draw anything gives the same picture as drawing every neuron in turn.
#include <QImage>
#include <random>
#include <string>

#include "brainfixture.h"
#include "view/cellcolour.h"
#include "view/eegwin.h"

namespace {

// Checks the EEG window by reading its canvas, its captions and the positions it keeps in the
// shared net structure. Tests set excitations, thresholds and marks on the brain, then have the
// window draw from scratch or advance by one update. In trace mode an update draws at the pen
// position traceX and moves it 5 pixels on, so pixel checks note the pen before updating. The
// parameterised test runs a second window on a twin brain, drawn neuron by neuron, and compares
// whole canvases.
class EEGWinTest : public TBrainFixture {
 protected:
  void Open(int width, int height = 140) {
    win = std::make_unique<TEEGWin>(platform, nullptr, &structure);
    ShowSized(*win, width, height);
  }
  QRgb Pixel(int x, int y) const { return win->Canvas().pixel(x, y); }
  /// Rows of column x between the baseline and the top of the display that are `colour`.
  int RowsOf(int x, QRgb colour) const {
    int rows = 0;
    for (int y = structure.barTop; y <= structure.barBase; ++y) rows += Pixel(x, y) == colour;
    return rows;
  }
  std::string Caption() const { return platform.CaptionOf(win.get()); }

  std::unique_ptr<TEEGWin> win;
};

TEST_F(EEGWinTest, TheDisplaysAreCentredOnWideWindowsAndStartAtFiveOnNarrowOnes) {
  Open(600);
  // The 400 neurons take a column each, which leaves (600 - 400) / 2 = 100 pixels on either side.
  EXPECT_EQ(structure.barLeft, 100);
  EXPECT_EQ(structure.traceLeft, 101);
  EXPECT_EQ(structure.traceRight, 499);
  EXPECT_EQ(structure.traceTop, 15);
  EXPECT_EQ(structure.traceBase, 115);
  EXPECT_EQ(Pixel(100, 60), CELL_BLACK) << "the left edge of the trace box";
  EXPECT_EQ(Pixel(499, 60), CELL_BLACK) << "its right edge";
  win->barMode = 1;
  N(1).excitation = 30;
  win->DrawBrainFromScratch();
  win->Flush();
  EXPECT_EQ(RowsOf(101, CELL_BLACK), 30) << "neuron 1's bar";

  win->resize(300, 140);
  EXPECT_EQ(structure.barLeft, 5) << "narrower than 400 neurons";
  EXPECT_EQ(structure.traceRight, 294);
}

// A bar starts on the baseline row 115, so excitation 60 fills rows 115 down to 56. The threshold
// dot at row 65 falls inside it and turns white, leaving 59 black rows; for excitation 40 the bar
// ends at row 76 and the dot stands free in gray.
TEST_F(EEGWinTest, ABarIsAsHighAsTheExcitationWithADotAtTheThreshold) {
  Open(600);
  win->barMode = 1;
  N(10).excitation = 60;
  N(10).threshold = 50;
  N(11).excitation = 40;
  N(11).threshold = 50;
  win->DrawBrainFromScratch();
  win->Flush();
  const int above = structure.barLeft + 10;
  const int below = structure.barLeft + 11;
  EXPECT_EQ(Pixel(above, 115), CELL_BLACK);
  EXPECT_EQ(Pixel(above, 115 - 59), CELL_BLACK);
  EXPECT_EQ(Pixel(above, 115 - 60), CELL_WHITE) << "60 pixels high";
  EXPECT_EQ(Pixel(above, 115 - 50), CELL_WHITE) << "the dot above its threshold";
  EXPECT_EQ(RowsOf(above, CELL_BLACK), 59);
  EXPECT_EQ(RowsOf(below, CELL_BLACK), 40);
  EXPECT_EQ(Pixel(below, 115 - 50), CELL_GRAY) << "below its threshold, above the bar";
}

TEST_F(EEGWinTest, TheTitleNamesTheWatchedNeuronOrTheWindow) {
  Open(600);
  EXPECT_EQ(Caption(), "Neuron Number: 1");
  structure.watchedNeuron = 0;
  win->UpdateBrain();
  EXPECT_EQ(Caption(), "EEG");
  win->SetBrainAndOrg(nullptr, nullptr);
  // Another caption is set after this one, so it is looked up as the last but one.
  EXPECT_EQ(platform.Captions()[platform.Captions().size() - 2].second, "No Brain");
}

TEST_F(EEGWinTest, AMarkedNeuronDrawsItsTraceInItsColourAndTheWatchedOneInBlack) {
  Open(600);
  structure.Mark(3, 4);
  N(1).excitation = 20;
  N(3).excitation = 80;
  // The first update draws sloping lines from the old excitations to the new ones. The second runs
  // level, so the rows checked below are exact: 115 - 20 = 95 for neuron 1 and 115 - 80 = 35 for
  // neuron 3.
  win->UpdateBrain();  // from where they were to where they are
  const int x = structure.traceX;
  win->UpdateBrain();
  EXPECT_EQ(Pixel(x + 4, 115 - 20), CELL_BLACK) << "neuron 1 is watched";
  EXPECT_EQ(Pixel(x + 4, 115 - 21), CELL_BLACK) << "and drawn twice, one pixel higher";
  EXPECT_EQ(Pixel(x + 4, 115 - 80), TraceColour(4));
  EXPECT_EQ(structure.traceX, x + 5);
}

TEST_F(EEGWinTest, AfterReachingTheRightLimitTheTraceStartsAgainAtTheLeft) {
  Open(600);
  while (structure.traceX + 5 + 5 <= structure.traceRight) win->UpdateBrain();
  // From 101 the pen reaches 101 + 78 * 5 = 491. One more step gives 496, from which another 5
  // would pass 499, so that update returns the pen to the left.
  EXPECT_EQ(structure.traceX, 491) << "the last place a step of 5 fits before 499";
  win->UpdateBrain();
  EXPECT_EQ(structure.traceX, structure.traceLeft);
}

TEST_F(EEGWinTest, TheBandAheadOfThePenBlanksWhatTheLastRoundDrew) {
  Open(600);
  N(1).excitation = 50;
  N(1).flux = 0;
  // A round takes 79 updates at this width, so 120 end well inside the second, with the first
  // round's trace still ahead of the pen.
  for (int i = 0; i < 120; ++i) win->UpdateBrain();  // more than a round
  const int x = structure.traceX - 5;  // where the last update drew
  for (int c = x + 7; c <= x + 26; ++c) EXPECT_EQ(Pixel(c, 65), CELL_WHITE) << c;
  EXPECT_EQ(Pixel(x + 28, 65), CELL_BLACK) << "beyond the band the last round's trace";
  EXPECT_EQ(Pixel(x + 2, 65), CELL_BLACK) << "behind the pen this round's";
}

TEST_F(EEGWinTest, ALeftClickSwitchesBetweenTracesAndBars) {
  Open(600);
  Mouse(*win, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(300, 60));
  EXPECT_EQ(win->barMode, 1);
  Mouse(*win, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(300, 60));
  EXPECT_EQ(win->barMode, 0);
  EXPECT_EQ(structure.traceX, structure.traceLeft + 5) << "drawn from scratch, then one update";
}

/// The per-neuron drawing of a whole update, neuron by neuron, as the reference.
void ReferenceUpdate(TEEGWin& win, TNetStructure& s) {
  // Every neuron draws at the same pen position, so the pen may move only after the loop.
  for (int i = 1; i <= s.neuronCount; ++i) win.ShowNeuron(i);
  if (win.barMode) return;
  s.traceX = static_cast<int16_t>(s.traceX + 5);
  // Repeats the window's own wrap rule; if the two differed, the pens would drift apart and the
  // pictures with them.
  if (s.traceX + 5 > s.traceRight) s.traceX = s.traceLeft;
}

struct TSameCase {
  const char* name;
  int width;
  int watched;  // 0 none, -1 a pruned neuron
  bool bars;
};

class SameAsEveryNeuronTest : public EEGWinTest, public ::testing::WithParamInterface<TSameCase> {};

TEST_P(SameAsEveryNeuronTest, DrawingOnlyWhatDrawsGivesTheSamePicture) {
  const TSameCase c = GetParam();
  TBrain otherBrain;
  TNetStructure other(otherBrain.Slots(), MAX_NEURON, nullptr);
  Open(c.width);
  TEEGWin reference(platform, nullptr, &other);
  ShowSized(reference, c.width, 140);
  // The same neurons are removed from both brains, leaving empty slots that the drawing has to
  // skip.
  for (int n : {7, 123, 300}) {
    brain.Free(n);
    otherBrain.Free(n);
  }
  const int watched = c.watched < 0 ? 123 : c.watched;
  for (TNetStructure* s : {&structure, &other}) {
    s->watchedNeuron = static_cast<int16_t>(watched);
    // Neuron 7 has been freed and is marked all the same, and 40 is also the watched neuron in
    // several cases, so marks meet both an absent and a watched neuron.
    for (int m : {2, 40, 250, 399, 7}) s->Mark(m, static_cast<unsigned char>(m % 7));
  }
  win->barMode = reference.barMode = c.bars ? 1 : 0;
  win->DrawBrainFromScratch();
  reference.DrawBrainFromScratch();
  // A fixed seed repeats the same values on each run, so a failing update can be reproduced.
  std::mt19937 random(5);
  // Thresholds are genetic: only the excitations change from update to update.
  for (int n = 1; n <= MAX_NEURON; ++n)
    if (brain[n]) brain[n]->threshold = otherBrain[n]->threshold = static_cast<signed char>(random() % 130 - 10);
  // At width 600 this is more than three rounds of the pen, so wrapping and blanking are covered
  // too.
  for (int update = 0; update < 300; ++update) {
    for (int n = 1; n <= MAX_NEURON; ++n) {
      if (!brain[n]) continue;
      const int e = static_cast<int>(random() % 101);
      brain[n]->excitation = otherBrain[n]->excitation = static_cast<int16_t>(e);
    }
    win->UpdateBrain();
    ReferenceUpdate(reference, other);
    // Comparing on every 37th update catches the pen at different places, since a round at width
    // 600 has 79 updates, without the cost of comparing each time.
    if (update % 37 == 0 || update == 299) {
      win->Flush();
      ASSERT_EQ(win->Canvas(), reference.Canvas()) << c.name << " after update " << update;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameAsEveryNeuronTest,
    ::testing::Values(TSameCase{"watched", 600, 40, false}, TSameCase{"none watched", 600, 0, false},
                      TSameCase{"watched pruned", 600, -1, false}, TSameCase{"narrow", 40, 40, false},
                      TSameCase{"narrow none watched", 40, 0, false}, TSameCase{"bars", 600, 40, true}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "none watched"
      // becomes "none_watched".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
