#include <cstdlib>
#include <string>
#include <vector>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "files/numbers.h"
#include "files/origintags.h"
#include "files/textio.h"
#include "sim/org.h"
#include "sim/orglist.h"

namespace {

constexpr const char* ARRAY_LINE = "Array";
constexpr const char* POP_LINE = "Pop";
constexpr char WATCHED_MARK = 'W';
constexpr char RECORD_MARK = '#';
constexpr char END_MARK = '@';

void AppendLine(std::string& text, const std::string& line) { text += line + LINE_BREAK; }

/// The grid, column by column, one byte per cell.
void AppendArray(std::string& text, const TWorld& world) {
  for (int x = 0; x < world.Width(); ++x)
    for (int y = 0; y < world.Height(); ++y) text.push_back(static_cast<char>(world.GetFromXY(x, y)));
}

void AppendRecord(std::string& text, const TOrganism& org, bool watched) {
  const TSkelSegment* head = org.Head();
  AppendLine(text, std::to_string(head ? head->x : 0));
  AppendLine(text, std::to_string(head ? head->y : 0));
  AppendLine(text, std::to_string(org.metab));
  AppendLine(text, std::to_string(org.CurrentLength()));
  AppendLine(text, std::to_string(org.generation));
  AppendLine(text, org.origin < NUM_ORIGINS ? WORLD_ORIGIN_TAGS[org.origin] : WORLD_ORIGIN_TAGS[ORIGIN_UNKNOWN]);
  AppendLine(text, (org.pGenome ? org.pGenome->Text() : std::string()) + (watched ? WATCHED_MARK : RECORD_MARK));
}

unsigned char WorldOriginOf(const std::string& line) {
  switch (line.empty() ? '\0' : line[0]) {
    case 'O': return ORIGIN_LOCAL_ORPHAN;
    case 'A': return ORIGIN_LOCAL_ASEXUAL;
    case 'S': return ORIGIN_LOCAL_SEXUAL;
    case 'I':
      switch (line.size() > 4 ? line[4] : '\0') {
        case 'O': return ORIGIN_INET_ORPHAN;
        case 'A': return ORIGIN_INET_ASEXUAL;
        case 'S': return ORIGIN_INET_SEXUAL;
        default: return ORIGIN_UNKNOWN;
      }
    default: return ORIGIN_UNKNOWN;
  }
}

/// Reads a line break, CR LF or LF; false for anything else.
bool ReadLineBreak(std::istream& in) {
  int c = in.get();
  if (c == '\r') c = in.get();
  return c == '\n';
}

/// What ended the genome text of a record when no mark did.
constexpr int NUL_END = 0;
constexpr int FILE_END = std::char_traits<char>::eof();
constexpr int TOO_LONG = -2;

/// The genome text of a record up to its mark; returns the mark ('#', 'W', '@'), NUL_END at a
/// NUL, FILE_END at the end of the file or TOO_LONG past MAX_GENOME_DIGITS. The line break
/// after a mark is read and dropped.
int ReadGenomeText(std::istream& in, TGenome& genome) {
  genome.clean();
  std::string digits;
  int c;
  while ((c = in.get()) != FILE_END && c != '\0') {
    if (c >= '0' && c <= '9') digits.push_back(static_cast<char>(c));
    if (digits.size() > MAX_GENOME_DIGITS) return TOO_LONG;
    if (c == RECORD_MARK || c == WATCHED_MARK || c == END_MARK) {
      if (in.peek() == '\r') in.get();
      if (in.peek() == '\n') in.get();
      break;
    }
  }
  genome.append(digits.c_str());
  return c == FILE_END ? FILE_END : c == '\0' ? NUL_END : c;
}

struct TOrgRecordHead {
  int x = 0, y = 0, length = 0;
  int32_t metab = 0, generation = 0;
  unsigned char origin = 0;
};

bool ReadRecordHead(std::istream& in, TOrgRecordHead& r) {
  std::string line[6];
  for (std::string& l : line)
    if (!ReadShortLine(in, l)) return false;
  r.x = DecimalValue(line[0], -32768, 32767);
  r.y = DecimalValue(line[1], -32768, 32767);
  r.metab = DecimalValue(line[2], INT32_MIN, INT32_MAX);
  r.length = DecimalValue(line[3], 0, 255);
  r.generation = DecimalValue(line[4], INT32_MIN, INT32_MAX);
  r.origin = WorldOriginOf(line[5]);
  return true;
}

/// A world file as read, before any of it reaches a world: how far the reading got, and what it found.
struct TWorldImage {
  bool sized = false;      ///< width and height read, and the array fits the file
  bool arrayRead = false;  ///< "Array" and the cells read
  bool popRead = false;    ///< the line break and "Pop" after the array read
  int width = 0, height = 0;
  std::vector<signed char> cells;  ///< column by column
  struct TRecord {
    TOrgRecordHead head;
    TGenome genome;
    bool watched = false;
  };
  std::vector<TRecord> records;
  bool complete = false;  ///< read to the closing "@"
};

/// Reads the records after "Pop": at most n, to the first that ends the file.
void ReadRecords(std::istream& in, int n, TWorldImage& image, TFileFailure& failure) {
  int mark = RECORD_MARK;
  for (int i = 0; i < n; ++i) {
    TWorldImage::TRecord record;
    if (!ReadRecordHead(in, record.head)) {
      mark = FILE_END;
      break;
    }
    mark = ReadGenomeText(in, record.genome);
    if (mark == TOO_LONG) {
      failure = TFileFailure::Of(TFileProblem::TooManyDigits, failure.path, 0);
      failure.limit = MAX_GENOME_DIGITS;
      return;
    }
    record.watched = mark == WATCHED_MARK;
    image.records.push_back(std::move(record));
    // A NUL ends the genome text only; the next record follows it.
    if (mark == END_MARK || mark == FILE_END) break;
  }
  if (mark != END_MARK && mark != FILE_END) mark = in.get();
  image.complete = mark == END_MARK;
}

TWorldImage ReadWorldImage(TInputFile& in, TFileFailure& failure) {
  TWorldImage image;
  std::string wLine, hLine, nLine, arrayLine, popLine;
  if (!ReadShortLine(in, wLine) || !ReadShortLine(in, hLine) || !ReadShortLine(in, nLine)) return image;
  image.width = DecimalValue(wLine, 0, 32767);
  image.height = DecimalValue(hLine, 0, 32767);
  // The population figure is 16-bit: no saved world holds more records, and each grows a whole organism.
  const int n = DecimalValue(nLine, 0, INT16_MAX);
  // A grid is only built for an array the file can actually hold.
  const std::streamoff cells = static_cast<std::streamoff>(image.width) * image.height;
  if (cells < 1 || cells > static_cast<std::streamoff>(in.Size()) - in.tellg()) return image;
  image.sized = true;
  if (!ReadShortLine(in, arrayLine) || arrayLine != ARRAY_LINE) return image;
  image.cells.resize(static_cast<std::size_t>(cells));
  in.read(reinterpret_cast<char*>(image.cells.data()), cells);
  image.arrayRead = true;
  if (!ReadLineBreak(in) || !ReadShortLine(in, popLine) || popLine != POP_LINE) return image;
  image.popRead = true;
  ReadRecords(in, n, image, failure);
  return image;
}

/// Reads the world file at `path` into `image`; false when it could not be opened.
bool ReadWorldFile(const std::string& path, TWorldImage& image, TFileFailure& failure) {
  TInputFile in(path, MAX_WORLD_FILE_BYTES);
  failure = in.Failure();
  if (!in.IsOpen()) return false;
  failure.path = path;
  image = ReadWorldImage(in, failure);
  return true;
}

/// Puts what a world file gave into `world`, as far as it was read; 0 when the grid could not be
/// sized or the file held no array.
int ApplyWorldImage(TExtWorld& world, TWorldImage& image) {
  if (!image.sized) return 0;
  if (image.width != world.Width() || image.height != world.Height()) {
    if (!world.Resize(image.width, image.height)) return 0;
  }
  if (!image.arrayRead) return 0;
  std::size_t i = 0;
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y, ++i) {
      const signed char code = image.cells[i];
      world.pArray->PutAtXY(x, y, code > 0 ? 0 : code);
    }
  for (TWorldImage::TRecord& r : image.records) {
    TOrganism* org = world.RegrowOrganism(r.genome, TPoint(r.head.x, r.head.y), r.head.length, true);
    if (org && !org->IsDead()) {
      org->metab = r.head.metab;
      org->generation = r.head.generation;
      org->origin = r.head.origin;
      if (r.watched) world.pWatchedOrg = org;
    }
  }
  const int16_t counted = world.GetPopulation();
  if (counted >= 0) world.population = counted;
  return 1;
}

}  // namespace

