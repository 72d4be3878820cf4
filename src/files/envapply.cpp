/*
 * Turns the text fields and flags of an environment record into a world's settings; the start
 * population is returned to the caller instead of being stored in the world.
 */
#include "files/envapply.h"

#include <algorithm>
#include <cstdlib>

#include "files/extworld.h"

namespace {

int16_t NumberOf(const char* text) { return static_cast<int16_t>(std::atoi(text)); }

}  // namespace

void ApplyEnvOptionsToWorld(const TEnvOptionsBuffer& env, TExtWorld& world) {
  world.climate = NumberOf(env.climateText);
  world.difficulty = NumberOf(env.difficultyText);
  // Naming int16_t makes both arguments of min one type; a typed 250 is stored as
  // MAX_MUTATION_RATE.
  world.mutationRate = std::min<int16_t>(NumberOf(env.mutationRateText), MAX_MUTATION_RATE);
  world.targetPopulation = NumberOf(env.targetPopText);
  world.lastPopulation = world.targetPopulation;
  // The first flag found set wins: automatic goes before fixed, and fixed before seasonal.
  if (env.climateAutomatic) world.climateMode = CLIMATE_AUTOMATIC;
  else if (env.climateFixed) world.climateMode = CLIMATE_FIXED;
  else if (env.climateSeasonal) world.climateMode = CLIMATE_SEASONAL;
  world.useDefaults = env.useDefaults;
  world.FrameNines(env.frameWithNines);
}

int StartPopulationOf(const TEnvOptionsBuffer& env) { return std::atoi(env.startPopText); }
