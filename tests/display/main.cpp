// orvel-displaytest BASE_DIR PROBE_LOG: the desktop app as orvel runs it, built for the
// real-display tests. Its exchange timer ticks every ORVEL_EXCHANGE_PERIOD_MS milliseconds
// (default 1000), and it writes to PROBE_LOG what the tests watch for, one line each, led by the
// wall-clock time in microseconds (the clock the shell's $EPOCHREALTIME reads):
//   T window NAME ID              the X window of the frame, the world and the close-up windows
//   T button ID X Y               the screen point at the centre of a run button
//   T worldwin X Y W H            the world window on the screen, its window-manager frame left out
//   T freearea X Y W H            the part of the screen between the frame's tool bar and status bar
//   T organism X Y                the screen point of a living organism's head in the world window
//   T ready                       the app is built, shown and placed
//   T label TEXT                  a status-bar field painted with a text it had not shown before
//   T expose world                the world window asked to show again what was covered (it does so
//                                 from its backing store at once)
//   T timer3                      the exchange timer ticked
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/appconst.h"
#include "app/bugapp.h"
#include "app/bugframe.h"
#include "app/bugwin.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "view/closeup.h"
#include "view/worldwin.h"

namespace {

constexpr unsigned int DEFAULT_EXCHANGE_PERIOD_MS = 1000;
/// How long the window system gets to place the windows before the tests are told where they are.
constexpr int SETTLE_MS = 1000;

/// Writes the probe log and watches the windows for it.
class TDisplayProbe : public QObject {
 public:
  TDisplayProbe(const char* path, TBugApp& app) : app(app), out(std::fopen(path, "w")) {
    if (!out) {
      std::perror(path);
      std::exit(2);
    }
  }
  ~TDisplayProbe() override { std::fclose(out); }

  void Watch() {
    for (QLabel* label : app.Frame().statusBar()->findChildren<QLabel*>()) label->installEventFilter(this);
    app.Client().WorldWin()->winId();
    app.Client().WorldWin()->windowHandle()->installEventFilter(this);
    app.Client().onLog = [this](const char* text) {
      if (std::string(text) == "Exchange Timer") Write("timer3");
    };
    QTimer::singleShot(SETTLE_MS, this, [this] { TellPlaces(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      Write("expose world");
    } else if (event->type() != QEvent::Paint) {
      return false;
    } else if (auto* label = qobject_cast<QLabel*>(watched)) {
      std::string& shown = labels[label];
      const std::string text = label->text().toStdString();
      if (text != shown) Write("label " + text);
      shown = text;
    }
    return false;
  }

 private:
  static std::string Rect(const QRect& r) {
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
  }

  void Write(const std::string& line) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(out, "%lld %s\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                 line.c_str());
    std::fflush(out);
  }

  void TellPlaces() {
    TBugFrame& frame = app.Frame();
    TWorldWin& world = *app.Client().WorldWin();
    Write("window frame " + std::to_string(frame.winId()));
    Write("window world " + std::to_string(world.winId()));
    Write("window closeup " + std::to_string(app.Client().CloseUpWin()->winId()));
    for (int id : {CM_PAUSE, CM_STOP, CM_PLAY, CM_FASTFORWARD}) {
      for (QObject* o : frame.Action(id)->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(o)) {
          const QPoint centre = button->mapToGlobal(button->rect().center());
          Write("button " + std::to_string(id) + " " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
        }
      }
    }
    Write("worldwin " + Rect(world.geometry()));
    Write("freearea " + Rect(frame.FreeArea()));
    TExtWorld& w = app.Client().World();
    TOrgListItem* cursor = nullptr;
    for (TOrganism* org = w.pOrgList->FirstOrg(cursor); org; org = w.pOrgList->NextOrg(cursor)) {
      if (org->IsDead()) continue;
      const QPoint head = world.viewport()->mapToGlobal(world.WorldToScreen(w.GetHeadPoint(org)));
      Write("organism " + std::to_string(head.x()) + " " + std::to_string(head.y()));
      break;
    }
    Write("ready");
  }

  TBugApp& app;
  std::FILE* out;
  std::map<const QLabel*, std::string> labels;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvel-displaytest BASE_DIR PROBE_LOG\n");
    return 2;
  }
  TBugApp app(argv[1]);
  TDisplayProbe probe(argv[2], app);
  app.InitMainWindow();
  const char* period = std::getenv("ORVEL_EXCHANGE_PERIOD_MS");
  app.Client().exchangePeriod = period ? static_cast<unsigned int>(std::atoi(period)) : DEFAULT_EXCHANGE_PERIOD_MS;
  probe.Watch();
  return app.Loop().Run();
}
