#pragma once
// The environment record put into effect: what the start-up and the environment dialog's OK do
// to the world, shared by the desktop app and the headless runner.
#include "files/options.h"

class TExtWorld;

/// Copies the environment settings into `world`, in this order: climate, difficulty, mutation
/// rate (at most 100), target population and the last population with it, climate mode
/// (unchanged when no mode is set), use-defaults; then draws or clears the frame of nines.
/// Text that is not a number reads as 0.
void ApplyEnvOptionsToWorld(const TEnvOptionsBuffer& env, TExtWorld& world);

/// The start population of the record (0 when its text is not a number).
int StartPopulationOf(const TEnvOptionsBuffer& env);
