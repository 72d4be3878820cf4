// orvel-appnode BASE_DIR SECONDS: the desktop app as a world of the end-to-end ring, on the
// offscreen platform. It starts as orvel starts on BASE_DIR (whose options name the mail servers
// and neighbours, with internet borders and AutoExchange on), takes the password from
// ORVEL_MAIL_PASSWORD, runs in fast forward for SECONDS with the exchange timer ticking every
// ORVEL_EXCHANGE_PERIOD_MS (100), then stops, exchanges once more through the exchange command,
// and prints the same summary line as orvel-sim's exchange nodes. It leaves without closing
// through the frame: nothing asks about saving.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/bugapp.h"
#include "app/bugwin.h"
#include "net/exchangereport.h"
#include "net/mailsession.h"

namespace {

constexpr unsigned int DEFAULT_EXCHANGE_PERIOD_MS = 100;
/// Longest the final exchange may take before the node gives up.
constexpr int FINAL_EXCHANGE_MS = 120000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BASE_DIR SECONDS\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  TBugApp app(argv[1]);
  if (!app.LockFolders()) return 2;
  app.InitMainWindow();
  TBugWin& win = app.Client();
  const char* password = std::getenv("ORVEL_MAIL_PASSWORD");
  if (!password || std::strlen(password) >= sizeof win.inetOptions.password) {
    std::fprintf(stderr, "orvel-appnode: ORVEL_MAIL_PASSWORD must hold the password\n");
    return 2;
  }
  std::strcpy(win.inetOptions.password, password);
  const char* period = std::getenv("ORVEL_EXCHANGE_PERIOD_MS");
  win.exchangePeriod = period ? static_cast<unsigned int>(std::atoi(period)) : DEFAULT_EXCHANGE_PERIOD_MS;
  std::string lastTrouble;
  win.onLog = [&lastTrouble](const char* text) {
    if (IsTroubleReport(text)) lastTrouble = text;
  };

  QTimer watch;
  const auto finish = [&] {
    win.CmStop();
    // A session the timer started finishes first; then the command's own.
    watch.callOnTimeout([&] {
      static bool commanded = false;
      if (win.Mail().Running()) return;
      if (!commanded) {
        commanded = true;
        win.CmExchange();
        return;
      }
      watch.stop();
      win.FlushLog();
      std::printf("%s\n", ExchangeSummary(win.Mail().TransferCount(), win.Mail().Counts(), win.World().immigrants,
                                          win.World().emigrants, lastTrouble)
                              .c_str());
      std::fflush(stdout);
      app.Loop().Quit(0);
    });
    watch.start(50);
    QTimer::singleShot(FINAL_EXCHANGE_MS, [&] { app.Loop().Quit(1); });
  };
  const int seconds = std::atoi(argv[2]);
  if (seconds > 0) {
    win.CmFastForward();
    QTimer::singleShot(seconds * 1000, finish);
  } else {
    QTimer::singleShot(0, finish);
  }
  return app.Loop().Run();
}
