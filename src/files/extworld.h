#pragma once
// The world with the services the shell calls: queries, genome handling and files.
#include <memory>

#include "sim/world.h"

/// A TWorld with list, genome and file services. Each service that walks or changes the
/// list or a file raises `fileBusy` for its duration; the shell starts no moment meanwhile.
class TExtWorld : public TWorld {
 public:
  TExtWorld(int width, int height);

  // --- grid ---
  int FrameNines(int on);

  // --- queries and list services ---
  TOrganism* FindOrgInRect(const TRect& r, TOrganism* exclude);
  int IsCrowdedAtXY(int x, int y) const;
  void ShowOrgsWithin(TRect r);
  TPoint GetHeadPoint(TOrganism* org);
  void KillAll();
  void KillOrg(TOrganism* org);
  int16_t GetPopulation();
  int GetStatus(long* metab, long* energy, signed char* friendliness, int* rest, unsigned long* metabDiv,
                unsigned long* metabChild, unsigned char* insertion, unsigned char* deletion,
                unsigned char* substitution, unsigned char* crossover, long* generation, char* origin,
                char* text, unsigned char max);

  // --- genomes ---
  std::unique_ptr<TGenome> MakeNewGenome();
  std::unique_ptr<TGenome> MakeNewGenomeFromString(const char* s);
  void AppendString(TGenome* g, const char* s);
  /// Appends a copy of `source` to `target`; the same genome on both sides doubles it.
  void AppendGenome(TGenome* target, const TGenome* source);
  void CleanGenome(TGenome* g);
  void DestroyGenome(std::unique_ptr<TGenome> g);
  TGenome* GetGenomeFrom(TOrganism* o);
  /// The recombination of `first` (female) and `second` (male), owned by the caller; null when either is null.
  std::unique_ptr<TGenome> MakeMergedGenome(const TGenome* first, const TGenome* second);

  int16_t fileBusy = 0;
};
