#pragma once
// The gene-mode state machine that says what the next digit of a genome means.

/// Gene types: the digit that follows the start marker.
constexpr unsigned char GENE_SKELETAL = 1;
constexpr unsigned char GENE_VISUAL = 2;
constexpr unsigned char GENE_METABOLIC = 3;
constexpr unsigned char GENE_CURRENT_NEURON = 4;
constexpr unsigned char GENE_MULTI_CONNECT = 5;
constexpr unsigned char GENE_ALPHABETICAL = 6;
constexpr unsigned char GENE_GENERAL = 7;
constexpr unsigned char GENE_NEUROCOPY = 8;
constexpr unsigned char GENE_START = 9;

/// Sub-mode of a skeletal gene after its segment type: junk until the closing 9.
constexpr unsigned char SKELETAL_TAIL = 1;

/// Tracks where a reader stands in the gene grammar: mode 0 between genes, 9 after a start
/// marker, 1..8 inside a gene of that type; `SubGeneMode` 0..31 the position inside it.
class TDecoder {
 public:
  TDecoder() = default;
  /// Applies the transition of the current state for `digit` (a value 0..9, not a character).
  void ChangeGeneMode(unsigned char digit);

  unsigned char GeneMode = 0;
  unsigned char SubGeneMode = 0;
};

/// The label users see for gene type 1..8 ("skeletal", "visual neurons", ...); "" otherwise.
const char* GeneTypeLabel(unsigned char geneType);
