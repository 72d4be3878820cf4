#pragma once
// A close-up's host that records what it is asked, and picture sets of flat colours.
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "view/closeup.h"
#include "view/pictures.h"

/// The main window as the close-up sees it: records what it is asked, and answers a redraw of
/// the organisms by drawing the segments it was given.
class TFakeHost : public TCloseUpHost {
 public:
  struct TSegment {
    int x, y;
    signed char code;
    unsigned char variant;
  };

  void InsertAtPoint(TPoint& c) override { Record("insert", c); }
  void DragAtPoint(TPoint& c, int cluster) override { Record("drag" + std::to_string(cluster), c); }
  void SelectAtPoint(TPoint& c) override { Record("select", c); }
  void GoToWatchedOrg(int redraw) override { calls.push_back("go" + std::to_string(redraw)); }
  void AdjustCloseUpFrame() override {}
  void ChooseCursor() override { ++cursorsChosen; }
  void ShowOrgsWithin(TRect block) override {
    shownBlocks.push_back(block);
    for (const TSegment& s : organism) win->SmartShowAtXY(s.x, s.y, s.code, s.variant);
  }
  TCloseUpMode CloseUpMode() override { return mode; }
  void SetCloseUpMode(TCloseUpMode m) override { mode = m; }
  const std::string& BaseDir() const override { return baseDir; }

  void Record(const std::string& what, const TPoint& c) {
    calls.push_back(what + " " + std::to_string(c.x) + "," + std::to_string(c.y));
  }

  TCloseUpMode mode = TCloseUpMode::Digital;
  std::string baseDir;
  TCloseUpWin* win = nullptr;
  std::vector<TSegment> organism;
  std::vector<std::string> calls;
  std::vector<TRect> shownBlocks;
  int cursorsChosen = 0;
};

/// Picture n of a set is one flat colour that tells the set and the number apart.
inline QRgb PictureColour(TPictureSet set, int n) { return set == TPictureSet::Default ? qRgb(n, 0, 200) : qRgb(n, 100, 0); }

inline void WritePictureSet(const std::filesystem::path& base, TPictureSet set) {
  std::filesystem::create_directories(base / PictureFolder(set));
  for (int n = 0; n < PICTURE_COUNT; ++n) {
    QImage picture(PICTURE_SIZE, PICTURE_SIZE, QImage::Format_RGB888);
    picture.fill(PictureColour(set, n));
    picture.save(QString::fromStdString(PicturePath(base.string(), set, n)), "BMP");
  }
}
