#pragma once
// Files opened for reading within stated limits, and what kept a file from being read or written.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

/// Most digits a genome read from any file may have.
constexpr std::size_t MAX_GENOME_DIGITS = 1'000'000;

// Largest files the readers take, in bytes.
constexpr std::uintmax_t MEBIBYTE = 1024 * 1024;
/// A genome file: the most digits with their line breaks, and room for notes a user typed in.
constexpr std::uintmax_t MAX_GENOME_FILE_BYTES = 4 * MEBIBYTE;
/// Gene pools, world files and border files hold many genomes.
constexpr std::uintmax_t MAX_GENE_POOL_BYTES = 256 * MEBIBYTE;
constexpr std::uintmax_t MAX_WORLD_FILE_BYTES = 256 * MEBIBYTE;
constexpr std::uintmax_t MAX_BORDER_FILE_BYTES = 256 * MEBIBYTE;
/// The options file and the names of the default organisms: a few short lines.
constexpr std::uintmax_t MAX_SETTINGS_FILE_BYTES = 64 * 1024;

/// Why a file could not be read or written.
enum class TFileProblem { None, Missing, Folder, Special, TooLarge, TooManyDigits, CannotRead, CannotWrite };

/// A failed file access, with what a message needs to name the file and the cause.
struct TFileFailure {
  TFileProblem problem = TFileProblem::None;
  std::string path;
  std::string systemText;   ///< the system's error text, where the system gave one
  std::uintmax_t limit = 0; ///< the limit passed: bytes for TooLarge, digits for TooManyDigits

  bool Failed() const { return problem != TFileProblem::None; }
  /// A failure of `problem` on `path` with the system's text for the error number `error`.
  static TFileFailure Of(TFileProblem problem, const std::string& path, int error);
};

/// One sentence, without a final stop, naming the file and saying what went wrong, such as
/// "/home/a/bugs.gnm is a folder, not a file".
std::string DescribeFailure(const TFileFailure& failure);

/// A file opened for reading, or refused: a folder, anything but a regular file (devices, pipes,
/// sockets), and a file larger than the limit are refused before anything is read. What is
/// read never passes the limit, even when the file grows meanwhile.
class TInputFile : public std::istream {
 public:
  TInputFile(const std::string& path, std::uintmax_t maxBytes);
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  bool IsOpen() const { return !failure.Failed(); }
  /// Why the file was refused; problem None when it is open.
  const TFileFailure& Failure() const { return failure; }
  /// The file's size when it was opened.
  std::uintmax_t Size() const { return size; }
  /// Lets go of the file before its reader replaces or empties it.
  void Close() { buffer.Close(); }

 private:
  /// Reads the file through a buffer of its own and ends the input at the limit.
  class TBoundedBuffer : public std::streambuf {
   public:
    bool Open(const std::string& path, std::uintmax_t maxBytes);
    void Close() { file.close(); }

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

   private:
    std::filebuf file;
    std::uintmax_t remaining = 0;
    std::uintmax_t consumed = 0;  ///< bytes handed to the buffer so far
    char chunk[64 * 1024];
  };

  TBoundedBuffer buffer;
  TFileFailure failure;
  std::uintmax_t size = 0;
};
