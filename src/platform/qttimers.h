#pragma once

#include <QObject>
#include <vector>

class TQtMessageProbe;
class TTimerSink;

/// The numbered timers of TQtPlatform, one Qt timer each, keyed by sink and number. A tick that
/// falls due while a run step pumps the loop is held by the probe and delivered after the step,
/// even if the step kills its timer meanwhile: a tick that has arrived is not taken back.
class TQtTimers : public QObject {
 public:
  /// `probe` frames each tick as a slice and holds ticks; it must outlive this object.
  explicit TQtTimers(TQtMessageProbe& probe);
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
  void Tick(TTimerSink& sink, unsigned int id);

  TQtMessageProbe& probe_;
  std::vector<TArmed> armed_;
};
