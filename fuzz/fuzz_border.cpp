// Any bytes as a border file, loaded one record at a time as the exchange does.
#include "files/extworld.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "westin.txt");
  TExtWorld world(120, 120);
  world.SetHyperspaceName(file.dir.string().c_str());
  world.climateMode = CLIMATE_SEASONAL;
  for (int step = 0; step < 64 && world.LoadOrgsFromFile(file.path, 0, 0, 50, 119, 1); ++step) {
  }
  return 0;
}
