#include "platform/scriptedplatform.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/dialog.h"
#include "platform/platformconst.h"
#include "timerlog.h"

namespace {

// Makes distinct fake handles that serve here only as keys to compare. Going through intptr_t
// gives the integer the width of a pointer before the cast.
TWindowHandle Window(int n) { return reinterpret_cast<TWindowHandle>(static_cast<std::intptr_t>(n)); }

TEST(ScriptedPlatform, AnswersBoxesInOrderAndRecordsThem) {
  TScriptedPlatform p;
  p.AnswerBox(IDNO);
  p.AnswerBox(IDOK);
  EXPECT_EQ(p.MessageBox(Window(1), "Clear world?", "RESET", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(p.MessageBox(nullptr, "Kill all organisms?", "RESET", MB_OKCANCEL), IDOK);
  ASSERT_EQ(p.Boxes().size(), 2u);
  EXPECT_EQ(p.Boxes()[0].text, "Clear world?");
  EXPECT_EQ(p.Boxes()[0].caption, "RESET");
  EXPECT_EQ(p.Boxes()[0].buttons, MB_YESNOCANCEL);
  EXPECT_EQ(p.Boxes()[0].parent, Window(1));
  EXPECT_EQ(p.Boxes()[1].answer, IDOK);
}

TEST(ScriptedPlatform, UnscriptedBoxesAreAcknowledgedOrCancelled) {
  struct Case {
    int buttons;
    int answer;
  };
  // With no script, a box that has only OK is acknowledged and one that offers Cancel is
  // cancelled. The empty caption is recorded as the default one.
  for (const Case c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
    TScriptedPlatform p;
    EXPECT_EQ(p.MessageBox(nullptr, "text", "", c.buttons), c.answer) << "buttons " << c.buttons;
    EXPECT_EQ(p.Boxes().back().caption, DEFAULT_BOX_CAPTION);
  }
}

TEST(ScriptedPlatform, RecordsBeepsCaptionsRepaintsAndCursors) {
  TScriptedPlatform p;
  p.MessageBeep();
  p.MessageBeep();
  p.SetWindowText(Window(1), "Loading world, please wait...");
  p.SetWindowText(Window(2), "Close-Up");
  p.SetWindowText(Window(1), "world.wld");
  p.InvalidateRect(Window(1));
  p.InvalidateRect(Window(1));
  p.UpdateWindow(Window(2));
  p.SetCursor(Window(2), 235);
  p.SetCursor(nullptr, IDC_WAIT);
  EXPECT_EQ(p.Beeps(), 2);
  EXPECT_EQ(p.CaptionOf(Window(1)), "world.wld");
  EXPECT_EQ(p.Captions().size(), 3u);
  EXPECT_EQ(p.Invalidations(Window(1)), 2);
  EXPECT_EQ(p.Updates(Window(1)), 0);
  EXPECT_EQ(p.Updates(Window(2)), 1);
  EXPECT_EQ(p.CursorOf(Window(2)), 235);
  EXPECT_EQ(p.CursorOf(nullptr), IDC_WAIT);
  EXPECT_EQ(p.CursorOf(Window(1)), IDC_ARROW);
}

TEST(ScriptedPlatform, ScreenMetricsGiveTheSmallStartupWorld) {
  TScriptedPlatform p;
  EXPECT_EQ(p.GetSystemMetrics(SM_CXFULLSCREEN) / 2 - 2 * p.GetSystemMetrics(SM_CXFRAME), 312);
  p.SetMetric(SM_CXFULLSCREEN, 1024);
  EXPECT_EQ(p.GetSystemMetrics(SM_CXFULLSCREEN), 1024);
}

TEST(ScriptedPlatform, PeekMessageStaysQuietForTheScriptedNumberOfPeeks) {
  TScriptedPlatform p;
  EXPECT_TRUE(p.PeekMessage());
  // The count starts here: two peeks find nothing, and from the third on a message is waiting, as
  // it was before any script.
  p.SetMessagesWaitingAfter(2);
  EXPECT_FALSE(p.PeekMessage());
  EXPECT_FALSE(p.PeekMessage());
  EXPECT_TRUE(p.PeekMessage());
  EXPECT_TRUE(p.PeekMessage());
}

TEST(ScriptedPlatform, FileDialogsAnswerFromTheScript) {
  TScriptedPlatform p;
  p.AnswerFileDialog(IDOK, "/base/new.gnm");
  // Eighty characters need 81 bytes with the terminator, one more than the field of 80 that the
  // callers below pass.
  p.AnswerFileDialog(IDOK, std::string(80, 'x'));
  std::string path = "bugs.gnm";
  EXPECT_EQ(p.GetSaveFileName(nullptr, "Genome files (*.gnm)|*.gnm", "gnm", path, 80), IDOK);
  EXPECT_EQ(path, "/base/new.gnm");
  // A name that does not fit the caller's field is an error, and the old name stays.
  EXPECT_EQ(p.GetOpenFileName(nullptr, "World files (*.wld)|*.wld", "wld", path, 80), IDFILEERROR);
  EXPECT_EQ(path, "/base/new.gnm");
  EXPECT_EQ(p.GetOpenFileName(nullptr, "World files (*.wld)|*.wld", "wld", path, 80), IDCANCEL);
  // The failed and the cancelled request are recorded too.
  ASSERT_EQ(p.FileRequests().size(), 3u);
  EXPECT_TRUE(p.FileRequests()[0].save);
  EXPECT_EQ(p.FileRequests()[0].initialPath, "bugs.gnm");
  EXPECT_EQ(p.FileRequests()[1].defaultExt, "wld");
  EXPECT_FALSE(p.FileRequests()[2].save);
}

struct ScriptedTimers : testing::Test {
  TScriptedPlatform p;
  TTimerLog log;
};

TEST_F(ScriptedTimers, TickInTimeOrderWithTheirNumbers) {
  p.SetTimer(log, 1, 1000);
  p.SetTimer(log, 0, 1000);  // same period: falls after timer 1, which was armed first
  p.SetOneShotTimer(log, 2, 500);
  p.AdvanceTime(2100);
  // Timer 2 falls at 500, then timers 1 and 0 at 1000 and again at 2000. The next ticks, at 3000,
  // lie beyond the 2100 advanced.
  EXPECT_EQ(log.ticks, (std::vector<unsigned int>{2, 1, 0, 1, 0}));
  EXPECT_FALSE(p.IsTimerArmed(log, 2));
  EXPECT_TRUE(p.IsTimerArmed(log, 1));
}

TEST_F(ScriptedTimers, KillTimerStopsTicksEvenFromItsOwnTick) {
  p.SetTimer(log, 2, 100);
  // The hook kills the timer while its tick is still being delivered, so the nine further periods
  // within the 1000 bring nothing.
  log.onTick = [&](unsigned int id) { p.KillTimer(log, id); };
  p.AdvanceTime(1000);
  EXPECT_EQ(log.Count(2), 1);
  p.KillTimer(log, 7);  // not armed: nothing happens
}

TEST_F(ScriptedTimers, ReArmingRestartsThePeriod) {
  p.SetTimer(log, 3, 60000);
  p.AdvanceTime(50000);
  // Armed again at 50000, the timer is now due at 110000 instead of 60000. The advance to 100000
  // stays silent and the last 10000 reaches the due time exactly.
  p.SetTimer(log, 3, 60000);
  p.AdvanceTime(50000);
  EXPECT_TRUE(log.ticks.empty());
  p.AdvanceTime(10000);
  EXPECT_EQ(log.Count(3), 1);
}

struct Record {
  std::uint16_t flag = 0;
  char text[10] = "old";
};

TEST(ScriptedPlatform, DialogScriptWorksTheControlsAndOkWritesBack) {
  TScriptedPlatform p;
  Record record;
  TDialog dialog(nullptr, "INTERNET CONNECTION");
  // The controls hold pointers into the record, so it has to outlive the dialog.
  dialog.AddCheckBox(108, "Use Internet Borders", &record.flag);
  dialog.AddEdit(102, "Password", record.text, sizeof record.text, EDIT_PASSWORD);
  dialog.AddButton(IDOK, "OK");
  std::string seen;
  // The script runs inside ExecDialog, where it sees the record's old text before changing the
  // controls and clicking OK.
  p.AnswerDialog([&](TDialog& d) {
    seen = d.GetItemText(102);
    d.SetCheck(108, true);
    d.SetItemText(102, "secret");
    d.Click(IDOK);
  });
  EXPECT_EQ(p.ExecDialog(dialog), IDOK);
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(record.flag, 1);
  EXPECT_STREQ(record.text, "secret");
  // Unscripted: opened and cancelled, the record untouched.
  record.flag = 0;
  EXPECT_EQ(p.ExecDialog(dialog), IDCANCEL);
  EXPECT_EQ(record.flag, 0);
  EXPECT_EQ(p.DialogsRun(), (std::vector<std::string>{"INTERNET CONNECTION", "INTERNET CONNECTION"}));
}

}  // namespace
