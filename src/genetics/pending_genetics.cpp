// Placeholders until the genetics code lands; the owner replaces them.
#include "files/extworld.h"
#include "genetics/decoder.h"
#include "genetics/genome.h"
#include "sim/org.h"
#include "sim/world.h"

int TGenome::append(char c) { if (c < '0' || c > '9') return 0; digits.push_back(c); return 1; }
// The result of each single append is ignored, so non-digits are skipped and the text still gives
// 1.
int TGenome::append(const char* s) { if (!s) return 0; while (*s) append(*s++); return 1; }
int TGenome::clean() { digits.clear(); return 1; }
// Leaves GeneMode at 0, so ListGenes finds no genes with this decoder.
void TDecoder::ChangeGeneMode(unsigned char) {}
const char* GeneTypeLabel(unsigned char) { return ""; }
// An exact copy: the mutation flag and frequencies have no effect, and a null on either side
// leaves the target untouched.
void TWorld::Replicate(TGenome* t, const TGenome* s, int, int, int, int, int) { if (t && s) *t = *s; }
// Callers get an empty genome, not null.
std::unique_ptr<TGenome> TWorld::MakeStandardGenome() const { return std::make_unique<TGenome>(); }
int TOrganism::SegmentsAreHomologous(const TGenome*, TGenePos, const TGenome*, TGenePos) const { return 0; }
void TOrganism::Merge(TGenome*, TGenome*, int, int) {}
std::unique_ptr<TGenome> TExtWorld::MakeNewGenome() { return std::make_unique<TGenome>(); }
std::unique_ptr<TGenome> TExtWorld::MakeNewGenomeFromString(const char*) { return std::make_unique<TGenome>(); }
void TExtWorld::AppendString(TGenome*, const char*) {}
void TExtWorld::AppendGenome(TGenome*, const TGenome*) {}
void TExtWorld::CleanGenome(TGenome*) {}
// Taking the pointer by value is enough to free the genome, when the parameter goes out of scope.
void TExtWorld::DestroyGenome(std::unique_ptr<TGenome>) {}
TGenome* TExtWorld::GetGenomeFrom(TOrganism*) { return nullptr; }
std::unique_ptr<TGenome> TExtWorld::MakeMergedGenome(const TGenome*, const TGenome*) { return nullptr; }
