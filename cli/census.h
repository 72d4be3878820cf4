#pragma once
// The living organisms of a world counted by species name, for `orvel-sim run --census`.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TWorld;

/// Living organisms by name, the most numerous first, names in order among equals.
std::vector<std::pair<std::string, int>> CountByName(const TWorld& world);

/// The header of the census file (with its line end).
void WriteCensusHeader(std::ostream& out);
/// One line "moment,name,count" per name living now.
void WriteCensus(std::ostream& out, const TWorld& world);
