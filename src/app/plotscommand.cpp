// The plots window of the main window and the history it shows.
#include "app/bugwin.h"
#include "app/filemessages.h"
#include "app/mainframe.h"
#include "app/viewhost.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/plotswin.h"

void TBugWin::CmShowPlots() {
  if (!pPlotsWin) {
    pPlotsWin = std::make_unique<TPlotsWin>(*viewHost, platform, frame.Handle());
    PlaceWatchingWindows();
  }
  ToggleWindow(pPlotsWin.get());
}

const TStatsHistory& TBugWin::FollowedHistory() {
  history.Follow(*pWorld);
  return history;
}

void TBugWin::ShowSaveFailure(const TFileFailure& failure) {
  // Captioned with the file's name, as the other messages about files are.
  platform.MessageBox(frame.Handle(), SaveFailureText(failure), failure.path, MB_OK);
}
