#pragma once
// The status window of the selected organism: its figures as texts at fixed places.
#include <QWidget>
#include <string>
#include <vector>

class TExtWorld;
class TPlatform;

/// One text of the status window, with the top-left corner where it is drawn.
struct TStatusLine {
  int x;
  int y;
  std::string text;
};

/// The texts of the watched organism's status at their places, in the order they are drawn
/// (the dots of the body line, then the body over them); empty without a watched organism.
std::vector<TStatusLine> StatusLines(TExtWorld& world);

/// The caption: the watched organism's name, with "  [generation %i]" after a first generation.
std::string StatusCaption(TExtWorld& world);

/// The text of origin code `origin`.
const char* OriginText(int origin);

/// A window of its own titled "Status of Selected Organism", above the frame that parents it,
/// over the top of the close-up window (where the close-up starts, below the tool bar) and as wide.
/// It draws the lines it was last given.
class TStatusWin : public QWidget {
 public:
  /// `closeUp` gives the place; without it the window goes to the left below the tool bar.
  TStatusWin(QWidget* frame, TPlatform& platform, const QWidget* closeUp);

  /// Keeps `lines` and repaints with them.
  void SetLines(std::vector<TStatusLine> lines);
  const std::vector<TStatusLine>& Lines() const { return lines; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TStatusLine> lines;
};
