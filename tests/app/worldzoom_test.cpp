// Beyond the map the Part draws: the wheel zooms, the middle button pans, and the watched organism
// is outlined in both windows.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "appfixture.h"
#include "view/closeup.h"
#include "view/worldwin.h"

namespace {

// The window is shown at a fixed 200 by 200 so that the pixel positions used below fall inside it.
// The pending show and resize events are handled before a test turns pixels into cells.
class WorldZoomTest : public TAppFixture {
 protected:
  void SetUp() override {
    Start();
    World().show();
    World().resize(200, 200);
    QApplication::processEvents();
  }
  TWorldWin& World() { return *win->WorldWin(); }
  // Qt reports one wheel notch as an angle delta of 120. The event goes straight to the viewport
  // through sendEvent, so it has been handled by the time Wheel returns.
  void Wheel(QPoint at, int notches) {
    QWheelEvent wheel(at, World().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(World().viewport(), &wheel);
  }
};

TEST_F(WorldZoomTest, TheWheelStepsThroughTheFourScalesKeepingTheCellUnderThePointer) {
  const QPoint pointer(60, 50);
  const TPoint cell = World().ScreenToWorld(pointer);
  struct Step {
    int notches;
    double scale;
  };
  // From scale 1 one notch gives 2 and the next gives 5, where a third has no effect. Two notches
  // back in one event go from 5 over 2 to 1, and 0.5 is the lower stop.
  for (const Step& s : {Step{1, 2}, Step{1, 5}, Step{1, 5}, Step{-2, 1}, Step{-1, 0.5}, Step{-1, 0.5}}) {
    Wheel(pointer, s.notches);
    EXPECT_EQ(s.scale, win->scale) << s.notches;
    EXPECT_EQ(s.scale, World().Scale());
    // At scale 1/2 the whole grid fits the window: there is nothing to scroll.
    if (s.scale < 1) continue;
    const TPoint under = World().ScreenToWorld(pointer);
    EXPECT_NEAR(cell.x, under.x, 1) << s.scale;
    EXPECT_NEAR(cell.y, under.y, 1) << s.scale;
  }
  // The scale is the display options' too, so that it is kept in the options file.
  EXPECT_EQ(1, win->displayOptions.scaleHalf);
  EXPECT_EQ(0, win->displayOptions.scaleOne);
}

TEST_F(WorldZoomTest, DraggingWithTheMiddleButtonPansTheMap) {
  win->SetWorldScale(5);
  QWidget* map = World().viewport();
  World().horizontalScrollBar()->setValue(100);
  World().verticalScrollBar()->setValue(100);
  QTest::mousePress(map, Qt::MiddleButton, Qt::NoModifier, QPoint(80, 80));
  // Qt describes a drag as a move with NoButton as the button that changed and the middle button
  // among those held. The pointer goes 20 left and 30 up, so the scroll bars rise from 100 to 120
  // and 130.
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 50), map->mapToGlobal(QPointF(60, 50)), Qt::NoButton,
                   Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(map, &move);
  QTest::mouseRelease(map, Qt::MiddleButton, Qt::NoModifier, QPoint(60, 50));
  EXPECT_EQ(120, World().horizontalScrollBar()->value());
  EXPECT_EQ(130, World().verticalScrollBar()->value());
  EXPECT_EQ(0, Population()) << "panning inserts nothing";
}

TEST_F(WorldZoomTest, TheWatchedOrganismIsOutlinedInBothWindowsUntilItIsGone) {
  win->SetWorldScale(2);
  TOrganism* org = PlaceStandardSpore(30, 30);
  TPoint cell(30, 30);
  win->SelectAtPoint(cell);
  EXPECT_EQ(30, World().WatchedCells().left);
  EXPECT_EQ(30, World().WatchedCells().bottom);
  const QPoint corner = World().WorldToScreen(TPoint(30, 30));
  QImage shown = World().viewport()->grab().toImage();
  // The outline runs one pixel outside the cell, hence the step up and left of its corner. Setting
  // the alpha bits makes the comparison independent of the alpha in the grabbed image.
  EXPECT_EQ(WATCHED_COLOUR, shown.pixel(corner - QPoint(1, 1)) | 0xFF000000u);
  // Over the map, not in it.
  EXPECT_NE(WATCHED_COLOUR, World().Canvas().pixel(corner - QPoint(1, 1)) | 0xFF000000u);
  TCloseUpWin& closeUp = *win->CloseUpWin();
  closeUp.show();
  win->SetCloseUpOrigin(25, 25, 1);
  // Cell 30 lies five cells from the close-up's origin at 25.
  const QPoint cellCorner(5 * closeUp.CellWidth(), 5 * closeUp.CellHeight());
  EXPECT_EQ(WATCHED_COLOUR, closeUp.grab().toImage().pixel(cellCorner - QPoint(1, 1)) | 0xFF000000u);
  win->World().KillOrg(org);
  win->CmStop();
  EXPECT_FALSE(HasCells(World().WatchedCells()));
  shown = World().viewport()->grab().toImage();
  EXPECT_NE(WATCHED_COLOUR, shown.pixel(corner - QPoint(1, 1)) | 0xFF000000u);
}

}  // namespace
