/*
 * Draws the square cell pictures of two sets, each picture from its number alone.
 * DrawDefaultPicture() and DrawCustomPicture() turn the number into a cell code and a variant with
 * SubjectOf(), then choose a painter by where the code lies: segments above CELL_EMPTY, atoms
 * below CELL_GRASS, and wall and spore on their own. For segments the variant becomes a set of
 * joined sides, which decides where bands run to the edge to meet the neighbouring cell. No state
 * is kept between calls. Digits are drawn as text, so a QGuiApplication must exist first.
 */
#include "drawpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

#include "body/bodyconst.h"
#include "view/cellcolour.h"

namespace {

// Many positions below are plain pixel figures centred on 12, such as the plates' lines from 5 to
// 19. They do not follow PICTURE_SIZE and would have to change with it.
constexpr double CENTRE = PICTURE_SIZE / 2.0;
constexpr int FIRST_CODE = CELL_WALL;
constexpr int LAST_CODE = CELL_SPORE;
// The plain variant has the highest number, so the count is one more.
constexpr int VARIANTS = PLAIN_VARIANT + 1;

}  // namespace

// The table is indexed by variant, so its order must match the variant numbers: variant 1, for
// example, joins east and south. The last entry is the plain variant, which joins nothing, and a
// number past the table gives the same.
int JoinsOf(unsigned char variant) {
  constexpr std::array<int, VARIANTS> joins = {
      JOIN_EAST, JOIN_EAST | JOIN_SOUTH, JOIN_SOUTH, JOIN_WEST | JOIN_SOUTH, JOIN_WEST, JOIN_WEST | JOIN_NORTH,
      JOIN_NORTH, JOIN_EAST | JOIN_NORTH, JOIN_EAST | JOIN_WEST, JOIN_NORTH | JOIN_SOUTH, 0};
  return variant < VARIANTS ? joins[variant] : 0;
}

namespace {

QColor Colour(signed char code) { return QColor::fromRgb(CellColour(code)); }

/// Outline colour of a body: darker than its fill, and never black on black.
QColor OutlineOf(const QColor& fill) { return fill.value() < 40 ? QColor(96, 96, 96) : fill.darker(190); }

QImage BlankPicture(const QColor& ground) {
  QImage picture(PICTURE_SIZE, PICTURE_SIZE, QImage::Format_RGB32);
  picture.fill(ground);
  return picture;
}

// Smooth edges are the default here; painters that need sharp pixel edges switch them off for
// themselves.
struct TPainter : QPainter {
  explicit TPainter(QImage* image) : QPainter(image) { setRenderHint(QPainter::Antialiasing); }
};

void DrawDigit(QPainter& p, QRectF box, int digit, int pixels, const QColor& ink) {
  QFont font("DejaVu Sans");
  // Sized in pixels, not points, so the digit does not grow with the screen's resolution.
  font.setPixelSize(pixels);
  font.setBold(true);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(box, Qt::AlignCenter, QString::number(digit));
}

/// A band from the centre to each joined side, wide `width`, reaching past the edge.
QPainterPath JoinBands(int joins, double width) {
  QPainterPath bands;
  // Overlapping pieces add up to one area.
  bands.setFillRule(Qt::WindingFill);
  const double half = width / 2;
  // Each piece starts at the centre and is CENTRE + 1 long, so it ends one pixel outside the
  // picture. The outline across its end is then cut off, and two joined cells meet without a line
  // between them.
  const double from = CENTRE - half;
  if (joins & JOIN_EAST) bands.addRect(QRectF(CENTRE, from, CENTRE + 1, width));
  if (joins & JOIN_WEST) bands.addRect(QRectF(-1, from, CENTRE + 1, width));
  if (joins & JOIN_SOUTH) bands.addRect(QRectF(from, CENTRE, width, CENTRE + 1));
  if (joins & JOIN_NORTH) bands.addRect(QRectF(from, -1, width, CENTRE + 1));
  return bands;
}

// The first corner lies at angle `turn`. As y grows downwards, 0 points right and -M_PI / 2 points
// up.
QPolygonF RegularPolygon(int corners, double radius, double turn) {
  QPolygonF polygon;
  for (int i = 0; i < corners; ++i) {
    const double a = turn + 2 * M_PI * i / corners;
    polygon << QPointF(CENTRE + radius * std::cos(a), CENTRE + radius * std::sin(a));
  }
  return polygon;
}

// Outer and inner corners alternate, starting with an outer one at the top. Five points make ten
// corners, 36 degrees apart.
QPolygonF Star(int points, double outer, double inner) {
  QPolygonF star;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = -M_PI / 2 + M_PI * i / points;
    const double r = i % 2 ? inner : outer;
    star << QPointF(CENTRE + r * std::cos(a), CENTRE + r * std::sin(a));
  }
  return star;
}

