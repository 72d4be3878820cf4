#pragma once
// What the main window asks of the frame around it.
#include <string>

#include "platform/platform.h"

/// The decorated frame: its caption, tool bar and status bar. The main window only looks at it.
class TMainFrame {
 public:
  virtual ~TMainFrame() = default;
  /// The frame's platform window: captions and the parent of message boxes and dialogs.
  virtual TWindowHandle Handle() = 0;
  /// Shows button `id` pressed; in an exclusive group the others come up.
  virtual void PressButton(int id) = 0;
  /// Sets status-bar field FIELD_CLIMATE, FIELD_POPULATION or FIELD_STATUS.
  virtual void SetStatusField(int field, const std::string& text) = 0;
  /// Repaints the status bar now.
  virtual void UpdateStatusBar() = 0;
};
