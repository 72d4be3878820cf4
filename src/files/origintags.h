#pragma once
// The words that stand for an organism's origin code in border records and world files.
#include "sim/origin.h"

/// Border-record tags, indexed by origin code.
inline constexpr const char* BORDER_ORIGIN_TAGS[NUM_ORIGINS] = {
    "-Unknown", "-Orphan", "-Asex", "-Sexual", "-Int Orph", "-Int Asex", "-Int Sex"};
/// Border-record tag of a code outside the table.
inline constexpr const char* BORDER_ORIGIN_ERROR_TAG = "-Error";

/// World-file tags, indexed by origin code; codes outside the table have none.
inline constexpr const char* WORLD_ORIGIN_TAGS[NUM_ORIGINS] = {
    "Unknown", "Orphan", "Asex", "Sex", "Int Orph", "Int Asex", "Int Sex"};

/// The border-record tag of `origin`.
constexpr const char* BorderOriginTag(unsigned char origin) {
  return origin < NUM_ORIGINS ? BORDER_ORIGIN_TAGS[origin] : BORDER_ORIGIN_ERROR_TAG;
}
