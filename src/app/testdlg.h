#pragma once
// The display dialog: windows, scale, the close-up's drawing, following and marks.
#include "files/options.h"
#include "platform/dialog.h"

/// Modal dialog "DISPLAY OPTIONS" on the caller's display record, which must outlive it.
class TTestDlg : public TDialog {
 public:
  TTestDlg(TPlatform& platform, TWindowHandle parent, TTestOptionsBuffer* buffer);

 protected:
  virtual void CmHelp();

 private:
  TPlatform& platform;
};

/// The text of the display dialog's help button.
inline constexpr const char* DISPLAY_HELP_TEXT =
    "Switch the World window off to run faster while playing. Scale sets the pixels per cell of the World "
    "window. The Close-Up window shows the cells around the selected organism as digits (Digital), as "
    "pictures (Graphic) or as shapes (Abstract); Auto Follow keeps it on the selected organism. Sprint Lines "
    "mark the cells around a sprinting organism in the World window. FFWD after 1000 switches play to fast "
    "forward after 1000 bio-moments.";
