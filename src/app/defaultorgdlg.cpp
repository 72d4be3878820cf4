/*
 * Reuses the digit chooser, replacing its labels with organism names, while the base class still
 * handles the selection and stores the number.
 */
#include "app/defaultorgdlg.h"

#include <QDialog>

#include <array>

#include "files/defaultorgs.h"

TDefaultOrgDlg::TDefaultOrgDlg(TPlatform& platform, TWindowHandle parent, signed char* number,
                               const std::string& path)
    : TDigitalDlg(platform, parent, number), namesPath(path) {}

void TDefaultOrgDlg::SetupWindow() {
  // The base setup runs first to check the button for the current number; the lines after it
  // change only texts.
  TDigitalDlg::SetupWindow();
  SetCaption("Choose one of the default organisms...");
  std::array<std::string, NUM_DEFAULT_ORGS> names;
  ReadDefaultOrgNames(namesPath, names);
  for (int n = 0; n < NUM_DEFAULT_ORGS; ++n) SetItemText(ID_FIRST_NUMBER + n, names[n]);
}

void TDefaultOrgDlg::CmHelp() {
  platform.MessageBox(&Widget(),
                      "Choose one of the default organisms shown. Examine the organisms' brains in the Net or "
                      "EEG windows by inserting them somewhere and then right clicking them.",
                      "HELP", MB_OK);
}
