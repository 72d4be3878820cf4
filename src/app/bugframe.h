#pragma once
// The decorated frame around the main window: caption, tool bar and status bar.
#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

#include "app/appconst.h"
#include "app/mainframe.h"

class QAction;
class QLabel;
class TSpeedControl;
class TBugWin;

/// The program's main window on the screen, titled "orvel". It owns its bars; the client (the
/// main window's logic) is only looked at and is asked before the frame closes.
class TBugFrame : public QMainWindow, public TMainFrame {
 public:
  /// Bars laid out for a screen `screenWidth` pixels wide; every button calls `command`.
  TBugFrame(int screenWidth, std::function<void(int)> command);

  /// The client asked by CanClose before the frame closes; null closes at once.
  void SetClient(TBugWin* client) { client_ = client; }
  /// Places the frame over the whole screen of `width` by `height` client pixels plus `caption`.
  void Place(int width, int height, int caption);
  /// Spreads the tool-bar groups again for a screen now `screenWidth` pixels wide.
  void FollowScreenWidth(int screenWidth);
  /// The part of the screen between the frame's tool bar and its status bar, across the frame's
  /// width: where the display windows go.
  QRect FreeArea() const;

  TWindowHandle Handle() override { return this; }
  void PressButton(int id) override;
  void SetStatusField(int field, const std::string& text) override;
  void UpdateStatusBar() override;

  /// The button action of command `id`, or null.
  QAction* Action(int id) const;
  /// The text of status-bar field `field`.
  QString StatusField(int field) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// Shows the hints of disabled buttons, which get no hover of their own, as the pointer
  /// moves over the tool bar.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolBar(int screenWidth);
  void BuildStatusBar();
  /// Fits spacers and glyphs to a bar `barWidth` pixels wide.
  void FitToolBar(int barWidth);
  QAction* AddButton(QToolBar* bar, int id);

  /// A spacer and the width the screen's layout gives it.
  struct TSpacer {
    QWidget* widget;
    int pixels;
  };

  std::function<void(int)> command_;
  QToolBar* bar_ = nullptr;
  std::vector<TSpacer> spacers_;
  TBugWin* client_ = nullptr;
  std::map<int, QAction*> actions_;
  QLabel* fields_[FIELD_RATE + 1] = {};
  TSpeedControl* speed_ = nullptr;
  /// The disabled button whose hint the status bar shows, if any.
  const QAction* disabledHint_ = nullptr;
};
