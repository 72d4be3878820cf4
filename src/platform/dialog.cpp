/*
 * Builds a Qt dialog from controls bound to record fields and moves values between the two. The
 * Add methods create a widget, place it through AddRow or in a button row, and store it with its
 * field in controls_, which the transfers and the access by id work from. Open fills the widgets;
 * a button press goes through Command to its own command, CmOK or EndDialog, and only IDOK there
 * copies the widgets back. Controls should be added before Open, or they start without their
 * record values.
 */
#include "platform/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/recordtext.h"

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TDialog::TDialog(TWindowHandle parent, const std::string& caption)
    : dialog_(std::make_unique<QDialog>(parent)) {
  dialog_->setWindowTitle(ToQt(caption));
  outer_ = new QVBoxLayout(dialog_.get());
  top_ = new QFormLayout;
  current_ = top_;
  buttons_ = new QHBoxLayout;
  outer_->addLayout(top_);
  outer_->addLayout(buttons_);
}

// Defined here because the header only declares QDialog, and unique_ptr needs the whole type to
// delete it.
TDialog::~TDialog() = default;

void TDialog::AddCheckBox(int id, const std::string& label, std::uint16_t* field) {
  auto* box = new QCheckBox(ToQt(label));
  AddRow(box, "");
  Remember(id, TKind::check, box, field, nullptr, 0);
}

void TDialog::AddRadioButton(int id, const std::string& label, std::uint16_t* field) {
  auto* button = new QRadioButton(ToQt(label));
  if (!radioGroup_) radioGroup_ = new QButtonGroup(dialog_.get());
  radioGroup_->addButton(button);
  AddRow(button, "");
  // Stored without Remember, which would reset radioGroup_ and give the next radio button a group
  // of its own.
  controls_.push_back({id, TKind::radio, button, field, nullptr, 0});
}

void TDialog::AddEdit(int id, const std::string& label, char* field, std::size_t size, int style) {
  auto* edit = new QLineEdit;
  // One byte is kept for the terminator: a field of 16 allows 15 characters. A size of 0 allows
  // none instead of wrapping round.
  edit->setMaxLength(static_cast<int>(size > 0 ? size - 1 : 0));
  edit->setReadOnly(style == EDIT_READONLY);
  if (style == EDIT_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  AddRow(edit, label);
  Remember(id, TKind::edit, edit, nullptr, field, size);
}

void TDialog::AddStatic(int id, char* field, std::size_t size) {
  auto* text = new QLabel;
  AddRow(text, "");
  Remember(id, TKind::fixed, text, nullptr, field, size);
}

void TDialog::AddStatic(int id, std::string* field) {
  AddStatic(id, nullptr, 0);
  // The control just added is the last one; with `string` set, the transfers use it and ignore the
  // null buffer.
  controls_.back().string = field;
}

void TDialog::AddButton(int id, const std::string& label, std::function<void()> command) {
  auto* button = new QPushButton(ToQt(label));
  // Qt makes buttons in a dialog auto-default, so Enter could press whichever has the focus; here
  // Enter is left to the IDOK button.
  button->setAutoDefault(false);
  if (id == IDOK) button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, dialog_.get(),
                   [this, id, command] { Command(id, command); });
  (row_ ? row_ : buttons_)->addWidget(button);
  Remember(id, TKind::button, button, nullptr, nullptr, 0);
}

void TDialog::AddSidePanel(QWidget* panel) {
  auto* row = new QHBoxLayout;
  // The form has to leave the outer layout before it can join the new row, which then takes its
  // old place above the buttons.
  outer_->removeItem(top_);
  row->addLayout(top_);
  row->addWidget(panel, 1);
  outer_->insertLayout(0, row);
}

void TDialog::BeginGroup(const std::string& title) {
  auto* group = new QGroupBox(ToQt(title));
  // Groups do not nest: the box is added to the top form, and EndGroup returns there. Clearing
  // radioGroup_ at both ends keeps radio buttons inside a group apart from those outside.
  current_ = new QFormLayout(group);
  top_->addRow(group);
  radioGroup_ = nullptr;
}

void TDialog::EndGroup() {
  current_ = top_;
  radioGroup_ = nullptr;
}

void TDialog::BeginRow(const std::string& label) {
  auto* row = new QWidget;
  // While row_ is set, AddRow and AddButton put their widgets here instead of in the form or the
  // bottom button row.
  row_ = new QHBoxLayout(row);
  row_->setContentsMargins(0, 0, 0, 0);
  if (label.empty()) current_->addRow(row);
  else current_->addRow(ToQt(label), row);
}

void TDialog::EndRow() { row_ = nullptr; }

void TDialog::Open() {
  // Set before the loop runs, so closing the window or pressing Escape, which does not pass
  // through EndDialog, still yields IDCANCEL.
  result_ = IDCANCEL;
  TransferIn();
  SetupWindow();
}

int TDialog::Execute() {
  Open();
  dialog_->exec();
  return result_;
}

