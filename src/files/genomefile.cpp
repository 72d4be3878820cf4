/*
 * Turns genomes into wrapped digit text and reads them back, both for the world's file services
 * and for other callers. Reading gathers the digits in a string of its own and touches the genome
 * only after the whole file has passed, so a refused file leaves it unchanged.
 */
#include "files/genomefile.h"

#include <cerrno>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "files/textio.h"

std::string GenomeText(const TGenome& genome, int width) {
  const std::string& digits = genome.Text();
  std::string text;
  // Allows two characters for each line break, and `width` must not be 0. At width 50, 120 digits
  // reserve 120 + 2 * 3 = 126; the text takes 124, as only two lines are full.
  text.reserve(digits.size() + 2 * (digits.size() / width + 1));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    text.push_back(digits[i]);
    if ((i + 1) % width == 0) text += LINE_BREAK;
  }
  return text;
}

int ReadGenomeFile(const std::string& path, TGenome& genome, TFileFailure& failure) {
  TInputFile in(path, MAX_GENOME_FILE_BYTES);
  if (!in.IsOpen()) {
    failure = in.Failure();
    return 0;
  }
  std::string digits;
  char buffer[4096];
  // The last block is usually short: read then reports failure, but gcount still tells how many
  // bytes arrived, and they must be handled too.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i)
      if (buffer[i] >= '0' && buffer[i] <= '9') digits.push_back(buffer[i]);
    // Checking after each block stops an oversized file early, with at most one buffer of digits
    // gathered beyond the limit.
    if (digits.size() > MAX_GENOME_DIGITS) {
      failure = TFileFailure::Of(TFileProblem::TooManyDigits, path, 0);
      failure.limit = MAX_GENOME_DIGITS;
      return 0;
    }
  }
  if (!genome.append(digits.c_str())) {
    failure = TFileFailure::Of(TFileProblem::CannotRead, path, ENOMEM);
    return 0;
  }
  return 1;
}

int TExtWorld::SaveToFile(const TGenome* genome, const std::string& path) {
  TFileBusyGuard guard(*this);
  // A null genome is written as an empty file and is not treated as a failure.
  const std::string text = genome ? GenomeText(*genome, GENOME_FILE_LINE_DIGITS) : std::string();
  lastFileFailure = {};
  return WriteFileAtomically(path, text, &lastFileFailure) ? 1 : 0;
}

int TExtWorld::AppendFile(TGenome* genome, const std::string& path) {
  lastFileFailure = {};
  if (!genome) return 0;
  TFileBusyGuard guard(*this);
  return ReadGenomeFile(path, *genome, lastFileFailure);
}
