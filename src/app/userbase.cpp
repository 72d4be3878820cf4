/*
 * Finds the per-user base directory, fills it from the bundled data and checks whether a folder
 * can serve as one. Problems come back as text, with an empty string for success. FillFromBundle
 * creates what BaseDirectoryProblem later looks for: the folders, as far as the bundle has them,
 * and an options file.
 */
#include "app/userbase.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// The folders the program writes into: its options and its border files and log.
constexpr const char* WRITTEN_FOLDERS[] = {"", "protectd", "hyper"};

/// Empty when a file can be made in `folder`, else the system's reason.
std::string WriteProblem(const fs::path& folder) {
  // Making a real file tests what permission bits alone may not show, such as a read-only file
  // system. The probe is removed again, and a failure to remove it is ignored.
  const fs::path probe = folder / ".orvel-write-check";
  // The stream tells only that opening failed, so the reason is read from errno; clearing it first
  // keeps an older error out of the message. If it is still zero, EACCES stands in.
  errno = 0;
  std::ofstream out(probe, std::ios::binary);
  if (!out) return std::strerror(errno ? errno : EACCES);
  out.close();
  std::error_code ignored;
  fs::remove(probe, ignored);
  return "";
}

}  // namespace

std::string UserBaseDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a), error);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b), error);
  return !error && pa == pb;
}

std::string FillFromBundle(const std::string& dir, const std::string& bundle) {
  std::error_code error;
  const fs::path options = fs::path(dir) / "protectd";
  // Must be worked out before the copying: afterwards default.opt may have come from the bundle,
  // and the folder would no longer count as new.
  const bool first = !fs::exists(options / "default.opt", error) && !fs::exists(options / "bugs.opt", error);
  fs::create_directories(dir, error);
  if (error) return dir + ": " + error.message();
  for (fs::recursive_directory_iterator it(bundle, error), end; !error && it != end; it.increment(error)) {
    const fs::path target = fs::path(dir) / fs::relative(it->path(), bundle);
    if (it->is_directory()) fs::create_directories(target, error);
    else if (!fs::exists(target)) fs::copy_file(it->path(), target, error);
    if (error) return target.string() + ": " + error.message();
  }
  // Reached with an error when the bundle cannot be opened or stepped through; there is no target
  // to name then, so the message names the bundle.
  if (error) return bundle + ": " + error.message();
  // The user's own options start as the defaults, so that the first start asks nothing.
  if (first && fs::exists(options / "default.opt", error)) fs::copy_file(options / "default.opt", options / "bugs.opt", error);
  return error ? (options / "bugs.opt").string() + ": " + error.message() : "";
}

std::string BaseDirectoryProblem(const std::string& dir) {
  std::error_code error;
  const fs::path base(dir);
  if (!fs::exists(base, error)) return "does not exist";
  if (!fs::is_directory(base, error)) return "is not a folder";
  for (const char* name : WRITTEN_FOLDERS) {
    // The first name is empty, which makes this the base folder itself; that is why the messages
    // below treat an empty name separately.
    const fs::path folder = base / name;
    if (!fs::is_directory(folder, error)) return "lacks the folder " + std::string(name);
    const std::string why = WriteProblem(folder);
    if (why.empty()) continue;
    if (!*name) return "cannot be written: " + why;
    return "has a folder " + std::string(name) + " that cannot be written: " + why;
  }
  if (!fs::exists(base / "protectd" / "bugs.opt", error) && !fs::exists(base / "protectd" / "default.opt", error))
    return "holds no options file (protectd/bugs.opt or protectd/default.opt)";
  return "";
}
