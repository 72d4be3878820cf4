/*
 * Owns the simulated world and joins it to its windows, its option records and the user's
 * commands. Construction builds the world, reads the options and makes the windows; SetupWindow
 * then loads the saved world and starts the start-up timer. After that the world reports changed
 * cells and log lines through the display methods, which pass them on to the windows and the log
 * file, while Command sends command numbers to their handlers. The option records are the shared
 * state: they choose the windows, the scale and the insert mode, and CanClose writes them back.
 */
#include "app/bugwin.h"

#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>

#include "app/exchangestatuswin.h"
#include "app/filemessages.h"
#include "app/mailhost.h"
#include "app/mainframe.h"
#include "app/viewhost.h"
#include "app/statuswin.h"
#include "files/defaultorgs.h"
#include "body/skeleton.h"
#include "files/envapply.h"
#include "net/mailsession.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/org.h"
#include "view/cellcolour.h"
#include "view/eegwin.h"
#include "view/netstructure.h"
#include "view/plotswin.h"
#include "view/worldwin.h"

// --- start-up ---

TBugWin::TBugWin(TPlatform& platformRef, TMainFrame& frameRef, const std::string& base)
    : platform(platformRef), frame(frameRef), baseDir(base), logFile(InBase("hyper/log.txt")) {
  // The steps build on each other. The world comes first because the options are applied to it and
  // both windows take its grid. The mail session must exist before EmptyExchangeFiles, which
  // splits left-over mail with it. EmptyExchangeFiles follows ReadOptions, so that the counts and
  // password it resets are not filled again from the file.
  BuildWorld();
  mailHost = std::make_unique<TBugWinMailHost>(*this, platform, frame);
  pMail = std::make_unique<TMailSession>(platform.Sockets(), *mailHost, inetOptions, InBase("hyper"));
  ReadOptions();
  EmptyExchangeFiles();
  // The first flag set wins, and a record with none of these three set means scale 1.
  scale = displayOptions.scaleHalf ? 0.5 : displayOptions.scaleTwo ? 2 : displayOptions.scaleFive ? 5 : 1;
  useInetBorders = inetOptions.useInetBorders;
  frameFlag = useInetBorders ? 0 : envOptions.frameWithNines;
  ApplyEnvOptions();
  viewHost = std::make_unique<TBugWinViewHost>(*this);
  pCloseUpWin = std::make_unique<TCloseUpWin>(*viewHost, platform, frame.Handle(), "Close-Up", pWorld->pArray.get());
  pWorldWin = std::make_unique<TWorldWin>(*viewHost, platform, frame.Handle(), "World", pWorld->pArray.get());
  pWorld->SetHyperspaceName(InBase("hyper").c_str());
}

TBugWin::~TBugWin() {
  // The timers stop first, so that no tick arrives while the windows are going away.
  for (unsigned int id : {TIMER_STARTUP, TIMER_RESUME, TIMER_WINDOW_CLOSE, TIMER_EXCHANGE, TIMER_WATCHDOG})
    platform.KillTimer(*this, id);
  // The windows look at the grid and the brain: they go first; the world must not report to a
  // half-destroyed window.
  pPlotsWin.reset();
  pEEGWin.reset();
  pNetDlg.reset();
  pWorldWin.reset();
  pCloseUpWin.reset();
  // logFile is declared after pWorld and so is destroyed before it; a report from the dying world
  // would reach Log with that file already gone.
  pWorld->pGui = nullptr;
  pWorld->pBrainDisplayer = nullptr;
}

// The constructor's initialiser list already calls this for logFile, which works because baseDir
// is declared earlier in the class. The argument must not be an absolute path, since operator/
// would then drop the base directory.
std::string TBugWin::InBase(const std::string& relative) const {
  return (std::filesystem::path(baseDir) / relative).string();
}

void TBugWin::BuildWorld() {
  // Half the screen's width less two window frames: 1920 pixels with frames of 4 give 960 - 8 =
  // 952 cells a side. A grid too big for memory falls back on the fixed side below.
  const int side = platform.GetSystemMetrics(SM_CXFULLSCREEN) / 2 - 2 * platform.GetSystemMetrics(SM_CXFRAME);
  try {
    pWorld = std::make_unique<TExtWorld>(side, side);
  } catch (const std::bad_alloc&) {
    pWorld = std::make_unique<TExtWorld>(FALLBACK_WORLD_SIDE, FALLBACK_WORLD_SIDE);
  }
  pWorld->pGui = this;
  pWorld->pBrainDisplayer = this;
  // The cores this process may run on (a run pinned with taskset gets that many threads).
  const int cores = QThread::idealThreadCount();
  // With a single core no pool is made and the world is left without one.
  if (cores > 1) {
    pWorkers = std::make_unique<TWorkerPool>(cores);
    pWorld->SetWorkerPool(pWorkers.get());
  }
}

