// The main window on the real platform and message loop.
#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <string>

#include "appfixture.h"
#include "app/bugframe.h"
#include "platform/application.h"
#include "platform/qtplatform.h"

namespace {

class RealLoopTest : public TAppFixture {
 protected:
  ~RealLoopTest() override {
    if (loop) loop->SetIdleHook(nullptr);
  }

  /// The main window on the real platform and loop, with every file the start-up reads, so
  /// that no box waits for an answer. The real frame: its status fields post repaints after
  /// every moment.
  void StartReal() {
    TOptionSet options;
    InitSaveOptions(options.save, base.string());
    InitOpenOptions(options.open, base.string());
    ASSERT_EQ(1, WriteOptionsFile(Path("protectd/bugs.opt"), options, 100));
    TExtWorld saved(TEST_WORLD_SIDE, TEST_WORLD_SIDE);
    ASSERT_EQ(1, saved.WorldToDisk(Path("world.wld")));
    WriteStandardGenome("protectd/org1.ini");
    bugFrame = std::make_unique<TBugFrame>(TEST_SCREEN_WIDTH, [](int) {});
    bugFrame->show();
    bugWin = std::make_unique<TBugWin>(real, *bugFrame, base.string());
    bugWin->SetupWindow();
    loop->SetIdleHook(bugWin.get());
  }

  TQtPlatform real;
  std::unique_ptr<TApplication> loop = std::make_unique<TApplication>(real);
  std::unique_ptr<TBugFrame> bugFrame;
  std::unique_ptr<TBugWin> bugWin;
};

TEST_F(RealLoopTest, UntouchedProgramRunsInFastForwardFromTheIdleHook) {
  StartReal();
  for (int tick = 0; tick < STARTUP_TICKS; ++tick) bugWin->EvTimer(TIMER_STARTUP);
  ASSERT_EQ(RUN_FASTFORWARD, bugWin->runMode);
  // The message loop itself, as the program runs it, until enough moments have passed.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (bugWin->World().moment >= 20) loop->Quit(0);
  });
  watch.start(50);
  QTimer::singleShot(5000, [&] { loop->Quit(1); });
  EXPECT_EQ(0, loop->Run());
  EXPECT_GE(bugWin->World().moment, 20u);
  EXPECT_EQ(0, bugFrame->StatusField(FIELD_STATUS).indexOf("Fast Forward..."));
}

TEST_F(RealLoopTest, UntouchedRunningProgramTicksTheExchangeTimerEveryPeriod) {
  StartReal();
  bugWin->inetOptions.autoExchange = 1;
  bugWin->exchangePeriod = 100;
  int ticks = 0;
  bugWin->onLog = [&](const char* text) { ticks += std::string(text) == "Exchange Timer"; };
  bugWin->CmFastForward();
  // Nothing touches the program: only the exchange timer may end a run step.
  QTimer::singleShot(1000, [&] { loop->Quit(0); });
  EXPECT_EQ(0, loop->Run());
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 10);
  EXPECT_EQ(RUN_FASTFORWARD, bugWin->runMode);
}

}  // namespace
