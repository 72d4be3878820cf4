#pragma once

#include <QObject>
#include <vector>

class TQtInputProbe;
class TTimerSink;

/// The numbered timers of TQtPlatform, one Qt timer each, keyed by sink and number.
class TQtTimers : public QObject {
 public:
  /// `probe` starts a new slice before each timer message; it must outlive this object.
  explicit TQtTimers(TQtInputProbe& probe);
  ~TQtTimers() override;
  /// Arms timer `id` of `sink`, replacing one that is armed.
  void Set(TTimerSink& sink, unsigned int id, unsigned int ms, bool once);
  /// Removes timer `id` of `sink` if it is armed.
  void Kill(TTimerSink& sink, unsigned int id);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  struct TArmed {
    TTimerSink* sink;
    unsigned int id;
    bool once;
    int qtId;
  };

  TQtInputProbe& probe_;
  std::vector<TArmed> armed_;
};
