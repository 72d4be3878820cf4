#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <deque>
#include <functional>

/// The real test for a waiting message. Qt cannot tell what waits in its queues without handling
/// it, so a run step lets the loop run now and then (a pump, from PeekMessage): repaints, exposes
/// and the window manager's requests are handled at once, so that windows stay drawn, while the
/// shell's own messages that arrive meanwhile (user input, noted by an application-wide event
/// filter, timer ticks and socket notifications) are held. A held message is what PeekMessage
/// reports; the held messages are handed on in order once the shell has returned to the loop.
class TQtMessageProbe : public QObject {
 public:
  /// Needs a QApplication, which must outlive it.
  TQtMessageProbe();
  ~TQtMessageProbe() override;

  /// The loop hands control to the shell (idle hook, timer tick). Slices may nest.
  void BeginSlice();
  /// The shell hands control back; at the outermost slice the held messages are delivered.
  void EndSlice();
  /// True when a message is held. A run step goes on for at least PEEK_LEAST_SLICE_MS of its
  /// slice whatever waits; after that the loop is pumped every PEEK_PUMP_MS. Outside a slice
  /// nothing can be held and the answer is always true: whoever asks gives way at once.
  bool PeekMessage();
  /// Sleeps up to `ms` milliseconds in short steps, pumping as PeekMessage does, and returns as
  /// soon as a message is held. Outside a slice it returns at once.
  void Wait(unsigned int ms);
  /// True while a pump runs at the level of the loop it was started in: messages of the shell
  /// that arrive now must be held (a modal box opened by a repaint has its own loop, which
  /// delivers as usual).
  bool Holding() const;
  /// Keeps `message` until the slice ends. Only while Holding().
  void Hold(std::function<void()> message);
  /// True while a pump runs, at any loop level.
  bool Pumping() const { return pumping_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Pump();
  void DeliverHeld();

  QElapsedTimer slice_;
  QElapsedTimer sincePump_;
  int depth_ = 0;
  bool pumping_ = false;
  int pumpLoopLevel_ = 0;
  bool delivering_ = false;
  std::deque<std::function<void()>> held_;
};
