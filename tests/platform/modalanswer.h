#pragma once
// Answers the modal widget that a test opens, from inside that widget's own event loop.

#include <QApplication>
#include <QTimer>
#include <functional>

/// While alive, looks every 10 ms for an active modal widget of type W and hands it to `answer`
/// once; the modal loop started after this object was made is thus answered.
template <class W>
class TModalAnswer {
 public:
  explicit TModalAnswer(std::function<void(W&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  /// Whether a modal W was found and answered.
  bool Answered() const { return answered_; }

 private:
  void Look() {
    auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!modal || answered_) return;
    answered_ = true;
    answer_(*modal);
  }

  std::function<void(W&)> answer_;
  QTimer timer_;
  bool answered_ = false;
};
