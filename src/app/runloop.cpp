// The run loop of the main window: run modes, timers, the run step and reset.
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/bugwin.h"
#include "app/filemessages.h"
#include "app/mainframe.h"
#include "net/mailsession.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "view/worldwin.h"

namespace {

const char* TimerName(unsigned int id) {
  switch (id) {
    case TIMER_STARTUP: return "Startup Timer";
    case TIMER_RESUME: return "Resume Timer";
    case TIMER_WINDOW_CLOSE: return "Window Close Timer";
    case TIMER_EXCHANGE: return "Exchange Timer";
    case TIMER_WATCHDOG: return "Exchange Watchdog Timer";
    default: return "Unknown Timer";
  }
}

/// The longest wait of paced play before it looks for messages again.
constexpr unsigned long PACE_WAIT_MS = 10;

}  // namespace

// --- run commands ---

void TBugWin::CmPlay() {
  // Automatic exchange over Internet borders needs a password. One shorter than two characters
  // counts as not set, and the dialog opens before the run mode changes.
  if (inetOptions.useInetBorders && inetOptions.autoExchange && std::strlen(inetOptions.password) < 2)
    CmInetDlg();
  // Fast forward does not keep the windows up to date. This test must come before `runMode` is
  // overwritten.
  if (runMode == RUN_FASTFORWARD) RepaintWindows();
  runMode = RUN_PLAY;
  platform.SetTimer(*this, TIMER_RESUME, RESUME_PERIOD_MS);
  // The autosave interval and the switch to fast forward both count from here.
  lastAutosaveMoment = playStartMoment = moment;
  // Without a fresh start, the time spent stopped or paused would count as time the run is behind.
  pace.Restart(platform.GetTickCount(), pWorld->moment);
  rate.Restart(platform.GetTickCount(), pWorld->moment);
}

void TBugWin::CmFastForward() {
  if (inetOptions.useInetBorders && inetOptions.autoExchange && std::strlen(inetOptions.password) < 2)
    CmInetDlg();
  // The pace is not restarted here, as RunPacedPass asks it only in RUN_PLAY; CmPlay restarts it
  // on the way back.
  runMode = RUN_FASTFORWARD;
  ShowPopulationAndClimate();
  platform.SetTimer(*this, TIMER_RESUME, RESUME_PERIOD_MS);
  lastAutosaveMoment = playStartMoment = moment;
  rate.Restart(platform.GetTickCount(), pWorld->moment);
}

void TBugWin::CmStop() {
  platform.KillTimer(*this, TIMER_RESUME);
  // Edits made while stopped must show.
  pWorld->showChanges = 1;
  RepaintWindows();
  runMode = RUN_STOP;
  ShowRunStatus("Stopped...   %lu");
  ShowRate(0);
}

// Unlike CmStop, this neither marks the world as changed nor repaints the windows.
void TBugWin::CmPause() {
  platform.KillTimer(*this, TIMER_RESUME);
  runMode = RUN_PAUSE;
  ShowRunStatus("Paused...    %lu");
  ShowRate(0);
}

void TBugWin::SetPlaySpeed(unsigned int perSecond) { pace.SetSpeed(perSecond, platform.GetTickCount(), pWorld->moment); }

void TBugWin::ShowRate(unsigned long perSecond) {
  frame.SetStatusField(FIELD_RATE, std::to_string(perSecond) + " moments/s");
}

void TBugWin::CmPlayOrPause() {
  const int id = Running() ? CM_PAUSE : CM_PLAY;
  frame.PressButton(id);
  Command(id);
}

// The startup timer is killed even when nothing runs, or its countdown could still start fast
// forward later.
void TBugWin::Pause() {
  platform.KillTimer(*this, TIMER_STARTUP);
  if (!Running()) return;
  frame.PressButton(CM_PAUSE);
  CmPause();
}

void TBugWin::Press(int id) {
  frame.PressButton(id);
  platform.KillTimer(*this, TIMER_STARTUP);
}

