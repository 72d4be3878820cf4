#include "sim/soundmap.h"

#include <algorithm>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/senses.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

namespace {

// Regions wide enough that a listener's reach of 316 cells spans a handful in each direction.
constexpr int REGION_SIZE = 64;

}  // namespace

unsigned char DirectionSector(int dx, int dy) {
  if (dx >= 0 && dy >= 0) return 2 * dy < dx ? 0 : (2 * dx < dy ? 2 : 1);
  if (dx <= 0 && dy >= 0) return 2 * dy < -dx ? 4 : (-2 * dx < dy ? 2 : 3);
  if (dx <= 0 && dy <= 0) return -2 * dy < -dx ? 4 : (-2 * dx < -dy ? 6 : 5);
  return -2 * dy < dx ? 0 : (2 * dx < -dy ? 6 : 7);
}

int TSoundMap::Column(int x) const { return std::clamp(x, 0, std::max(width, 1) - 1) / REGION_SIZE; }

int TSoundMap::Row(int y) const { return std::clamp(y, 0, std::max(height, 1) - 1) / REGION_SIZE; }

void TSoundMap::Build(const TWorld& world) {
  width = world.Width();
  height = world.Height();
  columns = Column(width - 1) + 1;
  rows = Row(height - 1) + 1;
  // Count the sounds of each region, then place them: a counting sort by region.
  std::vector<const TOrganism*> sounding;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor))
    if (!org->IsDead() && org->Head() && org->noise > 0) sounding.push_back(org);
  first.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
  auto regionOf = [&](const TOrganism* org) {
    return static_cast<std::size_t>(Row(org->Head()->y)) * columns + Column(org->Head()->x);
  };
  for (const TOrganism* org : sounding) ++first[regionOf(org) + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  const std::size_t n = sounding.size();
  xs.resize(n);
  ys.resize(n);
  noise.resize(n);
  who.resize(n);
  std::vector<int32_t> next(first.begin(), first.end() - 1);
  for (const TOrganism* org : sounding) {
    const std::size_t k = static_cast<std::size_t>(next[regionOf(org)]++);
    xs[k] = org->Head()->x;
    ys[k] = org->Head()->y;
    noise[k] = org->noise;
    who[k] = org;
  }
}

void TSoundMap::Hear(const TOrganism* listener, int x, int y, unsigned char* hearing) const {
  if (xs.empty()) return;
  // Beyond HEARING_REACH in either coordinate the distance is out of earshot.
  const int c0 = Column(x - HEARING_REACH), c1 = Column(x + HEARING_REACH);
  const int r0 = Row(y - HEARING_REACH), r1 = Row(y + HEARING_REACH);
  for (int r = r0; r <= r1; ++r) {
    // The regions c0..c1 of a row are one run of entries.
    const int32_t begin = first[static_cast<std::size_t>(r) * columns + c0];
    const int32_t end = first[static_cast<std::size_t>(r) * columns + c1 + 1];
    for (int32_t k = begin; k < end; ++k) {
      const int32_t dx = xs[k] - x, dy = ys[k] - y;
      const int32_t d = (dx * dx + dy * dy) / 10;
      if (d == 0 || d > MAX_HEARD_DISTANCE || who[k] == listener) continue;
      unsigned char& sum = hearing[DirectionSector(dx, dy)];
      sum = static_cast<unsigned char>(sum + noise[k] * 100 / d);
    }
  }
}
