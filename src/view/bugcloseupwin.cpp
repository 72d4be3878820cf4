/*
 * Every call is answered straight from the main window and no state is kept here, so a mode
 * changed elsewhere in its display options takes effect at the close-up's next query.
 */
#include "view/bugcloseupwin.h"

#include "app/bugwin.h"

void TBugWinCloseUpHost::InsertAtPoint(TPoint& cell) { bugWin.InsertAtPoint(cell); }

void TBugWinCloseUpHost::DragAtPoint(TPoint& cell, int cluster) { bugWin.DragAtPoint(cell, cluster); }

void TBugWinCloseUpHost::SelectAtPoint(TPoint& cell) { bugWin.SelectAtPoint(cell); }

void TBugWinCloseUpHost::GoToWatchedOrg(int redraw) { bugWin.GoToWatchedOrg(redraw); }

void TBugWinCloseUpHost::AdjustCloseUpFrame() { bugWin.AdjustCloseUpFrame(); }

void TBugWinCloseUpHost::ChooseCursor() { bugWin.ChooseCursor(); }

void TBugWinCloseUpHost::ShowOrgsWithin(TRect block) { bugWin.World().ShowOrgsWithin(block); }

TCloseUpMode TBugWinCloseUpHost::CloseUpMode() { return CloseUpModeOf(bugWin.displayOptions); }

// Takes effect at once: when a picture set fails to load during Paint(), the mode is read again
// afterwards and that same paint draws digits.
void TBugWinCloseUpHost::SetCloseUpMode(TCloseUpMode mode) { SelectCloseUpMode(bugWin.displayOptions, mode); }

const std::string& TBugWinCloseUpHost::BaseDir() const { return bugWin.BaseDir(); }
