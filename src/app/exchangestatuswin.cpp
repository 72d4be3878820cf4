/*
 * Keeps drawn text in an off-screen image and copies that image to the widget on every paint, so
 * text survives being covered or hidden. TextOut changes the image and requests a repaint of the
 * touched cell; resizing only ever enlarges the image.
 */
#include "app/exchangestatuswin.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int MAX_KEPT_TEXTS = 2000;

}  // namespace

TExchangeStatusWin::TExchangeStatusWin(TWindowHandle parent, const QRect& geometry)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint) {
  setWindowTitle("Internet Connection Status (Debugging Version)");
  setGeometry(geometry);
  // At least one pixel each way, since an image of zero size is null and cannot be painted on.
  canvas = QImage(geometry.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas.fill(palette().color(QPalette::Window));
  show();
}

void TExchangeStatusWin::TextOut(int x, int y, const std::string& text) {
  // At 2000 entries the oldest 1000 are dropped, leaving 1001 after the push; the picture is not
  // affected.
  if (drawn.size() >= MAX_KEPT_TEXTS) drawn.erase(drawn.begin(), drawn.begin() + MAX_KEPT_TEXTS / 2);
  drawn.push_back({x, y, text});
  QPainter painter(&canvas);
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const QString shown = QString::fromStdString(text);
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(x, y + metrics.ascent(), shown);
  update(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()));
}

void TExchangeStatusWin::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.drawImage(0, 0, canvas);
}

void TExchangeStatusWin::resizeEvent(QResizeEvent*) {
  // Shrinking keeps the image, so text cut off reappears when the window grows again.
  if (canvas.width() >= width() && canvas.height() >= height()) return;
  QImage larger(canvas.size().expandedTo(size()), QImage::Format_RGB32);
  larger.fill(palette().color(QPalette::Window));
  QPainter(&larger).drawImage(0, 0, canvas);
  canvas = larger;
}
