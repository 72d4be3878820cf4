// Placeholders until the senses code lands; the owner replaces them.
#include "sim/org.h"
#include "sim/world.h"

void TWorld::GatherSounds(TOrganism*) {}
void TOrganism::Listen() {}
void TOrganism::Look() {}
void TOrganism::InspectSelf() {}
void TOrganism::Think() {}
void TOrganism::Fire(int) {}
void TOrganism::Excite(int) {}
void TOrganism::Inhibit(int) {}
