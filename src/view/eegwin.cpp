#include "view/eegwin.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "body/neuron.h"
#include "platform/platformconst.h"
#include "view/cellcolour.h"
#include "view/netstructure.h"
#include "view/watchplacement.h"

namespace {

constexpr int MARGIN = 5;          // left of the bars when the display is narrower than the brain
constexpr int TOP = 15;            // top of both displays
constexpr int BASE = 115;          // their baseline
constexpr int FULL_SCALE = 100;    // excitation at the top of a bar
constexpr int STEP = 5;            // pixels the traces move per update
constexpr int BAND_GAP = 6;        // the band starts this far ahead of the pen
constexpr int BAND_WIDTH = 20;

}  // namespace

TEEGWin::TEEGWin(TPlatform& platform, QWidget* parent, TNetStructure* structure)
    : TNetDlg(platform, parent, structure, "EEG") {
  Place(SharedScreenArea(platform));
}

void TEEGWin::Place(const QRect& area) { PlaceAt(PlaceWatchingWindows(area).eeg); }

// --- layout ---

void TEEGWin::DrawBrainFromScratch() {
  if (!pNetStructure) return;
  TNetStructure& s = *pNetStructure;
  const int w = width();
  s.barLeft = static_cast<int16_t>(s.neuronCount < w ? (w - s.neuronCount) / 2 : MARGIN);
  s.barTop = TOP;
  s.barBase = BASE;
  s.traceTop = TOP;
  s.traceBase = BASE;
  s.traceLeft = s.traceX = static_cast<int16_t>(s.barLeft + 1);
  s.traceRight = static_cast<int16_t>(w - s.barLeft - 1);
  {
    TDC dc = ClientDC();
    dc.SelectPen(CELL_BLACK);
    dc.SelectBrush(CELL_WHITE);
    if (barMode) dc.Rectangle(s.barLeft - 1, s.barTop - 1, w - s.barLeft + 1, s.barBase + 2);
    else dc.Rectangle(s.traceLeft - 1, s.traceTop - 1, s.traceRight + 1, s.traceBase + 2);
  }
  // The box is white inside: nothing for the band to blank.
  ink.assign(static_cast<std::size_t>(std::max(w, 0)) + 1, TInk{INT_MAX, INT_MIN});
  if (!s.pBrain) SetCaption("No Brain");
  else UpdateBrain();
}

// --- updates ---

void TEEGWin::UpdateBrain() {
  if (!pNetStructure || !pNetStructure->pBrain) return;
  TNetStructure& s = *pNetStructure;
  if (!Showing()) {
    // Nothing is drawn, but a trace shown again starts from where its neuron is now.
    for (int m : s.Marked())
      if (const TNeuron* n = s.Neuron(m)) s.lastExcitation[m] = n->excitation;
    return;
  }
  SetTitleFor(s.watchedNeuron);
  if (barMode) {
    for (int m : s.Marked())
      if (const TNeuron* n = s.Neuron(m)) s.lastExcitation[m] = n->excitation;
    // Bars show the latest state only: they are drawn once per screen update.
    DrawSoon();
    return;
  }
  UpdateTraces();
  s.traceX = static_cast<int16_t>(s.traceX + STEP);
  if (s.traceX + STEP > s.traceRight) s.traceX = s.traceLeft;
}

void TEEGWin::FlushDrawing() {
  if (!barMode || !Showing()) return;
  for (int i = 1; pNetStructure && i <= pNetStructure->neuronCount; ++i) ShowNeuron(i);
}

void TEEGWin::SetTitleFor(int watched) {
  // Ten updates a moment: the text is only made again when something else changed the title.
  if (watched == titled && Caption() == title) return;
  char text[40];
  if (watched) std::snprintf(text, sizeof text, "Neuron Number: %d", watched);
  else std::snprintf(text, sizeof text, "EEG");
  titled = watched;
  title = text;
  SetCaption(title);
}

