#pragma once
// How the genome designer asks its questions and sounds its warnings.
#include <string>

/// Answers the designer's questions: the dialog through the platform's message boxes, a test
/// from a script.
class TLabPrompter {
 public:
  virtual ~TLabPrompter() = default;
  /// A modal box with `text`, `caption` (empty: the program's own) and the button set MB_OK,
  /// MB_OKCANCEL or MB_YESNOCANCEL; returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const std::string& text, const std::string& caption, int buttons) = 0;
  /// The warning sound.
  virtual void MessageBeep() = 0;
};
