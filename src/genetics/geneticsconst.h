#pragma once
// Tuning constants of heredity: mutation odds, crossover, homology.

constexpr int PER_THOUSAND = 1000;
constexpr int PER_TEN_THOUSAND = 10000;
constexpr int DIGIT_VALUES = 10;         ///< r(10) draws a digit value

/// Per-thousand chance per copied digit that the jump mark moves to it.
constexpr int JUMP_MARK_CHANCE = 10;
/// A forward jump skips up to r(FORWARD_JUMP_RANGE) digits.
constexpr int FORWARD_JUMP_RANGE = 100;
/// Count given to the cursor's own digit when a forward jump walks ahead.
constexpr int FORWARD_JUMP_FIRST_COUNT = 2;

/// Digits compared when testing two strand positions for homology.
constexpr int HOMOLOGY_WINDOW = 4;
/// Added to the crossover frequency: crossovers never stop altogether.
constexpr int CROSSOVER_BASE_CHANCE = 2;

/// Frequencies (deletion, substitution, insertion, jump) of copies that have no parent's own.
constexpr int DEFAULT_DELETION_FREQ = 10;
constexpr int DEFAULT_SUBSTITUTION_FREQ = 20;
constexpr int DEFAULT_INSERTION_FREQ = 10;
constexpr int DEFAULT_JUMP_FREQ = 5;

/// Digits of the standard genome.
constexpr int STANDARD_GENOME_LENGTH = 648;