// `format` must hold exactly one %lu. The longest text used, "Fast Forward..." with 20 digits,
// takes 36 bytes with its end and so fits.
void TBugWin::ShowRunStatus(const char* format) {
  char text[40];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(moment));
  frame.SetStatusField(FIELD_STATUS, text);
}

// --- timers and the idle hook ---

void TBugWin::EvTimer(unsigned int id) {
  Log(TimerName(id), 0);
  switch (id) {
    case TIMER_STARTUP:
      if (++startupTicks >= STARTUP_TICKS) {
        startupTicks = 0;
        runMode = RUN_FASTFORWARD;
        frame.PressButton(CM_FASTFORWARD);
        platform.KillTimer(*this, TIMER_STARTUP);
        // The idle hook sleeps while the world is stopped: the resume timer wakes the run.
        platform.SetTimer(*this, TIMER_RESUME, RESUME_PERIOD_MS);
      }
      break;
    case TIMER_RESUME:
      // Waiting messages go first. The timer is left on, so a tick that is skipped here is made up
      // for by a later one.
      if (Running() && !platform.PeekMessage() && WorldMayRun()) RunWorld();
      break;
    case TIMER_WINDOW_CLOSE:
      HideInetStatusWin();
      platform.KillTimer(*this, TIMER_WINDOW_CLOSE);
      break;
    case TIMER_WATCHDOG:
      pMail->Watchdog();
      break;
    case TIMER_EXCHANGE:
      ExchangeTick();
      break;
    default:
      break;
  }
  Log("EvTimerEnd", 0);
  FlushLog();
}

// Running() is asked again after the step, because a box or a command inside it may have ended the
// run.
bool TBugWin::IdleAction(long) {
  if (Running() && WorldMayRun()) RunWorld();
  // A stopped world wants no idle time: the loop then sleeps until the next message.
  return Running();
}

// Keeps a second step from starting while the world is inside a moment or a file operation, as
// when a message box lets timers through.
bool TBugWin::WorldMayRun() const { return !pWorld->busy && !pWorld->fileBusy; }

// --- the run step ---

void TBugWin::RunWorld() {
  worldSaved = 0;
  if (!WorldMayRun()) return;
  // The step starts from the clock; after each pass Reseed sets the seed anew.
  pWorld->Random().Seed(static_cast<uint32_t>(std::time(nullptr)));
  platform.KillTimer(*this, TIMER_STARTUP);
  platform.KillTimer(*this, TIMER_RESUME);
  if (inetOptions.autoExchange) platform.SetTimer(*this, TIMER_EXCHANGE, exchangePeriod);
  ShowPopulationAndClimate();
  // At least one pass per step. A box opened inside a moment lets the user stop the run: then
  // the step ends too.
  if (Running()) {
    do RunPacedPass();
    while (Running() && !platform.PeekMessage());
  }
  ShowMomentStatus();
  FlushLog();
  platform.KillTimer(*this, TIMER_EXCHANGE);
  // Set again even if the run ended during the step: EvTimer checks Running(), so such a tick does
  // nothing.
  platform.SetTimer(*this, TIMER_RESUME, RESUME_PERIOD_MS);
}

void TBugWin::RunPacedPass() {
  const unsigned long wait = runMode == RUN_PLAY ? pace.Wait(platform.GetTickCount(), pWorld->moment) : 0;
  if (wait > 0) {
    // Short waits, so that the step still looks for messages as often as it would between moments.
    platform.WaitMessage(static_cast<unsigned int>(std::min<unsigned long>(wait, PACE_WAIT_MS)));
    return;
  }
  RunOnePass();
  if (rate.Note(platform.GetTickCount(), pWorld->moment)) ShowRate(rate.PerSecond());
}

