#pragma once
// The services of the windowing platform that the shell calls, shaped as it calls them.

#include <cstddef>
#include <string>

class QWidget;
class TDialog;
class TSocketLayer;
class TTimerSink;

/// A window as the platform services see it. May be null where a service says so.
using TWindowHandle = QWidget*;

/// Message boxes, beeps, captions, repainting, cursors, screen metrics, timers, the test for a
/// waiting message, file dialogs, record dialogs and the socket library. TQtPlatform is the real one,
/// TScriptedPlatform answers from a script and records what was asked of it.
class TPlatform {
 public:
  virtual ~TPlatform() = default;

  /// Modal box with `text`, `caption` (empty: DEFAULT_BOX_CAPTION) and the button set MB_OK,
  /// MB_OKCANCEL or MB_YESNOCANCEL. Returns IDOK, IDCANCEL, IDYES or IDNO; closing the box
  /// otherwise counts as Cancel (as OK for MB_OK). The box dispatches messages while open.
  virtual int MessageBox(TWindowHandle parent, const std::string& text, const std::string& caption,
                         int buttons) = 0;
  /// The system's warning sound.
  virtual void MessageBeep() = 0;

  /// Sets the caption of window `w`.
  virtual void SetWindowText(TWindowHandle w, const std::string& text) = 0;
  /// Marks all of `w` for repainting when the loop next gets control.
  virtual void InvalidateRect(TWindowHandle w) = 0;
  /// Repaints what is marked in `w` now.
  virtual void UpdateWindow(TWindowHandle w) = 0;
  /// Gives `w` the cursor `cursor` (IDC_ARROW or a number defined by the shell). With a null `w`
  /// the cursor applies to the whole application: IDC_WAIT shows the hourglass, IDC_ARROW ends it.
  virtual void SetCursor(TWindowHandle w, int cursor) = 0;
  /// One of the SM_ screen metrics, in pixels.
  virtual int GetSystemMetrics(int index) = 0;

  /// Arms periodic timer `id` of `sink` to tick every `ms` milliseconds; an armed timer of the
  /// same sink and number is replaced and starts its period afresh.
  virtual void SetTimer(TTimerSink& sink, unsigned int id, unsigned int ms) = 0;
  /// As SetTimer, but the timer ticks once and is then removed.
  virtual void SetOneShotTimer(TTimerSink& sink, unsigned int id, unsigned int ms) = 0;
  /// Removes timer `id` of `sink`; nothing happens if it is not armed.
  virtual void KillTimer(TTimerSink& sink, unsigned int id) = 0;
  /// True when a message waits to be handled; never removes it. A waiting message is user input,
  /// a timer tick or a socket notification; repaints are not messages of the shell.
  virtual bool PeekMessage() = 0;
  /// Waits up to `ms` milliseconds, less when a message comes; windows stay drawn meanwhile.
  virtual void WaitMessage(unsigned int ms) = 0;
  /// Milliseconds since some fixed moment, rising steadily.
  virtual unsigned long GetTickCount() = 0;

  /// File open dialog with a filter "Text|pattern|Text|pattern" and a default extension.
  /// `path` holds the initial name and receives the chosen one, which must exist.
  /// Returns IDOK, IDCANCEL, or IDFILEERROR when the name is `maxLength` characters or longer.
  virtual int GetOpenFileName(TWindowHandle parent, const std::string& filter,
                              const std::string& defaultExt, std::string& path,
                              std::size_t maxLength) = 0;
  /// File save dialog, as GetOpenFileName; asks before overwriting and needs an existing folder.
  virtual int GetSaveFileName(TWindowHandle parent, const std::string& filter,
                              const std::string& defaultExt, std::string& path,
                              std::size_t maxLength) = 0;
  /// Runs `dialog` modally: fills its controls from its record, and writes them back only when
  /// it ends with IDOK. Returns the dialog's result.
  virtual int ExecDialog(TDialog& dialog) = 0;

  /// Host lookup and stream sockets, notified through the loop like the other messages.
  virtual TSocketLayer& Sockets() = 0;
};
