#include "lab/labtrial.h"

#include <new>

#include "files/extworld.h"
#include "sim/errors.h"
#include "sim/org.h"

namespace {

constexpr int TRIAL_SIDE = 45;
constexpr unsigned char BODY_TEXT_SIZE = 100;
/// Random draws scripted beyond one per digit: the parameters growth fills in at the end.
constexpr std::size_t SPARE_DRAWS = 16;

std::string Trimmed(const char* text) {
  std::string s(text);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

int KeptNeurons(const TOrganism& org) {
  int kept = 0;
  for (int n = 0; n <= MAX_NEURON; ++n)
    if (org.NeuronAt(n)) ++kept;
  return kept;
}

/// One hatching in a fresh world. With `drawsAtTop` every random draw of growth gives its largest
/// value, which no fixed default equals.
TLabTrial Hatch(const TGenome& genome, int useDefaults, bool drawsAtTop) {
  TLabTrial trial;
  TExtWorld world(TRIAL_SIDE, TRIAL_SIDE);
  world.useDefaults = static_cast<int16_t>(useDefaults);
  TOrganism* spore = world.MakeNewSporeFromGenome(&genome, TPoint(TRIAL_SIDE / 2, TRIAL_SIDE / 2));
  if (!spore) {
    trial.failure = "No spore could be made: out of memory.";
    return trial;
  }
  // The spore gets a mutated copy with one digit more: the trial grows the genome as it stands.
  spore->pGenome->clean();
  if (!spore->pGenome->append(genome)) {
    trial.failure = "The genome could not be copied: out of memory.";
    return trial;
  }
  if (drawsAtTop) {
    for (std::size_t i = 0; i < genome.Length() + SPARE_DRAWS; ++i) world.Random().ScriptValue(TRandom::RAND_LIMIT - 1);
  }
  try {
    spore->Grow();
  } catch (const TTextError& e) {
    trial.failure = std::string("It does not hatch: ") + e.what();
    return trial;
  } catch (const std::bad_alloc&) {
    trial.failure = "It does not hatch: out of memory.";
    return trial;
  }
  if (spore->IsDead() || spore->IsSpore()) {
    trial.failure = "It does not hatch.";
    return trial;
  }
  world.pWatchedOrg = spore;
  signed char friendliness = 0;
  int rest = 0;
  long generation = 0;
  char origin = 0;
  char body[BODY_TEXT_SIZE + 1] = {};
  world.GetStatus(&trial.metab, &trial.energy, &friendliness, &rest, &trial.metabDiv, &trial.metabChild,
                  &trial.insertion, &trial.deletion, &trial.substitution, &trial.crossover, &generation, &origin, body,
                  BODY_TEXT_SIZE);
  trial.bodyText = Trimmed(body);
  trial.neurons = KeptNeurons(*spore);
  trial.hatched = true;
  return trial;
}

std::string Value(unsigned long value, bool random, const char* range) {
  return random ? std::string("random ") + range : std::to_string(value);
}

}  // namespace

TLabTrial TryGenome(const TGenome* genome, int useDefaults) {
  if (!genome) {
    TLabTrial none;
    none.failure = "There is no Bug Lab genome to grow.";
    return none;
  }
  if (useDefaults) return Hatch(*genome, 1, false);
  // Grown once with the fixed defaults and once with every draw at its top: a value that
  // differs between the two was left unset by the genome.
  TLabTrial trial = Hatch(*genome, 1, false);
  const TLabTrial drawn = Hatch(*genome, 0, true);
  if (!trial.hatched || !drawn.hatched) return drawn.hatched ? trial : drawn;
  trial.randomMetabDiv = trial.metabDiv != drawn.metabDiv;
  trial.randomMetabChild = trial.metabChild != drawn.metabChild;
  trial.randomInsertion = trial.insertion != drawn.insertion;
  trial.randomDeletion = trial.deletion != drawn.deletion;
  trial.randomSubstitution = trial.substitution != drawn.substitution;
  trial.randomCrossover = trial.crossover != drawn.crossover;
  return trial;
}

std::vector<std::string> TrialLines(const TLabTrial& t) {
  if (!t.hatched) return {t.failure};
  std::vector<std::string> lines;
  lines.push_back("Metab: " + std::to_string(t.metab));
  lines.push_back("Energy: " + std::to_string(t.energy));
  lines.push_back("Metab-div: " + Value(t.metabDiv, t.randomMetabDiv, "0..19999"));
  lines.push_back("Metab-child: " + Value(t.metabChild, t.randomMetabChild, "0..19999"));
  const auto rate = [](unsigned char v, bool random) { return random ? std::string("?") : std::to_string(v); };
  lines.push_back("Mutation rates: [" + rate(t.insertion, t.randomInsertion) + ":" + rate(t.deletion, t.randomDeletion) +
                  ":" + rate(t.substitution, t.randomSubstitution) + ":" + rate(t.crossover, t.randomCrossover) + "]");
  if (t.randomInsertion || t.randomDeletion || t.randomSubstitution || t.randomCrossover)
    lines.push_back("  (? drawn at random, 0..99, at each hatching)");
  lines.push_back("Body: " + t.bodyText);
  lines.push_back("Neurons kept: " + std::to_string(t.neurons));
  return lines;
}
