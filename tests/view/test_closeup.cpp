// The close-up window: picture numbers, digits, its block of cells, mouse actions and pictures.
#include <unistd.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "body/bodyconst.h"
#include "platform/platformconst.h"
#include "platform/scriptedplatform.h"
#include "closeuphost.h"
#include "closeupprobe.h"
#include "sim/wrldarry.h"
#include "view/closeup.h"

namespace {

// Drives a real close-up window against a recording host, a scripted platform, a cell grid and
// throwaway picture files. Plain tests check the picture and path rules through tables of values;
// the fixture's tests set the host's mode, fill the grid, draw or send mouse events, then read the
// canvas or the host's records. The window takes its mode from the host, so host.mode is set
// before the call that depends on it. In a picture mode a paint leaves the segments to the
// organisms, reached through the host; in Digital mode it writes digits straight from the grid.
constexpr int GRID_SIDE = 100;

class CloseUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run in parallel out of each other's folders;
    // clearing the folder first removes what an interrupted run with the same id left behind.
    base = std::filesystem::temp_directory_path() /
           ("orvel-closeup-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    WritePictureSet(base, TPictureSet::Default);
    WritePictureSet(base, TPictureSet::Custom);
    host.baseDir = base.string();
    win = std::make_unique<TCloseUpWin>(host, platform, nullptr, "Close-Up", &grid);
    // The host draws its organism through this pointer, so it has to be set before a paint that
    // has segments to show.
    host.win = win.get();
    // Pictures are 24 pixels wide, so 241 holds ten and leaves one pixel of an eleventh column,
    // while 120 holds exactly five rows.
    win->resize(241, 120);
  }
  void TearDown() override { std::filesystem::remove_all(base); }

  /// The colour at the centre of cell (x, y) in a picture mode.
  QRgb PictureCellColour(int x, int y) const {
    const int half = PICTURE_SIZE / 2;
    // Samples the middle of the picture: with the origin at 0,0, cell (2, 3) is read at window
    // point (60, 84). The alpha byte is forced to opaque, as in the colours qRgb makes, so that
    // only the colour decides a comparison.
    return CanvasPixel(*win, (x - win->OriginX()) * PICTURE_SIZE + half, (y - win->OriginY()) * PICTURE_SIZE + half) |
           0xff000000;
  }
  /// Device pixels of Digital cell (x, y) that are not white.
  int InkInDigitalCell(int x, int y) const { return InkIn(*win, x, y); }
  // `button` is the one that changed and `held` the buttons down afterwards: a move passes
  // NoButton with the held ones, a release passes none. sendEvent delivers at once, so the host's
  // records are complete on return.
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, at, win->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(win.get(), &event);
  }
  /// Shows the window and lets its first paint happen.
  void ShowAndPaint() {
    win->show();
    // The window handle exists only once the native window is made, hence the null check. The
    // limit of 100 rounds keeps a platform that never exposes the window from hanging the test.
    for (int i = 0; i < 100 && !(win->windowHandle() && win->windowHandle()->isExposed()); ++i)
      QApplication::processEvents();
    QApplication::processEvents();
  }

  std::filesystem::path base;
  TScriptedPlatform platform;
  TWorldArray grid{GRID_SIDE, GRID_SIDE};
  TFakeHost host;
  // Declared last and so destroyed first, while the host, platform and grid it was built with
  // still exist.
  std::unique_ptr<TCloseUpWin> win;
};

TEST(CloseUpPictures, PictureNumberFollowsCodeAndVariant) {
  struct Case {
    signed char code;
    unsigned char variant;
    int picture;
  };
  // Codes up to 0 map to code + 9, so -4 gives 5. Codes 1 to 8 map to 11 * code + variant, with
  // the plain variant counting as 10: code 3 gives 33 for variant 0 and 43 when plain.
  const Case cases[] = {
      {-9, PLAIN_VARIANT, 0}, {-1, PLAIN_VARIANT, 8}, {0, PLAIN_VARIANT, 9}, {-4, 3, 5},  // atoms ignore the variant
      {9, PLAIN_VARIANT, 10}, {9, 2, 10},                                                // a spore has one picture
      {1, PLAIN_VARIANT, 21}, {3, PLAIN_VARIANT, 43}, {3, 0, 33}, {1, 0, 11},
      {8, PLAIN_VARIANT, 98}, {8, 9, 97},
      {12, PLAIN_VARIANT, 9}, {-10, PLAIN_VARIANT, 9}, {1, 200, 9},  // outside the set: empty
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureNumber(c.code, c.variant), c.picture) << "code " << int(c.code) << " variant " << int(c.variant);
}

