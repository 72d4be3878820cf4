// Insert modes and mouse actions of the main window: inserting, dragging, selecting, breeding.
#include <QWidget>
#include <cstdlib>
#include <new>

#include "app/bugwin.h"
#include "app/defaultorgdlg.h"
#include "app/digitaldlg.h"
#include "app/filemessages.h"
#include "app/mainframe.h"
#include "files/defaultorgs.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "view/worldwin.h"

// --- choosing a mode ---

void TBugWin::CmSetInsertMode(unsigned int mode) {
  // Set first, because the caption and cursor steps below read it. Loading the genome comes before
  // them and may open a dialog or a message box.
  insertMode = mode;
  Press(static_cast<int>(mode));
  // Leaving the selected-organism mode abandons a breeding choice in progress; entering it keeps
  // the choice, which CmSex and SelectAtPoint rely on.
  if (mode != CM_INSERT_SELECTED) breedSelect = BREED_OFF;
  LoadModeGenome(mode);
  SetModeCaption();
  ChooseCursor();
}

void TBugWin::LoadModeGenome(unsigned int mode) {
  switch (mode) {
    case CM_INSERT_DISK:
      // The file is appended to the genome, so one left from an earlier choice is emptied first.
      // Choosing this mode reads the file anew each time.
      if (diskGenome) pWorld->CleanGenome(diskGenome.get());
      else diskGenome = pWorld->MakeNewGenome();
      if (!pWorld->AppendFile(diskGenome.get(), openOptions.genomeFile))
        platform.MessageBox(frame.Handle(), ReadFailureText(pWorld->lastFileFailure, "Genome file not found."),
                            openOptions.genomeFile, MB_OK);
      break;
    case CM_INSERT_DEFAULT: ChooseDefaultOrganism(); break;
    case CM_INSERT_DIGIT: ChooseDigit(); break;
    case CM_INSERT_BUG_LAB:
      // Unlike the disk genome, one that already exists is kept and the file is not read again.
      if (bugLabGenome) break;
      bugLabGenome = pWorld->MakeNewGenome();
      if (!pWorld->AppendFile(bugLabGenome.get(), InBase("bug_lab.gnm")))
        platform.MessageBox(frame.Handle(), ReadFailureText(pWorld->lastFileFailure, "Trouble with bug_lab.gnm"), "",
                            MB_OK);
      break;
    default: break;
  }
}

void TBugWin::ChooseDefaultOrganism() {
  // The dialog edits a copy, so Cancel leaves the number alone. The casts undo each other: 200
  // travels as -56 and comes back as 200.
  signed char number = static_cast<signed char>(defaultOrgNumber);
  TDefaultOrgDlg dialog(platform, frame.Handle(), &number, DefaultOrgNamesPath(baseDir));
  if (platform.ExecDialog(dialog) == IDOK) {
    defaultOrgNumber = static_cast<unsigned char>(number);
    defaultOrgPath = DefaultOrgPath(baseDir, defaultOrgNumber);
  }
  // Still empty when the dialog is cancelled before any path was set; the current number then
  // supplies it. The genome is read after OK and Cancel alike.
  if (defaultOrgPath.empty()) defaultOrgPath = DefaultOrgPath(baseDir, defaultOrgNumber);
  ReadDefaultGenome("File not found");
}

void TBugWin::ChooseDigit() {
  signed char digit = insertDigit;
  TDigitalDlg dialog(platform, frame.Handle(), &digit);
  // The choice is stored negated: 7 becomes -7. Cancel keeps the previous digit.
  if (platform.ExecDialog(dialog) == IDOK) insertDigit = static_cast<signed char>(-digit);
}

void TBugWin::SetModeCaption() {
  switch (insertMode) {
    case CM_INSERT_SELECTED: {
      char name[NAME_SIZE] = {};
      pWorld->GetWatchedOrg(name);
      SetFrameCaption(name);
      break;
    }
    case CM_INSERT_DISK: SetFrameCaption(openOptions.genomeFile); break;
    case CM_INSERT_DEFAULT: SetFrameCaption("Default organism"); break;
    case CM_INSERT_DIGIT: SetFrameCaption("Digital"); break;
    case CM_INSERT_BUG_LAB: SetFrameCaption("BUG_LAB.GNM"); break;
    default: break;
  }
}

