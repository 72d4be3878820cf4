// The mail exchange of the main window: the exchange command, the start of a session, the
// exchange timer, the status window the log channel draws on, and the session's host.
#include <QSysInfo>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/bugwin.h"
#include "app/exchangestatuswin.h"
#include "app/mailhost.h"
#include "app/mainframe.h"
#include "net/fingerprint.h"
#include "net/inetconst.h"
#include "net/mailsession.h"
#include "platform/platform.h"
#include "platform/platformconst.h"

// SetTimer and KillTimer below pass the session's timer ids straight to the main window, so both
// sets of constants must agree; a mismatch stops the build here.
static_assert(TIMER_WINDOW_CLOSE == TIMER_WINDOW_CLOSE_ID && TIMER_WATCHDOG == TIMER_WATCHDOG_ID,
              "the session's timers are the main window's");

namespace {

// Rows of the status window.
constexpr int LOG_COLUMN = 5;
constexpr int LOG_FIRST_ROW = 5;
constexpr int LOG_ROW_HEIGHT = 25;
// Rows start at 5, 30, 55, 80, 105 and 130; the next would be 155, past this end, so writing wraps
// back to the first row.
constexpr int LOG_ROWS_END = 150;
constexpr int LOG_TEXT_INDENT = 10;
const std::string ROW_DOTS(115, '.');

}  // namespace

// --- the session's host ---

TBugWinMailHost::TBugWinMailHost(TBugWin& winRef, TPlatform& platformRef, TMainFrame& frameRef)
    : win(winRef), platform(platformRef), frame(frameRef) {}

void TBugWinMailHost::Log(const std::string& text, int show) { win.Log(text.c_str(), show); }

void TBugWinMailHost::ShowExchanging(bool exchanging) {
  win.ShowExchanging(exchanging);
  if (!exchanging) return;
  platform.InvalidateRect(frame.Handle());
  platform.UpdateWindow(frame.Handle());
}

void TBugWinMailHost::SetTimer(unsigned int id, unsigned int ms) { platform.SetOneShotTimer(win, id, ms); }

void TBugWinMailHost::KillTimer(unsigned int id) { platform.KillTimer(win, id); }

void TBugWinMailHost::PasswordRefused() {
  platform.MessageBox(frame.Handle(), "Password not accepted by server", "", MB_OK);
}

// Adds the fingerprint to the trusted list only after OK. Without a fingerprint there is nothing
// to trust, so no question is asked.
void TBugWinMailHost::CertificateRefused(const std::string& server, const TTlsFailure& failure) {
  if (failure.fingerprint.empty()) return;
  const std::string text = "The certificate of " + server + " does not verify: " + failure.reason +
                           ".\nSHA-256 fingerprint: " + failure.fingerprint +
                           "\n\nPress OK to trust this certificate from now on.";
  if (platform.MessageBox(frame.Handle(), text, "CERTIFICATE", MB_OKCANCEL) != IDOK) return;
  char* allowed = win.inetOptions.allowedCertificates;
  // Entries are separated by one space, and the first goes in without one.
  const std::string list = std::string(allowed) + (*allowed ? " " : "") + PlainFingerprint(failure.fingerprint);
  // The size is taken from the member, since `allowed` is only a pointer. Equality is refused too:
  // the terminating zero needs the last byte.
  if (list.size() >= sizeof win.inetOptions.allowedCertificates) {
    platform.MessageBox(frame.Handle(), "No room for another trusted certificate: remove one in the internet settings.",
                        "CERTIFICATE", MB_OK);
    return;
  }
  std::memcpy(allowed, list.c_str(), list.size() + 1);
}

std::string TBugWinMailHost::HostName() { return QSysInfo::machineHostName().toStdString(); }

TExtWorld& TBugWinMailHost::World() { return win.World(); }

// --- the main window's side ---

void TBugWin::CmExchange() {
  // The command is a toggle: given during a session, it breaks that session instead of starting
  // another.
  if (pMail->Running()) {
    pMail->Break();
    return;
  }
  // A password shorter than two characters, or borders switched off, leads to the settings dialog
  // instead. Waiting organisms are loaded only if the world may run, but the exchange starts
  // either way.
  if (std::strlen(inetOptions.password) >= 2 && useInetBorders) {
    if (WorldMayRun()) pWorld->LoadOrgsFromHyperspace(1);
    ExchangeHyperspaceFiles();
    return;
  }
  CmInetDlg();
}