void TBugWin::RunOnePass() {
  ProcessMoment();
  NoteMoment();
  if (runMode == RUN_PLAY) ShowWatchedOutline();
  AutoFollow();
  Reseed();
  if (moment % HUNDRED_MOMENTS == 0) EveryHundredMoments();
  if (!useInetBorders && !pWorld->outFilesEmpty) pWorld->LoadOrgsFromHyperspace(0);
  // Tried once per pass. If the pool yields nothing, the world is still empty and the next pass
  // tries again.
  if (pWorld->GetPopulation() == 0 && envOptions.autoRepopulate) {
    pWorld->Repopulate(openOptions.genePoolFile, std::atoi(envOptions.startPopText));
    ShowPopulationAndClimate();
  }
  AutoReplace();
  moment = pWorld->moment;
  // In fast forward the fields change faster than anyone can read; every repaint they ask
  // for costs a trip through the message loop, so they follow at most ten times a second.
  if (runMode != RUN_FASTFORWARD || std::chrono::steady_clock::now() - lastStatusShown >= FAST_STATUS_PERIOD)
    ShowMomentStatus();
}

void TBugWin::ShowMomentStatus() {
  // RunWorld also calls this after its loop; without the test it would overwrite "Stopped..." or
  // "Paused..." with a running text.
  if (!Running()) return;
  ShowRunStatus(runMode == RUN_FASTFORWARD ? "Fast Forward...%lu" : "Playing...   %lu");
  ShowPopulationAndClimate();
  ShowStatus();
  lastStatusShown = std::chrono::steady_clock::now();
}

void TBugWin::ProcessMoment() {
  try {
    // An exception ends only this moment. Once the box is closed the pass goes on, and the run
    // mode is not changed here.
    pWorld->ProcessOneMoment(runMode == RUN_PLAY ? 1 : 0);
  } catch (const TTextError& e) {
    platform.MessageBox(frame.Handle(), e.what(), "", MB_OK);
  } catch (...) {
    platform.MessageBox(frame.Handle(), "Non-char* exc in POM", "", MB_OK);
  }
}

void TBugWin::AutoFollow() {
  if (runMode != RUN_PLAY || !displayOptions.autoFollow || moment % FOLLOW_PERIOD != 0) return;
  TOrganism* watched = pWorld->GetWatchedOrg(nullptr);
  if (!watched || !pCloseUpWin) return;
  const TPoint head = pWorld->GetHeadPoint(watched);
  const TRect view = pCloseUpWin->CalculateVisibleRect();
  // A head exactly on an edge counts as visible; the frame moves only when the head is outside the
  // rectangle.
  if (head.x < view.left || head.x > view.right || head.y < view.top || head.y > view.bottom)
    pWorldWin->CentreFrameAround(head, 1);
}

void TBugWin::Reseed() {
  const int32_t r = pWorld->Random().Next();
  // The random number is scaled by 100 / RAND_LIMIT and multiplied by the moment, and the low 16
  // bits become the seed. A scaled 37 at moment 1000 gives 37000; at moment 2000 it gives 74000,
  // which is cut to 8464. A scaled 0 or moment 0 gives seed 0.
  const uint32_t product = static_cast<uint32_t>((r * 100) / TRandom::RAND_LIMIT) * moment;
  pWorld->Random().Seed(product & 0xFFFFu);
}

void TBugWin::EveryHundredMoments() {
  if (runMode == RUN_PLAY) {
    if (displayOptions.ffwdAfter1000 && moment >= playStartMoment + FFWD_AFTER) {
      frame.PressButton(CM_FASTFORWARD);
      // The mode is set directly, not through CmFastForward, so the autosave interval and the rate
      // go on counting and no dialog can open.
      runMode = RUN_FASTFORWARD;
    }
    if (insertMode == CM_INSERT_SELECTED) SetModeCaption();
  }
  AutoSave();
}

