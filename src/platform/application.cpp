#include "platform/application.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/idlehook.h"
#include "platform/qtplatform.h"

namespace {

/// How soon an idle call that came while the hook was busy is tried again.
constexpr int IDLE_RETRY_MS = 5;

}  // namespace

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

void TApplication::Quit(int code) {
  // Quitting is a message too: asked for while a run step pumps the loop, it ends the step.
  TQtMessageProbe& probe = platform_.Probe();
  if (probe.Holding()) probe.Hold([code] { QCoreApplication::exit(code); });
  else QCoreApplication::exit(code);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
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
  // Inside the hook (or inside a run step's pump from a timer tick) the world is mid-step.
  if (inHook_ || platform_.Probe().Pumping()) {
    idle_.start(IDLE_RETRY_MS);
    return;
  }
  platform_.BeginSlice();
  inHook_ = true;
  const bool more = hook_->IdleAction(idleCount_);
  inHook_ = false;
  ++idleCount_;
  platform_.EndSlice();
  if (more) idle_.start(0);
}

void TApplication::WakeIdle() {
  if (hook_ && !idle_.isActive()) idle_.start(0);
}
