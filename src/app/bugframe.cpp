#include "app/bugframe.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include "app/appconst.h"
#include "app/bugwin.h"
#include "app/commands.h"
#include "app/controlbar.h"
#include "app/glyphs.h"

namespace {

constexpr int BAR_FONT_POINTS = 10;
constexpr int GLYPH_PIXELS = 20;
constexpr int FIELD_CHARS = 20;
constexpr const char* FIELD_TEXTS[3] = {"Climate", "Population", "Stopped  "};

QFont BarFont(const QWidget* w) {
  QFont font = w->font();
  font.setPointSize(BAR_FONT_POINTS);
  return font;
}

}  // namespace

TBugFrame::TBugFrame(int screenWidth, std::function<void(int)> command) : command_(std::move(command)) {
  setWindowTitle("orvel");
  BuildToolBar(screenWidth);
  BuildStatusBar();
}

void TBugFrame::BuildToolBar(int screenWidth) {
  QToolBar* bar = addToolBar("Commands");
  bar->setMovable(false);
  bar->setFont(BarFont(this));
  // The spacers share out what the buttons leave of the screen width: buttons and gaps stay
  // small enough for every group to fit, down to 1024 pixels.
  bar->setIconSize(QSize(GLYPH_PIXELS, GLYPH_PIXELS));
  bar->layout()->setSpacing(0);
  bar->setMouseTracking(true);
  bar->installEventFilter(this);
  auto* runGroup = new QActionGroup(this);
  auto* insertGroup = new QActionGroup(this);
  for (const TBarItem& item : ControlBarLayout(screenWidth)) {
    if (item.kind == TBarItem::TKind::Spacer) {
      auto* spacer = new QWidget(bar);
      spacer->setFixedWidth(item.value);
      bar->addWidget(spacer);
    } else if (item.kind == TBarItem::TKind::Separator) {
      bar->addSeparator();
    } else {
      QAction* action = AddButton(bar, item.value);
      const TCommandGroup group = FindCommand(item.value)->group;
      if (group == TCommandGroup::Run) runGroup->addAction(action);
      if (group == TCommandGroup::Insert) insertGroup->addAction(action);
    }
  }
  actions_[CM_STOP]->setChecked(true);
  actions_[CM_INSERT_DEFAULT]->setChecked(true);
}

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
}

void TBugFrame::Place(int width, int height, int caption) { setGeometry(0, 0, width, height + caption); }

void TBugFrame::PressButton(int id) {
  if (QAction* action = Action(id); action && action->isCheckable()) action->setChecked(true);
}

void TBugFrame::SetStatusField(int field, const std::string& text) {
  if (field >= 0 && field < 3) fields_[field]->setText(QString::fromStdString(text));
}

void TBugFrame::UpdateStatusBar() { statusBar()->update(); }

QAction* TBugFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QString TBugFrame::StatusField(int field) const { return fields_[field]->text(); }

void TBugFrame::closeEvent(QCloseEvent* event) {
  if (client_ && !client_->CanClose()) event->ignore();
  else event->accept();
}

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
