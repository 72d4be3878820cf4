// Any bytes as an options file.
#include "files/options.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzFile file(data, size, "fuzz.opt");
  TOptionSet options;
  ReadOptionsFile(file.path, options);
  FormatOptionsFile(options, 100);
  return 0;
}
