#include "platform/qtinputprobe.h"

#include <dlfcn.h>

#include <QAbstractEventDispatcher>

#include "platform/platformconst.h"

// Qt 6 offers no public test for pending events. Its usual Linux dispatcher runs on the glib main
// context, whose own test looks at every source (posted events, window-system input, timers,
// sockets) without dispatching any. The functions are taken from the process at run time, since
// Qt already links glib; with another dispatcher the slice alone ends a run step.
TQtInputProbe::TQtInputProbe() {
  slice_.start();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) return;
  pending_ = reinterpret_cast<TPending>(dlsym(RTLD_DEFAULT, "g_main_context_pending"));
  defaultContext_ = reinterpret_cast<TDefaultContext>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
  if (!defaultContext_) pending_ = nullptr;
}

void TQtInputProbe::BeginSlice() { slice_.restart(); }

bool TQtInputProbe::PeekMessage() const {
  const qint64 elapsed = slice_.elapsed();
  if (elapsed >= PEEK_SLICE_MS) return true;
  if (elapsed < PEEK_LEAST_SLICE_MS) return false;
  // The main thread's dispatcher uses the default context.
  return pending_ && pending_(defaultContext_()) != 0;
}
