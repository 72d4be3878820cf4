#pragma once
// The moment's phases whose work per organism is independent, spread over a worker pool with
// exactly the results of the walk in list order.
class TSoundMap;
class TWorkerPool;
class TWorld;

/// Hearing, from the world's sound map of this moment: each organism gathers the sounds of the
/// others; nothing it changes is read by another.
void ListenInParallel(TWorld& world, TWorkerPool& pool);

/// Looking, self-inspection and thinking. The grid work of looking (each looker lifts itself off
/// the grid and draws itself back) is done first, in list order, noting every cell it changed;
/// then each organism looks at the grid as it stood at its turn and thinks with the stretch of
/// the world's random sequence that the walk in list order would have given it. The watched
/// organism thinks on the calling thread, since its brain is shown while it thinks.
/// The world's generator must hold no scripted values.
void LookAndThinkInParallel(TWorld& world, TWorkerPool& pool);

/// Hearing, looking, self-inspection and thinking in one pass over the organisms, each hearing
/// just before it looks: the same as the two phases one after the other, since nobody's
/// hearing reads what another's looking or thinking changes. `sounds` is made here, from the
/// organisms as they are before anyone looks, while the looks are prepared.
void HearLookAndThinkInParallel(TWorld& world, TWorkerPool& pool, TSoundMap& sounds);
