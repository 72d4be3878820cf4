#pragma once

#include <QElapsedTimer>

/// The real test for a waiting message. Between two returns to the message loop it reports a
/// message as soon as the loop has anything to deliver (posted events, window-system input,
/// due timers, socket data), and in any case once the current slice has lasted PEEK_SLICE_MS.
class TQtInputProbe {
 public:
  TQtInputProbe();
  /// The loop has just handed control to the shell (idle hook or timer message).
  void BeginSlice();
  /// True when a message is waiting or the slice is spent. Cheap: a poll without waiting.
  bool PeekMessage() const;
  /// Whether waiting events can be seen at all; without it only the slice ends a run step.
  bool SeesEvents() const { return pending_ != nullptr; }

 private:
  using TPending = int (*)(void*);
  using TDefaultContext = void* (*)();

  QElapsedTimer slice_;
  TPending pending_ = nullptr;
  TDefaultContext defaultContext_ = nullptr;
};
