#pragma once
// The genome designer without its window: the Bug Lab genome, the gene in progress, the decoder
// that follows the digits, and every text the dialog shows.
#include <array>
#include <cstddef>
#include <memory>
#include <deque>
#include <string>

#include "genetics/decoder.h"
#include "genetics/genome.h"

class TExtWorld;
class TLabPrompter;

/// Appended after every accepted gene while "Pad introns" is ticked, and before every design.
inline constexpr const char* LAB_START_MARKER = "999999999";
/// Digits the Random button appends.
constexpr int LAB_RANDOM_DIGITS = 500;
/// Default-value genes the Defaults button offers.
inline constexpr const char* LAB_DEFAULT_METABOLIC = "999999999931500250031042051061071081090000000";
inline constexpr const char* LAB_DEFAULT_NEURAL = "9999999999999975000050150243504507209000000000";
/// Steps that Undo can take back; older ones are forgotten.
constexpr std::size_t LAB_UNDO_DEPTH = 1000;

/// Everything the dialog shows that the designer decides.
struct TLabView {
  std::string caption = "BUG LAB";
  std::string geneType;                ///< heading 500
  std::string subtype;                 ///< heading 501
  std::string hint;                    ///< 129
  std::array<std::string, 10> labels;  ///< radio buttons 118..127
  int checkedDigit = 9;                ///< the radio button shown checked
  std::string geneBox;                 ///< 111: the tail of the gene in progress
  std::string genomeBox;               ///< 112: the tail of the Bug Lab genome
};

/// What carries over from one opening of the designer to the next while the program runs.
struct TLabMemory {
  bool motorKeyNext = true;  ///< the Key button shows the motor key, then the sensory one, in turn
};

/// The designer's logic. It edits the Bug Lab genome in place; it only looks at the world, the
/// three genomes, the prompter and the memory, which must outlive it. Any of the genomes may be
/// null. Digits are appended through the world's genome operations.
class TBugLab {
 public:
  /// Shows "No PBugLabGenome!" when `bugLabGenome` is null; the opening texts are set.
  TBugLab(TExtWorld& world, TGenome* bugLabGenome, const TGenome* diskGenome, const TGenome* selectedGenome,
          TLabPrompter& prompter, TLabMemory& memory);
  ~TBugLab();
  TBugLab(const TBugLab&) = delete;
  TBugLab& operator=(const TBugLab&) = delete;

  /// Digit button d (0..9): advances the decoder, appends d to the genome or the gene in
  /// progress, and offers a finished gene for acceptance.
  void ClickDigit(int d);
  void CmNew();
  void CmBugLab();
  void CmDisk();
  void CmSelected();
  void CmRandom();
  void CmDefaults();
  void CmKey();
  void CmHelp();
  /// The finish button's question: IDYES (save), IDNO (keep in memory only) or IDCANCEL (stay).
  int CmFinish();
  /// Takes back the last step that changed the genome, the gene in progress or the decoder:
  /// a digit (with the gene it accepted), a start, Random or Defaults. False when there is none.
  bool Undo();
  bool CanUndo() const { return !undo.empty(); }

  /// "Pad introns" (115).
  bool padIntrons = false;

  const TLabView& View() const { return view; }
  const TDecoder& Decoder() const { return decoder; }
  /// The Bug Lab genome being designed, or null.
  const TGenome* Genome() const { return pGenome; }
  const TGenome& GeneInProgress() const { return *pGene; }
  /// The acceptance question's rendering of the gene in progress.
  std::string GeneText() const;

 private:
  struct TSnapshot {
    std::string genome;
    std::string gene;
    TDecoder decoder;
    TLabView view;
  };

  void StartSession();
  /// False after showing `missing` when `present` is false; else the OK/Cancel answer to `question`.
  bool Confirm(bool present, const char* missing, const char* question, const char* caption);
  /// Disk and Selected: the Bug Lab genome becomes a copy of `source`, then a design starts.
  void StartFromCopy(const TGenome* source, const char* missing, const char* question, const char* caption);
  void OfferGene();
  void Append(TGenome* genome, char digit);
  void ShowStateTexts();
  void RefreshDisplays();
  void Remember();

  TExtWorld& world;
  TGenome* pGenome;
  const TGenome* pDiskGenome;
  const TGenome* pSelectedGenome;
  TLabPrompter& prompter;
  TLabMemory& memory;
  std::unique_ptr<TGenome> pGene;
  TDecoder decoder;
  TLabView view;
  std::deque<TSnapshot> undo;
};

/// The last block of `digits` laid out in blocks of `width`, each block after the first beginning
/// with the last digit of the block before: what an edit box of that width shows.
std::string LastBlock(const std::string& digits, std::size_t width);
