// orvel-screenshots BASEDIR OUTDIR: the main window with the world of BASEDIR, at each world-window
// scale, and its close-up in each of its drawings, as PNG files for review. Offscreen: no display.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "platform/platformconst.h"
#include "platform/qtplatform.h"
#include "sim/wrldarry.h"
#include "view/closeup.h"
#include "view/worldwin.h"

namespace {

struct TScale {
  const char* name;
  double scale;
};
constexpr TScale SCALES[] = {{"half", 0.5}, {"1", 1}, {"2", 2}, {"5", 5}};

struct TMode {
  const char* name;
  TCloseUpMode mode;
};
constexpr TMode MODES[] = {{"digital", TCloseUpMode::Digital}, {"graphic", TCloseUpMode::Graphic},
                           {"abstract", TCloseUpMode::Abstract}};

bool Save(QWidget* w, const std::string& path) {
  QApplication::processEvents();
  const bool saved = w->grab().save(QString::fromStdString(path), "PNG");
  std::cout << (saved ? "wrote " : "cannot write ") << path << "\n";
  return saved;
}

/// The screen as the user sees it: each visible window drawn at its place, later ones on top.
bool SaveScreen(std::initializer_list<QWidget*> windows, const std::string& path) {
  QApplication::processEvents();
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  QImage screen(area.size(), QImage::Format_RGB32);
  screen.fill(Qt::black);
  {
    QPainter p(&screen);
    for (QWidget* w : windows)
      if (w->isVisible()) w->render(&p, w->geometry().topLeft() - area.topLeft());
  }
  const bool saved = screen.save(QString::fromStdString(path), "PNG");
  std::cout << (saved ? "wrote " : "cannot write ") << path << "\n";
  return saved;
}

/// Watches the first organism segment found on the grid, so that the close-up shows organisms.
void WatchAnOrganism(TBugWin& bugWin) {
  const TWorldArray& grid = *bugWin.World().pArray;
  for (int x = 0; x < grid.width; ++x)
    for (int y = 0; y < grid.height; ++y)
      if (grid.GetFromXY(x, y) > CELL_EMPTY) {
        TPoint cell(x, y);
        bugWin.SelectAtPoint(cell);
        return;
      }
}

/// Answers every message box with its default button, telling what it said: nobody is there.
void AnswerBoxes(QTimer& timer) {
  QObject::connect(&timer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    std::cout << "box: " << box->text().toStdString() << "\n";
    if (box->defaultButton()) box->defaultButton()->click();
    else box->accept();
  });
  timer.start(50);
}

void SelectScale(TBugWin& bugWin, double scale) {
  TTestOptionsBuffer& d = bugWin.displayOptions;
  d.scaleHalf = scale == 0.5;
  d.scaleOne = scale == 1;
  d.scaleTwo = scale == 2;
  d.scaleFive = scale == 5;
  bugWin.scale = scale;
  bugWin.WorldWin()->SetScale(scale);
  bugWin.WorldWin()->AdjustScrollers(bugWin.WorldWin()->viewport()->size());
  bugWin.WorldWin()->Paint();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qtApp(argc, argv);
  if (argc != 3) {
    std::cerr << "usage: orvel-screenshots BASEDIR OUTDIR\n";
    return 2;
  }
  const std::string base = argv[1], out = argv[2];
  QTimer answers;
  AnswerBoxes(answers);
  TQtPlatform platform;
  const int width = platform.GetSystemMetrics(SM_CXFULLSCREEN);
  TBugFrame frame(width, [](int) {});
  TBugWin bugWin(platform, frame, base);
  frame.Place(width, platform.GetSystemMetrics(SM_CYFULLSCREEN), platform.GetSystemMetrics(SM_CYCAPTION));
  frame.show();
  bugWin.WorldWin()->show();
  bugWin.SetupWindow();
  bool ok = true;

  TCloseUpWin& closeUp = *bugWin.CloseUpWin();
  if (!bugWin.World().GetWatchedOrg(nullptr)) WatchAnOrganism(bugWin);
  bugWin.GoToWatchedOrg(1);

  for (const TScale& s : SCALES) {
    SelectScale(bugWin, s.scale);
    ok &= SaveScreen({&frame, bugWin.WorldWin(), &closeUp}, out + "/screen-scale-" + s.name + ".png");
    ok &= Save(bugWin.WorldWin(), out + "/world-scale-" + s.name + ".png");
  }
  for (const TMode& m : MODES) {
    SelectCloseUpMode(bugWin.displayOptions, m.mode);
    bugWin.ApplyCloseUpChoice();
    // Each drawing has its own cell size: the block is centred again, as following does.
    bugWin.GoToWatchedOrg(1);
    closeUp.Repaint();
    ok &= Save(&closeUp, out + "/closeup-" + m.name + ".png");
  }
  return ok ? 0 : 1;
}
