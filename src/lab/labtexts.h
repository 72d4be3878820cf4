#pragma once
// What the genome designer shows for each decoder state: the gene type and subtype headings,
// the hint and the labels of the ten digit buttons.
#include <array>
#include <string>

/// Labels of the digit buttons 0..9.
using TLabels = std::array<const char*, 10>;

/// The texts of one decoder state. `labels` null: the buttons keep the labels they have.
struct TLabTexts {
  std::string geneType;
  std::string subtype;
  std::string hint;
  const TLabels* labels = nullptr;
};

/// The texts of state `mode`/`sub` (a TDecoder's GeneMode and SubGeneMode).
TLabTexts LabTextsFor(unsigned char mode, unsigned char sub);

/// The plain digit labels "0" .. "9".
const TLabels& DigitLabels();

/// The texts the designer opens with, before any design is started.
inline constexpr const char* LAB_OPENING_HINT =
    "Start with any of the genomes on the right and append any digits you like. The result will be saved as "
    "bug_lab.gnm. The finished genome will be known as the Bug Lab genome.";
inline constexpr const char* LAB_OPENING_GENE_TYPE = "Gene type: between genes?";
inline constexpr const char* LAB_OPENING_GENE_BOX = "Gene in progress...";
inline constexpr const char* LAB_OPENING_GENOME_BOX = "Genome...";
inline constexpr const char* LAB_OPENING_LABEL = "???";
