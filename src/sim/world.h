#pragma once
// The world: grid, organism list, the moment cycle, climate and population.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "genetics/genome.h"
#include "sim/gui.h"
#include "sim/random.h"
#include "sim/soundmap.h"
#include "sim/spatialindex.h"
#include "sim/types.h"
#include "sim/wrldarry.h"

class TNeuron;
class TOrganism;
class TOrgList;
class TWorkerPool;
struct TSkelSegment;

constexpr unsigned char CLIMATE_AUTOMATIC = 0;
constexpr unsigned char CLIMATE_FIXED = 1;
constexpr unsigned char CLIMATE_SEASONAL = 2;
constexpr int16_t MIN_CLIMATE = 1;
constexpr int16_t MAX_CLIMATE = 500;

/// Running totals of births and deaths since the world was made, for statistics.
struct TWorldCounters {
  uint32_t asexualBirths = 0;  ///< spores made from a parent
  uint32_t sexualBirths = 0;   ///< spores fertilised by an adult
  uint32_t deaths[16] = {};    ///< by cause; causes above 14 count in entry 15
};

/// The simulation core. Owns its grid, its organism list and its random source; reports every
/// cell change, log line and the watched brain through `pGui` and `pBrainDisplayer` (not owned).
class TWorld {
 public:
  /// A world of the given size; the grid exists only when both sizes are nonzero.
  TWorld(int width, int height);
  /// Destroys the organism list (cause 9 for each), then the grid.
  virtual ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  // --- grid ---
  /// The single write path of the simulation; codes 7 and 8 are refused.
  void PutAtXY(int x, int y, signed char code, int show, unsigned char variant);
  void HideAtXY(int x, int y);
  int Resize(int width, int height);
  /// The cell, or 0 outside the grid (and with no grid).
  signed char GetFromXY(int x, int y) const { return pArray ? pArray->GetFromXY(x, y) : 0; }
  int Width() const { return pArray ? pArray->width : 0; }
  int Height() const { return pArray ? pArray->height : 0; }

  // --- the moment ---
  /// One moment; `show` 1 in play mode, 0 in fast forward. Returns at once while busy.
  /// In play mode a text error of the moment is passed on to the caller.
  void ProcessOneMoment(int show);
  /// Every organism hears, from a sound map of this moment.
  void AllListen();
  /// One organism's part of AllListen: its hearing cleared, then filled when it is awake, from
  /// the moment's sound map. Touches nothing another organism's part reads.
  void ListenOne(TOrganism* org);
  /// Adds the sounds of the other organisms to `listener`'s hearing (inside AllListen).
  void GatherSounds(TOrganism* listener);
  void AllLookAndThink();
  /// AllListen then AllLookAndThink, in one pass over the organisms when a pool shares the work.
  void AllListenLookAndThink();
  void AllMoveOrGrow();
  void AllPayPenalty();
  void AllEstablishSpaceOrDie();
  void AllSprintersMoveAgain();
  /// The climate step after the appear phase: automatic or seasonal, every CLIMATE_PERIOD moments.
  void StepClimate();
  void GrowGrass();
  void DieBack();
  void DownSize();

  // --- services ---
  void Log(const char* text, int n);
  unsigned char SprintMode(TOrganism* org) const;
  TOrganism* GetWatchedOrg(char* name) const;
  TNeuron** GetWatchedBrain() const;
  void DisplayBrain(TNeuron** brain, TOrganism* org);
  void DisplayNeuron(TNeuron** brain, int n);
  void CopeWithBrainDeath(unsigned char cause);

  // --- genetics ---
  int GetMutationRate() const { return mutationRate; }
  /// Copies `source` into `target` (cleaned first), mutating when asked, and appends one random digit.
  /// Throws TTextError when either genome is null.
  void Replicate(TGenome* target, const TGenome* source, int mutate, int deletion, int substitution,
                 int insertion, int jump);
  /// The 648-digit standard genome, owned by the caller.
  std::unique_ptr<TGenome> MakeStandardGenome() const;