void TBugWin::AutoSave() {
  // Checked only every hundred moments, so an interval of 250 counted from moment 0 saves at 300.
  // Empty text gives 0 and saves at each check.
  const unsigned long every = std::strtoul(saveOptions.autoSaveText, nullptr, 10);
  if (moment - lastAutosaveMoment < every) return;
  // With a target of 100, a population of 49 is not saved and one of 50 is. `lastAutosaveMoment`
  // stays as it was, so the next check tries again.
  if (pWorld->GetPopulation() < std::atoi(envOptions.targetPopText) / 2) return;
  frame.SetStatusField(FIELD_STATUS, "Auto Saving...     ");
  const std::string pool = InBase("autosave.gpl");
  const std::string world = InBase("autosave.wld");
  // The two calls report failure differently: a negative number for the pool, 0 for the world. The
  // world is written only after the pool succeeded, and only success of both lets a later failure
  // be reported again.
  if (pWorld->SaveGenePool(pool) < 0) ReportAutosaveFailure(pool);
  else if (!pWorld->WorldToDisk(world)) ReportAutosaveFailure(world);
  else autosaveFailing = false;
  // Moved on after a failure too, so the next attempt waits a full interval.
  lastAutosaveMoment = moment;
  ShowPopulationAndClimate();
}

void TBugWin::ReportAutosaveFailure(const std::string& path) {
  // Once, not at every autosave while the folder stays unwritable; the run goes on.
  if (autosaveFailing) return;
  autosaveFailing = true;
  platform.MessageBox(frame.Handle(), "Autosave failed. " + SaveFailureText(pWorld->lastFileFailure), path, MB_OK);
}

void TBugWin::AutoReplace() {
  // Without a selected genome there is nothing to replace the watched organism with.
  if (!watchedOrgDied || insertMode != CM_INSERT_SELECTED || !envOptions.autoReplace || !selectedGenome) return;
  // The watched organism may be set again since the death was noted; then nothing is inserted.
  if (pWorld->GetWatchedOrg(nullptr)) return;
  TPoint cell = pWorld->FindUncrowdedPoint();
  InsertAtPoint(cell);
  // Selects the cell just filled, so that the newcomer can take the place of the one that died.
  SelectAtPoint(cell);
  if (runMode != RUN_FASTFORWARD) GoToWatchedOrg(1);
}

// --- reset ---

void TBugWin::Reset(int clearWorld) {
  pWorld->KillAll();
  pWorld->emigrants = 0;
  pWorld->immigrants = 0;
  // Comes after the killing and the zeroed counters, so the history starts from the emptied world.
  history.Restart(*pWorld);
  if (!clearWorld) return;
  ResizeForReset();
  const signed char fill = envOptions.grassOnReset ? CELL_GRASS : CELL_EMPTY;
  // Fetched after the resize, which may change the grid. Without a grid the loop is not entered.
  TWorldArray* grid = pWorld->pArray.get();
  for (int y = 0; grid && y < grid->height; ++y)
    for (int x = 0; x < grid->width; ++x) grid->PutAtXY(x, y, fill);
  RepaintWindows();
}

void TBugWin::ResizeForReset() {
  const int frameX = platform.GetSystemMetrics(SM_CXFRAME);
  const int frameY = platform.GetSystemMetrics(SM_CYFRAME);
  const int caption = platform.GetSystemMetrics(SM_CYCAPTION);
  int w;
  int h;
  if (pWorldWin) {
    const QRect outer = pWorldWin->frameGeometry();
    // The world is sized to the inside of its window: 410 wide with borders of 4 gives 410 - 8 - 2
    // = 400. The height also loses the caption.
    w = outer.width() - 2 * frameX - 2;
    h = outer.height() - 2 * frameY - caption - 2;
  } else {
    w = platform.GetSystemMetrics(SM_CXFULLSCREEN) / 2 - 2 * frameX - 2;
    h = platform.GetSystemMetrics(SM_CYFULLSCREEN) - 2 * frameY - caption - 55;
  }
  if (w != pWorld->Width() || h != pWorld->Height()) pWorld->Resize(w, h);
}