// Shows the breeding step in both windows. Other insert modes, and selecting without breeding, get
// the normal cursor.
void TBugWin::ChooseCursor() {
  int cursor = CURSOR_NORMAL;
  if (insertMode == CM_INSERT_SELECTED) {
    if (breedSelect == BREED_FIRST) cursor = CURSOR_FIRST_PARENT;
    else if (breedSelect == BREED_SECOND) cursor = CURSOR_SECOND_PARENT;
    else if (breedSelect == BREED_READY) cursor = CURSOR_PARENTS_CHOSEN;
  }
  if (pCloseUpWin) platform.SetCursor(pCloseUpWin->Handle(), cursor);
  if (pWorldWin) platform.SetCursor(pWorldWin.get(), cursor);
}

// --- inserting ---

void TBugWin::InsertAtPoint(TPoint& cell) {
  worldSaved = 0;
  // A box opened inside a moment lets clicks through; the list must not change under the moment.
  if (!WorldMayRun()) return;
  switch (insertMode) {
    case CM_INSERT_SELECTED: InsertOrganism(cell); break;
    case CM_INSERT_DISK: InsertSpore(diskGenome.get(), cell); break;
    case CM_INSERT_DEFAULT: InsertSpore(defaultGenome.get(), cell); break;
    case CM_INSERT_BUG_LAB: InsertSpore(bugLabGenome.get(), cell); break;
    case CM_INSERT_DIGIT: InsertDigitAt(cell); break;
    default: break;
  }
  ShowPopulationAndClimate();
}

// Inserts a copy of the selected organism, or an offspring once both parents are chosen. The
// breeding state does not change here, so further clicks give further offspring. While a parent is
// still to be chosen, it only beeps.
void TBugWin::InsertOrganism(TPoint cell) {
  if (!selectedGenome) {
    platform.MessageBox(frame.Handle(), "No organism selected.", "", MB_OK);
    return;
  }
  if (breedSelect == BREED_OFF) {
    InsertSpore(selectedGenome.get(), cell);
  } else if (breedSelect == BREED_READY) {
    // Every offspring is a fresh recombination of the two parents.
    std::unique_ptr<TGenome> merged = pWorld->MakeMergedGenome(mateGenomeA.get(), mateGenomeB.get());
    InsertSpore(merged.get(), cell);
    pWorld->DestroyGenome(std::move(merged));
  } else {
    platform.MessageBeep();
  }
}

// A text error from the world ends in a message box here and does not reach the mouse handling;
// the callers carry on as after a success.
void TBugWin::InsertSpore(const TGenome* genome, TPoint cell) {
  try {
    pWorld->MakeNewSporeFromGenome(genome, cell);
  } catch (const TTextError& e) {
    platform.MessageBox(frame.Handle(), e.what(), "", MB_OK);
  }
}

void TBugWin::InsertDigitAt(TPoint cell) {
  // Only erasing a cell that belongs to an organism asks first. The flag is up just while the box
  // is open, and tells DragAtPoint to paint directly and not open a second box.
  if (insertDigit == CELL_EMPTY && pWorld->FindOrgAtPoint(cell)) {
    insertInProgress = true;
    const int answer = platform.MessageBox(frame.Handle(), "Kill organism?", "ERASE", MB_OKCANCEL);
    insertInProgress = false;
    if (answer != IDOK) return;
    // The box let messages through: look again rather than trust a pointer from before it.
    pWorld->KillOrg(pWorld->FindOrgAtPoint(cell));
  }
  pWorld->pArray->PutAtXY(cell.x, cell.y, insertDigit);
  ShowAtXY(cell.x, cell.y, insertDigit);
}

// Dragging works for digits alone; in other modes it would drop an organism on each cell passed.
void TBugWin::DragAtPoint(TPoint& cell, int cluster) {
  if (insertMode != CM_INSERT_DIGIT) return;
  if (cluster) {
    InsertClusterAt(cell, insertDigit);
  } else if (insertInProgress) {
    // The "Kill organism?" box is open: paint without asking again.
    pWorld->pArray->PutAtXY(cell.x, cell.y, insertDigit);
    ShowAtXY(cell.x, cell.y, insertDigit);
  } else {
    InsertAtPoint(cell);
  }
}

