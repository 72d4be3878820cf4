#include "platform/application.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/idlehook.h"
#include "platform/qtplatform.h"

TApplication::TApplication(TQtPlatform& platform) : platform_(platform) {
  // A zero-time timer fires once the loop has delivered what is waiting: that is the idle moment.
  idle_.setInterval(0);
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { Idle(); });
  QCoreApplication::instance()->installEventFilter(this);
}

TApplication::~TApplication() { QCoreApplication::instance()->removeEventFilter(this); }

void TApplication::SetIdleHook(TIdleHook* hook) {
  hook_ = hook;
  idleCount_ = 0;
  WakeIdle();
}

int TApplication::Run() {
  WakeIdle();
  return QCoreApplication::exec();
}

void TApplication::Quit(int code) { QCoreApplication::exit(code); }

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserInput(event->type())) ++userInputs_;
  // Any message other than our own idle tick ends the idle run; events sent by the hook's own work
  // belong to that work.
  if (!inHook_ && watched != &idle_) {
    idleCount_ = 0;
    WakeIdle();
  }
  return QObject::eventFilter(watched, event);
}

void TApplication::Idle() {
  if (!hook_) return;
  platform_.BeginSlice();
  inHook_ = true;
  const bool more = hook_->IdleAction(idleCount_);
  inHook_ = false;
  ++idleCount_;
  if (more) idle_.start();
}

void TApplication::WakeIdle() {
  if (hook_ && !idle_.isActive()) idle_.start();
}