void TDialog::EndDialog(int result) {
  if (result == IDOK) TransferOut();
  result_ = result;
  dialog_->done(result);
}

void TDialog::Click(int id) {
  // The cast is unchecked, so `id` must name a push button, check box or radio button. An unknown
  // id does nothing.
  if (const TControl* c = Find(id)) static_cast<QAbstractButton*>(c->widget)->click();
}

void TDialog::SetItemText(int id, const std::string& text) {
  const TControl* c = Find(id);
  if (!c) return;
  if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) edit->setText(ToQt(text));
  else if (auto* label = qobject_cast<QLabel*>(c->widget)) label->setText(ToQt(text));
  else static_cast<QAbstractButton*>(c->widget)->setText(ToQt(text));
}

void TDialog::ShowItemTextNow(int id, const std::string& text) {
  SetItemText(id, text);
  // repaint draws immediately, where setText alone would wait for the message loop.
  if (const TControl* c = Find(id); c && c->widget->isVisible()) c->widget->repaint();
}

std::string TDialog::GetItemText(int id) const {
  const TControl* c = Find(id);
  if (!c) return {};
  if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(c->widget)) return label->text().toStdString();
  return static_cast<QAbstractButton*>(c->widget)->text().toStdString();
}

void TDialog::SetCheck(int id, bool checked) {
  const TControl* c = Find(id);
  if (!c || (c->kind != TKind::check && c->kind != TKind::radio)) return;
  auto* button = static_cast<QAbstractButton*>(c->widget);
  // Checking lets the group clear the others; unchecking needs it to be non-exclusive for a
  // moment, since an exclusive group refuses to leave all its buttons clear.
  QButtonGroup* group = checked ? nullptr : button->group();
  if (group) group->setExclusive(false);
  button->setChecked(checked);
  if (group) group->setExclusive(true);
}

bool TDialog::IsChecked(int id) const {
  const TControl* c = Find(id);
  return c && (c->kind == TKind::check || c->kind == TKind::radio) &&
         static_cast<QAbstractButton*>(c->widget)->isChecked();
}

QWidget* TDialog::Control(int id) const {
  const TControl* c = Find(id);
  return c ? c->widget : nullptr;
}

void TDialog::SetCaption(const std::string& caption) { dialog_->setWindowTitle(ToQt(caption)); }

std::string TDialog::GetCaption() const { return dialog_->windowTitle().toStdString(); }

void TDialog::TransferIn() {
  // If several radio flags in one group are set, the last wins: flags 1, 1, 0 leave the second
  // button checked, because checking it clears the first.
  for (const TControl& c : controls_) TransferIn(c);
}

void TDialog::TransferOut() {
  for (const TControl& c : controls_) TransferOut(c);
}

// Returns the first match, and the transfers also reach widgets by id, so ids must be unique. The
// pointer is good only until another control is added, as controls_ may then move.
TDialog::TControl* TDialog::Find(int id) {
  for (TControl& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

const TDialog::TControl* TDialog::Find(int id) const {
  for (const TControl& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

void TDialog::AddRow(QWidget* widget, const std::string& label) {
  if (row_) {
    if (!label.empty()) row_->addWidget(new QLabel(ToQt(label)));
    row_->addWidget(widget, 1);
  } else if (label.empty()) {
    current_->addRow(widget);
  } else {
    current_->addRow(ToQt(label), widget);
  }
}

void TDialog::Remember(int id, TKind kind, QWidget* widget, std::uint16_t* flag, char* text,
                       std::size_t size) {
  controls_.push_back({id, kind, widget, flag, text, size});
  // Any other control ends a run of radio buttons.
  radioGroup_ = nullptr;
}

void TDialog::Command(int id, const std::function<void()>& command) {
  // A command replaces the default action, even for IDOK: the dialog then stays open unless the
  // command ends it.
  if (command) command();
  else if (id == IDOK) CmOK();
  else EndDialog(id);
}

void TDialog::TransferIn(const TControl& c) {
  switch (c.kind) {
    case TKind::check:
    case TKind::radio:
      SetCheck(c.id, *c.flag != 0);
      break;
    case TKind::edit:
    case TKind::fixed:
      SetItemText(c.id, c.string ? *c.string : ReadRecordText(c.text, c.size));
      break;
    case TKind::button:
      break;
  }
}

// Flags come back as exactly 0 or 1, so a checked field that held 5 becomes 1. Static texts are
// written back too, including any change made through SetItemText.
void TDialog::TransferOut(const TControl& c) {
  switch (c.kind) {
    case TKind::check:
    case TKind::radio:
      *c.flag = IsChecked(c.id) ? 1 : 0;
      break;
    case TKind::edit:
    case TKind::fixed:
      if (c.string) *c.string = GetItemText(c.id);
      else WriteRecordText(c.text, c.size, GetItemText(c.id));
      break;
    case TKind::button:
      break;
  }
}
