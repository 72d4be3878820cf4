// Writing organisms to the border files of the hyperspace directory.
#include "files/border.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "files/genomefile.h"
#include "files/origintags.h"
#include "files/textio.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

void AppendLine(std::string& out, const std::string& line) {
  out += line;
  out += LINE_BREAK;
}

}  // namespace

// The result must be checked for null before it is used as a path; Hyperspace asserts the
// direction first.
const char* BorderOutFileName(unsigned char direction) {
  switch (direction) {
    case RIGHT: return "eastout.txt";
    case DOWN: return "southout.txt";
    case LEFT: return "westout.txt";
    case UP: return "northout.txt";
    default: return nullptr;
  }
}

// The line order is a contract with ReadRecordHead: x, y, metab, length, generation, origin,
// climate, then the genome.
std::string FormatOrgRecord(const TOrganism& org, int climate) {
  const TSkelSegment* head = org.Head();
  std::string out;
  AppendLine(out, BORDER_RECORD_START);
  AppendLine(out, std::to_string(head->x));
  AppendLine(out, std::to_string(head->y));
  AppendLine(out, std::to_string(org.metab));
  AppendLine(out, std::to_string(static_cast<unsigned>(org.CurrentLength())));
  AppendLine(out, std::to_string(org.generation));
  AppendLine(out, BorderOriginTag(org.origin));
  AppendLine(out, std::to_string(climate));
  out += GenomeText(*org.pGenome, BORDER_DIGITS_PER_LINE);
  AppendLine(out, BORDER_RECORD_END);
  return out;
}

// Null is mapped to an empty name because a std::string cannot be assigned from a null pointer.
void TWorld::SetHyperspaceName(const char* name) { hyperspaceName = name ? name : ""; }

int TWorld::AppendOrgToFile(TOrganism* org, const char* path) {
  // A record needs a position and a genome; a dead organism has neither.
  if (!org || !path || !org->Head() || !org->pGenome) return 0;
  // Append mode keeps records still waiting in the file, and binary mode leaves the CR LF breaks
  // untouched.
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) return 0;
  file << FormatOrgRecord(*org, climate);
  // Closing flushes the buffer, so a late write error shows in the stream state tested next.
  file.close();
  return file ? 1 : 0;
}

int TWorld::Hyperspace(TOrganism* org, unsigned char direction) {
  if (!org) return 0;
  ORVEL_ASSERT_TEXT(direction - RIGHT >= 0, "direction-RIGHT>=0");
  ORVEL_ASSERT_TEXT(direction - RIGHT <= 3, "direction-RIGHT<=3");
  const std::string path = (std::filesystem::path(hyperspaceName) / BorderOutFileName(direction)).string();
  // On failure neither the count nor the flag changes, and 0 tells the caller that the organism
  // has not left.
  if (!AppendOrgToFile(org, path.c_str())) {
    char text[600];
    std::snprintf(text, sizeof text, "Could not write %s: organism kept", path.c_str());
    Log(text, 0);
    return 0;
  }
  ++emigrants;
  // Cleared because the out-file now holds a record; the loop-back load in LoadOrgsFromHyperspace
  // sets it anew.
  outFilesEmpty = 0;
  return 1;
}
