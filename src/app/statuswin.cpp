/*
 * Turns the watched organism's figures into placed texts and shows them in a tool window.
 * StatusLines and StatusCaption read the world and return plain data, while the window only keeps
 * the lines given to SetLines and draws them. Painting therefore never touches the world, and the
 * figures stay as they were until SetLines is called again.
 */
#include "app/statuswin.h"

#include <QPainter>
#include <cstdio>

#include "files/extworld.h"
#include "platform/formattext.h"
#include "platform/platform.h"
#include "sim/org.h"
#include "view/placement.h"

namespace {

constexpr int STATUS_HEIGHT = 200;
constexpr int TOOL_BAR_ROOM = 32;
constexpr int BODY_DOTS = 73;
constexpr unsigned char BODY_TEXT_CHARS = 100;

}  // namespace

// Codes outside 1 to 6, zero and negative ones included, give the "Unknown" text. The results are
// string literals, so the caller has nothing to free.
const char* OriginText(int origin) {
  switch (origin) {
    case 1: return "Origin: Local Orphan ";
    case 2: return "Origin: Local asexual spore";
    case 3: return "Origin: Local sexual spore ";
    case 4: return "Origin: Internet Orphan ";
    case 5: return "Origin: Internet asexual spore";
    case 6: return "Origin: Internet sexual spore ";
    default: return "Origin: Unknown ................";
  }
}

std::vector<TStatusLine> StatusLines(TExtWorld& world) {
  long metab = 0, energy = 0, generation = 0;
  signed char friendliness = 0;
  int rest = 0;
  unsigned long metabDiv = 0, metabChild = 0;
  unsigned char insertion = 0, deletion = 0, substitution = 0, crossover = 0;
  char origin = 0;
  // One byte longer than the length passed to GetStatus and zeroed, so a body that fills all 100
  // characters still ends in a zero.
  char body[BODY_TEXT_CHARS + 1] = {};
  if (!world.GetStatus(&metab, &energy, &friendliness, &rest, &metabDiv, &metabChild, &insertion, &deletion,
                       &substitution, &crossover, &generation, &origin, body, BODY_TEXT_CHARS))
    return {};
  // The dots and the body share the corner (5, 130), so their order matters: a body narrower than
  // the dots leaves the rest of them visible to its right.
  return {
      {5, 5, FormatText("Metab: %li       ", metab)},
      {150, 5, FormatText("Energy: %li      ", energy)},
      {5, 30, FormatText("Friendliness: %i      ", friendliness)},
      {150, 30, FormatText("Rest: %i       ", rest)},
      {5, 55, FormatText("Metab-div: %lu       ", metabDiv)},
      {150, 55, FormatText("Metab-child: %lu       ", metabChild)},
      {5, 80, FormatText("Mutation rates: [%i:%i:%i:%i]           ", insertion, deletion, substitution, crossover)},
      {5, 105, OriginText(static_cast<unsigned char>(origin))},
      {5, 130, std::string(BODY_DOTS, '.')},
      {5, 130, body},
  };
}

std::string StatusCaption(TExtWorld& world) {
  char name[NAME_SIZE] = {};
  const TOrganism* watched = world.GetWatchedOrg(name);
  std::string caption = name;
  // Generations 0 and 1 add nothing to the name; 3 adds "  [generation 3]".
  if (watched && watched->generation > 1) caption += FormatText("  [generation %i]", static_cast<int>(watched->generation));
  return caption;
}

TStatusWin::TStatusWin(QWidget* frame, TPlatform& platform, const QWidget* closeUp) : QWidget(frame) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Status of Selected Organism");
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole window
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (closeUp) {
    // Not shown yet, this window has no frame of the window manager's to measure: it takes the
    // close-up's client corner, so that the two frames line up.
    const QRect client = closeUp->geometry();
    // If the close-up's frame adds 30 pixels in height, the client area here becomes 200 - 30 =
    // 170 high, which makes 200 in all once a frame of the same height is added.
    const int decoration = closeUp->frameGeometry().height() - client.height();
    setGeometry(QRect(client.topLeft(), QSize(client.width(), STATUS_HEIGHT - decoration)));
    return;
  }
  const QRect screen = ScreenArea(platform);
  const int caption = platform.GetSystemMetrics(SM_CYCAPTION);
  SetOuterGeometry(*this, QRect(screen.left(), screen.top() + caption + TOOL_BAR_ROOM, screen.width() / 2, STATUS_HEIGHT));
}

void TStatusWin::SetLines(std::vector<TStatusLine> newLines) {
  // update() only schedules a paint, so several calls before the event loop runs can end in a
  // single repaint.
  lines = std::move(newLines);
  update();
}

void TStatusWin::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Each text paints its own background, so the body covers the dots beneath it.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);
  painter.setPen(Qt::black);
  // drawText takes the baseline, while a line's y is its top: with an ascent of 12, a line at y 5
  // is drawn at baseline 17.
  const int ascent = painter.fontMetrics().ascent();
  for (const TStatusLine& line : lines) painter.drawText(line.x, line.y + ascent, QString::fromStdString(line.text));
}
