/*
 * Exercises TQtPlatform against real Qt widgets, screens and timers rather than fakes. Message
 * boxes and file dialogs block their caller, so a TModalAnswer is set up first and acts from
 * inside the modal loop; what it saw is checked there or after the call returns. Timers report to
 * a TTimerLog while RunLoopUntil or RunLoopFor handles messages, without which no tick would
 * arrive.
 */
#include "platform/qtplatform.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "loop.h"
#include "modalanswer.h"
#include "platform/platformconst.h"
#include "timerlog.h"

namespace {

struct RealBox {
  QString text;
  QString caption;
  QStringList buttons;
};

// Shows a real box through the platform and presses `press` (a button text, or "Escape").
int AnswerRealBox(TQtPlatform& p, int buttons, const std::string& caption, const QString& press,
                  RealBox* seen) {
  TModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
    seen->text = box.text();
    seen->caption = box.windowTitle();
    for (QAbstractButton* b : box.buttons()) seen->buttons << b->text().remove('&');
    if (press == "Escape") {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&box, &escape);
      return;
    }
    // press has to match a button: the answer is given once, so with no match nothing would close
    // the box.
    for (QAbstractButton* b : box.buttons())
      if (b->text().remove('&') == press) b->click();
  });
  const int result = p.MessageBox(nullptr, "Save current world as world.wld?", caption, buttons);
  EXPECT_TRUE(answer.Answered());
  return result;
}

TEST(QtPlatform, RealMessageBoxesShowTheirButtonSetsAndReturnTheAnswer) {
  struct Case {
    int buttons;
    const char* press;
    int result;
    int buttonCount;
  };
  // Escape counts as Cancel where there is such a button; a box with OK alone returns IDOK for it.
  const Case cases[] = {
      {MB_OK, "OK", IDOK, 1},
      {MB_OK, "Escape", IDOK, 1},
      {MB_OKCANCEL, "OK", IDOK, 2},
      {MB_OKCANCEL, "Cancel", IDCANCEL, 2},
      {MB_OKCANCEL, "Escape", IDCANCEL, 2},
      {MB_YESNOCANCEL, "Yes", IDYES, 3},
      {MB_YESNOCANCEL, "No", IDNO, 3},
      {MB_YESNOCANCEL, "Cancel", IDCANCEL, 3},
      {MB_YESNOCANCEL, "Escape", IDCANCEL, 3},
  };
  TQtPlatform p;
  for (const Case& c : cases) {
    RealBox seen;
    EXPECT_EQ(AnswerRealBox(p, c.buttons, "CLOSE...", c.press, &seen), c.result) << c.press;
    EXPECT_EQ(seen.buttons.size(), c.buttonCount) << c.press;
    EXPECT_EQ(seen.text, "Save current world as world.wld?");
    EXPECT_EQ(seen.caption, "CLOSE...");
  }
}

TEST(QtPlatform, AShortBoxIsWideEnoughForItsCaptionBesideTheTitleBarsButtons) {
  TQtPlatform p;
  int width = 0;
  QFont title;
  TModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
    width = box.width();
    title = box.font();
    box.accept();
  });
  p.MessageBox(nullptr, "Accept the gene 149?", "GENE COMPLETED", MB_OKCANCEL);
  ASSERT_TRUE(answer.Answered());
  // Bold text is wider, so measuring with it leaves a margin for title bars that draw captions
  // bold.
  title.setBold(true);
  // A window manager elides a caption its title bar has no room for; the bar also holds an icon
  // and three buttons.
  EXPECT_GE(width, QFontMetrics(title).horizontalAdvance("GENE COMPLETED") + 100);
}

TEST(QtPlatform, BoxWithoutCaptionGetsTheDefaultOne) {
  TQtPlatform p;
  RealBox seen;
  AnswerRealBox(p, MB_OK, "", "OK", &seen);
  EXPECT_EQ(seen.caption, DEFAULT_BOX_CAPTION);
}

TEST(QtPlatform, ScreenMetricsComeFromTheScreen) {
  TQtPlatform p;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(p.GetSystemMetrics(SM_CXFULLSCREEN), screen.width());
  EXPECT_GT(p.GetSystemMetrics(SM_CYCAPTION), 0);
  EXPECT_EQ(p.GetSystemMetrics(SM_CYFULLSCREEN), screen.height() - p.GetSystemMetrics(SM_CYCAPTION));
  EXPECT_GT(p.GetSystemMetrics(SM_CXFRAME), 0);
  EXPECT_GT(p.GetSystemMetrics(SM_CYFRAME), 0);
  // Room for a world: half the screen less two frames.
  EXPECT_GT(p.GetSystemMetrics(SM_CXFULLSCREEN) / 2 - 2 * p.GetSystemMetrics(SM_CXFRAME), 0);
}

