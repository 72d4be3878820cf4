/*
 * Builds the Qt main window with its tool bar, menu bar and status bar, and hands the command
 * numbers of their actions to one callback. Buttons are laid out once; later resizes and screen
 * changes only spread spacer widths and glyph sizes anew. The actions_ map ties a command number
 * to its button, so that pressed states can be set from outside, and the speed control is the
 * second place to look. Closing is decided by the client.
 */
#include "app/bugframe.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <array>

#include "app/appconst.h"
#include "app/bugwin.h"
#include "app/commands.h"
#include "app/controlbar.h"
#include "app/glyphs.h"
#include "app/menubar.h"
#include "app/speedcontrol.h"

namespace {

constexpr int BAR_FONT_POINTS = 10;
/// Glyph sizes, largest first, that a narrow bar falls back on.
constexpr std::array<int, 3> GLYPH_PIXELS = {20, 16, 12};
/// Pixels the bar keeps free, so that rounding never pushes the last button into the overflow menu.
constexpr int BAR_SLACK = 4;
constexpr int FIELD_CHARS = 20;
constexpr int RATE_CHARS = 16;
constexpr const char* FIELD_TEXTS[3] = {"Climate", "Population", "Stopped  "};

QFont BarFont(const QWidget* w) {
  QFont font = w->font();
  font.setPointSize(BAR_FONT_POINTS);
  return font;
}

}  // namespace

// The order matters: speed_ comes first because Action falls back on it and BuildStatusBar places
// its field, and the tool bar fills actions_ before the menu bar gets its lookup. The body uses
// command_, since the parameter has been moved from.
TBugFrame::TBugFrame(int screenWidth, std::function<void(int)> command) : command_(std::move(command)) {
  setWindowTitle("orvel");
  speed_ = new TSpeedControl(*this, command_);
  BuildToolBar(screenWidth);
  BuildMenuBar(*this, [this](int id) { return Action(id); }, command_);
  BuildStatusBar();
}

void TBugFrame::BuildToolBar(int screenWidth) {
  bar_ = addToolBar("Commands");
  bar_->setMovable(false);
  bar_->setFont(BarFont(this));
  bar_->setIconSize(QSize(GLYPH_PIXELS[0], GLYPH_PIXELS[0]));
  bar_->layout()->setSpacing(0);
  // Without tracking, the bar would get moves only while a mouse button is held, and eventFilter
  // could not follow the pointer.
  bar_->setMouseTracking(true);
  bar_->installEventFilter(this);
  auto* runGroup = new QActionGroup(this);
  auto* insertGroup = new QActionGroup(this);
  for (const TBarItem& item : ControlBarLayout(screenWidth)) {
    if (item.kind == TBarItem::TKind::Spacer) {
      auto* spacer = new QWidget(bar_);
      spacer->setFixedWidth(item.value);
      bar_->addWidget(spacer);
      // Keeps the layout's width beside the widget, because FitToolBar shrinks the widget and
      // needs the original to grow it back.
      spacers_.push_back({spacer, item.value});
    } else if (item.kind == TBarItem::TKind::Separator) {
      bar_->addSeparator();
    } else {
      QAction* action = AddButton(bar_, item.value);
      const TCommandGroup group = FindCommand(item.value)->group;
      if (group == TCommandGroup::Run) runGroup->addAction(action);
      if (group == TCommandGroup::Insert) insertGroup->addAction(action);
    }
  }
  // Both ids must be among the layout's buttons, or operator[] would add a null action.
  actions_[CM_STOP]->setChecked(true);
  actions_[CM_INSERT_DEFAULT]->setChecked(true);
}

// Only the stored widths change here; FitToolBar applies them. Spacers are matched by position, so
// ControlBarLayout must give the same number of them, in the same order, for each width.
void TBugFrame::FollowScreenWidth(int screenWidth) {
  std::size_t i = 0;
  for (const TBarItem& item : ControlBarLayout(screenWidth))
    if (item.kind == TBarItem::TKind::Spacer) spacers_[i++].pixels = item.value;
  FitToolBar(width());
}

