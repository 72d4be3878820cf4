#include "sim/world.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orgconst.h"
#include "sim/orglist.h"
#include "sim/orgwalk.h"
#include "sim/parallelphases.h"
#include "sim/worldconst.h"

namespace {

// Clears the flag however the moment ends, so that no failure leaves the world refusing every moment.
class TBusyFlag {
 public:
  explicit TBusyFlag(int16_t& f) : flag(f) { flag = 1; }
  ~TBusyFlag() { flag = 0; }
  TBusyFlag(const TBusyFlag&) = delete;
  TBusyFlag& operator=(const TBusyFlag&) = delete;

 private:
  int16_t& flag;
};

template <typename F>
void ForEachOrg(const TOrgList& list, F&& f) {
  ForEachOrgAhead(list, std::forward<F>(f));
}

// The eight neighbour directions: dx outer, dy inner, (0, 0) skipped.
template <typename F>
void ForEachDirection(F&& f) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) f(dx, dy);
}

int IsAwake(const TOrganism* org) { return !org->IsDead() && !org->IsStarving() && !org->IsSpore(); }

void CountDownToNeighbour(TOrganism* org) {
  --org->neighbourDistance;
  if (org->neighbourDistance < org->CurrentLength() + CROWDING_MARGIN) org->crowded = 1;
}

void AdultActs(TOrganism* org) {
  const int64_t reserve = static_cast<int64_t>(org->metabDiv) + org->metabChild;
  if ((org->sporeUrge && org->metab > reserve) || org->hasMated) {
    org->Sporulate();
    return;
  }
  if (org->Move()) return;
  org->Wriggle();
  if (org->dropDigit != NO_DROP) org->Drop(org->dropDigit);
}

void JuvenileActs(TOrganism* org) {
  if (org->extendUrge) {
    org->Extend();
    return;
  }
  if (!org->Move()) org->Wriggle();
}

int IsSprinting(const TOrganism* org) { return org->sprintMode == SPRINTING; }

template <typename Pred>
void ClearSurroundsOf(const TOrgList& list, Pred&& chosen, signed char mode) {
  // The neighbours' distance estimates are refreshed in one go at the end of the pass.
  const bool measuring = mode == CLEAR_ORGANISMS;
  if (measuring) list.pWorld->BeginNeighbourMeasurements();
  try {
    ForEachOrg(list, [&](TOrganism* org) {
      if (chosen(org)) org->ClearSurrounds(mode);
    });
  } catch (...) {
    // A failed moment may carry on: what was measured before the failure still counts.
    if (measuring) list.pWorld->FlushNeighbourMeasurements();
    throw;
  }
  if (measuring) list.pWorld->FlushNeighbourMeasurements();
}

// Steps 3 to 6 of a moment: everything an organism does, up to its reappearance.
void RunOrganismPhases(TWorld& w) {
  w.Log("AllListen", 0);
  if (w.WorkerPool()) {
    w.Log("AllLookAndThink", 0);
    w.AllListenLookAndThink();
  } else {
    w.AllListen();
    w.Log("AllLookAndThink", 0);
    w.AllLookAndThink();
  }
  w.Log("AllMoveOrGrow", 0);
  w.AllMoveOrGrow();
  if (w.R(PENALTY_ODDS) < w.difficulty) w.AllPayPenalty();
  w.Log("AllResolveSpaceConflicts", 0);
  w.AllEstablishSpaceOrDie();
  w.AllSprintersMoveAgain();
  w.population = 0;
  w.Log("AllAppear", 0);
  ForEachOrg(*w.pOrgList, [&](TOrganism* org) {
    ++w.population;
    org->Appear(1);
  });
}

// The moment's answer to a text error: 1 when it shrinks the world and carries on.
int SurviveFailure(TWorld& w) {
  w.Log("Catch/Downsize", 0);
  if (w.showChanges) return 0;
  w.DownSize();
  return 1;
}

void ApplyAutomaticClimate(TWorld& w) {
  const int p = w.population;
  const int t = w.targetPopulation;
  const int l = w.lastPopulation;
  int c = w.climate;
  if (p < t && p <= l) {
    c = std::min(c + l - p + 1, static_cast<int>(MAX_CLIMATE));
  } else if (p >= t && p >= l) {
    c -= (p - t) / 2;
    c -= p - l;
    c = std::max(c, static_cast<int>(MIN_CLIMATE));
  }
  w.climate = static_cast<int16_t>(c);
}

