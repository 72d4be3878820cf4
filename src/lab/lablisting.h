#pragma once
// The designer's view of its genome as genes: the Bug Lab genome with the gene in progress after it.
#include <string>

#include "body/genelisting.h"
#include "genetics/decoder.h"
#include "genetics/genome.h"

struct TLabListing {
  /// The listing of the Bug Lab genome followed by the gene in progress.
  TGeneListing listing;
  /// Index in `listing.genes` of the gene in progress, or -1 when no gene is in progress.
  int markedGene = -1;
  /// Where reading the whole text from its first digit ends.
  TDecoder endState;
};

/// Where a decoder stands after reading `genome` from its first digit (0/0 for null).
TDecoder ReadToEnd(const TGenome* genome);

/// Lists `genome` (null: none) followed by `gene`.
TLabListing ListDesign(const TGenome* genome, const TGenome& gene);

/// Empty while growth, reading the design from its start, stands where the designer's guide
/// stands; otherwise a warning that says where growth stands and what to do about it.
std::string GuideWarning(const TLabListing& design, const TDecoder& guide);
