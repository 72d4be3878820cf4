#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iterator>

#include "files/border.h"
#include "files/borderspool.h"
#include "files/extworld.h"
#include "files/numbers.h"
#include "files/origintags.h"
#include "files/textio.h"
#include "sim/org.h"

namespace {

constexpr int BAND_WIDTH = 50;        // rows or columns of the band along an edge
constexpr int UNCROWDED_DRAWS = 22;   // the 22nd point is used without testing it
constexpr int PLACEMENT_MARGIN = 5;   // cells kept between an entering body and the band's edge
constexpr char GENOME_END = '#';

struct TBorderRecord {
  int32_t x = 0, y = 0, length = 0;
  int32_t metab = 0, generation = 0;
  unsigned char origin = 0;
  int32_t climate = 0;
  /// Every number of the record parsed within its field's range.
  bool numbersParse = true;
};

unsigned char BorderOriginOf(const std::string& line) {
  auto internet = [](char c) -> unsigned char {
    switch (c) {
      case 'O': return ORIGIN_INET_ORPHAN;
      case 'A': return ORIGIN_INET_ASEXUAL;
      case 'S': return ORIGIN_INET_SEXUAL;
      default: return ORIGIN_UNKNOWN;
    }
  };
  const char second = line.size() > 1 ? line[1] : '\0';
  if (second == 'I') return internet(line.size() > 5 ? line[5] : '\0');
  return internet(second);
}

/// Skips to the next "-start*" line and reads the seven lines after it; false at the end of the file.
bool ReadRecordHead(std::istream& in, TBorderRecord& r) {
  std::string line;
  do {
    if (!ReadShortLine(in, line)) return false;
  } while (line != BORDER_RECORD_START);
  std::string field[7];
  for (std::string& f : field)
    if (!ReadShortLine(in, f)) return false;
  // Records come from other worlds: a number that does not parse spoils the whole record.
  r.numbersParse = StrictDecimal(field[0], -32768, 32767, r.x) && StrictDecimal(field[1], -32768, 32767, r.y) &&
                   StrictDecimal(field[2], INT32_MIN, INT32_MAX, r.metab) && StrictDecimal(field[3], 0, 255, r.length) &&
                   StrictDecimal(field[4], INT32_MIN, INT32_MAX, r.generation) &&
                   StrictDecimal(field[6], -32768, 32767, r.climate);
  r.origin = BorderOriginOf(field[5]);
  return true;
}

/// How the genome text of a record ended.
enum class TGenomeEnd { Complete, Cut, TooLong };

/// Reads genome text up to "#" (Complete, the line break after it dropped), a NUL or the end
/// (Cut). A genome of more than MAX_INCOMING_GENOME_DIGITS is read to its end but not kept
/// (TooLong).
TGenomeEnd ReadGenomeText(std::istream& in, TGenome& genome) {
  genome.clean();
  std::string digits;
  int c;
  bool tooLong = false;
  bool complete = false;
  while ((c = in.get()) != EOF && c != '\0') {
    if (c >= '0' && c <= '9') {
      if (digits.size() < MAX_INCOMING_GENOME_DIGITS) digits.push_back(static_cast<char>(c));
      else tooLong = true;
    }
    if (c == GENOME_END) {
      if (in.peek() == '\r') in.get();
      if (in.peek() == '\n') in.get();
      complete = true;
      break;
    }
  }
  if (tooLong) return TGenomeEnd::TooLong;
  genome.append(digits.c_str());
  return complete ? TGenomeEnd::Complete : TGenomeEnd::Cut;
}

int EnteringCoordinate(int v, int low, int high, int length) {
  if (v <= low) return high - length - PLACEMENT_MARGIN;
  if (v >= high) return low + length + PLACEMENT_MARGIN;
  return v;
}

/// Keeps the unread rest of a border file, written beside it and renamed over it.
bool KeepRest(std::istream& in, const std::string& path) {
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return WriteFileAtomically(path, rest);
}

}  // namespace

