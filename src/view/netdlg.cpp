/*
 * Draws a brain as a grid of circles joined by lines, lists one neuron's values below it, and
 * turns mouse clicks into watching, marking, exciting and inhibiting. A full redraw starts from an
 * empty window; after that UpdateBrain only asks for a later drawing, and FlushDrawing repeats
 * just the watched neuron. The watched number, the marks and the positions live in the
 * TNetStructure passed in, which the EEG window reads too, so a click here also changes what is
 * traced there.
 */
#include "view/netdlg.h"

#include <cstdio>
#include <cstdlib>

#include "body/neuron.h"
#include "body/neuronkeys.h"
#include "platform/formattext.h"
#include "platform/platformconst.h"
#include "sim/org.h"
#include "view/cellcolour.h"
#include "view/netstructure.h"
#include "view/watchplacement.h"

namespace {

constexpr int RADIUS = 5;  // a neuron's circle: the box from 5 before to 5 after its position
// Neighbours stand 15 pixels apart across and 10 down, so these boxes of 4 pixels either way do
// not overlap and a click matches one neuron at most. The mouse loops can therefore run on after a
// hit.
constexpr int HIT = 4;     // a click this near a neuron on both axes picks it

// Where the watched neuron's values go.
constexpr int LEFT_COLUMN = 20;
constexpr int RIGHT_COLUMN = 190;
// A map of up to 18 rows (450 neurons) ends above this: its last circles are centred at y 190 and
// reach down to 195.
constexpr int NUMBER_ROW = 200;
constexpr int FIRST_VALUE_ROW = 218;
constexpr int VALUE_ROW = 18;
// The value rows stand at 218, 236 and 254; starting at 282 instead of 272 leaves a gap of 10
// pixels before the connections.
constexpr int FIRST_CONNECTION_ROW = 282;

}  // namespace

std::vector<TNeuronText> WatchedNeuronTexts(const TNeuron& n, int number) {
  // The trailing spaces overwrite older, longer values.
  std::vector<TNeuronText> texts = {
      {LEFT_COLUMN, NUMBER_ROW, FormatText("Neuron Number: %d               ", number)},
      {LEFT_COLUMN, FIRST_VALUE_ROW, FormatText("Excitation: %-3d     ", n.excitation)},
      {RIGHT_COLUMN, FIRST_VALUE_ROW, FormatText("Threshold: %d        ", n.threshold)},
      {LEFT_COLUMN, FIRST_VALUE_ROW + VALUE_ROW, FormatText("Flux: %-3d           ", n.flux)},
      {RIGHT_COLUMN, FIRST_VALUE_ROW + VALUE_ROW, FormatText("Drift:  %d           ", n.drift)},
      {LEFT_COLUMN, FIRST_VALUE_ROW + 2 * VALUE_ROW,
       FormatText("Sensitivity: %d  (%d)     ", n.sensitivity, n.baseSensitivity)},
      {RIGHT_COLUMN, FIRST_VALUE_ROW + 2 * VALUE_ROW, FormatText("PFC: %d              ", n.postFireChange)},
  };
  // The left text of a row goes in before the right one. ShowTexts depends on this order to know
  // that a row's left text was just rewritten.
  for (int j = 0; j < NUM_AXONS; ++j) {
    const int y = FIRST_CONNECTION_ROW + VALUE_ROW * j;
    const TAxon& a = n.axon[j];
    texts.push_back({LEFT_COLUMN, y,
                     a.recipient ? FormatText("Axon %d -> %-3d (%d,%d)             ", j, a.recipient, a.type, a.effect)
                                 : FormatText("Axon %d ->                            ", j)});
    const TDendrite& d = n.dendrite[j];
    texts.push_back({RIGHT_COLUMN, y,
                     d.monitored ? FormatText("Dendrite %-3d -> %d (%d,%d)         ", j, d.monitored, d.type, d.response)
                                 : FormatText("Dendrite %d ->                         ", j)});
  }
  return texts;
}

TNetDlg::TNetDlg(TPlatform& platform, QWidget* parent, TNetStructure* structure)
    : TNetDlg(platform, parent, structure, "NET") {
  Place(SharedScreenArea(platform));
}

// Leaves the window unplaced, so that a derived window can choose its own place, as the EEG window
// does in its constructor.
TNetDlg::TNetDlg(TPlatform& platform, QWidget* parent, TNetStructure* structure, const std::string& title)
    : TCanvasWindow(platform, parent, title), pNetStructure(structure) {}

void TNetDlg::Place(const QRect& area) { PlaceAt(PlaceWatchingWindows(area).net); }

void TNetDlg::SetupWindow() {
  if (Showing()) PaintNow();
}

