/*
 * Lays out the internet settings dialog by tying each control to a field of the caller's record.
 * The constructor adds controls in the order they are to appear, leaving the address and account
 * groups to two helpers; each text field is passed with the size of its array, so a control cannot
 * take more than its field holds.
 */
#include "app/inetdlg.h"

#include <QDialog>

#include "app/appconst.h"

TInetDlg::TInetDlg(TPlatform& platformRef, TWindowHandle parent, TInetOptionsBuffer* b)
    : TDialog(parent, "INTERNET CONNECTION"), platform(platformRef) {
  AddCheckBox(108, "Use Internet Borders", &b->useInetBorders);
  AddCheckBox(109, "Frame with 9's", &b->frameWithNines);
  AddCheckBox(114, "AutoExchange", &b->autoExchange);
  AddNeighbours(b);
  // Both counts are display only; the main window writes them into the record before it opens the
  // dialog.
  AddEdit(106, "Organisms in", b->orgsIn, sizeof b->orgsIn, EDIT_READONLY);
  AddEdit(107, "Organisms out", b->orgsOut, sizeof b->orgsOut, EDIT_READONLY);
  AddUserDetails(b);
  AddButton(IDOK, "OK");
  AddButton(IDCANCEL, "Cancel");
  // The call goes through the virtual CmHelp at the time of the click, so a derived dialog can
  // replace the help.
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
}

void TInetDlg::AddNeighbours(TInetOptionsBuffer* b) {
  // Two to a row: north and east, then south and west.
  BeginGroup("Neighbours Email Addresses");
  BeginRow("");
  AddEdit(105, "North", b->northAddress, sizeof b->northAddress, EDIT_PLAIN);
  AddEdit(110, "East", b->eastAddress, sizeof b->eastAddress, EDIT_PLAIN);
  EndRow();
  BeginRow("");
  AddEdit(111, "South", b->southAddress, sizeof b->southAddress, EDIT_PLAIN);
  AddEdit(112, "West", b->westAddress, sizeof b->westAddress, EDIT_PLAIN);
  EndRow();
  EndGroup();
}

void TInetDlg::AddUserDetails(TInetOptionsBuffer* b) {
  BeginGroup("User Details");
  AddEdit(103, "POP server", b->popServer, sizeof b->popServer, EDIT_PLAIN);
  AddEdit(104, "SMTP Server", b->smtpServer, sizeof b->smtpServer, EDIT_PLAIN);
  AddEdit(101, "User ID (log on name)", b->userId, sizeof b->userId, EDIT_PLAIN);
  AddEdit(102, "Password", b->password, sizeof b->password, EDIT_PASSWORD);
  AddEdit(113, "User Email Address", b->userEmail, sizeof b->userEmail, EDIT_PLAIN);
  EndGroup();
  BeginGroup("Secure Connections");
  AddCheckBox(115, "POP3 over TLS (POP3S)", &b->popTls);
  AddCheckBox(116, "SMTP with STARTTLS", &b->smtpTls);
  // Fingerprints are separated by spaces, the form in which accepting a refused certificate
  // appends to this same field.
  AddEdit(117, "Trusted certificates (SHA-256)", b->allowedCertificates, sizeof b->allowedCertificates, EDIT_PLAIN);
  EndGroup();
}

void TInetDlg::CmHelp() { platform.MessageBox(&Widget(), "Help not available yet.", "HELP", MB_OK); }
