// The menu bar: the tool bar's groups, its actions, the shortcuts and Quit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "appfixture.h"
#include "app/appconst.h"
#include "app/bugframe.h"
#include "app/commands.h"

namespace {

// The menu bar is checked against the tool bar's commands, first on a frame alone and then
// together with the main window. The frame reports each command through a callback, and the
// frame-only tests collect those ids to see what a trigger or a key press called. The later tests
// pass commands on to the main window, which decides about closing, running and the boxes shown.
struct TMenuCase {
  const char* menu;
  std::vector<int> commands;  // tool-bar commands, in menu order
};

// Finds a top-level menu by its exact text, including the ampersand of its mnemonic. The result is
// null when no title matches, so a caller has to check it or be sure of the title.
QMenu* MenuTitled(TBugFrame& frame, const char* title) {
  for (QAction* a : frame.menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

TEST(MenuBarTest, MenusMirrorTheToolBarGroupsWithTheButtonsOwnActions) {
  std::vector<int> called;
  TBugFrame frame(1024, [&](int id) { called.push_back(id); });
  std::vector<QString> titles;
  for (QAction* a : frame.menuBar()->actions()) titles.push_back(a->text());
  EXPECT_EQ((std::vector<QString>{"&File", "&Run", "&Settings", "&Windows", "&Help"}), titles);
  const TMenuCase cases[] = {
      {"&File", {CM_SAVE, CM_OPEN, CM_DESIGN_BUG}},
      {"&Run", {CM_PLAY, CM_PAUSE, CM_STOP, CM_FASTFORWARD}},
      {"&Settings", {CM_ENV, CM_DISPLAY, CM_INET, CM_EXCHANGE}},
      {"&Windows", {CM_STATUS, CM_SHOW_NET, CM_SHOW_EEG, CM_SHOW_PLOTS, CM_SEARCH}},
      {"&Help", {CM_HELP}},
  };
  for (const TMenuCase& c : cases) {
    QMenu* menu = MenuTitled(frame, c.menu);
    ASSERT_NE(nullptr, menu) << c.menu;
    std::vector<int> shown;
    // Entries are matched by the identity of the action, not by text, which proves that menu and
    // button share one object. Entries that belong to no tool-bar command, such as Quit, are
    // passed over, while the order of the rest is kept.
    for (QAction* a : menu->actions())
      for (const TCommandInfo& info : ToolBarCommands())
        if (frame.Action(info.id) == a) shown.push_back(info.id);
    EXPECT_EQ(c.commands, shown) << c.menu;
    for (int id : c.commands) {
      // The entry is the button: disabled together, and calling the same command.
      EXPECT_EQ(FindCommand(id)->built, frame.Action(id)->isEnabled()) << id;
      EXPECT_EQ(FindCommand(id)->hint, frame.Action(id)->toolTip().toStdString()) << id;
    }
  }
  frame.Action(CM_ENV)->trigger();
  // The whole list is compared, so this also proves that building the menus and reading the
  // actions called no command.
  EXPECT_EQ(std::vector<int>{CM_ENV}, called);
}

TEST(MenuBarTest, StandardShortcutsReachTheirCommandsFromAnyWindow) {
  std::vector<int> called;
  TBugFrame frame(1024, [&](int id) { called.push_back(id); });
  frame.show();
  QWidget other;  // another window of the program, as the world window is
  other.show();
  QApplication::setActiveWindow(&other);
  // Key presses count for this test only if the other window is really active. A shortcut limited
  // to the frame's own window would not fire here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&other, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&other, Qt::Key_F1);
  QTest::keyClick(&other, Qt::Key_Space);
  EXPECT_EQ((std::vector<int>{CM_SAVE, CM_OPEN, CM_HELP, CM_PLAY_OR_PAUSE}), called);
  // Quit is judged by the frame's visibility, after the list of called commands has been compared.
  QTest::keyClick(&other, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frame.isVisible());
}

class MenuCommandTest : public TAppFixture {};

TEST_F(MenuCommandTest, QuitClosesOnlyWhenTheMainWindowAgrees) {
  // The callback looks up win when a command arrives, so the frame can be built before the main
  // window that needs it.
  TBugFrame real(1024, [this](int id) { win->Command(id); });
  win = std::make_unique<TBugWin>(platform, real, base.string());
  win->SetupWindow();
  real.SetClient(win.get());
  real.show();
  // Waiting messages end the run step, so RunWorld() returns after a few moments and leaves a
  // played world behind for the closing question.
  platform.SetMessagesWaitingAfter(2);
  win->CmPlay();
  win->RunWorld();
  QAction* quit = nullptr;
  for (QAction* a : MenuTitled(real, "&File")->actions())
    if (a->text() == "&Quit") quit = a;
  ASSERT_NE(nullptr, quit);
  EXPECT_EQ(QKeySequence("Ctrl+Q"), quit->shortcut());
  // Cancel must keep the frame open. The second attempt answers No, which lets it close.
  platform.AnswerBox(IDCANCEL);
  quit->trigger();
  EXPECT_EQ("CLOSE...", platform.Boxes().back().caption);
  EXPECT_TRUE(real.isVisible());
  platform.AnswerBox(IDNO);
  quit->trigger();
  EXPECT_FALSE(real.isVisible());
  // The frame is local to this test while win belongs to the fixture. The client is detached first
  // and the window destroyed next, so that neither is left pointing at the other once the frame
  // goes out of scope.
  real.SetClient(nullptr);
  win.reset();
}

// One command serves both directions and picks by the run mode: from the start it plays, and while
// playing it pauses. The frame must be told of the matching button each time.
TEST_F(MenuCommandTest, SpaceToggleBetweenPlayAndPauseWithTheButton) {
  Start();
  win->Command(CM_PLAY_OR_PAUSE);
  EXPECT_EQ(RUN_PLAY, win->runMode);
  EXPECT_EQ(CM_PLAY, frame.pressed.back());
  win->Command(CM_PLAY_OR_PAUSE);
  EXPECT_EQ(RUN_PAUSE, win->runMode);
  EXPECT_EQ(CM_PAUSE, frame.pressed.back());
}

TEST_F(MenuCommandTest, AboutNamesTheProgramAndItsVersion) {
  Start();
  win->Command(CM_ABOUT);
  EXPECT_EQ("ABOUT", platform.Boxes().back().caption);
  // Position 0 means that the text begins with the name and version; what follows is left open.
  EXPECT_EQ(0u, platform.Boxes().back().text.find("orvel 0.60"));
}

}  // namespace
