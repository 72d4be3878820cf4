// The close-up on a screen of twice the density: digits and pictures get a pixel for every
// device pixel instead of being scaled up from a normal-density image.
#include <unistd.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "closeuphost.h"
#include "closeupprobe.h"
#include "platform/scriptedplatform.h"
#include "sim/wrldarry.h"
#include "view/closeup.h"

namespace {

constexpr int RATIO = 2;

/// Picture 43 is a checkerboard of single pixels, the finest detail a picture has.
constexpr int CHECKERED = 43;
const QRgb INK = qRgb(200, 30, 30);
const QRgb PAPER = qRgb(20, 20, 220);

class DenseCloseUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = std::filesystem::temp_directory_path() /
           ("orvel-dense-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    WritePictureSet(base, TPictureSet::Default);
    QImage checkered(PICTURE_SIZE, PICTURE_SIZE, QImage::Format_RGB888);
    for (int x = 0; x < PICTURE_SIZE; ++x)
      for (int y = 0; y < PICTURE_SIZE; ++y) checkered.setPixel(x, y, (x + y) % 2 ? INK : PAPER);
    checkered.save(QString::fromStdString(PicturePath(base.string(), TPictureSet::Default, CHECKERED)), "BMP");
    host.baseDir = base.string();
    win = std::make_unique<TCloseUpWin>(host, platform, nullptr, "Close-Up", &grid);
    host.win = win.get();
    win->resize(240, 120);
  }
  void TearDown() override { std::filesystem::remove_all(base); }

  std::filesystem::path base;
  TScriptedPlatform platform;
  TWorldArray grid{50, 50};
  TFakeHost host;
  std::unique_ptr<TCloseUpWin> win;
};

TEST_F(DenseCloseUpTest, TheCanvasHasAPixelForEveryDevicePixel) {
  ASSERT_EQ(RATIO, win->devicePixelRatio());
  win->Paint();
  EXPECT_EQ(RATIO, win->Canvas().devicePixelRatio());
  EXPECT_EQ(QSize(240, 120) * RATIO, win->Canvas().size());
}

TEST_F(DenseCloseUpTest, DigitsAreDrawnAtDeviceResolution) {
  host.mode = TCloseUpMode::Digital;
  win->ShowAtXY(1, 1, -8);
  ASSERT_GT(InkIn(*win, 1, 1), 0);
  // An image scaled up from normal density is made of uniform 2 x 2 blocks; a sharp digit is not.
  const QImage& canvas = win->Canvas();
  const int left = win->CellWidth() * RATIO, top = win->CellHeight() * RATIO;
  int mixedBlocks = 0;
  for (int x = left; x < left + win->CellWidth() * RATIO; x += RATIO)
    for (int y = top; y < top + win->CellHeight() * RATIO; y += RATIO) {
      const QRgb c = canvas.pixel(x, y);
      mixedBlocks += canvas.pixel(x + 1, y) != c || canvas.pixel(x, y + 1) != c || canvas.pixel(x + 1, y + 1) != c;
    }
  EXPECT_GT(mixedBlocks, 0);
}

TEST_F(DenseCloseUpTest, PicturesFillTheirCellAndKeepEveryPixelCrisp) {
  host.mode = TCloseUpMode::Graphic;
  win->ShowAtXY(3, 1, CELL_EMPTY);
  win->SmartShowAtXY(2, 1, 3, PLAIN_VARIANT);  // picture 43
  const QImage& canvas = win->Canvas();
  const QPoint cell(2 * PICTURE_SIZE * RATIO, PICTURE_SIZE * RATIO);
  for (int x = 0; x < PICTURE_SIZE * RATIO; ++x)
    for (int y = 0; y < PICTURE_SIZE * RATIO; ++y) {
      const QRgb expected = (x / RATIO + y / RATIO) % 2 ? INK : PAPER;
      ASSERT_EQ(expected | 0xff000000, canvas.pixel(cell + QPoint(x, y)) | 0xff000000) << x << "," << y;
    }
  // The picture stays within its cell: its neighbour keeps its own from the first device pixel.
  EXPECT_EQ(PictureColour(TPictureSet::Default, PICTURE_OF_EMPTY) | 0xff000000,
            canvas.pixel(cell + QPoint(PICTURE_SIZE * RATIO, 0)) | 0xff000000);
}

TEST_F(DenseCloseUpTest, MouseAndCellCountsStayInWindowCoordinates) {
  host.mode = TCloseUpMode::Graphic;
  EXPECT_EQ(10, win->Size().cx);
  const TPoint cell = win->ScreenToWorld(QPoint(PICTURE_SIZE + 1, 2 * PICTURE_SIZE + 1));
  EXPECT_EQ(1, cell.x);
  EXPECT_EQ(2, cell.y);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
