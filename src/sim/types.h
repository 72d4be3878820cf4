#pragma once
// Shared value types and constants of the simulation core.
#include <cstdint>

/// A grid point, as the display layer passes it to the core.
struct TPoint {
  int16_t x = 0;
  int16_t y = 0;
  TPoint() = default;
  TPoint(int px, int py) : x(static_cast<int16_t>(px)), y(static_cast<int16_t>(py)) {}
};

/// A rectangle of grid cells; `right` and `bottom` are inclusive where a service says so.
struct TRect {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  TRect() = default;
  TRect(int l, int t, int r, int b)
      : left(static_cast<int16_t>(l)), top(static_cast<int16_t>(t)),
        right(static_cast<int16_t>(r)), bottom(static_cast<int16_t>(b)) {}
};

// Directions; the same numbers serve as motor neurons, skeleton headings and border sides.
constexpr unsigned char STILL = 1;
constexpr unsigned char RIGHT = 2;  // east, x+1
constexpr unsigned char DOWN = 3;   // south, y+1
constexpr unsigned char LEFT = 4;   // west, x-1
constexpr unsigned char UP = 5;     // north, y-1

// Cell codes.
constexpr signed char CELL_EMPTY = 0;
constexpr signed char CELL_GRASS = -1;
constexpr signed char CELL_WALL = -9;
constexpr signed char CELL_SPORE = 9;
constexpr unsigned char PLAIN_VARIANT = 10;  // a cell drawn without a shape

/// `stage` of an organism once it has died.
constexpr signed char DEAD = -1;

/// Averages v into a field: (field + v) / 2, truncated toward zero.
constexpr int Average(int field, int v) { return (field + v) / 2; }
