// The internet settings command of the main window.
#include <cstdio>
#include <cstring>

#include "app/bugwin.h"
#include "app/inetdlg.h"
#include "app/mainframe.h"
#include "net/mailsession.h"
#include "platform/platform.h"
#include "platform/platformconst.h"

void TBugWin::CmInetDlg() {
  Pause();
  std::snprintf(inetOptions.orgsOut, sizeof inetOptions.orgsOut, "%i", pWorld->emigrants);
  std::snprintf(inetOptions.orgsIn, sizeof inetOptions.orgsIn, "%i", pWorld->immigrants);
  // The dialog does not change the settings under a running session: it breaks it instead.
  if (pMail->Running()) {
    pMail->Break();
    return;
  }
  TInetDlg dialog(platform, frame.Handle(), &inetOptions);
  if (platform.ExecDialog(dialog) != IDOK) return;
  useInetBorders = inetOptions.useInetBorders;
  if (useInetBorders) inetOptions.frameWithNines = 0;
  frameFlag = useInetBorders ? 0 : inetOptions.frameWithNines;
  // The environment record keeps the same two switches.
  envOptions.useInetBorders = inetOptions.useInetBorders;
  envOptions.frameWithNines = inetOptions.frameWithNines;
  pWorld->FrameNines(frameFlag);
  ShowPopulationAndClimate();
  RepaintWindows();
  if (useInetBorders && std::strlen(inetOptions.password) < 2)
    platform.MessageBox(frame.Handle(), "Check your password and other internet details", "", MB_OK);
}