void ApplySeasonalClimate(TWorld& w) {
  const int c = w.climate + w.R(SEASONAL_STEPS) - SEASONAL_OFFSET;
  w.climate = static_cast<int16_t>(std::clamp(c, static_cast<int>(MIN_CLIMATE), static_cast<int>(MAX_CLIMATE)));
}

// --- grass ---

// A sampled cell, x drawn before y.
struct TCell {
  int x;
  int y;
};

TCell RandomCell(TWorld& w) {
  const int x = w.R(w.Width());
  const int y = w.R(w.Height());
  return {x, y};
}

void PutGrass(TWorld& w, int x, int y, signed char code) { w.PutAtXY(x, y, code, 1, PLAIN_VARIANT); }

void SeedGrass(TWorld& w) {
  if (w.R(SEEDING_ODDS) >= w.climate) return;
  const TCell c = RandomCell(w);
  if (w.GetFromXY(c.x, c.y) == CELL_EMPTY) PutGrass(w, c.x, c.y, CELL_GRASS);
}

// Cell readers for the sampling loops: the checked one reads 0 beyond the grid, the raw one
// serves a neighbourhood that lies wholly on it and spares the bounds test of every read.
struct TCheckedCells {
  const TWorldArray& grid;
  signed char At(int x, int y) const { return grid.GetFromXY(x, y); }
};

struct TRawCells {
  const signed char* cells;
  std::ptrdiff_t width;
  signed char At(int x, int y) const { return cells[y * width + x]; }
};

// Whether the box of half-sides (rx, ry) around `centre` lies on the grid.
int BoxFits(const TWorldArray& grid, TCell centre, int rx, int ry) {
  return centre.x - rx >= 0 && centre.x + rx < grid.width && centre.y - ry >= 0 && centre.y + ry < grid.height;
}

template <typename Cells>
void SpreadOver(TWorld& w, const Cells& cells, TCell centre, int sx, int sy, int dx, int dy) {
  for (int a = -SPREAD_REACH; a <= SPREAD_REACH; ++a) {
    if (a == 0) continue;
    const int x = centre.x + sx * a;
    for (int b = -SPREAD_REACH; b <= SPREAD_REACH; ++b) {
      if (b == 0) continue;
      const int y = centre.y + sy * b + a;
      if (cells.At(x, y) != CELL_EMPTY) continue;
      if (cells.At(x + dx, y + dy) == CELL_GRASS || cells.At(x - dx, y - dy) == CELL_GRASS)
        PutGrass(w, x, y, CELL_GRASS);
    }
  }
}

void SpreadAround(TWorld& w, TCell centre, int sx, int sy, int dx, int dy) {
  const TWorldArray& grid = *w.pArray;
  // The sheared lattice reaches 5 steps across and 5 steps plus 5 rows down; neighbours one more.
  if (BoxFits(grid, centre, sx * SPREAD_REACH + 1, (sy + 1) * SPREAD_REACH + 1))
    SpreadOver(w, TRawCells{grid.Cells(), grid.width}, centre, sx, sy, dx, dy);
  else
    SpreadOver(w, TCheckedCells{grid}, centre, sx, sy, dx, dy);
}

void SpreadGrass(TWorld& w, int dx, int dy, int n) {
  const int sx = w.R(SPREAD_STEP_RANGE) + SPREAD_STEP_MIN;
  const int sy = w.R(SPREAD_STEP_RANGE) + SPREAD_STEP_MIN;
  for (int i = 0; i < n; ++i) SpreadAround(w, RandomCell(w), sx, sy, dx, dy);
}

int DrawClumpKind(TWorld& w) { return -w.R(CLUMP_KINDS) - CLUMP_LIGHTEST; }

void ClumpAtoms(TWorld& w, int dx, int dy, int n) {
  // Wide arithmetic: climate x n passes 32 bits on a large grid at a high climate.
  const int64_t m = static_cast<int64_t>(w.climate) * n / CLUMP_DIVISOR;
  const int64_t count = std::min(m * w.Random().Next() / TRandom::RAND_LIMIT, MAX_SAMPLES);
  const int first = DrawClumpKind(w);
  const int d = std::max(first, DrawClumpKind(w));
  for (int64_t i = 0; i < count; ++i) {
    const TCell c = RandomCell(w);
    if (w.GetFromXY(c.x, c.y) == d + 1 && w.GetFromXY(c.x + dx, c.y + dy) == d)
      PutGrass(w, c.x, c.y, static_cast<signed char>(d));
  }
}

