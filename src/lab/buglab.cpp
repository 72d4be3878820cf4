/*
 * Turns digit clicks and start commands into edits of a genome, keeping the gene being typed apart
 * until it is accepted. ClickDigit advances the decoder, whose mode decides whether a digit goes
 * to the genome or to the gene, and hands a completed gene to OfferGene. The start commands end in
 * StartSession, which puts the decoder at the start of a gene. Steps that change this state call
 * Remember first, so that Undo can put genome, gene, decoder and view back together. Texts are
 * only written into `view`; whoever shows them reads it afterwards.
 */
#include "lab/buglab.h"

#include <cstdio>

#include "body/neuronkeys.h"
#include "files/extworld.h"
#include "lab/labprompter.h"
#include "lab/labtexts.h"
#include "platform/platformconst.h"

namespace {

// Also the group length in GeneText, so the question breaks a gene where the box starts a new
// block.
constexpr std::size_t GENE_BOX_WIDTH = 23;
constexpr std::size_t GENOME_BOX_WIDTH = 63;
/// The acceptance question shows this much of a long gene.
constexpr std::size_t GENE_TEXT_LIMIT = 95;

constexpr const char* NO_BUG_LAB_GENOME = "No Bug Lab genome to modify.";
constexpr const char* HELP_TEXT =
    "The Bug Lab can be used to create a new genome, to append genes to an existing one or to create a random "
    "genome. Follow the hints provided.\n\n"
    "Ctrl+Z takes back the last digit, gene or start. The listing shows the genome gene by gene as growth reads "
    "it, and Try grows it as an inserted spore would hatch. README.md at the top of orvel's sources tells more.";

/// A gene that begins with 0 is no gene: the marker it followed was junk.
bool IsNoGene(const TGenome& gene) { return !gene.IsEmpty() && gene.DigitAt(0) == '0'; }

}  // namespace

// A full block is cut to its last digit before the next one is added. With width 3, "12345" gives
// "345" and "123456" gives "56". The cut needs a width of at least 2.
std::string LastBlock(const std::string& digits, std::size_t width) {
  std::string block;
  for (char c : digits) {
    if (block.size() == width) block = block.substr(width - 1);
    block += c;
  }
  return block;
}

// `pGene` is made through `world`, which works because `world` is declared before it. The prompter
// may be called from here, so it must cope with a designer that is still being built.
TBugLab::TBugLab(TExtWorld& worldRef, TGenome* bugLabGenome, const TGenome* diskGenome,
                 const TGenome* selectedGenome, TLabPrompter& prompterRef, TLabMemory& memoryRef)
    : world(worldRef), pGenome(bugLabGenome), pDiskGenome(diskGenome), pSelectedGenome(selectedGenome),
      prompter(prompterRef), memory(memoryRef), pGene(world.MakeNewGenome()) {
  if (!pGenome) prompter.MessageBox("No PBugLabGenome!", "", MB_OK);
  if (!pGene) pGene = std::make_unique<TGenome>();
  view.hint = LAB_OPENING_HINT;
  view.geneBox = LAB_OPENING_GENE_BOX;
  view.genomeBox = LAB_OPENING_GENOME_BOX;
  view.geneType = LAB_OPENING_GENE_TYPE;
  view.labels.fill(LAB_OPENING_LABEL);
}

TBugLab::~TBugLab() = default;

// --- digits ---

void TBugLab::ClickDigit(int d) {
  // Rejected before Remember, so a bad digit leaves no undo step.
  if (d < 0 || d > 9) return;
  Remember();
  // A digit belongs to the mode it was read in, and ChangeGeneMode overwrites that mode.
  const unsigned char prev = decoder.GeneMode;
  decoder.ChangeGeneMode(static_cast<unsigned char>(d));
  view.checkedDigit = d;
  ShowStateTexts();
  char caption[48];
  std::snprintf(caption, sizeof caption, "Mode %i, Sub-mode %i", decoder.GeneMode, decoder.SubGeneMode);
  view.caption = caption;

  const char digit = TGenome::itochar(d);
  // Tested on the old mode: a digit read in mode 0 goes straight to the genome, even if it moves
  // the decoder out of mode 0.
  if (prev == 0) {
    // Junk and start markers never belong to the gene in progress.
    Append(pGenome, digit);
  } else if (decoder.GeneMode != 0 || decoder.SubGeneMode != 0) {
    Append(pGene.get(), digit);
  } else {
    Append(pGene.get(), digit);
    // The acceptance question may redraw the dialog from `view`, so the boxes must already hold
    // the gene's last digit.
    RefreshDisplays();
    OfferGene();
  }
  RefreshDisplays();
}