void TBugFrame::FitToolBar(int barWidth) {
  // The spacers spread the groups over the screen as far as there is room; a bar that would
  // overflow gives up spacer width first, then glyph size, so every button stays on it.
  int spacerTotal = 0;
  for (const TSpacer& s : spacers_) spacerTotal += s.pixels;
  // Starts from the largest glyphs each time, so a bar that has grown wider gets them back. The
  // smallest size is accepted even with negative room, so the loop ends in the return.
  for (int glyph : GLYPH_PIXELS) {
    bar_->setIconSize(QSize(glyph, glyph));
    int fixed = 0;
    for (QObject* child : bar_->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || w->isWindow() || w == bar_->findChild<QWidget*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly))
        continue;
      const bool spacer = std::any_of(spacers_.begin(), spacers_.end(), [w](const TSpacer& s) { return s.widget == w; });
      if (!spacer) fixed += w->sizeHint().width();
    }
    const QMargins margins = bar_->layout()->contentsMargins();
    const int room = barWidth - fixed - margins.left() - margins.right() - BAR_SLACK;
    if (room < 0 && glyph != GLYPH_PIXELS.back()) continue;
    // With spacers of 40 and 60 pixels and a room of 50, share is 0.5 and they become 20 and 30.
    // Enough room gives 1.0, negative room gives 0. The cast below rounds down, so rounding never
    // adds pixels.
    const double share = spacerTotal > room && spacerTotal > 0 ? std::max(room, 0) / double(spacerTotal) : 1.0;
    for (const TSpacer& s : spacers_) s.widget->setFixedWidth(static_cast<int>(s.pixels * share));
    return;
  }
}

void TBugFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitToolBar(event->size().width());
}

// The id must be in the command table, as info is used unchecked. Commands not marked as built get
// a disabled button, whose status tip eventFilter shows.
QAction* TBugFrame::AddButton(QToolBar* bar, int id) {
  const TCommandInfo* info = FindCommand(id);
  QAction* action = bar->addAction(CommandGlyph(id), info->hint);
  action->setStatusTip(info->hint);
  action->setToolTip(info->hint);
  action->setEnabled(info->built);
  const TCommandGroup group = info->group;
  action->setCheckable(group == TCommandGroup::Run || group == TCommandGroup::Insert);
  connect(action, &QAction::triggered, this, [this, id] { command_(id); });
  actions_[id] = action;
  return action;
}

void TBugFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setFont(BarFont(this));
  for (int f = 0; f < 3; ++f) {
    auto* label = new QLabel(FIELD_TEXTS[f], bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * FIELD_CHARS);
    // Permanent fields stay visible while a button's hint fills the rest of the bar.
    bar->addPermanentWidget(label);
    fields_[f] = label;
  }
  // Beyond the three fields of the run: the speed of play and how fast time ran.
  bar->addPermanentWidget(speed_->Field());
  auto* rate = new QLabel("0 moments/s", bar);
  rate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  rate->setMinimumWidth(rate->fontMetrics().averageCharWidth() * RATE_CHARS);
  bar->addPermanentWidget(rate);
  fields_[FIELD_RATE] = rate;
}

void TBugFrame::Place(int width, int height, int caption) { setGeometry(0, 0, width, height + caption); }

// QRect's bottom() is the last row inside, hence the steps of one: a bar at row 24 with height 30
// ends at row 53, and the free area starts at 54.
QRect TBugFrame::FreeArea() const {
  const QPoint topLeft = mapToGlobal(QPoint(0, bar_->geometry().bottom() + 1));
  const QPoint bottomRight = mapToGlobal(QPoint(width() - 1, statusBar()->geometry().top() - 1));
  return QRect(topLeft, bottomRight);
}

// setChecked does not emit triggered, so showing a button pressed does not run its command again.
// Unknown ids and buttons that cannot be checked are ignored.
void TBugFrame::PressButton(int id) {
  if (QAction* action = Action(id); action && action->isCheckable()) action->setChecked(true);
}

void TBugFrame::SetStatusField(int field, const std::string& text) {
  if (field >= 0 && field <= FIELD_RATE) fields_[field]->setText(QString::fromStdString(text));
}

void TBugFrame::UpdateStatusBar() { statusBar()->update(); }

QAction* TBugFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? speed_->Action(id) : it->second;
}

QString TBugFrame::StatusField(int field) const { return fields_[field]->text(); }

void TBugFrame::closeEvent(QCloseEvent* event) {
  if (client_ && !client_->CanClose()) event->ignore();
  else event->accept();
}

// The watched object is cast without a check, so this filter may be installed on tool bars only. A
// hint is sent when the pointer reaches another disabled button, not at each move over the same
// one.
bool TBugFrame::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  if (move || event->type() == QEvent::Leave) {
    const auto* bar = static_cast<QToolBar*>(watched);
    const QAction* action =
        move ? bar->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()) : nullptr;
    if (action && !action->isEnabled()) {
      if (action != disabledHint_) statusBar()->showMessage(action->statusTip());
      disabledHint_ = action;
    } else if (disabledHint_) {
      statusBar()->clearMessage();
      disabledHint_ = nullptr;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
