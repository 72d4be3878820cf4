#include "platform/qttimers.h"

#include <QTimerEvent>
#include <algorithm>

#include "platform/qtmessageprobe.h"
#include "platform/timersink.h"

TQtTimers::TQtTimers(TQtMessageProbe& probe) : probe_(probe) {}

TQtTimers::~TQtTimers() {
  for (const TArmed& t : armed_) killTimer(t.qtId);
}

void TQtTimers::Set(TTimerSink& sink, unsigned int id, unsigned int ms, bool once) {
  Kill(sink, id);
  // Precise timers keep the order of short periods that the shell arms close together.
  const int qtId = startTimer(static_cast<int>(ms), Qt::PreciseTimer);
  armed_.push_back({&sink, id, once, qtId});
}

void TQtTimers::Kill(TTimerSink& sink, unsigned int id) {
  auto it = std::find_if(armed_.begin(), armed_.end(),
                         [&](const TArmed& t) { return t.sink == &sink && t.id == id; });
  if (it == armed_.end()) return;
  killTimer(it->qtId);
  armed_.erase(it);
}

void TQtTimers::timerEvent(QTimerEvent* event) {
  auto it = std::find_if(armed_.begin(), armed_.end(),
                         [&](const TArmed& t) { return t.qtId == event->timerId(); });
  if (it == armed_.end()) return;
  // Copy first: the handler may arm or kill timers, and a one-shot timer is gone before it runs.
  const TArmed tick = *it;
  if (tick.once) Kill(*tick.sink, tick.id);
  if (probe_.Holding()) probe_.Hold([this, tick] { Tick(*tick.sink, tick.id); });
  else Tick(*tick.sink, tick.id);
}

void TQtTimers::Tick(TTimerSink& sink, unsigned int id) {
  probe_.BeginSlice();
  sink.EvTimer(id);
  probe_.EndSlice();
}