// Reached when a digit of a gene brings mode and sub-mode back to 0. The gene is emptied on either
// answer; Cancel simply drops it. No Remember here: the snapshot ClickDigit took covers the digit
// and the accepted gene as one undo step.
void TBugLab::OfferGene() {
  const int answer = prompter.MessageBox("Accept the gene " + GeneText() + "?", "GENE COMPLETED", MB_OKCANCEL);
  if (answer == IDOK) {
    world.AppendGenome(pGenome, pGene.get());
    if (padIntrons) world.AppendString(pGenome, LAB_START_MARKER);
  }
  world.CleanGenome(pGene.get());
}

void TBugLab::Append(TGenome* genome, char digit) {
  const char text[2] = {digit, '\0'};
  world.AppendString(genome, text);
}

// --- starting points ---

void TBugLab::StartSession() {
  // The decoder is not fed these nine digits; its state is set directly below. Callers take their
  // snapshot before coming here, since the genome changes at once.
  world.AppendString(pGenome, LAB_START_MARKER);
  world.CleanGenome(pGene.get());
  RefreshDisplays();
  decoder.GeneMode = GENE_START;
  decoder.SubGeneMode = 0;
  ShowStateTexts();
}

bool TBugLab::Confirm(bool present, const char* missing, const char* question, const char* caption) {
  if (!present) {
    prompter.MessageBox(missing, "", MB_OK);
    return false;
  }
  return prompter.MessageBox(question, caption, MB_OKCANCEL) == IDOK;
}

void TBugLab::CmNew() {
  if (!pGenome) {
    prompter.MessageBox(NO_BUG_LAB_GENOME, "", MB_OK);
    return;
  }
  // An empty genome has nothing to lose, so the question is skipped.
  if (!pGenome->IsEmpty() &&
      prompter.MessageBox("Delete old BugLab genome and start with a new genome?", "NEW BUG LAB GENOME",
                          MB_OKCANCEL) != IDOK)
    return;
  Remember();
  view.caption = "NEW BUG LAB GENOME";
  world.CleanGenome(pGenome);
  StartSession();
}

void TBugLab::CmBugLab() {
  if (!Confirm(pGenome != nullptr, NO_BUG_LAB_GENOME, "Append new genes to old Bug Lab genome?",
               "OLD BUG LAB GENOME"))
    return;
  Remember();
  view.caption = "OLD BUG LAB GENOME";
  StartSession();
}

void TBugLab::CmDisk() {
  StartFromCopy(pDiskGenome, "No disk genome to modify.", "Append new genes to disk genome?", "DISK GENOME");
}

void TBugLab::CmSelected() {
  StartFromCopy(pSelectedGenome, "No selected genome to modify.", "Append new genes to mouse-selected genome?",
                "SELECTED GENOME");
}

void TBugLab::StartFromCopy(const TGenome* source, const char* missing, const char* question, const char* caption) {
  if (!Confirm(source != nullptr, missing, question, caption)) return;
  // Comes after the question, so that a refusal leaves no undo step, and before CleanGenome, so
  // that the old genome can be brought back.
  Remember();
  view.caption = caption;
  world.CleanGenome(pGenome);
  world.AppendGenome(pGenome, source);
  StartSession();
}

void TBugLab::CmRandom() {
  if (!pGenome) return;
  if (prompter.MessageBox("Append a random sequence of 500 digits?", "RANDOM", MB_OKCANCEL) != IDOK) return;
  Remember();
  // Like the other starts, named in the caption: the mode of the last click no longer holds.
  view.caption = "RANDOM";
  std::string digits;
  // With the marker StartSession adds, the genome grows by 500 + 9 = 509 digits.
  for (int i = 0; i < LAB_RANDOM_DIGITS; ++i) digits += TGenome::itochar(world.R(10));
  world.AppendString(pGenome, digits.c_str());
  StartSession();
}

