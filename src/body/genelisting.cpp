/*
 * Turns a genome into readable text. ListGenome has the genome split into genes, renders a
 * numbered line for each, then grows a body from the skeletal ones and keeps its text beside them.
 * Lines and body come from the same gene list, so they cannot disagree about what was decoded.
 * Summary and WriteGeneListing just format a listing that is already filled.
 */
#include "body/genelisting.h"

#include "genetics/decoder.h"

namespace {

constexpr unsigned char BODY_TEXT_SIZE = 255;

std::string GeneLine(int number, const TGeneEntry& gene) {
  std::string line = std::to_string(number) + "  " + GeneTypeLabel(gene.type);
  for (std::size_t i = 0; i < gene.items.size(); ++i) {
    line += i == 0 ? "  " : "; ";
    line += FormatGeneItem(gene.type, gene.items[i]);
  }
  if (!gene.finished) line += "  (unfinished)";
  return line;
}

// Each skeletal gene's segment type in turn, as growth appends them.
void BuildBody(const std::vector<TGeneEntry>& genes, TSkeleton& skeleton) {
  for (const TGeneEntry& gene : genes) {
    // A leading 0 announces a skeleton type, not a segment, so it adds nothing here.
    if (gene.type == GENE_SKELETAL && !gene.items.empty() && gene.items[0][0] != '0')
      skeleton.append(static_cast<unsigned char>(TGenome::chartoi(gene.items[0][0])));
  }
  if (skeleton.GetSegment(0)->type == SEG_SPORE) skeleton.append(SEG_SKIN);
  // Fully extended, as the grown organism shows it.
  while (skeleton.IncrementCurrentLength() != 0) {
  }
}

std::string BodyText(const TSkeleton& skeleton) {
  char text[BODY_TEXT_SIZE + 1] = {};
  skeleton.GetAsString(text, BODY_TEXT_SIZE);
  std::string body(text);
  // On an all-blank text the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  body.erase(body.find_last_not_of(' ') + 1);
  return body;
}

}  // namespace

std::string TGeneListing::Summary() const {
  return "genes: " + std::to_string(genes.size()) + "  body: " + bodyText;
}

TGeneListing ListGenome(const TGenome& genome) {
  TGeneListing listing;
  listing.genes = ListGenes(genome);
  for (std::size_t i = 0; i < listing.genes.size(); ++i)
    listing.lines.push_back(GeneLine(static_cast<int>(i + 1), listing.genes[i]));
  BuildBody(listing.genes, listing.body);
  listing.bodyText = BodyText(listing.body);
  return listing;
}

void WriteGeneListing(const TGenome& genome, std::ostream& out) {
  const TGeneListing listing = ListGenome(genome);
  for (const std::string& line : listing.lines) out << line << '\n';
  out << listing.Summary() << '\n';
}
