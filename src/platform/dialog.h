#pragma once
// A modal dialog on a transfer record.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platformconst.h"

class QButtonGroup;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QVBoxLayout;

/// A dialog whose controls are bound to the fields of a transfer record that the caller owns and
/// that must outlive the dialog: check boxes and radio buttons to 16-bit flags (non-zero means
/// checked), edits and static fields to zero-terminated texts of a given size. Opening fills the
/// controls from the record; ending with IDOK writes them back, any other ending leaves the
/// record as it was. Controls are laid out in the order they are added; consecutive radio buttons
/// form one exclusive group. Run it through TPlatform::ExecDialog.
class TDialog {
 public:
  TDialog(TWindowHandle parent, const std::string& caption);
  virtual ~TDialog();
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;

  /// Adds check box `id`, bound to `*field`.
  void AddCheckBox(int id, const std::string& label, std::uint16_t* field);
  void AddCheckBox(int id, const std::string& label, std::int16_t* field) {
    AddCheckBox(id, label, reinterpret_cast<std::uint16_t*>(field));
  }
  /// Adds radio button `id`, bound to `*field`.
  void AddRadioButton(int id, const std::string& label, std::uint16_t* field);
  void AddRadioButton(int id, const std::string& label, std::int16_t* field) {
    AddRadioButton(id, label, reinterpret_cast<std::uint16_t*>(field));
  }
  /// Adds edit `id` with a label, bound to the text `field` of `size` bytes (terminator included);
  /// `style` is EDIT_PLAIN, EDIT_READONLY or EDIT_PASSWORD.
  void AddEdit(int id, const std::string& label, char* field, std::size_t size, int style);
  /// Adds static text `id`, bound to the text `field` of `size` bytes.
  void AddStatic(int id, char* field, std::size_t size);
  /// Adds static text `id`, bound to a text of any length.
  void AddStatic(int id, std::string* field);
  /// Adds push button `id`. Without a command, IDOK calls CmOK and any other id ends the dialog
  /// with that id.
  void AddButton(int id, const std::string& label, std::function<void()> command = nullptr);
  /// Once, after the controls: puts `panel` to their right, for a dialog that shows more than its record; the
  /// dialog takes it over.
  void AddSidePanel(QWidget* panel);
  /// Controls added until EndGroup go into a framed group with `title`.
  void BeginGroup(const std::string& title);
  void EndGroup();
  /// Controls added until EndRow, push buttons included, stand side by side in one row of the
  /// form, after `label`.
  void BeginRow(const std::string& label);
  void EndRow();

  /// Fills the controls from the record and calls SetupWindow; the result is IDCANCEL until the
  /// dialog ends otherwise.
  void Open();
  /// Open, then the modal loop; returns the result.
  int Execute();
  /// Ends the dialog with `result`; IDOK first writes the controls into the record.
  void EndDialog(int result);
  /// The result of the last run.
  int Result() const { return result_; }

  /// Presses button `id` as the user would.
  void Click(int id);
  /// Text of an edit or static field, or label of a button, check box or radio button.
  void SetItemText(int id, const std::string& text);
  /// SetItemText, drawn at once: for a word such as "Saving..." shown while work holds the loop.
  void ShowItemTextNow(int id, const std::string& text);
  std::string GetItemText(int id) const;
  /// Check state of a check box or radio button.
  void SetCheck(int id, bool checked);
  bool IsChecked(int id) const;
  void SetCaption(const std::string& caption);
  std::string GetCaption() const;
  /// The Qt dialog, for layouts of its own; owned by this object.
  QDialog& Widget() { return *dialog_; }
  /// The widget of control `id`, for dialogs that arrange or style it; null when there is none.
  QWidget* Control(int id) const;

  /// Writes the record into the controls.
  void TransferIn();
  /// Writes the controls into the record.
  void TransferOut();

 protected:
  /// Called by Open after the controls are filled.
  virtual void SetupWindow() {}
  /// The OK button: ends with IDOK.
  virtual void CmOK() { EndDialog(IDOK); }

 private:
  enum class TKind { check, radio, edit, fixed, button };
  struct TControl {
    int id;
    TKind kind;
    QWidget* widget;
    std::uint16_t* flag;
    char* text;
    std::size_t size;
    std::string* string = nullptr;
  };

  TControl* Find(int id);
  const TControl* Find(int id) const;
  void AddRow(QWidget* widget, const std::string& label);
  void Remember(int id, TKind kind, QWidget* widget, std::uint16_t* flag, char* text, std::size_t size);
  void Command(int id, const std::function<void()>& command);
  void TransferIn(const TControl& c);
  void TransferOut(const TControl& c);

  std::unique_ptr<QDialog> dialog_;
  QVBoxLayout* outer_;
  QFormLayout* top_;
  QFormLayout* current_;
  QHBoxLayout* buttons_;
  QHBoxLayout* row_ = nullptr;
  QButtonGroup* radioGroup_ = nullptr;
  std::vector<TControl> controls_;
  int result_ = IDCANCEL;
};