void TBugLab::CmDefaults() {
  // The sequences go straight into the genome, past the decoder and the gene in progress, so they
  // are allowed only while no gene is under way.
  if (decoder.GeneMode != GENE_START || decoder.SubGeneMode != 0) {
    prompter.MessageBeep();
    return;
  }
  // Taken before either answer is known; if neither sequence is appended, the snapshot is dropped
  // again at the end. Cancel counts as No, and the second question is asked regardless.
  Remember();
  bool appended = false;
  if (prompter.MessageBox("Append a sequence that assigns default values for metabolic parameters?", "DEFAULTS",
                          MB_YESNOCANCEL) == IDYES) {
    world.AppendString(pGenome, LAB_DEFAULT_METABOLIC);
    appended = true;
  }
  if (prompter.MessageBox("Append a sequence that assigns default values for neural parameters?", "DEFAULTS",
                          MB_YESNOCANCEL) == IDYES) {
    world.AppendString(pGenome, LAB_DEFAULT_NEURAL);
    appended = true;
  }
  // Both sequences end between genes while the guide stays at the start of a gene: a start
  // marker makes that true, so that the next gene designed is not read as junk.
  if (appended) world.AppendString(pGenome, LAB_START_MARKER);
  else undo.pop_back();
  RefreshDisplays();
}

// --- boxes ---

void TBugLab::CmKey() {
  if (memory.motorKeyNext) prompter.MessageBox(MOTOR_KEY_TEXT, MOTOR_KEY_CAPTION, MB_OK);
  else prompter.MessageBox(SENSORY_KEY_TEXT, SENSORY_KEY_CAPTION, MB_OK);
  memory.motorKeyNext = !memory.motorKeyNext;
}

void TBugLab::CmHelp() { prompter.MessageBox(HELP_TEXT, "HELP", MB_OK); }

int TBugLab::CmFinish() {
  // Only asks. The genome has been edited in place all along, so the caller acts on the answer.
  return prompter.MessageBox("Overwrite file 'bug_lab.gnm' with genome just designed?", "CLOSE", MB_YESNOCANCEL);
}

// --- undo ---

void TBugLab::Remember() {
  // Holds full texts, not differences, so each step can be restored on its own. `padIntrons` is
  // left out: Undo does not change that setting.
  undo.push_back({pGenome ? pGenome->Text() : std::string(), pGene->Text(), decoder, view});
  if (undo.size() > LAB_UNDO_DEPTH) undo.pop_front();
}

bool TBugLab::Undo() {
  if (undo.empty()) return false;
  // A reference into the deque, so pop_back has to wait until everything has been copied out.
  const TSnapshot& s = undo.back();
  // The genome is refilled in place because the object belongs to the caller and the pointer must
  // stay the same.
  world.CleanGenome(pGenome);
  world.AppendString(pGenome, s.genome.c_str());
  world.CleanGenome(pGene.get());
  world.AppendString(pGene.get(), s.gene.c_str());
  decoder = s.decoder;
  view = s.view;
  undo.pop_back();
  return true;
}

// --- displays ---

void TBugLab::ShowStateTexts() {
  const TLabTexts texts = LabTextsFor(decoder.GeneMode, decoder.SubGeneMode);
  view.geneType = texts.geneType;
  view.subtype = texts.subtype;
  view.hint = texts.hint;
  // States without labels of their own leave the previous ones on the buttons.
  if (texts.labels) {
    for (int d = 0; d < 10; ++d) view.labels[d] = (*texts.labels)[d];
  }
}

void TBugLab::RefreshDisplays() {
  // A gene starting with 0 shows as an empty box, though its digits stay in `pGene`.
  view.geneBox = IsNoGene(*pGene) ? std::string() : LastBlock(pGene->Text(), GENE_BOX_WIDTH);
  view.genomeBox = pGenome ? LastBlock(pGenome->Text(), GENOME_BOX_WIDTH) : std::string();
}

std::string TBugLab::GeneText() const {
  if (IsNoGene(*pGene)) return {};
  std::string text;
  const std::string& digits = pGene->Text();
  // Blanks count towards the limit: four groups of 23 digits and three blanks make exactly 95, so
  // a longer gene is cut after its 92nd digit.
  for (std::size_t i = 0; i < digits.size() && text.size() < GENE_TEXT_LIMIT; ++i) {
    if (i > 0 && i % GENE_BOX_WIDTH == 0) text += ' ';
    text += digits[i];
  }
  return text.substr(0, GENE_TEXT_LIMIT);
}
