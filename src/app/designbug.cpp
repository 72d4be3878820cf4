// The Bug Lab command of the main window.
#include "app/bugwin.h"
#include "app/mainframe.h"
#include "lab/buglabdlg.h"
#include "platform/platformconst.h"

void TBugWin::CmDesignBug() {
  Pause();
  const std::string path = InBase("bug_lab.gnm");
  if (!bugLabGenome) {
    bugLabGenome = pWorld->MakeNewGenome();
    // No file yet is the usual first opening: the design starts empty.
    pWorld->AppendFile(bugLabGenome.get(), path);
  }
  TBugLabDlg dialog(platform, frame.Handle(), *pWorld, bugLabGenome.get(), diskGenome.get(), selectedGenome.get(),
                    labMemory, baseDir);
  const int result = platform.ExecDialog(dialog);
  if (result == IDYES && !pWorld->SaveToFile(bugLabGenome.get(), path)) {
    // The user asked for the file: not getting it must not pass unseen. The design stays in memory.
    platform.MessageBox(frame.Handle(),
                        "The Bug Lab genome could not be written to this file. It is kept in memory and inserted "
                        "from there.",
                        path, MB_OK);
  }
  if (result == IDYES || result == IDNO) CmSetInsertMode(CM_INSERT_BUG_LAB);
}
