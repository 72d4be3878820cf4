#include "sim/parallelphases.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/senses.h"
#include "sim/soundmap.h"
#include "sim/workerpool.h"
#include "sim/world.h"

namespace {

// Enough pieces per thread that the others wait little for the last to end, few enough that
// taking one is cheap.
constexpr int TASKS_PER_THREAD = 32;
// Below these a piece costs more to hand over than it saves: a small world stays on fewer threads.
constexpr uint64_t MIN_THINKING_WEIGHT = 5000;  // about 500 neuron updates
// A thread woken for less than this much spins away more than it saves: a small world stays on
// few threads however many the pool has (about fifteen standard organisms a thread).
constexpr uint64_t MIN_THINKING_WEIGHT_A_THREAD = 25000;
constexpr uint64_t MIN_LISTENERS = 8;
// Below this many organisms a piece of rehearsing their turns is not worth handing over.
constexpr uint64_t MIN_REHEARSALS = 64;
// Past this many changed cells a looker is lifted and drawn back rather than compared with them.
constexpr std::size_t MAX_CHANGES_COMPARED = 32;
// Looking along eight rays weighs about as much as this many draws of thinking.
constexpr uint64_t LOOK_WEIGHT = 600;
// And hearing about as much as this.
constexpr uint64_t HEAR_WEIGHT = 200;

int IsAwake(const TOrganism* org) { return !org->IsDead() && !org->IsStarving() && !org->IsSpore(); }

std::vector<TOrganism*> ListedOrganisms(const TWorld& world) {
  const TOrgList& list = *world.pOrgList;
  std::vector<TOrganism*> orgs(list.Count());
  for (std::size_t i = 0; i < orgs.size(); ++i) orgs[i] = list.At(i);
  return orgs;
}

// The threads worth waking for `total` weight: each takes at least `minThreadWeight`.
int ThreadsFor(const TWorkerPool& pool, uint64_t total, uint64_t minThreadWeight) {
  return static_cast<int>(std::clamp<uint64_t>(total / std::max<uint64_t>(minThreadWeight, 1), 1,
                                               static_cast<uint64_t>(pool.Threads())));
}

// The pieces `count` items of `total` weight are cut into, for `threads` threads: none lighter
// than `minWeight` unless there is only one.
int Pieces(int threads, int count, uint64_t total, uint64_t minWeight) {
  const uint64_t most = static_cast<uint64_t>(std::max(1, std::min(count, threads * TASKS_PER_THREAD)));
  return static_cast<int>(std::clamp<uint64_t>(total / std::max<uint64_t>(minWeight, 1), 1, most));
}

// Runs `work(begin, end)` over contiguous pieces of 0..count-1 of about equal weight, spread over
// the pool. `weightBefore(i)` is the weight of the items before i (0..count, rising); no piece
// weighs less than `minWeight` unless there is only one, and no thread is woken for less than
// `minThreadWeight`.
template <typename WeightBefore, typename Work>
void InPieces(TWorkerPool& pool, int count, uint64_t minWeight, uint64_t minThreadWeight, WeightBefore&& weightBefore,
              Work&& work) {
  if (count <= 0) return;
  const uint64_t total = weightBefore(count);
  const int threads = ThreadsFor(pool, total, minThreadWeight);
  const int pieces = Pieces(threads, count, total, minWeight);
  // The first item whose weight before reaches the share of the pieces before piece p.
  auto start = [&](int p) {
    if (p >= pieces) return count;
    const uint64_t share = total / pieces * p + total % pieces * p / pieces;
    int lo = 0, hi = count;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (weightBefore(mid) < share) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  };
  pool.Run(pieces, threads, [&](int piece) {
    const int begin = start(piece), end = start(piece + 1);
    if (begin < end) work(begin, end);
  });
}

// One organism of the phases shared out: it hears (when hearing is part of the work), and it
// looks and thinks when it is awake.
struct TThinker {
  TOrganism* org;
  uint64_t firstDraw;     // values the organisms before it draw
  uint64_t weightBefore;  // the work of the organisms before it
  int32_t laterFrom;      // cell changes from this one on were made by lookers after it
  bool thinks;
  bool looks;
};

// What one organism's turn in the shared phases needs, found before the turns are taken.
struct TTurn {
  bool thinks = false;
  bool hasEyes = false;
  bool liftKeepsGrid = false;
  uint64_t draws = 0;
};

// A cell that a looker's lifting and redrawing left changed, and the code it held before.
struct TCellChange {
  TCellOverride before;
  int32_t looker;
};

class TLookAndThinkPlan {
 public:
  // `sounds`, when given: every organism hears first, from the sounds of this moment, which
  // Prepare takes into it.
  TLookAndThinkPlan(TWorld& world, TSoundMap* sounds) : world(world), hears(sounds != nullptr), soundMap(sounds) {}

