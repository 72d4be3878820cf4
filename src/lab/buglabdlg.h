#pragma once
// The Bug Lab dialog: the genome designer's controls, and beside them the design as a gene
// listing, its body and a trial hatching.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/buglab.h"
#include "lab/labprompter.h"
#include "platform/dialog.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TBodyView;
class TGeneList;
class TExtWorld;

// Controls of the dialog.
constexpr int ID_LAB_FIRST_DIGIT = 118;  ///< radio buttons 118..127 for the digits 0..9
constexpr int ID_LAB_GENE_TYPE = 500;
constexpr int ID_LAB_SUBTYPE = 501;
constexpr int ID_LAB_HINT = 129;
constexpr int ID_LAB_GENOME = 112;
constexpr int ID_LAB_GENE = 111;
constexpr int ID_LAB_PAD = 115;
constexpr int ID_LAB_NEW = 113;
constexpr int ID_LAB_BUG_LAB = 114;
constexpr int ID_LAB_DISK = 116;
constexpr int ID_LAB_SELECTED = 117;
constexpr int ID_LAB_RANDOM = 130;
constexpr int ID_LAB_DEFAULTS = 131;
constexpr int ID_LAB_KEY = 128;
constexpr int ID_LAB_HELP = 998;

/// Modal dialog "BUG LAB" on the main window's genomes (any may be null; only the Bug Lab genome
/// is changed, in place). It ends with IDYES (save bug_lab.gnm), IDNO (keep it in memory only),
/// or IDCANCEL when closed otherwise. The world, genomes and memory must outlive it. Run it
/// through TPlatform::ExecDialog; its boxes go through the same platform.
class TBugLabDlg : public TDialog, private TLabPrompter {
 public:
  TBugLabDlg(TPlatform& platform, TWindowHandle parent, TExtWorld& world, TGenome* bugLabGenome,
             const TGenome* diskGenome, const TGenome* selectedGenome, TLabMemory& memory,
             const std::string& baseDir);
  ~TBugLabDlg() override;

  const TBugLab& Lab() const { return *lab; }
  /// Ctrl+Z: takes back the last step; beeps when there is none.
  void Undo();

  // What the side panel shows.
  /// The listing's lines (the decode command's), the gene in progress among them.
  std::vector<std::string> ListingLines() const;
  /// The row of the gene in progress, or -1.
  int MarkedRow() const;
  std::string BodyText() const;
  const TBodyView& BodyView() const { return *bodyView; }
  /// The "Try" panel's text, empty while "Try" is not ticked.
  std::string TrialText() const;
  /// Ticks or clears "Try".
  void SetTry(bool on);

 protected:
  void SetupWindow() override;
  /// The finish button: asks, then ends with IDYES or IDNO, or stays open.
  void CmOK() override;

 private:
  int MessageBox(const std::string& text, const std::string& caption, int buttons) override;
  void MessageBeep() override;

  void AddDigitButtons();
  void AddTexts();
  void AddButtons();
  QWidget* BuildSidePanel(const std::string& baseDir);
  QWidget* BuildGenesBox();
  QWidget* BuildBodyBox(const std::string& baseDir);
  QWidget* BuildTryBox();
  void AddShortcuts();
  /// Runs a button's step, then shows what it changed.
  void Act(void (TBugLab::*step)());
  void ShowView();
  void ShowDesign();
  void ShowTrial();

  TPlatform& platform;
  TExtWorld& world;
  std::unique_ptr<TBugLab> lab;
  // Records of the controls; the dialog sets the controls itself and reads back only the pad flag.
  std::array<std::uint16_t, 10> digitChecks{};
  std::uint16_t padFlag = 0;
  char geneType[64] = {};
  char subtype[64] = {};
  char hint[512] = {};
  char genomeText[65] = {};
  char geneText[31] = {};

  TGeneList* listing = nullptr;
  QLabel* guideWarning = nullptr;
  QLabel* bodyText = nullptr;
  TBodyView* bodyView = nullptr;
  QGroupBox* tryBox = nullptr;
  QLabel* trialText = nullptr;
  QPushButton* undoButton = nullptr;
};
