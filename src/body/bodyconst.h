#pragma once
// Limits and numbering of bodies and brains.

constexpr int MAX_SEGMENTS = 20;   ///< chain positions of a skeleton
constexpr int MAX_JOINTS = 10;     ///< joints (bends with muscles) of a skeleton

constexpr int NEURONS_PER_SEGMENT = 25;
constexpr int MAX_NEURON = 400;
constexpr int BRAIN_SLOTS = MAX_NEURON + 1;  ///< neuron 0 (generic) .. 400
constexpr int FIRST_JOINT_NEURON = 61;
constexpr int NUM_AXONS = 10;
constexpr int NUM_DENDRITES = 10;

// Segment types.
constexpr unsigned char SEG_SKIN = 1;
constexpr unsigned char SEG_EYE = 2;
constexpr unsigned char SEG_DIGESTIVE = 3;
constexpr unsigned char SEG_SPIKE = 4;
constexpr unsigned char SEG_SIGNAL = 5;
constexpr unsigned char SEG_ARMOUR = 6;
constexpr unsigned char SEG_RIGHT_TURN = 7;
constexpr unsigned char SEG_LEFT_TURN = 8;
constexpr unsigned char SEG_SPORE = 9;

constexpr bool IsBend(unsigned char type) { return type == SEG_RIGHT_TURN || type == SEG_LEFT_TURN; }
constexpr bool IsBodySegment(unsigned char type) { return type >= SEG_SKIN && type <= SEG_ARMOUR; }
