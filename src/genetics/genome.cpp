#include "genetics/genome.h"

#include <new>
#include <stdexcept>

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int TGenome::append(char c) {
  if (!IsDigitChar(c)) return 0;
  try {
    digits.push_back(c);
  } catch (const std::bad_alloc&) {
    clean();
    return 0;
  } catch (const std::length_error&) {
    clean();
    return 0;
  }
  return 1;
}

int TGenome::append(const char* s) {
  if (!s) return 0;
  for (; *s; ++s) {
    // Once a digit could not be stored the genome is lost; appending the rest would
    // leave a fragment that looks like a genome.
    if (IsDigitChar(*s) && !append(*s)) return 0;
  }
  return 1;
}

int TGenome::append(const TGenome& source) {
  try {
    // std::string::append copies exactly the length present at the call, so a
    // genome appended to itself doubles.
    digits.append(source.digits);
  } catch (const std::bad_alloc&) {
    clean();
    return 0;
  } catch (const std::length_error&) {
    clean();
    return 0;
  }
  return 1;
}

int TGenome::clean() {
  digits.clear();
  return 1;
}