// The counterpart of GetOptions, used for saving. The stored form has no digit mode here, so
// CM_INSERT_DIGIT falls under the default case and is kept as the default organism.
TOptionSet TBugWin::OptionSet() const {
  TOptionSet set;
  set.env = envOptions;
  set.test = displayOptions;
  set.save = saveOptions;
  set.open = openOptions;
  set.inet = inetOptions;
  switch (insertMode) {
    case CM_INSERT_SELECTED: set.insertMode = TStoredInsertMode::SelectedGenome; break;
    case CM_INSERT_DISK: set.insertMode = TStoredInsertMode::DiskGenome; break;
    case CM_INSERT_BUG_LAB: set.insertMode = TStoredInsertMode::BugLab; break;
    default: set.insertMode = TStoredInsertMode::DefaultOrganism; break;
  }
  return set;
}

TOptionsReadResult TBugWin::GetOptions(const std::string& path) {
  // Starts from the present records, so whatever the reader leaves untouched keeps its value.
  TOptionSet set = OptionSet();
  TFileFailure failure;
  const TOptionsReadResult result = ReadOptionsFile(path, set, &failure);
  if (result == TOptionsReadResult::CannotOpen) {
    // A missing file is not reported here, because ReadOptions names it itself; other failures to
    // open get their own box. Either way the present options stay as they are.
    if (failure.problem != TFileProblem::Missing) platform.MessageBox(frame.Handle(), ReadFailureText(failure, ""), path, MB_OK);
    return result;
  }
  // The bundled options name their files relative to the installation, not to where it was started.
  ResolveOptionPaths(set, baseDir);
  envOptions = set.env;
  displayOptions = set.test;
  saveOptions = set.save;
  openOptions = set.open;
  inetOptions = set.inet;
  switch (set.insertMode) {
    case TStoredInsertMode::SelectedGenome: insertMode = CM_INSERT_SELECTED; break;
    case TStoredInsertMode::DiskGenome: insertMode = CM_INSERT_DISK; break;
    case TStoredInsertMode::BugLab: insertMode = CM_INSERT_BUG_LAB; break;
    case TStoredInsertMode::DefaultOrganism: insertMode = CM_INSERT_DEFAULT; break;
  }
  if (result == TOptionsReadResult::BadFormat)
    platform.MessageBox(frame.Handle(), "Bad format in options file", path, MB_OK);
  return result;
}

// Tries the custom file, then the default one, and at last falls back on built-in values. Only a
// result of Read ends the search. The display options are initialised at the start, so the last
// step sets just the environment, save and open records.
void TBugWin::ReadOptions() {
  InitDisplayOptions(displayOptions);
  const std::string custom = InBase("protectd/bugs.opt");
  if (GetOptions(custom) == TOptionsReadResult::Read) return;
  platform.MessageBox(frame.Handle(), "Could not find custom options file.", custom, MB_OK);
  const std::string fallback = InBase("protectd/default.opt");
  if (GetOptions(fallback) == TOptionsReadResult::Read) return;
  platform.MessageBox(frame.Handle(), "Could not find default options file either.", fallback, MB_OK);
  InitEnvOptions(envOptions);
  InitSaveOptions(saveOptions, baseDir);
  InitOpenOptions(openOptions, baseDir);
}

void TBugWin::EmptyExchangeFiles() {
  logFile.Empty();
  // Mail the last run took from the server but did not split is in infile.txt: it goes into the
  // in-files before the file starts afresh.
  pMail->SplitReceivedMail();
  std::snprintf(inetOptions.orgsIn, sizeof inetOptions.orgsIn, "0");
  std::snprintf(inetOptions.orgsOut, sizeof inetOptions.orgsOut, "0");
  // The password is not carried over from the options file; CmExchange asks for the settings when
  // it is missing.
  inetOptions.password[0] = '\0';
}

