#pragma once
// The colour of every cell code on the world map, shared by the map and the close-up pictures.
#include <QRgb>

constexpr QRgb CELL_BLACK = qRgb(0, 0, 0);
constexpr QRgb CELL_GRAY = qRgb(128, 128, 128);
constexpr QRgb CELL_LIGHT_GRAY = qRgb(192, 192, 192);
constexpr QRgb CELL_WHITE = qRgb(255, 255, 255);
constexpr QRgb CELL_BLUE = qRgb(0, 0, 255);
constexpr QRgb CELL_RED = qRgb(255, 0, 0);
constexpr QRgb CELL_GREEN = qRgb(0, 255, 0);
constexpr QRgb CELL_YELLOW = qRgb(255, 255, 0);
constexpr QRgb CELL_MAGENTA = qRgb(255, 0, 255);

/// The map colour of cell `code`; codes without one of their own are light gray, like grass.
constexpr QRgb CellColour(signed char code) {
  switch (code) {
    case -9: case -8: case -7: return CELL_BLACK;
    case -6: case -5: case -4: case -3: case -2: return CELL_GRAY;
    case 0: return CELL_WHITE;
    case 1: case 3: return CELL_GRAY;
    case 2: return CELL_BLUE;
    case 4: return CELL_RED;
    case 5: return CELL_GREEN;
    case 6: return CELL_YELLOW;
    case 7: case 8: return CELL_MAGENTA;
    case 9: return CELL_BLACK;
    default: return CELL_LIGHT_GRAY;
  }
}
