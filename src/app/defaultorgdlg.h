#pragma once
// The default-organism chooser: the digit chooser with the organisms' names on its buttons.
#include <string>

#include "app/digitaldlg.h"

/// Modal dialog on the number of the default organism, labelled from the names file.
class TDefaultOrgDlg : public TDigitalDlg {
 public:
  TDefaultOrgDlg(TPlatform& platform, TWindowHandle parent, signed char* number, const std::string& namesPath);

 protected:
  void SetupWindow() override;
  void CmHelp() override;

 private:
  std::string namesPath;
};
