#pragma once
// The neural net window: the watched organism's brain as a map of neurons and connections.
#include <string>
#include <vector>

#include "platform/canvaswindow.h"

class QRect;
class TNeuron;
class TNetStructure;
class TOrganism;

/// A text of the watched neuron's list and the window point of its top-left corner.
struct TNeuronText {
  int x;
  int y;
  std::string text;
};

/// The list below the map for neuron `number`: its number, genetic values, axons and dendrites.
std::vector<TNeuronText> WatchedNeuronTexts(const TNeuron& neuron, int number);

/// Every neuron a circle on a fixed grid, axons red and dendrites blue; the watched neuron is
/// black and its values are listed below the map. The mouse picks, marks, excites and inhibits
/// neurons. The main window owns the window and the structure, which must outlive it.
class TNetDlg : public TCanvasWindow {
 public:
  /// Titled "NET", where the world window stands.
  TNetDlg(TPlatform& platform, QWidget* parent, TNetStructure* structure);

  /// Draws the window now.
  virtual void SetupWindow();
  /// Clears the window and draws every neuron and connection.
  virtual void DrawBrainFromScratch();
  /// After the brain thought: the watched neuron again (by the next screen update).
  virtual void UpdateBrain();
  /// Draws neuron `number`, with its values when it is the watched one.
  virtual void ShowNeuron(int number);

  /// A new brain and organism to show; either may be null.
  void SetBrainAndOrg(TNeuron** brain, TOrganism* organism);
  /// The brain shown died: nothing is shown any more.
  void ShowBrainDeath();
  /// Makes neuron `number` (0: none) the watched one and marks it for the EEG.
  void SetWatchedNeuron(int number);
  /// Places the window where the world window stands in `area`, the area that the close-up and
  /// world windows share (see PlaceWatchingWindows).
  void Place(const QRect& area);

  TNetStructure* Structure() const { return pNetStructure; }

 protected:
  TNetDlg(TPlatform& platform, QWidget* parent, TNetStructure* structure, const std::string& title);

  void Paint() override;
  void FlushDrawing() override;
  void EvLButtonDown(unsigned int keys, QPoint point) override;
  void EvRButtonDown(unsigned int keys, QPoint point) override;
  void EvMouseMove(unsigned int keys, QPoint point) override;
  void EvRButtonDblClk(unsigned int keys, QPoint point) override;

  /// True when `point` lies within 4 pixels of neuron i's position on both axes.
  bool Hits(int i, QPoint point) const;
  /// Shows the motor key, then the sensory key, by turns shared by the brain windows.
  void ShowKey();

  TNetStructure* pNetStructure;

 private:
  void DrawConnections();
  void ShowTexts(TDC& dc, const std::vector<TNeuronText>& texts);

  /// The watched neuron's texts as they stand in the window; empty after it was cleared.
  std::vector<std::string> shownTexts;
};
