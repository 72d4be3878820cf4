#pragma once
// A main window on a scripted platform, a fake frame and a fresh base directory.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bugwin.h"
#include "app/mainframe.h"
#include "files/extworld.h"
#include "platform/platformconst.h"
#include "platform/scriptedplatform.h"
#include "sim/org.h"

/// The whole file at `path`, or nothing.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The frame as the main window sees it: records presses and status fields.
class TFakeFrame : public TMainFrame {
 public:
  TWindowHandle Handle() override { return &window; }
  void PressButton(int id) override { pressed.push_back(id); }
  void SetStatusField(int field, const std::string& text) override { fields[field] = text; }
  void UpdateStatusBar() override {}

  QWidget window;
  std::vector<int> pressed;
  std::map<int, std::string> fields;
};

/// Screen metrics of a small screen: a world of 192 x 192 cells.
constexpr int TEST_SCREEN_WIDTH = 400;
constexpr int TEST_SCREEN_HEIGHT = 400;
constexpr int TEST_WORLD_SIDE = TEST_SCREEN_WIDTH / 2 - 2 * 4;

class TAppFixture : public ::testing::Test {
 protected:
  TAppFixture() {
    static int serial = 0;
    base = std::filesystem::temp_directory_path() /
           ("orvel_app_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "protectd");
    std::filesystem::create_directories(base / "hyper");
    platform.SetMetric(SM_CXFULLSCREEN, TEST_SCREEN_WIDTH);
    platform.SetMetric(SM_CYFULLSCREEN, TEST_SCREEN_HEIGHT);
    platform.SetMetric(SM_CYCAPTION, 20);
    platform.SetMetric(SM_CXFRAME, 4);
    platform.SetMetric(SM_CYFRAME, 4);
  }
  ~TAppFixture() override {
    win.reset();
    std::filesystem::remove_all(base);
  }

  std::string Path(const std::string& relative) const { return (base / relative).string(); }

  /// Writes the standard genome to `relative`.
  void WriteStandardGenome(const std::string& relative) {
    TExtWorld scratch(10, 10);
    ASSERT_EQ(1, scratch.SaveToFile(scratch.MakeStandardGenome().get(), Path(relative)));
  }

  /// Builds and sets up the main window, answering every box with its default.
  void Start() {
    win = std::make_unique<TBugWin>(platform, frame, base.string());
    win->SetupWindow();
  }

  /// Texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const TShownBox& b : platform.Boxes()) texts.push_back(b.text);
    return texts;
  }

  /// A spore of the standard genome at (x, y).
  TOrganism* PlaceStandardSpore(int x, int y) {
    auto genome = win->World().MakeStandardGenome();
    return win->World().MakeNewSporeFromGenome(genome.get(), TPoint(x, y));
  }

  int Population() { return win->World().GetPopulation(); }

  std::filesystem::path base;
  TScriptedPlatform platform;
  TFakeFrame frame;
  std::unique_ptr<TBugWin> win;
};
