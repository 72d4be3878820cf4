#pragma once
// The EEG window: how the excitation of the watched brain's neurons changes from moment to moment.
#include <string>
#include <vector>

#include "view/netdlg.h"

/// Two displays, switched by a left click: traces of the marked neurons' excitation in their mark
/// colours (the watched neuron black), running left to right with a blank band ahead of the pen;
/// or bars of every neuron's excitation with a dot at its threshold. Shares the net window's
/// structure, brain and organism.
class TEEGWin : public TNetDlg {
 public:
  /// Titled "EEG", along the bottom of the close-up's half of the screen.
  TEEGWin(TPlatform& platform, QWidget* parent, TNetStructure* structure);

  /// Lays out the display for the client width and draws its box, then the brain.
  void DrawBrainFromScratch() override;
  /// One step of the display: the traces move on by 5 pixels.
  void UpdateBrain() override;
  /// Neuron `number`'s bar, or its part of the traces.
  void ShowNeuron(int number) override;
  /// Places the window along the bottom of the left half of `area` (see PlaceWatchingWindows).
  void Place(const QRect& area);

  int16_t barMode = 0;  ///< 1 bars, 0 traces

 protected:
  void FlushDrawing() override;
  void EvLButtonDown(unsigned int keys, QPoint point) override;
  void EvRButtonDown(unsigned int keys, QPoint point) override;
  void EvMouseMove(unsigned int keys, QPoint point) override;

 private:
  /// Whether neuron `number`'s turn blanks the band ahead of the pen.
  bool BlanksBand(int number) const;
  void BlankBand(TDC& dc);
  void Trace(TDC& dc, int number, int from, int to);
  void ShowBar(TDC& dc, int number, int excitation, int threshold);
  /// The traces' part of a whole update, drawing only for the neurons that draw anything.
  void UpdateTraces();
  /// Notes that the trace drew into columns left..right-1 between rows top and bottom.
  void Inked(int left, int right, int top, int bottom);
  void SetTitleFor(int watched);

  /// Per column of the trace box: the rows drawn since the band last blanked it (top > bottom:
  /// none), so the band only blanks what is not white already.
  struct TInk {
    int top;
    int bottom;
  };
  std::vector<TInk> ink;
  int titled = -1;  ///< the watched neuron the title names, -1 before any
  std::string title;
};
