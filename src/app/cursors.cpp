/*
 * Draws the shell's cross-hair cursors in memory and registers them with the platform under their
 * numbers. The Qt application object must exist first, since pixmaps depend on it.
 */
#include "app/cursors.h"

#include <QPainter>
#include <QPixmap>

#include "app/appconst.h"
#include "platform/qtplatform.h"

namespace {

constexpr int SIZE = 32;
constexpr int HOT = 8;

/// A cross-hair with its hot spot at the centre of the cross, and an optional mark beside it.
QCursor CrossCursor(const QString& mark, QColor colour) {
  QPixmap pm(SIZE, SIZE);
  // A new pixmap's contents are undefined, so it has to be cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The wide white stroke goes first and leaves an outline around the thin black one, keeping the
  // cross visible on light and dark cells.
  for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.0}}) {
    p.setPen(QPen(pen, width));
    p.drawLine(HOT, 1, HOT, 2 * HOT - 1);
    p.drawLine(1, HOT, 2 * HOT - 1, HOT);
  }
  if (!mark.isEmpty()) {
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(2 * HOT - 2, 2 * HOT - 2, SIZE - 2 * HOT + 2, SIZE - 2 * HOT + 2), Qt::AlignCenter, mark);
  }
  return QCursor(pm, HOT, HOT);
}

}  // namespace

void DefineShellCursors(TQtPlatform& platform) {
  platform.DefineCursor(CURSOR_NORMAL, CrossCursor("", Qt::black));
  platform.DefineCursor(CURSOR_FIRST_PARENT, CrossCursor("1", QColor(30, 110, 200)));
  platform.DefineCursor(CURSOR_SECOND_PARENT, CrossCursor("2", QColor(200, 60, 120)));
  platform.DefineCursor(CURSOR_PARENTS_CHOSEN, CrossCursor(QString::fromUtf8("\u2665"), QColor(200, 40, 40)));
}