int TExtWorld::LoadOrgsFromFile(const std::string& path, int xMin, int yMin, int xMax, int yMax, int limit) {
  TGenome genome;
  int loaded = 0;
  // Takes the records of `in` until `limit` are loaded (true, and `in` stands at what is left)
  // or `in` ends (false).
  auto takeRecords = [&](std::istream& in) {
    while (in.peek() != EOF) {
      if (limit > 0 && loaded >= limit) return true;
      TBorderRecord r;
      if (!ReadRecordHead(in, r)) return false;
      auto nudgeClimate = [this, &r] {
        if (climateMode == CLIMATE_SEASONAL)
          climate = static_cast<int16_t>(climate + static_cast<int16_t>((r.climate - climate) / 100));
      };
      if (in.peek() == EOF) {
        if (r.numbersParse) nudgeClimate();
        return false;
      }
      const TGenomeEnd end = ReadGenomeText(in, genome);
      if (end == TGenomeEnd::TooLong) {
        TFileFailure tooLong = TFileFailure::Of(TFileProblem::TooManyDigits, path, 0);
        tooLong.limit = MAX_INCOMING_GENOME_DIGITS;
        Log((DescribeFailure(tooLong) + ": record skipped").c_str(), 0);
        continue;
      }
      if (!r.numbersParse) {
        Log((path + " holds a record whose numbers do not parse: record skipped").c_str(), 0);
        continue;
      }
      nudgeClimate();
      if (end == TGenomeEnd::Complete) ++loaded;
      TOrganism* org = RegrowOrganism(genome, EntryPoint(r.x, r.y, r.length, xMin, yMin, xMax, yMax), r.length, false);
      if (org && !org->IsDead()) {
        org->metab = r.metab;
        org->generation = r.generation;
        org->origin = r.origin;
      }
      ++immigrants;
    }
    return false;
  };
  // Takes from the spool open in `spooled` and keeps its place; 1 when records are left there.
  TBorderSpool spool(path);
  std::ifstream spooled;
  auto takeSpooled = [&]() -> int {
    if (!takeRecords(spooled)) {
      spool.Finish();
      return 0;
    }
    if (spool.KeepPosition(static_cast<std::uintmax_t>(spooled.tellg()))) return 1;
    Log(("Could not keep the place in the records taken aside from " + path).c_str(), 0);
    return -1;
  };

  // Records taken aside were written before any now in the file: they come first.
  switch (spool.Open(spooled)) {
    case TBorderSpool::TState::Unreadable:
      Log(("Could not read the records taken aside from " + path).c_str(), 0);
      return 0;
    case TBorderSpool::TState::Open:
      if (const int left = takeSpooled()) return left > 0 ? 1 : 0;
      break;
    case TBorderSpool::TState::None: break;
  }
  TInputFile in(path, MAX_BORDER_FILE_BYTES);
  if (!in.IsOpen()) {
    // An absent file is an empty one; anything else is said, and the file kept for the user.
    if (in.Failure().problem != TFileProblem::Missing) Log(DescribeFailure(in.Failure()).c_str(), 0);
    return 0;
  }
  if (limit > 0 && loaded >= limit) return in.peek() != EOF ? 1 : 0;
  // A large file is taken aside whole rather than copied after each record taken from it.
  if (limit > 0 && in.Size() > BORDER_SPOOL_ABOVE) {
    in.Close();
    if (spool.Start() && spool.Open(spooled) == TBorderSpool::TState::Open) return takeSpooled() > 0 ? 1 : 0;
    Log(("Could not take aside the records of " + path).c_str(), 0);
    return 0;
  }
  if (takeRecords(in)) {
    if (!KeepRest(in, path)) {
      Log(("Could not keep the rest of " + path).c_str(), 0);
      return 0;
    }
    return 1;
  }
  in.Close();
  std::ofstream emptied(path, std::ios::binary | std::ios::trunc);
  return 0;
}

TPoint TExtWorld::EntryPoint(int x, int y, int length, int xMin, int yMin, int xMax, int yMax) {
  x = EnteringCoordinate(x, xMin, xMax, length);
  y = EnteringCoordinate(y, yMin, yMax, length);
  for (int draw = 1; draw <= UNCROWDED_DRAWS && IsCrowdedAtXY(x, y); ++draw) {
    x = xMin + 10 + static_cast<int>(static_cast<int32_t>(xMax - xMin - 20) * Random().Next() / TRandom::RAND_LIMIT);
    y = yMin + 10 + static_cast<int>(static_cast<int32_t>(yMax - yMin - 20) * Random().Next() / TRandom::RAND_LIMIT);
    if (draw == UNCROWDED_DRAWS) break;
  }
  // Records from outside are not trusted to fit: keep the spore on the grid.
  x = std::clamp(x, 0, std::max(0, Width() - 1));
  y = std::clamp(y, 0, std::max(0, Height() - 1));
  return TPoint(x, y);
}

int TExtWorld::LoadOrgsFromHyperspace(int fromNeighbours) {
  struct TBand { const char* file; int xMin, yMin, xMax, yMax; };
  const int w = Width();
  const int h = Height();
  const int b = BAND_WIDTH;
  const TBand fromOutside[] = {{"northin.txt", 0, 0, w - 1, b},
                               {"southin.txt", 0, h - b - 1, w - 1, h - 1},
                               {"eastin.txt", w - b - 1, 0, w - 1, h - 1},
                               {"westin.txt", 0, 0, b, h - 1}};
  const TBand loopBack[] = {{"northout.txt", 0, h - b - 1, w - 1, h - 1},
                            {"southout.txt", 0, 0, w - 1, b},
                            {"eastout.txt", 0, 0, b, h - 1},
                            {"westout.txt", w - b - 1, 0, w - 1, h - 1}};
  Log("LoadingFromHyperspace", 0);
  int stoppedAtLimit = 0;
  for (const TBand& band : fromNeighbours ? fromOutside : loopBack) {
    const std::string path = (std::filesystem::path(hyperspaceName) / band.file).string();
    stoppedAtLimit |= LoadOrgsFromFile(path, band.xMin, band.yMin, band.xMax, band.yMax, 1);
  }
  const int16_t allEmpty = stoppedAtLimit ? 0 : 1;
  if (fromNeighbours)
    inFilesEmpty = allEmpty;
  else
    outFilesEmpty = allEmpty;
  Log("FinishedLoading", 0);
  return allEmpty;
}
