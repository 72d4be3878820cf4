// orvel-pictures: writes the close-up's two picture sets into a base directory, and on request a
// contact sheet of both for looking them over.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "body/bodyconst.h"
#include "drawpictures.h"

namespace {

constexpr const char* USAGE =
    "usage: orvel-pictures BASEDIR [--sheet FILE.png]\n"
    "  writes BASEDIR/defbmps/Def0.bmp .. Def99.bmp and BASEDIR/cstbmps/Cst0.bmp .. Cst99.bmp;\n"
    "  --sheet also draws both sets, enlarged and at their own size, into one PNG\n";

constexpr int SHEET_ZOOM = 3;
constexpr int SHEET_COLUMNS = 11;  // one segment code per row: its eleven variants
constexpr int SHEET_GAP = 6;
constexpr int LABEL_HEIGHT = 12;
constexpr int SHEET_ROWS = PICTURE_COUNT / PICTURES_PER_CODE + 1;

using TDraw = QImage (*)(int);

bool WriteSet(const std::string& baseDir, TPictureSet set, TDraw draw) {
  std::filesystem::create_directories(std::filesystem::path(baseDir) / PictureFolder(set));
  for (int n = 0; n < PICTURE_COUNT; ++n) {
    // 24-bit files: the plain device-independent bitmap every reader takes.
    const QString path = QString::fromStdString(PicturePath(baseDir, set, n));
    if (!draw(n).convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
      std::cerr << "cannot write " << path.toStdString() << "\n";
      return false;
    }
  }
  return true;
}

/// Where picture n sits on a sheet: the ground and the spore (0..10) on the first row, then a
/// row per segment code with its variants in order; the unused picture 99 alone on the last.
QPoint SheetSlot(int n) {
  if (n <= PICTURE_OF_SPORE) return {n, 0};
  return {n % PICTURES_PER_CODE, n / PICTURES_PER_CODE};
}

/// A small body laid out over a block of cells, with the variants the world would give it.
struct TSampleCell {
  int x, y;
  signed char code;
  unsigned char variant;
};

std::vector<TSampleCell> SampleBody() {
  // An eye leads a bent body; a second, straight one lies below; a spore and atoms around.
  return {{1, 1, 2, SHAPE_EAST},       {2, 1, 1, SHAPE_HORIZONTAL}, {3, 1, 3, SHAPE_HORIZONTAL},
          {4, 1, 4, SHAPE_WEST_SOUTH}, {4, 2, 5, SHAPE_VERTICAL},   {4, 3, 6, SHAPE_WEST_NORTH},
          {3, 3, 1, SHAPE_EAST_SOUTH}, {3, 4, 3, SHAPE_NORTH},      {6, 1, 2, SHAPE_SOUTH},
          {6, 2, 6, SHAPE_VERTICAL},   {6, 3, 4, SHAPE_VERTICAL},   {6, 4, 1, SHAPE_NORTH},
          {1, 3, 9, PLAIN_VARIANT},    {0, 4, -5, PLAIN_VARIANT},   {1, 4, -8, PLAIN_VARIANT},
          {8, 2, 5, PLAIN_VARIANT},    {8, 4, 7, PLAIN_VARIANT},    {7, 4, 8, PLAIN_VARIANT}};
}

QImage SampleBlock(TDraw draw) {
  constexpr int cx = 9, cy = 6;
  QImage block(cx * PICTURE_SIZE, cy * PICTURE_SIZE, QImage::Format_RGB32);
  QPainter p(&block);
  for (int x = 0; x < cx; ++x)
    for (int y = 0; y < cy; ++y)
      p.drawImage(x * PICTURE_SIZE, y * PICTURE_SIZE, draw(PictureNumber((x + y) % 3 ? CELL_GRASS : CELL_EMPTY, PLAIN_VARIANT)));
  for (int x = 0; x < cx; ++x) p.drawImage(x * PICTURE_SIZE, (cy - 1) * PICTURE_SIZE, draw(PictureNumber(CELL_WALL, PLAIN_VARIANT)));
  for (const TSampleCell& c : SampleBody())
    p.drawImage(c.x * PICTURE_SIZE, c.y * PICTURE_SIZE, draw(PictureNumber(c.code, c.variant)));
  return block;
}

/// One set: every picture enlarged with its number, then the sample block enlarged and as is.
QImage SetSheet(const char* title, TDraw draw) {
  const int slot = PICTURE_SIZE * SHEET_ZOOM + SHEET_GAP;
  const QImage sample = SampleBlock(draw);
  const int gridHeight = SHEET_ROWS * (slot + LABEL_HEIGHT);
  QImage sheet(SHEET_COLUMNS * slot + SHEET_GAP, LABEL_HEIGHT * 2 + gridHeight + sample.height() * SHEET_ZOOM + SHEET_GAP * 2,
               QImage::Format_RGB32);
  sheet.fill(QColor(230, 230, 240));
  QPainter p(&sheet);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  p.setFont(font);
  p.drawText(SHEET_GAP, LABEL_HEIGHT, title);
  for (int n = 0; n < PICTURE_COUNT; ++n) {
    const QPoint s = SheetSlot(n);
    const int x = SHEET_GAP + s.x() * slot, y = LABEL_HEIGHT * 2 + s.y() * (slot + LABEL_HEIGHT);
    p.drawImage(QRect(x, y, PICTURE_SIZE * SHEET_ZOOM, PICTURE_SIZE * SHEET_ZOOM), draw(n));
    p.drawText(x, y + PICTURE_SIZE * SHEET_ZOOM + LABEL_HEIGHT - 1, QString::number(n));
  }
  const int y = LABEL_HEIGHT * 2 + gridHeight;
  p.drawImage(QRect(SHEET_GAP, y, sample.width() * SHEET_ZOOM, sample.height() * SHEET_ZOOM), sample);
  p.drawImage(SHEET_GAP * 2 + sample.width() * SHEET_ZOOM, y, sample);
  return sheet;
}

bool WriteSheet(const std::string& path) {
  const QImage graphic = SetSheet("Graphic: defbmps/Def<n>.bmp", DrawDefaultPicture);
  const QImage abstract = SetSheet("Abstract: cstbmps/Cst<n>.bmp", DrawCustomPicture);
  QImage sheet(graphic.width() + abstract.width(), std::max(graphic.height(), abstract.height()), QImage::Format_RGB32);
  QPainter p(&sheet);
  p.drawImage(0, 0, graphic);
  p.drawImage(graphic.width(), 0, abstract);
  p.end();
  return sheet.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool wellFormed = args.size() == 1 || (args.size() == 3 && args[1] == "--sheet");
  if (!wellFormed || args[0] == "--help") {
    std::cerr << USAGE;
    return wellFormed ? 0 : 2;
  }
  if (!WriteSet(args[0], TPictureSet::Default, DrawDefaultPicture)) return 1;
  if (!WriteSet(args[0], TPictureSet::Custom, DrawCustomPicture)) return 1;
  if (args.size() == 3 && !WriteSheet(args[2])) {
    std::cerr << "cannot write " << args[2] << "\n";
    return 1;
  }
  return 0;
}
