#include "platform/qtmessageprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "platform/platformconst.h"

namespace {

/// Input the window system delivers to a window, as it arrives.
bool IsWindowInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    // The window manager's close button is the user's too.
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

/// Whether `event` for `receiver` is user input that the shell must not see before the run step
/// has returned. Input is caught where the window system hands it to a window, before any
/// widget sees it; a key that matches a shortcut reaches its action as a shortcut event instead.
bool IsUserInput(const QObject* receiver, const QEvent* event) {
  if (event->type() == QEvent::Shortcut) return true;
  return receiver->isWindowType() && event->spontaneous() && IsWindowInput(event->type());
}

/// Input that waited goes where it was going, unless a modal window now blocks its window.
void Replay(const QPointer<QObject>& target, QEvent* event) {
  if (!target) return;
  if (const QWindow* modal = QGuiApplication::modalWindow(); modal && target->isWindowType()) {
    const auto* window = static_cast<const QWindow*>(target.data());
    if (window != modal && !modal->isAncestorOf(window)) return;
  }
  QCoreApplication::sendEvent(target, event);
}

}  // namespace

TQtMessageProbe::TQtMessageProbe() {
  slice_.start();
  sincePump_.start();
  QCoreApplication::instance()->installEventFilter(this);
}

TQtMessageProbe::~TQtMessageProbe() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TQtMessageProbe::BeginSlice() {
  ++depth_;
  slice_.restart();
}

void TQtMessageProbe::EndSlice() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0 && !pumping_) DeliverHeld();
}

bool TQtMessageProbe::PeekMessage() {
  if (depth_ == 0 || pumping_) return true;
  if (slice_.elapsed() < PEEK_LEAST_SLICE_MS) return false;
  if (held_.empty() && sincePump_.elapsed() >= PEEK_PUMP_MS) Pump();
  return !held_.empty();
}

void TQtMessageProbe::Wait(unsigned int ms) {
  if (depth_ == 0 || pumping_) return;
  QElapsedTimer waited;
  waited.start();
  while (held_.empty() && waited.elapsed() < ms) {
    const qint64 left = static_cast<qint64>(ms) - waited.elapsed();
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, PEEK_WAIT_STEP_MS)));
    if (sincePump_.elapsed() >= PEEK_PUMP_MS) Pump();
  }
}

bool TQtMessageProbe::Holding() const {
  return pumping_ && QThread::currentThread()->loopLevel() == pumpLoopLevel_;
}

void TQtMessageProbe::Hold(std::function<void()> message) { held_.push_back(std::move(message)); }

void TQtMessageProbe::Pump() {
  pumping_ = true;
  pumpLoopLevel_ = QThread::currentThread()->loopLevel();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  pumping_ = false;
  sincePump_.restart();
}

void TQtMessageProbe::DeliverHeld() {
  // A delivered message may end a slice of its own (a timer tick does): it must not start
  // delivering the rest out of order.
  if (delivering_) return;
  delivering_ = true;
  while (!held_.empty()) {
    std::function<void()> message = std::move(held_.front());
    held_.pop_front();
    message();
  }
  delivering_ = false;
}

bool TQtMessageProbe::eventFilter(QObject* watched, QEvent* event) {
  if (!Holding() || !IsUserInput(watched, event)) return false;
  const std::shared_ptr<QEvent> copy(event->clone());
  const QPointer<QObject> target(watched);
  Hold([target, copy] { Replay(target, copy.get()); });
  return true;
}
