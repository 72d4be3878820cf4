/*
 * Shows the recorded samples of a world as charts in a scrolling grid and saves them as CSV or
 * PNG. WorldPlots describes the charts as data, with a function per curve that turns a sample into
 * a number, and the constructor builds the widgets from that once. While the window is shown a
 * timer calls Refresh, which thins a changed history with DrawnSamples and hands it to Draw.
 * Hovering and the CSV file read the full history instead, so thinning does not affect them.
 */
#include "view/plotswin.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "files/textio.h"
#include "platform/formattext.h"
#include "platform/outerplace.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/deathcause.h"
#include "view/watchplacement.h"

namespace {

constexpr int PLOT_COLUMNS = 2;
// A count of 3 over a span of 50 moments is drawn as 6. A span of 0 gives 0 instead of a division
// by zero.
constexpr double PER_MOMENTS = 100;  // births and deaths are drawn per this many moments
constexpr std::size_t PATH_CHARS = 4096;

/// A count over a sample's span, per 100 moments.
double PerHundred(double count, const TWorldSample& s) { return s.span ? count * PER_MOMENTS / s.span : 0; }

// Adds up the counters from 1 on. Index 0 is left out here as it is in the curves and the texts,
// so the total matches its parts.
double Deaths(const TWorldSample& s) {
  double all = 0;
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause) all += s.deaths[cause];
  return all;
}

// Names a cause for the legends and for SampleText. A text that another cause has as well gets the
// cause's number in brackets, so that the two can be told apart.
std::string CauseName(int cause) {
  if (cause == OTHER_DEATHS) return "other deaths";
  std::string name = DeathCauseText(static_cast<unsigned char>(cause));
  // Two causes share the text "starved".
  for (int other = 1; other <= LAST_DEATH_CAUSE; ++other)
    if (other != cause && name == DeathCauseText(static_cast<unsigned char>(other))) return name + " (" + std::to_string(cause) + ")";
  return name;
}

constexpr int X_TICKS = 3;
constexpr int Y_TICKS = 4;
// Below this a plot's legend and axes leave its labels no room: the plots scroll instead.
constexpr int PLOT_MIN_HEIGHT = 170;
constexpr int SMALL_TEXT = 8;  // points, for the axes and the legends
constexpr int CHART_MARGIN = 2;

QFont SmallFont() {
  QFont font;
  font.setPointSize(SMALL_TEXT);
  return font;
}

/// A plain chart: little margin, a legend only where there is more than one curve.
QChart* MakeChart(const TPlot& plot) {
  // Made without a parent: the view that it is put into takes ownership.
  auto* chart = new QChart;
  chart->setTitle(QString::fromStdString(plot.title));
  QFont title = SmallFont();
  title.setBold(true);
  chart->setTitleFont(title);
  chart->setMargins(QMargins(CHART_MARGIN, CHART_MARGIN, CHART_MARGIN, CHART_MARGIN));
  chart->setBackgroundRoundness(0);
  // Many names side by side below a plot are cut short: they stand in a column beside it.
  chart->legend()->setAlignment(plot.curves.size() > 2 ? Qt::AlignRight : Qt::AlignBottom);
  // A name that is still cut short can be read in full in its tooltip.
  chart->legend()->setShowToolTips(true);
  chart->legend()->setFont(SmallFont());
  chart->legend()->setVisible(plot.curves.size() > 1);
  return chart;
}

// The chart owns the axis once addAxis has been called with it.
QValueAxis* MakeAxis(const char* format, int ticks) {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(format);
  axis->setLabelsFont(SmallFont());
  axis->setTickCount(ticks);
  return axis;
}

/// A plot view that reports the moment under the pointer.
class THoverView : public QChartView {
 public:
  THoverView(QChart* chart, std::function<void(double)> hovered) : QChartView(chart), hovered(std::move(hovered)) {
    // Qt by default reports moves only while a button is held; here pointing alone has to be
    // enough.
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    // Only x is passed on. It is the moment in every plot, so one handler serves them all.
    hovered(chart()->mapToValue(event->position()).x());
    QChartView::mouseMoveEvent(event);
  }

 private:
  std::function<void(double)> hovered;
};

}  // namespace

