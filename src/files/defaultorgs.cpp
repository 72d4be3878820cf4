/*
 * Builds the paths of the default organisms' files and reads their display names, setting the
 * fallback names first so that a missing or short file still leaves each entry filled.
 */
#include "files/defaultorgs.h"

#include <filesystem>

#include "files/inputfile.h"
#include "files/textio.h"

std::string DefaultOrgPath(const std::string& baseDir, int n) {
  return (std::filesystem::path(baseDir) / "protectd" / ("org" + std::to_string(n) + ".ini")).string();
}

std::string DefaultOrgNamesPath(const std::string& baseDir) {
  return (std::filesystem::path(baseDir) / "protectd" / "names.ini").string();
}

int ReadDefaultOrgNames(const std::string& path, std::array<std::string, NUM_DEFAULT_ORGS>& names) {
  for (int d = 0; d < NUM_DEFAULT_ORGS; ++d) names[d] = "org" + std::to_string(d);
  TInputFile in(path, MAX_SETTINGS_FILE_BYTES);
  if (!in.IsOpen()) return 0;
  std::string line;
  // The first line belongs to organism 1, and the tenth wraps round to index 0 because 10 % 10 is
  // 0.
  for (int i = 1; i <= NUM_DEFAULT_ORGS && ReadTextLine(in, line); ++i)
    names[i % NUM_DEFAULT_ORGS] = line.substr(0, MAX_DEFAULT_ORG_NAME);
  return 1;
}
