/*
 * Box and dialog calls take the oldest scripted answer, fall back to a default when none is
 * queued, and record what was asked. Timers run on the clock now_: arming gives each a due time,
 * and AdvanceTime repeatedly picks the earliest one due, sets the clock to it and calls its sink.
 * Answers must be queued before the call that uses them, as nothing here waits for one.
 */
#include "platform/scriptedplatform.h"

#include <algorithm>

#include "platform/dialog.h"
#include "platform/platformconst.h"
#include "platform/timersink.h"

namespace {

// The screen a test gets unless it sets another: 640 pixels wide, 20-pixel captions, 4-pixel
// frames, so the start-up world is 312 cells square.
const std::map<int, int> kDefaultMetrics = {
    {SM_CXFULLSCREEN, 640}, {SM_CYFULLSCREEN, 460}, {SM_CYCAPTION, 20},
    {SM_CXFRAME, 4},        {SM_CYFRAME, 4},
};

int CountOf(const std::map<TWindowHandle, int>& counts, TWindowHandle w) {
  const auto it = counts.find(w);
  return it != counts.end() ? it->second : 0;
}

}  // namespace

void TScriptedPlatform::AnswerBox(int answer) {
  // A fixed answer is wrapped as a callable, so both kinds share one queue and keep their order.
  boxAnswers_.push_back([answer] { return answer; });
}

void TScriptedPlatform::AnswerBox(std::function<int()> answer) { boxAnswers_.push_back(std::move(answer)); }

void TScriptedPlatform::AnswerFileDialog(int result, const std::string& path) {
  fileAnswers_.push_back({result, path});
}

void TScriptedPlatform::AnswerDialog(std::function<void(TDialog&)> script) {
  dialogScripts_.push_back(std::move(script));
}

void TScriptedPlatform::SetMetric(int index, int value) { metrics_[index] = value; }

void TScriptedPlatform::SetMessagesWaitingAfter(int peeks) { quietPeeks_ = peeks; }

void TScriptedPlatform::AdvanceTime(unsigned int ms) {
  const unsigned long until = now_ + ms;
  // The search starts afresh after each tick, since a handler may arm or kill timers. With a 10 ms
  // repeating timer armed at 0, AdvanceTime(25) ticks at 10 and 20, leaves it due at 30 and ends
  // at 25.
  while (TArmed* t = NextDue(until)) {
    now_ = t->due;
    // KillTimer and the handler can both change armed_ and leave t dangling, so the tick is
    // delivered from a copy and the next due time is set before the handler runs.
    const TArmed tick = *t;
    if (tick.once) KillTimer(*tick.sink, tick.id);
    else t->due += tick.period;
    tick.sink->EvTimer(tick.id);
  }
  now_ = until;
}

std::string TScriptedPlatform::CaptionOf(TWindowHandle w) const {
  for (auto it = captions_.rbegin(); it != captions_.rend(); ++it)
    if (it->first == w) return it->second;
  return {};
}

int TScriptedPlatform::Invalidations(TWindowHandle w) const { return CountOf(invalidations_, w); }

int TScriptedPlatform::Updates(TWindowHandle w) const { return CountOf(updates_, w); }

int TScriptedPlatform::CursorOf(TWindowHandle w) const {
  const auto it = cursors_.find(w);
  return it != cursors_.end() ? it->second : IDC_ARROW;
}

// Already false inside the handler of a one-shot timer, unless that handler armed it again.
bool TScriptedPlatform::IsTimerArmed(const TTimerSink& sink, unsigned int id) const {
  return std::any_of(armed_.begin(), armed_.end(),
                     [&](const TArmed& t) { return t.sink == &sink && t.id == id; });
}

int TScriptedPlatform::MessageBox(TWindowHandle parent, const std::string& text,
                                  const std::string& caption, int buttons) {
  int answer = buttons == MB_OK ? IDOK : IDCANCEL;
  if (!boxAnswers_.empty()) {
    // Taken off the queue before it is called, so a script that shows another box uses the next
    // answer; that inner box is then recorded before this one.
    const std::function<int()> scripted = std::move(boxAnswers_.front());
    boxAnswers_.pop_front();
    answer = scripted();
  }
  boxes_.push_back({parent, text, caption.empty() ? DEFAULT_BOX_CAPTION : caption, buttons, answer});
  return answer;
}

