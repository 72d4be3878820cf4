#pragma once
// The sounds of a moment: where the sounding organisms are and how loud, in arrays by region of
// the grid, so that hearing reads a few runs of arrays instead of following a pointer to every
// neighbour.
#include <cstddef>
#include <cstdint>
#include <vector>

class TOrganism;
class TWorld;

/// The sector 0..7 (east, then clockwise with y growing southward) in which (dx, dy) lies, as
/// seen from (0, 0); a point on an axis or a diagonal belongs to that axis or diagonal, (0, 0) to 1.
unsigned char DirectionSector(int dx, int dy);

/// The organisms that make a sound (alive, with a head, `noise` above 0) and where their heads
/// are. Made again each moment before hearing; it then changes nothing while threads read it.
class TSoundMap {
 public:
  /// A sound: where its maker's head is, how loud (0: silent, not taken), and who makes it.
  struct TSound {
    int16_t x = 0;
    int16_t y = 0;
    unsigned char noise = 0;
    const TOrganism* who = nullptr;
  };

  /// What `org` sounds now: silent unless it is alive, has a head and makes a noise.
  static TSound SoundOf(const TOrganism& org);
  /// Takes the sounds of `world`'s organisms as they are now.
  void Build(const TWorld& world);
  /// Takes the `count` sounds given, found in list order, on a grid of `width` x `height`.
  void Build(int width, int height, const TSound* sounds, std::size_t count);
  /// Adds to `hearing` (8 sectors) what an organism at (x, y) hears of every sound but its own
  /// (`listener`): noise x 100 / d in the sector of the source, d being the squared distance / 10,
  /// for d from 1 to 10000; each sum taken in 8 bits.
  void Hear(const TOrganism* listener, int x, int y, unsigned char* hearing) const;

 private:
  int Column(int x) const;
  int Row(int y) const;

  int columns = 0;
  int rows = 0;
  int width = 0;
  int height = 0;
  // Region by region, row by row: the sounds of region b are entries first[b] .. first[b + 1] - 1.
  std::vector<int32_t> first;
  std::vector<int16_t> xs;
  std::vector<int16_t> ys;
  std::vector<unsigned char> noise;
  std::vector<const TOrganism*> who;
};
