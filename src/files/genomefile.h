#pragma once
// The genome text of the file formats: digits with a line break after every `width` digits.
#include <string>

#include "files/inputfile.h"
#include "genetics/genome.h"

constexpr int GENOME_FILE_LINE_DIGITS = 50;  ///< genome files and gene pools

/// The genome's digits with CR LF after every `width` digits (also after the last full line).
std::string GenomeText(const TGenome& genome, int width);

/// Reads the genome file at `path` (at most MAX_GENOME_FILE_BYTES) and appends every decimal
/// digit it holds to `genome`. A file of more than MAX_GENOME_DIGITS digits is refused whole.
/// 1, or 0 with `failure` filled and `genome` as it was.
int ReadGenomeFile(const std::string& path, TGenome& genome, TFileFailure& failure);
