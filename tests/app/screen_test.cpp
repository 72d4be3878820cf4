// The frame and both windows follow the screen: placed on it at start and again when its free
// area changes.
#include <QApplication>
#include <QScreen>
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

  QScreen* screen = nullptr;
  TBugFrame bugFrame{TEST_SCREEN_WIDTH, [](int) {}};
};

TEST_F(ScreenTest, WindowsAreFittedToTheScreenAtOnceAndAfterEachChangeOfItsFreeArea) {
  FollowScreen(*screen, bugFrame, *win);
  ExpectHalvesOf(screen->availableGeometry());
  bugFrame.show();
  // What the screen announces when the desktop is resized or a panel moves; the window manager
  // resizes the maximised frame.
  const auto change = [this](const QRect& available) {
    bugFrame.setGeometry(available.left(), available.top(), available.width(), 500);
    Q_EMIT screen->availableGeometryChanged(available);
    QApplication::processEvents();
  };
  change(QRect(0, 0, 1920, 1040));
  ExpectHalvesOf(QRect(0, 0, 1920, 1040));
  const int wide = GroupGap();
  EXPECT_GE(wide, 300);
  change(QRect(64, 0, 960, 768));
  ExpectHalvesOf(QRect(64, 0, 960, 768));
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