void TEEGWin::UpdateTraces() {
  // Of all neurons only the marked ones draw, and the band is blanked in turn with them:
  // at the watched neuron's turn, or at every neuron's turn when none is watched.
  const TNetStructure& s = *pNetStructure;
  const int watched = s.watchedNeuron;
  const bool watchedExists = watched >= 1 && s.Neuron(watched);
  TDC dc = ClientDC();
  bool blanked = false;
  int lastDrawn = 0;
  for (int m : s.Marked()) {
    const TNeuron* neuron = s.Neuron(m);
    if (!neuron) continue;
    if (!watchedExists || (!blanked && m >= watched)) {
      BlankBand(dc);
      blanked = true;
    }
    Trace(dc, m, s.lastExcitation[m], neuron->excitation);
    pNetStructure->lastExcitation[m] = neuron->excitation;
    lastDrawn = m;
  }
  if (watchedExists) {
    if (!blanked) BlankBand(dc);
    return;
  }
  for (int i = lastDrawn + 1; i <= s.neuronCount; ++i) {
    if (s.Neuron(i)) {
      BlankBand(dc);
      return;
    }
  }
}

// --- one neuron ---

bool TEEGWin::BlanksBand(int number) const {
  const int watched = pNetStructure->watchedNeuron;
  return number == watched || watched == 0 || !pNetStructure->Neuron(watched);
}

void TEEGWin::ShowNeuron(int number) {
  if (!pNetStructure || number < 0 || number > pNetStructure->neuronCount) return;
  TNetStructure& s = *pNetStructure;
  const TNeuron* neuron = s.Neuron(number);
  if (!neuron) return;
  const int e = neuron->excitation;
  const int p = s.lastExcitation[number];
  s.lastExcitation[number] = static_cast<int16_t>(e);
  TDC dc = ClientDC();
  if (barMode) {
    ShowBar(dc, number, e, neuron->threshold);
    return;
  }
  if (BlanksBand(number)) BlankBand(dc);
  if (s.traced[number]) Trace(dc, number, p, e);
}

void TEEGWin::ShowBar(TDC& dc, int number, int e, int t) {
  const TNetStructure& s = *pNetStructure;
  const int x = s.barLeft + number;
  dc.SelectPen(CELL_BLACK);
  dc.MoveTo(x, s.barBase);
  dc.LineTo(x, s.barBase - e);
  dc.SelectPen(CELL_WHITE);
  dc.LineTo(x, s.barBase - FULL_SCALE);
  dc.SetPixel(x, s.barBase - t, t < e ? CELL_WHITE : CELL_GRAY);
}

void TEEGWin::BlankBand(TDC& dc) {
  const TNetStructure& s = *pNetStructure;
  dc.SelectPen(CELL_WHITE);
  int column = s.traceX + BAND_GAP;
  for (int k = 0; k < BAND_WIDTH; ++k) {
    if (++column >= s.traceRight) column = s.traceLeft;
    if (column < 0 || column >= static_cast<int>(ink.size())) continue;
    TInk& drawn = ink[static_cast<std::size_t>(column)];
    // The band's line runs from the baseline up to, not including, the top.
    const int bottom = std::min(drawn.bottom, static_cast<int>(s.traceBase));
    const int top = std::max(drawn.top, s.traceTop + 1);
    drawn = TInk{INT_MAX, INT_MIN};
    if (top > bottom) continue;
    dc.MoveTo(column, bottom);
    dc.LineTo(column, top - 1);
  }
}

void TEEGWin::Trace(TDC& dc, int number, int from, int to) {
  const TNetStructure& s = *pNetStructure;
  dc.SelectPen(number == s.watchedNeuron ? CELL_BLACK : TraceColour(s.traceColour[number]));
  const int x = s.traceX;
  dc.MoveTo(x, s.traceBase - from);
  dc.LineTo(x + STEP, s.traceBase - to);
  dc.MoveTo(x, s.traceBase - from - 1);
  dc.LineTo(x + STEP, s.traceBase - to - 1);
  // A steep line reaches the column of its end point too.
  Inked(x, x + STEP + 1, s.traceBase - std::max(from, to) - 1, s.traceBase - std::min(from, to));
}

void TEEGWin::Inked(int left, int right, int top, int bottom) {
  for (int c = std::max(left, 0); c < right && c < static_cast<int>(ink.size()); ++c) {
    TInk& drawn = ink[static_cast<std::size_t>(c)];
    drawn.top = std::min(drawn.top, top);
    drawn.bottom = std::max(drawn.bottom, bottom);
  }
}

// --- mouse ---

void TEEGWin::EvLButtonDown(unsigned int, QPoint) {
  barMode = barMode ? 0 : 1;
  DrawBrainFromScratch();
}

void TEEGWin::EvRButtonDown(unsigned int, QPoint) {}

void TEEGWin::EvMouseMove(unsigned int, QPoint) {}