// --- the Graphic set ---

/// Spikes stick out of the sides a spike segment does not join.
void DrawSpikes(QPainter& p, int joins, const QColor& fill) {
  p.setPen(QPen(OutlineOf(fill), 1));
  p.setBrush(fill.darker(150));
  // Each spike is a triangle whose base, 11 wide, runs through the centre. Its tip stops half a
  // pixel short of the edge.
  const double base = 5.5, tip = 0.5;
  if (!(joins & JOIN_EAST)) p.drawPolygon(QPolygonF({{CENTRE, CENTRE - base}, {PICTURE_SIZE - tip, CENTRE}, {CENTRE, CENTRE + base}}));
  if (!(joins & JOIN_WEST)) p.drawPolygon(QPolygonF({{CENTRE, CENTRE - base}, {tip, CENTRE}, {CENTRE, CENTRE + base}}));
  if (!(joins & JOIN_SOUTH)) p.drawPolygon(QPolygonF({{CENTRE - base, CENTRE}, {CENTRE, PICTURE_SIZE - tip}, {CENTRE + base, CENTRE}}));
  if (!(joins & JOIN_NORTH)) p.drawPolygon(QPolygonF({{CENTRE - base, CENTRE}, {CENTRE, tip}, {CENTRE + base, CENTRE}}));
}

/// The body: one outline around the centre piece and the bands to its neighbours.
void DrawBody(QPainter& p, signed char code, int joins) {
  const QColor fill = Colour(code);
  // The bands are 12 wide, a little less than the smallest centre piece at 13 across, so the body
  // still bulges between them.
  QPainterPath body = JoinBands(joins, 12);
  // A spike's body is smaller, so that its spikes show.
  const double radius = code == SEG_SPIKE ? 6.5 : 8.5;
  if (code == SEG_ARMOUR) body.addRoundedRect(QRectF(3.5, 3.5, 17, 17), 4, 4);
  else body.addEllipse(QPointF(CENTRE, CENTRE), radius, radius);
  p.setPen(QPen(OutlineOf(fill), 1.5));
  p.setBrush(fill);
  // simplified() melts the overlapping pieces into one shape; otherwise the pen would also draw
  // their edges inside the body.
  p.drawPath(body.simplified());
}

void DrawSkinMarks(QPainter& p) {
  // Scales: three small arcs.
  p.setPen(QPen(QColor(200, 200, 200), 1.3));
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, anticlockwise: from 200 over 140 degrees gives the
  // lower part of a circle, open at the top.
  for (const QPointF& c : {QPointF(9, 10), QPointF(15, 10), QPointF(12, 15)})
    p.drawArc(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5), 200 * 16, 140 * 16);
}

void DrawEye(QPainter& p) {
  p.setPen(QPen(QColor(0, 0, 96), 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(CENTRE, CENTRE), 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The pupil sits slightly below and right of the centre and the glint above and left of it; each
  // covers part of what was drawn before.
  p.drawEllipse(QPointF(CENTRE + 0.5, CENTRE + 0.5), 2.7, 2.7);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(CENTRE - 0.8, CENTRE - 0.8), 0.9, 0.9);
}

void DrawGut(QPainter& p) {
  p.setPen(QPen(QColor(210, 210, 210), 1.5));
  p.setBrush(QColor(48, 48, 48));
  p.drawEllipse(QPointF(CENTRE, CENTRE), 4.5, 4.5);
}

void DrawSpikeCore(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(128, 0, 0));
  p.drawEllipse(QPointF(CENTRE, CENTRE), 2.5, 2.5);
}

