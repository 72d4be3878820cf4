// Placeholders until the reproduction, death and contact code lands; the owner replaces them.
#include "sim/org.h"
#include "sim/world.h"

int TOrganism::MateWith(TOrganism*) { return 0; }
void TOrganism::Drop(int) {}
void TOrganism::Sporulate() {}
// Either value alone makes IsDead true. The list item stays until Cull frees it, so a cursor walk
// may call this on its current organism and still step on.
void TOrganism::Die(unsigned char) { stage = DEAD; metab = 0; }
int TOrganism::Hyperspace(unsigned char) { return 0; }
void TOrganism::ClearSurrounds(signed char) {}
void TOrganism::ClearSquare(int, int, TSkelSegment*, signed char) {}
void TOrganism::FightWith(TOrganism*, signed char, signed char) {}
// Null is stored as empty text.
void TWorld::SetHyperspaceName(const char* n) { hyperspaceName = n ? n : ""; }
int TWorld::Hyperspace(TOrganism*, unsigned char) { return 0; }
int TWorld::AppendOrgToFile(TOrganism*, const char*) { return 0; }
