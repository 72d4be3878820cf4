#pragma once
// The close-up window as the main window builds it: TBugWin answers for the host.
#include "view/closeup.h"

class TBugWin;

/// Forwards the close-up's requests to the main window and its display options.
class TBugWinCloseUpHost : public TCloseUpHost {
 public:
  explicit TBugWinCloseUpHost(TBugWin& bugWin) : bugWin(bugWin) {}
  void InsertAtPoint(TPoint& cell) override;
  void DragAtPoint(TPoint& cell, int cluster) override;
  void SelectAtPoint(TPoint& cell) override;
  void GoToWatchedOrg(int redraw) override;
  void AdjustCloseUpFrame() override;
  void ChooseCursor() override;
  void ShowOrgsWithin(TRect block) override;
  TCloseUpMode CloseUpMode() override;
  void SetCloseUpMode(TCloseUpMode mode) override;
  const std::string& BaseDir() const override;

 private:
  TBugWin& bugWin;
};

/// The close-up window of TBugWin; its host is built before it and lives as long.
class TBugCloseUpWin : private TBugWinCloseUpHost, public TCloseUpWin {
 public:
  TBugCloseUpWin(TBugWin& bugWin, TPlatform& platform, QWidget* parent, const char* title, const TWorldArray* array)
      : TBugWinCloseUpHost(bugWin), TCloseUpWin(*this, platform, parent, title, array) {}
};
