#include "app/bugapp.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/bugframe.h"
#include "app/bugwin.h"
#include "app/cursors.h"
#include "platform/platformconst.h"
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
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The two windows share the screen by halves: a new screen size re-places them.
  QObject::connect(screen, &QScreen::availableGeometryChanged, &loop, [this] {
    if (client->WorldWin()) client->WorldWin()->Place();
    if (client->CloseUpWin()) client->CloseUpWin()->Place();
  });
}
