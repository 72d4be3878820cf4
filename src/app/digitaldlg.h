#pragma once
// The digit chooser: one of the numbers 0..9 by ten radio buttons.
#include <array>
#include <cstdint>

#include "app/appconst.h"
#include "platform/dialog.h"

constexpr int ID_FIRST_NUMBER = 100;  // radio buttons 100..109 for the numbers 0..9
constexpr int NUMBER_COUNT = 10;

/// Modal dialog "Choose a number..." on the caller's value, whose magnitude it shows. OK stores the
/// checked number (0..9) in the value; any other ending leaves it alone. Run it through
/// TPlatform::ExecDialog; the value must outlive the dialog.
class TDigitalDlg : public TDialog {
 public:
  TDigitalDlg(TPlatform& platform, TWindowHandle parent, signed char* value);

 protected:
  void SetupWindow() override;
  void CmOK() override;
  virtual void CmHelp();
  TPlatform& platform;

 private:
  signed char* pValue;
  // The radio buttons' records; the dialog reads them back only through the controls.
  std::array<std::uint16_t, NUMBER_COUNT> checks{};
};
