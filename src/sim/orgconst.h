#pragma once
// Constants of an organism's state and of how it draws itself.

constexpr unsigned char SPRINTING = 3;  ///< `sprintMode` of an organism moving twice this moment
constexpr int MAX_SIGNAL_SHOWN = 9;     ///< signal segments past the ninth all show entry 9
constexpr int TAIL_GAP = 2;             ///< drops land this many cells beyond the tail