void DrawLamp(QPainter& p) {
  p.setPen(QPen(QColor(0, 110, 0), 1));
  p.setBrush(QColor(255, 255, 170));
  p.drawPolygon(Star(6, 6.5, 3));
}

void DrawPlates(QPainter& p) {
  p.setPen(QPen(QColor(150, 130, 0), 1.2));
  p.drawLine(QPointF(CENTRE, 5), QPointF(CENTRE, 19));
  p.drawLine(QPointF(5, CENTRE), QPointF(19, CENTRE));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 100, 0));
  for (const QPointF& c : {QPointF(7.5, 7.5), QPointF(16.5, 7.5), QPointF(7.5, 16.5), QPointF(16.5, 16.5)})
    p.drawEllipse(c, 1.2, 1.2);
}

void DrawSegmentMarks(QPainter& p, signed char code) {
  switch (code) {
    case SEG_SKIN: DrawSkinMarks(p); break;
    case SEG_EYE: DrawEye(p); break;
    case SEG_DIGESTIVE: DrawGut(p); break;
    case SEG_SPIKE: DrawSpikeCore(p); break;
    case SEG_SIGNAL: DrawLamp(p); break;
    case SEG_ARMOUR: DrawPlates(p); break;
    // Signal levels 7 and 8 have no segment of their own: they show their number.
    default: DrawDigit(p, QRectF(0, 0, PICTURE_SIZE, PICTURE_SIZE), code, 11, Qt::white); break;
  }
}

QImage DefaultSegment(signed char code, unsigned char variant) {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  const int joins = JoinsOf(variant);
  // The order matters: the body covers the broad bases of the spikes, and the marks go on top of
  // the body.
  if (code == SEG_SPIKE) DrawSpikes(p, joins, Colour(code));
  DrawBody(p, code, joins);
  DrawSegmentMarks(p, code);
  return picture;
}

QImage DefaultSpore() {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  // Moving the origin to the centre first makes the spore tilt about the middle of the picture,
  // and later positions count from there.
  p.translate(CENTRE, CENTRE);
  p.rotate(-30);
  p.setPen(QPen(QColor(96, 96, 96), 1));
  p.setBrush(Colour(CELL_SPORE));
  p.drawEllipse(QPointF(0, 0), 5.5, 7.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 170, 170));
  p.drawEllipse(QPointF(-2, -3), 1.5, 2);
  return picture;
}

QImage DefaultWall() {
  QImage picture = BlankPicture(Colour(CELL_WALL));
  TPainter p(&picture);
  // Without smoothing the joints stay sharp lines one pixel wide.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(80, 80, 80));
  // Three courses of 8 pixels, each closed by a joint on its last row, at y = 7, 15 and 23.
  // Uprights are 12 apart and shifted by 6 in the middle course, which gives the bond of a brick
  // wall.
  for (int row = 0; row < 3; ++row) {
    const int y = row * 8;
    p.drawLine(0, y + 7, PICTURE_SIZE - 1, y + 7);
    const int offset = row % 2 ? 6 : 0;
    for (int x = offset; x < PICTURE_SIZE; x += 12) p.drawLine(x, y, x, y + 6);
  }
  return picture;
}

QImage DefaultGrass() {
  QImage picture = BlankPicture(Colour(CELL_GRASS));
  TPainter p(&picture);
  // Faint and sparse: grass covers most of a world, and must not drown the organisms.
  p.setPen(QPen(QColor(160, 160, 160), 1.1, Qt::SolidLine, Qt::RoundCap));
  for (const QPointF& root : {QPointF(7, 11), QPointF(17, 20)}) {
    p.drawLine(root, root + QPointF(-2, -4));
    p.drawLine(root, root + QPointF(0, -5));
    p.drawLine(root, root + QPointF(2, -4));
  }
  return picture;
}

QImage DefaultAtom(signed char code) {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  const QColor fill = Colour(code);
  p.setPen(QPen(OutlineOf(fill), 1.2));
  p.setBrush(fill);
  p.drawEllipse(QPointF(CENTRE, CENTRE), 10, 10);
  // Atom codes are negative and the digit is the code without its sign: -3 would show 3.
  DrawDigit(p, QRectF(0, 0.5, PICTURE_SIZE, PICTURE_SIZE), -code, 14, Qt::white);
  return picture;
}

