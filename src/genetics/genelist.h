#pragma once
// A genome read as a list of genes and their items, the way the decoder sees it.
#include <string>
#include <vector>

#include "genetics/genome.h"

/// One gene: its type, and its items in genome order. An item is the digit read at the
/// sub-gene choice followed by its value digits, stored without blanks ("61100299");
/// digits that act at once are items of their own.
struct TGeneEntry {
  unsigned char type = 0;          ///< 1..8
  TGenePos start = NO_GENE;        ///< position of the type digit
  std::vector<std::string> items;  ///< raw digits of each item
  bool finished = false;           ///< false when the genome ends inside the gene
};

/// The genes of `genome` in order. Junk between genes, the junk of a skeletal gene after
/// its segment type, and the closing 9s are not items.
std::vector<TGeneEntry> ListGenes(const TGenome& genome);

/// Digit counts of the value fields that follow sub-gene choice `choice` in a gene of
/// `type` (axon and dendrite items: number, type, neuron, strength: {1, 1, 3, 2}).
std::vector<int> GeneItemFields(unsigned char type, char choice);

/// An item as users read it: the choice digit, then each value field after a blank
/// ("6 1 1 002 99"). A short item (the genome ended inside it) shows the digits it has.
std::string FormatGeneItem(unsigned char type, const std::string& item);
