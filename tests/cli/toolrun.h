/*
 * RunTool gives RunCommandLine two string streams in place of the console and returns its status
 * with both texts.
 */
#pragma once
// Runs orvel-sim's command line in-process and keeps what it said.
#include <sstream>
#include <string>
#include <vector>

#include "command.h"

struct TToolRun {
  int status;
  std::string out;
  std::string err;
};

inline TToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// The newline that ends a text adds no empty last line; an empty text gives no lines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
