/*
 * Lays out the display options as four groups of controls, each bound to its own field of the
 * caller's record. The dialog applies nothing itself: TBugWin::CmDisplay acts on the record after
 * the dialog ends with IDOK.
 */
#include "app/testdlg.h"

#include <QDialog>

#include "app/appconst.h"

TTestDlg::TTestDlg(TPlatform& platformRef, TWindowHandle parent, TTestOptionsBuffer* b)
    : TDialog(parent, "DISPLAY OPTIONS"), platform(platformRef) {
  BeginGroup("World Window");
  AddRadioButton(101, "On", &b->worldWinOn);
  AddRadioButton(102, "Off", &b->worldWinOff);
  AddCheckBox(103, "FFWD after 1000", &b->ffwdAfter1000);
  EndGroup();
  BeginGroup("Scale");
  // TBugWin::ApplyDisplayOptions tests these four flags in this order and takes the first one set;
  // with none set, the scale stays as it was.
  AddRadioButton(104, "1/2", &b->scaleHalf);
  AddRadioButton(105, "1", &b->scaleOne);
  AddRadioButton(106, "2", &b->scaleTwo);
  AddRadioButton(107, "5", &b->scaleFive);
  EndGroup();
  BeginGroup("Close Up");
  AddRadioButton(108, "Digital", &b->closeUpDigital);
  AddRadioButton(109, "Graphic", &b->closeUpGraphic);
  AddRadioButton(110, "Abstract", &b->closeUpAbstract);
  AddRadioButton(111, "Off", &b->closeUpOff);
  EndGroup();
  BeginGroup("Follow and show");
  AddCheckBox(114, "Auto Follow", &b->autoFollow);
  AddCheckBox(115, "Sprint Lines", &b->sprintLines);
  AddCheckBox(112, "EEG", &b->showEEG);
  AddCheckBox(113, "Neural Net", &b->showNeuralNet);
  EndGroup();
  AddButton(IDOK, "OK");
  AddButton(IDCANCEL, "Cancel");
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
}

void TTestDlg::CmHelp() { platform.MessageBox(&Widget(), DISPLAY_HELP_TEXT, "HELP", MB_OK); }
