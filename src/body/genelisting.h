#pragma once
// A genome listed gene by gene as users read it, with the body its skeletal genes build.
#include <ostream>
#include <string>
#include <vector>

#include "body/skeleton.h"
#include "genetics/genelist.h"
#include "genetics/genome.h"

/// What a genome decodes into. `body` lies on no grid: its world is null, so it must not be drawn.
struct TGeneListing {
  std::vector<TGeneEntry> genes;
  /// One line per gene, fields two blanks apart: "10  visual neurons  5 01; 1 35; 6 1 1 002 99",
  /// the gene's number from 1, its type as users see it, then its items separated by "; ".
  /// "  (unfinished)" ends the line of a gene the genome ends inside.
  std::vector<std::string> lines;
  /// The body of the skeletal genes in growth's order (a skin segment when none was accepted),
  /// fully grown.
  TSkeleton body{nullptr};
  /// Its body text without the trailing blanks: "337<0>238<0>3".
  std::string bodyText;

  /// The closing line: "genes: 37  body: 337<0>238<0>3".
  std::string Summary() const;
};

TGeneListing ListGenome(const TGenome& genome);

/// The listing's lines, then its summary, each ended by '\n'.
void WriteGeneListing(const TGenome& genome, std::ostream& out);
