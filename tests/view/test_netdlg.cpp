// The neural net window: the map, the watched neuron's list, picking and marking with the mouse.
#include <QImage>
#include <random>
#include <string>
#include <vector>

#include "brainfixture.h"
#include "body/neuronkeys.h"
#include "platform/platformconst.h"
#include "view/cellcolour.h"
#include "view/netdlg.h"

namespace {

// Pixels are read straight from the canvas, so it must hold what the tests look at: the map
// reaches x = 380 and y = 170, and the lowest list line checked starts at y = 444.
constexpr int WIDTH = 420;
constexpr int HEIGHT = 480;

// The window works on a pointer to the fixture's structure, so tests change the brain through one
// side and read the outcome through the other: positions and marks from the structure, colours
// from the canvas.
class NetDlgTest : public TBrainFixture {
 protected:
  void SetUp() override {
    win = std::make_unique<TNetDlg>(platform, nullptr, &structure);
    ShowSized(*win, WIDTH, HEIGHT);
  }
  QRgb Pixel(int x, int y) const { return win->Canvas().pixel(x, y); }
  // Reads relative to a neuron's centre. A circle has radius 5 and columns lie 15 apart, so
  // between neighbours in a row just four columns of pixels stay free, for example x = 26 to 29
  // between neurons 1 and 2.
  QRgb At(int neuron, int dx = 0, int dy = 0) const {
    const TPoint p = structure.positions[neuron];
    return Pixel(p.x + dx, p.y + dy);
  }
  // Sends the press alone, without a release, so picking and marking have to act on the press.
  void Click(int neuron, int dx = 0, int dy = 0, Qt::KeyboardModifiers keys = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    const TPoint p = structure.positions[neuron];
    Mouse(*win, QEvent::MouseButtonPress, button, QPoint(p.x + dx, p.y + dy), keys);
  }
  std::string Caption() const { return platform.CaptionOf(win.get()); }