// The call is virtual: the EEG window repaints its own display through this same method.
void TNetDlg::Paint() { DrawBrainFromScratch(); }

// --- the brain shown ---

void TNetDlg::SetBrainAndOrg(TNeuron** brain, TOrganism* organism) {
  pNetStructure->pBrain = brain;
  pNetStructure->pOrganism = organism;
  DrawBrainFromScratch();
  // Set last, because the redraw may set a caption of its own, such as "No Brain", which this one
  // replaces.
  SetCaption("NEW ORGANISM");
}

void TNetDlg::ShowBrainDeath() {
  // What waited is drawn while the brain is still there.
  Flush();
  SetCaption("BRAIN DEATH");
  // The window is not cleared here. Its last picture stays until the next full redraw, which finds
  // no brain and leaves it empty.
  pNetStructure->pBrain = nullptr;
  pNetStructure->pOrganism = nullptr;
}

void TNetDlg::UpdateBrain() {
  if (!pNetStructure || !pNetStructure->pBrain || !Showing()) return;
  // A thinking brain reports ten times a moment; the screen shows the latest of them.
  DrawSoon();
}

// With no neuron watched the number is 0, which ShowNeuron turns away.
void TNetDlg::FlushDrawing() {
  if (pNetStructure && Showing()) ShowNeuron(pNetStructure->watchedNeuron);
}

// --- drawing ---

void TNetDlg::DrawBrainFromScratch() {
  if (!pNetStructure) return;
  {
    // The block ends this drawing context before DrawConnections and ShowNeuron open their own.
    TDC dc = ClientDC();
    dc.SelectPen(CELL_WHITE);
    dc.SelectBrush(CELL_WHITE);
    dc.Rectangle(0, 0, width(), height());
  }
  // The list was wiped with the rest of the window. If its texts were still remembered, ShowTexts
  // would take the unchanged ones as standing there and leave them blank.
  shownTexts.clear();
  if (!pNetStructure->pBrain) {
    SetCaption("No Brain");
    return;
  }
  // Connections come first so that the circles cover the line ends; the other way round, lines
  // would run across the circles.
  DrawConnections();
  for (int i = 1; i <= pNetStructure->neuronCount; ++i) ShowNeuron(i);
}

void TNetDlg::DrawConnections() {
  const TNetStructure& s = *pNetStructure;
  TDC dc = ClientDC();
  for (int i = 1; i <= s.neuronCount; ++i) {
    const TNeuron* neuron = s.Neuron(i);
    if (!neuron) continue;
    const TPoint from = s.positions[i];
    // Connections to numbers beyond the map have nowhere to go.
    dc.SelectPen(CELL_RED);
    for (const TAxon& axon : neuron->axon) {
      // A recipient of 0 means that the axon leads nowhere, as in the watched neuron's list.
      if (axon.recipient <= 0 || axon.recipient > s.neuronCount) continue;
      dc.MoveTo(from.x, from.y);
      dc.LineTo(s.positions[axon.recipient].x, s.positions[axon.recipient].y);
    }
    dc.SelectPen(CELL_BLUE);
    for (const TDendrite& dendrite : neuron->dendrite) {
      if (dendrite.monitored <= 0 || dendrite.monitored > s.neuronCount) continue;
      dc.MoveTo(from.x, from.y);
      dc.LineTo(s.positions[dendrite.monitored].x, s.positions[dendrite.monitored].y);
    }
  }
}

// Number 0 passes TNetStructure::Neuron but has no place on the map, so it is refused here.
void TNetDlg::ShowNeuron(int number) {
  if (!pNetStructure || number < 1 || number > pNetStructure->neuronCount) return;
  const TNetStructure& s = *pNetStructure;
  const TNeuron* neuron = s.Neuron(number);
  if (!neuron) return;
  const bool watched = number == s.watchedNeuron;
  QRgb fill = CELL_WHITE;
  // Tested before the mark, because SetWatchedNeuron also marks the neuron and its trace colour
  // would otherwise hide the black.
  if (watched) fill = CELL_BLACK;
  else if (s.traced[number]) fill = TraceColour(s.traceColour[number]);
  TDC dc = ClientDC();
  dc.SelectPen(CELL_BLACK);
  dc.SelectBrush(fill);
  const TPoint at = s.positions[number];
  dc.Ellipse(at.x - RADIUS, at.y - RADIUS, at.x + RADIUS, at.y + RADIUS);
  if (watched) ShowTexts(dc, WatchedNeuronTexts(*neuron, number));
}

