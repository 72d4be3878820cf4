#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/scriptedsocketlayer.h"
#include "platform/platform.h"

/// A message box as the shell asked for it, with the answer it got.
struct TShownBox {
  TWindowHandle parent;
  std::string text;
  std::string caption;  // as shown: DEFAULT_BOX_CAPTION when none was given
  int buttons;
  int answer;
};

/// A file dialog as the shell asked for it.
struct TFileRequest {
  bool save;
  std::string filter;
  std::string defaultExt;
  std::string initialPath;
};

/// The platform for tests: answers message boxes, file dialogs and record dialogs from a script,
/// records what was shown, beeped, captioned, repainted and given a cursor, runs timers on a
/// virtual clock that only AdvanceTime moves, and reports waiting messages when told to. Window
/// handles are only compared, never used, so tests may pass any pointer or null.
class TScriptedPlatform : public TPlatform {
 public:
  // The script. Answers are used in the order they were given.
  /// The next unanswered message box returns `answer`. Without one, a box returns IDOK for MB_OK
  /// and IDCANCEL otherwise.
  void AnswerBox(int answer);
  /// The next unanswered message box is answered by `answer`, called while the box is shown.
  void AnswerBox(std::function<int()> answer);
  /// The next file dialog returns `result` and, with IDOK, the name `path`. Without one, IDCANCEL.
  void AnswerFileDialog(int result, const std::string& path);
  /// The next record dialog is opened and handed to `script`, which works its controls (and ends
  /// it, e.g. with Click(IDOK)). Without one, a dialog is opened and ends with IDCANCEL.
  void AnswerDialog(std::function<void(TDialog&)> script);
  /// GetSystemMetrics(index) returns `value`.
  void SetMetric(int index, int value);
  /// PeekMessage returns false `peeks` times, then true again.
  void SetMessagesWaitingAfter(int peeks);
  /// Moves the virtual clock on by `ms`, delivering every tick that falls due, in time order.
  void AdvanceTime(unsigned int ms);

  // What was asked of the platform.
  const std::vector<TShownBox>& Boxes() const { return boxes_; }
  int Beeps() const { return beeps_; }
  /// Every caption set, in order, with its window.
  const std::vector<std::pair<TWindowHandle, std::string>>& Captions() const { return captions_; }
  /// The last caption set on `w`, empty when none was.
  std::string CaptionOf(TWindowHandle w) const;
  int Invalidations(TWindowHandle w) const;
  int Updates(TWindowHandle w) const;
  /// The last cursor given to `w` (null: the application), IDC_ARROW when none was.
  int CursorOf(TWindowHandle w) const;
  const std::vector<TFileRequest>& FileRequests() const { return fileRequests_; }
  /// Captions of the record dialogs run, in order.
  const std::vector<std::string>& DialogsRun() const { return dialogsRun_; }
  bool IsTimerArmed(const TTimerSink& sink, unsigned int id) const;
  /// The virtual clock, in ms since construction.
  unsigned long Now() const { return now_; }

  int MessageBox(TWindowHandle parent, const std::string& text, const std::string& caption,
                 int buttons) override;
  void MessageBeep() override;
  void SetWindowText(TWindowHandle w, const std::string& text) override;
  void InvalidateRect(TWindowHandle w) override;
  void UpdateWindow(TWindowHandle w) override;
  void SetCursor(TWindowHandle w, int cursor) override;
  int GetSystemMetrics(int index) override;
  void SetTimer(TTimerSink& sink, unsigned int id, unsigned int ms) override;
  void SetOneShotTimer(TTimerSink& sink, unsigned int id, unsigned int ms) override;
  void KillTimer(TTimerSink& sink, unsigned int id) override;
  bool PeekMessage() override;
  /// Moves the virtual clock on by `ms`, delivering no tick: a run step waits within its slice.
  void WaitMessage(unsigned int ms) override;
  /// The virtual clock.
  unsigned long GetTickCount() override { return now_; }
  int GetOpenFileName(TWindowHandle parent, const std::string& filter, const std::string& defaultExt,
                      std::string& path, std::size_t maxLength) override;
  int GetSaveFileName(TWindowHandle parent, const std::string& filter, const std::string& defaultExt,
                      std::string& path, std::size_t maxLength) override;
  int ExecDialog(TDialog& dialog) override;
  TSocketLayer& Sockets() override { return sockets_; }
  /// The socket layer, for the test to play the servers.
  TScriptedSocketLayer& ScriptedSockets() { return sockets_; }

 private:
  struct TArmed {
    TTimerSink* sink;
    unsigned int id;
    unsigned int period;
    bool once;
    unsigned long due;
    unsigned long order;  // ties fall in the order of arming
  };
  struct TFileAnswer {
    int result;
    std::string path;
  };

  void Arm(TTimerSink& sink, unsigned int id, unsigned int ms, bool once);
  TArmed* NextDue(unsigned long until);
  int FileDialog(bool save, const std::string& filter, const std::string& defaultExt,
                 std::string& path, std::size_t maxLength);

  std::deque<std::function<int()>> boxAnswers_;
  std::deque<TFileAnswer> fileAnswers_;
  std::deque<std::function<void(TDialog&)>> dialogScripts_;
  std::map<int, int> metrics_;
  int quietPeeks_ = 0;
  std::vector<TShownBox> boxes_;
  int beeps_ = 0;
  std::vector<std::pair<TWindowHandle, std::string>> captions_;
  std::map<TWindowHandle, int> invalidations_;
  std::map<TWindowHandle, int> updates_;
  std::map<TWindowHandle, int> cursors_;
  std::vector<TFileRequest> fileRequests_;
  std::vector<std::string> dialogsRun_;
  std::vector<TArmed> armed_;
  TScriptedSocketLayer sockets_;
  unsigned long now_ = 0;
  unsigned long armings_ = 0;
};
