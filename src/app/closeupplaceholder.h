#pragma once
#include <QWidget>

#include "app/closeupview.h"

class TPlatform;

/// Stands in for the close-up window until its views exist: the window with its caption,
/// placement and cell geometry, so that the world window's close-up frame and the
/// main window's following work; it draws no cells.
class TCloseUpPlaceholder : public QWidget, public TCloseUpView {
 public:
  /// A window titled `title` on the left half of the screen, kept above `parent`.
  TCloseUpPlaceholder(TPlatform& platform, QWidget* parent, const char* title, const TWorldArray* array);

  TWindowHandle Handle() override { return this; }
  void ShowAtXY(int x, int y, signed char code) override;
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) override;
  void Repaint() override;
  TRect CalculateVisibleRect() override;
  void SetOrigin(int x, int y, int repaint) override;
  TCellSize Size() override;
  void Place() override;
  void ChangeArray(const TWorldArray* array) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPlatform& platform;
  const TWorldArray* pArray;
  int originX = 0;
  int originY = 0;
};