template <typename Cells>
void DieBackOver(TWorld& w, const Cells& cells, TCell centre, int k, int dx, int dy) {
  for (int ox = -DIEBACK_REACH; ox <= DIEBACK_REACH; ox += DIEBACK_STEP) {
    const int x = centre.x + ox;
    for (int oy = -DIEBACK_REACH; oy <= DIEBACK_REACH; oy += DIEBACK_STEP) {
      const int y = centre.y + oy;
      if (cells.At(x, y) == k - 1 && cells.At(x + dx, y + dy) == k) PutGrass(w, x, y, static_cast<signed char>(k));
    }
  }
}

void DieBackAround(TWorld& w, TCell centre, int k, int dx, int dy) {
  const TWorldArray& grid = *w.pArray;
  if (BoxFits(grid, centre, DIEBACK_REACH + 1, DIEBACK_REACH + 1))
    DieBackOver(w, TRawCells{grid.Cells(), grid.width}, centre, k, dx, dy);
  else
    DieBackOver(w, TCheckedCells{grid}, centre, k, dx, dy);
}

int DieBackCount(const TWorld& w) {
  const float area = (DIEBACK_BASE - w.climate) * (w.Width() / DIEBACK_WIDTH_UNIT) *
                     (w.Height() / DIEBACK_HEIGHT_UNIT);
  return static_cast<int>(std::min(area, static_cast<float>(MAX_SAMPLES)));
}

}  // namespace

TWorld::TWorld(int width, int height) : pOrgList(std::make_unique<TOrgList>(this)) {
  if (width > 0 && height > 0) pArray = std::make_unique<TWorldArray>(width, height);
}

TWorld::~TWorld() {
  // The organisms die first: their bodies still turn into atoms on the grid.
  pOrgList.reset();
  pArray.reset();
}

// --- grid ---

void TWorld::PutAtXY(int x, int y, signed char code, int show, unsigned char variant) {
  if (code == 7 || code == 8) return;  // bends occupy no cell
  // Only cells on the grid are shown, so a view is never asked to paint beyond it.
  if (!pArray || !pArray->Contains(x, y)) return;
  pArray->PutAtXY(x, y, code);
  if (!show || !showChanges || !pGui) return;
  if (variant == PLAIN_VARIANT)
    pGui->ShowAtXY(x, y, code);
  else
    pGui->SmartShowAtXY(x, y, code, variant);
}

void TWorld::HideAtXY(int x, int y) {
  if (pGui) pGui->ShowAtXY(x, y, CELL_EMPTY);
}

int TWorld::Resize(int width, int height) {
  std::unique_ptr<TWorldArray> grid;
  if (width > 0 && height > 0) {
    grid.reset(new (std::nothrow) TWorldArray(width, height));
    if (!grid) return 0;  // the old grid stays in place
  }
  pArray = std::move(grid);
  if (pGui) pGui->ChangeArray();
  return 1;
}

// --- the moment ---

void TWorld::ProcessOneMoment(int show) {
  if (busy) return;
  TBusyFlag running(busy);
  spatialIndex.Invalidate();
  showChanges = static_cast<int16_t>(show);
  Log("Processing...", 0);
  try {
    RunOrganismPhases(*this);
  } catch (const TTextError&) {
    if (!SurviveFailure(*this)) throw;
  } catch (const std::bad_alloc&) {
    if (!SurviveFailure(*this)) throw;
  }
  StepClimate();
  Log("GrowGrass", 0);
  GrowGrass();
  ++moment;
  Log("End Processing...", 0);
}

void TWorld::StepClimate() {
  if (moment == 0) {
    lastPopulation = population;
    return;
  }
  if (moment % CLIMATE_PERIOD != 0) return;
  if (climateMode == CLIMATE_AUTOMATIC) {
    ApplyAutomaticClimate(*this);
    lastPopulation = population;
  } else if (climateMode == CLIMATE_SEASONAL) {
    ApplySeasonalClimate(*this);
  }
}

bool TWorld::SharesWork() const { return pWorkers && !random.ScriptedLeft(); }

void TWorld::AllListen() {
  // Nothing a listener changes is heard: every sound is taken before anyone listens.
  soundMap.Build(*this);
  if (SharesWork()) {
    ListenInParallel(*this, *pWorkers);
    return;
  }
  ForEachOrg(*pOrgList, [&](TOrganism* org) { ListenOne(org); });
}

void TWorld::AllListenLookAndThink() {
  if (!SharesWork()) {
    AllListen();
    AllLookAndThink();
    return;
  }
  // Every sound is taken before anyone listens, as the looks are prepared.
  HearLookAndThinkInParallel(*this, *pWorkers, soundMap);
}

