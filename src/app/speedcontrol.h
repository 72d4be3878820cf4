#pragma once
// The speed of play, as the frame offers it: a choice in the Run menu and in the status bar.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QWidget;

/// The words of a speed of play: "As fast as possible", "1 moment per second", "10 moments per
/// second", ...
std::string PlaySpeedText(unsigned int perSecond);

/// The speeds of PLAY_SPEEDS as one exclusive group of checkable actions (command
/// CM_PLAY_SPEED + index each, the first checked) for the menu, and a field of the status bar
/// that shows and makes the same choice. Both call `command` with the chosen action's number.
class TSpeedControl : public QObject {
 public:
  TSpeedControl(QWidget& owner, std::function<void(int)> command);
  /// The action of command `id`, or null when `id` is no speed of play.
  QAction* Action(int id) const;
  /// The status-bar field, made on first use and owned by the widget it is added to.
  QComboBox* Field();

 private:
  void Choose(int index);

  QWidget& owner_;
  std::function<void(int)> command_;
  std::vector<QAction*> actions_;
  QComboBox* field_ = nullptr;
};