// Texts are compared by index, which works because WatchedNeuronTexts returns the same number of
// texts in the same order for every neuron. After a clear the remembered texts are empty strings,
// which differ from all of these, so the whole list is written.
void TNetDlg::ShowTexts(TDC& dc, const std::vector<TNeuronText>& texts) {
  // The texts stand where they stood: only those that changed are written again, and the right
  // one of a row whenever the left one was, since the left one's background runs into it.
  shownTexts.resize(texts.size());
  int rewrittenRow = -1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TNeuronText& t = texts[i];
    // When the excitation at y 218 changes, the threshold beside it is written again too; a
    // changed threshold alone leaves the excitation untouched.
    const bool besideRewritten = t.x == RIGHT_COLUMN && t.y == rewrittenRow;
    if (shownTexts[i] == t.text && !besideRewritten) continue;
    dc.TextOut(t.x, t.y, t.text);
    shownTexts[i] = t.text;
    if (t.x == LEFT_COLUMN) rewrittenRow = t.y;
  }
}

// --- choosing and marking ---

void TNetDlg::SetWatchedNeuron(int number) {
  TNetStructure* s = pNetStructure;
  if (!s || !s->pBrain || number < 0 || number > s->neuronCount) return;
  s->watchedNeuron = static_cast<int16_t>(number);
  // A colour is taken on each call, also for 0 and for a neuron that is marked already. Marking 0
  // starts no trace, since the list of marked neurons begins at 1.
  s->Mark(number, s->TakeNextColour());
  SetCaption(number ? FormatText("Neuron Number: %d", number) : std::string("NET"));
  ShowNeuron(number);
}

bool TNetDlg::Hits(int i, QPoint point) const {
  const TPoint at = pNetStructure->positions[i];
  return std::abs(point.x() - at.x) <= HIT && std::abs(point.y() - at.y) <= HIT;
}

void TNetDlg::EvLButtonDown(unsigned int keys, QPoint point) {
  if (!pNetStructure) return;
  for (int i = 1; i <= pNetStructure->neuronCount; ++i) {
    if (!Hits(i, point)) continue;
    // Read before SetWatchedNeuron replaces it; the later ShowNeuron swaps that neuron's black for
    // its mark colour.
    const int previous = pNetStructure->watchedNeuron;
    SetWatchedNeuron(i);
    ShowNeuron(previous);
    TOrganism* org = pNetStructure->pOrganism;
    // Without an organism the click still picks the neuron, but there is nothing to excite or
    // inhibit.
    if (!org) continue;
    // Shift wins when both keys are held.
    if (keys & MK_SHIFT) org->Excite(i);
    else if (keys & MK_CONTROL) org->Inhibit(i);
    else continue;
    // The list shows the excitation just given, not the one before, also while time stands still.
    ShowNeuron(i);
  }
}

void TNetDlg::EvRButtonDown(unsigned int, QPoint point) {
  if (!pNetStructure) return;
  TNetStructure& s = *pNetStructure;
  for (int i = 1; i <= s.neuronCount; ++i) {
    if (!Hits(i, point)) continue;
    if (i == s.watchedNeuron) {
      // Watching ends first, so that the ShowNeuron below no longer takes this neuron for the
      // watched one and draws it white.
      SetWatchedNeuron(0);
      s.Unmark(i, true);
    } else if (s.traced[i]) {
      s.Unmark(i, false);
    } else {
      // The neuron gets back the colour it kept: one marked red turns white on one right click and
      // red on the next. If its colour was cleared when it stopped being watched, it comes back
      // gray, TraceColour's default.
      s.Remark(i);
    }
    ShowNeuron(i);
  }
}

void TNetDlg::EvMouseMove(unsigned int, QPoint point) {
  if (!pNetStructure || !pNetStructure->pBrain) return;
  for (int i = 1; i <= pNetStructure->neuronCount; ++i) {
    // A pruned neuron has a position but no circle, so pointing there reads as empty space.
    if (Hits(i, point) && pNetStructure->Neuron(i)) {
      SetCaption(FormatText("Cursor At: %d               ", i));
      return;
    }
  }
  SetCaption("NET");
}

void TNetDlg::EvRButtonDblClk(unsigned int, QPoint) { ShowKey(); }

void TNetDlg::ShowKey() {
  if (!pNetStructure) return;
  const bool sensory = pNetStructure->sensoryKeyNext;
  // The turn is passed on before the box opens, so a request made while it is open already gets
  // the other key.
  pNetStructure->sensoryKeyNext = !sensory;
  platform.MessageBox(this, sensory ? SENSORY_KEY_TEXT : MOTOR_KEY_TEXT,
                      sensory ? SENSORY_KEY_CAPTION : MOTOR_KEY_CAPTION, MB_OK);
}
