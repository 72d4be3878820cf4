/*
 * Writes the population's genomes to one text file and reads such a file back as spores at points
 * sought to be uncrowded. Each genome is a run of digits closed by '#', and '@' closes the pool.
 * Saving builds the whole text before a single write; loading goes character by character. Both
 * leave the reason for a file failure in lastFileFailure.
 */
#include <cstdio>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "files/genomefile.h"
#include "files/textio.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

constexpr const char* DEFAULT_GENE_POOL = "default.gpl";
constexpr std::size_t MIN_POOL_PATH = 5;  // shorter names read the default pool
constexpr char GENOME_END = '#';
constexpr char POOL_END = '@';

}  // namespace

int TExtWorld::SaveGenePool(const std::string& path) {
  if (busy) return 0;
  const std::string target = path.empty() ? DEFAULT_GENE_POOL : path;
  TFileBusyGuard guard(*this);
  std::string text;
  int written = 0;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor)) {
    if (!org->pGenome) continue;  // a dead organism has no genome left
    text += GenomeText(*org->pGenome, GENOME_FILE_LINE_DIGITS);
    text += std::string(1, GENOME_END) + LINE_BREAK + LINE_BREAK;
    ++written;
  }
  text.push_back(POOL_END);
  lastFileFailure = {};
  return WriteFileAtomically(target, text, &lastFileFailure) ? written : -1;
}

int TExtWorld::Repopulate(const std::string& path, int count) {
  const std::string source = path.size() >= MIN_POOL_PATH ? path : DEFAULT_GENE_POOL;
  TInputFile in(source, MAX_GENE_POOL_BYTES);
  // Copied before the open test, so a successful open also clears the failure of an earlier call.
  lastFileFailure = in.Failure();
  if (!in.IsOpen()) return -1;
  TFileBusyGuard guard(*this);
  TGenome genome;
  int placed = 0;
  // An int, not a char, so that EOF stays distinct from every byte the file can hold.
  int c;
  // Line breaks and other characters match neither branch and are skipped; digits with no '#'
  // after them never become a spore.
  while ((c = in.get()) != EOF && c != POOL_END) {
    if (c >= '0' && c <= '9') {
      // Tested before the append, so a genome of exactly MAX_GENOME_DIGITS is still accepted. One
      // digit more stops the reading, but the spores already placed stay and are counted in the
      // result.
      if (genome.Length() >= MAX_GENOME_DIGITS) {
        lastFileFailure = TFileFailure::Of(TFileProblem::TooManyDigits, source, 0);
        lastFileFailure.limit = MAX_GENOME_DIGITS;
        break;
      }
      genome.append(static_cast<char>(c));
    } else if (c == GENOME_END) {
      MakeNewSporeFromGenome(&genome, FindUncrowdedPoint());
      // The same object collects the next genome, whose digits would otherwise be added to these.
      genome.clean();
      if (++placed >= count) break;
    }
  }
  return placed;
}