void TWorld::AllLookAndThink() {
  // Scripted values are for tests that follow each draw; they take the walk in list order.
  if (SharesWork()) {
    LookAndThinkInParallel(*this, *pWorkers);
    return;
  }
  ForEachOrg(*pOrgList, [](TOrganism* org) {
    if (!IsAwake(org)) return;
    if (org->hasEyes) org->Look();
    org->InspectSelf();
    org->Think();
  });
}

void TWorld::AllMoveOrGrow() {
  ForEachOrg(*pOrgList, [](TOrganism* org) {
    CountDownToNeighbour(org);
    if (org->IsStarving()) return;
    if (org->IsSpore())
      org->Grow();
    else if (org->IsAdult())
      AdultActs(org);
    else if (org->IsJuvenile())
      JuvenileActs(org);
  });
}

void TWorld::AllPayPenalty() {
  const int r = R(PENALTY_RANGE);
  ForEachOrg(*pOrgList, [r](TOrganism* org) { org->PayPenalty(r); });
}

void TWorld::AllEstablishSpaceOrDie() {
  ClearSurroundsOf(*pOrgList, [](const TOrganism* org) { return org->crowded != 0; }, CLEAR_ORGANISMS);
  pOrgList->Cull();
  ClearSurroundsOf(*pOrgList, [](const TOrganism*) { return true; }, CLEAR_ATOMS);
}

void TWorld::AllSprintersMoveAgain() {
  ForEachOrg(*pOrgList, [](TOrganism* org) {
    CountDownToNeighbour(org);
    if (!org->IsStarving() && !org->IsSpore() && IsSprinting(org)) org->Move();
  });
  ClearSurroundsOf(*pOrgList, [](const TOrganism* org) { return org->crowded && IsSprinting(org); }, CLEAR_ORGANISMS);
  pOrgList->Cull();
  ClearSurroundsOf(*pOrgList, IsSprinting, CLEAR_ATOMS);
}

// --- grass ---

void TWorld::GrowGrass() {
  if (climate <= DIEBACK_CLIMATE) DieBack();
  if (R(GROWTH_ODDS) > climate) return;
  const int n = static_cast<int>(climate * (Width() / GRASS_AREA_UNIT) * (Height() / GRASS_AREA_UNIT));
  SeedGrass(*this);
  ForEachDirection([&](int dx, int dy) {
    SpreadGrass(*this, dx, dy, n);
    ClumpAtoms(*this, dx, dy, n);
  });
}

void TWorld::DieBack() {
  if (climate > DIEBACK_CLIMATE) return;
  const int count = DieBackCount(*this);
  ForEachDirection([&](int dx, int dy) {
    for (int k = -R(DIEBACK_LEVELS); k >= DIEBACK_DARKEST; --k)
      for (int i = 0; i < count; ++i) DieBackAround(*this, RandomCell(*this), k, dx, dy);
  });
}

void TWorld::DownSize() {
  if (climate <= DOWNSIZE_CLIMATE_FLOOR)
    climate = DOWNSIZE_CLIMATE;
  else
    climate -= DOWNSIZE_CLIMATE_STEP;
  if (targetPopulation > DOWNSIZE_TARGET_FLOOR) targetPopulation -= DOWNSIZE_TARGET_STEP;
}

// --- services ---

void TWorld::Log(const char* text, int n) {
  if (pGui) pGui->Log(text, n);
}

unsigned char TWorld::SprintMode(TOrganism* org) const { return org ? org->sprintMode : 0; }

TOrganism* TWorld::GetWatchedOrg(char* name) const {
  if (name) {
    if (pWatchedOrg)
      pWatchedOrg->GetName(name);
    else
      std::strcpy(name, "DEAD or ABSENT");
  }
  return pWatchedOrg;
}

TNeuron** TWorld::GetWatchedBrain() const { return pWatchedOrg ? pWatchedOrg->BrainSlots() : nullptr; }

void TWorld::DisplayBrain(TNeuron** brain, TOrganism* org) {
  if (pBrainDisplayer) pBrainDisplayer->DisplayBrain(brain, org);
}

void TWorld::DisplayNeuron(TNeuron** brain, int n) {
  if (pBrainDisplayer) pBrainDisplayer->DisplayNeuron(brain, n);
}

void TWorld::CopeWithBrainDeath(unsigned char cause) {
  if (pBrainDisplayer) pBrainDisplayer->CopeWithBrainDeath(cause);
}
