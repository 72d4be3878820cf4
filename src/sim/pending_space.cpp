// Placeholders until the spatial, new-organism and locomotion code lands; the owner replaces them.
#include "files/extworld.h"
#include "sim/org.h"
#include "sim/world.h"

// Reads none of its arguments, so the distance is 0 even for a null organism.
int32_t TWorld::GetSquaredDistFrom(int, int, const TOrganism*) const { return 0; }
unsigned char TWorld::GetDirectionFrom(int, int, const TOrganism*) const { return 1; }
TOrganism* TWorld::FindOrgAtPoint(const TPoint&) { return nullptr; }
// Both outputs are nulled before the 0 is returned, so a caller that reads them without testing
// the result finds null, not the pointers of an earlier search.
int TWorld::FindOrgAtPoint(const TPoint&, TOrganism*& o, TSkelSegment*& s, TOrganism*) { o = nullptr; s = nullptr; return 0; }
int TWorld::FindOrgOccupyingPoint(int, int, TOrganism*& o, TSkelSegment*& s, TOrganism*) { o = nullptr; s = nullptr; return 0; }
int TWorld::FindOrgTouchingPoint(int, int, TOrganism*& o, TSkelSegment*& s, TOrganism*) { o = nullptr; s = nullptr; return 0; }
uint16_t TWorld::DistToNearestNeighbour(const TPoint&, TOrganism*) { return 0; }
void TWorld::ShoveAway(int, int, signed char) {}
// Null, here and from the two spore makers below, means no organism was made and the list is
// unchanged, so callers must test the result before using it.
TOrganism* TWorld::MakeNewOrg() { return nullptr; }
TOrganism* TWorld::MakeNewSporeFromParent(TOrganism*, int, int) { return nullptr; }
TOrganism* TWorld::MakeNewSporeFromGenome(const TGenome*, TPoint) { return nullptr; }
TOrganism* TExtWorld::FindOrgInRect(const TRect&, TOrganism*) { return nullptr; }
int TExtWorld::IsCrowdedAtXY(int, int) const { return 0; }
void TExtWorld::ShowOrgsWithin(TRect) {}
TPoint TExtWorld::GetHeadPoint(TOrganism*) { return TPoint(); }
void TExtWorld::KillAll() {}
void TExtWorld::KillOrg(TOrganism*) {}
int16_t TExtWorld::GetPopulation() { return 0; }
// Nothing is written through the pointers, so the caller's variables keep what they held before
// the call.
int TExtWorld::GetStatus(long*, long*, signed char*, int*, unsigned long*, unsigned long*, unsigned char*,
                         unsigned char*, unsigned char*, unsigned char*, long*, char*, char*, unsigned char) { return 0; }
// Returns 0 with position, energy and skeleton unchanged.
int TOrganism::Move() { return 0; }
int TOrganism::Extend() { return 0; }
int TOrganism::Wriggle() { return 0; }
void TOrganism::PayPenalty(int) {}
