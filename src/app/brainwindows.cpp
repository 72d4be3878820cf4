// The brain windows of the main window: the watched brain handed to the net and EEG windows,
// their buttons, and the death of the brain they show.
#include <QWidget>

#include "app/bugwin.h"
#include "app/mainframe.h"
#include "app/statuswin.h"
#include "platform/platform.h"
#include "sim/deathcause.h"
#include "view/eegwin.h"
#include "view/netstructure.h"
#include "view/plotswin.h"
#include "view/worldwin.h"

void TBugWin::MakeNetStructure() {
  if (!pNetStructure)
    pNetStructure = std::make_unique<TNetStructure>(pWorld->GetWatchedBrain(), WATCHED_NEURONS,
                                                    pWorld->GetWatchedOrg(nullptr));
}

void TBugWin::DisplayBrain(TNeuron** brain, TOrganism* org) {
  if (!brain) platform.MessageBeep();
  if (!pNetStructure) pNetStructure = std::make_unique<TNetStructure>(brain, WATCHED_NEURONS, org);
  if (brain != pNetStructure->pBrain || org != pNetStructure->pOrganism) {
    // The structure follows the watched brain even with no window open, so that a window opened
    // later never shows a brain that has gone.
    pNetStructure->pBrain = brain;
    pNetStructure->pOrganism = org;
    if (pNetDlg) pNetDlg->SetBrainAndOrg(brain, org);
    if (pEEGWin) pEEGWin->SetBrainAndOrg(brain, org);
  }
  if (pEEGWin) pEEGWin->UpdateBrain();
  if (pNetDlg) pNetDlg->UpdateBrain();
}

void TBugWin::DisplayNeuron(TNeuron**, int) {}

void TBugWin::CopeWithBrainDeath(unsigned char cause) {
  watchedOrgDied = 1;
  if (!pNetStructure) return;
  if (pNetDlg) pNetDlg->ShowBrainDeath();
  if (pEEGWin) pEEGWin->ShowBrainDeath();
  // The organism goes with its brain: nothing may point at it afterwards.
  pNetStructure->pBrain = nullptr;
  pNetStructure->pOrganism = nullptr;
  if (pStatusWin) platform.SetWindowText(pStatusWin.get(), DeathCauseText(cause));
  SetFrameCaption(DeathCauseText(cause));
}

void TBugWin::CmShowNet() {
  MakeNetStructure();
  if (!pNetDlg) {
    pNetDlg = std::make_unique<TNetDlg>(platform, frame.Handle(), pNetStructure.get());
    PlaceWatchingWindows();
  }
  ToggleBrainWindow(*pNetDlg, displayOptions.showNeuralNet);
}

void TBugWin::CmShowEEG() {
  MakeNetStructure();
  if (!pEEGWin) {
    pEEGWin = std::make_unique<TEEGWin>(platform, frame.Handle(), pNetStructure.get());
    PlaceWatchingWindows();
  }
  ToggleBrainWindow(*pEEGWin, displayOptions.showEEG);
}

void TBugWin::PlaceWatchingWindows() {
  if (!pCloseUpWin || !pWorldWin) return;
  // Where the close-up and world windows stand now, frames included: the frame's free area.
  const QRect area = pCloseUpWin->frameGeometry() | pWorldWin->frameGeometry();
  if (pNetDlg) pNetDlg->Place(area);
  if (pEEGWin) pEEGWin->Place(area);
  if (pPlotsWin) pPlotsWin->Place(area);
}

void TBugWin::ToggleBrainWindow(TNetDlg& window, int16_t& shownOption) {
  ToggleWindow(&window);
  // The display options say what the user sees, however the window was opened.
  shownOption = window.isVisible() ? 1 : 0;
  DisplayBrain(pWorld->GetWatchedBrain(), pWorld->GetWatchedOrg(nullptr));
}

void TBugWin::ApplyBrainWindowChoice() {
  if (displayOptions.showEEG) {
    if (!pEEGWin || !pEEGWin->isVisible()) CmShowEEG();
  } else if (pEEGWin) {
    pEEGWin->hide();
  }
  if (displayOptions.showNeuralNet) {
    if (!pNetDlg || !pNetDlg->isVisible()) CmShowNet();
  } else if (pNetDlg) {
    pNetDlg->hide();
  }
}

void TBugWin::ToggleWindow(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  else window->setVisible(!window->isVisible());
}
