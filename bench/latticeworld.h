#pragma once
// The populated worlds the world benchmarks measure: seed and climate fixed, grown standard
// organisms placed on a lattice, a few moments run so that every phase has work.
#include <cstdint>
#include <memory>

#include "files/extworld.h"
#include "sim/org.h"

/// A world of `side` x `side` with `count` standard organisms, hatched and fully extended.
inline std::unique_ptr<TExtWorld> LatticeWorld(int side, int count) {
  constexpr uint32_t SEED = 2024;
  constexpr int WARM_UP_MOMENTS = 20;
  auto world = std::make_unique<TExtWorld>(side, side);
  world->Random().Seed(SEED);
  world->climateMode = CLIMATE_FIXED;
  world->climate = 100;
  world->mutationRate = 5;
  world->targetPopulation = static_cast<int16_t>(count);
  world->FrameNines(1);
  auto genome = world->MakeStandardGenome();
  int perRow = 1;
  while (perRow * perRow < count) ++perRow;
  const int spacing = (side - 20) / perRow;
  for (int i = 0; i < count; ++i) {
    TPoint p(10 + spacing * (i % perRow) + spacing / 2, 10 + spacing * (i / perRow) + spacing / 2);
    TOrganism* org = world->RegrowOrganism(*genome, p, MAX_SEGMENTS, true);
    if (org) org->metab = 20000;
  }
  for (int i = 0; i < WARM_UP_MOMENTS; ++i) world->ProcessOneMoment(0);
  return world;
}
