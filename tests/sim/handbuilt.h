#pragma once
// Hand-built organisms for the behaviour tests: bodies laid out cell by cell.
#include <initializer_list>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

/// One grown chain position.
struct TCellSpec {
  int x;
  int y;
  unsigned char type;
};

/// Makes `cells` the organism's fully grown body and draws it on the grid.
inline void Shape(TWorld& world, TOrganism& org, std::initializer_list<TCellSpec> cells) {
  TSkeleton& body = *org.pSkeleton;
  body.length = body.current_length = static_cast<unsigned char>(cells.size());
  int pos = 0;
  for (const TCellSpec& c : cells) {
    TSkelSegment* seg = body.GetSegment(pos++);
    seg->x = static_cast<int16_t>(c.x);
    seg->y = static_cast<int16_t>(c.y);
    seg->type = c.type;
    if (!IsBend(c.type)) world.PutAtXY(c.x, c.y, static_cast<signed char>(c.type), 0, PLAIN_VARIANT);
  }
}

/// A new organism of the world's list with the body `cells`.
inline TOrganism* AddOrg(TWorld& world, std::initializer_list<TCellSpec> cells) {
  TOrganism* org = world.pOrgList->append();
  if (org) Shape(world, *org, cells);
  return org;
}
