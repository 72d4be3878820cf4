#include "lab/lablisting.h"

#include <cstdio>

TDecoder ReadToEnd(const TGenome* genome) {
  TDecoder decoder;
  if (genome) {
    for (char c : genome->Text()) decoder.ChangeGeneMode(static_cast<unsigned char>(TGenome::chartoi(c)));
  }
  return decoder;
}

TLabListing ListDesign(const TGenome* genome, const TGenome& gene) {
  TGenome whole;
  if (genome) whole.append(*genome);
  const std::size_t geneStart = whole.Length();
  whole.append(gene);

  TLabListing design;
  design.listing = ListGenome(whole);
  design.endState = ReadToEnd(&whole);
  // The gene in progress begins with its type digit; its start marker is already in the genome.
  if (!gene.IsEmpty()) {
    for (std::size_t i = 0; i < design.listing.genes.size(); ++i)
      if (design.listing.genes[i].start == geneStart) design.markedGene = static_cast<int>(i);
  }
  return design;
}

std::string GuideWarning(const TLabListing& design, const TDecoder& guide) {
  const TDecoder& end = design.endState;
  if (end.GeneMode == guide.GeneMode && end.SubGeneMode == guide.SubGeneMode) return {};
  // After a padded or a cancelled gene: the marker is there, only the labels of 1-8 mislead.
  if (end.GeneMode == GENE_START && end.SubGeneMode == 0 && guide.GeneMode == 0 && guide.SubGeneMode == 0)
    return "The genome ends on a start marker here: growth reads a digit 1-8 as the type of a gene, not as "
           "junk. Choose 9 to start the next gene.";
  char text[200];
  std::snprintf(text, sizeof text,
                "Read from its first digit, the genome stands at mode %i, sub-mode %i here, not where the hints "
                "stand: growth will read the next digits differently. Start a design to add a start marker.",
                end.GeneMode, end.SubGeneMode);
  return text;
}