void TBugWin::SetupWindow() {
  ApplyCloseUpChoice();
  if (displayOptions.worldWinOn) pWorldWin->show();
  pWorldWin->SetupWindow();
  LoadSavedWorld();
  // There may be no watched organism, for instance when the load failed. Its genome is copied
  // before the saved insert mode is entered, so that the selected genome is there for it.
  TOrganism* watched = pWorld->GetWatchedOrg(nullptr);
  if (watched) {
    CopyGenome(selectedGenome, watched);
    GoToWatchedOrg(0);
  }
  EnterSavedInsertMode();
  ChooseCursor();
  pWorld->Random().Seed(static_cast<uint32_t>(std::time(nullptr)));
  // Set after EnterSavedInsertMode, because that may call Press, which is declared to stop this
  // very timer.
  platform.SetTimer(*this, TIMER_STARTUP, STARTUP_PERIOD_MS);
  ShowPopulationAndClimate();
}

void TBugWin::LoadSavedWorld() {
  platform.SetWindowText(pWorldWin.get(), "Loading world, please wait...");
  platform.SetCursor(nullptr, IDC_WAIT);
  const std::string& path = openOptions.worldFile;
  // A failed load does not end the start-up: the user is told and the program goes on with the
  // world it has.
  if (pWorld->DiskToWorld(path)) {
    platform.SetWindowText(pWorldWin.get(), path);
  } else {
    platform.MessageBox(frame.Handle(),
                        ReadFailureText(pWorld->lastFileFailure, "Could not find the previously saved world."), path,
                        MB_OK);
    platform.SetWindowText(pWorldWin.get(), "World");
  }
  platform.SetCursor(nullptr, IDC_ARROW);
  ChooseCursor();
  // The loaded cells were written without reports: both windows draw them from the grid.
  RepaintWindows();
}

void TBugWin::EnterSavedInsertMode() {
  if (insertMode == CM_INSERT_DIGIT) insertMode = CM_INSERT_SELECTED;
  // The default mode is entered by hand here instead of through CmSetInsertMode, which leaves the
  // frame's title alone and allows a message suited to the start.
  if (insertMode != CM_INSERT_DEFAULT) {
    CmSetInsertMode(insertMode);
    return;
  }
  Press(CM_INSERT_DEFAULT);
  defaultOrgPath = DefaultOrgPath(baseDir, defaultOrgNumber);
  // The frame keeps its own title until a mode is chosen.
  ReadDefaultGenome("File not found. Save a viable herbivore under this name to prevent getting this message.");
}

// Needs defaultOrgPath to be set. A genome from an earlier call is cleaned and used again, so the
// old organism does not mix with the one read. The buffer exists afterwards even when the file
// could not be read.
void TBugWin::ReadDefaultGenome(const char* failureText) {
  if (defaultGenome) pWorld->CleanGenome(defaultGenome.get());
  else defaultGenome = pWorld->MakeNewGenome();
  if (!pWorld->AppendFile(defaultGenome.get(), defaultOrgPath))
    platform.MessageBox(frame.Handle(), ReadFailureText(pWorld->lastFileFailure, failureText), defaultOrgPath, MB_OK);
}

// --- close ---

bool TBugWin::CanClose() {
  // A failed save must not pass for a done one: the user hears of it and may stay to save elsewhere.
  const std::string options = InBase("protectd/bugs.opt");
  TFileFailure failure;
  // The options are written before the question about the world, so they are already on disk when
  // the user cancels there. If writing fails, only OK lets the closing go on.
  if (!WriteOptionsFile(options, OptionSet(), pWorld->climate, &failure) &&
      platform.MessageBox(frame.Handle(), SaveFailureText(failure) + "\n\nClose without keeping the options?", options,
                          MB_OKCANCEL) != IDOK)
    return false;
  if (worldSaved) return true;
  const std::string& path = saveOptions.worldFile;
  const int answer =
      platform.MessageBox(frame.Handle(), "Save current world as " + path + "?", "CLOSE...", MB_YESNOCANCEL);
  if (answer == IDCANCEL) return false;
  // No closes without saving; Yes closes only if the save succeeded, so a failed one leaves the
  // world open to be saved elsewhere.
  if (answer == IDYES && !pWorld->WorldToDisk(path)) {
    platform.MessageBox(frame.Handle(), SaveFailureText(pWorld->lastFileFailure), path, MB_OK);
    return false;
  }
  return true;
}

// --- commands ---

