#pragma once
#include <string>
#include <vector>

/// The base directory before the command line is read.
constexpr const char* UNDEFINED_BASE_DIR = "DIRECTORY UNDEFINED";

/// The base directory: the first argument after the program's name, taken as it is; without one,
/// the folder of `programPath` (everything before its last separator).
std::string BaseDirectoryOf(const std::vector<std::string>& arguments, const std::string& programPath);