// --- the Abstract set ---

QPolygonF AbstractShape(signed char code) {
  switch (code) {
    case SEG_EYE: return RegularPolygon(4, 7.5, 0);
    case SEG_DIGESTIVE: return QPolygonF(QRectF(5.5, 5.5, 13, 13));
    case SEG_SPIKE: return RegularPolygon(3, 8, -M_PI / 2);
    case SEG_SIGNAL: return Star(5, 8, 3.5);
    case SEG_ARMOUR: return RegularPolygon(6, 7.5, 0);
    // The turn of half a step puts flat sides, not corners, at the top and the sides.
    case 8: return RegularPolygon(8, 7, M_PI / 8);
    default: return RegularPolygon(24, 6.5, 0);  // a circle: skin, and the ring of signal level 7
  }
}

QImage CustomSegment(signed char code, unsigned char variant) {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  const QColor fill = Colour(code);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  // Drawn without a pen and before the shape, which then covers the place where the bands meet.
  p.drawPath(JoinBands(JoinsOf(variant), 4));
  p.setPen(QPen(OutlineOf(fill), 1));
  // A thick pen round a white middle makes a ring: at radius 6.5 and 3.5 wide it reaches from 4.75
  // to 8.25.
  if (code == 7) {
    p.setPen(QPen(fill, 3.5));
    p.setBrush(Qt::white);
  }
  p.drawPolygon(AbstractShape(code));
  return picture;
}

QImage CustomSpore() {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  p.setPen(Qt::NoPen);
  p.setBrush(Colour(CELL_SPORE));
  p.drawEllipse(QPointF(CENTRE, CENTRE), 5, 5);
  return picture;
}

QImage CustomAtom(signed char code) {
  QImage picture = BlankPicture(Qt::white);
  TPainter p(&picture);
  // Smoothing is off for the square and on again for the digit, whose curves need it.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(3, 3, 18, 18), Colour(code));
  p.setRenderHint(QPainter::Antialiasing);
  DrawDigit(p, QRectF(0, 0.5, PICTURE_SIZE, PICTURE_SIZE), -code, 12, Qt::white);
  return picture;
}

}  // namespace

// Reverses PictureNumber() by trying each code and variant, so the numbering is defined in one
// place only. If several pairs share a number, the lowest code and then the lowest variant wins; a
// number that no pair has gives a default subject.
TPictureSubject SubjectOf(int n) {
  for (int code = FIRST_CODE; code <= LAST_CODE; ++code)
    for (int variant = 0; variant < VARIANTS; ++variant)
      if (PictureNumber(static_cast<signed char>(code), static_cast<unsigned char>(variant)) == n)
        return {static_cast<signed char>(code), static_cast<unsigned char>(variant)};
  return {};
}

QImage DrawDefaultPicture(int n) {
  const TPictureSubject s = SubjectOf(n);
  // The spore's code lies above CELL_EMPTY and the wall's below CELL_GRASS, so both must be tested
  // before those ranges, or they would be drawn as a segment and an atom.
  if (s.code == CELL_SPORE) return DefaultSpore();
  if (s.code > CELL_EMPTY) return DefaultSegment(s.code, s.variant);
  if (s.code == CELL_WALL) return DefaultWall();
  if (s.code == CELL_GRASS) return DefaultGrass();
  if (s.code < CELL_GRASS) return DefaultAtom(s.code);
  return BlankPicture(Qt::white);
}

QImage DrawCustomPicture(int n) {
  const TPictureSubject s = SubjectOf(n);
  if (s.code == CELL_SPORE) return CustomSpore();
  if (s.code > CELL_EMPTY) return CustomSegment(s.code, s.variant);
  if (s.code < CELL_GRASS) return s.code == CELL_WALL ? BlankPicture(Colour(CELL_WALL)) : CustomAtom(s.code);
  // Grass and the empty cell get here and become plain squares of their own colour.
  return BlankPicture(Colour(s.code));
}
