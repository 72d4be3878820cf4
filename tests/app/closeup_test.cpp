// The close-up as the main window drives it: the display options' choice, the cells the world
// reports, and the bundled options naming their files relative to the base directory.
#include <QImage>
#include <algorithm>
#include <vector>

#include "../view/closeupprobe.h"
#include "appfixture.h"
#include "files/options.h"
#include "view/closeup.h"
#include "view/pictures.h"
#include "view/worldwin.h"

namespace {

/// Picture n of a set is one flat colour that tells the number apart.
QRgb PictureColour(int n) { return qRgb(n, 0, 200); }

// Each test puts its picture files and its options file on disk first and starts the window last,
// so start-up finds them. After that the tests change win->displayOptions directly and read the
// result from the close-up's canvas.
class CloseUpTest : public TAppFixture {
 protected:
  // Fills each BMP with PictureColour(n), so one pixel read back from the canvas names the picture
  // that was drawn: picture 43 shows as qRgb(43, 0, 200). The folder must exist first, because
  // QImage::save creates no directories.
  void WritePictures(TPictureSet set) {
    std::filesystem::create_directories(base / PictureFolder(set));
    for (int n = 0; n < PICTURE_COUNT; ++n) {
      QImage picture(PICTURE_SIZE, PICTURE_SIZE, QImage::Format_RGB32);
      picture.fill(PictureColour(n));
      ASSERT_TRUE(picture.save(QString::fromStdString(PicturePath(base.string(), set, n)), "BMP"));
    }
  }

  /// Starts with an options file that chooses close-up `mode`.
  void StartIn(TCloseUpMode mode) {
    TOptionSet options;
    InitSaveOptions(options.save, base.string());
    InitOpenOptions(options.open, base.string());
    SelectCloseUpMode(options.test, mode);
    // The options have to be on disk before Start(), which is where the chosen mode takes effect.
    // A failed ASSERT here leaves only this helper, so the test body would go on without a window.
    ASSERT_EQ(1, WriteOptionsFile(Path("protectd/bugs.opt"), options, 100));
    Start();
  }

