// The frame's tool bar and status bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <span>
#include <vector>

#include "app/appconst.h"
#include "app/bugframe.h"
#include "app/commands.h"
#include "app/controlbar.h"
#include "app/glyphs.h"

namespace {

// Spacers and buttons are gathered into separate lists, so each is compared in its own order and
// other kinds of item are passed over. At 1024 the first spacer is a 14 pixel margin, and the four
// wider ones differ by at most one pixel.
TEST(ControlBarTest, SpreadsTheGroupsOverTheScreenWidth) {
  std::vector<int> spacers;
  std::vector<int> buttons;
  for (const TBarItem& item : ControlBarLayout(1024)) {
    if (item.kind == TBarItem::TKind::Spacer) spacers.push_back(item.value);
    if (item.kind == TBarItem::TKind::Button) buttons.push_back(item.value);
  }
  EXPECT_EQ((std::vector<int>{14, 79, 80, 80, 80}), spacers);
  // The plots (536) close the windows group.
  const std::vector<int> order = {506, 504, 505, 507, 524, 501, 503, 515, 517, 519, 520, 527,
                                  534, 536, 509, 510, 529, 511, 514, 135, 532, 526, 531, 525};
  EXPECT_EQ(order, buttons);
}

TEST(BugFrameTest, ShowsEveryButtonWithItsHintAndDisablesLaterCommands) {
  // Declared before the frame because the frame's callback refers to it and must not outlive it.
  std::vector<int> commands;
  TBugFrame frame(1024, [&](int id) { commands.push_back(id); });
  frame.show();
  EXPECT_EQ("orvel", frame.windowTitle());
  for (const TCommandInfo& c : ToolBarCommands()) {
    QAction* action = frame.Action(c.id);
    // Stops the test at a command that has no action, since the next lines read through the
    // pointer.
    ASSERT_NE(nullptr, action) << c.id;
    EXPECT_EQ(c.hint, action->statusTip().toStdString());
    EXPECT_EQ(c.built, action->isEnabled()) << c.id;
  }
  // Stop and the default insert mode are down before anything is pressed. Triggering Play must
  // then reach the callback exactly once and release Stop, which shares its radio group.
  EXPECT_TRUE(frame.Action(CM_STOP)->isChecked());
  EXPECT_TRUE(frame.Action(CM_INSERT_DEFAULT)->isChecked());
  frame.Action(CM_PLAY)->trigger();
  EXPECT_EQ(std::vector<int>{CM_PLAY}, commands);
  EXPECT_FALSE(frame.Action(CM_STOP)->isChecked());
}

// Looks for a command that is not built yet, keeping the last one found, and skips when there is
// none. The skip has to come before the lookup of the button, which reads through the pointer.
TEST(BugFrameTest, HintOfADisabledButtonAppearsInTheStatusBar) {
  TBugFrame frame(1024, [](int) {});
  frame.show();
  const TCommandInfo* later = nullptr;
  for (const TCommandInfo& c : ToolBarCommands())
    if (!c.built) later = &c;
  if (!later) GTEST_SKIP() << "every command is built";
  QWidget* button = frame.findChild<QToolBar*>()->widgetForAction(frame.Action(later->id));
  ASSERT_NE(nullptr, button);
  QEvent enter(QEvent::Enter);
  // The event goes straight to the button's widget, so no real pointer is needed, and the message
  // is already set when sendEvent returns.
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(later->hint, frame.statusBar()->currentMessage().toStdString());
}

TEST(BugFrameTest, PointerMovingOverADisabledButtonShowsItsHintUntilItMovesOff) {
  TBugFrame frame(1024, [](int) {});
  frame.show();
  // Lets the tool bar lay out its buttons first; the moves below aim at the centres of their
  // rectangles.
  QApplication::processEvents();
  auto* bar = frame.findChild<QToolBar*>();
  // Whichever button still waits for its command.
  const std::span<const TCommandInfo> commands = ToolBarCommands();
  const auto waiting = std::find_if(commands.begin(), commands.end(), [](const TCommandInfo& c) { return !c.built; });
  if (waiting == commands.end()) GTEST_SKIP() << "every button has its command";
  QWidget* disabled = bar->widgetForAction(frame.Action(waiting->id));
  QWidget* play = bar->widgetForAction(frame.Action(CM_PLAY));
  // Moves over a disabled button reach the bar.
  const auto moveTo = [bar](QWidget* w) {
    // A button's geometry is given in the coordinates of its parent, the bar, which is also the
    // receiver of the event, so the centre needs no conversion except for the global position.
    const QPointF at(w->geometry().center());
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  };
  moveTo(disabled);
  EXPECT_EQ(waiting->hint, frame.statusBar()->currentMessage().toStdString());
  // Moving on to an enabled button must clear the message, not leave the old hint standing.
  moveTo(play);
  EXPECT_EQ("", frame.statusBar()->currentMessage().toStdString());
}

// Field texts are compared exactly, padding included: the two spaces after "Stopped" count. The
// second half shows that PressButton checks one insert mode and releases the one that was down at
// the start.
TEST(BugFrameTest, StatusFieldsStartWithTheirTextsAndPressingRadiosTheGroup) {
  TBugFrame frame(1024, [](int) {});
  EXPECT_EQ("Climate", frame.StatusField(FIELD_CLIMATE));
  EXPECT_EQ("Population", frame.StatusField(FIELD_POPULATION));
  EXPECT_EQ("Stopped  ", frame.StatusField(FIELD_STATUS));
  frame.SetStatusField(FIELD_STATUS, "Paused...    7");
  EXPECT_EQ("Paused...    7", frame.StatusField(FIELD_STATUS));
  frame.PressButton(CM_INSERT_DIGIT);
  EXPECT_TRUE(frame.Action(CM_INSERT_DIGIT)->isChecked());
  EXPECT_FALSE(frame.Action(CM_INSERT_DEFAULT)->isChecked());
}

/// Where the buttons of a shown frame lie on its tool bar.
struct TBarGeometry {
  std::vector<QRect> buttons;  ///< in tool-bar order
  // Holds one entry for each rectangle in buttons, at the same index.
  std::vector<bool> shown;
  int barWidth = 0;
  // Width of the bar's icons in pixels.
  int glyph = 0;
  // Set when Qt's extension button is visible, which means that some buttons did not fit on the
  // bar.
  bool overflowMenu = false;
};

// Resizes and shows the frame, lets the layout settle, then measures. Buttons are looked up in the
// order of ToolBarCommands(), so index i in the result belongs to command i. It needs every
// command to have a widget on the bar.
TBarGeometry ShowFrameOfWidth(TBugFrame& frame, int width) {
  frame.setGeometry(0, 0, width, 600);
  frame.show();
  QApplication::processEvents();
  auto* bar = frame.findChild<QToolBar*>();
  TBarGeometry g;
  for (const TCommandInfo& c : ToolBarCommands()) {
    QWidget* button = bar->widgetForAction(frame.Action(c.id));
    g.buttons.push_back(button->geometry());
    g.shown.push_back(button->isVisible());
  }
  g.barWidth = bar->width();
  g.glyph = bar->iconSize().width();
  // The extension button is a child of the bar that can exist while hidden, so finding it is not
  // enough and its visibility is asked too.
  auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
  g.overflowMenu = more && more->isVisible();
  return g;
}

// One screen width with the least glyph size and group gap it must still offer. At 640 the glyphs
// may shrink to 12 pixels with gaps of 3, while 1920 must keep 20 and leave at least 300.
struct TBarCase {
  int width;
  int minGlyph;   ///< the glyphs keep at least this size
  int minGap;     ///< at least this many pixels between groups
};

class ToolBarFitTest : public ::testing::TestWithParam<TBarCase> {};

// Walks the buttons from left to right, checking that each is shown, ends inside the bar and
// starts no earlier than its neighbour ends. The larger minimum gap applies only where the group
// changes.
TEST_P(ToolBarFitTest, EveryButtonFitsOnTheBarInItsGroupAndOrder) {
  const TBarCase c = GetParam();
  TBugFrame frame(c.width, [](int) {});
  const TBarGeometry g = ShowFrameOfWidth(frame, c.width);
  EXPECT_FALSE(g.overflowMenu) << c.width;
  EXPECT_GE(g.glyph, c.minGlyph) << c.width;
  const auto commands = ToolBarCommands();
  for (std::size_t i = 0; i < g.buttons.size(); ++i) {
    EXPECT_TRUE(g.shown[i]) << commands[i].id << " at " << c.width;
    EXPECT_LE(g.buttons[i].right(), g.barWidth - 1) << commands[i].id << " at " << c.width;
    if (i == 0) continue;
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A button at 10
    // that is 24 wide has right 33, so a neighbour starting at 34 leaves a gap of 0.
    const int gap = g.buttons[i].left() - g.buttons[i - 1].right() - 1;
    EXPECT_GE(gap, 0) << commands[i].id << " overlaps its left neighbour at " << c.width;
    if (commands[i].group != commands[i - 1].group) {
      EXPECT_GE(gap, c.minGap) << commands[i].id << " at " << c.width;
    }
  }
}

// 1024 and up keep the glyphs and spread the groups by their spacers; 800 keeps the glyphs;
// 640 needs smaller glyphs, with the separators still between the groups.
INSTANTIATE_TEST_SUITE_P(Widths, ToolBarFitTest,
                         ::testing::Values(TBarCase{640, 12, 3}, TBarCase{800, 20, 20}, TBarCase{1024, 20, 80},
                                           TBarCase{1920, 20, 300}));

// Follows one frame from 1920 down to 800 and back. The gap must shrink and then return to exactly
// its first value, so narrowing may leave nothing behind.
TEST(ToolBarScreenTest, ASmallerScreenNarrowsTheGroupsAndALargerOneSpreadsThemAgain) {
  TBugFrame frame(1920, [](int) {});
  // Measures the space between the fourth and fifth buttons, where the first group ends.
  const auto groupGap = [](const TBarGeometry& g) { return g.buttons[4].left() - g.buttons[3].right() - 1; };
  const int wide = groupGap(ShowFrameOfWidth(frame, 1920));
  frame.FollowScreenWidth(800);
  const TBarGeometry narrow = ShowFrameOfWidth(frame, 800);
  EXPECT_FALSE(narrow.overflowMenu);
  EXPECT_LT(groupGap(narrow), wide);
  frame.FollowScreenWidth(1920);
  EXPECT_EQ(wide, groupGap(ShowFrameOfWidth(frame, 1920)));
}

// Renders each glyph for both densities. At ratio 2 the pixmap must hold 48 by 48 real pixels, and
// more than ten pixels must be at least partly opaque, so that an empty picture of the right size
// fails as well.
TEST(GlyphTest, EveryButtonHasAGlyphAtNormalAndHighDensity) {
  for (const TCommandInfo& c : ToolBarCommands()) {
    for (qreal ratio : {1.0, 2.0}) {
      const QPixmap pm = CommandGlyph(c.id).pixmap(QSize(24, 24), ratio);
      EXPECT_EQ(QSize(24, 24) * ratio, pm.size()) << c.id;
      const QImage image = pm.toImage();
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
      EXPECT_GT(inked, 10) << c.id;
    }
  }
}

}  // namespace
