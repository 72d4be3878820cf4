#include "run.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "census.h"
#include "exchangenode.h"
#include "folderlock.h"
#include "files/envapply.h"
#include "files/extworld.h"
#include "files/genomefile.h"
#include "files/inputfile.h"
#include "stopsignals.h"
#include "usablecores.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/workerpool.h"
#include "sim/worldstats.h"

namespace {


constexpr long PROGRESS_EVERY = 1000;

struct TRunOptions {
  long width = 312;
  long height = 312;
  long moments = 1000;
  bool seedGiven = false;
  long seed = 0;
  std::string genomeFile;
  long startPop = 20;
  long targetPop = 40;
  long climate = 100;
  unsigned char climateMode = CLIMATE_AUTOMATIC;
  long difficulty = 10;
  long mutationRate = 5;
  bool useDefaults = false;
  bool frame = true;
  std::string hyperDir;
  long statsEvery = 100;
  bool autoRepopulate = false;
  std::string baseDir;
  std::string worldFile;
  std::string genePoolFile;
  std::string saveWorldFile;
  std::string saveGenePoolFile;
  long autosaveEvery = 0;
  std::string optionsFile;
  std::string censusFile;
  TEnvOptionsBuffer env;
  std::vector<std::string> given;
  TExchangeOptions exchange;
  long threads = UsableCores();
};

/// One option of the command line: a number within limits, a word, or a flag.
struct TOptionRule {
  const char* name;
  long low;
  long high;
  std::function<void(TRunOptions&, long)> setNumber;
  std::function<bool(TRunOptions&, const std::string&)> setWord;
  std::function<void(TRunOptions&)> setFlag;
};

bool SetClimateMode(TRunOptions& o, const std::string& word) {
  static const std::map<std::string, unsigned char> modes = {
      {"automatic", CLIMATE_AUTOMATIC}, {"fixed", CLIMATE_FIXED}, {"seasonal", CLIMATE_SEASONAL}};
  auto it = modes.find(word);
  if (it == modes.end()) return false;
  o.climateMode = it->second;
  return true;
}

/// The flags that join the world to its neighbours by mail.
void AddExchangeRules(std::vector<TOptionRule>& rules) {
  for (const char* flag : EXCHANGE_WORD_FLAGS)
    rules.push_back({flag, 0, 0, nullptr, [flag](TRunOptions& o, const std::string& w) {
                       o.exchange.SetWord(flag, w);
                       return true;
                     }, nullptr});
  for (const char* flag : EXCHANGE_SWITCHES)
    rules.push_back({flag, 0, 0, nullptr, nullptr, [flag](TRunOptions& o) { o.exchange.SetSwitch(flag); }});
  rules.push_back({"--exchange-every", 1, 2000000000L, [](TRunOptions& o, long v) { o.exchange.every = v; }, nullptr,
                   nullptr});
  rules.push_back({"--load-every", 1, 2000000000L, [](TRunOptions& o, long v) { o.exchange.loadEvery = v; }, nullptr,
                   nullptr});
}

const std::vector<TOptionRule>& OptionRules() {
  static const std::vector<TOptionRule> rules = [] {
    std::vector<TOptionRule> table = {
      {"--width", 3, 32767, [](TRunOptions& o, long v) { o.width = v; }, nullptr, nullptr},
      {"--height", 3, 32767, [](TRunOptions& o, long v) { o.height = v; }, nullptr, nullptr},
      {"--moments", 0, 2000000000L, [](TRunOptions& o, long v) { o.moments = v; }, nullptr, nullptr},
      {"--seed", 0, 4294967295L, [](TRunOptions& o, long v) { o.seed = v; o.seedGiven = true; }, nullptr, nullptr},
      {"--genome", 0, 0, nullptr, [](TRunOptions& o, const std::string& w) { o.genomeFile = w; return true; }, nullptr},
      {"--start-pop", 0, 32767, [](TRunOptions& o, long v) { o.startPop = v; }, nullptr, nullptr},
      {"--target-pop", 0, 32767, [](TRunOptions& o, long v) { o.targetPop = v; }, nullptr, nullptr},
      {"--climate", 0, 32767, [](TRunOptions& o, long v) { o.climate = v; }, nullptr, nullptr},
      {"--climate-mode", 0, 0, nullptr, SetClimateMode, nullptr},
      {"--difficulty", 0, 1000, [](TRunOptions& o, long v) { o.difficulty = v; }, nullptr, nullptr},
      {"--mutation-rate", 0, 100, [](TRunOptions& o, long v) { o.mutationRate = v; }, nullptr, nullptr},
      {"--use-defaults", 0, 0, nullptr, nullptr, [](TRunOptions& o) { o.useDefaults = true; }},
      {"--no-frame", 0, 0, nullptr, nullptr, [](TRunOptions& o) { o.frame = false; }},
      {"--hyper", 0, 0, nullptr, [](TRunOptions& o, const std::string& w) { o.hyperDir = w; return true; }, nullptr},
      {"--stats-every", 1, 2000000000L, [](TRunOptions& o, long v) { o.statsEvery = v; }, nullptr, nullptr},
      {"--auto-repopulate", 0, 0, nullptr, nullptr, [](TRunOptions& o) { o.autoRepopulate = true; }},
      {"--base", 0, 0, nullptr, [](TRunOptions& o, const std::string& w) { o.baseDir = w; return true; }, nullptr},
      {"--world", 0, 0, nullptr, [](TRunOptions& o, const std::string& w) { o.worldFile = w; return true; }, nullptr},
      {"--repopulate", 0, 0, nullptr,
       [](TRunOptions& o, const std::string& w) { o.genePoolFile = w; return true; }, nullptr},
      {"--save-world", 0, 0, nullptr,
       [](TRunOptions& o, const std::string& w) { o.saveWorldFile = w; return true; }, nullptr},
      {"--save-genepool", 0, 0, nullptr,
       [](TRunOptions& o, const std::string& w) { o.saveGenePoolFile = w; return true; }, nullptr},
      {"--autosave", 1, 2000000000L, [](TRunOptions& o, long v) { o.autosaveEvery = v; }, nullptr, nullptr},
      {"--options", 0, 0, nullptr,
       [](TRunOptions& o, const std::string& w) { o.optionsFile = w; return true; }, nullptr},
      {"--census", 0, 0, nullptr,
       [](TRunOptions& o, const std::string& w) { o.censusFile = w; return true; }, nullptr},
      {"--threads", 1, 1024, [](TRunOptions& o, long v) { o.threads = v; }, nullptr, nullptr},
    };
    AddExchangeRules(table);
    return table;
  }();
  return rules;
}

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 12) return false;
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    return false;
  }
  if (used != text.size() || v < low || v > high) return false;
  value = static_cast<long>(v);
  return true;
}

