#pragma once
// The application: base directory, platform, message loop, frame and main window.
#include <memory>
#include <string>

#include "app/basedir.h"
#include "app/worldlocks.h"
#include "platform/application.h"
#include "platform/qtplatform.h"

class QRect;
class QScreen;
class TBugFrame;
class TBugWin;

/// Fits the frame's tool bar to a screen whose free area is `available` and places the close-up
/// on its left half and the world window on its right half.
void FitToScreen(const QRect& available, TBugFrame& frame, TBugWin& client);
/// Places as FitToScreen does on `screen` now and again whenever its free area changes, for as
/// long as the client's world window lives.
void FollowScreen(QScreen& screen, TBugFrame& frame, TBugWin& client);

/// Owns the platform, the message loop, the frame and the main window. Needs a QApplication,
/// which must outlive it.
class TBugApp {
 public:
  explicit TBugApp(std::string baseDir);
  ~TBugApp();
  /// Checks and locks the base directory, builds the main window and runs the message loop; the
  /// loop's exit code, or 1 when the user chose to quit over the base directory or another world
  /// holds it.
  int Run();
  /// Fills the per-user base directory from the bundled data where it lacks files, and names in
  /// one box a base directory that cannot serve, offering the per-user one instead. False when
  /// the user chose to quit.
  bool PrepareBaseDirectory();
  /// Takes the base directory and its border folder for this world; false (said in a box) when
  /// another world holds one of them.
  bool LockFolders();
  /// Builds the frame and the main window, loads the saved world and hooks the window to the loop.
  void InitMainWindow();
  /// The message loop and the main window (after InitMainWindow), for programs that drive them.
  TApplication& Loop() { return loop; }
  TBugWin& Client() { return *client; }
  TBugFrame& Frame() { return *frame; }

  std::string baseDir = UNDEFINED_BASE_DIR;

 private:
  void FollowScreen();

  TQtPlatform platform;
  TWorldLocks locks;
  TApplication loop;
  std::unique_ptr<TBugFrame> frame;
  std::unique_ptr<TBugWin> client;
};
