// Save and open commands of the main window.
#include <QWidget>

#include "app/bugwin.h"
#include "app/filekinds.h"
#include "app/mainframe.h"
#include "app/opendlg.h"
#include "app/savedlg.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/worldwin.h"

void TBugWin::CmSaveDlg() {
  // Opened from a box inside a moment, the dialog would write a world half through its moment.
  if (!WorldMayRun()) {
    platform.MessageBeep();
    return;
  }
  Pause();
  TSaveDlg dialog(platform, frame.Handle(), &saveOptions, pWorld.get(), selectedGenome.get());
  if (platform.ExecDialog(dialog) != IDOK) return;
  openOptions.genomeFile = saveOptions.genomeFile;
  openOptions.genePoolFile = saveOptions.genePoolFile;
  openOptions.worldFile = saveOptions.worldFile;
  platform.SetWindowText(pWorldWin.get(), saveOptions.worldFile);
  if (saveOptions.genomeFile.size() > SHORTEST_NAME_KEPT) SetFrameCaption(saveOptions.genomeFile);
  if (dialog.worldWritten) worldSaved = 1;
}

void TBugWin::CmOpenDlg() {
  if (!WorldMayRun()) {
    platform.MessageBeep();
    return;
  }
  Pause();
  TOpenDlg dialog(platform, frame.Handle(), &openOptions, pWorld.get());
  // The windows show a world replaced at once, not an empty grid until the dialog ends.
  dialog.onWorldLoaded = [this, &dialog] {
    RepaintWindows();
    platform.SetWindowText(pWorldWin.get(), dialog.loadedWorldFile);
    ShowStatus();
    ShowPopulationAndClimate();
  };
  const bool ok = platform.ExecDialog(dialog) == IDOK;
  if (dialog.repopulated) worldSaved = 0;
  if (ok) {
    saveOptions.genomeFile = openOptions.genomeFile;
    saveOptions.genePoolFile = openOptions.genePoolFile;
    saveOptions.worldFile = openOptions.worldFile;
    std::snprintf(envOptions.startPopText, sizeof envOptions.startPopText, "%s", openOptions.startPopText);
    if (openOptions.genomeFile.size() > SHORTEST_NAME_KEPT) CmSetInsertMode(CM_INSERT_DISK);
  }
  // A world replaced is named even when the dialog was cancelled afterwards: saving it under
  // the name of the world it replaced would go over that file.
  if (dialog.worldLoaded) openOptions.worldFile = saveOptions.worldFile = dialog.loadedWorldFile;
  ShowPopulationAndClimate();
}
