#pragma once
// Runs the Qt event loop in tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

/// Handles messages until `done` holds or `timeoutMs` have passed; returns `done()`.
inline bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

/// Handles messages for `ms` milliseconds.
inline void RunLoopFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  RunLoopUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}