void TBugWin::Command(int id) {
  // Speed commands are numbered in a row from CM_PLAY_SPEED, so CM_PLAY_SPEED + 2 picks
  // PLAY_SPEEDS[2]. No other command may have a number in that range, as it would be taken for a
  // speed and never reach the switch.
  const int speed = id - CM_PLAY_SPEED;
  if (speed >= 0 && speed < static_cast<int>(PLAY_SPEEDS.size())) {
    SetPlaySpeed(PLAY_SPEEDS[static_cast<std::size_t>(speed)]);
    return;
  }
  switch (id) {
    case CM_PLAY: CmPlay(); break;
    case CM_FASTFORWARD: CmFastForward(); break;
    case CM_STOP: CmStop(); break;
    case CM_PAUSE: CmPause(); break;
    case CM_PLAY_OR_PAUSE: CmPlayOrPause(); break;
    case CM_INSERT_SELECTED:
    case CM_INSERT_DISK:
    case CM_INSERT_DEFAULT:
    case CM_INSERT_DIGIT:
    case CM_INSERT_BUG_LAB: CmSetInsertMode(static_cast<unsigned int>(id)); break;
    case CM_SEARCH: CmSearch(); break;
    case CM_INET: CmInetDlg(); break;
    case CM_EXCHANGE: CmExchange(); break;
    case CM_DESIGN_BUG: CmDesignBug(); break;
    case CM_CLUSTER: CmCluster(); break;
    case CM_SEX: CmSex(); break;
    case CM_SHOW_NET: CmShowNet(); break;
    case CM_SHOW_EEG: CmShowEEG(); break;
    case CM_ENV: CmEnv(); break;
    case CM_DISPLAY: CmDisplay(); break;
    case CM_SAVE: CmSaveDlg(); break;
    case CM_OPEN: CmOpenDlg(); break;
    case CM_STATUS: CmStatus(); break;
    case CM_HELP: CmHelp(); break;
    case CM_ABOUT: CmAbout(); break;
    case CM_SHOW_PLOTS: CmShowPlots(); break;
    default: break;
  }
}

// --- display interfaces ---

void TBugWin::ShowAtXY(int x, int y, signed char code) {
  // The null checks matter because the world gets its pointer to this object in BuildWorld, before
  // either window exists.
  if (pWorldWin && displayOptions.worldWinOn) pWorldWin->ShowAtXY(x, y, code);
  if (pCloseUpWin && !displayOptions.closeUpOff) pCloseUpWin->ShowAtXY(x, y, code);
}

void TBugWin::SmartShowAtXY(int x, int y, signed char code, unsigned char variant) {
  if (!displayOptions.worldWinOn) return;
  if (pWorldWin) pWorldWin->ShowAtXY(x, y, code);
  if (pCloseUpWin) pCloseUpWin->SmartShowAtXY(x, y, code, variant);
}

void TBugWin::Log(const char* text, int show) {
  if (onLog) onLog(text);
  // Eight lines a moment: the file stays open, and run steps and timer ticks flush it.
  logFile.Write(text);
  if (show) ShowInStatusWindow(text);
}

void TBugWin::FlushLog() { logFile.Flush(); }

// The windows hold plain pointers to the grid, so both must get the new one before anything is
// centred or painted. Call this whenever the world replaces its grid.
void TBugWin::ChangeArray() {
  if (pWorldWin) {
    pWorldWin->SetArray(pWorld->pArray.get());
    pWorldWin->show();
  }
  if (pCloseUpWin) pCloseUpWin->ChangeArray(pWorld->pArray.get());
  KeepCloseUpOnGrid();
  RepaintWindows();
}

void TBugWin::KeepCloseUpOnGrid() {
  if (!pWorldWin || !pCloseUpWin) return;
  // Centred where it is, the close-up only moves when a smaller grid left it looking past the edge.
  const TCellSize size = CloseUpSize();
  // An origin of 100 and a width of 41 give the centre 120. With the close-up off the size is 0 by
  // 0 and the origin itself is used. The final 0 asks for no redraw, as ChangeArray repaints
  // straight afterwards.
  pWorldWin->CentreFrameAround(
      TPoint(pCloseUpWin->OriginX() + size.cx / 2, pCloseUpWin->OriginY() + size.cy / 2), 0);
}

// --- status bar and environment ---

void TBugWin::ShowPopulationAndClimate() {
  const bool local = inetOptions.useInetBorders != 0;
  char text[40];
  // The longest text, the local population with an 11-character number, takes 31 bytes with its
  // terminator and fits the buffer.
  std::snprintf(text, sizeof text, local ? "Local Population   %d" : "Population   %d", pWorld->GetPopulation());
  frame.SetStatusField(FIELD_POPULATION, text);
  std::snprintf(text, sizeof text, local ? "Local Climate  %d" : "Climate  %d", pWorld->climate);
  frame.SetStatusField(FIELD_CLIMATE, text);
  frame.UpdateStatusBar();
}

