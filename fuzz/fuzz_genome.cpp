// Any bytes as a genome file, then decoded by growing a spore from it.
#include "files/extworld.h"
#include "fuzzinput.h"
#include "sim/org.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "fuzz.gnm");
  TExtWorld world(60, 60);
  TGenome genome;
  if (world.AppendFile(&genome, file.path)) world.RegrowOrganism(genome, TPoint(30, 30), 20, true);
  return 0;
}