TEST(CloseUpPictures, DigitalTextIsTheDigitOfTheAbsoluteValue) {
  const std::pair<signed char, const char*> cases[] = {{-4, "4"}, {-9, "9"}, {-1, "1"}, {0, ""},
                                                       {3, "3"},  {9, "9"},  {12, ""},  {-12, ""}};
  // The cast makes a failure print the code as a number; a signed char would be printed as a
  // character.
  for (const auto& [code, text] : cases) EXPECT_EQ(DigitalText(code), text) << int(code);
}

TEST(CloseUpPictures, PicturePathsFollowTheSet) {
  EXPECT_EQ(PicturePath("/base", TPictureSet::Default, 57), "/base/defbmps/Def57.bmp");
  EXPECT_EQ(PicturePath("/base", TPictureSet::Custom, 0), "/base/cstbmps/Cst0.bmp");
}

TEST_F(CloseUpTest, SizeAndVisibleCellsFollowTheModeAndTheGridEdge) {
  struct Case {
    TCloseUpMode mode;
    int originX, originY;
    TCellSize size;
    TRect visible;
  };
  // One pixel is added to each side before dividing, which matters when the cell size divides
  // evenly: cells 11 wide would give 242 / 11 = 22, where 241 / 11 gives 21.
  const int digitalX = 242 / win->CellWidth(), digitalY = 121 / win->CellHeight();
  // The right and bottom of the visible block are inclusive. From column 95, ten further columns
  // would reach 105, so the block is cut at 99, the last column of the grid. In Off mode it
  // shrinks to the origin cell.
  const Case cases[] = {
      // 241 x 120 pixels hold 10 x 5 whole pictures; the partly shown column and row count too.
      {TCloseUpMode::Graphic, 3, 4, {10, 5}, TRect(3, 4, 13, 9)},
      {TCloseUpMode::Abstract, 95, 97, {10, 5}, TRect(95, 97, 99, 99)},
      {TCloseUpMode::Digital, 0, 0, {digitalX, digitalY}, TRect(0, 0, digitalX, digitalY)},
      {TCloseUpMode::Off, 7, 8, {0, 0}, TRect(7, 8, 7, 8)},
  };
  for (const Case& c : cases) {
    host.mode = c.mode;
    win->SetOrigin(c.originX, c.originY, 0);
    const TCellSize size = win->Size();
    const TRect r = win->CalculateVisibleRect();
    EXPECT_EQ(size.cx, c.size.cx);
    EXPECT_EQ(size.cy, c.size.cy);
    EXPECT_EQ(r.left, c.visible.left);
    EXPECT_EQ(r.top, c.visible.top);
    EXPECT_EQ(r.right, c.visible.right);
    EXPECT_EQ(r.bottom, c.visible.bottom);
  }
}

TEST_F(CloseUpTest, OriginIsNeverNegative) {
  win->SetOrigin(-5, -1, 0);
  EXPECT_EQ(win->OriginX(), 0);
  EXPECT_EQ(win->OriginY(), 0);
}

// Whole cells are counted from the window's corner and added to the origin: in Graphic mode (24,
// 48) is one column and two rows in, so 40,12 becomes 41,14. Points beyond the grid give its
// nearest edge cell.
TEST_F(CloseUpTest, ScreenToWorldAddsTheOriginAndKeepsToTheGrid) {
  struct Case {
    TCloseUpMode mode;
    QPoint point;
    int x, y;
  };
  const int w = win->CellWidth(), h = win->CellHeight();
  const Case cases[] = {
      {TCloseUpMode::Graphic, {0, 0}, 40, 12},      {TCloseUpMode::Graphic, {23, 23}, 40, 12},
      {TCloseUpMode::Graphic, {24, 48}, 41, 14},    {TCloseUpMode::Abstract, {5000, 5000}, 99, 99},
      {TCloseUpMode::Digital, {w, 2 * h}, 41, 14},  {TCloseUpMode::Digital, {w - 1, h - 1}, 40, 12},
  };
  win->SetOrigin(40, 12, 0);
  for (const Case& c : cases) {
    host.mode = c.mode;
    const TPoint cell = win->ScreenToWorld(c.point);
    EXPECT_EQ(cell.x, c.x) << c.point.x();
    EXPECT_EQ(cell.y, c.y) << c.point.y();
  }
  // Dragged beyond the top-left corner with the origin at the grid's corner.
  win->SetOrigin(0, 0, 0);
  const TPoint corner = win->ScreenToWorld(QPoint(-30, -50));
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
}

