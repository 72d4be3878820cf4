#pragma once
// The frame's menu bar: the tool bar's groups as menus, with the standard shortcuts.
#include <functional>

class QAction;
class QMainWindow;

/// Fills `frame`'s menu bar with File, Run, Settings, Windows and Help. Entries of tool-bar
/// commands are the buttons' own actions (`actionOf`), so an entry calls what its button calls
/// and is disabled while its button is; the other entries call `command` with CM_PLAY_OR_PAUSE
/// or CM_ABOUT, and Quit closes the frame (which asks its client first). Shortcuts work in every
/// window of the program but are held back while a modal dialog is open.
void BuildMenuBar(QMainWindow& frame, const std::function<QAction*(int)>& actionOf,
                  const std::function<void(int)>& command);
