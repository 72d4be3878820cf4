#pragma once
// The log file of the log channel: "<hyper>/log.txt", one entry per call, started afresh after
// LOG_FILE_CALLS calls so that an unattended run never fills the disk.
#include <fstream>
#include <string>

/// Calls after which the log file is emptied before the next entry.
constexpr int LOG_FILE_CALLS = 10000;

/// Writes entries "<text>" each closed by ">" and a line break and opened by "<", so the file
/// reads text>CRLF<text>CRLF< ... The first entry after the file was emptied lacks its "<".
/// The file stays open between calls; Flush hands what is buffered to the system.
class TLogFile {
 public:
  explicit TLogFile(std::string path);
  /// Empties the file, as at start-up.
  void Empty();
  /// One entry. When the file cannot be opened the entry is dropped.
  void Write(const char* text);
  void Flush();
  const std::string& Path() const { return path; }

 private:
  std::string path;
  std::ofstream file;
  int calls = 0;
};
