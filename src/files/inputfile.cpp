/*
 * Opens a file for reading only after checking its kind and size, then serves it as a stream that
 * yields no more than the given limit. The constructor runs the check, opens the bounded buffer
 * and attaches it; if either step fails, the stream is left in a failed state and `failure` holds
 * the reason. DescribeFailure turns that reason into a sentence for the user. The buffer counts
 * bytes itself, so a file that grows after the check is still cut off at the limit.
 */
#include "files/inputfile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

std::string SizeText(std::uintmax_t bytes) {
  // A unit is used only when it divides the size exactly, so a limit is never shown rounded: 65536
  // gives "64 KiB", while 1500 stays "1500 bytes".
  if (bytes >= MEBIBYTE && bytes % MEBIBYTE == 0) return std::to_string(bytes / MEBIBYTE) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string SystemText(int error) { return std::generic_category().message(error); }

}  // namespace

TFileFailure TFileFailure::Of(TFileProblem problem, const std::string& path, int error) {
  TFileFailure f;
  f.problem = problem;
  f.path = path;
  // An error of 0 means that the system gave no reason; systemText then stays empty, and
  // DescribeFailure says "unknown error" where it needs one.
  if (error != 0) f.systemText = SystemText(error);
  return f;
}

std::string DescribeFailure(const TFileFailure& f) {
  const std::string why = f.systemText.empty() ? "unknown error" : f.systemText;
  switch (f.problem) {
    case TFileProblem::None: return f.path + " is fine";
    case TFileProblem::Missing: return f.path + " cannot be opened: " + why;
    case TFileProblem::Folder: return f.path + " is a folder, not a file";
    case TFileProblem::Special: return f.path + " is not a regular file";
    case TFileProblem::TooLarge:
      return f.path + " is larger than " + SizeText(f.limit) + ", the most such a file may be";
    case TFileProblem::TooManyDigits:
      return f.path + " holds a genome of more than " + std::to_string(f.limit) + " digits, the most one may have";
    case TFileProblem::CannotRead: return f.path + " cannot be read: " + why;
    case TFileProblem::CannotWrite: return f.path + " was not written: " + why;
  }
  // Reached only by a value with no case above; leaving out a default lets the compiler warn when
  // a new problem is not handled.
  return f.path;
}

namespace {

/// Why `path` may not be read, looked at before anything is opened: opening a pipe would wait
/// for a writer. Sets `size` for a regular file.
TFileFailure CheckReadable(const std::string& path, std::uintmax_t maxBytes, std::uintmax_t& size) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Links are followed, so a link is judged by what it points to.
  const fs::file_status status = fs::status(path, error);
  // Must come before the general error test, since a missing file may set `error` as well and
  // would then be reported as CannotRead. ENOENT fills in when it is not set.
  if (status.type() == fs::file_type::not_found)
    return TFileFailure::Of(TFileProblem::Missing, path, error ? error.value() : ENOENT);
  if (error) return TFileFailure::Of(TFileProblem::CannotRead, path, error.value());
  if (fs::is_directory(status)) return TFileFailure::Of(TFileProblem::Folder, path, 0);
  if (!fs::is_regular_file(status)) return TFileFailure::Of(TFileProblem::Special, path, 0);
  size = fs::file_size(path, error);
  if (error) return TFileFailure::Of(TFileProblem::CannotRead, path, error.value());
  // A file of exactly maxBytes is still accepted.
  if (size <= maxBytes) return {};
  TFileFailure tooLarge = TFileFailure::Of(TFileProblem::TooLarge, path, 0);
  tooLarge.limit = maxBytes;
  return tooLarge;
}

}  // namespace

// The base gets a null buffer because the member `buffer` is not yet constructed when the base is.
TInputFile::TInputFile(const std::string& path, std::uintmax_t maxBytes) : std::istream(nullptr) {
  failure = CheckReadable(path, maxBytes, size);
  if (!failure.Failed()) {
    // Cleared so that an old errno is not reported as the reason; if opening sets none, EACCES is
    // used.
    errno = 0;
    if (!buffer.Open(path, maxBytes)) failure = TFileFailure::Of(TFileProblem::CannotRead, path, errno ? errno : EACCES);
  }
  // rdbuf also clears the stream's error state, and with it the badbit set by starting on a null
  // buffer.
  if (IsOpen()) rdbuf(&buffer);
  else setstate(std::ios::failbit);
}

bool TInputFile::TBoundedBuffer::Open(const std::string& path, std::uintmax_t maxBytes) {
  remaining = maxBytes;
  return file.open(path, std::ios::in | std::ios::binary) != nullptr;
}

// Refills the chunk once it is used up, never asking for more than the limit still allows. If the
// chunk held 4096 bytes, a limit of 10000 would be read as 4096, 4096 and 1808.
TInputFile::TBoundedBuffer::int_type TInputFile::TBoundedBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Reaching the limit looks to the reader just like the end of the file.
  if (remaining == 0) return traits_type::eof();
  const std::streamsize want = static_cast<std::streamsize>(std::min<std::uintmax_t>(sizeof chunk, remaining));
  const std::streamsize got = file.sgetn(chunk, want);
  if (got <= 0) return traits_type::eof();
  remaining -= static_cast<std::uintmax_t>(got);
  consumed += static_cast<std::uintmax_t>(got);
  setg(chunk, chunk, chunk + got);
  return traits_type::to_int_type(*gptr());
}

TInputFile::TBoundedBuffer::pos_type TInputFile::TBoundedBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                                        std::ios_base::openmode) {
  // Only telling the position is offered: the readers read straight through.
  if (off != 0 || dir != std::ios_base::cur) return pos_type(off_type(-1));
  // `consumed` counts what was taken from the file, so the part of the chunk not yet read is
  // subtracted: 4096 consumed with 96 unread gives position 4000.
  return pos_type(static_cast<off_type>(consumed) - (egptr() - gptr()));
}
