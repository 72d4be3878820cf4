/*
 * Passes each request of the display windows straight to the main window, so the windows depend on
 * their host interfaces and not on TBugWin. It keeps no state but the reference: scale, options
 * and history are read afresh at each call, and a change made elsewhere shows at the next one.
 */
#include "app/viewhost.h"

#include "app/bugwin.h"

void TBugWinViewHost::InsertAtPoint(TPoint& cell) { bugWin.InsertAtPoint(cell); }

void TBugWinViewHost::DragAtPoint(TPoint& cell, int cluster) { bugWin.DragAtPoint(cell, cluster); }

// The cell goes on by reference, so any change the main window makes to it reaches the calling
// window.
void TBugWinViewHost::SelectAtPoint(TPoint& cell) { bugWin.SelectAtPoint(cell); }

void TBugWinViewHost::GoToWatchedOrg(int redraw) { bugWin.GoToWatchedOrg(redraw); }

void TBugWinViewHost::AdjustCloseUpFrame() { bugWin.AdjustCloseUpFrame(); }

void TBugWinViewHost::ChooseCursor() { bugWin.ChooseCursor(); }

double TBugWinViewHost::Scale() { return bugWin.scale; }

bool TBugWinViewHost::CloseUpOff() { return bugWin.displayOptions.closeUpOff != 0; }

TCellSize TBugWinViewHost::CloseUpSize() { return bugWin.CloseUpSize(); }

void TBugWinViewHost::SetCloseUpOrigin(int x, int y, int repaint) { bugWin.SetCloseUpOrigin(x, y, repaint); }

void TBugWinViewHost::SetScale(double scale) { bugWin.SetWorldScale(scale); }

void TBugWinViewHost::ShowOrgsWithin(TRect block) { bugWin.World().ShowOrgsWithin(block); }

TCloseUpMode TBugWinViewHost::CloseUpMode() { return CloseUpModeOf(bugWin.displayOptions); }

// Changes the same displayOptions record that the display dialog edits, so both ways of choosing a
// mode share one state.
void TBugWinViewHost::SetCloseUpMode(TCloseUpMode mode) { SelectCloseUpMode(bugWin.displayOptions, mode); }

const std::string& TBugWinViewHost::BaseDir() const { return bugWin.BaseDir(); }

const TStatsHistory& TBugWinViewHost::History() { return bugWin.FollowedHistory(); }

void TBugWinViewHost::SaveFailed(const TFileFailure& failure) { bugWin.ShowSaveFailure(failure); }
