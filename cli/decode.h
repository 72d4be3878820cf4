#pragma once
// orvel-sim decode: the genes of a genome, one line each, and the body they build.
#include <ostream>
#include <string>
#include <vector>

#include "genetics/genome.h"

/// The decode lines of the --help text.
inline constexpr const char* DECODE_HELP =
    "  decode FILE         list the genes of the genome in FILE (every non-digit is skipped)\n"
    "                      and the body they build, one gene a line:\n"
    "                      NUMBER  TYPE  ITEM; ITEM; ...  e.g. 10  visual neurons  5 01; 6 1 1 002 99\n"
    "  decode --standard   the same for the built-in standard genome\n";

/// The decode command: args are FILE or --standard.
int RunDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
