// Placeholders until the growth code lands; the owner replaces them.
#include "sim/org.h"

void TOrganism::Grow() {}
void TOrganism::EstablishNeuralContext(int, unsigned char&, unsigned char&, int&) const {}
int TOrganism::WhateverIsToCAsBIsToA(int, int b, int) const { return b; }
void TOrganism::NeuroCopy(int, int, int, int, int) {}
void TOrganism::NeuroCopy(int, int, int, int, int, int, int, int) {}
void TOrganism::ApplyConnections(int, int, unsigned char, int, unsigned char, unsigned char, int, unsigned char) {}
