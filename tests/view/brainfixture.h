#pragma once
// A small hand-built brain in a net structure, and brain windows of a fixed size and font on the
// scripted platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <QMouseEvent>
#include <QWindow>
#include <memory>

#include "body/neuron.h"
#include "platform/scriptedplatform.h"
#include "view/netstructure.h"

/// The fixed font of drawn texts, so that pixels do not follow the installed fonts.
inline QFont FixedTestFont() {
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  return font;
}

/// A brain of 400 neurons at their defaults, every one present, and a structure showing it.
class TBrainFixture : public ::testing::Test {
 protected:
  TBrainFixture() : structure(brain.Slots(), MAX_NEURON, nullptr) {}

  TNeuron& N(int n) { return *brain[n]; }

  /// Gives `window` its size and font, shows it and lets it paint.
  static void ShowSized(QWidget& window, int width, int height) {
    window.setFont(FixedTestFont());
    window.resize(width, height);
    window.show();
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
      QApplication::processEvents();
  }
  /// A press (or double click) of `button` at `at` with `keys` held.
  static void Mouse(QWidget& window, QEvent::Type type, Qt::MouseButton button, QPoint at,
                    Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, at, window.mapToGlobal(at), button, button == Qt::NoButton ? Qt::NoButton : button, keys);
    QApplication::sendEvent(&window, &event);
  }

  TScriptedPlatform platform;
  TBrain brain;
  TNetStructure structure;
};