std::vector<TPlot> WorldPlots() {
  using S = const TWorldSample&;
  TPlot deaths{"Births and deaths per 100 moments",
               {{"asexual births", [](S s) { return PerHundred(s.asexualBirths, s); }},
                {"sexual births", [](S s) { return PerHundred(s.sexualBirths, s); }},
                {"deaths", [](S s) { return PerHundred(Deaths(s), s); }}},
               "%.1f"};
  // Each cause gets a curve that stays out of the chart until it has a value other than 0, which
  // keeps the legend short. The function copies the cause number because it outlives the loop.
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause)
    deaths.curves.push_back({CauseName(cause), [cause](S s) { return PerHundred(s.deaths[cause], s); }, true});
  // The order here is the order in the grid, two plots to a row: population stands beside births
  // and deaths.
  return {
      {"Population",
       {{"population", [](S s) { return double(s.population); }},
        {"spores", [](S s) { return double(s.spores); }},
        {"juveniles", [](S s) { return double(s.juveniles); }},
        {"adults", [](S s) { return double(s.adults); }},
        {"target population", [](S s) { return double(s.targetPopulation); }}}},
      deaths,
      {"Climate", {{"climate", [](S s) { return double(s.climate); }}}},
      {"Generation",
       {{"mean generation", [](S s) { return s.meanGeneration; }},
        {"maximum generation", [](S s) { return double(s.maxGeneration); }}},
       "%.1f"},
      {"Genome length", {{"mean genome length", [](S s) { return s.meanGenomeLength; }}}},
      {"Species", {{"species", [](S s) { return double(s.species); }}}},
  };
}

std::string SampleText(const TWorldSample& s) {
  std::string deaths;
  // Causes without deaths are left out, and with no deaths at all the brackets go too.
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause)
    if (s.deaths[cause]) deaths += (deaths.empty() ? "" : ", ") + CauseName(cause) + " " + std::to_string(s.deaths[cause]);
  // Births and deaths are plain counts over the sample's span here, not the rates per 100 moments
  // that the plots draw.
  std::string text = FormatText("Moment %u (over %u moments): population %d (spores %d, juveniles %d, adults %d), target %d, "
                            "climate %d; births %u asexual, %u sexual; deaths %.0f",
                            s.moment, s.span, s.population, s.spores, s.juveniles, s.adults, s.targetPopulation,
                            s.climate, s.asexualBirths, s.sexualBirths, Deaths(s));
  if (!deaths.empty()) text += " (" + deaths + ")";
  return text + FormatText("; generation %.2f mean, %d maximum; genome length %.2f; species %d", s.meanGeneration,
                       s.maxGeneration, s.meanGenomeLength, s.species);
}

/// A plot as shown: its chart, axes and one series per curve drawn (null until drawn).
struct TPlotsWin::TShownPlot {
  TPlot plot;
  // These pointers do not own anything: a view owns its chart, and the chart owns its axes and
  // series.
  QChart* chart = nullptr;
  QValueAxis* x = nullptr;
  QValueAxis* y = nullptr;
  // Runs parallel to plot.curves: entry c is null until Draw first adds curve c, and is reused
  // from then on.
  std::vector<QLineSeries*> series;
};