// --- selecting ---

TOrganism* TBugWin::FindOrgNear(TPoint cell) {
  if (TOrganism* org = pWorld->FindOrgAtPoint(cell)) return org;
  // The exact cell was tried first; now a small square around it, then a larger one, so a close
  // organism wins over a distant one. A radius of 3 around (10, 10) would span 7 to 13 both ways.
  for (int radius : {SELECT_NEAR, SELECT_FAR}) {
    const TRect square(cell.x - radius, cell.y - radius, cell.x + radius, cell.y + radius);
    if (TOrganism* org = pWorld->FindOrgInRect(square, nullptr)) return org;
  }
  return nullptr;
}

// Fills `target` with a replica of the organism's genome, reusing the object if there is one, so
// the selection does not depend on the organism staying alive. Failures are reported in a box and
// not passed on; `target` is then still set, with whatever Replicate had put in it.
void TBugWin::CopyGenome(std::unique_ptr<TGenome>& target, TOrganism* org) {
  if (target) pWorld->CleanGenome(target.get());
  else target = pWorld->MakeNewGenome();
  try {
    pWorld->Replicate(target.get(), org->pGenome.get(), 0, 0, 0, 0, 0);
  } catch (const TTextError& e) {
    platform.MessageBox(frame.Handle(), e.what(), "", MB_OK);
  } catch (const std::bad_alloc&) {
    platform.MessageBox(frame.Handle(), "xalloc in Replicate", "", MB_OK);
  } catch (...) {
    platform.MessageBox(frame.Handle(), "exc in Replicate", "", MB_OK);
  }
}

void TBugWin::SelectAtPoint(TPoint& cell) {
  if (!WorldMayRun()) return;
  TOrganism* org = FindOrgNear(cell);
  if (!org) {
    ChooseCursor();
    return;
  }
  CopyGenome(selectedGenome, org);
  // Set before the calls below, which ask the world for the watched organism's brain and name.
  pWorld->pWatchedOrg = org;
  watchedOrgDied = 0;
  platform.MessageBeep();
  DisplayBrain(pWorld->GetWatchedBrain(), org);
  ShowStatus();
  CmSetInsertMode(CM_INSERT_SELECTED);
  const TPoint head = pWorld->GetHeadPoint(org);
  ShowAtXY(head.x, head.y, pWorld->GetFromXY(head.x, head.y));
  ShowWatchedOutline();
  // Comes after the mode is set, which leaves the breeding state alone. It can move that state on,
  // so the cursor is chosen once more afterwards.
  StepBreeding(org);
  ChooseCursor();
}

// Each selection moves breeding one step: the first fills parent A, the second parent B, and a
// third switches breeding off, so that clicks insert the selected organism itself again. With
// breeding off nothing happens.
void TBugWin::StepBreeding(TOrganism* org) {
  if (breedSelect == BREED_FIRST) {
    CopyGenome(mateGenomeA, org);
    breedSelect = BREED_SECOND;
  } else if (breedSelect == BREED_SECOND) {
    CopyGenome(mateGenomeB, org);
    breedSelect = BREED_READY;
  } else if (breedSelect == BREED_READY) {
    breedSelect = BREED_OFF;
  }
}

// --- breeding and search ---

void TBugWin::CmSex() {
  Pause();
  if (!mateGenomeA) mateGenomeA = pWorld->MakeNewGenome();
  if (!mateGenomeB) mateGenomeB = pWorld->MakeNewGenome();
  // The command is a toggle: at any step of breeding it cancels, otherwise it starts with the
  // first parent. The state is set before the mode so that the cursor already shows it.
  if (breedSelect != BREED_OFF) {
    breedSelect = BREED_OFF;
  } else {
    breedSelect = BREED_FIRST;
    CmSetInsertMode(CM_INSERT_SELECTED);
  }
  ChooseCursor();
}

void TBugWin::CmSearch() {
  // Only whether there is a watched organism matters here, so no name buffer is passed.
  if (pWorld->GetWatchedOrg(nullptr)) GoToWatchedOrg(1);
  else platform.MessageBeep();
}
