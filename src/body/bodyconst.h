#pragma once
// Limits and numbering of bodies and brains.

constexpr int MAX_SEGMENTS = 20;   ///< chain positions of a skeleton
constexpr int MAX_JOINTS = 10;     ///< joints (bends with muscles) of a skeleton

constexpr int NEURONS_PER_SEGMENT = 25;
constexpr int MAX_NEURON = 400;
constexpr int BRAIN_SLOTS = MAX_NEURON + 1;  ///< neuron 0 (generic) .. 400
constexpr int FIRST_JOINT_NEURON = 61;
constexpr int LAST_NONVISUAL_NEURON = 100;  ///< 1..100 motor and sensory; visual neurons follow
constexpr int NEURONS_PER_EYE = 100;   ///< 4 directions x NEURONS_PER_SEGMENT
constexpr int NUM_AXONS = 10;
constexpr int NUM_DENDRITES = 10;

constexpr signed char MAX_TENSION = 9;     ///< joint tension runs -9..9
constexpr unsigned char NO_JOINT = 255;    ///< "no joint" from FindStrongestTension
constexpr int BODY_TEXT_RESERVE = 10;      ///< room kept at the end of the body text

// Shapes of a drawn body segment (how it joins its neighbours), for the close-up view.
// The plain shape is PLAIN_VARIANT (10).
constexpr unsigned char SHAPE_EAST = 0;        ///< joins east only
constexpr unsigned char SHAPE_EAST_SOUTH = 1;  ///< corner
constexpr unsigned char SHAPE_SOUTH = 2;
constexpr unsigned char SHAPE_WEST_SOUTH = 3;
constexpr unsigned char SHAPE_WEST = 4;
constexpr unsigned char SHAPE_WEST_NORTH = 5;
constexpr unsigned char SHAPE_NORTH = 6;
constexpr unsigned char SHAPE_EAST_NORTH = 7;
constexpr unsigned char SHAPE_HORIZONTAL = 8;  ///< joins east and west
constexpr unsigned char SHAPE_VERTICAL = 9;    ///< joins north and south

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