/// An options file sets the whole environment, as at the desktop app's start-up: a flag for one
/// of its values beside it would leave unclear which one holds.
bool RefuseEnvironmentBesideOptionsFile(const TRunOptions& o, std::ostream& err) {
  static const std::set<std::string> environment = {"--start-pop",  "--target-pop",    "--climate",
                                                    "--climate-mode", "--difficulty",  "--mutation-rate",
                                                    "--use-defaults", "--no-frame"};
  if (o.optionsFile.empty()) return true;
  for (const std::string& name : o.given) {
    if (environment.count(name)) {
      err << "orvel-sim run: " << name << " cannot be given with --options (the options file sets it)\n";
      return false;
    }
  }
  return true;
}

/// Fills `o` from the arguments; on a bad one writes a one-line message to `err` and returns false.
bool ParseRunOptions(const std::vector<std::string>& args, TRunOptions& o, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const TOptionRule* rule = nullptr;
    for (const auto& s : OptionRules())
      if (args[i] == s.name) rule = &s;
    if (!rule) {
      err << "orvel-sim run: unknown option " << args[i] << " (see orvel-sim --help)\n";
      return false;
    }
    o.given.push_back(rule->name);
    if (rule->setFlag) {
      rule->setFlag(o);
      continue;
    }
    if (i + 1 >= args.size()) {
      err << "orvel-sim run: " << rule->name << " needs a value\n";
      return false;
    }
    const std::string& value = args[++i];
    if (rule->setWord) {
      if (!rule->setWord(o, value)) {
        err << "orvel-sim run: " << rule->name << " takes automatic, fixed or seasonal, not " << value << "\n";
        return false;
      }
      continue;
    }
    long number = 0;
    if (!ParseNumber(value, rule->low, rule->high, number)) {
      err << "orvel-sim run: " << rule->name << " needs a whole number from " << rule->low << " to "
          << rule->high << ", not " << value << "\n";
      return false;
    }
    rule->setNumber(o, number);
  }
  return RefuseEnvironmentBesideOptionsFile(o, err);
}

uint32_t SeedFromClock() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  std::random_device device;
  return static_cast<uint32_t>(ticks) ^ device();
}

/// A folder for border files that is removed again when the run ends.
class TTemporaryFolder {
 public:
  TTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-hyper-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TTemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

/// Statistics columns: one CSV line every K moments.
class TRunReport {
 public:
  explicit TRunReport(std::ostream& out) : out(out) {}