TPlotsWin::TPlotsWin(TPlotsHost& hostRef, TPlatform& platformRef, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      host(hostRef), platform(platformRef), refresh(std::make_unique<QTimer>()) {
  platform.SetWindowText(this, "Plots");
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* csv = new QPushButton("Save as CSV");
  auto* png = new QPushButton("Save as PNG");
  QObject::connect(csv, &QPushButton::clicked, [this] { CmSaveCsv(); });
  QObject::connect(png, &QPushButton::clicked, [this] { CmSavePng(); });
  buttons->addWidget(csv);
  buttons->addWidget(png);
  buttons->addStretch();
  layout->addLayout(buttons);

  // The plots stand in a widget of their own, so that they scroll together and Picture can grab
  // them all, also the rows scrolled out of sight.
  grid = new QWidget;
  auto* plotsLayout = new QGridLayout(grid);
  plotsLayout->setContentsMargins(0, 0, 0, 0);
  // The returned vector lives until the loop ends, so its plots can be moved from.
  for (TPlot& plot : WorldPlots()) {
    TShownPlot shownPlot;
    shownPlot.plot = std::move(plot);
    shownPlot.chart = MakeChart(shownPlot.plot);
    shownPlot.x = MakeAxis("%.0f", X_TICKS);
    shownPlot.y = MakeAxis(shownPlot.plot.valueFormat, Y_TICKS);
    shownPlot.chart->addAxis(shownPlot.x, Qt::AlignBottom);
    shownPlot.chart->addAxis(shownPlot.y, Qt::AlignLeft);
    shownPlot.series.assign(shownPlot.plot.curves.size(), nullptr);
    auto* view = new THoverView(shownPlot.chart, [this](double moment) { HoverAt(moment); });
    view->setMinimumHeight(PLOT_MIN_HEIGHT);
    // The number of views so far is this plot's index: index 2 goes to row 1, column 0.
    const int index = static_cast<int>(views.size());
    plotsLayout->addWidget(view, index / PLOT_COLUMNS, index % PLOT_COLUMNS);
    views.push_back(view);
    plots.push_back(std::move(shownPlot));
  }
  auto* scroll = new QScrollArea;
  scroll->setWidget(grid);
  // The grid follows the window's size, so the plots grow with it; the rows scroll only when their
  // minimum heights no longer fit.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scroll, 1);
  hover = new QLabel("Point at a plot to read the figures of a moment.");
  hover->setWordWrap(true);
  layout->addWidget(hover);

  refresh->setInterval(REFRESH_MS);
  QObject::connect(refresh.get(), &QTimer::timeout, [this] { Refresh(); });
  Place(SharedScreenArea(platform));
}

// Defined here because destroying the plots needs the complete TShownPlot, which only this file
// has.
TPlotsWin::~TPlotsWin() = default;

void TPlotsWin::Place(const QRect& area) { PlaceOuter(*this, PlaceWatchingWindows(area).plots); }

void TPlotsWin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Forgets what was drawn last, so that the Refresh below draws even when the history has not
  // changed since the window was hidden.
  shown = 0;
  revision = ~0ull;
  Refresh();
  refresh->start();
}

void TPlotsWin::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  refresh->stop();
}

// --- following the history ---

std::vector<TWorldSample> DrawnSamples(const std::vector<TWorldSample>& points, std::size_t most) {
  // The first point stays alone and the rest are merged, so up to most + 1 samples come out.
  // Raising 0 to 1 keeps the divisions below valid.
  most = std::max<std::size_t>(most, 1);
  if (points.size() <= most + 1) return points;
  const std::size_t rest = points.size() - 1;
  // Rounded up, so that there are at most `most` full groups: 11 points with most = 4 leave a rest
  // of 10 and groups of (10 + 3) / 4 = 3.
  const std::size_t group = (rest + most - 1) / most;
  std::vector<TWorldSample> drawn{points.front()};
  // Groups are counted back from the last point, so the newest figures are always drawn.
  const std::size_t firstGroup = 1 + rest % group;
  // Points that do not fill a group are merged at the front. With 11 points in groups of 3, 10 % 3
  // = 1 is left over: point 1 stands alone and full groups start at 2, 5 and 8, which gives 5
  // samples in all.
  if (firstGroup > 1) drawn.push_back(points[1]);
  for (std::size_t i = 2; i < firstGroup; ++i) drawn.back() = MergeSamples(drawn.back(), points[i]);
  for (std::size_t i = firstGroup; i < points.size(); ++i) {
    if ((i - firstGroup) % group == 0) drawn.push_back(points[i]);
    else drawn.back() = MergeSamples(drawn.back(), points[i]);
  }
  return drawn;
}

void TPlotsWin::Refresh() {
  // Nothing is drawn for a hidden window: it draws what there is when it is shown.
  if (!isVisible()) return;
  const TStatsHistory& history = host.History();
  // Both the revision and the number of points have to match what was drawn; otherwise the charts
  // are filled again.
  if (history.Revision() == revision && history.Points().size() == shown) return;
  revision = history.Revision();
  shown = history.Points().size();
  Draw(DrawnSamples(history.Points(), DRAWN_POINTS));
}

