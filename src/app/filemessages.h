#pragma once
// The words of the messages about files that could not be read or written.
#include <string>

#include "files/inputfile.h"

/// The text for a file that could not be read: `missingText` (the program's own words) when it
/// is absent or its contents were at fault, else what kept it from being read, naming it.
std::string ReadFailureText(const TFileFailure& failure, const std::string& missingText);

/// The text for a save that failed: the file was not written, why, and that any earlier file of
/// that name is as it was.
std::string SaveFailureText(const TFileFailure& failure);
