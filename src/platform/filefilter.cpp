/*
 * Rewrites a bar-separated list of descriptions and patterns as a Qt filter string, by splitting
 * it, taking the parts in pairs and joining the results with double semicolons.
 */
#include "platform/filefilter.h"

#include <vector>

namespace {

// Gives one part more than there are separators, so empty parts are kept and the pairs stay in
// step.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (auto bar = text.find(separator); bar != std::string::npos; bar = text.find(separator, start)) {
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string OneFilter(const std::string& description, const std::string& pattern) {
  const std::string text = Trim(description);
  // "Text" with "*.txt" becomes "Text (*.txt)"; "Text (*.txt)" stays as it is.
  if (text.find('(') != std::string::npos || pattern.empty()) return text;
  return text + " (" + pattern + ")";
}

}  // namespace

std::string QtFileFilter(const std::string& filter) {
  const std::vector<std::string> parts = Split(filter, '|');
  std::string result;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    // A last description without a partner gets an empty pattern and stands alone.
    const std::string pattern = i + 1 < parts.size() ? Trim(parts[i + 1]) : std::string();
    if (!result.empty()) result += ";;";
    result += OneFilter(parts[i], pattern);
  }
  return result;
}
