#pragma once
// The main window as the display windows see it: TBugWin answers for their hosts.
#include "view/closeup.h"
#include "view/plotswin.h"
#include "view/worldwin.h"

class TBugWin;

/// Forwards the world, close-up and plots windows' requests to the main window and its display
/// options. The main window owns it and builds it before the windows.
class TBugWinViewHost : public TWorldHost, public TCloseUpHost, public TPlotsHost {
 public:
  explicit TBugWinViewHost(TBugWin& bugWin) : bugWin(bugWin) {}

  // --- both windows ---
  void InsertAtPoint(TPoint& cell) override;
  void DragAtPoint(TPoint& cell, int cluster) override;
  void SelectAtPoint(TPoint& cell) override;
  void GoToWatchedOrg(int redraw) override;
  void AdjustCloseUpFrame() override;
  void ChooseCursor() override;

  // --- the world window ---
  double Scale() override;
  bool CloseUpOff() override;
  TCellSize CloseUpSize() override;
  void SetCloseUpOrigin(int x, int y, int repaint) override;
  void SetScale(double scale) override;

  // --- the close-up ---
  void ShowOrgsWithin(TRect block) override;
  TCloseUpMode CloseUpMode() override;
  void SetCloseUpMode(TCloseUpMode mode) override;
  const std::string& BaseDir() const override;

  // --- the plots ---
  const TStatsHistory& History() override;
  void SaveFailed(const TFileFailure& failure) override;

 private:
  TBugWin& bugWin;
};
