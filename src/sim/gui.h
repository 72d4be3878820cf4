#pragma once
// The two display interfaces through which the core reaches the outside. Their base
// implementations do nothing, so a world runs the same with no display.

class TNeuron;
class TOrganism;

/// Display and log sink of a world, implemented by the main window. The world does not own it.
/// Calls arrive during a moment: an implementation must not call back into the world's moment.
class TBugGui {
 public:
  virtual ~TBugGui() = default;
  /// Shows cell (x, y) with `code`, plain.
  virtual void ShowAtXY(int x, int y, signed char code) { (void)x; (void)y; (void)code; }
  /// Shows cell (x, y) with `code` and the shape variant 0..9 of a body segment.
  virtual void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) {
    (void)x; (void)y; (void)code; (void)variant;
  }
  /// One log line; `n` is its kind (0 plain, 1 growth consistency, ...).
  virtual void Log(const char* text, int n) { (void)text; (void)n; }
  /// The world's grid was replaced: views adopt the new one.
  virtual void ChangeArray() {}
};

/// Receives the watched organism's brain. The world does not own it.
class TBrainDisplayer {
 public:
  virtual ~TBrainDisplayer() = default;
  /// The watched organism thought; `brain` has 401 slots, null where a neuron was pruned.
  virtual void DisplayBrain(TNeuron** brain, TOrganism* org) { (void)brain; (void)org; }
  /// Neuron n of `brain` changed.
  virtual void DisplayNeuron(TNeuron** brain, int n) { (void)brain; (void)n; }
  /// The watched organism died with `cause` (see DeathCauseText).
  virtual void CopeWithBrainDeath(unsigned char cause) { (void)cause; }
};
