#pragma once
// Text conventions of every file: CR LF written, CR LF or a lone LF read; saving never
// destroys the previous file.
#include <cstddef>
#include <istream>
#include <string>

#include "files/inputfile.h"

/// The line break every writer uses.
constexpr const char* LINE_BREAK = "\r\n";

/// Reads one line without its CR LF or LF; false at the end of the input with nothing read.
bool ReadTextLine(std::istream& in, std::string& line);

/// Longest line the border and world readers take at once.
constexpr std::size_t SHORT_LINE_CHARS = 19;

/// Reads at most SHORT_LINE_CHARS characters of a line, without its CR LF or LF. The rest of a
/// longer line is left to the next call, so no input makes a line cost more than that.
/// False at the end of the input with nothing read.
bool ReadShortLine(std::istream& in, std::string& line);

/// Writes `bytes` to a temporary file in the folder of `path` and renames it over `path`,
/// so a crash or a full disk leaves the old file whole. Temporaries that earlier saves of the
/// same file left behind (a killed program) are removed first. Returns false when nothing was
/// replaced, and then fills `failure` when one is given.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, TFileFailure* failure = nullptr);

/// Reads the whole file into `bytes`; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
