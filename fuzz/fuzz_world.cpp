// Any bytes as a world file: no crash, no hang, memory bounded by the input.
#include "files/extworld.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "fuzz.wld");
  TExtWorld world(40, 40);
  world.DiskToWorld(file.path);
  world.WorldToDisk(file.path);
  return 0;
}