  /// Also counts the living by name into `path` at every line; false when it cannot be written.
  bool OpenCensus(const std::string& path) {
    census = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(*census);
  }

  void Header() {
    out << StatsCsvHeader() << '\n';
    if (census) WriteCensusHeader(*census);
  }

  /// One line; births and deaths count what happened since the previous line.
  void Line(TExtWorld& world) {
    out << StatsCsvLine(stats.Take(world)) << '\n';
    if (census) WriteCensus(*census, world);
  }

  /// False when the census could not be written whole.
  bool Close() {
    if (!census) return true;
    census->close();
    return !census->fail();
  }

 private:
  std::ostream& out;
  std::unique_ptr<std::ofstream> census;
  TWorldStats stats;
};

/// One headless run: the world, its start, the loop of moments and the files it writes.
class TRunSession {
 public:
  TRunSession(const TRunOptions& o, const TGenome& genome, const std::string& hyperDir, std::ostream& out,
              std::ostream& err)
      : o(o),
        genome(genome),
        workers(o.threads > 1 ? std::make_unique<TWorkerPool>(static_cast<int>(o.threads)) : nullptr),
        world(static_cast<int>(o.width), static_cast<int>(o.height)),
        report(out),
        err(err) {
    world.SetWorkerPool(workers.get());
    world.Random().Seed(static_cast<uint32_t>(o.seed));
    world.SetHyperspaceName(hyperDir.c_str());
  }

  /// Builds the starting world; false (with a message) when a start file cannot be read.
  bool Start() {
    if (!o.censusFile.empty() && !report.OpenCensus(o.censusFile)) {
      err << "orvel-sim run: cannot write census file " << o.censusFile << "\n";
      return false;
    }
    // The desktop app applies its options before it loads the saved world.
    if (!o.optionsFile.empty()) ApplyEnvOptionsToWorld(o.env, world);
    if (!o.worldFile.empty() && !world.DiskToWorld(o.worldFile)) {
      err << "orvel-sim run: cannot read world file " << o.worldFile << FailureSuffix() << "\n";
      return false;
    }
    // A gene pool given beside a world serves auto-repopulation: it must be readable from the start.
    if (!o.genePoolFile.empty()) {
      const TInputFile pool(o.genePoolFile, MAX_GENE_POOL_BYTES);
      if (!pool.IsOpen()) {
        err << "orvel-sim run: cannot read gene pool: " << DescribeFailure(pool.Failure()) << "\n";
        return false;
      }
    }
    if (o.optionsFile.empty()) ApplyEnvironment();
    if (node) {
      // Borders that lead to the neighbours carry no wall.
      world.FrameNines(0);
      node->Start();
    }
    if (o.worldFile.empty() && !Populate()) {
      err << "orvel-sim run: cannot read gene pool " << o.genePoolFile << FailureSuffix() << "\n";
      return false;
    }
    return true;
  }

  /// Runs the moments; 0, 1 when a moment, an autosave or a repopulation failed, or 128 plus the
  /// signal that stopped it.
  int Run() {
    report.Header();
    report.Line(world);
    const bool terminal = isatty(STDERR_FILENO);
    try {
      while (world.moment < static_cast<uint32_t>(o.moments) && !TStopSignals::Requested()) Step(terminal);
    } catch (const std::exception& failure) {
      if (terminal) err << "\n";
      err << "orvel-sim run: moment " << world.moment << ": " << failure.what() << "\n";
      return 1;
    }
    if (terminal) err << "\n";
    if (const int signal = TStopSignals::Requested()) {
      err << "orvel-sim run: stopped by signal " << signal << " at moment " << world.moment << "\n";
      return 128 + signal;
    }
    if (node) {
      // What left in the last stretch goes, and what has come is taken in.
      node->Exchange();
      err << node->Summary() << "\n";
    }
    if (failedAutosaves > 1) err << "orvel-sim run: " << failedAutosaves << " autosaves failed\n";
    const bool saved = SaveAtEnd();
    return saved && failedAutosaves == 0 && !repopulationFailed ? 0 : 1;
  }

  /// From now on the world exchanges organisms with its neighbours by mail: `settings` must
  /// outlive the session.
  void JoinByMail(const TInetOptionsBuffer& settings, const std::string& hyperDir) {
    node = std::make_unique<TExchangeNode>(world, settings, hyperDir, err);
  }

