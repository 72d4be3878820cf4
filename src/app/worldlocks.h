#pragma once
// One world per folder: the app's hold on the lock files of its base directory and border folder.
#include <QLockFile>
#include <memory>
#include <string>
#include <vector>

/// Holds "<base>/orvel.lock" and "<base>/hyper/orvel.lock" while it lives, the files orvel-sim's
/// runs hold too. A folder that cannot take a lock file is used without one.
class TWorldLocks {
 public:
  /// False when another running world holds one of the two; `problem` then says which folder and
  /// which process.
  bool Lock(const std::string& baseDir, std::string& problem);

 private:
  std::vector<std::unique_ptr<QLockFile>> locks;
};
