/*
 * Turns the option records into numbered text lines and back, a line's position alone saying what
 * it means. ReadOptionsFile feeds each line to ApplyLine, which stores letters as flags and the
 * rest as text; numbers are checked only after the last line. FormatOptionsFile lists the same
 * lines in the same order, so its list and ApplyLine's cases must change together. File names stay
 * as the file gave them until ResolveOptionPaths is called.
 */
#include "files/options.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <vector>

#include "files/textio.h"

namespace {

std::string InBase(const std::string& baseDir, const char* name) {
  return (std::filesystem::path(baseDir) / name).string();
}

/// Copies at most the field's width less one character, keeping the terminating NUL.
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
  // One character is kept back for the NUL: a five-character field given "12345" stores "1234".
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// An empty line gives NUL, which matches no option letter, so it takes the fallback of whichever
// reader asked.
char FirstOf(const std::string& line) { return line.empty() ? '\0' : line[0]; }
int16_t FlagOf(const std::string& line, char letter) { return FirstOf(line) == letter ? 1 : 0; }
// A cleared flag still needs a line of its own, or all later lines would move up by one. FlagOf
// reads the "-" back as 0.
std::string FlagLine(int16_t flag, char letter) { return flag ? std::string(1, letter) : std::string("-"); }

void ReadClimateMode(const std::string& line, TEnvOptionsBuffer& env) {
  const char c = FirstOf(line);
  env.climateFixed = c == 'F';
  env.climateSeasonal = c == 'S';
  // Automatic is whatever is left over, so exactly one of the three flags is set even for an empty
  // or unknown line.
  env.climateAutomatic = !env.climateFixed && !env.climateSeasonal;
}

void ReadScale(const std::string& line, TTestOptionsBuffer& test) {
  const char c = FirstOf(line);
  test.scaleTwo = c == '2';
  // The letter for scaleFive is '4', here and in ScaleLetter; '5' is already read as scale 1/2.
  test.scaleFive = c == '4';
  test.scaleHalf = c == SCALE_HALF_LETTER || c == SCALE_HALF_OTHER_LETTER;
  test.scaleOne = !test.scaleTwo && !test.scaleFive && !test.scaleHalf;
}

void ReadCloseUp(const std::string& line, TTestOptionsBuffer& test) {
  const char c = FirstOf(line);
  test.closeUpGraphic = c == 'G';
  test.closeUpAbstract = c == 'C';
  // No letter stands for "off": reading clears this flag, and an unknown letter selects the
  // digital view.
  test.closeUpOff = 0;
  test.closeUpDigital = !test.closeUpGraphic && !test.closeUpAbstract;
}

TStoredInsertMode InsertModeOf(const std::string& line) {
  switch (FirstOf(line)) {
    case 'S': return TStoredInsertMode::SelectedGenome;
    case 'D': return TStoredInsertMode::DiskGenome;
    case 'B': return TStoredInsertMode::BugLab;
    default: return TStoredInsertMode::DefaultOrganism;
  }
}

// Inverse of InsertModeOf. The '*' has no case there and so comes back through its default as
// DefaultOrganism.
char InsertModeLetter(TStoredInsertMode mode) {
  switch (mode) {
    case TStoredInsertMode::SelectedGenome: return 'S';
    case TStoredInsertMode::DiskGenome: return 'D';
    case TStoredInsertMode::BugLab: return 'B';
    default: return '*';
  }
}

/// Holds the number in `field` to 0..`most`; false when the field holds no number.
template <std::size_t N>
bool HoldInRange(char (&field)[N], int most) {
  const std::string text = field;
  std::size_t used = 0;
  int value = 0;
  try {
    // Skips leading blanks and sets `used` to the count of characters taken. It throws when there
    // is no number, which the handler turns into false.
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  // Only spaces may follow the number: "12 " passes, "12x" is refused and the field keeps its
  // text.
  if (text.find_first_not_of(' ', used) != std::string::npos) return false;
  // The field is rewritten in plain form even when it was in range: with a `most` of 500, "750"
  // becomes "500", "-20" becomes "0" and "+7" becomes "7".
  SetText(field, std::to_string(std::clamp(value, 0, most)));
  return true;
}

/// A world set from these numbers stays sound: each is held to its range (a file seen in use
/// held a climate of -999, which the world took and wrote back).
bool HoldNumbersInRange(TEnvOptionsBuffer& env) {
  bool numbers = HoldInRange(env.climateText, MAX_OPTION_CLIMATE);
  // The call stands left of the && so that it runs even after an earlier field has failed; the
  // other way round, one bad field would leave the later ones unheld.
  numbers = HoldInRange(env.difficultyText, MAX_OPTION_DIFFICULTY) && numbers;
  numbers = HoldInRange(env.mutationRateText, MAX_MUTATION_RATE) && numbers;
  numbers = HoldInRange(env.targetPopText, MAX_OPTION_POPULATION) && numbers;
  return HoldInRange(env.startPopText, MAX_OPTION_POPULATION) && numbers;
}

/// Applies line `number` (1..30) of the file to the records.
void ApplyLine(int number, const std::string& line, TOptionSet& o) {
  // Numbers 31 to 33 are the optional extra lines. A number without a case changes nothing.
  switch (number) {
    case 1: ReadClimateMode(line, o.env); break;
    case 2: o.env.useInetBorders = o.inet.useInetBorders = FlagOf(line, 'B'); break;
    case 3: o.env.frameWithNines = o.inet.frameWithNines = FlagOf(line, 'F'); break;
    case 4: o.inet.autoExchange = FlagOf(line, 'E'); break;
    case 5: o.env.useDefaults = FlagOf(line, 'D'); break;
    case 6: o.env.autoRepopulate = FlagOf(line, 'R'); break;
    case 7: o.env.autoReplace = FlagOf(line, 'R'); break;
    case 8: o.env.grassOnReset = FlagOf(line, 'G'); break;
    case 9: ReadScale(line, o.test); break;
    case 10: ReadCloseUp(line, o.test); break;
    case 11: o.test.autoFollow = FlagOf(line, 'F'); break;
    case 12: o.test.sprintLines = FlagOf(line, 'S'); break;
    case 13: o.test.ffwdAfter1000 = FlagOf(line, 'F'); break;
    case 14: o.insertMode = InsertModeOf(line); break;
    case 15: SetText(o.env.climateText, line); break;
    case 16: SetText(o.env.difficultyText, line); break;
    case 17: SetText(o.env.mutationRateText, line); break;
    case 18: SetText(o.env.targetPopText, line); break;
    case 19: SetText(o.env.startPopText, line); break;
    case 20: o.open.genomeFile = line; break;
    case 21: o.open.genePoolFile = line; break;
    case 22: o.open.worldFile = line; break;
    case 23: SetText(o.inet.northAddress, line); break;
    case 24: SetText(o.inet.southAddress, line); break;
    case 25: SetText(o.inet.eastAddress, line); break;
    case 26: SetText(o.inet.westAddress, line); break;
    case 27: SetText(o.inet.popServer, line); break;
    case 28: SetText(o.inet.smtpServer, line); break;
    case 29: SetText(o.inet.userId, line); break;
    case 30: SetText(o.inet.userEmail, line); break;
    case 31: o.inet.popTls = FlagOf(line, 'T'); break;
    case 32: o.inet.smtpTls = FlagOf(line, 'T'); break;
    case 33: SetText(o.inet.allowedCertificates, line); break;
    default: break;
  }
}

// Inverse of ReadScale. The first flag set wins, and with none set the scale is written as '1'.
char ScaleLetter(const TTestOptionsBuffer& test) {
  if (test.scaleTwo) return '2';
  if (test.scaleFive) return '4';
  if (test.scaleHalf) return SCALE_HALF_LETTER;
  return '1';
}

// Graphic and abstract have letters of their own; any other state, closeUpOff included, is written
// as 'D'.
char CloseUpLetter(const TTestOptionsBuffer& test) {
  if (test.closeUpGraphic) return 'G';
  if (test.closeUpAbstract) return 'C';
  return 'D';
}

char ClimateModeLetter(const TEnvOptionsBuffer& env) {
  if (env.climateFixed) return 'F';
  if (env.climateSeasonal) return 'S';
  return 'A';
}

}  // namespace

void InitEnvOptions(TEnvOptionsBuffer& env) { env = TEnvOptionsBuffer(); }

void InitDisplayOptions(TTestOptionsBuffer& test) { test = TTestOptionsBuffer(); }

// Assigning a fresh record first also resets the autosave text. The three names match those of
// InitOpenOptions, as they do after ReadOptionsFile.
void InitSaveOptions(TSaveOptionsBuffer& save, const std::string& baseDir) {
  save = TSaveOptionsBuffer();
  save.genomeFile = InBase(baseDir, "bugs.gnm");
  save.genePoolFile = InBase(baseDir, "bugs.gpl");
  save.worldFile = InBase(baseDir, "world.wld");
}

void InitOpenOptions(TOpenOptionsBuffer& open, const std::string& baseDir) {
  open = TOpenOptionsBuffer();
  open.genomeFile = InBase(baseDir, "bugs.gnm");
  open.genePoolFile = InBase(baseDir, "bugs.gpl");
  open.worldFile = InBase(baseDir, "world.wld");
}

TOptionsReadResult ReadOptionsFile(const std::string& path, TOptionSet& options, TFileFailure* failure) {
  TInputFile in(path, MAX_SETTINGS_FILE_BYTES);
  // Copied on success too, so a failure left from an earlier call is cleared.
  if (failure) *failure = in.Failure();
  // Nothing in `options` has been touched yet, so a refused file leaves the current settings as
  // they were.
  if (!in.IsOpen()) return TOptionsReadResult::CannotOpen;
  // Files written before the TLS lines existed have none: TLS is off for them.
  options.inet.popTls = 0;
  options.inet.smtpTls = 0;
  options.inet.allowedCertificates[0] = '\0';
  int number = 0;
  std::string line;
  // The count is tested before reading, so at most 30 + 3 = 33 lines are applied and later ones
  // are ignored.
  while (number < OPTIONS_FILE_LINES + OPTIONS_FILE_EXTRA_LINES && ReadTextLine(in, line))
    ApplyLine(++number, line, options);

  options.save.genomeFile = options.open.genomeFile;
  options.save.genePoolFile = options.open.genePoolFile;
  options.save.worldFile = options.open.worldFile;
  // The numbers are looked at only when all 30 regular lines came in; a shorter file is BadFormat
  // whatever they hold.
  const bool numbers = number < OPTIONS_FILE_LINES || HoldNumbersInRange(options.env);
  SetText(options.save.autoSaveText, "1000");
  // Must follow HoldNumbersInRange, so that the open record receives the figure already held to
  // its range.
  SetText(options.open.startPopText, options.env.startPopText);
  // BadFormat does not undo anything: the lines applied so far stay in `options`. A file of 30 to
  // 32 lines is still Read if its numbers pass.
  return number < OPTIONS_FILE_LINES || !numbers ? TOptionsReadResult::BadFormat : TOptionsReadResult::Read;
}

void ResolveOptionPaths(TOptionSet& o, const std::string& baseDir) {
  // The list holds pointers so that the loop changes the records' own strings.
  for (std::string* name : {&o.open.genomeFile, &o.open.genePoolFile, &o.open.worldFile, &o.save.genomeFile,
                            &o.save.genePoolFile, &o.save.worldFile}) {
    // An empty name stays empty, since joining it would yield the folder itself. Absolute names
    // are left alone, so with an absolute `baseDir` a second call changes nothing.
    if (!name->empty() && std::filesystem::path(*name).is_relative())
      *name = (std::filesystem::path(baseDir) / *name).string();
  }
}

std::string FormatOptionsFile(const TOptionSet& o, int climate) {
  // The index here plus one is the number ApplyLine switches on. A new line belongs at the end,
  // with a case there and a higher OPTIONS_FILE_EXTRA_LINES, or the reader stops before it.
  const std::vector<std::string> lines = {
      std::string(1, ClimateModeLetter(o.env)),
      FlagLine(o.inet.useInetBorders, 'B'),
      FlagLine(o.inet.frameWithNines, 'F'),
      FlagLine(o.inet.autoExchange, 'E'),
      FlagLine(o.env.useDefaults, 'D'),
      FlagLine(o.env.autoRepopulate, 'R'),
      FlagLine(o.env.autoReplace, 'R'),
      FlagLine(o.env.grassOnReset, 'G'),
      std::string(1, ScaleLetter(o.test)),
      std::string(1, CloseUpLetter(o.test)),
      FlagLine(o.test.autoFollow, 'F'),
      FlagLine(o.test.sprintLines, 'S'),
      FlagLine(o.test.ffwdAfter1000, 'F'),
      std::string(1, InsertModeLetter(o.insertMode)),
      std::to_string(climate),
      o.env.difficultyText,
      o.env.mutationRateText,
      o.env.targetPopText,
      o.env.startPopText,
      o.open.genomeFile,
      o.open.genePoolFile,
      o.open.worldFile,
      o.inet.northAddress,
      o.inet.southAddress,
      o.inet.eastAddress,
      o.inet.westAddress,
      o.inet.popServer,
      o.inet.smtpServer,
      o.inet.userId,
      o.inet.userEmail,
      FlagLine(o.inet.popTls, 'T'),
      FlagLine(o.inet.smtpTls, 'T'),
      o.inet.allowedCertificates,
  };
  std::string text;
  for (const std::string& line : lines) text += line + LINE_BREAK;
  return text;
}

int WriteOptionsFile(const std::string& path, const TOptionSet& options, int climate, TFileFailure* failure) {
  return WriteFileAtomically(path, FormatOptionsFile(options, climate), failure) ? 1 : 0;
}