  TCloseUpWin& CloseUp() { return *win->CloseUpWin(); }
  // Looks for the exact text among the texts of the boxes shown so far, so other boxes shown at
  // start-up do not disturb the answer.
  bool ErrorShown() const {
    const std::vector<std::string> texts = BoxTexts();
    return std::find(texts.begin(), texts.end(), PICTURE_ERROR_TEXT) != texts.end();
  }
};

// One start-up: the mode written to the options file, the picture folders on disk, and the state
// expected afterwards. A case whose `after` differs from `chosen` is one that must also report the
// picture error.
struct TChoiceCase {
  TCloseUpMode chosen;
  std::vector<TPictureSet> folders;  ///< the picture sets present in the base directory
  int loaded;
  TCloseUpMode after;
};

class CloseUpChoiceTest : public CloseUpTest, public ::testing::WithParamInterface<TChoiceCase> {};

TEST_P(CloseUpChoiceTest, StartUpLoadsThePicturesOfTheChosenModeOrFallsBackToDigital) {
  const TChoiceCase& c = GetParam();
  for (TPictureSet set : c.folders) WritePictures(set);
  StartIn(c.chosen);
  EXPECT_EQ(c.loaded, CloseUp().PicturesLoaded());
  EXPECT_EQ(c.after, CloseUpModeOf(win->displayOptions));
  // The error is expected exactly when the mode had to change. Abstract with only the Default
  // folder ends as Digital and needs the box; Digital chosen on purpose also loads 0 pictures, but
  // must show none.
  EXPECT_EQ(c.after != c.chosen, ErrorShown());
  // Falling back to digits still leaves the close-up visible; only the mode Off hides it.
  EXPECT_FALSE(CloseUp().isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CloseUpChoiceTest,
    ::testing::Values(TChoiceCase{TCloseUpMode::Graphic, {TPictureSet::Default}, 1, TCloseUpMode::Graphic},
                      TChoiceCase{TCloseUpMode::Abstract, {TPictureSet::Default}, 0, TCloseUpMode::Digital},
                      TChoiceCase{TCloseUpMode::Abstract, {TPictureSet::Default, TPictureSet::Custom}, 1,
                                  TCloseUpMode::Abstract},
                      TChoiceCase{TCloseUpMode::Digital, {TPictureSet::Default}, 0, TCloseUpMode::Digital}));

// Goes from Graphic to Off and back in one window, so the pictures must be loaded a second time
// and not merely kept.
TEST_F(CloseUpTest, OffHidesTheCloseUpAndReleasesItsPicturesUntilAPictureModeReturns) {
  WritePictures(TPictureSet::Default);
  StartIn(TCloseUpMode::Graphic);
  SelectCloseUpMode(win->displayOptions, TCloseUpMode::Off);
  // Selecting a mode only changes the options record. This call is what hides or shows the window
  // and releases or loads its pictures.
  win->ApplyCloseUpChoice();
  EXPECT_TRUE(CloseUp().isHidden());
  EXPECT_EQ(0, CloseUp().PicturesLoaded());
  // A hidden close-up must report no width, and a positive one again once it is back.
  EXPECT_EQ(0, win->CloseUpSize().cx);
  SelectCloseUpMode(win->displayOptions, TCloseUpMode::Graphic);
  win->ApplyCloseUpChoice();
  EXPECT_FALSE(CloseUp().isHidden());
  EXPECT_EQ(1, CloseUp().PicturesLoaded());
  EXPECT_GT(win->CloseUpSize().cx, 0);
}

struct TReportCase {
  const char* name;
  bool smart;         ///< reported as an organism's segment, with variant 0
  int16_t worldWinOn;
  TCloseUpMode mode;
  int picture;        ///< what the close-up's cell shows afterwards; -1: what it showed before
};

class CloseUpReportTest : public CloseUpTest, public ::testing::WithParamInterface<TReportCase> {};

TEST_P(CloseUpReportTest, CellsReportedByTheWorldReachTheCloseUpByTheDisplayOptions) {
  const TReportCase& c = GetParam();
  WritePictures(TPictureSet::Default);
  StartIn(TCloseUpMode::Graphic);
  win->displayOptions.worldWinOn = c.worldWinOn;
  win->displayOptions.worldWinOff = !c.worldWinOn;
  // The mode changes without ApplyCloseUpChoice, so in the Off cases the canvas still holds what
  // it drew in Graphic. That way the test sees whether the report itself is held back.
  SelectCloseUpMode(win->displayOptions, c.mode);
  // The canvas is drawn before `before` is read, so the cases that expect -1 compare against real
  // content.
  CloseUp().Repaint();
  // Cell (2, 3) begins at twice and three times the picture size; 5 pixels further in keeps the
  // sample off the cell's edge.
  const QPoint inside(2 * PICTURE_SIZE + 5, 3 * PICTURE_SIZE + 5);
  const QRgb before = CanvasPixel(CloseUp(), inside.x(), inside.y());
  // Both calls report value 3 at the same cell. A segment must come out as picture 33 and a plain
  // cell as picture 43, which shows the two paths choose differently.
  if (c.smart) win->SmartShowAtXY(2, 3, 3, 0);
  else win->ShowAtXY(2, 3, 3);
  const QRgb expected = c.picture < 0 ? before : PictureColour(c.picture);
  // The mask drops the alpha byte, which qRgb sets to 255 and which says nothing about the
  // picture.
  EXPECT_EQ(expected & 0xFFFFFF, CanvasPixel(CloseUp(), inside.x(), inside.y()) & 0xFFFFFF) << c.name;
}

// With the world window off, plain cells still reach the close-up but segments do not. With the
// close-up off, neither does.
INSTANTIATE_TEST_SUITE_P(
    Reports, CloseUpReportTest,
    ::testing::Values(TReportCase{"plain", false, 1, TCloseUpMode::Graphic, 43},
                      TReportCase{"segment", true, 1, TCloseUpMode::Graphic, 33},
                      TReportCase{"plain, world window off", false, 0, TCloseUpMode::Graphic, 43},
                      TReportCase{"segment, world window off", true, 0, TCloseUpMode::Graphic, -1},
                      TReportCase{"plain, close-up off", false, 1, TCloseUpMode::Off, -1},
                      TReportCase{"segment, close-up off", true, 1, TCloseUpMode::Off, -1}));

TEST_F(CloseUpTest, BundledOptionsOpenTheirFilesInTheBaseDirectoryWhereverTheProgramStarts) {
  const std::filesystem::path data = ORVEL_DATA_DIR;
  std::filesystem::copy_file(data / "protectd/default.opt", base / "protectd/default.opt");
  std::filesystem::copy_file(data / "world.wld", base / "world.wld");
  // If the program ran inside the base directory, relative names would resolve there by accident
  // and the checks below would prove nothing.
  ASSERT_NE(std::filesystem::current_path(), base);
  Start();
  const std::vector<std::string> texts = BoxTexts();
  EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(), "Could not find the previously saved world."));
  EXPECT_EQ(Path("world.wld"), platform.CaptionOf(win->WorldWin()));
  EXPECT_GT(Population(), 0);
  // The close-up shows the loaded cells, here the wall in the corner, not the grid it had before.
  ASSERT_EQ(CELL_WALL, win->World().GetFromXY(0, 0));
  EXPECT_GT(InkIn(CloseUp(), CloseUp().OriginX(), CloseUp().OriginY()), 0);
  // The names held in the records must be full paths under the base directory, including those of
  // files this test did not copy there.
  EXPECT_EQ(Path("world.wld"), win->saveOptions.worldFile);
  EXPECT_EQ(Path("bugs.gnm"), win->openOptions.genomeFile);
  EXPECT_EQ(Path("bugs.gpl"), win->saveOptions.genePoolFile);
}

}  // namespace