int TExtWorld::WorldToDisk(const std::string& path) {
  const int16_t population = GetPopulation();
  if (population < 0) return 0;
  this->population = population;
  std::string text;
  AppendLine(text, std::to_string(Width()));
  AppendLine(text, std::to_string(Height()));
  AppendLine(text, std::to_string(population));
  AppendLine(text, ARRAY_LINE);
  AppendArray(text, *this);
  text += LINE_BREAK;
  AppendLine(text, POP_LINE);
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor))
    if (!org->IsDead()) AppendRecord(text, *org, org == pWatchedOrg);
  AppendLine(text, std::string(1, END_MARK));
  lastFileFailure = {};
  return WriteFileAtomically(path, text, &lastFileFailure) ? 1 : 0;
}

int TExtWorld::DiskToWorld(const std::string& path) {
  TWorldImage image;
  if (!ReadWorldFile(path, image, lastFileFailure)) return 0;
  return ApplyWorldImage(*this, image) && image.complete ? 1 : 0;
}

int TExtWorld::ReplaceWithWorldFile(const std::string& path) {
  if (busy) return 0;
  TWorldImage image;
  if (!ReadWorldFile(path, image, lastFileFailure) || !image.complete) return 0;
  TFileBusyGuard guard(*this);
  KillAll();
  emigrants = 0;
  immigrants = 0;
  pWatchedOrg = nullptr;
  return ApplyWorldImage(*this, image) ? 1 : 0;
}

