#pragma once
// The environment dialog: climate, population, mutation, borders, and resetting the world.
#include <cstdint>

#include "files/options.h"
#include "platform/dialog.h"

constexpr int ID_RESET = 106;

/// Modal dialog "Environment Options" on the caller's environment record, which must outlive
/// it. The reset button only asks: the caller resets after OK, by `resetRequested` and
/// `clearWorld`.
class TEnvDlg : public TDialog {
 public:
  TEnvDlg(TPlatform& platform, TWindowHandle parent, TEnvOptionsBuffer* buffer);

  int16_t resetRequested = 0;
  int16_t clearWorld = 0;

 protected:
  /// "Kill all organisms?", then "Clear world?".
  virtual void CmReset();
  virtual void CmHelp();

 private:
  TPlatform& platform;
};

/// The text of the environment dialog's help button.
inline constexpr const char* ENV_HELP_TEXT =
    "Choose a value for climate to specify the speed with which 'grass' grows and choose 'automatic' if you "
    "want the climate adjusted to favour the target population. Set the background mutation rate.";