TEST(QtPlatform, CaptionsAndCursorsReachTheWidgets) {
  TQtPlatform p;
  QWidget w;
  p.SetWindowText(&w, "Close-Up");
  EXPECT_EQ(w.windowTitle(), "Close-Up");
  p.DefineCursor(235, QCursor(Qt::CrossCursor));
  p.SetCursor(&w, 235);
  EXPECT_EQ(w.cursor().shape(), Qt::CrossCursor);
  // An undefined number falls back to the arrow instead of keeping the cross set before.
  p.SetCursor(&w, 999);  // never defined
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
  // A null window sets the cursor for the whole application. Qt stacks override cursors, so
  // setting the wait cursor twice must not push two: the single arrow call below has to clear it
  // entirely.
  p.SetCursor(nullptr, IDC_WAIT);
  p.SetCursor(nullptr, IDC_WAIT);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  p.SetCursor(nullptr, IDC_ARROW);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtPlatform, TimersTickInOrderWithTheirNumbers) {
  TQtPlatform p;
  TTimerLog log;
  // Started as 3, 1, 2 but due at 90, 30 and 60 ms, so the ticks must follow the delays and not
  // the order of the calls.
  p.SetOneShotTimer(log, 3, 90);
  p.SetOneShotTimer(log, 1, 30);
  p.SetOneShotTimer(log, 2, 60);
  ASSERT_TRUE(RunLoopUntil([&] { return log.ticks.size() == 3; }));
  EXPECT_EQ(log.ticks, (std::vector<unsigned int>{1, 2, 3}));
}

TEST(QtPlatform, OneShotTicksOncePeriodicUntilKilled) {
  TQtPlatform p;
  TTimerLog log;
  log.onTick = [&](unsigned int id) {
    // The timer is killed from within its own third tick; 200 ms would otherwise leave room for
    // many more at 10 ms each.
    if (id == 0 && log.Count(0) == 3) p.KillTimer(log, 0);
  };
  p.SetTimer(log, 0, 10);
  p.SetOneShotTimer(log, 2, 10);
  RunLoopFor(200);
  EXPECT_EQ(log.Count(0), 3);
  EXPECT_EQ(log.Count(2), 1);
}

TEST(QtPlatform, KilledTimerNeverTicks) {
  TQtPlatform p;
  TTimerLog log;
  p.SetTimer(log, 1, 20);
  p.SetTimer(log, 3, 20);
  p.KillTimer(log, 3);
  // Timer 1 has the same interval and serves as a clock: after three of its ticks, timer 3 would
  // have ticked too if still alive.
  ASSERT_TRUE(RunLoopUntil([&] { return log.Count(1) >= 3; }));
  EXPECT_EQ(log.Count(3), 0);
  // log is destroyed before p, so the periodic timer is stopped while its target still exists.
  p.KillTimer(log, 1);
}

TEST(QtPlatform, OpenFileDialogReturnsTheChosenFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("world.wld");
  // An open dialog accepts only a file that exists, so an empty one is made first.
  QFile(file).open(QIODevice::WriteOnly);
  TQtPlatform p;
  std::string path;
  {
    TModalAnswer<QFileDialog> answer([&](QFileDialog& d) {
      EXPECT_EQ(d.nameFilters(), QStringList{"World files (*.wld)"});
      d.selectFile(file);
      // accept is protected in QFileDialog but public in QDialog, hence the cast.
      static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(p.GetOpenFileName(nullptr, "World files (*.wld)|*.wld", "wld", path, 260), IDOK);
  }
  EXPECT_EQ(QString::fromStdString(path), file);
  TModalAnswer<QFileDialog> cancel([](QFileDialog& d) { d.reject(); });
  std::string kept = "old.wld";
  EXPECT_EQ(p.GetOpenFileName(nullptr, "World files (*.wld)|*.wld", "wld", kept, 260), IDCANCEL);
  EXPECT_EQ(kept, "old.wld");
}

TEST(QtPlatform, SaveFileDialogRefusesANameTooLongForTheField) {
  QTemporaryDir dir;
  TQtPlatform p;
  std::string path = "bugs.gpl";
  TModalAnswer<QFileDialog> answer([&](QFileDialog& d) {
    // The name alone has 32 characters, so the path exceeds the limit of 20 whatever the
    // directory; path must then stay unchanged.
    d.selectFile(dir.filePath("a-rather-long-gene-pool-name.gpl"));
    static_cast<QDialog&>(d).accept();
  });
  EXPECT_EQ(p.GetSaveFileName(nullptr, "Gene Pool files (*.gpl)|*.gpl", "gpl", path, 20), IDFILEERROR);
  EXPECT_EQ(path, "bugs.gpl");
}

}  // namespace
