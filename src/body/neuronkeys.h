#pragma once
// The keys to the motor and sensory neuron numbers, as the designer and the net window show them.

inline constexpr const char* MOTOR_KEY_CAPTION = "Key to Motor Neurons";
inline constexpr const char* MOTOR_KEY_TEXT =
    "1 Still, 2 East, 3 South, 4 West, 5 North, 6 Extend, 7 Push, 8 Spore, 9 Mate, 10 Anti-Mate, 11 Friendly, "
    "12 Unfriendly, 13 Erase, 14-19 Drop, 21-30 Signal Up, 31-40 Signal Down, 61-80 Joint muscles (odd headwards, "
    "even tailwards)";
inline constexpr const char* SENSORY_KEY_CAPTION = "Key to Sensory Neurons";
inline constexpr const char* SENSORY_KEY_TEXT =
    "20 Taste, 41 Metab, 42 Energy, 43 Rest, 44 Friendliness, 45 Length, 46 Spore Sense, 47-50 Border Sense (ESWN), "
    "51-58 Directional Hearing, 59 Total Sound, 60 Total Quiet, 81-100 Joint Displacements";
