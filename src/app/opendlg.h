#pragma once
// The open dialog: a genome for the disk insert mode, a gene pool to repopulate from, a world.
#include <functional>
#include <string>

#include "files/options.h"
#include "platform/dialog.h"

class TExtWorld;

// Buttons and fields of the open dialog.
constexpr int ID_CHOOSE_GENOME = 111;
constexpr int ID_CHOOSE_GENE_POOL = 103;
constexpr int ID_CHOOSE_WORLD = 110;
constexpr int ID_REPOPULATE = 107;
constexpr int ID_START_POP = 105;

/// Modal dialog "Obtain genetic information from disk" on the caller's open record. It
/// repopulates and replaces the world it is given; record and world must outlive it.
class TOpenDlg : public TDialog {
 public:
  TOpenDlg(TPlatform& platform, TWindowHandle parent, TOpenOptionsBuffer* buffer, TExtWorld* world);

  /// Set when a world file replaced the world; `loadedWorldFile` names it.
  bool worldLoaded = false;
  std::string loadedWorldFile;
  /// Set when repopulating placed spores.
  bool repopulated = false;
  /// Called as soon as a world file replaced the world, while the dialog stays open.
  std::function<void()> onWorldLoaded;

 protected:
  virtual void CmChooseGenome();
  virtual void CmChooseGenePool();
  virtual void CmChooseWorld();
  /// Places the number of spores in field 105 from the gene pool in field 101, reading the
  /// pool again from its start while fewer are placed; a pass that places none ends it.
  virtual void CmRepopulate();
  virtual void CmHelp();

 private:
  /// "Save this world before closing it?"; false when the user cancels or the save failed.
  bool OfferToSaveTheWorld();
  void OpenWorld(const std::string& path);

  TPlatform& platform;
  TExtWorld* world;
};
