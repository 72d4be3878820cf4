#pragma once
// The world with the services the shell calls: queries, genome handling and files.
#include <memory>
#include <string>

#include "files/inputfile.h"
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

  // --- genome files ---
  /// Writes `genome` to `path`, 50 digits a line, replacing any old file safely; 1, or 0 when it cannot.
  int SaveToFile(const TGenome* genome, const std::string& path);
  /// Appends every decimal digit of the file at `path` to `genome`; 1, or 0 when `genome` is null
  /// or the file cannot be read (see ReadGenomeFile).
  int AppendFile(TGenome* genome, const std::string& path);

  // --- world files ---
  /// Writes the world (grid, organisms, watched one) to `path`, replacing any old file safely;
  /// 1, or 0 when it cannot be written.
  int WorldToDisk(const std::string& path);
  /// Reads a world file (at most MAX_WORLD_FILE_BYTES) into this world, adding its organisms with
  /// the genomes stored; 1 when the file was read to its closing "@", else 0.
  int DiskToWorld(const std::string& path);
  /// Reads the world file whole before anything changes; only a file read to its closing "@"
  /// replaces this world: every organism killed, emigrants and immigrants reset, the watched
  /// organism cleared, then the grid and organisms of the file. 1, or 0 with the world as it was.
  int ReplaceWithWorldFile(const std::string& path);

  // --- border files and gene pools ---
  /// Loads at most `limit` records (all when 0) from the border file `path` into the band;
  /// 1 when it stopped at the limit (the rest stays in the file), else 0 (absent, or read and
  /// emptied). A file that cannot be read is logged and left alone; a record whose genome
  /// passes MAX_GENOME_DIGITS is skipped.
  int LoadOrgsFromFile(const std::string& path, int xMin, int yMin, int xMax, int yMax, int limit);
  /// One load step over the four in-files (`fromNeighbours` != 0) or the four out-files.
  int LoadOrgsFromHyperspace(int fromNeighbours);
  /// Writes the genomes of every organism; their number, 0 while a moment runs, -1 when it cannot be written.
  int SaveGenePool(const std::string& path);
  /// Places spores of the genomes of a gene pool (at most MAX_GENE_POOL_BYTES); their number, or
  /// -1 when the file cannot be opened. Reading stops at a genome of more than MAX_GENOME_DIGITS.
  int Repopulate(const std::string& path, int count);

  /// A random cell that is not crowded, or the last of a bounded number of draws.
  TPoint FindUncrowdedPoint();
  /// A spore of `genome` at p, grown and extended toward `length`. With `exactGenome` it carries
  /// `genome` itself, unmutated (a saved organism); otherwise a replicated copy (a newcomer).
  TOrganism* RegrowOrganism(const TGenome& genome, TPoint p, int length, bool exactGenome);

  int16_t fileBusy = 0;
  /// Why the last genome, gene-pool or world file service failed, for the caller's message;
  /// problem None after one that succeeded.
  TFileFailure lastFileFailure;

 private:
  /// Where a border record at (x, y) of `length` enters the band: mirrored across it, then
  /// moved by bounded random draws while crowded, and kept on the grid.
  TPoint EntryPoint(int x, int y, int length, int xMin, int yMin, int xMax, int yMax);
};
