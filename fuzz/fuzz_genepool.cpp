// Any bytes as a gene pool.
#include "files/extworld.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "fuzz.gpl");
  TExtWorld world(60, 60);
  world.Repopulate(file.path, 50);
  return 0;
}
