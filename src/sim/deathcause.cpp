/*
 * Looks up the fixed text of a death cause, with the cause itself as the table index.
 */
#include "sim/deathcause.h"

const char* DeathCauseText(unsigned char cause) {
  // The order must follow the CAUSE_ constants: entry 3 is CAUSE_CRASHED.
  static const char* const texts[] = {
      "mystery death",         "starved",         "lost fight",           "crashed",
      "hyperspaced",           "starved extending", "starved sporulating", "starved creating atom",
      "starved",               "organism list deleted", "unnatural death", "starved moving",
      "reset",                 "killed by user",  "insufficient RAM"};
  return cause <= LAST_DEATH_CAUSE ? texts[cause] : texts[0];
}
