// orvel-screenshots BASEDIR OUTDIR: the main window with the world of BASEDIR, at each world-window
// scale, and the close-up in each of its drawings, as PNG files for review. Offscreen: no display.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "platform/platformconst.h"
#include "platform/qtplatform.h"
#include "view/bugcloseupwin.h"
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

  // The close-up drawn by the window type that ships, beside the main window's own.
  TBugCloseUpWin closeUp(bugWin, platform, nullptr, "Close-Up", bugWin.World().pArray.get());
  closeUp.show();
  bugWin.GoToWatchedOrg(0);
  const TRect frameCells = bugWin.WorldWin()->CloseUpFrame();
  closeUp.SetOrigin(frameCells.left + 1, frameCells.top + 1, 0);

  for (const TScale& s : SCALES) {
    SelectScale(bugWin, s.scale);
    ok &= Save(&frame, out + "/frame-scale-" + s.name + ".png");
    ok &= Save(bugWin.WorldWin(), out + "/world-scale-" + s.name + ".png");
  }
  for (const TMode& m : MODES) {
    SelectCloseUpMode(bugWin.displayOptions, m.mode);
    closeUp.Repaint();
    ok &= Save(&closeUp, out + "/closeup-" + m.name + ".png");
  }
  return ok ? 0 : 1;
}
