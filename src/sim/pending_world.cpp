// Placeholders until the world's own code lands; the owner of each area replaces them.
#include "files/extworld.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

// Builds the grid and organism list behind a world; many of the world's other operations here do
// nothing or return a neutral value. The grid starts zero-filled, and its sides are narrowed to 16
// bits, so neither may exceed 32767.
TWorldArray::TWorldArray(int w, int h) : width(static_cast<int16_t>(w)), height(static_cast<int16_t>(h)),
    cells(static_cast<std::size_t>(w) * h, 0) {}
// The item owns its organism and deletes it on destruction, so pointers handed out by a walk die
// with the item.
TOrgListItem::TOrgListItem(TWorld* pW) : pOrg(new TOrganism(pW)) {}
TOrgListItem::~TOrgListItem() { delete pOrg; }
TOrgList::TOrgList(TWorld* pW) : pWorld(pW) {}
TOrgList::~TOrgList() {}
TOrganism* TOrgList::FirstOrg(TOrgListItem*& c) const { c = pFirstOLI; return c ? c->pOrg : nullptr; }
// Reads the link before testing it, so c must be non-null: stop once either call returns null, and
// keep the current item alive until then.
TOrganism* TOrgList::NextOrg(TOrgListItem*& c) const { c = c->pNextOLI; return c ? c->pOrg : nullptr; }
TOrgListItem* TOrgList::pLastOLI() const { return pEndOLI; }
TOrganism* TOrgList::append() { return nullptr; }
void TOrgList::Cull() {}
// The list's constructor only stores the pointer, so passing a world still under construction does
// no harm.
TWorld::TWorld(int, int) : pOrgList(new TOrgList(this)) {}
TWorld::~TWorld() {}
// Without a grid the write is dropped; the last two arguments have no effect.
void TWorld::PutAtXY(int x, int y, signed char code, int, unsigned char) { if (pArray) pArray->PutAtXY(x, y, code); }
void TWorld::HideAtXY(int, int) {}
int TWorld::Resize(int, int) { return 0; }
void TWorld::ProcessOneMoment(int) {}
void TWorld::AllListen() {}
void TWorld::AllLookAndThink() {}
void TWorld::AllMoveOrGrow() {}
void TWorld::AllPayPenalty() {}
void TWorld::AllEstablishSpaceOrDie() {}
void TWorld::AllSprintersMoveAgain() {}
void TWorld::GrowGrass() {}
void TWorld::DieBack() {}
void TWorld::DownSize() {}
void TWorld::Log(const char*, int) {}
unsigned char TWorld::SprintMode(TOrganism*) const { return 0; }
// The buffer stays unwritten, so callers must not read it after this null.
TOrganism* TWorld::GetWatchedOrg(char*) const { return nullptr; }
TNeuron** TWorld::GetWatchedBrain() const { return nullptr; }
void TWorld::DisplayBrain(TNeuron**, TOrganism*) {}
void TWorld::DisplayNeuron(TNeuron**, int) {}
void TWorld::CopeWithBrainDeath(unsigned char) {}
TExtWorld::TExtWorld(int w, int h) : TWorld(w, h) {}
int TExtWorld::FrameNines(int) { return 0; }
