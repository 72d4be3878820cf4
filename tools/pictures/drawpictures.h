#pragma once
// Drawing of the close-up's two picture sets, one 24 x 24 picture at a time.
#include <QImage>

#include "view/pictures.h"

/// What a picture number shows: a cell code and, for segments, the shape variant.
struct TPictureSubject {
  signed char code = CELL_EMPTY;
  unsigned char variant = PLAIN_VARIANT;
};

// Sides a segment joins, as a mask.
constexpr int JOIN_EAST = 1;
constexpr int JOIN_SOUTH = 2;
constexpr int JOIN_WEST = 4;
constexpr int JOIN_NORTH = 8;

/// The sides shape `variant` joins; the plain variant joins none.
int JoinsOf(unsigned char variant);

/// The cell code and variant that picture `n` stands for; pictures nothing maps to show an empty cell.
TPictureSubject SubjectOf(int n);

/// The Graphic set: each segment type in its shape, joined to its neighbours by its variant.
QImage DrawDefaultPicture(int n);
/// The Abstract set: simple shapes in the map colours, with thin joins.
QImage DrawCustomPicture(int n);