void TBugWin::ApplyEnvOptions() {
  ApplyEnvOptionsToWorld(envOptions, *pWorld);
  // The open options keep their own copy of this text and must follow the environment's. snprintf
  // cuts it to the target's size and always terminates it.
  std::snprintf(openOptions.startPopText, sizeof openOptions.startPopText, "%s", envOptions.startPopText);
}

// --- windows ---

void TBugWin::SetFrameCaption(const std::string& text) { platform.SetWindowText(frame.Handle(), text); }

void TBugWin::RepaintWindows() {
  if (pCloseUpWin) pCloseUpWin->Repaint();
  if (pWorldWin) pWorldWin->Paint();
  ShowWatchedOutline();
}

TCellSize TBugWin::CloseUpSize() {
  if (!pCloseUpWin || displayOptions.closeUpOff) return {};
  return pCloseUpWin->Size();
}

void TBugWin::SetCloseUpOrigin(int x, int y, int repaint) {
  if (pCloseUpWin) pCloseUpWin->SetOrigin(x, y, repaint);
}

void TBugWin::AdjustCloseUpFrame() {
  if (!pWorldWin || !pCloseUpWin) return;
  const bool visible = pWorldWin->isVisible();
  // The frame is hidden while the window still holds the old rectangle and shown again with the
  // new one. It lies one cell outside the visible cells: columns 10 to 50 get a frame from 9 to
  // 51.
  if (visible) pWorldWin->HideCloseUpFrame();
  const TRect r = pCloseUpWin->CalculateVisibleRect();
  pWorldWin->SetCloseUpFrame(TRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1));
  if (visible) pWorldWin->ShowCloseUpFrame();
}

// Needs the close-up window to exist. Only the graphic and abstract modes use pictures, so the
// other modes release them.
void TBugWin::ApplyCloseUpChoice() {
  pCloseUpWin->setVisible(!displayOptions.closeUpOff);
  const TCloseUpMode mode = CloseUpModeOf(displayOptions);
  if (mode == TCloseUpMode::Graphic || mode == TCloseUpMode::Abstract) pCloseUpWin->InitDibs();
  else pCloseUpWin->ClearDibs();
}

// Comparing doubles exactly works here because 0.5, 1, 2 and 5 have exact binary forms. Another
// scale, such as 3, clears all four flags, and the constructor reads such a record as scale 1.
void TBugWin::SetWorldScale(double newScale) {
  scale = newScale;
  displayOptions.scaleHalf = scale == 0.5;
  displayOptions.scaleOne = scale == 1;
  displayOptions.scaleTwo = scale == 2;
  displayOptions.scaleFive = scale == 5;
  FitWorldWinToScale();
  if (pWorldWin) pWorldWin->Paint();
}

void TBugWin::FitWorldWinToScale() {
  if (!pWorldWin) return;
  // The scale is set first, so that the visible part and the scroll ranges are worked out with the
  // new value.
  pWorldWin->SetScale(scale);
  pWorldWin->CalculateVisibleRect();
  pWorldWin->AdjustScrollers(pWorldWin->viewport()->size());
}

void TBugWin::ShowWatchedOutline() {
  TRect cells = NO_WATCHED_CELLS;
  const TOrganism* watched = pWorld->GetWatchedOrg(nullptr);
  if (watched && watched->pSkeleton && !watched->IsDead()) {
    const TSkelSegment* body = watched->pSkeleton->Grown();
    // Grows a box from the first segment over the grown ones. Its edges are inclusive: cells
    // (5,9), (6,9) and (6,10) give left 5, top 9, right 6, bottom 10. With no living watched
    // organism, NO_WATCHED_CELLS goes to the windows instead and replaces the earlier outline.
    cells = TRect(body[0].x, body[0].y, body[0].x, body[0].y);
    for (int i = 1; i < watched->CurrentLength(); ++i) {
      cells.left = std::min<int16_t>(cells.left, body[i].x);
      cells.right = std::max<int16_t>(cells.right, body[i].x);
      cells.top = std::min<int16_t>(cells.top, body[i].y);
      cells.bottom = std::max<int16_t>(cells.bottom, body[i].y);
    }
  }
  if (pWorldWin) pWorldWin->OutlineWatched(cells);
  if (pCloseUpWin) pCloseUpWin->OutlineWatched(cells);
}

void TBugWin::GoToWatchedOrg(int redraw) {
  TOrganism* watched = pWorld->GetWatchedOrg(nullptr);
  if (watched && pWorldWin) pWorldWin->CentreFrameAround(pWorld->GetHeadPoint(watched), redraw);
}

QRgb TBugWin::GetColorOf(signed char code) { return CellColour(code); }