  std::unique_ptr<TNetDlg> win;
};

// Neurons count from 1: x = 20 + 15 * ((n - 1) % 25) and y = 20 + 10 * ((n - 1) / 25). For 400
// that is column 24 and row 15, hence (380, 170).
TEST_F(NetDlgTest, NeuronsLieOnAGridOf25PerRow) {
  const struct {
    int neuron;
    TPoint at;
  } cases[] = {{1, {20, 20}}, {25, {380, 20}}, {26, {20, 30}}, {400, {380, 170}}};
  for (const auto& c : cases) {
    EXPECT_EQ(structure.positions[c.neuron].x, c.at.x) << c.neuron;
    EXPECT_EQ(structure.positions[c.neuron].y, c.at.y) << c.neuron;
    win->SetWatchedNeuron(c.neuron);
    EXPECT_EQ(At(c.neuron), CELL_BLACK) << c.neuron << " is drawn black where it lies";
    EXPECT_EQ(At(c.neuron, -5), CELL_BLACK) << "its circle's edge";
    EXPECT_EQ(At(c.neuron, -6), CELL_WHITE) << "outside its circle";
  }
}

TEST_F(NetDlgTest, AxonsAreRedDendritesBlueAndCirclesLieOverThem) {
  N(1).axon[2].recipient = 3;     // (20, 20) to (50, 20)
  N(26).dendrite[4].monitored = 27;  // (20, 30) to (35, 30)
  N(7).axon[0].recipient = 0;
  win->DrawBrainFromScratch();
  // The line from neuron 1 to 3 runs under the circle of neuron 2, so it can be seen only in the
  // gaps; x = 27 lies in the first of them.
  EXPECT_EQ(Pixel(27, 20), CELL_RED) << "between the circles of neurons 1 and 2";
  EXPECT_EQ(Pixel(28, 30), CELL_BLUE);
  EXPECT_EQ(At(3), CELL_WHITE) << "the recipient's circle covers the line's end";
  EXPECT_EQ(At(1), CELL_BLACK) << "neuron 1 is watched at first";
  // Neuron 7 lies at x = 110; the range spans the centres of its neighbours 6 and 8, so a line
  // leaving it to either side would be caught.
  for (int x = 95; x <= 125; ++x) EXPECT_NE(Pixel(x, 20), CELL_RED) << "an axon to neuron 0 draws nothing";
}

TEST_F(NetDlgTest, PrunedNeuronsAndTheirConnectionsAreNotDrawn) {
  N(2).axon[0].recipient = 4;
  brain.Free(2);
  win->DrawBrainFromScratch();
  EXPECT_EQ(At(2), CELL_WHITE);
  EXPECT_EQ(At(2, -5), CELL_WHITE) << "no circle";
  // x = 42 is in the gap between neurons 2 (edge at 40) and 3 (edge at 45), where the axon to
  // neuron 4 would show.
  EXPECT_EQ(Pixel(42, 20), CELL_WHITE) << "no line";
}

TEST_F(NetDlgTest, TheWatchedNeuronListsItsValuesAndConnections) {
  TNeuron& n = N(5);
  n.excitation = 7;
  n.threshold = 45;
  n.axon[0].recipient = 5;
  n.axon[0].type = 3;
  n.axon[0].effect = -40;
  n.dendrite[1].monitored = 301;
  const std::vector<TNeuronText> texts = WatchedNeuronTexts(n, 5);
  // The seven lines of values checked below and twenty lines of connections.
  ASSERT_EQ(texts.size(), 27u);
  // Finds a text by its exact position and then compares all of it, trailing blanks included. A
  // position without a text counts as a failure.
  auto has = [&](int x, int y, const std::string& text) {
    for (const TNeuronText& t : texts)
      if (t.x == x && t.y == y) return t.text == text;
    return false;
  };
  EXPECT_TRUE(has(20, 200, "Neuron Number: 5               "));
  EXPECT_TRUE(has(20, 218, "Excitation: 7       "));
  EXPECT_TRUE(has(190, 218, "Threshold: 45        "));
  EXPECT_TRUE(has(20, 236, "Flux: 10            "));
  EXPECT_TRUE(has(190, 236, "Drift:  -1           "));
  EXPECT_TRUE(has(20, 254, "Sensitivity: 50  (50)     "));
  EXPECT_TRUE(has(190, 254, "PFC: -50              "));
  EXPECT_TRUE(has(20, 282, "Axon 0 -> 5   (3,-40)             "));
  EXPECT_TRUE(has(20, 300, "Axon 1 ->                            ")) << "a recipient 0 lists no connection";
  EXPECT_TRUE(has(190, 282, "Dendrite 0 ->                         "));
  EXPECT_TRUE(has(190, 300, "Dendrite 1   -> 301 (1,50)         "));
  EXPECT_TRUE(has(190, 444, "Dendrite 9 ->                         "));

  win->SetWatchedNeuron(5);
  // Counts the written pixels in the strip of the first list line, which starts at (20, 200). A
  // lower limit rather than an exact picture keeps the check independent of the font.
  int ink = 0;
  for (int x = 20; x < 120; ++x)
    for (int y = 200; y < 214; ++y) ink += Pixel(x, y) != CELL_WHITE;
  EXPECT_GT(ink, 50) << "the list is written below the map";
}

TEST_F(NetDlgTest, AClickWithinFourPixelsOnBothAxesPicksANeuron) {
  Click(30, 4, 4);
  EXPECT_EQ(structure.watchedNeuron, 30);
  EXPECT_EQ(Caption(), "Neuron Number: 30");
  EXPECT_EQ(At(30), CELL_BLACK);
  EXPECT_EQ(At(1), TraceColour(6)) << "the neuron watched before shows its mark again";
  // Rows are 10 pixels apart, so a point 5 pixels off lies midway between two rows. A reach of 4
  // keeps the areas of neighbouring neurons from overlapping.
  Click(40, 5, 5);
  EXPECT_EQ(structure.watchedNeuron, 30) << "5 pixels away is a miss";
  Click(40, 0, -5);
  EXPECT_EQ(structure.watchedNeuron, 30);
}

TEST_F(NetDlgTest, MarkedNeuronsTakeTheSixColoursInTurn) {
  const int picked[] = {51, 52, 53, 54, 55, 56, 57, 58};
  for (int n : picked) Click(n);
  // The last one picked, 58, is left out because the watched neuron is drawn black instead of in
  // its mark's colour. Neuron 57 is the seventh and starts the colours over: 6 % 6 + 1 = 1.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(structure.traceColour[picked[i]], i % 6 + 1) << picked[i];
    EXPECT_EQ(At(picked[i]), TraceColour(i % 6 + 1)) << picked[i];
  }
  EXPECT_EQ(At(58), CELL_BLACK);
  const std::vector<int> marked = {1, 51, 52, 53, 54, 55, 56, 57, 58};
  EXPECT_EQ(structure.Marked(), marked);
}

