// The about box of the Help menu.
#include "app/bugwin.h"
#include "app/mainframe.h"
#include "platform/platform.h"
#include "platform/platformconst.h"

// Shows the program's name, version and a short description in a message box over the main frame,
// with OK as its only button.
void TBugWin::CmAbout() {
  platform.MessageBox(frame.Handle(),
                      "orvel 0.60\n\nAn artificial-life simulator: bugs that grow their bodies and brains from "
                      "genomes of digits, live, breed and evolve on a grid world, and cross into the worlds of "
                      "other people by mail.",
                      "ABOUT", MB_OK);
}
