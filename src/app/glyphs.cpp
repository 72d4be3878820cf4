/*
 * Draws the tool bar icons as vector shapes chosen by command id. CommandGlyph wraps the id in an
 * icon engine; when Qt wants the icon, the engine's paint maps the 24-unit grid onto the target,
 * sets the ink pen and calls DrawGlyph, which picks a shape function. Shapes draw with the pen
 * they are given and may change pen, brush or font freely, because paint saves and restores the
 * painter around them.
 */
#include "app/glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include "app/appconst.h"

namespace {

// Glyphs are drawn on a 24 x 24 design grid scaled to the requested rectangle.
constexpr qreal GRID = 24;

const QColor INK(40, 40, 40);
const QColor ACCENT(30, 110, 200);
const QColor LEAF(40, 150, 60);
const QColor WARM(200, 60, 40);

void Bug(QPainter& p, QColor body) {
  p.setBrush(body);
  p.drawEllipse(QRectF(7, 6, 10, 13));
  p.drawEllipse(QRectF(9, 2.5, 6, 5));
  // Three pairs of legs, each rising 1.5 units outwards: the pair at 9 ends at 7.5.
  for (qreal y : {9.0, 13.0, 17.0}) {
    p.drawLine(QPointF(7, y), QPointF(3, y - 1.5));
    p.drawLine(QPointF(17, y), QPointF(21, y - 1.5));
  }
}

void Flask(QPainter& p) {
  QPainterPath path;
  path.moveTo(9, 3);
  path.lineTo(15, 3);
  // A second subpath, so the lip from 9 to 15 stays a separate stroke, wider than the neck between
  // 10 and 14.
  path.moveTo(10, 3);
  path.lineTo(10, 10);
  path.lineTo(4, 20);
  path.lineTo(20, 20);
  path.lineTo(14, 10);
  path.lineTo(14, 3);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setBrush(LEAF);
  QPainterPath liquid;
  // The surface meets the sloping walls: at height 16 the left wall, running from (10, 10) to (4,
  // 20), is at 6.4 and the right one at 17.6.
  liquid.moveTo(6.5, 16);
  liquid.lineTo(17.5, 16);
  liquid.lineTo(20, 20);
  liquid.lineTo(4, 20);
  liquid.closeSubpath();
  p.drawPath(liquid);
}

// `x` is the upright left edge and `w` the distance to the tip. The fill is the caller's current
// brush.
void Triangle(QPainter& p, qreal x, qreal w) {
  p.drawPolygon(QPolygonF({QPointF(x, 5), QPointF(x + w, 12), QPointF(x, 19)}));
}

void Disk(QPainter& p) {
  p.setBrush(ACCENT);
  p.drawRect(QRectF(4, 4, 16, 16));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 4, 10, 6));
  p.drawRect(QRectF(7, 14, 10, 6));
}

void Folder(QPainter& p) {
  p.setBrush(QColor(230, 190, 80));
  p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(21, 9), QPointF(21, 19),
                           QPointF(3, 19)}));
}

void Text(QPainter& p, const QString& text, QColor colour) {
  QFont font = p.font();
  // The size is in grid units and grows with the painter's scale: on a 48-pixel icon the letter is
  // 34 pixels high.
  font.setPixelSize(17);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRectF(0, 0, GRID, GRID), Qt::AlignCenter, text);
}

void Arrows(QPainter& p) {
  p.drawLine(QPointF(4, 8), QPointF(19, 8));
  p.drawPolygon(QPolygonF({QPointF(19, 5), QPointF(22, 8), QPointF(19, 11)}));
  p.drawLine(QPointF(5, 16), QPointF(20, 16));
  p.drawPolygon(QPolygonF({QPointF(5, 13), QPointF(2, 16), QPointF(5, 19)}));
}

void Network(QPainter& p) {
  const QPointF nodes[] = {{5, 6}, {5, 18}, {12, 12}, {19, 6}, {19, 18}};
  // Lines run from the centre node, index 2, to the others; they are drawn before the circles,
  // which then cover their ends.
  for (const QPointF& n : nodes) p.drawLine(nodes[2], n);
  p.drawLine(nodes[0], nodes[3]);
  p.drawLine(nodes[1], nodes[4]);
  p.setBrush(ACCENT);
  for (const QPointF& n : nodes) p.drawEllipse(n, 2.5, 2.5);
}

void Wave(QPainter& p) {
  QPainterPath path;
  path.moveTo(2, 12);
  path.lineTo(6, 12);
  path.lineTo(8, 5);
  path.lineTo(11, 19);
  path.lineTo(14, 8);
  path.lineTo(16, 14);
  path.lineTo(18, 12);
  path.lineTo(22, 12);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void Plot(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(4, 3), QPointF(4, 20));
  p.drawLine(QPointF(4, 20), QPointF(21, 20));
  QPainterPath rising;
  rising.moveTo(6, 17);
  rising.lineTo(10, 12);
  rising.lineTo(14, 14);
  rising.lineTo(20, 5);
  // Changed only after the axes are drawn, so that they keep the ink pen and the curve alone is
  // coloured.
  p.setPen(QPen(ACCENT, 1.5));
  p.drawPath(rising);
}

void Magnifier(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(4, 4, 11, 11));
  // A copy of the current pen keeps its colour and round caps; only the handle is thicker than the
  // lens.
  QPen pen = p.pen();
  pen.setWidthF(3);
  p.setPen(pen);
  p.drawLine(QPointF(14, 14), QPointF(20, 20));
}

void Globe(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.drawEllipse(QRectF(8, 3, 8, 18));
  p.drawLine(QPointF(3, 12), QPointF(21, 12));
  p.drawLine(QPointF(12, 3), QPointF(12, 21));
}

