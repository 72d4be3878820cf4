#pragma once
// The main window: owner of the world, its windows, the option records and the insert modes.
#include <QRgb>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/appconst.h"
#include "app/playpace.h"
#include "files/extworld.h"
#include "files/options.h"
#include "lab/buglab.h"
#include "net/logfile.h"
#include "platform/idlehook.h"
#include "platform/timersink.h"
#include "sim/gui.h"
#include "sim/statshistory.h"
#include "sim/workerpool.h"
#include "view/closeup.h"

class TBugWinMailHost;
class TBugWinViewHost;
class TExchangeStatusWin;
class TMailSession;
class TEEGWin;
class TStatusWin;
class TMainFrame;
class TNetDlg;
class TNetStructure;
class TPlotsWin;
class TPlatform;
class TWorldWin;

/// The client of the frame. It owns the world, the world and close-up windows, the option records
/// and the genome buffers of the insert modes; it looks at the platform and the frame, which must
/// outlive it. It is the world's display and brain display, the timer sink of the main window's
/// timers and the message loop's idle hook: moments run only inside RunWorld.
class TBugWin : public TBugGui, public TBrainDisplayer, public TTimerSink, public TIdleHook {
 public:
  /// Builds the world of the screen-derived size, reads the options and builds the two windows
  /// (parents of the windows: the frame). `baseDir` is the base directory.
  TBugWin(TPlatform& platform, TMainFrame& frame, const std::string& baseDir);
  ~TBugWin() override;
  TBugWin(const TBugWin&) = delete;
  TBugWin& operator=(const TBugWin&) = delete;

  /// Second stage, once the windows exist: the saved world, the insert mode, the start-up timer.
  void SetupWindow();
  /// Writes the options and offers to save a changed world; false keeps the program open.
  bool CanClose();
  /// A tool-bar command.
  void Command(int id);

