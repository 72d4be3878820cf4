#pragma once
// One organism: genome, skeleton, brain, and the state its brain and surroundings change.
#include <cstdint>
#include <memory>

#include "body/neuron.h"
#include "body/skeleton.h"
#include "genetics/genome.h"
#include "sim/random.h"
#include "sim/spatialindex.h"
#include "sim/types.h"

class TWorld;

/// A cell and the code it is to be read as.
struct TCellOverride {
  int16_t x;
  int16_t y;
  signed char code;
};

constexpr int NAME_SIZE = 51;     ///< name characters, NUL included
constexpr int NUM_SIGNALS = 10;
constexpr int NUM_HEARING = 8;    ///< sectors 0 east .. 7 north-east, clockwise

/// A creature of a world. Owned by its list item; owns its genome, skeleton and brain,
/// all freed at death while the record stays in the list until the next cull.
/// Every operation returns at once for a dead organism.
class TOrganism {
 public:
  /// A fresh spore record on `world` (not placed). Throws TTextError on allocation failure.
  explicit TOrganism(TWorld* world);
  /// Clears the world's watched pointer when it points here.
  ~TOrganism();
  TOrganism(const TOrganism&) = delete;
  TOrganism& operator=(const TOrganism&) = delete;

  // --- state and lifecycle ---
  int IsDead() const { return stage == DEAD || metab == 0; }
  int IsStarving() const { return metab < 100 * static_cast<int32_t>(CurrentLength()); }
  int IsSpore() const;
  int IsAdult() const;
  int IsJuvenile() const;
  unsigned char CurrentLength() const { return pSkeleton ? pSkeleton->current_length : 1; }
  TSkelSegment* Head() const { return pSkeleton ? pSkeleton->GetSegment(0) : nullptr; }
  TSkelSegment* IsAtXY(int x, int y) const;
  TSkelSegment* TouchesXY(int x, int y) const;
  int IsClear();
  void Disappear(int show);
  void Appear(int show);
  void GetName(char* out) const;
  void SetName(const char* text);
  void ClearName();

  // --- growth from genome ---
  void Grow();
  void EstablishNeuralContext(int n, unsigned char& eye, unsigned char& direction, int& v) const;
  int WhateverIsToCAsBIsToA(int a, int b, int c) const;
  void NeuroCopy(int from, int to, int soma, int axdend, int literal);
  void NeuroCopy(int from, int to, int soma, int axdend, int literal, int start, int end, int how);
  void ApplyConnections(int start, int end, unsigned char segments, int recipient, unsigned char axon,
                        unsigned char type, int effect, unsigned char rule);

  // --- senses and firing ---
  void Listen();
  void Look();
  /// The grid work of Look without the looking: lifts the organism off the grid (Look draws it
  /// back after); 0 when it would not look at all.
  int LiftForLook();
  /// The looking of Look, done later on a grid that has moved on: the organism's own cells read
  /// empty, and the `later` cells, which organisms after it changed, read as they were when it looked.
  void LookBack(const TCellOverride* later, int laterCount);
  /// What LiftForLook and the drawing back after would do, without touching the grid: places the
  /// tail point as drawing does, and returns 1 when the organism would look and every cell would
  /// end as it is now (no other body or atom on its cells, no stale bend), else 0.
  int RehearseLift();
  void InspectSelf();
  void Think();
  /// Thinks with draws taken from `rng` instead of the world's generator.
  void Think(TRandomStream& rng);
  /// How many values the next Think draws: it depends only on the brain's make-up, never on
  /// what the organism senses, so a moment can tell each organism's share beforehand.
  uint64_t ThinkingDraws() const;
  void Fire(int n);
  void Excite(int n);
  void Inhibit(int n);

  // --- locomotion ---
  int Move();
  int Extend();
  int Wriggle();
  void PayPenalty(int r);

  // --- reproduction and death ---
  int MateWith(TOrganism* other);
  void Drop(int n);
  void Sporulate();
  void Die(unsigned char cause);
  /// Leaves the world through side `direction`; 1 when it left, 0 when its record could not be
  /// written and it stays.
  int Hyperspace(unsigned char direction);

  // --- sexual recombination ---
  int SegmentsAreHomologous(const TGenome* a, TGenePos pa, const TGenome* b, TGenePos pb) const;
  void Merge(const TGenome* pMaleGenome, TGenome* pFemaleGenome, int maleMutate, int femaleMutate);

  // --- contact ---
  void ClearSurrounds(signed char mode);
  void ClearSquare(int x, int y, TSkelSegment* seg, signed char mode);
  void FightWith(TOrganism* pNeighbourOrg, signed char myType, signed char otherType);

  /// The brain's slot table, or null without a brain.
  TNeuron** BrainSlots() const { return pNeuron ? pNeuron->Slots() : nullptr; }
  /// Neuron n, or null (no brain, freed slot, n outside 0..400).
  TNeuron* NeuronAt(int n) const { return pNeuron ? (*pNeuron)[n] : nullptr; }

  // Members in record order; values after construction in brackets.
  std::unique_ptr<TGenome> pGenome;      ///< [empty genome]
  std::unique_ptr<TBrain> pNeuron;       ///< [null until growth]
  unsigned char moveDirection = RIGHT;
  signed char friendliness = -10;
  int32_t energy = 500;
  int32_t metabChild = 0;
  int32_t metabDiv = 0;
  int32_t metab = 10000;
  int32_t allyMetab = 0;
  unsigned char substitutionFreq = 0;
  unsigned char insertionFreq = 0;
  unsigned char deletionFreq = 0;
  unsigned char crossoverFreq = 0;
  unsigned char jumpFreq = 0;
  unsigned char sprintMode = 0;
  uint16_t neighbourDistance = 0;
  int16_t hasBrain = 0;
  int16_t hasEyes = 0;
  int16_t hasSkin = 0;
  int16_t sporeUrge = 0;
  int16_t extendUrge = 0;
  int16_t mateUrge = 0;
  int16_t hasMated = 0;
  int16_t crowded = 1;
  unsigned char noise = 0;
  unsigned char spikeCount = 0;
  signed char dropDigit = -1;
  int32_t generation = 0;
  unsigned char origin = 0;
  int16_t skeletonType = 0;
  unsigned char signal[NUM_SIGNALS] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  int16_t rest = 500;
  char name[NAME_SIZE] = {};
  signed char stage = 1;
  unsigned char incubationPeriod = 0;
  int16_t motorDrive[6] = {};
  unsigned char hearing[NUM_HEARING] = {};
  unsigned char sporeAge = 0;
  std::unique_ptr<TSkeleton> pSkeleton;  ///< [one spore placeholder]
  TWorld* pWorld;                        ///< not owned
  int16_t tailX = 0;
  int16_t tailY = 0;
  TSpatialTicket spatialTicket;  ///< its place in the world's head index
  uint32_t measuredInRound = 0;  ///< the world's measurement round in which it last measured
};
