#pragma once
// The status window of the mail exchange: rows of text drawn where the log channel puts them.
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/platform.h"

/// "Internet Connection Status (Debugging Version)": a tool window of the main frame that keeps
/// what was drawn on it, as a window of the old platform kept its painted text until it was drawn
/// over. Text is drawn opaque: a text's cell covers what stood under it.
class TExchangeStatusWin : public QWidget {
 public:
  /// At `geometry` (its client area), visible.
  TExchangeStatusWin(TWindowHandle parent, const QRect& geometry);

  /// Draws `text` with its cell's top left at (x, y).
  void TextOut(int x, int y, const std::string& text);

  struct TDrawn {
    int x;
    int y;
    std::string text;
  };
  /// Every text drawn, in order (for tests).
  const std::vector<TDrawn>& Drawn() const { return drawn; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage canvas;
  std::vector<TDrawn> drawn;
};
