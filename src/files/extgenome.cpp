/*
 * Makes, extends, cleans and frees genomes for the shell, with fileBusy raised during each call.
 * New genomes are handed over to the caller, while GetGenomeFrom only lends a pointer to one the
 * organism still owns.
 */
#include <memory>
#include <new>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "sim/org.h"

std::unique_ptr<TGenome> TExtWorld::MakeNewGenome() {
  TFileBusyGuard busyGuard(*this);
  try {
    return std::make_unique<TGenome>();
  } catch (const std::bad_alloc&) {
    // Running out of memory comes back as null, so callers must test the result.
    return nullptr;
  }
}

std::unique_ptr<TGenome> TExtWorld::MakeNewGenomeFromString(const char* s) {
  TFileBusyGuard busyGuard(*this);
  // The inner guard found fileBusy at 1 and restores 1, so the flag stays up for the append.
  std::unique_ptr<TGenome> genome = MakeNewGenome();
  if (genome) genome->append(s);
  return genome;
}

void TExtWorld::AppendString(TGenome* g, const char* s) {
  TFileBusyGuard busyGuard(*this);
  if (g && s) g->append(s);
}

void TExtWorld::AppendGenome(TGenome* target, const TGenome* source) {
  TFileBusyGuard busyGuard(*this);
  if (target && source) target->append(*source);
}

void TExtWorld::CleanGenome(TGenome* g) {
  TFileBusyGuard busyGuard(*this);
  if (g) g->clean();
}

void TExtWorld::DestroyGenome(std::unique_ptr<TGenome> g) {
  TFileBusyGuard busyGuard(*this);
  // Freed explicitly because a parameter outlives the local guard: otherwise the genome would go
  // only after the flag was restored.
  g.reset();
}

TGenome* TExtWorld::GetGenomeFrom(TOrganism* o) {
  TFileBusyGuard busyGuard(*this);
  return o ? o->pGenome.get() : nullptr;
}
