/*
 * Lets the user pick a digit with radio buttons whose ids run upward from ID_FIRST_NUMBER, so an
 * id and its digit convert by simple addition. SetupWindow checks the button for the caller's
 * value, and CmOK writes the choice back.
 */
#include "app/digitaldlg.h"

#include <QDialog>

#include <cstdlib>

namespace {

constexpr const char* LABELS[NUMBER_COUNT] = {"0 (erase)", "1 (white)",   "2 (dk blue)", "3 (lt blue)",
                                              "4 (red)",   "5 (green)",   "6 (yellow)",  "7 (lt gray)",
                                              "8 (dk gray)", "9 (black)"};
/// Shown when the value's magnitude is no digit.
constexpr int FALLBACK_NUMBER = 7;

}  // namespace

TDigitalDlg::TDigitalDlg(TPlatform& platformRef, TWindowHandle parent, signed char* value)
    : TDialog(parent, "Choose a number..."), platform(platformRef), pValue(value) {
  for (int n = 0; n < NUMBER_COUNT; ++n) AddRadioButton(ID_FIRST_NUMBER + n, LABELS[n], &checks[n]);
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
  AddButton(IDOK, "OK");
}

void TDigitalDlg::SetupWindow() {
  // The sign is dropped for display: -7 checks button 7, while 12 falls back to 7.
  int shown = std::abs(static_cast<int>(*pValue));
  if (shown > 9) shown = FALLBACK_NUMBER;
  for (int n = 0; n < NUMBER_COUNT; ++n) SetCheck(ID_FIRST_NUMBER + n, false);
  SetCheck(ID_FIRST_NUMBER + shown, true);
}

// If no button is checked, the value keeps its old content and the dialog still ends with IDOK.
void TDigitalDlg::CmOK() {
  for (int n = 0; n < NUMBER_COUNT; ++n) {
    if (IsChecked(ID_FIRST_NUMBER + n)) {
      *pValue = static_cast<signed char>(n);
      break;
    }
  }
  EndDialog(IDOK);
}

void TDigitalDlg::CmHelp() {
  platform.MessageBox(&Widget(),
                      "Choose one of the digits shown. Neutral atoms of the type chosen can then be inserted "
                      "upon pressing the LEFT mouse button.",
                      "HELP", MB_OK);
}
