#pragma once
// The genome text of the file formats: digits with a line break after every `width` digits.
#include <string>

#include "genetics/genome.h"

constexpr int GENOME_FILE_LINE_DIGITS = 50;  ///< genome files and gene pools

/// The genome's digits with CR LF after every `width` digits (also after the last full line).
std::string GenomeText(const TGenome& genome, int width);
