// The main window on the real platform and message loop.
#include <QCoreApplication>
#include <QTimer>

#include "appfixture.h"
#include "app/bugframe.h"
#include "platform/application.h"
#include "platform/qtplatform.h"

namespace {

class RealLoopTest : public TAppFixture {
 protected:
  /// Every file the start-up reads, so that no box waits for an answer.
  void WriteStartFiles() {
    TOptionSet options;
    InitSaveOptions(options.save, base.string());
    InitOpenOptions(options.open, base.string());
    ASSERT_EQ(1, WriteOptionsFile(Path("protectd/bugs.opt"), options, 100));
    TExtWorld saved(TEST_WORLD_SIDE, TEST_WORLD_SIDE);
    ASSERT_EQ(1, saved.WorldToDisk(Path("world.wld")));
    WriteStandardGenome("protectd/org1.ini");
  }
};

TEST_F(RealLoopTest, UntouchedProgramRunsInFastForwardFromTheIdleHook) {
  WriteStartFiles();
  TQtPlatform real;
  TApplication loop(real);
  // The real frame: its status fields post repaints after every moment.
  TBugFrame bugFrame(TEST_SCREEN_WIDTH, [](int) {});
  bugFrame.show();
  TBugWin bugWin(real, bugFrame, base.string());
  bugWin.SetupWindow();
  loop.SetIdleHook(&bugWin);
  for (int tick = 0; tick < STARTUP_TICKS; ++tick) bugWin.EvTimer(TIMER_STARTUP);
  ASSERT_EQ(RUN_FASTFORWARD, bugWin.runMode);
  // The message loop itself, as the program runs it, until enough moments have passed.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (bugWin.World().moment >= 20) loop.Quit(0);
  });
  watch.start(50);
  QTimer::singleShot(5000, [&] { loop.Quit(1); });
  EXPECT_EQ(0, loop.Run());
  EXPECT_GE(bugWin.World().moment, 20u);
  EXPECT_EQ(0, bugFrame.StatusField(FIELD_STATUS).indexOf("Fast Forward..."));
  loop.SetIdleHook(nullptr);
}

}  // namespace
