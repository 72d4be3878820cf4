#pragma once
// The figures of a world that the headless runs print and the desktop's plots draw: one census
// of the living and the births and deaths since the census before.
#include <cstdint>
#include <string>

#include "sim/world.h"

/// Counters of deaths: causes 1..14 in their own entries, any other cause in entry 15.
constexpr int DEATH_COUNTERS = 16;
constexpr int OTHER_DEATHS = DEATH_COUNTERS - 1;
/// Kinds of grid cell counted: empty, grass, atoms 2..9, then living segments and spores.
constexpr int CELL_KINDS = 11;
constexpr int CELLS_LIVING = CELL_KINDS - 1;

/// The world at one moment, and what happened over the `span` moments before it.
struct TWorldSample {
  uint32_t moment = 0;
  uint32_t span = 0;  ///< moments since the sample before; births and deaths count over them
  int32_t population = 0;  ///< living organisms
  int32_t climate = 0;
  int32_t targetPopulation = 0;
  int32_t spores = 0;
  int32_t juveniles = 0;
  int32_t adults = 0;
  uint32_t asexualBirths = 0;
  uint32_t sexualBirths = 0;
  uint32_t deaths[DEATH_COUNTERS] = {};  ///< by cause; entry 0 unused
  double meanGeneration = 0;
  int32_t maxGeneration = 0;
  double meanGenomeLength = 0;
  int32_t species = 0;  ///< distinct names among the living
  int32_t cells[CELL_KINDS] = {};  ///< grid cells by kind: entry 0 empty, 1 grass, 2..9 atoms, then living
};

/// Takes samples of one world. Births and deaths are the world's counters less those of the
/// previous sample, so every birth and death falls in exactly one sample.
class TWorldStats {
 public:
  /// The world now. The first sample counts from the world's construction or the last Restart.
  TWorldSample Take(const TWorld& world);
  /// Counts the next sample's births and deaths from now (after a reset or another world).
  void Restart(const TWorld& world);

 private:
  TWorldCounters last;
  uint32_t lastMoment = 0;
};

/// The CSV header of the samples (no line end).
std::string StatsCsvHeader();
/// One CSV line of a sample (no line end), in the header's columns.
std::string StatsCsvLine(const TWorldSample& sample);
