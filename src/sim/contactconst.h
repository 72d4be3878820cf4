#pragma once
// Constants of reproduction, death and contact between organisms and atoms.
#include <cstdint>

// Sporulating.
constexpr int SPORE_SITE_GAP = 10;          ///< the spore lands L + 10 cells south of the head
constexpr int FERTILISE_RADIUS_ALONE = 10;  ///< search radius for a spore when not mated
constexpr int FERTILISE_RADIUS_MATED = 10;  ///< ... plus 2 L when mated
constexpr int FERTILISE_STEP = 5;           ///< the search square grows by this, up to radius + 5

// Dropping atoms.
constexpr int MAX_DROP_DIGIT = 6;
constexpr int32_t ERASE_COST = 100;

/// |code XOR 20| on the 16-bit value of an atom code: the price or worth of that atom.
constexpr int32_t AtomWorth(int code) {
  const int v = static_cast<int16_t>(code) ^ 20;
  return v < 0 ? -v : v;
}

/// Metab paid for dropping digit n (1..6).
constexpr int32_t DropCost(int n) { return AtomWorth(-n) * 120 / 100; }

/// Energy gained by eating the atom with code c (-6..-1).
constexpr int32_t EatingGain(int c) { return AtomWorth(c) * 9 / 10; }

// Contact with organisms.
constexpr int16_t BLOCKED_DRIVE = -100;   ///< a drive friends have blocked
constexpr int ALLY_FRIENDLINESS = 5;      ///< friendlier together than this: allies

// Contact with atoms.
constexpr int TASTE_PER_CODE = 5;         ///< Taste input gained per (negative) atom code eaten
constexpr int WITHER_DRAW_PER_SEGMENT = 120;  ///< a held atom withers the segment when r(120 L) > energy

// Fights.
constexpr int FIGHT_FRIENDLINESS_BASE = 5;  ///< strength grows with 5 - friendliness
constexpr double SPIKE_CONTACT_DIVISOR = 100.0;
constexpr int32_t SPOILS_NUMERATOR = 9;     ///< the winner takes 9/10 of the loser's metab
constexpr int32_t SPOILS_DENOMINATOR = 10;