  // The serial part, in list order: who thinks, how far into the sequence, and the grid work of
  // every look. Hearing changes nothing of this, so it may come later, organism by organism.
  void Prepare(TWorkerPool& pool) {
    const std::vector<TOrganism*> orgs = ListedOrganisms(world);
    const std::vector<TTurn> turns = RehearseTurns(pool, orgs);
    if (hears) soundMap->Build(world.Width(), world.Height(), sounds.data(), sounds.size());
    thinkers.reserve(orgs.size());
    uint64_t draws = 0, weight = 0;
    for (std::size_t i = 0; i < orgs.size(); ++i) {
      TOrganism* org = orgs[i];
      TThinker t{org, draws, weight, 0, turns[i].thinks, false};
      if (!t.thinks && !hears) continue;
      if (t.thinks && turns[i].hasEyes) t.looks = turns[i].liftKeepsGrid && Untouched(*org) ? true : LiftAndRedraw(*org);
      t.laterFrom = static_cast<int32_t>(changes.size());
      thinkers.push_back(t);
      const uint64_t own = turns[i].draws;
      draws += own;
      weight += own + (t.looks ? LOOK_WEIGHT : 0) + (hears ? HEAR_WEIGHT : 0);
    }
    totalDraws = draws;
    totalWeight = weight;
  }

  void Run(TWorkerPool& pool) {
    TOrganism* watched = world.pWatchedOrg;
    const int count = static_cast<int>(thinkers.size());
    auto weightBefore = [&](int i) { return i < count ? thinkers[i].weightBefore : totalWeight; };
    InPieces(pool, count, MIN_THINKING_WEIGHT, MIN_THINKING_WEIGHT_A_THREAD, weightBefore, [&](int begin, int end) {
      TRandomStream rng = world.Random().StreamFrom(thinkers[begin].firstDraw);
      std::vector<TCellOverride> later;
      for (int i = begin; i < end; ++i) {
        const TThinker& t = thinkers[i];
        if (hears) world.ListenOne(t.org);
        if (!t.thinks) continue;
        if (t.org == watched) {
          rng = world.Random().StreamFrom(DrawsBefore(i + 1));
          continue;
        }
        Think(t, rng, later);
      }
      ORVEL_ASSERT(rng.State() == world.Random().StreamFrom(DrawsBefore(end)).State());
    });
    for (int i = 0; i < static_cast<int>(thinkers.size()); ++i) {
      if (thinkers[i].org != watched || !thinkers[i].thinks) continue;
      TRandomStream rng = world.Random().StreamFrom(thinkers[i].firstDraw);
      std::vector<TCellOverride> later;
      Think(thinkers[i], rng, later);
      ORVEL_ASSERT(rng.State() == world.Random().StreamFrom(DrawsBefore(i + 1)).State());
    }
    world.Random().Skip(totalDraws);
  }

 private:
  uint64_t DrawsBefore(int i) const {
    return i < static_cast<int>(thinkers.size()) ? thinkers[i].firstDraw : totalDraws;
  }