 private:
  void ApplyEnvironment() {
    world.climate = static_cast<int16_t>(o.climate);
    world.climateMode = o.climateMode;
    world.difficulty = static_cast<int16_t>(o.difficulty);
    world.mutationRate = static_cast<int16_t>(o.mutationRate);
    world.targetPopulation = static_cast<int16_t>(o.targetPop);
    world.lastPopulation = world.targetPopulation;
    world.useDefaults = o.useDefaults ? 1 : 0;
    if (o.frame) world.FrameNines(1);
  }

  /// Places the start population: from the gene pool, read again from its start until enough
  /// spores are placed, or as spores of the genome at random free cells.
  bool Populate() {
    if (o.genePoolFile.empty()) {
      for (long n = 0; n < o.startPop; ++n) world.MakeNewSporeFromGenome(&genome, world.FindUncrowdedPoint());
      return true;
    }
    for (long placed = 0; placed < o.startPop;) {
      const int added = world.Repopulate(o.genePoolFile, static_cast<int>(o.startPop - placed));
      if (added <= 0 || world.lastFileFailure.Failed()) return false;
      placed += added;
    }
    return true;
  }

  void Step(bool terminal) {
    world.ProcessOneMoment(0);
    // Without internet borders the world reads its own out-files back on the opposite side.
    if (!node && !world.outFilesEmpty) world.LoadOrgsFromHyperspace(0);
    if (node && world.moment % o.exchange.loadEvery == 0) world.LoadOrgsFromHyperspace(1);
    if (node && world.moment % o.exchange.every == 0) node->Exchange();
    if (o.autoRepopulate && world.GetPopulation() == 0 && !Populate() && !repopulationFailed) {
      repopulationFailed = true;
      err << "orvel-sim run: moment " << world.moment << ": cannot repopulate from " << o.genePoolFile
          << FailureSuffix() << "\n";
    }
    if (world.moment % 100 == 0) Autosave();
    if (world.moment % o.statsEvery == 0 || world.moment == static_cast<uint32_t>(o.moments)) report.Line(world);
    if (terminal && world.moment % PROGRESS_EVERY == 0)
      err << "\rmoment " << world.moment << "/" << o.moments << "  population " << world.population << "   "
          << std::flush;
  }

  /// World and gene pool into the base directory, as the desktop app saves them unattended.
  void Autosave() {
    if (!o.autosaveEvery || world.moment - lastAutosave < static_cast<uint32_t>(o.autosaveEvery)) return;
    if (world.GetPopulation() < world.targetPopulation / 2) return;
    const std::filesystem::path base(o.baseDir.empty() ? "." : o.baseDir);
    const bool saved = world.SaveGenePool((base / "autosave.gpl").string()) >= 0 &&
                       world.WorldToDisk((base / "autosave.wld").string()) == 1;
    lastAutosave = world.moment;
    // The first failure is said at once: a long run should not hide it to its end.
    if (!saved && failedAutosaves++ == 0)
      err << "orvel-sim run: moment " << world.moment << ": autosave failed: "
          << DescribeFailure(world.lastFileFailure) << "\n";
  }

  /// ": <why>" for the last failed file service of the world, when it said why.
  std::string FailureSuffix() const {
    return world.lastFileFailure.Failed() ? ": " + DescribeFailure(world.lastFileFailure) : std::string();
  }

  /// ": <the system's text>" for the last failed write of the world, when the system gave one.
  std::string WhyNotWritten() const {
    const std::string& why = world.lastFileFailure.systemText;
    return why.empty() ? std::string() : ": " + why;
  }

  bool SaveAtEnd() {
    bool saved = true;
    if (!o.saveWorldFile.empty() && !world.WorldToDisk(o.saveWorldFile)) {
      err << "orvel-sim run: cannot write world file " << o.saveWorldFile << WhyNotWritten() << "\n";
      saved = false;
    }
    if (!o.saveGenePoolFile.empty() && world.SaveGenePool(o.saveGenePoolFile) < 0) {
      err << "orvel-sim run: cannot write gene pool " << o.saveGenePoolFile << WhyNotWritten() << "\n";
      saved = false;
    }
    if (!report.Close()) {
      err << "orvel-sim run: cannot write census file " << o.censusFile << "\n";
      saved = false;
    }
    return saved;
  }