void TPlotsWin::Draw(const std::vector<TWorldSample>& drawn) {
  const double first = drawn.empty() ? 0 : drawn.front().moment;
  // The x range is at least one moment wide: a single sample at moment 500 gives 500 to 501, and
  // an empty history gives 0 to 1.
  const double last = drawn.empty() ? 1 : std::max<double>(drawn.back().moment, first + 1);
  for (TShownPlot& p : plots) {
    // The y range starts as 0 to 1 and only widens, so a plot of zeros still has a height and
    // negative values fit in.
    double low = 0;
    double high = 1;
    for (std::size_t c = 0; c < p.plot.curves.size(); ++c) {
      const TCurve& curve = p.plot.curves[c];
      QList<QPointF> values;
      values.reserve(static_cast<qsizetype>(drawn.size()));
      bool seen = false;
      for (const TWorldSample& s : drawn) {
        const double v = curve.value(s);
        seen = seen || v != 0;
        low = std::min(low, v);
        high = std::max(high, v);
        values.append(QPointF(s.moment, v));
      }
      // A reference, so that a series made below is stored for the next drawing.
      QLineSeries*& series = p.series[c];
      // A curve skipped here held only zeros and so did not widen the range. Once its series
      // exists it is kept and updated, even if thinning or new data leave only zeros.
      if (!series && curve.onlyOnceSeen && !seen) continue;
      if (!series) {
        series = new QLineSeries;
        series->setName(QString::fromStdString(curve.name));
        p.chart->addSeries(series);
        // A thin pen is drawn as it is; a wider one is stroked, which costs many times more.
        QPen pen = series->pen();
        pen.setWidth(1);
        pen.setCosmetic(true);
        series->setPen(pen);
        // Qt attaches an axis only when the series and the axis are both in the chart, so
        // addSeries has to come first; the axes were added in the constructor.
        series->attachAxis(p.x);
        series->attachAxis(p.y);
      }
      // Replaces all points in one step, which makes the chart update once instead of for each
      // point.
      series->replace(values);
    }
    p.x->setRange(first, last);
    p.y->setRange(low, high);
    // Round ticks read more easily than the exact extremes.
    p.y->applyNiceNumbers();
  }
}

// --- hover ---

void TPlotsWin::HoverAt(double moment) {
  const auto& points = host.History().Points();
  if (points.empty()) return;
  // The binary search needs the points in order of moment. It finds the first one at or after the
  // pointer.
  const auto after = std::lower_bound(points.begin(), points.end(), moment,
                                      [](const TWorldSample& s, double m) { return s.moment < m; });
  auto nearest = after == points.end() ? points.end() - 1 : after;
  // Between points at 100 and 200, moment 140 picks 100 (40 against 60), and 150 picks 200, since
  // a tie goes to the later one. Beyond either end the first or last point is taken.
  if (after != points.begin() && after != points.end() && moment - (after - 1)->moment < after->moment - moment)
    nearest = after - 1;
  hover->setText(QString::fromStdString(SampleText(*nearest)));
}

std::string TPlotsWin::HoverText() const { return hover->text().toStdString(); }

// --- saving ---

bool TPlotsWin::SaveCsv(const std::string& path) {
  std::string bytes = StatsCsvHeader() + "\n";
  for (const TWorldSample& s : host.History().Points()) bytes += StatsCsvLine(s) + "\n";
  TFileFailure failure;
  if (WriteFileAtomically(path, bytes, &failure)) return true;
  // The failure is reported here, so callers can ignore the result, as the button handlers do.
  host.SaveFailed(failure);
  return false;
}

QImage TPlotsWin::Picture() { return grid->grab().toImage(); }

bool TPlotsWin::SavePng(const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  TFileFailure failure;
  // The picture is encoded in memory first; if that fails, the write is not tried and the path is
  // left alone.
  if (Picture().save(&buffer, "PNG") && WriteFileAtomically(path, png.toStdString(), &failure)) return true;
  // A reason given by the write is kept. When there is none, as after a failed encoding, one is
  // filled in so that the host has something to report.
  if (!failure.Failed()) failure = TFileFailure{TFileProblem::CannotWrite, path, "the picture could not be made", 0};
  host.SaveFailed(failure);
  return false;
}

// `path` goes in as the suggested name, plots.csv or plots.png in the base directory. The result
// is true only when the dialog ends with OK.
bool TPlotsWin::AskName(const char* filter, const char* extension, std::string& path) {
  path = (std::filesystem::path(host.BaseDir()) / (std::string("plots.") + extension)).string();
  return platform.GetSaveFileName(this, filter, extension, path, PATH_CHARS) == IDOK;
}

void TPlotsWin::CmSaveCsv() {
  Refresh();
  std::string path;
  if (AskName("CSV files (*.csv)|*.csv", "csv", path)) SaveCsv(path);
}

void TPlotsWin::CmSavePng() {
  // The picture shows what was drawn last, which can be older than the history by up to a timer
  // interval, so the charts are brought up to date first.
  Refresh();
  std::string path;
  if (AskName("PNG pictures (*.png)|*.png", "png", path)) SavePng(path);
}
