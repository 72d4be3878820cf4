// orvel-dialogtour BASE_DIR PROBE_LOG SHOT_DIR: the desktop app as orvel runs it, for the dialog
// tour on a real X display (run.sh). It writes to PROBE_LOG what the tour watches for, one line
// each:
//   button ID X Y                  the screen point at the centre of tool-bar button ID
//   frame WINDOW                   the X window of the frame
//   organism X Y                   the screen point of an organism's head in the world window
//   ready                          the app is built and shown
//   show TITLE                     a window or dialog of the app came on the screen; for a dialog
//                                  its controls follow, and for a dialog or a window opened after
//                                  "ready", "shot N" once the screen was grabbed into
//                                  SHOT_DIR/shot-N.png
//   edit N X Y TEXT                the N-th edit of the dialog, its centre and its text
//   check N X Y ON LABEL           the N-th check box, the centre of its box, 1 when checked, and
//                                  its label
//   hide TITLE                     the window or dialog left the screen
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/bugapp.h"
#include "app/bugframe.h"
#include "app/bugwin.h"
#include "app/commands.h"
#include "sim/orglist.h"
#include "view/worldwin.h"

namespace {

/// How long the window manager gets to place and draw a window before the screen is grabbed.
constexpr int SETTLE_MS = 400;

std::string Centre(const QWidget* w) {
  const QPoint c = w->mapToGlobal(w->rect().center());
  return std::to_string(c.x()) + " " + std::to_string(c.y());
}

/// A check box takes clicks on its box and label only, not on the rest of its row.
std::string BoxCentre(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  const QPoint c = box->mapToGlobal(indicator.center());
  return std::to_string(c.x()) + " " + std::to_string(c.y());
}

class TTourProbe : public QObject {
 public:
  TTourProbe(const char* path, std::string shots) : out(std::fopen(path, "w")), shotDir(std::move(shots)) {
    if (!out) {
      std::perror(path);
      std::exit(2);
    }
  }
  ~TTourProbe() override { std::fclose(out); }

  void Ready(TBugWin& client) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frame = dynamic_cast<TBugFrame*>(w)) {
        TellButtons(*frame);
        Write("frame " + std::to_string(frame->winId()));
      }
    TellAnOrganism(client);
    Write("ready");
    ready = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || w->windowTitle().isEmpty()) return false;
    if (event->type() == QEvent::Show) Shown(w);
    else if (event->type() == QEvent::Hide) Write("hide " + w->windowTitle().toStdString());
    return false;
  }

 private:
  void Write(const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
  }

  void TellButtons(TBugFrame& frame) {
    for (const TCommandInfo& c : ToolBarCommands())
      for (QObject* o : frame.Action(c.id)->associatedObjects())
        if (auto* button = qobject_cast<QToolButton*>(o)) Write("button " + std::to_string(c.id) + " " + Centre(button));
  }

  void TellAnOrganism(TBugWin& client) {
    TExtWorld& world = client.World();
    TOrgListItem* cursor = nullptr;
    TOrganism* org = world.pOrgList->FirstOrg(cursor);
    if (!org) return;
    TWorldWin& map = *client.WorldWin();
    const QPoint at = map.viewport()->mapToGlobal(map.WorldToScreen(world.GetHeadPoint(org)));
    Write("organism " + std::to_string(at.x()) + " " + std::to_string(at.y()));
  }

  void Shown(QWidget* w) {
    Write("show " + w->windowTitle().toStdString());
    const bool dialog = qobject_cast<QDialog*>(w) != nullptr;
    if (!dialog && !ready) return;
    // The controls once the dialog has filled them from its record, and what the screen shows.
    QTimer::singleShot(SETTLE_MS, w, [this, w] {
      int n = 0;
      for (QLineEdit* edit : w->findChildren<QLineEdit*>())
        if (edit->isVisible()) Write("edit " + std::to_string(n++) + " " + Centre(edit) + " " + edit->text().toStdString());
      n = 0;
      for (QCheckBox* box : w->findChildren<QCheckBox*>())
        Write("check " + std::to_string(n++) + " " + BoxCentre(box) + " " + (box->isChecked() ? "1 " : "0 ") +
              box->text().toStdString());
      const std::string shot = std::to_string(++shots);
      QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shotDir + "/shot-" + shot + ".png"));
      Write("shot " + shot);
    });
  }

  std::FILE* out;
  std::string shotDir;
  int shots = 0;
  bool ready = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: orvel-dialogtour BASE_DIR PROBE_LOG SHOT_DIR\n");
    return 2;
  }
  TTourProbe probe(argv[2], argv[3]);
  qtApp.installEventFilter(&probe);
  TBugApp app(argv[1]);
  app.InitMainWindow();
  QTimer::singleShot(1000, &probe, [&probe, &app] { probe.Ready(app.Client()); });
  return app.Loop().Run();
}