  const TRunOptions& o;
  const TGenome& genome;
  std::unique_ptr<TWorkerPool> workers;  // outlives the world that uses it
  TExtWorld world;
  TRunReport report;
  std::ostream& err;
  uint32_t lastAutosave = 0;
  int failedAutosaves = 0;
  bool repopulationFailed = false;
  std::unique_ptr<TExchangeNode> node;
};

bool IsFolder(const std::string& path) { return std::filesystem::is_directory(path); }

/// The environment record of the options file, and the start population it names.
bool ReadEnvironment(TRunOptions& o, std::ostream& err) {
  TOptionSet set;
  TFileFailure failure;
  switch (ReadOptionsFile(o.optionsFile, set, &failure)) {
    case TOptionsReadResult::Read: break;
    case TOptionsReadResult::CannotOpen:
      err << "orvel-sim run: cannot read options file: " << DescribeFailure(failure) << "\n";
      return false;
    case TOptionsReadResult::BadFormat:
      err << "orvel-sim run: Bad format in options file " << o.optionsFile << " (it needs "
          << OPTIONS_FILE_LINES << " lines)\n";
      return false;
  }
  o.env = set.env;
  o.startPop = StartPopulationOf(o.env);
  return true;
}

/// One world per folder: two worlds sharing border files lose and double what crosses. A folder
/// that cannot take the lock file is used without it.
bool LockFolder(TFolderLock& lock, const std::string& folder, const char* what, std::ostream& err) {
  std::string why;
  switch (lock.Lock(folder, why)) {
    case TLockResult::Locked: return true;
    case TLockResult::CannotLock:
      err << "orvel-sim run: " << why << "; running without a lock on the " << what << "\n";
      return true;
    case TLockResult::Held: break;
  }
  err << "orvel-sim run: the " << what << " " << folder << " is in use by " << why
      << ": two worlds on one folder would lose and double the organisms that cross their borders\n";
  return false;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code failed;
  return std::filesystem::equivalent(a, b, failed);
}

/// The folder a file is to be written into must be there before the run, not only at its end.
bool CheckSaveFolder(const std::string& file, const char* what, std::ostream& err) {
  if (file.empty()) return true;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty() || IsFolder(folder.string())) return true;
  err << "orvel-sim run: cannot write " << what << " " << file << ": folder " << folder.string()
      << " does not exist\n";
  return false;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TRunOptions o;
  if (!ParseRunOptions(args, o, err)) return 2;

  TGenome genome;
  TFileFailure failure;
  if (o.genomeFile.empty()) {
    genome = *TExtWorld(0, 0).MakeStandardGenome();
  } else if (!ReadGenomeFile(o.genomeFile, genome, failure)) {
    err << "orvel-sim run: cannot read genome file: " << DescribeFailure(failure) << "\n";
    return 2;
  }
  if (!CheckSaveFolder(o.saveWorldFile, "world file", err) || !CheckSaveFolder(o.saveGenePoolFile, "gene pool", err))
    return 2;
  if (!o.baseDir.empty() && !IsFolder(o.baseDir)) {
    err << "orvel-sim run: base directory " << o.baseDir << " does not exist\n";
    return 2;
  }

  // Before the temporary folder exists: an interrupt from here on ends the run and removes it.
  const TStopSignals stopSignals;
  std::unique_ptr<TTemporaryFolder> temporary;
  std::string hyperDir = o.hyperDir;
  if (hyperDir.empty() && !o.baseDir.empty()) hyperDir = (std::filesystem::path(o.baseDir) / "hyper").string();
  if (hyperDir.empty()) {
    temporary = std::make_unique<TTemporaryFolder>();
    if (temporary->path.empty()) {
      err << "orvel-sim run: cannot make a temporary folder for the border files\n";
      return 2;
    }
    hyperDir = temporary->path;
  } else if (!IsFolder(hyperDir)) {
    err << "orvel-sim run: border file folder " << hyperDir << " does not exist\n";
    return 2;
  }

  TFolderLock baseLock;
  TFolderLock hyperLock;
  if (!o.baseDir.empty() && !LockFolder(baseLock, o.baseDir, "base directory", err)) return 2;
  if (!temporary && !(!o.baseDir.empty() && SameFolder(o.baseDir, hyperDir)) &&
      !LockFolder(hyperLock, hyperDir, "border folder", err))
    return 2;

  if (!o.optionsFile.empty() && !ReadEnvironment(o, err)) return 2;
  TInetOptionsBuffer mailSettings;
  if (o.exchange.enabled && !BuildExchangeSettings(o.exchange, mailSettings, err)) return 2;

  if (!o.seedGiven) o.seed = SeedFromClock();
  err << "seed: " << static_cast<uint32_t>(o.seed) << "\n";
  TRunSession session(o, genome, hyperDir, out, err);
  if (o.exchange.enabled) session.JoinByMail(mailSettings, hyperDir);
  if (!session.Start()) return 2;
  return session.Run();
}
