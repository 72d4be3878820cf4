/*
 * Gathers the audible organisms into parallel arrays sorted by square region of the grid, then
 * sums for one listener what reaches it from each of eight directions. Building counts the sounds
 * per region and places them so that neighbouring regions of a row lie next to each other. Hearing
 * then scans one contiguous run per row of regions and applies the exact distance test to each
 * entry. A map must be built before it yields any sound, and it holds the positions of that moment
 * until it is built again.
 */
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

// Each branch handles one quadrant and compares slopes without dividing: a point belongs to the
// axis when one offset is more than twice the other, else to the diagonal. So (10, 4) gives 0,
// since 8 < 10, while (10, 5) gives 1.
unsigned char DirectionSector(int dx, int dy) {
  if (dx >= 0 && dy >= 0) return 2 * dy < dx ? 0 : (2 * dx < dy ? 2 : 1);
  if (dx <= 0 && dy >= 0) return 2 * dy < -dx ? 4 : (-2 * dx < dy ? 2 : 3);
  if (dx <= 0 && dy <= 0) return -2 * dy < -dx ? 4 : (-2 * dx < -dy ? 6 : 5);
  return -2 * dy < dx ? 0 : (2 * dx < -dy ? 6 : 7);
}

// Coordinates off the grid count as its border, so a search may reach past the edge. The max keeps
// the clamp's bounds in order when the width is 0.
int TSoundMap::Column(int x) const { return std::clamp(x, 0, std::max(width, 1) - 1) / REGION_SIZE; }

int TSoundMap::Row(int y) const { return std::clamp(y, 0, std::max(height, 1) - 1) / REGION_SIZE; }

TSoundMap::TSound TSoundMap::SoundOf(const TOrganism& org) {
  const TSkelSegment* head = org.Head();
  if (org.IsDead() || !head || org.noise == 0) return {};
  return {head->x, head->y, org.noise, &org};
}

void TSoundMap::Build(const TWorld& world) {
  std::vector<TSound> sounds;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    const TSound sound = SoundOf(*org);
    if (sound.noise > 0) sounds.push_back(sound);
  }
  Build(world.Width(), world.Height(), sounds.data(), sounds.size());
}

void TSoundMap::Build(int gridWidth, int gridHeight, const TSound* sounds, std::size_t count) {
  width = gridWidth;
  height = gridHeight;
  // Column and Row read width and height, so both must be set first. A width of 130 gives
  // Column(129) + 1 = 3 columns.
  columns = Column(width - 1) + 1;
  rows = Row(height - 1) + 1;
  // Count the sounds of each region, then place them: a counting sort by region.
  first.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
  auto regionOf = [&](const TSound& sound) {
    return static_cast<std::size_t>(Row(sound.y)) * columns + Column(sound.x);
  };
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (sounds[i].noise == 0) continue;
    // Counting one place further on makes the running sum below turn first[b] into the start of
    // region b: counts 2, 0, 3 become 0, 2, 2, 5.
    ++first[regionOf(sounds[i]) + 1];
    ++n;
  }
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  xs.resize(n);
  ys.resize(n);
  noise.resize(n);
  who.resize(n);
  // A copy of the starts advances as entries are placed, leaving `first` intact for Hear.
  std::vector<int32_t> next(first.begin(), first.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const TSound& sound = sounds[i];
    if (sound.noise == 0) continue;
    const std::size_t k = static_cast<std::size_t>(next[regionOf(sound)]++);
    xs[k] = sound.x;
    ys[k] = sound.y;
    noise[k] = sound.noise;
    who[k] = sound.who;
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
    // The start of the region after c1 ends the run, even when that region opens the next row; the
    // extra last entry of `first` serves the last region.
    const int32_t end = first[static_cast<std::size_t>(r) * columns + c1 + 1];
    for (int32_t k = begin; k < end; ++k) {
      const int32_t dx = xs[k] - x, dy = ys[k] - y;
      const int32_t d = (dx * dx + dy * dy) / 10;
      // Skipping d == 0 also prevents a division by zero below; it silences sources whose squared
      // distance is under 10, such as one 3 cells straight east.
      if (d == 0 || d > MAX_HEARD_DISTANCE || who[k] == listener) continue;
      unsigned char& sum = hearing[DirectionSector(dx, dy)];
      // The sum wraps at 256: 200 plus 100 leaves 44.
      sum = static_cast<unsigned char>(sum + noise[k] * 100 / d);
    }
  }
}
