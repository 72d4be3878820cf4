/*
 * Splits a genome into genes by running the decoder over its digits and comparing the state before
 * and after each one. The width tables below must add up to the decoder's value chains, since
 * listing follows the decoder while formatting cuts the stored digits by these tables.
 */
#include "genetics/genelist.h"

#include "genetics/decoder.h"

std::vector<TGeneEntry> ListGenes(const TGenome& genome) {
  std::vector<TGeneEntry> genes;
  TDecoder decoder;
  const std::string& text = genome.Text();
  for (TGenePos pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    // The state before the digit says what the digit means; the call below overwrites it. In
    // "91349", 1 opens a skeletal gene at position 1, 3 becomes its item, 4 is junk and the last 9
    // closes it.
    const unsigned char mode = decoder.GeneMode;
    const unsigned char sub = decoder.SubGeneMode;
    decoder.ChangeGeneMode(static_cast<unsigned char>(TGenome::chartoi(c)));
    if (mode == GENE_START) {
      // After a start marker, 0 drops back to junk and 9 keeps waiting, so neither adds an entry.
      if (decoder.GeneMode >= GENE_SKELETAL && decoder.GeneMode <= GENE_NEUROCOPY)
        genes.push_back({decoder.GeneMode, pos, {}, false});
      continue;
    }
    if (mode == 0) continue;

    // Inside a gene: a digit that leaves it is the closing 9.
    TGeneEntry& gene = genes.back();
    if (decoder.GeneMode == 0) {
      gene.finished = true;
    } else if (sub == 0) {
      gene.items.emplace_back(1, c);
    } else if (!(mode == GENE_SKELETAL && sub == SKELETAL_TAIL)) {
      // A nonzero sub-mode means a choice digit came first, so an item exists to extend.
      gene.items.back().push_back(c);
    }
  }
  return genes;
}

namespace {

std::vector<int> NeuronItemFields(unsigned char type, int choice) {
  switch (choice) {
    case 2: return {1};
    // The decoder takes two digits here for visual genes (5, 16) and three for general ones (5,
    // 17, 18).
    case 5: return {type == GENE_VISUAL ? 2 : 3};
    case 6:
    case 8: return {1, 1, 3, 2};
    default: return {2};
  }
}

std::vector<int> MetabolicItemFields(int choice) {
  if (choice == 1 || choice == 2) return {3};
  if (choice >= 3 && choice <= 8) return {2};
  return {};
}

std::vector<int> MultiConnectItemFields(int choice) {
  switch (choice) {
    case 1: return {3, 3};
    case 4: return {3};
    case 7: return {2};
    case 2:
    case 3:
    case 5:
    case 6: return {1};
    default: return {};
  }
}

std::vector<int> NeurocopyItemFields(int choice) {
  if (choice == 3 || choice == 4) return {3};
  if (choice == 5) return {3, 3};
  return {};
}

}  // namespace

std::vector<int> GeneItemFields(unsigned char type, char choice) {
  const int c = choice - '0';
  switch (type) {
    case GENE_SKELETAL: return c == 0 ? std::vector<int>{1} : std::vector<int>{};
    case GENE_VISUAL:
    case GENE_GENERAL: return NeuronItemFields(type, c);
    case GENE_METABOLIC: return MetabolicItemFields(c);
    case GENE_CURRENT_NEURON: return c == 6 ? std::vector<int>{1} : std::vector<int>{};
    case GENE_MULTI_CONNECT: return MultiConnectItemFields(c);
    case GENE_ALPHABETICAL: return c <= 2 ? std::vector<int>{1} : std::vector<int>{};
    case GENE_NEUROCOPY: return NeurocopyItemFields(c);
    default: return {};
  }
}

std::string FormatGeneItem(unsigned char type, const std::string& item) {
  if (item.empty()) return item;
  std::string text(1, item[0]);
  std::size_t at = 1;
  for (int width : GeneItemFields(type, item[0])) {
    // "6110" ends inside the neuron field and gives "6 1 1 0".
    if (at >= item.size()) break;
    text += ' ';
    text += item.substr(at, width);
    at += width;
  }
  return text;
}
