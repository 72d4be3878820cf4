#pragma once
// One world per folder: a lock file that a running world holds in its base directory and its
// border folder, the same file the desktop app holds there.
#include <string>

/// Name of the lock file inside a locked folder.
constexpr const char* FOLDER_LOCK_FILE = "orvel.lock";

enum class TLockResult { Locked, Held, CannotLock };

/// Holds "<folder>/orvel.lock" while it lives: created only when absent, kept under an exclusive
/// advisory lock, and holding the owner's process number, program and host on three lines (as
/// the app's lock file does). A lock file whose owner has gone is taken over.
class TFolderLock {
 public:
  TFolderLock() = default;
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  /// Locks `folder`. Held when another running world holds it (`why` then names its process,
  /// when it can tell); CannotLock when the lock file cannot be made (`why` says why).
  TLockResult Lock(const std::string& folder, std::string& why);

 private:
  int fd = -1;
  std::string path;
};
