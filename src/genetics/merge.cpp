#include <memory>
#include <new>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "genetics/geneticsconst.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/world.h"

int TOrganism::SegmentsAreHomologous(const TGenome* a, TGenePos pa, const TGenome* b, TGenePos pb) const {
  if (!a || !b || pa == NO_GENE || pb == NO_GENE) return 0;
  if (pa + HOMOLOGY_WINDOW > a->Length() || pb + HOMOLOGY_WINDOW > b->Length()) return 0;
  return a->Text().compare(pa, HOMOLOGY_WINDOW, b->Text(), pb, HOMOLOGY_WINDOW) == 0 ? 1 : 0;
}

namespace {

/// The two strands read side by side, one digit of each per step.
class TRecombination {
 public:
  TRecombination(const TOrganism& org, const TGenome& male, const TGenome& female)
      : org(org), male(male), female(female), m(male.pFirstGene()), f(female.pFirstGene()), prevM(m), prevF(f) {}

  /// Builds the mosaic into `out`; false when a digit could not be stored.
  bool Run(TGenome& out, int maleMutate, int femaleMutate);

 private:
  enum TMutation { KEEP, DELETE, INSERT };

  TMutation Mutate(char& d);
  void Realign();
  int Homologous(const TGenome& a, TGenePos pa, const TGenome& b, TGenePos pb) const {
    return org.SegmentsAreHomologous(&a, pa, &b, pb);
  }

  const TOrganism& org;
  const TGenome& male;
  const TGenome& female;
  TGenePos m, f, prevM, prevF;
  bool maleSelected = false;
};

bool TRecombination::Run(TGenome& out, int maleMutate, int femaleMutate) {
  TWorld& world = *org.pWorld;
  while (m != NO_GENE || f != NO_GENE) {
    if (world.R(PER_TEN_THOUSAND) < org.crossoverFreq + CROSSOVER_BASE_CHANCE && m != NO_GENE && f != NO_GENE) {
      maleSelected = !maleSelected;
      Realign();
    }
    // Once the selected strand has ended, digits come from the other one.
    char d = m != NO_GENE && (maleSelected || f == NO_GENE) ? male.DigitAt(m) : female.DigitAt(f);
    const int mayMutate = maleSelected ? maleMutate : femaleMutate;
    const TMutation mutation = world.R(PER_THOUSAND) < world.mutationRate && mayMutate ? Mutate(d) : KEEP;
    if (mutation == INSERT && !out.append(TGenome::itochar(world.R(DIGIT_VALUES)))) return false;
    if (mutation != DELETE && !out.append(d)) return false;
    prevM = m;
    prevF = f;
    m = male.Next(m);
    f = female.Next(f);
  }
  return true;
}

// Substitution changes `d` at once; an insertion's digit is drawn by the caller.
TRecombination::TMutation TRecombination::Mutate(char& d) {
  TWorld& world = *org.pWorld;
  if (world.R(PER_THOUSAND) < org.deletionFreq + 1) return DELETE;
  if (world.R(PER_THOUSAND) < org.insertionFreq + 1) return INSERT;
  if (world.R(PER_THOUSAND) < org.substitutionFreq + 1) d = TGenome::itochar(world.R(DIGIT_VALUES));
  return KEEP;
}

// After a crossover the newly selected strand steps one digit when the strands are out
// of step by one, so the mosaic keeps whole genes.
void TRecombination::Realign() {
  if (Homologous(male, m, female, f)) return;
  if (Homologous(female, f, male, male.Next(m))) {
    if (maleSelected) m = male.Next(m);
    else f = prevF;
  } else if (Homologous(female, female.Next(f), male, m)) {
    if (maleSelected) m = prevM;
    else f = female.Next(f);
  }
}

}  // namespace

void TOrganism::Merge(const TGenome* pMaleGenome, TGenome* pFemaleGenome, int maleMutate, int femaleMutate) {
  if (IsDead()) return;
  if (!pMaleGenome) throw TTextError("Could not find pMaleGenome in TOrganism::Merge");
  if (!pFemaleGenome) throw TTextError("Could not find pFemaleGenome in TOrganism::Merge");
  TGenome mosaic;
  // A lost digit would corrupt the mosaic; the female genome stays as it was.
  if (!TRecombination(*this, *pMaleGenome, *pFemaleGenome).Run(mosaic, maleMutate, femaleMutate))
    throw TTextError("failure of append in TOrganism::Merge");
  pFemaleGenome->clean();
  pWorld->Replicate(pFemaleGenome, &mosaic, 0, DEFAULT_DELETION_FREQ, DEFAULT_SUBSTITUTION_FREQ,
                    DEFAULT_INSERTION_FREQ, DEFAULT_JUMP_FREQ);
}

std::unique_ptr<TGenome> TExtWorld::MakeMergedGenome(const TGenome* first, const TGenome* second) {
  if (!first || !second) return nullptr;
  TFileBusyGuard busyGuard(*this);
  try {
    auto merged = std::make_unique<TGenome>(*first);
    // A fresh organism has every frequency 0: only the base crossover chance applies.
    TOrganism mixer(this);
    mixer.Merge(second, merged.get(), 1, 1);
    return merged;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const TTextError&) {
    return nullptr;
  }
}
