/*
 * Takes a lock file in the base folder and then in its "hyper" folder, skipping a folder that does
 * not exist, and stops at the first one held elsewhere.
 */
#include "app/worldlocks.h"

#include <filesystem>

namespace {

constexpr const char* LOCK_FILE = "orvel.lock";

}  // namespace

bool TWorldLocks::Lock(const std::string& baseDir, std::string& problem) {
  const std::filesystem::path base(baseDir);
  for (const std::filesystem::path& folder : {base, base / "hyper"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    auto lock = std::make_unique<QLockFile>(QString::fromStdString((folder / LOCK_FILE).string()));
    // A lock is stale only when its process is gone, however long a world has been running.
    lock->setStaleLockTime(0);
    if (lock->tryLock()) {
      // The QLockFile must stay alive, since its destructor releases the lock.
      locks.push_back(std::move(lock));
      continue;
    }
    if (lock->error() != QLockFile::LockFailedError) continue;
    qint64 pid = 0;
    QString host, program;
    lock->getLockInfo(&pid, &host, &program);
    problem = "The folder " + folder.string() + " is in use by process " + std::to_string(pid) + " (" +
              program.toStdString() + (host.isEmpty() ? "" : " on " + host.toStdString()) +
              "). Two worlds on one folder would lose and double the organisms that cross their borders.";
    // A lock already taken on the base folder is not given back here; it lasts until this object
    // is destroyed.
    return false;
  }
  return true;
}
