#include "app/windowplacer.h"

#include <QEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "view/closeup.h"
#include "view/placement.h"
#include "view/worldwin.h"

TWindowPlacer::TWindowPlacer(TBugFrame& frameRef, TBugWin& clientRef)
    : QObject(clientRef.WorldWin()), frame(frameRef), client(clientRef) {
  // The bars move when the frame does, and grow or shrink when the tool bar refits its glyphs.
  frame.installEventFilter(this);
  for (QToolBar* bar : frame.findChildren<QToolBar*>()) bar->installEventFilter(this);
  frame.statusBar()->installEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(client.WorldWin()), static_cast<QWidget*>(client.CloseUpWin())}) {
    w->winId();  // the platform window exists from now on, so its expose can be watched
    w->windowHandle()->installEventFilter(this);
  }
}

void TWindowPlacer::Place() {
  if (!frame.isVisible()) return;
  const TWindowPlacement p = PlaceSideBySide(frame.FreeArea());
  SetOuterGeometry(*client.CloseUpWin(), p.closeUp);
  SetOuterGeometry(*client.WorldWin(), p.world);
  client.PlaceWatchingWindows();
}

bool TWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched->isWidgetType()) {
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) Place();
  } else if (type == QEvent::Expose) {
    const auto* window = static_cast<const QWindow*>(watched);
    if (window->isExposed() && exposed.insert(window).second) Place();
  }
  return false;
}