void Dots(QPainter& p) {
  p.setBrush(INK);
  const QPointF dots[] = {{7, 8}, {10, 6}, {9, 11}, {13, 9}, {12, 13}, {16, 12}, {15, 16}, {18, 17}, {6, 14}};
  for (const QPointF& d : dots) p.drawEllipse(d, 1.6, 1.6);
}

void Hearts(QPainter& p) {
  // Two mirrored curves run from the bottom tip to the notch and back, `s` setting the size. For
  // the first heart, at (8.5, 9) with size 6, the tip is at y 14.4 and the notch at 8.4.
  const auto heart = [&](qreal x, qreal y, qreal s, QColor c) {
    QPainterPath path;
    path.moveTo(x, y + s * 0.9);
    path.cubicTo(x - s, y + s * 0.2, x - s * 0.6, y - s * 0.6, x, y - s * 0.1);
    path.cubicTo(x + s * 0.6, y - s * 0.6, x + s, y + s * 0.2, x, y + s * 0.9);
    p.setBrush(c);
    p.drawPath(path);
  };
  heart(8.5, 9, 6, WARM);
  heart(15.5, 14, 6, QColor(220, 120, 160));
}

void Monitor(QPainter& p) {
  p.setBrush(QColor(200, 220, 240));
  p.drawRect(QRectF(3, 4, 18, 12));
  p.drawLine(QPointF(12, 16), QPointF(12, 19));
  p.drawLine(QPointF(7, 20), QPointF(17, 20));
}

void Sun(QPainter& p) {
  p.setBrush(QColor(240, 190, 40));
  p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
  for (int a = 0; a < 8; ++a) {
    // Saved and restored for each ray, so that each angle starts from the unrotated grid instead
    // of adding to the one before.
    p.save();
    p.translate(12, 12);
    p.rotate(a * 45.0);
    p.drawLine(QPointF(0, 6.5), QPointF(0, 9.5));
    p.restore();
  }
}

// Maps a command to its shape. Triangle and Arrows set no brush themselves, so their cases set it
// first. An id without a case draws nothing and gives an empty, transparent icon.
void DrawGlyph(QPainter& p, int id) {
  switch (id) {
    case CM_PAUSE:
      p.setBrush(INK);
      p.drawRect(QRectF(6, 5, 4, 14));
      p.drawRect(QRectF(14, 5, 4, 14));
      break;
    case CM_STOP: p.setBrush(INK); p.drawRect(QRectF(6, 6, 12, 12)); break;
    case CM_PLAY: p.setBrush(LEAF); Triangle(p, 7, 11); break;
    // The second triangle starts at 12, exactly where the tip of the first ends (3 + 9).
    case CM_FASTFORWARD: p.setBrush(LEAF); Triangle(p, 3, 9); Triangle(p, 12, 9); break;
    case CM_DESIGN_BUG: Flask(p); break;
    case CM_ENV: Sun(p); break;
    case CM_DISPLAY: Monitor(p); break;
    case CM_SAVE: Disk(p); break;
    case CM_OPEN: Folder(p); break;
    case CM_SHOW_NET: Network(p); break;
    case CM_SHOW_EEG: Wave(p); break;
    case CM_STATUS: Text(p, "i", ACCENT); break;
    case CM_SEARCH: Magnifier(p); break;
    case CM_SHOW_PLOTS: Plot(p); break;
    // The badge is drawn after the bug so that it lies on top; the disk below gets its badge the
    // same way.
    case CM_INSERT_SELECTED: Bug(p, ACCENT); p.setBrush(WARM); p.drawEllipse(QPointF(18, 19), 3, 3); break;
    case CM_INSERT_DISK: Disk(p); p.setBrush(LEAF); p.drawEllipse(QPointF(18, 19), 3, 3); break;
    case CM_INSERT_BUG_LAB: Bug(p, LEAF); break;
    case CM_INSERT_DEFAULT: Bug(p, QColor(170, 120, 60)); break;
    case CM_INSERT_DIGIT: Text(p, "7", INK); break;
    case CM_EXCHANGE: p.setBrush(INK); Arrows(p); break;
    case CM_INET: Globe(p); break;
    case CM_CLUSTER: Dots(p); break;
    case CM_SEX: Hearts(p); break;
    case CM_HELP: Text(p, "?", ACCENT); break;
    default: break;
  }
}

/// Renders one glyph afresh for every size and device pixel ratio asked for.
class TGlyphEngine : public QIconEngine {
 public:
  explicit TGlyphEngine(int id) : id_(id) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // A 48-pixel rectangle gives a factor of 2. Width and height scale separately, so a rectangle
    // that is not square stretches the glyph.
    painter->scale(rect.width() / GRID, rect.height() / GRID);
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    QPen pen(INK, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    const QTransform base = painter->transform();
    DrawGlyph(*painter, id_);
    painter->setTransform(base);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // `size` is in device pixels; the glyph is drawn at that resolution.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap pm(size);
    // A new pixmap has undefined contents; without the fill, the parts no shape covers would show
    // them.
    pm.fill(Qt::transparent);
    {
      // The block ends the painter before the pixmap is changed and returned.
      QPainter p(&pm);
      paint(&p, QRect(QPoint(0, 0), size), mode, state);
    }
    // Set only after painting: with a ratio of 2 set earlier, the painter would work in logical
    // units and a 48-pixel glyph would come out twice too large.
    pm.setDevicePixelRatio(scale);
    return pm;
  }

  // The caller owns the copy; the id is the engine's whole state.
  QIconEngine* clone() const override { return new TGlyphEngine(id_); }

 private:
  int id_;
};

}  // namespace

// The icon takes ownership of the engine, so nothing here deletes it.
QIcon CommandGlyph(int id) { return QIcon(new TGlyphEngine(id)); }
