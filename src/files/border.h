#pragma once
// Organism records of the border files: what a world writes when an organism leaves it.
#include <cstddef>
#include <string>

class TOrganism;

/// Digits per line of genome text in a border record.
constexpr int BORDER_DIGITS_PER_LINE = 51;
/// First line of every border record.
constexpr const char* BORDER_RECORD_START = "-start*";
/// Line that ends the genome text of a border record.
constexpr const char* BORDER_RECORD_END = "#";
/// Longest genome a border record may bring; a longer one is skipped, never grown.
constexpr std::size_t MAX_INCOMING_GENOME_DIGITS = 100000;

/// Out-file of border side `direction` (RIGHT, DOWN, LEFT, UP), or null for any other value.
const char* BorderOutFileName(unsigned char direction);

/// The border record of `org` (which must have a head and a genome) as the file holds it, CR LF
/// line breaks included; `climate` is the writing world's.
std::string FormatOrgRecord(const TOrganism& org, int climate);