TEST_F(NetDlgTest, RightClicksUnwatchAndToggleMarks) {
  // Three cases follow: a right click on the watched neuron clears its mark and colour, on an
  // unmarked one it marks without a colour, and on a marked one it removes the mark alone.
  Click(60);
  Click(60, 0, 0, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(structure.watchedNeuron, 0);
  EXPECT_EQ(Caption(), "NET");
  EXPECT_EQ(At(60), CELL_WHITE);
  EXPECT_EQ(structure.traced[60], 0);
  EXPECT_EQ(structure.traceColour[60], 0);

  Click(61, 0, 0, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(structure.traced[61], 1);
  EXPECT_EQ(At(61), CELL_GRAY) << "a neuron marked without a colour of its own";
  Click(1, 0, 0, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(structure.traced[1], 0);
  EXPECT_EQ(At(1), CELL_WHITE);
  EXPECT_EQ(structure.traceColour[1], 6) << "unmarking keeps the colour";
}

TEST_F(NetDlgTest, MovingTheMouseNamesTheNeuronUnderIt) {
  brain.Free(9);
  // (22, 31) is 2 and 1 pixels off neuron 26 at (20, 30), so the pointer need not be on the exact
  // centre.
  Mouse(*win, QEvent::MouseMove, Qt::NoButton, QPoint(22, 31));
  EXPECT_EQ(Caption(), "Cursor At: 26               ");
  Mouse(*win, QEvent::MouseMove, Qt::NoButton, QPoint(140, 20));  // neuron 9, pruned
  EXPECT_EQ(Caption(), "NET");
}

TEST_F(NetDlgTest, RightDoubleClicksShowTheMotorKeyThenTheSensoryKey) {
  // Three double clicks, since the third shows that the two keys alternate rather than stop at the
  // second.
  for (int i = 0; i < 3; ++i) Mouse(*win, QEvent::MouseButtonDblClick, Qt::RightButton, QPoint(300, 300));
  ASSERT_EQ(platform.Boxes().size(), 3u);
  EXPECT_EQ(platform.Boxes()[0].caption, "Key to Motor Neurons");
  EXPECT_EQ(platform.Boxes()[0].text, MOTOR_KEY_TEXT);
  EXPECT_EQ(platform.Boxes()[1].caption, "Key to Sensory Neurons");
  EXPECT_EQ(platform.Boxes()[1].text, SENSORY_KEY_TEXT);
  EXPECT_EQ(platform.Boxes()[2].caption, "Key to Motor Neurons");
}

TEST_F(NetDlgTest, NewBrainsNoBrainAndBrainDeathShowInTheTitle) {
  win->SetBrainAndOrg(nullptr, nullptr);
  EXPECT_EQ(Caption(), "NEW ORGANISM");
  // Setting no brain writes two titles in a row; the first is overwritten at once and can be found
  // only in the platform's record of captions.
  EXPECT_EQ(platform.Captions()[platform.Captions().size() - 2].second, "No Brain");
  EXPECT_EQ(At(1), CELL_WHITE) << "nothing is drawn without a brain";
  win->SetWatchedNeuron(5);
  EXPECT_EQ(structure.watchedNeuron, 1) << "nothing to pick without a brain";

  win->SetBrainAndOrg(brain.Slots(), nullptr);
  EXPECT_EQ(At(1), CELL_BLACK);
  win->ShowBrainDeath();
  EXPECT_EQ(Caption(), "BRAIN DEATH");
  EXPECT_EQ(structure.pBrain, nullptr);
  EXPECT_EQ(structure.watchedNeuron, 1) << "the marks outlive the brain";
}

TEST_F(NetDlgTest, AfterAThoughtTheWatchedNeuronIsDrawnAgainByTheNextScreenUpdate) {
  win->SetWatchedNeuron(5);
  // QImage shares its pixels until one side is painted on, so this copy keeps the old picture
  // while the window goes on drawing.
  const QImage before = win->Canvas();
  N(5).excitation = 99;
  win->UpdateBrain();
  win->Flush();
  EXPECT_NE(win->Canvas(), before) << "its excitation changed in the list";
}

}  // namespace

namespace {

TEST_F(NetDlgTest, TheListAfterManyThoughtsReadsAsIfWrittenAfresh) {
  TNeuron& n = N(5);
  n.axon[0].recipient = 17;
  n.axon[3].recipient = 250;
  n.dendrite[2].monitored = 33;
  win->SetWatchedNeuron(5);
  // It shares the structure and therefore watches neuron 5 too, but is shown only after the last
  // thought, so its list is written once, with the final values.
  TNetDlg fresh(platform, nullptr, &structure);
  // A fixed seed gives the same values on each run. Their lengths vary, so a short text such as 7
  // has to replace all of a longer one such as 100.
  std::mt19937 random(3);
  for (int thought = 0; thought < 60; ++thought) {
    // What thinking changes: the excitation and the current strengths.
    n.excitation = static_cast<int16_t>(random() % 101);
    n.sensitivity = static_cast<int16_t>(random() % 101);
    // The remainder is unsigned; without the cast to int, subtracting 10 from a smaller value
    // would wrap round instead of giving -10 to 10.
    n.drift = static_cast<signed char>(static_cast<int>(random() % 21) - 10);
    for (TAxon& a : n.axon) a.effect = static_cast<signed char>(static_cast<int>(random() % 199) - 99);
    win->UpdateBrain();
    win->Flush();
  }
  ShowSized(fresh, WIDTH, HEIGHT);
  const QRect list(0, 195, WIDTH, HEIGHT - 195);
  EXPECT_EQ(win->Canvas().copy(list), fresh.Canvas().copy(list));
}

}  // namespace