  // --- spatial queries ---
  int32_t GetSquaredDistFrom(int x, int y, const TOrganism* org) const;
  unsigned char GetDirectionFrom(int x, int y, const TOrganism* org) const;
  TOrganism* FindOrgAtPoint(const TPoint& p);
  int FindOrgAtPoint(const TPoint& p, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude);
  int FindOrgOccupyingPoint(int x, int y, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude);
  int FindOrgTouchingPoint(int x, int y, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude);
  uint16_t DistToNearestNeighbour(const TPoint& p, TOrganism* from);
  /// Starts a space pass: until FlushNeighbourMeasurements, each DistToNearestNeighbour answers
  /// at once but leaves the others' estimates to the flush, which refreshes them all in one go.
  /// The result is the same as refreshing at every measurement.
  void BeginNeighbourMeasurements();
  /// Ends the pass: every living organism that did not measure takes the distance to the
  /// nearest head that did, when that is smaller than its estimate.
  void FlushNeighbourMeasurements();
  /// Called before an organism is made or a head moves: inside a pass, what was measured so far
  /// is applied to the organisms as they were, and the pass goes on from there.
  void SettleNeighbourMeasurements() {
    if (batchingMeasurements && !measuredHeads.empty()) RestartNeighbourMeasurements();
  }
  void ShoveAway(int x, int y, signed char code);

  // --- new organisms ---
  TOrganism* MakeNewOrg();
  TOrganism* MakeNewSporeFromParent(TOrganism* parent, int x, int y);
  TOrganism* MakeNewSporeFromGenome(const TGenome* genome, TPoint p);

  // --- leaving across the border ---
  void SetHyperspaceName(const char* name);
  /// Appends `org`'s record to the out-file of side `direction` (2..5); 1 when written.
  int Hyperspace(TOrganism* org, unsigned char direction);
  int AppendOrgToFile(TOrganism* org, const char* path);

  /// Lets the moment spread its independent phases over `pool` (not owned; null: one thread).
  /// The results are the same with any pool, or none.
  void SetWorkerPool(TWorkerPool* pool) { pWorkers = pool; }
  TWorkerPool* WorkerPool() const { return pWorkers; }

  /// The world's random source.
  TRandom& Random() { return random; }
  /// Uniform 0..n-1 from the world's generator.
  int R(int n) { return random.R(n); }
  /// Where the organisms' heads are; the searches between organisms go through it.
  TSpatialIndex& SpatialIndex() { return spatialIndex; }

  // Members in record order; values after construction in brackets.
  std::unique_ptr<TWorldArray> pArray;
  int16_t useDefaults = 0;
  int16_t showChanges = 1;
  int16_t inFilesEmpty = 0;
  int16_t outFilesEmpty = 0;
  int16_t emigrants = 0;
  int16_t immigrants = 0;
  std::string hyperspaceName = "C:\\biology\\hyper";
  TBugGui* pGui = nullptr;
  TBrainDisplayer* pBrainDisplayer = nullptr;
  TOrganism* pWatchedOrg = nullptr;
  std::unique_ptr<TOrgList> pOrgList;
  std::unique_ptr<TGenome> pDefaultGenome;
  uint32_t moment = 0;
  int16_t climate = 100;
  int16_t difficulty = 10;
  int16_t population = 0;
  int16_t targetPopulation = 0;
  int16_t lastPopulation = 0;
  int16_t mutationRate = 0;
  unsigned char climateMode = CLIMATE_AUTOMATIC;
  int16_t busy = 0;
  TWorldCounters counters;

 private:
  bool SharesWork() const;
  TRandom random;
  TSpatialIndex spatialIndex{*this};
  TWorkerPool* pWorkers = nullptr;
  TSoundMap soundMap;
  uint16_t MeasureNearestAndDefer(const TPoint& p, TOrganism* from);
  void RestartNeighbourMeasurements();
  bool batchingMeasurements = false;
  uint32_t measurementRound = 0;
  std::vector<TPoint> measuredHeads;
};