TEST_F(CloseUpTest, MouseActionsReachTheHostAsCells) {
  host.mode = TCloseUpMode::Graphic;
  win->SetOrigin(40, 12, 0);
  const Qt::MouseButtons left = Qt::LeftButton, right = Qt::RightButton, none = Qt::NoButton;
  Send(QEvent::MouseButtonPress, Qt::LeftButton, left, {0, 0});
  Send(QEvent::MouseMove, Qt::NoButton, left, {30, 0});
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, none, {30, 0});
  Send(QEvent::MouseMove, Qt::NoButton, left, {60, 0});  // pressed elsewhere: no drag
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, left, {0, 24});
  Send(QEvent::MouseMove, Qt::NoButton, left, {60, 0});  // a double click is no press: still no drag
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, none, {0, 24});
  Send(QEvent::MouseButtonPress, Qt::RightButton, right, {48, 0});
  Send(QEvent::MouseMove, Qt::NoButton, right, {72, 0});  // the right button never drags
  Send(QEvent::MouseButtonDblClick, Qt::RightButton, right, {48, 0});
  // Comparing the whole list checks the order and also that the other events reached the host with
  // nothing. Window x 30 lies in the second column, hence 41; the digits after "drag" and "go" are
  // the cluster and redraw arguments.
  const std::vector<std::string> expected = {"insert 40,12", "drag0 41,12", "select 40,13", "select 42,12", "go1"};
  EXPECT_EQ(host.calls, expected);
}

TEST_F(CloseUpTest, DigitalWritesDigitsAndClearsEmptyCells) {
  host.mode = TCloseUpMode::Digital;
  win->ShowAtXY(1, 1, -4);
  win->SmartShowAtXY(2, 1, 5, 3);
  // Code 12 has no digit, so its cell has to stay white instead of showing a part of the number.
  win->ShowAtXY(3, 1, 12);
  EXPECT_GT(InkInDigitalCell(1, 1), 0);
  EXPECT_GT(InkInDigitalCell(2, 1), 0);
  EXPECT_EQ(InkInDigitalCell(3, 1), 0);
  win->ShowAtXY(1, 1, 0);
  EXPECT_EQ(InkInDigitalCell(1, 1), 0);
}

TEST_F(CloseUpTest, CellsAreDrawnWithThePictureOfTheirCodeAndVariant) {
  struct Case {
    TCloseUpMode mode;
    signed char code;
    unsigned char variant;
    QRgb colour;
  };
  // Each case draws over the same cell and expects another colour than the case before, so a
  // drawing that was skipped would show. The Abstract case takes picture 6 * 11 + 8 = 74 from the
  // custom set.
  const Case cases[] = {
      {TCloseUpMode::Graphic, 3, PLAIN_VARIANT, PictureColour(TPictureSet::Default, 43)},
      {TCloseUpMode::Graphic, 3, 0, PictureColour(TPictureSet::Default, 33)},
      {TCloseUpMode::Graphic, -9, 4, PictureColour(TPictureSet::Default, 0)},
      {TCloseUpMode::Graphic, 9, PLAIN_VARIANT, PictureColour(TPictureSet::Default, 10)},
      {TCloseUpMode::Abstract, 6, 8, PictureColour(TPictureSet::Custom, 74)},
  };
  // The last case changes the mode without InitDibs: the close-up notices the other set.
  for (const Case& c : cases) {
    host.mode = c.mode;
    win->SmartShowAtXY(2, 3, c.code, c.variant);
    EXPECT_EQ(PictureCellColour(2, 3), c.colour) << int(c.code) << "/" << int(c.variant);
  }
}

TEST_F(CloseUpTest, PaintDrawsTheGroundAndLetsTheOrganismsDrawThemselvesOnce) {
  host.mode = TCloseUpMode::Graphic;
  grid.PutAtXY(1, 1, CELL_GRASS);
  grid.PutAtXY(2, 2, 4);
  grid.PutAtXY(3, 2, 4);
  // This segment is in the grid but not in the host's organism, which shows whether the paint
  // draws segments by itself.
  host.organism = {{2, 2, 4, SHAPE_HORIZONTAL}};
  win->Paint();
  ASSERT_EQ(host.shownBlocks.size(), 1u);
  EXPECT_EQ(host.shownBlocks[0].right, 10);
  EXPECT_EQ(host.shownBlocks[0].bottom, 5);
  EXPECT_EQ(PictureCellColour(1, 1), PictureColour(TPictureSet::Default, 8));
  EXPECT_EQ(PictureCellColour(0, 0), PictureColour(TPictureSet::Default, PICTURE_OF_EMPTY));
  EXPECT_EQ(PictureCellColour(2, 2), PictureColour(TPictureSet::Default, 4 * 11 + SHAPE_HORIZONTAL));
  // The paint itself never draws a segment: what the organisms do not draw stays blank.
  EXPECT_EQ(PictureCellColour(3, 2), qRgb(255, 255, 255));
  // The fake host only counts the request to choose a cursor and sets none, so the wait cursor of
  // the paint can still be seen here.
  EXPECT_EQ(platform.CursorOf(win.get()), IDC_WAIT);
  EXPECT_EQ(host.cursorsChosen, 1);
}

