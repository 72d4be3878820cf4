#pragma once
// The plots window: the world's history as curves that follow the run.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/statshistory.h"

class QChartView;
class QLabel;
class QRect;
class QTimer;
class TPlatform;
struct TFileFailure;

/// What the plots window asks of the main window.
class TPlotsHost {
 public:
  virtual ~TPlotsHost() = default;
  /// The world's history, brought up to date with the world: a reset or another world starts it
  /// afresh.
  virtual const TStatsHistory& History() = 0;
  /// The folder a save is first offered in.
  virtual const std::string& BaseDir() const = 0;
  /// A save failed: tell the user.
  virtual void SaveFailed(const TFileFailure& failure) = 0;
};

/// One curve: its name and the value it takes from a sample.
struct TCurve {
  std::string name;
  std::function<double(const TWorldSample&)> value;
  /// Drawn only once it has been other than 0 (a cause of death that happened).
  bool onlyOnceSeen = false;
};

/// A plot of the window and its curves.
struct TPlot {
  std::string title;
  std::vector<TCurve> curves;
  const char* valueFormat = "%.0f";  ///< of the value axis's labels
};

/// The plots, in the window's order: population, births and deaths (per 100 moments, each cause
/// of death once it happened), climate, generations, genome length, species.
std::vector<TPlot> WorldPlots();

/// What hovering shows of `sample`.
std::string SampleText(const TWorldSample& sample);

/// The samples a curve is drawn through: `points` as they are when they are no more than `most`
/// (and the first), else the first alone and the rest merged in groups of equal size, the last
/// group ending with the last point, so that no more than `most` + 1 remain.
std::vector<TWorldSample> DrawnSamples(const std::vector<TWorldSample>& points, std::size_t most);

/// A top-level window of plots, refreshed from the history once a second while shown. A curve is
/// drawn through at most DRAWN_POINTS points, each a merge of neighbouring samples as the history
/// merges them, since a plot is not much wider in pixels. The history belongs to the main window,
/// so it goes on while the window is hidden. "Save as CSV" writes the samples the curves are drawn
/// from, in the columns of orvel-sim run; "Save as PNG" a picture of the plots. The host and the
/// platform must outlive the window.
class TPlotsWin : public QWidget {
 public:
  static constexpr int REFRESH_MS = 1000;
  static constexpr std::size_t DRAWN_POINTS = 300;

  /// Titled "Plots", over the close-up's half of the screen, above the EEG window.
  TPlotsWin(TPlotsHost& host, TPlatform& platform, QWidget* parent);
  ~TPlotsWin() override;

  /// Takes in what the history gained since the last refresh.
  void Refresh();
  /// Shows the values of the sample nearest to `moment`.
  void HoverAt(double moment);
  /// What the hover line shows.
  std::string HoverText() const;
  /// Writes the points shown, in the columns of orvel-sim run; on failure tells the host.
  bool SaveCsv(const std::string& path);
  /// Writes a picture of the plots; on failure tells the host.
  bool SavePng(const std::string& path);
  /// Asks for a file name, then saves.
  void CmSaveCsv();
  void CmSavePng();
  /// Points of the history that the curves are drawn from.
  std::size_t PointsShown() const { return shown; }
  /// The plot views, in the order of WorldPlots.
  const std::vector<QChartView*>& Views() const { return views; }
  /// Places the window over the left half of `area`, above the EEG's place (see
  /// PlaceWatchingWindows).
  void Place(const QRect& area);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct TShownPlot;

  void Draw(const std::vector<TWorldSample>& drawn);
  QImage Picture();
  /// Asks for a name for a file of `filter` and `extension`, starting from "plots.<extension>".
  bool AskName(const char* filter, const char* extension, std::string& path);

  TPlotsHost& host;
  TPlatform& platform;
  std::vector<TShownPlot> plots;
  std::vector<QChartView*> views;
  QWidget* grid = nullptr;
  QLabel* hover = nullptr;
  std::unique_ptr<QTimer> refresh;
  uint64_t revision = ~0ull;
  std::size_t shown = 0;  ///< history points the curves were last drawn from
};
