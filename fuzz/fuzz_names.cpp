// Any bytes as the names file of the default organisms.
#include <array>

#include "files/defaultorgs.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "names.ini");
  std::array<std::string, NUM_DEFAULT_ORGS> names;
  ReadDefaultOrgNames(file.path, names);
  return 0;
}
