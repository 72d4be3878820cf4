/*
 * Turns a failed assertion into an exception, its text cut at 511 characters.
 */
#include "sim/errors.h"

#include <cstdio>

void AssertionFailed(const char* condition, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "Assertion failed: %s, file %s, line %d", condition, file, line);
  throw TAssertionFailure(text);
}
