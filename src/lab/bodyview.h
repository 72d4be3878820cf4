#pragma once
// The designed body drawn cell by cell with the close-up's Graphic pictures.
#include <QImage>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "lab/bodylayout.h"
#include "view/pictures.h"

/// Draws body cells with the pictures of "<base>/defbmps"; a cell whose picture is missing shows
/// its digit instead. A body larger than the widget is scaled down to fit.
class TBodyView : public QWidget {
 public:
  TBodyView(const std::string& baseDir, QWidget* parent);

  void SetCells(std::vector<TBodyCell> cells);
  const std::vector<TBodyCell>& Cells() const { return cells; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// Picture n, loaded on first use; null image when it cannot be read.
  const QImage& Picture(int n);

  std::string baseDir;
  std::vector<TBodyCell> cells;
  std::array<QImage, PICTURE_COUNT> pictures;
  std::array<bool, PICTURE_COUNT> tried{};
};
