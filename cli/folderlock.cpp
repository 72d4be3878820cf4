#include "folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string ProgramName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "orvel-sim" : name;
}

std::string HostName() {
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

/// "process 1234 (orvel on node7)" from a lock file's three lines.
std::string HolderOf(const std::string& path) {
  std::ifstream in(path);
  std::string pid, program, host;
  std::getline(in, pid);
  std::getline(in, program);
  std::getline(in, host);
  if (pid.empty()) return "another world";
  return "process " + pid + " (" + (program.empty() ? "?" : program) + (host.empty() ? "" : " on " + host) + ")";
}

/// A lock file still empty and only seconds old is being made by a world that has yet to lock it.
bool JustMade(const std::string& path) {
  std::error_code failed;
  if (std::filesystem::file_size(path, failed) != 0 || failed) return false;
  const auto age = std::filesystem::file_time_type::clock::now() - std::filesystem::last_write_time(path, failed);
  return !failed && age < std::chrono::seconds(10);
}

}  // namespace

TFolderLock::~TFolderLock() {
  if (fd < 0) return;
  ::unlink(path.c_str());
  ::close(fd);
}

TLockResult TFolderLock::Lock(const std::string& folder, std::string& holder) {
  path = (std::filesystem::path(folder) / FOLDER_LOCK_FILE).string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (errno != EEXIST) {
      holder = std::string("cannot make ") + path + ": " + std::strerror(errno);
      return TLockResult::CannotLock;
    }
    // A lock file whose owner still runs is held; one nobody holds is left from a world that died.
    const int stale = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (stale < 0) continue;
    const bool held = ::flock(stale, LOCK_EX | LOCK_NB) != 0 || JustMade(path);
    if (held) {
      ::close(stale);
      holder = HolderOf(path);
      return TLockResult::Held;
    }
    ::unlink(path.c_str());
    ::close(stale);
  }
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    holder = HolderOf(path);
    return TLockResult::Held;
  }
  const std::string contents = std::to_string(::getpid()) + "\n" + ProgramName() + "\n" + HostName() + "\n";
  if (::write(fd, contents.data(), contents.size()) < 0) {
    holder = std::string("cannot write ") + path + ": " + std::strerror(errno);
    ::unlink(path.c_str());
    ::close(fd);
    fd = -1;
    return TLockResult::CannotLock;
  }
  return TLockResult::Locked;
}
