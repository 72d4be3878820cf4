#pragma once

/// Called by TApplication whenever its message loop has nothing else to do.
class TIdleHook {
 public:
  virtual ~TIdleHook() = default;
  /// `idleCount` is 0 on the first call after any other message and grows while the loop stays idle.
  /// Return true while there is more work; after false the hook is not called again until some
  /// other message has been handled, so that an idle program uses no CPU.
  virtual bool IdleAction(long idleCount) = 0;
};
