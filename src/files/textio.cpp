/*
 * Reads text lines from a stream and reads or replaces whole files. A save clears old temporaries,
 * writes all bytes to a new one beside the target, and renames it over the target only once the
 * writing has succeeded.
 */
#include "files/textio.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

bool ReadTextLine(std::istream& in, std::string& line) {
  line.clear();
  char c;
  bool any = false;
  while (in.get(c)) {
    // Tells an empty line from the end of input: a lone LF returns true with `line` empty.
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool ReadShortLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  // A line of 25 characters comes back as 19 and then 6. One of exactly 19 leaves its break
  // unread, and the next call returns an empty line.
  while (line.size() < SHORT_LINE_CHARS) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      // A CR counts as part of the break only before LF or the end of input; elsewhere it is kept
      // as text.
      const int next = in.peek();
      if (next == '\n') in.get();
      if (next == '\n' || next == std::char_traits<char>::eof()) break;
    }
    line.push_back(static_cast<char>(c));
  }
  return any;
}

namespace {

/// Temporaries of `target` are named ".<name>.tmp<digits>" in its folder.
std::string TemporaryPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".tmp"; }

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device device;
  // Staying in the target's folder keeps the final rename within one file system.
  return target.parent_path() / (TemporaryPrefix(target) + std::to_string(device() % 1000000));
}

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  // At least one digit must follow the prefix: ".a.gnm.tmp42" matches, ".a.gnm.tmp" does not.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

/// Removes what killed saves of `target` left, before the new one needs room. A program makes one
/// save of a file at a time; a second program saving the same file at this very moment would
/// lose its temporary, and its save would fail and say so.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  std::error_code error;
  // Names are gathered first, so that the folder does not change while it is being walked.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (IsTemporaryOf(it->path().filename().string(), prefix)) stale.push_back(it->path());
  for (const fs::path& p : stale) fs::remove(p, error);
}

bool Fail(TFileFailure* failure, const std::string& path, int error) {
  if (failure) *failure = TFileFailure::Of(TFileProblem::CannotWrite, path, error ? error : EIO);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, TFileFailure* failure) {
  const std::filesystem::path target(path);
  RemoveStaleTemporaries(target);
  const std::filesystem::path temporary = TemporaryBeside(target);
  {
    // Stream calls do not reset errno, so an old value could be reported as the cause.
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(failure, path, errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes out buffered bytes so that a full disk shows in the check below, before the rename.
    out.flush();
    if (!out) {
      // Saved first, as closing and removing may change errno.
      const int error = errno;
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Fail(failure, path, error);
    }
  }
  std::error_code failed;
  // The block above has closed the stream by now; Windows may refuse to rename an open file.
  std::filesystem::rename(temporary, target, failed);
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail(failure, path, failed.value());
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
