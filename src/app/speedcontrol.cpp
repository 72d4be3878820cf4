/*
 * Builds one checkable action per entry of PLAY_SPEEDS and, on demand, a combo box with the same
 * entries in the same order, so an index means the same speed in both. A choice in either place
 * ends in the action's triggered signal, which runs Choose; that brings the combo box in line and
 * passes the command number on.
 */
#include "app/speedcontrol.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QSignalBlocker>

#include "app/appconst.h"

std::string PlaySpeedText(unsigned int perSecond) {
  if (perSecond == 0) return "As fast as possible";
  return std::to_string(perSecond) + (perSecond == 1 ? " moment per second" : " moments per second");
}

TSpeedControl::TSpeedControl(QWidget& owner, std::function<void(int)> command)
    : QObject(&owner), owner_(owner), command_(std::move(command)) {
  auto* group = new QActionGroup(this);
  for (std::size_t i = 0; i < PLAY_SPEEDS.size(); ++i) {
    auto* action = new QAction(QString::fromStdString(PlaySpeedText(PLAY_SPEEDS[i])), group);
    action->setCheckable(true);
    action->setStatusTip("Speed of play; fast forward always runs as fast as possible");
    const int index = static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, index] { Choose(index); });
    actions_.push_back(action);
  }
  // setChecked emits toggled but not triggered, so no command goes out during construction.
  // front() needs PLAY_SPEEDS to hold at least one entry.
  actions_.front()->setChecked(true);
}

QAction* TSpeedControl::Action(int id) const {
  const int index = id - CM_PLAY_SPEED;
  return index >= 0 && index < static_cast<int>(actions_.size()) ? actions_[static_cast<std::size_t>(index)] : nullptr;
}

QComboBox* TSpeedControl::Field() {
  if (field_) return field_;
  field_ = new QComboBox(&owner_);
  for (const QAction* action : actions_) field_->addItem(action->text());
  field_->setToolTip(actions_.front()->statusTip());
  field_->setFocusPolicy(Qt::NoFocus);
  // activated comes from the user's choice only, so setCurrentIndex in Choose does not trigger the
  // action again.
  connect(field_, &QComboBox::activated, this, [this](int index) { actions_[static_cast<std::size_t>(index)]->trigger(); });
  return field_;
}

void TSpeedControl::Choose(int index) {
  if (field_) {
    const QSignalBlocker quiet(field_);
    field_->setCurrentIndex(index);
  }
  command_(CM_PLAY_SPEED + index);
}
