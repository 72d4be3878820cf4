/*
 * Keeps the state that the brain windows draw from: map positions, marks, trace colours and last
 * excitations. The tables are sized once for count + 1 entries, so that a neuron's number is its
 * index. Each change of a mark rebuilds the ordered list that the EEG window walks.
 */
#include "view/netstructure.h"

#include "body/neuron.h"
#include "view/cellcolour.h"

namespace {

constexpr int MAP_LEFT = 20;
constexpr int MAP_TOP = 20;
constexpr int MAP_COLUMN = 15;
constexpr int MAP_ROW = 10;
constexpr int MAP_ROW_LENGTH = 25;

}  // namespace

QRgb TraceColour(int n) {
  switch (n) {
    case 1: return CELL_BLUE;
    case 2: return CELL_MAGENTA;
    case 3: return CELL_RED;
    case 4: return CELL_GREEN;
    case 5: return CELL_YELLOW;
    case 6: return CELL_LIGHT_GRAY;
    default: return CELL_GRAY;
  }
}

TNetStructure::TNetStructure(TNeuron** brain, int count, TOrganism* organism)
    : pBrain(brain), pOrganism(organism), positions(count + 1), lastExcitation(count + 1), traced(count + 1),
      traceColour(count + 1), neuronCount(static_cast<int16_t>(count)) {
  // Neuron 26 starts the second row: 25 % 25 = 0 and 25 / 25 = 1 give the point (20, 30).
  for (int i = 1; i <= count; ++i)
    positions[i] = TPoint(MAP_LEFT + MAP_COLUMN * ((i - 1) % MAP_ROW_LENGTH), MAP_TOP + MAP_ROW * ((i - 1) / MAP_ROW_LENGTH));
  // Neuron 1 is watched from the start, so it is marked too. It takes the last colour, which
  // leaves colour 1 for the first pick.
  if (count >= 1) {
    traced[1] = 1;
    traceColour[1] = TRACE_COLOURS;
  }
  ListMarked();
}

TNeuron* TNetStructure::Neuron(int n) const {
  if (!pBrain || n < 0 || n > neuronCount) return nullptr;
  return pBrain[n];
}

void TNetStructure::Mark(int n, unsigned char colour) {
  if (n < 0 || n > neuronCount) return;
  traceColour[n] = colour;
  Remark(n);
}

void TNetStructure::Remark(int n) {
  if (n < 0 || n > neuronCount) return;
  traced[n] = 1;
  // The EEG only follows marked neurons from moment to moment: a new trace starts from now.
  if (const TNeuron* neuron = Neuron(n)) lastExcitation[n] = neuron->excitation;
  ListMarked();
}

void TNetStructure::Unmark(int n, bool colour) {
  if (n < 0 || n > neuronCount) return;
  traced[n] = 0;
  if (colour) traceColour[n] = 0;
  ListMarked();
}

unsigned char TNetStructure::TakeNextColour() {
  const unsigned char colour = nextColour;
  // 1 becomes 2, and 6 becomes 6 % 6 + 1 = 1, so 0 is not handed out.
  nextColour = static_cast<unsigned char>(nextColour % TRACE_COLOURS + 1);
  return colour;
}

void TNetStructure::ListMarked() {
  marked.clear();
  for (int i = 1; i <= neuronCount; ++i)
    if (traced[i]) marked.push_back(i);
}
