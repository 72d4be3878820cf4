#include "app/bugapp.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "app/cursors.h"
#include "app/windowplacer.h"
#include "platform/platformconst.h"
#include "view/closeup.h"
#include "view/eegwin.h"
#include "view/worldwin.h"

TBugApp::TBugApp(std::string base) : baseDir(std::move(base)), loop(platform) {}

TBugApp::~TBugApp() {
  loop.SetIdleHook(nullptr);
  client.reset();
}

int TBugApp::Run() {
  InitMainWindow();
  return loop.Run();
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
  if (client.NetDlg()) client.NetDlg()->Place(available);
  if (client.EEGWin()) client.EEGWin()->Place(available);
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
