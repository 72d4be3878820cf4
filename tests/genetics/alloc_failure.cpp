/*
 * Replaces the global allocation operators with versions on malloc and free that can fail once on
 * request. A TFailingAllocation sets the countdown, operator new counts it down and throws when it
 * reaches 0, and the destructor disarms it. The state is shared by the whole binary and
 * unsynchronised, so only one may be active.
 */
#include "alloc_failure.h"

#include <cstdlib>
#include <new>

namespace {

int countdown = 0;  // 0: no failure armed
bool happened = false;

}  // namespace

TFailingAllocation::TFailingAllocation(int n) {
  countdown = n;
  happened = false;
}

TFailingAllocation::~TFailingAllocation() { countdown = 0; }

bool TFailingAllocation::Happened() { return happened; }

void* operator new(std::size_t size) {
  // With n = 1 the next call brings the countdown to 0 and throws; it then stays at 0, so later
  // calls succeed.
  if (countdown > 0 && --countdown == 0) {
    happened = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
  // requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Every form is replaced so that each allocation is released by its own counterpart.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
