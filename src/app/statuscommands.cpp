// Status and option commands of the main window: the status window, environment, display, help.
#include <QWidget>
#include <cstdio>
#include <string>

#include "app/bugwin.h"
#include "app/envdlg.h"
#include "app/helptext.h"
#include "app/mainframe.h"
#include "app/statuswin.h"
#include "app/testdlg.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/worldwin.h"

namespace {

// Codes shown around a watched head to mark its sprint mode.
constexpr signed char SPRINT_MARK_FAST = 5;   // sprint mode 3
constexpr signed char SPRINT_MARK_SLOW = 2;   // sprint mode 2
constexpr signed char SPRINT_MARK_OTHER = 4;  // any other mode

signed char SprintMark(unsigned char sprintMode) {
  if (sprintMode == 3) return SPRINT_MARK_FAST;
  if (sprintMode == 2) return SPRINT_MARK_SLOW;
  return SPRINT_MARK_OTHER;
}

}  // namespace

// --- the status window ---

void TBugWin::CmStatus() {
  if (!pStatusWin) pStatusWin = std::make_unique<TStatusWin>(frame.Handle(), platform, pCloseUpWin.get());
  ToggleWindow(pStatusWin.get());
  if (pStatusWin->isVisible()) ShowStatus();
  else pStatusWin.reset();
}

void TBugWin::ShowStatus() {
  if (!pStatusWin) return;
  if (pWorld->GetWatchedOrg(nullptr)) pStatusWin->SetLines(StatusLines(*pWorld));
  platform.SetWindowText(pStatusWin.get(), StatusCaption(*pWorld));
  ShowSprintLines();
}

void TBugWin::ShowSprintLines() {
  TOrganism* watched = pWorld->GetWatchedOrg(nullptr);
  if (!displayOptions.sprintLines || !watched || !pWorldWin) return;
  const signed char mark = SprintMark(pWorld->SprintMode(watched));
  const TPoint head = pWorld->GetHeadPoint(watched);
  // Marks on the map only: the grid keeps its cells.
  for (int x = head.x - 1; x <= head.x + 1; ++x)
    for (int y = head.y - 1; y <= head.y + 1; ++y)
      if (pWorld->GetFromXY(x, y) == CELL_EMPTY) pWorldWin->ShowAtXY(x, y, mark);
}

// --- environment ---

void TBugWin::CmEnv() {
  Pause();
  // The dialog shows the climate as it has drifted.
  std::snprintf(envOptions.climateText, sizeof envOptions.climateText, "%s", std::to_string(pWorld->climate).c_str());
  const bool bordersWereOn = useInetBorders != 0;
  TEnvDlg dialog(platform, frame.Handle(), &envOptions);
  const bool ok = platform.ExecDialog(dialog) == IDOK;
  if (ok) {
    if (dialog.resetRequested) ResetFromDialog(dialog.clearWorld);
    ApplyEnvOptions();
    RepaintWindows();
  }
  FollowBorderChoice(ok);
  ShowPopulationAndClimate();
  if (!bordersWereOn && useInetBorders) CmInetDlg();
}

void TBugWin::ResetFromDialog(int clearWorld) {
  frame.SetStatusField(FIELD_POPULATION, "Reset");
  frame.SetStatusField(FIELD_STATUS, "Reset ");
  pWorld->moment = 0;
  moment = 0;
  // The marks of autosave and fast forward count from the new start too.
  lastAutosaveMoment = playStartMoment = 0;
  frame.UpdateStatusBar();
  Reset(clearWorld);
}

void TBugWin::FollowBorderChoice(bool applied) {
  inetOptions.useInetBorders = envOptions.useInetBorders;
  useInetBorders = inetOptions.useInetBorders;
  if (useInetBorders) {
    // Organisms cross internet borders only where no frame of nines stands in their way.
    const bool framed = envOptions.frameWithNines != 0;
    envOptions.frameWithNines = inetOptions.frameWithNines = 0;
    if (applied && framed) {
      pWorld->FrameNines(0);
      RepaintWindows();
    }
  } else {
    inetOptions.frameWithNines = envOptions.frameWithNines;
  }
  frameFlag = useInetBorders ? 0 : envOptions.frameWithNines;
}

// --- display ---

void TBugWin::CmDisplay() {
  Pause();
  TTestDlg dialog(platform, frame.Handle(), &displayOptions);
  if (platform.ExecDialog(dialog) == IDOK) ApplyDisplayOptions();
  // Whatever the ending, the windows are fitted to the scale and drawn afresh.
  FitWorldWinToScale();
  if (pCloseUpWin) pCloseUpWin->CalculateVisibleRect();
  RepaintWindows();
}

void TBugWin::ApplyDisplayOptions() {
  const TTestOptionsBuffer& d = displayOptions;
  if (d.scaleHalf) scale = 0.5;
  else if (d.scaleOne) scale = 1;
  else if (d.scaleTwo) scale = 2;
  else if (d.scaleFive) scale = 5;
  if (pWorldWin && d.worldWinOff == pWorldWin->isVisible()) pWorldWin->setVisible(!d.worldWinOff);
  if (pCloseUpWin && d.closeUpOff == pCloseUpWin->isVisible()) pCloseUpWin->setVisible(!d.closeUpOff);
  if (d.autoFollow) GoToWatchedOrg(1);
  ApplyBrainWindowChoice();
  // Loads or releases the close-up's pictures.
  ApplyCloseUpChoice();
}

// --- help ---

void TBugWin::CmHelp() {
  Pause();
  platform.MessageBox(frame.Handle(), HELP_TEXT, "HELP", MB_OK);
}
