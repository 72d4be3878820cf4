#include <memory>

#include "genetics/geneticsconst.h"
#include "sim/errors.h"
#include "sim/world.h"

namespace {

/// One copy of a source genome into a target, with the jump mark and cursor it walks by.
class TReplication {
 public:
  TReplication(TWorld& world, TGenome& target, const TGenome& source)
      : world(world), target(target), source(source) {}

  /// Copies every digit, then one random digit. After an allocation failure the target
  /// stays empty.
  void Run(int mutate, int deletion, int substitution, int insertion, int jump);

 private:
  void MutationEvent(char d, int deletion, int substitution, int insertion, int jump);
  void ForwardJump();
  void Append(char c);
  char RandomDigit() { return TGenome::itochar(world.R(DIGIT_VALUES)); }

  TWorld& world;
  TGenome& target;
  const TGenome& source;
  TGenePos pGene = NO_GENE;
  TGenePos jumpMark = NO_GENE;
  bool lost = false;
};

void TReplication::Run(int mutate, int deletion, int substitution, int insertion, int jump) {
  pGene = jumpMark = source.pFirstGene();
  while (pGene != NO_GENE && !lost) {
    const char d = source.DigitAt(pGene);
    if (world.R(PER_THOUSAND) < JUMP_MARK_CHANCE) {
      jumpMark = pGene;
      Append(d);
    } else if (!mutate || world.R(PER_THOUSAND) >= world.mutationRate) {
      Append(d);
    } else {
      MutationEvent(d, deletion, substitution, insertion, jump);
    }
    pGene = source.Next(pGene);
  }
  if (!lost) Append(RandomDigit());
}

// The first test that succeeds decides the event; each draws a fresh number.
void TReplication::MutationEvent(char d, int deletion, int substitution, int insertion, int jump) {
  if (jumpMark != NO_GENE && world.R(PER_THOUSAND) < jump + 1) {
    // Back to the mark: the digits after it are copied again.
    pGene = jumpMark;
  } else if (world.R(PER_THOUSAND) < jump + 1) {
    ForwardJump();
  } else if (world.R(PER_THOUSAND) < deletion + 1) {
    return;
  } else if (world.R(PER_THOUSAND) < insertion + 1) {
    Append(RandomDigit());
    Append(d);
  } else if (world.R(PER_THOUSAND) < substitution + 1) {
    Append(RandomDigit());
  } else {
    Append(d);
  }
}

// Lands on the node whose count reaches n, counting from 2 at the cursor; the caller's
// step past the landing node drops the digits up to it.
void TReplication::ForwardJump() {
  const int n = world.R(FORWARD_JUMP_RANGE);
  TGenePos pJumpGene = pGene;
  for (int count = FORWARD_JUMP_FIRST_COUNT; pJumpGene != NO_GENE && count < n; ++count)
    pJumpGene = source.Next(pJumpGene);
  if (pJumpGene == NO_GENE) {
    jumpMark = NO_GENE;
    return;
  }
  pGene = jumpMark = pJumpGene;
}

void TReplication::Append(char c) {
  if (target.append(c)) return;
  // The target has been cleaned: copying on would leave only a tail of the source.
  world.Log("ERROR xalloc", 0);
  lost = true;
}

}  // namespace

void TWorld::Replicate(TGenome* target, const TGenome* source, int mutate, int deletion, int substitution,
                       int insertion, int jump) {
  if (!source) throw TTextError("Could not find pSourceGenome in TWorld::Replicate");
  if (!target) throw TTextError("Could not find pTargetGenome in TWorld::Replicate");
  // Cleaning the target must not empty the source it is copied from.
  std::unique_ptr<TGenome> snapshot;
  if (target == source) {
    snapshot = std::make_unique<TGenome>(*source);
    source = snapshot.get();
  }
  target->clean();
  TReplication(*this, *target, *source).Run(mutate, deletion, substitution, insertion, jump);
}
