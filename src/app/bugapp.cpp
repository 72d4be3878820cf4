#include "app/bugapp.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "app/cursors.h"
#include "app/userbase.h"
#include "app/windowplacer.h"
#include "platform/platformconst.h"
#include "view/closeup.h"
#include "view/eegwin.h"
#include "view/plotswin.h"
#include "view/worldwin.h"

namespace {

constexpr const char* BASE_DIR_CAPTION = "BASE DIRECTORY";

}  // namespace

TBugApp::TBugApp(std::string base) : baseDir(std::move(base)), loop(platform) {}

TBugApp::~TBugApp() {
  loop.SetIdleHook(nullptr);
  client.reset();
}

int TBugApp::Run() {
  if (!PrepareBaseDirectory() || !LockFolders()) return 1;
  InitMainWindow();
  return loop.Run();
}

bool TBugApp::PrepareBaseDirectory() {
  const std::string user = UserBaseDirectory();
  if (SameFolder(baseDir, user)) {
    if (const std::string error = FillFromBundle(user, ORVEL_BUNDLED_DATA_DIR); !error.empty())
      platform.MessageBox(nullptr, "The bundled data could not be copied: " + error, BASE_DIR_CAPTION, MB_OK);
  }
  const std::string problem = BaseDirectoryProblem(baseDir);
  if (problem.empty()) return true;
  const std::string named = "The base directory " + baseDir + " " + problem + ".";
  if (SameFolder(baseDir, user)) {
    platform.MessageBox(nullptr, named + " Nothing can be saved.", BASE_DIR_CAPTION, MB_OK);
    return true;
  }
  const int answer = platform.MessageBox(
      nullptr,
      named + "\n\nUse your own base directory " + user + " instead? What it lacks is copied from the bundled data." +
          "\n\nYes: use " + user + ". No: go on with " + baseDir + ", where settings and worlds may not be read or kept." +
          " Cancel: quit.",
      BASE_DIR_CAPTION, MB_YESNOCANCEL);
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) return true;
  baseDir = user;
  return PrepareBaseDirectory();
}

bool TBugApp::LockFolders() {
  std::string problem;
  if (locks.Lock(baseDir, problem)) return true;
  platform.MessageBox(nullptr, problem, BASE_DIR_CAPTION, MB_OK);
  return false;
}

void TBugApp::InitMainWindow() {
  DefineShellCursors(platform);
  const int width = platform.GetSystemMetrics(SM_CXFULLSCREEN);
  frame = std::make_unique<TBugFrame>(width, [this](int id) {
    if (client) client->Command(id);
  });
  client = std::make_unique<TBugWin>(platform, *frame, baseDir);
  frame->SetClient(client.get());
  frame->Place(width, platform.GetSystemMetrics(SM_CYFULLSCREEN), platform.GetSystemMetrics(SM_CYCAPTION));
  frame->showMaximized();
  client->SetupWindow();
  loop.SetIdleHook(client.get());
  FollowScreen();
}

void TBugApp::FollowScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) ::FollowScreen(*screen, *frame, *client);
}

void FitToScreen(const QRect& screenArea, TBugFrame& frame, TBugWin& client) {
  frame.FollowScreenWidth(screenArea.width());
  // Until the frame shows its bars the screen alone tells where the windows go, clear of the
  // tool bar, which stands below the menu bar.
  const QRect available = screenArea.adjusted(0, frame.menuBar()->sizeHint().height(), 0, 0);
  if (client.WorldWin()) client.WorldWin()->Place(available);
  if (client.CloseUpWin()) client.CloseUpWin()->Place(available);
  client.PlaceWatchingWindows();
}

void FollowScreen(QScreen& screen, TBugFrame& frame, TBugWin& client) {
  // The metrics gave the windows the screen's size; its free area also knows where it starts.
  FitToScreen(screen.availableGeometry(), frame, client);
  // Once the frame is on the screen its bars tell where the windows go. The placer and the
  // connection end with the world window, before the client they call goes.
  auto* placer = new TWindowPlacer(frame, client);
  placer->Place();
  QObject::connect(&screen, &QScreen::availableGeometryChanged, client.WorldWin(),
                   [&frame, &client, placer](const QRect& available) {
                     FitToScreen(available, frame, client);
                     placer->Place();
                   });
}
