/*
 * Walks the world's organism list, tallies the living by name and writes the tally as CSV rows. A
 * moment with nobody alive adds no row.
 */
#include "census.h"

#include <algorithm>
#include <map>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

std::vector<std::pair<std::string, int>> CountByName(const TWorld& world) {
  std::map<std::string, int> count;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    if (org->IsDead()) continue;
    char name[NAME_SIZE + 8];
    org->GetName(name);
    ++count[name];
  }
  // The map yields names in order and the stable sort keeps that order among equal counts: a 2, b
  // 5, c 2 becomes b, a, c.
  std::vector<std::pair<std::string, int>> sorted(count.begin(), count.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

void WriteCensusHeader(std::ostream& out) { out << "moment,name,count\n"; }

void WriteCensus(std::ostream& out, const TWorld& world) {
  for (const auto& [name, n] : CountByName(world)) out << world.moment << ',' << name << ',' << n << '\n';
}