void TScriptedPlatform::MessageBeep() { ++beeps_; }

void TScriptedPlatform::SetWindowText(TWindowHandle w, const std::string& text) {
  captions_.emplace_back(w, text);
}

void TScriptedPlatform::InvalidateRect(TWindowHandle w) { ++invalidations_[w]; }

void TScriptedPlatform::UpdateWindow(TWindowHandle w) { ++updates_[w]; }

void TScriptedPlatform::SetCursor(TWindowHandle w, int cursor) { cursors_[w] = cursor; }

int TScriptedPlatform::GetSystemMetrics(int index) {
  if (const auto it = metrics_.find(index); it != metrics_.end()) return it->second;
  const auto it = kDefaultMetrics.find(index);
  return it != kDefaultMetrics.end() ? it->second : 0;
}

void TScriptedPlatform::SetTimer(TTimerSink& sink, unsigned int id, unsigned int ms) {
  Arm(sink, id, ms, false);
}

void TScriptedPlatform::SetOneShotTimer(TTimerSink& sink, unsigned int id, unsigned int ms) {
  Arm(sink, id, ms, true);
}

void TScriptedPlatform::KillTimer(TTimerSink& sink, unsigned int id) {
  std::erase_if(armed_, [&](const TArmed& t) { return t.sink == &sink && t.id == id; });
}

// Timers whose due time is passed here stay armed, and the next AdvanceTime delivers them.
void TScriptedPlatform::WaitMessage(unsigned int ms) { now_ += ms; }

bool TScriptedPlatform::PeekMessage() {
  if (quietPeeks_ == 0) return true;
  --quietPeeks_;
  return false;
}

int TScriptedPlatform::GetOpenFileName(TWindowHandle, const std::string& filter,
                                       const std::string& defaultExt, std::string& path,
                                       std::size_t maxLength) {
  return FileDialog(false, filter, defaultExt, path, maxLength);
}

int TScriptedPlatform::GetSaveFileName(TWindowHandle, const std::string& filter,
                                       const std::string& defaultExt, std::string& path,
                                       std::size_t maxLength) {
  return FileDialog(true, filter, defaultExt, path, maxLength);
}

int TScriptedPlatform::ExecDialog(TDialog& dialog) {
  dialogsRun_.push_back(dialog.GetCaption());
  dialog.Open();
  if (!dialogScripts_.empty()) {
    // Removed before it runs, so a dialog run from within the script takes the following one.
    const auto script = std::move(dialogScripts_.front());
    dialogScripts_.pop_front();
    script(dialog);
  }
  return dialog.Result();
}

void TScriptedPlatform::Arm(TTimerSink& sink, unsigned int id, unsigned int ms, bool once) {
  KillTimer(sink, id);
  // A zero period would tick forever within one AdvanceTime.
  const unsigned int period = std::max(ms, 1u);
  armed_.push_back({&sink, id, period, once, now_ + period, armings_++});
}

// Returns a pointer into armed_, valid only until a timer is armed or killed, or null when nothing
// is due by `until`. Of two timers due at 20, the one armed first wins.
TScriptedPlatform::TArmed* TScriptedPlatform::NextDue(unsigned long until) {
  TArmed* next = nullptr;
  for (TArmed& t : armed_) {
    if (t.due > until) continue;
    if (!next || t.due < next->due || (t.due == next->due && t.order < next->order)) next = &t;
  }
  return next;
}

int TScriptedPlatform::FileDialog(bool save, const std::string& filter, const std::string& defaultExt,
                                  std::string& path, std::size_t maxLength) {
  // Recorded before the answer is looked at, so a cancelled dialog shows up too.
  fileRequests_.push_back({save, filter, defaultExt, path});
  if (fileAnswers_.empty()) return IDCANCEL;
  const TFileAnswer answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  if (answer.result != IDOK) return answer.result;
  // The length must stay below maxLength: at 5, a name of 4 bytes passes and one of 5 fails,
  // leaving path as it was.
  if (answer.path.size() >= maxLength) return IDFILEERROR;
  path = answer.path;
  return IDOK;
}
