/*
 * Picks the base directory by string work alone, without looking at the disk.
 */
#include "app/basedir.h"

std::string BaseDirectoryOf(const std::vector<std::string>& arguments, const std::string& programPath) {
  if (!arguments.empty()) return arguments.front();
  const std::size_t cut = programPath.find_last_of('/');
  // "bin/app" gives "bin"; a bare "app" has no slash and gives ".".
  return cut == std::string::npos ? std::string(".") : programPath.substr(0, cut);
}