  // What each organism's turn needs that no turn before it changes, worked out side by side:
  // whether it thinks, its draws, and whether a looker's lifting and drawing back would leave
  // the grid as it is now (then, while no looker before it has changed its cells, it need not be
  // done at all). Not while changes are shown: the view is told of each cell drawn back.
  // The sounds are taken in the same pass, before anyone looks.
  std::vector<TTurn> RehearseTurns(TWorkerPool& pool, const std::vector<TOrganism*>& orgs) {
    std::vector<TTurn> turns(orgs.size());
    if (hears) sounds.resize(orgs.size());
    const bool rehearse = !world.showChanges;
    auto before = [](int i) { return static_cast<uint64_t>(i); };
    InPieces(pool, static_cast<int>(orgs.size()), MIN_REHEARSALS, MIN_REHEARSALS, before, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) {
        TOrganism* org = orgs[i];
        TTurn& turn = turns[i];
        turn.thinks = IsAwake(org) != 0;
        turn.hasEyes = org->hasEyes;
        turn.draws = turn.thinks ? org->ThinkingDraws() : 0;
        turn.liftKeepsGrid = rehearse && turn.thinks && turn.hasEyes && org->RehearseLift();
        if (hears) sounds[i] = TSoundMap::SoundOf(*org);
      }
    });
    return turns;
  }

  // Whether no looker before has changed any cell of this organism's body.
  bool Untouched(const TOrganism& org) const {
    if (changes.empty()) return true;
    if (changes.size() > MAX_CHANGES_COMPARED) return false;
    const TSkelSegment* segs = org.pSkeleton->Grown();
    for (const TCellChange& c : changes)
      for (int i = 0; i < org.pSkeleton->current_length; ++i)
        if (segs[i].x == c.before.x && segs[i].y == c.before.y) return false;
    return true;
  }

  // Lifts the looker off the grid and draws it back, as its look would; notes each cell this
  // changed. Returns whether it looks.
  bool LiftAndRedraw(TOrganism& org) {
    const TSkelSegment* segs = org.pSkeleton ? org.pSkeleton->Grown() : nullptr;
    const int grown = segs ? org.pSkeleton->current_length : 0;
    held.clear();
    for (int i = 0; i < grown; ++i) held.push_back({segs[i].x, segs[i].y, world.GetFromXY(segs[i].x, segs[i].y)});
    if (!org.LiftForLook()) return false;
    org.Appear(1);
    const int32_t looker = static_cast<int32_t>(thinkers.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      const TCellOverride& c = held[i];
      const bool repeated = std::any_of(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const TCellOverride& e) { return e.x == c.x && e.y == c.y; });
      if (!repeated && world.GetFromXY(c.x, c.y) != c.code) changes.push_back({c, looker});
    }
    return true;
  }

  // The cells changed by lookers after `t`, each as it was before the first of them changed it.
  void LaterChanges(const TThinker& t, std::vector<TCellOverride>& later) const {
    later.clear();
    for (std::size_t i = static_cast<std::size_t>(t.laterFrom); i < changes.size(); ++i) {
      const TCellOverride& c = changes[i].before;
      const bool known = std::any_of(later.begin(), later.end(), [&](const TCellOverride& e) {
        return e.x == c.x && e.y == c.y;
      });
      if (!known) later.push_back(c);
    }
  }

  void Think(const TThinker& t, TRandomStream& rng, std::vector<TCellOverride>& later) const {
    if (t.looks) {
      LaterChanges(t, later);
      t.org->LookBack(later.data(), static_cast<int>(later.size()));
    }
    t.org->InspectSelf();
    t.org->Think(rng);
  }

  TWorld& world;
  bool hears;
  TSoundMap* soundMap;
  std::vector<TSoundMap::TSound> sounds;
  std::vector<TThinker> thinkers;
  std::vector<TCellChange> changes;
  std::vector<TCellOverride> held;
  uint64_t totalDraws = 0;
  uint64_t totalWeight = 0;
};

// Wakes the workers that rehearsing the turns will use, so that they wake while this thread
// lists the organisms and makes room for their turns.
void RouseForRehearsal(const TWorld& world, TWorkerPool& pool) {
  // Its pieces are never fewer than its threads.
  pool.Rouse(ThreadsFor(pool, static_cast<uint64_t>(world.pOrgList->Count()), MIN_REHEARSALS));
}

}  // namespace

void ListenInParallel(TWorld& world, TWorkerPool& pool) {
  const std::vector<TOrganism*> orgs = ListedOrganisms(world);
  auto listenersBefore = [](int i) { return static_cast<uint64_t>(i); };
  InPieces(pool, static_cast<int>(orgs.size()), MIN_LISTENERS, MIN_LISTENERS, listenersBefore, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) world.ListenOne(orgs[i]);
  });
}

void LookAndThinkInParallel(TWorld& world, TWorkerPool& pool) {
  RouseForRehearsal(world, pool);
  TLookAndThinkPlan plan(world, nullptr);
  plan.Prepare(pool);
  plan.Run(pool);
}

void HearLookAndThinkInParallel(TWorld& world, TWorkerPool& pool, TSoundMap& sounds) {
  RouseForRehearsal(world, pool);
  TLookAndThinkPlan plan(world, &sounds);
  plan.Prepare(pool);
  plan.Run(pool);
}
