// The frame and both windows follow the screen: placed on it at start and again when its free
// area changes.
#include <QApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/bugapp.h"
#include "app/bugframe.h"
#include "appfixture.h"
#include "view/closeup.h"
#include "view/worldwin.h"

namespace {

class ScreenTest : public TAppFixture {
 protected:
  void SetUp() override {
    Start();
    screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
  }
  /// Pixels between the run group's last button and the settings group's first.
  int GroupGap() {
    auto* bar = bugFrame.findChild<QToolBar*>();
    const QRect ff = bar->widgetForAction(bugFrame.Action(CM_FASTFORWARD))->geometry();
    const QRect lab = bar->widgetForAction(bugFrame.Action(CM_DESIGN_BUG))->geometry();
    return lab.left() - ff.right() - 1;
  }
  void ExpectHalvesOf(const QRect& a) {
    const QRect closeUp = win->CloseUpWin()->frameGeometry();
    const QRect world = win->WorldWin()->frameGeometry();
    EXPECT_EQ(a.left(), closeUp.left());
    EXPECT_EQ(closeUp.right() + 1, world.left());
    EXPECT_LE(a.right() - world.right(), 1);
    EXPECT_TRUE(a.contains(closeUp)) << a.width();
    EXPECT_TRUE(a.contains(world)) << a.width();
  }

  /// The frame's free area, checked to lie between its tool bar and its status bar.
  QRect FreeArea() {
    const QRect area = bugFrame.FreeArea();
    auto* bar = bugFrame.findChild<QToolBar*>();
    EXPECT_GT(area.top(), bar->mapToGlobal(QPoint(0, bar->height() - 1)).y());
    EXPECT_LT(area.bottom(), bugFrame.statusBar()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(bugFrame.width(), area.width());
    return area;
  }

  QScreen* screen = nullptr;
  TBugFrame bugFrame{TEST_SCREEN_WIDTH, [](int) {}};
};

TEST_F(ScreenTest, WindowsAreFittedToTheScreenAtOnceAndAfterEachChangeOfItsFreeArea) {
  FollowScreen(*screen, bugFrame, *win);
  ExpectHalvesOf(screen->availableGeometry());
  bugFrame.show();
  QApplication::processEvents();
  // Once the frame shows its bars, the windows share what they leave free.
  ExpectHalvesOf(FreeArea());
  // What the screen announces when the desktop is resized or a panel moves; the window manager
  // resizes the maximised frame.
  const auto change = [this](const QRect& available) {
    bugFrame.setGeometry(available.left(), available.top(), available.width(), 500);
    Q_EMIT screen->availableGeometryChanged(available);
    QApplication::processEvents();
  };
  change(QRect(0, 0, 1920, 1040));
  ExpectHalvesOf(FreeArea());
  EXPECT_EQ(1920, FreeArea().width());
  const int wide = GroupGap();
  EXPECT_GE(wide, 300);
  change(QRect(64, 0, 960, 768));
  ExpectHalvesOf(FreeArea());
  EXPECT_EQ(64, FreeArea().left());
  // The user resizing the frame takes the windows along.
  bugFrame.resize(800, 600);
  QApplication::processEvents();
  ExpectHalvesOf(FreeArea());
  EXPECT_LT(GroupGap(), wide);
  EXPECT_GT(GroupGap(), 0);
  // The world window's close-up frame still has a close-up to outline.
  EXPECT_GT(win->CloseUpSize().cx, 0);
}

TEST_F(ScreenTest, TheWindowsLeaveTheToolBarBelowTheMenuBarUncovered) {
  bugFrame.setGeometry(screen->availableGeometry());
  bugFrame.show();
  QApplication::processEvents();
  FollowScreen(*screen, bugFrame, *win);
  const QToolBar* bar = bugFrame.findChild<QToolBar*>();
  ASSERT_NE(nullptr, bar);
  const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
  EXPECT_LE(barBottom, win->CloseUpWin()->frameGeometry().top());
  EXPECT_LE(barBottom, win->WorldWin()->frameGeometry().top());
}

TEST_F(ScreenTest, NoWindowIsPlacedOnceTheClientsWindowsAreGone) {
  FollowScreen(*screen, bugFrame, *win);
  win.reset();
  Q_EMIT screen->availableGeometryChanged(QRect(0, 0, 1024, 768));
  SUCCEED();  // reaching here without touching the destroyed windows
}

}  // namespace
