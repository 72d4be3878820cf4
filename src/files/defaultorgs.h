#pragma once
// The ten default organisms of the protectd folder and the names the chooser shows for them.
#include <array>
#include <string>

constexpr int NUM_DEFAULT_ORGS = 10;
constexpr std::size_t MAX_DEFAULT_ORG_NAME = 18;

/// "<base>\protectd\org<n>.ini".
std::string DefaultOrgPath(const std::string& baseDir, int n);
/// "<base>\protectd\names.ini".
std::string DefaultOrgNamesPath(const std::string& baseDir);

/// Names of default organisms 0..9, indexed by digit. The file holds ten lines: the names of
/// organisms 1..9, then of 0, each kept to 18 characters. Without the file (result 0) the
/// names are "org0".."org9", as they are for a file that is refused (see TInputFile); a short
/// file leaves the later names at those.
int ReadDefaultOrgNames(const std::string& path, std::array<std::string, NUM_DEFAULT_ORGS>& names);
