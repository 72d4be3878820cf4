#include "lab/bodylayout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "sim/gui.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

/// Room for a body of MAX_SEGMENTS cells in any direction from its head.
constexpr int LAYOUT_SIDE = 2 * MAX_SEGMENTS + 1;

/// Keeps the last code and shape shown on each cell.
class TCellRecorder : public TBugGui {
 public:
  void ShowAtXY(int x, int y, signed char code) override { cells[{x, y}] = {code, PLAIN_VARIANT}; }
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) override {
    cells[{x, y}] = {code, variant};
  }
  std::map<std::pair<int, int>, std::pair<signed char, unsigned char>> cells;
};

}  // namespace

std::vector<TBodyCell> LayOutBody(const TSkeleton& plan) {
  TWorld world(LAYOUT_SIDE, LAYOUT_SIDE);
  TCellRecorder recorder;
  // A scratch organism that never joins the world's list: it only lays itself out and appears.
  TOrganism org(&world);
  *org.pSkeleton = plan;
  TSkeleton& body = *org.pSkeleton;
  body.pWorld = &world;
  body.GetSegment(0)->x = MAX_SEGMENTS;
  body.GetSegment(0)->y = MAX_SEGMENTS;
  while (body.IncrementCurrentLength() != 0) {
  }
  body.AppearRealligned();
  world.pGui = &recorder;
  org.Appear(1);
  world.pGui = nullptr;

  std::vector<TBodyCell> cells;
  int left = LAYOUT_SIDE, top = LAYOUT_SIDE;
  for (const auto& [at, shown] : recorder.cells) {
    left = std::min(left, at.first);
    top = std::min(top, at.second);
  }
  for (const auto& [at, shown] : recorder.cells)
    cells.push_back({at.first - left, at.second - top, shown.first, shown.second});
  return cells;
}
