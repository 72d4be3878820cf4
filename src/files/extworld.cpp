/*
 * Passes the grid's size to the base class and draws or clears the one-cell frame along the grid's
 * edges.
 */
#include "files/extworld.h"

TExtWorld::TExtWorld(int width, int height) : TWorld(width, height) {}

int TExtWorld::FrameNines(int on) {
  if (!pArray) return 1;
  const signed char code = on ? CELL_WALL : CELL_EMPTY;
  const int w = pArray->width;
  const int h = pArray->height;
  for (int x = 0; x < w; ++x) {
    pArray->PutAtXY(x, 0, code);
    pArray->PutAtXY(x, h - 1, code);
  }
  // The corners are written a second time here, with the same code, so the order of the loops does
  // not matter.
  for (int y = 0; y < h; ++y) {
    pArray->PutAtXY(0, y, code);
    pArray->PutAtXY(w - 1, y, code);
  }
  return 1;
}
