/*
 * Turns a world's current state into one sample and writes samples as CSV text. Take walks the
 * organism list and the grid afresh for the present figures, but gets births and deaths by
 * subtracting the totals remembered from the sample before. Those remembered totals are the only
 * state kept between calls, so each Take starts a new interval and two readers sharing one
 * TWorldStats would split the counts between them. The header and line functions are tied only by
 * their column order, so a column added to one needs its match in the other.
 */
#include "sim/worldstats.h"

#include <cstdio>
#include <set>

#include "sim/deathcause.h"
#include "sim/org.h"
#include "sim/orglist.h"

// Take runs one index over both death arrays, so their sizes must agree.
static_assert(sizeof(TWorldCounters::deaths) / sizeof(TWorldCounters::deaths[0]) == DEATH_COUNTERS);

namespace {

std::string Slug(const char* text) {
  std::string s(text);
  for (char& ch : s)
    if (ch == ' ') ch = '_';
  return s;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void CountLiving(const TWorld& world, TWorldSample& s) {
  double generationSum = 0;
  double genomeLengthSum = 0;
  std::set<std::string> names;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    if (org->IsDead()) continue;
    ++s.population;
    // The order of the tests decides the class: whatever is neither spore nor juvenile counts as
    // adult, so the three add up to the population.
    if (org->IsSpore()) ++s.spores;
    else if (org->IsJuvenile()) ++s.juveniles;
    else ++s.adults;
    generationSum += org->generation;
    if (org->generation > s.maxGeneration) s.maxGeneration = org->generation;
    // An organism without a genome adds 0 here yet still counts in the divisor, which lowers the
    // mean.
    genomeLengthSum += org->pGenome ? static_cast<double>(org->pGenome->Length()) : 0.0;
    char name[NAME_SIZE + 8];
    org->GetName(name);
    names.insert(name);
  }
  if (s.population) {
    s.meanGeneration = generationSum / s.population;
    s.meanGenomeLength = genomeLengthSum / s.population;
  }
  s.species = static_cast<int32_t>(names.size());
}

// A world turning into one kind of atom shows here.
void CountCells(const TWorld& world, TWorldSample& s) {
  const long count = static_cast<long>(world.Width()) * world.Height();
  const signed char* cell = world.pArray->Cells();
  // Atom codes are negative and are negated into an index: -1 goes to entry 1, -9 to entry 9, and
  // any positive code to entry 10. A code below -9 would break this mapping.
  for (long i = 0; i < count; ++i) ++s.cells[cell[i] > 0 ? CELLS_LIVING : -cell[i]];
}

}  // namespace

TWorldSample TWorldStats::Take(const TWorld& world) {
  TWorldSample s;
  s.moment = world.moment;
  s.span = world.moment - lastMoment;
  s.climate = world.climate;
  s.targetPopulation = world.targetPopulation;
  if (world.pOrgList) CountLiving(world, s);
  if (world.pArray) CountCells(world, s);
  const TWorldCounters& now = world.counters;
  s.asexualBirths = now.asexualBirths - last.asexualBirths;
  s.sexualBirths = now.sexualBirths - last.sexualBirths;
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause) s.deaths[cause] = now.deaths[cause] - last.deaths[cause];
  // The baseline moves only after the subtractions: with 12 deaths remembered and 15 now, the
  // sample gets 3 and the next one counts from 15.
  last = now;
  lastMoment = world.moment;
  return s;
}

void TWorldStats::Restart(const TWorld& world) {
  last = world.counters;
  lastMoment = world.moment;
}

std::string StatsCsvHeader() {
  std::string h = "moment,population,climate,spores,juveniles,adults,births_asexual,births_sexual";
  // The line writes death entries 1 to 15, so these names plus deaths_other must also make 15,
  // which needs LAST_DEATH_CAUSE to be 14.
  for (int cause = 1; cause <= LAST_DEATH_CAUSE; ++cause)
    h += ",deaths_" + std::to_string(cause) + "_" + Slug(DeathCauseText(static_cast<unsigned char>(cause)));
  h += ",deaths_other,mean_generation,max_generation,mean_genome_length,species,target_population";
  h += ",cells_empty,cells_grass";
  for (int digit = 2; digit <= 9; ++digit) h += ",cells_" + std::to_string(digit);
  return h + ",cells_living";
}

std::string StatsCsvLine(const TWorldSample& s) {
  std::string line = std::to_string(s.moment) + ',' + std::to_string(s.population) + ',' + std::to_string(s.climate) +
                     ',' + std::to_string(s.spores) + ',' + std::to_string(s.juveniles) + ',' +
                     std::to_string(s.adults) + ',' + std::to_string(s.asexualBirths) + ',' +
                     std::to_string(s.sexualBirths);
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause) line += ',' + std::to_string(s.deaths[cause]);
  line += ',' + Fixed(s.meanGeneration) + ',' + std::to_string(s.maxGeneration) + ',' + Fixed(s.meanGenomeLength) +
          ',' + std::to_string(s.species) + ',' + std::to_string(s.targetPopulation);
  for (int32_t cells : s.cells) line += ',' + std::to_string(cells);
  return line;
}
