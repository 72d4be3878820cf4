#pragma once
// The internet connection dialog on the main window's internet record.
#include "files/options.h"
#include "platform/dialog.h"

/// Modal dialog "INTERNET CONNECTION": borders, the neighbours' addresses, the user's servers
/// and account. The password is typed hidden. The record belongs to the caller and must outlive
/// the dialog; OK writes the controls into it, Cancel leaves it alone.
class TInetDlg : public TDialog {
 public:
  TInetDlg(TPlatform& platform, TWindowHandle parent, TInetOptionsBuffer* buffer);

 protected:
  virtual void CmHelp();

 private:
  void AddNeighbours(TInetOptionsBuffer* b);
  void AddUserDetails(TInetOptionsBuffer* b);

  TPlatform& platform;
};