// Digital mode needs no shapes, so the organisms are not asked to draw and the segment at (2, 2)
// appears from its grid code alone.
TEST_F(CloseUpTest, DigitalPaintWritesEveryVisibleCellFromTheGrid) {
  grid.PutAtXY(2, 2, 4);
  grid.PutAtXY(3, 2, -7);
  win->Paint();
  EXPECT_TRUE(host.shownBlocks.empty());
  EXPECT_GT(InkInDigitalCell(2, 2), 0);
  EXPECT_GT(InkInDigitalCell(3, 2), 0);
  EXPECT_EQ(InkInDigitalCell(4, 2), 0);
}

TEST_F(CloseUpTest, AnUnusablePictureSwitchesToDigitalWithAMessage) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& path);
  };
  const Case cases[] = {
      {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
      {"too small", [](const std::string& path) {
         QImage small(10, 10, QImage::Format_RGB888);
         small.fill(Qt::red);
         small.save(QString::fromStdString(path), "BMP");
       }},
  };
  for (const Case& c : cases) {
    // Restores the picture that the previous case spoiled, so each case has one fault only.
    WritePictureSet(base, TPictureSet::Default);
    // Picture 57 is not the one drawn below, since code -4 uses picture 5: a single unusable
    // picture rejects the whole set.
    c.spoil(PicturePath(base.string(), TPictureSet::Default, 57));
    host.mode = TCloseUpMode::Graphic;
    // The platform keeps the boxes of earlier cases, so the count is taken relative to this one.
    // The second case also needs the window to try loading again after the first failure.
    const std::size_t boxesBefore = platform.Boxes().size();
    grid.PutAtXY(1, 1, -4);
    win->ShowAtXY(1, 1, -4);
    ASSERT_EQ(platform.Boxes().size(), boxesBefore + 1) << c.what;
    EXPECT_EQ(platform.Boxes().back().text, PICTURE_ERROR_TEXT);
    EXPECT_EQ(platform.Boxes().back().caption, DEFAULT_BOX_CAPTION);
    EXPECT_EQ(host.mode, TCloseUpMode::Digital) << c.what;
    EXPECT_FALSE(win->PicturesLoaded());
    // The window goes on in Digital mode, redrawn from the grid.
    EXPECT_GT(InkInDigitalCell(1, 1), 0) << c.what;
  }
}

TEST_F(CloseUpTest, APictureFailureDuringAPaintEventShowsOneBoxAfterIt) {
  std::filesystem::remove(PicturePath(base.string(), TPictureSet::Default, 57));
  host.mode = TCloseUpMode::Graphic;
  ShowAndPaint();
  EXPECT_EQ(host.mode, TCloseUpMode::Digital);
  // Further event rounds give a postponed or repeated box the chance to appear before the count is
  // checked.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(platform.Boxes().size(), 1u);
}

TEST_F(CloseUpTest, ReportedCellsAreCopiedWhileOtherRepaintsRedrawFromTheGrid) {
  host.mode = TCloseUpMode::Graphic;
  grid.PutAtXY(2, 2, 4);
  ShowAndPaint();
  ASSERT_EQ(host.shownBlocks.size(), 1u);
  win->SmartShowAtXY(2, 2, 4, SHAPE_EAST);
  // This is exactly the cell just reported, so the canvas is copied and the organisms are not
  // asked again; the full repaint below does ask them.
  win->repaint(QRect(2 * PICTURE_SIZE, 2 * PICTURE_SIZE, PICTURE_SIZE, PICTURE_SIZE));
  EXPECT_EQ(host.shownBlocks.size(), 1u);
  win->repaint();
  EXPECT_EQ(host.shownBlocks.size(), 2u);
}

TEST(CloseUpPictureSets, TheShippedSetsAreCompleteAndLoad) {
  TScriptedPlatform platform;
  TWorldArray grid(10, 10);
  for (TCloseUpMode mode : {TCloseUpMode::Graphic, TCloseUpMode::Abstract}) {
    // A new host and window for each mode make the second set load by itself. The shared platform
    // collects error boxes from both rounds.
    TFakeHost host;
    host.baseDir = ORVEL_DATA_DIR;
    host.mode = mode;
    TCloseUpWin win(host, platform, nullptr, "Close-Up", &grid);
    win.InitDibs();
    EXPECT_TRUE(win.PicturesLoaded());
  }
  EXPECT_TRUE(platform.Boxes().empty());
}

}  // namespace