  // --- display interfaces ---
  void ShowAtXY(int x, int y, signed char code) override;
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) override;
  /// The log channel: an entry in "<base>/hyper/log.txt" and, with `show`, a row of the
  /// exchange status window (outside fast forward).
  void Log(const char* text, int show) override;
  /// Writes what the log holds to its file.
  void FlushLog();
  void ChangeArray() override;
  void DisplayBrain(TNeuron** brain, TOrganism* org) override;
  void DisplayNeuron(TNeuron** brain, int n) override;
  void CopeWithBrainDeath(unsigned char cause) override;

  // --- run loop ---
  void CmPlay();
  void CmFastForward();
  void CmStop();
  void CmPause();
  /// Play's speed in moments per second, 0 as fast as it goes; fast forward is never paced.
  void SetPlaySpeed(unsigned int perSecond);
  unsigned int PlaySpeed() const { return pace.Speed(); }
  /// Pauses a running world, else plays, showing the button pressed.
  void CmPlayOrPause();
  /// Stops the start-up timer and pauses a running world, so that no moment runs under a dialog.
  void Pause();
  void EvTimer(unsigned int id) override;
  /// Runs moments while the world may run; always asks for more idle time.
  bool IdleAction(long idleCount) override;
  /// The run step: moment after moment until a message waits.
  void RunWorld();
  /// Kills every organism; with `clearWorld` also refills (and may resize) the grid.
  void Reset(int clearWorld);
  /// Shows button `id` pressed and stops the start-up timer.
  void Press(int id);

  // --- insert modes and mouse actions ---
  void CmSetInsertMode(unsigned int mode);
  void InsertAtPoint(TPoint& cell);
  void DragAtPoint(TPoint& cell, int cluster);
  void SelectAtPoint(TPoint& cell);
  void CmSex();
  void CmCluster();
  void MultiCluster(int count, signed char code);
  void InsertClusterAt(TPoint& centre, signed char code);
  void CmSearch();
  void ChooseCursor();
  /// Makes `scale` the world window's scale and the display options', fits the scroll ranges
  /// and repaints the map (the wheel zooms with it).
  void SetWorldScale(double scale);
  /// Outlines the watched organism's cells in the world and close-up windows, or nothing.
  void ShowWatchedOutline();
  /// Centres the world window's close-up frame on the watched organism's head, if there is one.
  void GoToWatchedOrg(int redraw);

  // --- brain windows ---
  /// Opens or closes the neural net window (button 519), making it first if need be.
  void CmShowNet();
  /// Opens or closes the EEG window (button 520), making it first if need be.
  void CmShowEEG();
  /// Shows the net and EEG windows by the display options showNeuralNet and showEEG, hiding
  /// those they switch off.
  void ApplyBrainWindowChoice();
  /// Creates and shows a window never shown, restores a minimised one, else shows or hides it.
  void ToggleWindow(QWidget* window);
  /// Places the net, EEG and plots windows that exist over the close-up and world windows, in
  /// the area those two share.
  void PlaceWatchingWindows();

  // --- plots of the world's history ---
  /// Opens or closes the plots window (its button follows the EEG's), making it first if need be.
  void CmShowPlots();
  /// The history the plots show, sampled after every moment; brought up to date with the world
  /// first, so a reset or another world starts it afresh.
  const TStatsHistory& FollowedHistory();
  /// Tells the user that saving `failure.path` failed.
  void ShowSaveFailure(const TFileFailure& failure);
  /// Samples the moment just run for the history, as the run step does after every moment.
  void NoteMoment() { history.AfterMoment(*pWorld); }

  // --- internet settings and the mail exchange ---
  void CmInetDlg();
  /// The exchange command (135): breaks a running session, else loads from the in-files and
  /// starts one, or asks for the settings when the password or the borders are missing.
  void CmExchange();
  /// Shows the exchange status window (outside fast forward) and starts a session; 1 when the
  /// POP server's lookup started.
  int ExchangeHyperspaceFiles();
  TMailSession& Mail() { return *pMail; }
  /// The status bar during a session: "Exchanging Files...", or the normal fields again.
  void ShowExchanging(bool exchanging);
  /// The exchange status window, once an exchange outside fast forward made it.
  TExchangeStatusWin* InetStatusWin() { return pInetStatusWin.get(); }

  // --- the genome designer ---
  /// Runs the Bug Lab on `bugLabGenome` (read from bug_lab.gnm the first time); Yes saves it there,
  /// Yes or No makes it the insert mode's genome.
  void CmDesignBug();
  // --- status, environment, display and help ---
  /// Opens the status window, or closes it and forgets it.
  void CmStatus();
  /// Fills the status window, when it is open, with the watched organism's figures.
  void ShowStatus();
  void CmEnv();
  void CmDisplay();
  void CmHelp();

  // --- save and open ---
  void CmSaveDlg();
  void CmOpenDlg();

  /// The about box of the Help menu.
  void CmAbout();

  // --- status bar and environment ---
  void ShowPopulationAndClimate();
  void ApplyEnvOptions();

  // --- the close-up, for the display windows ---
  /// The close-up's size in cells; 0 by 0 while the close-up is off.
  TCellSize CloseUpSize();
  void SetCloseUpOrigin(int x, int y, int repaint);
  void AdjustCloseUpFrame();
  /// Shows or hides the close-up by the display options and loads or releases its pictures.
  void ApplyCloseUpChoice();
  /// The colour in which cell `code` is drawn.
  static QRgb GetColorOf(signed char code);

  TExtWorld& World() { return *pWorld; }
  TWorldWin* WorldWin() { return pWorldWin.get(); }
  TCloseUpWin* CloseUpWin() { return pCloseUpWin.get(); }
  TNetDlg* NetDlg() { return pNetDlg.get(); }
  TEEGWin* EEGWin() { return pEEGWin.get(); }
  TPlotsWin* PlotsWin() { return pPlotsWin.get(); }
  /// The watched brain shared by the brain windows; null until a brain was first shown.
  TNetStructure* NetStructure() { return pNetStructure.get(); }
  TStatusWin* StatusWin() { return pStatusWin.get(); }
  const std::string& BaseDir() const { return baseDir; }
  /// "<base>/<relative>".
  std::string InBase(const std::string& relative) const;

  // Members, with their values after construction.
  TTestOptionsBuffer displayOptions;
  int16_t runMode = RUN_STOP;           ///< RUN_PLAY .. RUN_PAUSE
  double scale = 1;                     ///< pixels per cell of the world window
  TEnvOptionsBuffer envOptions;
  TSaveOptionsBuffer saveOptions;
  TOpenOptionsBuffer openOptions;
  TInetOptionsBuffer inetOptions;
  uint32_t moment = 0;                  ///< the world's moment count as last shown
  uint32_t lastAutosaveMoment = 0;
  uint32_t playStartMoment = 0;
  signed char insertDigit = START_INSERT_DIGIT;  ///< cell code the digit mode writes
  unsigned char defaultOrgNumber = START_DEFAULT_ORG;
  unsigned char breedSelect = 0;        ///< BREED_OFF .. BREED_READY
  unsigned int insertMode = CM_INSERT_DEFAULT;  ///< command number of the insert mode
  std::unique_ptr<TGenome> selectedGenome;
  std::unique_ptr<TGenome> diskGenome;
  std::unique_ptr<TGenome> defaultGenome;
  std::unique_ptr<TGenome> bugLabGenome;
  std::unique_ptr<TGenome> mateGenomeA;
  std::unique_ptr<TGenome> mateGenomeB;
  int16_t watchedOrgDied = 1;
  std::string defaultOrgPath;
  int16_t worldSaved = 1;               ///< 1 while the world needs no saving
  int16_t useInetBorders = 0;           ///< the main window's own internet-borders switch
  int16_t frameFlag = 0;                ///< the frame of nines as handed to the world
  TLabMemory labMemory;                 ///< what the Bug Lab keeps between its openings
  /// Period of the exchange timer; test builds shorten it.
  unsigned int exchangePeriod = EXCHANGE_PERIOD_MS;
  /// Also told every line of the log channel, when set: test builds watch the program with it
  /// (the log file itself starts afresh every few thousand lines).
  std::function<void(const char*)> onLog;

 private:
  // start-up and close
  void BuildWorld();
  void ReadOptions();
  TOptionsReadResult GetOptions(const std::string& path);
  TOptionSet OptionSet() const;
  void EmptyExchangeFiles();
  void LoadSavedWorld();
  void EnterSavedInsertMode();
  void ReadDefaultGenome(const char* failureText);

  // run step
  void RunOnePass();
  /// One moment, or in paced play a short wait when the next moment is not yet due.
  void RunPacedPass();
  void ShowRate(unsigned long perSecond);
  void ProcessMoment();
  void AutoFollow();
  void Reseed();
  void EveryHundredMoments();
  void AutoSave();
  void ReportAutosaveFailure(const std::string& path);
  void AutoReplace();
  void ShowRunStatus(const char* format);
  /// The run status and the population and climate fields, for the moment just processed.
  void ShowMomentStatus();
  bool WorldMayRun() const;
  void ExchangeTick();
  void ShowInStatusWindow(const char* text);
  void HideInetStatusWin();
  void ResizeForReset();

  // insert modes
  void LoadModeGenome(unsigned int mode);
  void ChooseDefaultOrganism();
  void ChooseDigit();
  void SetModeCaption();
  void InsertOrganism(TPoint cell);
  void InsertSpore(const TGenome* genome, TPoint cell);
  void InsertDigitAt(TPoint cell);
  TOrganism* FindOrgNear(TPoint cell);
  void CopyGenome(std::unique_ptr<TGenome>& target, TOrganism* org);
  void StepBreeding(TOrganism* org);

  // status and options
  void ShowSprintLines();
  void ResetFromDialog(int clearWorld);
  /// Makes the internet record follow the environment's borders and frame.
  void FollowBorderChoice(bool applied);
  void ApplyDisplayOptions();

  /// Brings the close-up back onto a grid that shrank beneath it.
  void KeepCloseUpOnGrid();
  void SetFrameCaption(const std::string& text);
  void FitWorldWinToScale();
  void MakeNetStructure();
  void ToggleBrainWindow(TNetDlg& window, int16_t& shownOption);
  void RepaintWindows();
  bool Running() const { return runMode == RUN_PLAY || runMode == RUN_FASTFORWARD; }

  TPlatform& platform;
  TMainFrame& frame;
  std::string baseDir;
  std::unique_ptr<TWorkerPool> pWorkers;  // shares the moments' work; outlives the world
  std::unique_ptr<TExtWorld> pWorld;
  /// The session and its host; the session looks at the world and goes before it.
  std::unique_ptr<TBugWinMailHost> mailHost;
  std::unique_ptr<TMailSession> pMail;
  std::unique_ptr<TExchangeStatusWin> pInetStatusWin;
  /// What the windows ask of this window; built before them.
  std::unique_ptr<TBugWinViewHost> viewHost;
  std::unique_ptr<TWorldWin> pWorldWin;
  std::unique_ptr<TCloseUpWin> pCloseUpWin;
  /// Made at the first brain shown; the brain windows look at it and go before it.
  std::unique_ptr<TNetStructure> pNetStructure;
  std::unique_ptr<TNetDlg> pNetDlg;
  std::unique_ptr<TEEGWin> pEEGWin;
  /// The status window while it is open.
  std::unique_ptr<TStatusWin> pStatusWin;
  TStatsHistory history;
  std::unique_ptr<TPlotsWin> pPlotsWin;
  int startupTicks = 0;
  int loadTicks = 0;
  int exchangeTicks = 0;
  int logRow = 5;      ///< top of the status window's current row
  int logLastRow = 5;  ///< the row that was current before the rows last wrapped
  std::chrono::steady_clock::time_point lastStatusShown;
  TLogFile logFile;
  bool insertInProgress = false;
  /// An autosave failed and none has succeeded since.
  bool autosaveFailing = false;
  TPlayPace pace;
  TMomentRate rate;
  int lastClusterX = 0;
  int lastClusterY = 0;
};
