/*
 * Keeps one stream open across entries and counts the calls, truncating the file once the count
 * passes LOG_FILE_CALLS; an open that failed is tried anew by the next Write.
 */
#include "net/logfile.h"

#include <utility>

TLogFile::TLogFile(std::string logPath) : path(std::move(logPath)) {}

void TLogFile::Empty() {
  file.close();
  file.clear();
  file.open(path, std::ios::binary | std::ios::trunc);
  calls = 0;
}

void TLogFile::Write(const char* text) {
  const bool restart = ++calls > LOG_FILE_CALLS;
  if (restart) calls = 0;
  if (restart || !file.is_open()) {
    file.close();
    file.clear();
    file.open(path, std::ios::binary | (restart ? std::ios::trunc : std::ios::app));
  }
  if (file) file << text << ">\r\n<";
}

void TLogFile::Flush() {
  if (file.is_open()) file.flush();
}
