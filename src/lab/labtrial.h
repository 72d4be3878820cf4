#pragma once
// "Try": a genome grown into an organism in a scratch world, to see what it hatches into.
#include <string>
#include <vector>

#include "genetics/genome.h"

/// What the status window would show for the hatched organism, and what its brain keeps.
struct TLabTrial {
  bool hatched = false;
  std::string failure;  ///< why it did not hatch

  long metab = 0;
  long energy = 0;
  unsigned long metabDiv = 0;
  unsigned long metabChild = 0;
  unsigned char insertion = 0;
  unsigned char deletion = 0;
  unsigned char substitution = 0;
  unsigned char crossover = 0;
  std::string bodyText;  ///< without the trailing blanks
  int neurons = 0;       ///< neuron slots the grown brain keeps, the generic neuron included

  /// With the world's useDefaults off, the values the genome leaves unset, drawn anew at each hatching.
  bool randomMetabDiv = false;
  bool randomMetabChild = false;
  bool randomInsertion = false;
  bool randomDeletion = false;
  bool randomSubstitution = false;
  bool randomCrossover = false;
};

/// Grows `genome` itself (null: nothing to grow) as a spore with the world's `useDefaults` would
/// hatch. Inserted spores carry a copy made at the world's mutation rate with one random digit
/// more, so they may differ. The caller's world is not touched.
TLabTrial TryGenome(const TGenome* genome, int useDefaults);

/// The trial as lines of text: the status window's values, the neurons kept, or why it did not hatch.
std::vector<std::string> TrialLines(const TLabTrial& trial);
