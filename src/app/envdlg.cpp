/*
 * Binds the controls of the environment dialog to the fields of the caller's record and gathers a
 * reset request through two questions. The answers stay in public members for the caller to read
 * once the dialog has closed.
 */
#include "app/envdlg.h"

#include <QDialog>

#include "app/appconst.h"

TEnvDlg::TEnvDlg(TPlatform& platformRef, TWindowHandle parent, TEnvOptionsBuffer* b)
    : TDialog(parent, "Environment Options"), platform(platformRef) {
  BeginGroup("Climate");
  AddRadioButton(101, "Automatic", &b->climateAutomatic);
  AddRadioButton(102, "Fixed", &b->climateFixed);
  AddRadioButton(103, "Seasonal", &b->climateSeasonal);
  // The sizeof passes the text field's capacity, which holds only while the field is an array and
  // not a pointer.
  AddEdit(201, "Climate", b->climateText, sizeof b->climateText, EDIT_PLAIN);
  EndGroup();
  BeginGroup("World");
  AddCheckBox(110, "Frame with 9s", &b->frameWithNines);
  AddCheckBox(109, "Internet Borders", &b->useInetBorders);
  AddCheckBox(108, "Use defaults", &b->useDefaults);
  AddCheckBox(104, "Auto-Repopulate", &b->autoRepopulate);
  AddCheckBox(107, "Auto-Replace", &b->autoReplace);
  AddCheckBox(112, "Grass on Reset", &b->grassOnReset);
  EndGroup();
  BeginGroup("Population");
  AddEdit(111, "Difficulty", b->difficultyText, sizeof b->difficultyText, EDIT_PLAIN);
  AddEdit(203, "Mutation Rate", b->mutationRateText, sizeof b->mutationRateText, EDIT_PLAIN);
  AddEdit(202, "Target Pop", b->targetPopText, sizeof b->targetPopText, EDIT_PLAIN);
  AddEdit(105, "Start Pop", b->startPopText, sizeof b->startPopText, EDIT_PLAIN);
  EndGroup();
  AddButton(IDOK, "OK");
  AddButton(IDCANCEL, "Cancel");
  AddButton(ID_RESET, "Reset", [this] { CmReset(); });
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
}

void TEnvDlg::CmReset() {
  // Clearing the request first means that cancelling either question also withdraws a reset agreed
  // to earlier in the same dialog.
  resetRequested = 0;
  if (platform.MessageBox(&Widget(), "Kill all organisms?", "RESET", MB_OKCANCEL) != IDOK) return;
  const int answer = platform.MessageBox(&Widget(), "Clear world?", "RESET", MB_YESNOCANCEL);
  if (answer == IDCANCEL) return;
  resetRequested = 1;
  // Yes asks for the world to be cleared too, No for the organisms alone; the value matters only
  // when resetRequested is 1.
  clearWorld = answer == IDYES ? 1 : 0;
}

void TEnvDlg::CmHelp() { platform.MessageBox(&Widget(), ENV_HELP_TEXT, "HELP", MB_OK); }
