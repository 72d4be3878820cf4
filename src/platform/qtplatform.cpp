/*
 * Carries out the shell's window, dialog, timer and message calls with Qt Widgets, turning the
 * shell's numbers into Qt values and Qt's answers back into result codes. Boxes and file dialogs
 * are built for one call, run modally and then discarded. Timers and sockets go to helpers that
 * share one message probe with PeekMessage and WaitMessage, so that what arrives during a run step
 * is held in one queue. Cursor numbers are looked up in a map filled through DefineCursor.
 */
#include "platform/qtplatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/filefilter.h"
#include "platform/platformconst.h"
#include "platform/qtsocketlayer.h"
#include "platform/qttimers.h"

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

/// Room a title bar takes beside its caption: the window's icon, three buttons and margins.
constexpr int TITLE_BAR_DECORATION = 120;

QMessageBox::StandardButtons ButtonsOf(int set) {
  if (set == MB_OKCANCEL) return QMessageBox::Ok | QMessageBox::Cancel;
  if (set == MB_YESNOCANCEL) return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  return QMessageBox::Ok;
}

// A box closed without a listed button answers OK when OK was the only choice and Cancel
// otherwise, so a dismissed question is not taken for Yes or No.
int ResultOf(QMessageBox::StandardButton button, int set) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return set == MB_OK ? IDOK : IDCANCEL;
  }
}

// The primary screen's work area, without the panels the desktop reserves; an empty rectangle when
// there is no screen.
QRect FullScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// A style may report a width of 0; FALLBACK_FRAME then stands in, so callers get a positive width.
int FrameWidth() {
  const int frame = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return frame > 0 ? frame : FALLBACK_FRAME;
}

}  // namespace

// Both helpers get probe_, which the class declares before them: it is built first and destroyed
// last. Moving it below them in the class would hand them an object not yet constructed.
TQtPlatform::TQtPlatform()
    : timers_(std::make_unique<TQtTimers>(probe_)), sockets_(std::make_unique<TQtSocketLayer>(&probe_)) {
  clock_.start();
}

TQtPlatform::~TQtPlatform() = default;

TSocketLayer& TQtPlatform::Sockets() { return *sockets_; }

int TQtPlatform::MessageBox(TWindowHandle parent, const std::string& text, const std::string& caption,
                            int buttons) {
  QMessageBox box(parent);
  box.setWindowTitle(ToQt(caption.empty() ? std::string(DEFAULT_BOX_CAPTION) : caption));
  box.setText(ToQt(text));
  box.setStandardButtons(ButtonsOf(buttons));
  // Escape and the window's close button then count as Cancel; a box with OK alone has no such
  // button to name.
  if (buttons != MB_OK) box.setEscapeButton(QMessageBox::Cancel);
  // A window manager elides a caption its title bar has no room for: a short box is made wide
  // enough for its caption beside the bar's icon and buttons.
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TITLE_BAR_DECORATION;
  // An empty row across all columns forces the width: a caption 200 pixels wide asks for 320. The
  // grid takes ownership of the spacer.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
  box.exec();
  return ResultOf(box.standardButton(box.clickedButton()), buttons);
}

void TQtPlatform::MessageBeep() { QApplication::beep(); }

void TQtPlatform::SetWindowText(TWindowHandle w, const std::string& text) {
  if (w) w->setWindowTitle(ToQt(text));
}

void TQtPlatform::InvalidateRect(TWindowHandle w) {
  if (w) w->update();
}

void TQtPlatform::UpdateWindow(TWindowHandle w) {
  if (w && w->isVisible()) w->repaint();
}

void TQtPlatform::SetCursor(TWindowHandle w, int cursor) {
  if (w) w->setCursor(CursorFor(cursor));
  else SetAppCursor(cursor);
}

int TQtPlatform::GetSystemMetrics(int index) {
  const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  switch (index) {
    case SM_CXFULLSCREEN: return FullScreen().width();
    // Only the height loses the caption: a work area of 1920 by 1040 with a caption of 24 gives
    // 1920 and 1016.
    case SM_CYFULLSCREEN: return FullScreen().height() - caption;
    case SM_CYCAPTION: return caption;
    case SM_CXFRAME:
    case SM_CYFRAME: return FrameWidth();
    default: return 0;
  }
}

void TQtPlatform::SetTimer(TTimerSink& sink, unsigned int id, unsigned int ms) {
  timers_->Set(sink, id, ms, false);
}

void TQtPlatform::SetOneShotTimer(TTimerSink& sink, unsigned int id, unsigned int ms) {
  timers_->Set(sink, id, ms, true);
}

void TQtPlatform::KillTimer(TTimerSink& sink, unsigned int id) { timers_->Kill(sink, id); }

// May run the event loop for a moment, so paint handlers can be called from within this test.
bool TQtPlatform::PeekMessage() { return probe_.PeekMessage(); }

void TQtPlatform::WaitMessage(unsigned int ms) { probe_.Wait(ms); }

unsigned long TQtPlatform::GetTickCount() { return static_cast<unsigned long>(clock_.elapsed()); }

int TQtPlatform::GetOpenFileName(TWindowHandle parent, const std::string& filter,
                                 const std::string& defaultExt, std::string& path,
                                 std::size_t maxLength) {
  return FileDialog(false, parent, filter, defaultExt, path, maxLength);
}

int TQtPlatform::GetSaveFileName(TWindowHandle parent, const std::string& filter,
                                 const std::string& defaultExt, std::string& path,
                                 std::size_t maxLength) {
  return FileDialog(true, parent, filter, defaultExt, path, maxLength);
}

int TQtPlatform::ExecDialog(TDialog& dialog) { return dialog.Execute(); }

void TQtPlatform::DefineCursor(int cursor, const QCursor& shape) { cursors_[cursor] = shape; }

// IDC_WAIT is settled before the map is asked, so defining a shape for that number changes
// nothing.
QCursor TQtPlatform::CursorFor(int cursor) const {
  if (cursor == IDC_WAIT) return QCursor(Qt::WaitCursor);
  const auto it = cursors_.find(cursor);
  return it != cursors_.end() ? it->second : QCursor(Qt::ArrowCursor);
}

// A second hourglass changes the override in place instead of stacking another, so a single
// IDC_ARROW ends it.
void TQtPlatform::SetAppCursor(int cursor) {
  const bool overridden = QGuiApplication::overrideCursor() != nullptr;
  if (cursor == IDC_ARROW) {
    // Undo every override, so that unbalanced hourglass calls cannot leave one behind.
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  } else if (overridden) {
    QGuiApplication::changeOverrideCursor(CursorFor(cursor));
  } else {
    QGuiApplication::setOverrideCursor(CursorFor(cursor));
  }
}

int TQtPlatform::FileDialog(bool save, TWindowHandle parent, const std::string& filter,
                            const std::string& defaultExt, std::string& path, std::size_t maxLength) {
  // Qt's own dialog behaves the same on every desktop and without one.
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(ToQt(QtFileFilter(filter)));
  dialog.setDefaultSuffix(ToQt(defaultExt));
  if (!path.empty()) dialog.selectFile(ToQt(path));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  const QString chosen = dialog.selectedFiles().first();
  const std::string name = chosen.toStdString();
  // The length counts UTF-8 bytes and must stay below the limit: with maxLength 80 a name of 79
  // bytes passes and one of 80 fails. path keeps its old value on this and the other early
  // returns.
  if (name.size() >= maxLength) return IDFILEERROR;
  if (save && !QFileInfo(chosen).absoluteDir().exists()) return IDFILEERROR;
  path = name;
  return IDOK;
}
