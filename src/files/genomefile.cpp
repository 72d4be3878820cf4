#include "files/genomefile.h"

#include <fstream>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "files/textio.h"

std::string GenomeText(const TGenome& genome, int width) {
  const std::string& digits = genome.Text();
  std::string text;
  text.reserve(digits.size() + 2 * (digits.size() / width + 1));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    text.push_back(digits[i]);
    if ((i + 1) % width == 0) text += LINE_BREAK;
  }
  return text;
}

int TExtWorld::SaveToFile(const TGenome* genome, const std::string& path) {
  TFileBusyGuard guard(*this);
  const std::string text = genome ? GenomeText(*genome, GENOME_FILE_LINE_DIGITS) : std::string();
  return WriteFileAtomically(path, text) ? 1 : 0;
}

int TExtWorld::AppendFile(TGenome* genome, const std::string& path) {
  if (!genome) return 0;
  TFileBusyGuard guard(*this);
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i)
      if (buffer[i] >= '0' && buffer[i] <= '9') genome->append(buffer[i]);
  }
  return 1;
}
