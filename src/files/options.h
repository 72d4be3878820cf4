#pragma once
// The option records of the dialogs and the options file that keeps them between runs.
#include <cstdint>
#include <string>

#include "files/inputfile.h"

/// Environment dialog: climate mode, borders and frame, defaults, population.
struct TEnvOptionsBuffer {
  int16_t climateAutomatic = 1;
  int16_t climateFixed = 0;
  int16_t climateSeasonal = 0;
  int16_t frameWithNines = 1;
  int16_t useInetBorders = 0;
  int16_t useDefaults = 0;
  int16_t autoRepopulate = 1;
  int16_t autoReplace = 0;
  int16_t grassOnReset = 1;
  char climateText[5] = "100";
  char difficultyText[5] = "10";
  char mutationRateText[5] = "5";
  char targetPopText[5] = "40";
  char startPopText[5] = "20";
};

/// Display dialog: fifteen flags.
struct TTestOptionsBuffer {
  int16_t worldWinOn = 1;
  int16_t worldWinOff = 0;
  int16_t ffwdAfter1000 = 1;
  int16_t scaleHalf = 0;
  int16_t scaleOne = 1;
  int16_t scaleTwo = 0;
  int16_t scaleFive = 0;
  int16_t closeUpDigital = 1;
  int16_t closeUpGraphic = 0;
  int16_t closeUpAbstract = 0;
  int16_t closeUpOff = 0;
  int16_t autoFollow = 1;
  int16_t sprintLines = 1;
  int16_t showEEG = 0;
  int16_t showNeuralNet = 0;
};

/// Save dialog. File names are paths of any length.
struct TSaveOptionsBuffer {
  std::string genomeFile;
  std::string genePoolFile;
  std::string worldFile;
  char autoSaveText[10] = "1000";
};

/// Open dialog. File names are paths of any length.
struct TOpenOptionsBuffer {
  std::string genomeFile;
  std::string genePoolFile;
  std::string worldFile;
  char startPopText[5] = "20";
};

/// Internet dialog. The password is kept in memory only: no file and no log ever holds it.
struct TInetOptionsBuffer {
  int16_t useInetBorders = 0;
  int16_t frameWithNines = 0;
  int16_t autoExchange = 0;
  char northAddress[50] = "";
  char southAddress[50] = "";
  char eastAddress[50] = "";
  char westAddress[50] = "";
  char orgsIn[10] = "";
  char orgsOut[10] = "";
  char popServer[50] = "";
  char smtpServer[50] = "";
  char userId[50] = "";
  char password[20] = "";
  char userEmail[50] = "";
  int16_t popTls = 0;   ///< POP3 over TLS (POP3S)
  int16_t smtpTls = 0;  ///< SMTP with STARTTLS
  /// SHA-256 fingerprints of server certificates the user allows although they do not verify,
  /// separated by blanks.
  char allowedCertificates[400] = "";
};

/// The insert mode as the options file keeps it.
enum class TStoredInsertMode { DefaultOrganism, SelectedGenome, DiskGenome, BugLab };

/// Everything the options file holds, plus the world's climate written on line 15.
struct TOptionSet {
  TEnvOptionsBuffer env;
  TTestOptionsBuffer test;
  TSaveOptionsBuffer save;
  TOpenOptionsBuffer open;
  TInetOptionsBuffer inet;
  TStoredInsertMode insertMode = TStoredInsertMode::DefaultOrganism;
};

/// Number of lines of an options file.
constexpr int OPTIONS_FILE_LINES = 30;
/// Lines after those that the file may hold: the TLS switches and the allowed certificates.
/// A file without them reads as TLS off.
constexpr int OPTIONS_FILE_EXTRA_LINES = 3;
/// The letter of scale 1/2 on line 9, as written.
constexpr char SCALE_HALF_LETTER = 'H';
/// The other letter of scale 1/2 in use in options files, read as it.
constexpr char SCALE_HALF_OTHER_LETTER = '5';

// The ranges the world keeps its settings in; the numbers of an options file are held to them.
constexpr int MAX_OPTION_CLIMATE = 500;
constexpr int MAX_OPTION_DIFFICULTY = 1000;  ///< a chance per thousand moments
constexpr int MAX_MUTATION_RATE = 100;
constexpr int MAX_OPTION_POPULATION = 9999;  ///< as many digits as the field holds

/// Result of reading an options file.
enum class TOptionsReadResult { Read, CannotOpen, BadFormat };

void InitEnvOptions(TEnvOptionsBuffer& env);
void InitDisplayOptions(TTestOptionsBuffer& test);
/// Defaults with the base directory: "<base>\bugs.gnm", "<base>\bugs.gpl", "<base>\world.wld".
void InitSaveOptions(TSaveOptionsBuffer& save, const std::string& baseDir);
void InitOpenOptions(TOpenOptionsBuffer& open, const std::string& baseDir);

/// Reads `path` (at most MAX_SETTINGS_FILE_BYTES) into `options`. Lines read before a short end
/// keep their new values; whenever the file could be opened, the save record's names follow the
/// open record's, its autosave frequency becomes "1000" and the open record's start population
/// the environment's. A number of the environment record outside its range is held to it
/// (MAX_OPTION_CLIMATE and the others, none below 0); one that is no number at all makes the
/// file BadFormat. CannotOpen also stands for a file refused (a folder, a device, too large):
/// `failure`, when given, then says which.
TOptionsReadResult ReadOptionsFile(const std::string& path, TOptionSet& options, TFileFailure* failure = nullptr);

/// Makes the open and save records' file names that are relative (as in the bundled
/// default options) names in `baseDir`, so the installation can live anywhere.
void ResolveOptionPaths(TOptionSet& options, const std::string& baseDir);

/// The lines of the options file for `options`, line 15 holding `climate`.
std::string FormatOptionsFile(const TOptionSet& options, int climate);

/// Writes the options file safely (the old one stays whole on failure); 1, or 0 when it cannot be
/// written, and then `failure`, when given, says why.
int WriteOptionsFile(const std::string& path, const TOptionSet& options, int climate, TFileFailure* failure = nullptr);
