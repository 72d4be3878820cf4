#pragma once
// Constants of spatial searches, new spores and locomotion.
#include <cstdint>

// --- spatial index ---
constexpr int HEAD_BUCKET_SIZE = 32;     ///< cells per side of one bucket of the head index
/// No grown segment lies farther from its head than this (20 positions), plus the one-cell
/// margin of touching: every search for bodies near a point looks this far around it.
constexpr int BODY_REACH = 21;
constexpr int MAX_HEARD_SQUARED = 100009;  ///< squared distance / 10 is at most 10000
constexpr int HEARING_REACH = 316;         ///< the largest |dx| with dx * dx <= MAX_HEARD_SQUARED
constexpr int NEAREST_FIRST_REACH = 32;   ///< first search square of a nearest-neighbour measurement

// --- world services ---
constexpr int CROWD_TEST_RADIUS = 5;     ///< IsCrowdedAtXY looks at an 11 x 11 square
constexpr int SHOW_MARGIN = 20;          ///< ShowOrgsWithin widens the rectangle by this

// --- new spores ---
constexpr int SPORE_METAB_NUMERATOR = 9;  ///< a spore gets 9/10 of its parent's metabChild
constexpr int SPORE_METAB_DENOMINATOR = 10;
// Mutation frequencies for a spore made without a parent (deletion, substitution, insertion, jump).
constexpr int ORPHAN_DELETION_FREQ = 10;
constexpr int ORPHAN_SUBSTITUTION_FREQ = 20;
constexpr int ORPHAN_INSERTION_FREQ = 10;
constexpr int ORPHAN_JUMP_FREQ = 5;

// --- locomotion ---
constexpr int DIRECTION_DRAW = 50;       ///< a random direction is r(50) mod 5 + 1
constexpr int NUM_DIRECTIONS = 5;        ///< Still, East, South, West, North
constexpr int SPRINT_DRIVE = 100;        ///< a drive above this buys a sprint with its excess
constexpr unsigned char SPRINT_TOO_TIRED = 2;  ///< `sprintMode` when a drive asked for a sprint in vain
constexpr int16_t RESTED = 100;          ///< above it an organism always has the strength to go on
constexpr int TIRED_DRAW = 100;          ///< a tired organism goes on when r(100) < rest
constexpr int32_t ENERGY_FLOOR = 100;    ///< energy is kept at or above 100 L...
constexpr int32_t ENERGY_CEILING = 2000; ///< ...and at or below 2000 L
constexpr int32_t METAB_BURNT = 10;      ///< metab burnt per L to refill energy...
constexpr int32_t ENERGY_GAINED = 7;     ///< ...energy gained per L
constexpr int32_t METAB_STORED = 9;      ///< metab stored per L from surplus energy...
constexpr int32_t ENERGY_STORED = 10;    ///< ...energy spent per L
constexpr int32_t METAB_CAP = 50000;     ///< metab is capped at 50000 L
constexpr unsigned char SPORE_AGE_MAX = 100;
constexpr int ALLY_FADE = 10;            ///< allyMetab loses a tenth per move
constexpr int16_t REST_BRISK = 500;      ///< below it rest grows by 5 a still moment, else by 2
constexpr int16_t REST_GAIN_LOW = 5;
constexpr int16_t REST_GAIN_HIGH = 2;
constexpr int16_t REST_MAX = 1000;
constexpr int NOISE_PER_LENGTH = 5;      ///< noise after a move is 5 L
constexpr int EXTEND_COST_KEY = 20;      ///< a segment of type t costs abs(t ^ 20) x 120 / 100
constexpr int EXTEND_COST_PERCENT = 120;
constexpr int16_t FROZEN_SKELETON = 3;
constexpr int16_t RUBBERY_SKELETON = 4;
/// Tension that makes a bend move, by skeleton type (mobile, slightly stiff, very stiff,
/// frozen: never, rubbery).
constexpr int WRIGGLE_THRESHOLD[] = {2, 5, 10, 0, 2};
