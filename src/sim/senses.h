#pragma once
// Neuron numbers and limits of sensing, thinking and the motor effects of firing.
#include <cstdint>
#include <limits>

#include "body/bodyconst.h"

// Motor neurons.
constexpr int NEURON_STILL = 1;             ///< 1..5 drive Still, East, South, West, North
constexpr int NEURON_NORTH = 5;
constexpr int NEURON_EXTEND = 6;
constexpr int NEURON_PUSH = 7;
constexpr int NEURON_SPORE = 8;
constexpr int NEURON_MATE = 9;
constexpr int NEURON_ANTI_MATE = 10;
constexpr int NEURON_FRIENDLY = 11;
constexpr int NEURON_UNFRIENDLY = 12;
constexpr int NEURON_ERASE = 13;
constexpr int NEURON_FIRST_DROP = 14;       ///< 14..19 drop the digits 1..6
constexpr int NEURON_LAST_DROP = 19;
constexpr int NEURON_FIRST_SIGNAL_UP = 21;  ///< 21..30 raise signals 0..9
constexpr int NEURON_FIRST_SIGNAL_DOWN = 31;  ///< 31..40 lower signals 0..9
constexpr int NEURON_LAST_SIGNAL_DOWN = 40;
constexpr int LAST_JOINT_NEURON = 80;       ///< FIRST_JOINT_NEURON..80 are the joint muscles

// Sensory neurons.
constexpr int NEURON_TASTE = 20;
constexpr int NEURON_METAB = 41;
constexpr int NEURON_ENERGY = 42;
constexpr int NEURON_REST = 43;
constexpr int NEURON_FRIENDLINESS = 44;
constexpr int NEURON_LENGTH = 45;
constexpr int NEURON_SPORE_SENSE = 46;
constexpr int NEURON_BORDER_EAST = 47;
constexpr int NEURON_BORDER_SOUTH = 48;
constexpr int NEURON_BORDER_WEST = 49;
constexpr int NEURON_BORDER_NORTH = 50;
constexpr int NEURON_FIRST_HEARING = 51;    ///< 51..58 hear the sectors 0..7
constexpr int NEURON_TOTAL_SOUND = 59;
constexpr int NEURON_TOTAL_QUIET = 60;
constexpr int NEURON_FIRST_DISPLACEMENT = 81;  ///< 81 + 2j (pulled back), 82 + 2j (pushed on)
constexpr int FIRST_VISUAL_NEURON = 101;

// Signal levels a signal segment can show.
constexpr int MIN_SIGNAL = 1;
constexpr int MAX_SIGNAL = 8;

// Friendliness range.
constexpr int MIN_FRIENDLINESS = -10;
constexpr int MAX_FRIENDLINESS = 10;

// Neuron value ranges.
constexpr int MIN_EXCITATION = 0;
constexpr int MAX_EXCITATION = 100;
constexpr int MIN_SENSITIVITY = 0;
constexpr int MAX_SENSITIVITY = 100;
constexpr int MAX_DRIFT = 10;               ///< drift is kept in -10..10
constexpr int MAX_EFFECT = 99;              ///< axon effects are kept in -99..99
constexpr int EFFECT_UNIT = 50;             ///< effect / 50 is the factor of the multiplying axons

// Axon and dendrite types.
constexpr unsigned char CONN_DIRECT_EXCITATORY = 1;
constexpr unsigned char CONN_MODULATING_EXCITATORY = 2;
constexpr unsigned char CONN_DIRECT_INHIBITORY = 3;
constexpr unsigned char CONN_MODULATING_INHIBITORY = 4;
constexpr unsigned char AXON_EFFECT = 5;
constexpr unsigned char AXON_THRESHOLD = 6;
constexpr unsigned char AXON_DRIFT = 7;
constexpr unsigned char AXON_FLUX = 8;
constexpr unsigned char AXON_RESTORE = 9;

// Thinking.
constexpr int THINKING_STEPS = 5;
constexpr int DRAWS_PER_UPDATE = 2;         ///< noise and the restoring chance, every neuron, every step
constexpr int RANDOM_URGE_DRAWS = 4;        ///< spore, extend, friendliness, mate, without a brain

// Senses.
constexpr int HEARING_RANGE = 100;          ///< neighbourDistance from which nobody is heard
constexpr int32_t MAX_HEARD_DISTANCE = 10000;  ///< squared distance / 10 beyond which nobody is heard
constexpr int QUIET_INPUT = 100;
constexpr int BORDER_MARGIN = 50;           ///< cells within which a border is sensed
constexpr int SIGHT_RANGE = 99;             ///< cells along one ray
constexpr int SEEING_EYES = 2;              ///< only eyes 1 and 2 have visual neurons
constexpr int NEAR_SIGHT = 100;             ///< input of a thing seen at distance 0
constexpr int SIGHT_ANYTHING = 10;          ///< B + 10: how near anything is
constexpr int SIGHT_LIVING = 11;            ///< B + 11: 10 x code of a living segment
constexpr int SIGHT_ATOM = 12;              ///< B + 12: 10 x digit of an atom
constexpr int SOLID_CODE = 7;               ///< cells with |code| >= 7 end a ray
constexpr int CLICK_INPUT = 100;            ///< input set by exciting a neuron by hand

// Random urges of an organism without a brain: chance URGE_CHANCE in URGE_DRAW.
constexpr int URGE_DRAW = 200;
constexpr int URGE_CHANCE = 10;

/// A value as a neuron's 16-bit input. Sums and sensed values can exceed the field (a large reserve
/// over a small child share); they saturate so that a strong input never reads as a negative one.
inline int16_t SaturatedInput(int32_t value) {
  constexpr int32_t lo = std::numeric_limits<int16_t>::min();
  constexpr int32_t hi = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(value < lo ? lo : value > hi ? hi : value);
}
