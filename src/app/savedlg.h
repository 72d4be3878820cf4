#pragma once
// The save dialog: the selected genome, the gene pool or the whole world, to disk.
#include <functional>
#include <string>

#include "files/options.h"
#include "platform/dialog.h"

class TExtWorld;
class TGenome;

// Buttons of the save dialog.
constexpr int ID_SAVE_GENOME = 108;
constexpr int ID_SAVE_AS_GENOME = 111;
constexpr int ID_SAVE_GENE_POOL = 107;
constexpr int ID_SAVE_AS_GENE_POOL = 103;
constexpr int ID_SAVE_WORLD = 104;
constexpr int ID_SAVE_AS_WORLD = 110;

/// Modal dialog "Save genetic information to disk" on the caller's save record. It writes
/// through the world and looks at the selected genome (null when none was selected); all three
/// must outlive it. A save that fails says so in a box captioned with the file's name.
class TSaveDlg : public TDialog {
 public:
  TSaveDlg(TPlatform& platform, TWindowHandle parent, TSaveOptionsBuffer* buffer, TExtWorld* world,
           const TGenome* selectedGenome);

  /// Set when the world's "Save Now" wrote the world.
  bool worldWritten = false;

 protected:
  virtual void CmSaveGenome();
  virtual void CmSaveAsGenome();
  virtual void CmSaveGenePool();
  virtual void CmSaveAsGenePool();
  virtual void CmSaveWorld();
  virtual void CmSaveAsWorld();
  virtual void CmHelp();

 private:
  /// A new name from the save file dialog into field `id`; false when none was chosen.
  bool ChooseName(int id, const char* filter, const char* ext);
  void WriteGenome();
  /// Writes by `save` to the name in field `id`, showing "Saving..." there meanwhile.
  bool SaveShowingProgress(int id, const std::function<bool(const std::string&)>& save);
  /// Says that `path` was not written, when `saved` is false; returns `saved`.
  bool Report(bool saved, const std::string& path);

  TPlatform& platform;
  TExtWorld* world;
  const TGenome* selected;
};
