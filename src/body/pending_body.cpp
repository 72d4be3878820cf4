// Placeholders until the body and organism-state code lands; the owner replaces them.
#include "body/neuron.h"
#include "body/skeleton.h"
#include "sim/org.h"

TNeuron::TNeuron(int) {}
TNeuron& TNeuron::operator=(const TNeuron&) { return *this; }
// The store is sized by BRAIN_SLOTS up front, and the empty braces value-initialise slots.
TBrain::TBrain() : store(BRAIN_SLOTS), slots{} {}
void NeuralContextOf(int, unsigned char&, unsigned char&, int&) {}
TSkeleton::TSkeleton(TWorld* w) : pWorld(w) {}
int TSkeleton::append(unsigned char) { return 0; }
unsigned char TSkeleton::IncrementCurrentLength() { return 0; }
void TSkeleton::AppearRealligned() {}
int TSkeleton::SegIsCovered(unsigned char) const { return 0; }
unsigned char TSkeleton::FindStrongestTension(int&) const { return 255; }
void TSkeleton::AdjustTension(unsigned char, int) {}
void TSkeleton::Rubber() {}
signed char TSkeleton::GetDisplacement(unsigned char) const { return 0; }
// The answer -1 stands for no joint, because 0 is a valid joint number.
int TSkeleton::NeighbouringJoint(unsigned char, signed char) const { return -1; }
int TSkeleton::SwapJointWithSegment(unsigned char, signed char) { return 0; }
int TSkeleton::SwapJoints(unsigned char, unsigned char, signed char) { return 0; }
// Only the terminator is written, so buf needs room for at least one byte.
void TSkeleton::GetAsString(char* buf, unsigned char) const { buf[0] = 0; }
// Genome and skeleton are allocated together with the organism. The skeleton gets the same world
// pointer that the organism keeps, so the world has to outlive both.
TOrganism::TOrganism(TWorld* w) : pGenome(new TGenome), pSkeleton(new TSkeleton(w)), pWorld(w) {}
TOrganism::~TOrganism() {}
int TOrganism::IsSpore() const { return 0; }
int TOrganism::IsAdult() const { return 0; }
int TOrganism::IsJuvenile() const { return 0; }
// Null means that no segment lies on the cell.
TSkelSegment* TOrganism::IsAtXY(int, int) const { return nullptr; }
TSkelSegment* TOrganism::TouchesXY(int, int) const { return nullptr; }
int TOrganism::IsClear() { return 0; }
void TOrganism::Disappear(int) {}
void TOrganism::Appear(int) {}
void TOrganism::GetName(char* out) const { out[0] = 0; }
void TOrganism::SetName(const char*) {}
void TOrganism::ClearName() {}
