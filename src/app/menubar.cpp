/*
 * Builds the five menus in one pass from tables of command numbers and labels. Table entries are
 * looked up through `actionOf` while the menus are built, so the tool bar's actions must exist
 * before the call. Entries of the menu bar alone get a new action, connected to a callback. Both
 * kinds take their keys through one helper, which leaves an action alone when its entry names no
 * key.
 */
#include "app/menubar.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/appconst.h"

namespace {

/// A tool-bar command as a menu entry.
struct TEntry {
  int id;  ///< 0: a separator
  const char* label;
  QKeySequence shortcut;
};

// The keys are named, not taken from the desktop's theme, so that they are the same everywhere.
void AddShortcut(QAction* action, const QKeySequence& shortcut) {
  if (shortcut.isEmpty()) return;
  action->setShortcut(shortcut);
  // The world and close-up windows are windows of their own: the keys work there too.
  action->setShortcutContext(Qt::ApplicationShortcut);
}

void AddEntries(QMenu* menu, const std::function<QAction*(int)>& actionOf, std::initializer_list<TEntry> entries) {
  for (const TEntry& e : entries) {
    QAction* action = actionOf(e.id);
    // A command without an action is left out of the menu; the entries after it still follow.
    if (!action) continue;
    // The action is shared with its button, so this label becomes the button's action text too.
    action->setText(e.label);
    AddShortcut(action, e.shortcut);
    menu->addAction(action);
  }
}

QAction* AddOwnEntry(QMenu* menu, const char* label, const QKeySequence& shortcut, std::function<void()> run) {
  QAction* action = menu->addAction(label);
  AddShortcut(action, shortcut);
  // The menu is the connection's context: Qt drops the connection when the menu is destroyed.
  QObject::connect(action, &QAction::triggered, menu, std::move(run));
  return action;
}

}  // namespace

void BuildMenuBar(QMainWindow& frame, const std::function<QAction*(int)>& actionOf,
                  const std::function<void(int)>& command) {
  QMenuBar* bar = frame.menuBar();

  QMenu* file = bar->addMenu("&File");
  AddEntries(file, actionOf,
             {{CM_SAVE, "&Save...", QKeySequence(Qt::CTRL | Qt::Key_S)}, {CM_OPEN, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
              {CM_DESIGN_BUG, "&Bug Lab...", {}}});
  file->addSeparator();
  AddOwnEntry(file, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [&frame] { frame.close(); });

  QMenu* run = bar->addMenu("&Run");
  AddEntries(run, actionOf,
             {{CM_PLAY, "&Play", {}}, {CM_PAUSE, "P&ause", {}}, {CM_STOP, "&Stop", {}},
              {CM_FASTFORWARD, "&Fast Forward", {}}});
  run->addSeparator();
  // `command` is captured by copy, because the caller's function need not live longer than this
  // call.
  AddOwnEntry(run, "Play or pause", Qt::Key_Space, [command] { command(CM_PLAY_OR_PAUSE); });
  // The speed of play, one choice among the speeds' own actions.
  QMenu* speed = run->addMenu("Speed of pla&y");
  // The speeds' command numbers are consecutive: index 2 asks for CM_PLAY_SPEED + 2. A speed
  // without an action is skipped.
  for (std::size_t i = 0; i < PLAY_SPEEDS.size(); ++i)
    if (QAction* action = actionOf(CM_PLAY_SPEED + static_cast<int>(i))) speed->addAction(action);

  QMenu* settings = bar->addMenu("&Settings");
  AddEntries(settings, actionOf,
             {{CM_ENV, "&Environment...", {}}, {CM_DISPLAY, "&Display...", {}}, {CM_INET, "&Internet...", {}},
              {CM_EXCHANGE, "E&xchange Now", {}}});

  QMenu* windows = bar->addMenu("&Windows");
  AddEntries(windows, actionOf,
             {{CM_STATUS, "&Status", {}}, {CM_SHOW_NET, "&Net", {}}, {CM_SHOW_EEG, "&EEG", {}},
              {CM_SHOW_PLOTS, "P&lots", {}}, {CM_SEARCH, "&Find Selected Organism", {}}});

  QMenu* help = bar->addMenu("&Help");
  AddEntries(help, actionOf, {{CM_HELP, "&Help", QKeySequence(Qt::Key_F1)}});
  AddOwnEntry(help, "&About orvel", {}, [command] { command(CM_ABOUT); });
}