int TBugWin::ExchangeHyperspaceFiles() {
  if (!pInetStatusWin && runMode != RUN_FASTFORWARD) {
    // With a caption of 20 and a full-screen height of 700, top is 499, so the window's 200 rows
    // end 21 pixels above the 720 line.
    const int top = platform.GetSystemMetrics(SM_CYCAPTION) + platform.GetSystemMetrics(SM_CYFULLSCREEN) - 221;
    pInetStatusWin = std::make_unique<TExchangeStatusWin>(
        frame.Handle(), QRect(0, top, platform.GetSystemMetrics(SM_CXFULLSCREEN) / 2, 200));
  }
  if (pInetStatusWin) {
    pInetStatusWin->hide();
    // In fast forward an existing window stays hidden, and none is created above; the session
    // starts all the same.
    if (runMode != RUN_FASTFORWARD) pInetStatusWin->show();
  }
  return pMail->Start();
}

void TBugWin::ShowExchanging(bool exchanging) {
  if (exchanging) {
    frame.SetStatusField(FIELD_STATUS, "Exchanging Files...");
    return;
  }
  ShowPopulationAndClimate();
  // A running world writes its status at its next moment; a still one needs it back now.
  if (runMode == RUN_STOP) ShowRunStatus("Stopped...   %lu");
  if (runMode == RUN_PAUSE) ShowRunStatus("Paused...    %lu");
}

// Loading and exchanging have separate tick counters. Normally they fall due after 10 and 20
// ticks; queued bugs shorten that to 1 and 5, and otherwise empty in-files bring the exchange down
// to 10.
void TBugWin::ExchangeTick() {
  int exchangeLimit = 20;
  int loadLimit = 10;
  if (pMail->NewBugsInQueue()) {
    exchangeLimit = 5;
    loadLimit = 1;
  } else if (pWorld->inFilesEmpty) {
    exchangeLimit = 10;
  }
  // The counter rises even while the world stands still and is reset only by a load, so an overdue
  // load happens on the first tick that finds the world running.
  if (++loadTicks >= loadLimit && useInetBorders && Running()) {
    loadTicks = 0;
    pWorld->LoadOrgsFromHyperspace(1);
  }
  if (++exchangeTicks < exchangeLimit) return;
  // Reset before the conditions are tested: an exchange that may not start now waits a whole
  // interval again.
  exchangeTicks = 0;
  if (inetOptions.autoExchange && useInetBorders && Running() && !pMail->Running()) ExchangeHyperspaceFiles();
}

void TBugWin::ShowInStatusWindow(const char* text) {
  if (!pInetStatusWin || runMode == RUN_FASTFORWARD) return;
  TExchangeStatusWin& w = *pInetStatusWin;
  // The dots go first because the text, drawn opaque over them 10 pixels further right, leaves
  // them showing only after its end.
  w.TextOut(LOG_COLUMN, logRow, "> " + ROW_DOTS);
  w.TextOut(LOG_COLUMN + LOG_TEXT_INDENT, logRow, text);
  // Two spaces wipe the marker of the row above, and of the bottom row once the rows wrapped.
  w.TextOut(LOG_COLUMN, logRow - LOG_ROW_HEIGHT, "  ");
  if (logRow == LOG_FIRST_ROW) w.TextOut(LOG_COLUMN, logLastRow, "  ");
  logRow += LOG_ROW_HEIGHT;
  // After the row at 130, logRow would be 155: 130 is remembered as the last row, so the next
  // text, at 5, can wipe its marker.
  if (logRow >= LOG_ROWS_END) {
    logLastRow = logRow - LOG_ROW_HEIGHT;
    logRow = LOG_FIRST_ROW;
  } else if (logRow + LOG_ROW_HEIGHT < LOG_ROWS_END) {
    w.TextOut(LOG_COLUMN, logRow + LOG_ROW_HEIGHT, "  " + ROW_DOTS);
  }
}

void TBugWin::HideInetStatusWin() {
  if (pInetStatusWin) pInetStatusWin->hide();
}
