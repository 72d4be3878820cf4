/*
 * Checks the text form of the options record: what FormatOptionsFile writes, what ReadOptionsFile
 * makes of it, and how WriteOptionsFile replaces a file on disk. The fixture fills an option set
 * with defaults for the base directory "/base"; a test changes some fields, writes the text, reads
 * it into a second TOptionSet and compares fields or the formatted text. Lines are addressed by
 * position, so the order of the thirty basic lines and the three TLS lines after them is the
 * contract being held. Malformed input is made by editing formatted text and storing it with
 * WriteRaw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/options.h"
#include "files/textio.h"
#include "filefixture.h"

namespace {

class OptionsFileTest : public ScratchFolderTest {
 protected:
  // Both Init calls take the same base, so the file names in the save and open records start out
  // in one directory and the tests can compare the two records with each other.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    path = PathOf("bugs.opt");
    InitSaveOptions(options.save, "/base");
    InitOpenOptions(options.open, "/base");
  }

  // Goes round WriteOptionsFile, so a test can put malformed or foreign text at the very path that
  // ReadOptionsFile is given.
  void WriteRaw(const std::string& text) { Write("bugs.opt", text); }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (ReadTextLine(in, line)) lines.push_back(line);
    return lines;
  }

  std::string path;
  TOptionSet options;
};

TEST_F(OptionsFileTest, DefaultsAreWrittenAsThirtyCrLfLinesAndTheTlsLines) {
  const std::string text = FormatOptionsFile(options, 100);
  // The names are joined through std::filesystem::path so that the expected text has the separator
  // of the platform the test runs on.
  const std::filesystem::path base("/base");
  // The count adds up as 14 choice lines, 5 numbers, 3 file names and 8 empty address and mail
  // lines, which makes 30; the two "-" and the empty line after them are the TLS settings. The 100
  // comes from the second argument of FormatOptionsFile, not from the option set.
  const std::string expected = std::string("A\r\n-\r\n-\r\n-\r\n-\r\nR\r\n-\r\nG\r\n1\r\nD\r\nF\r\nS\r\nF\r\n*\r\n") +
                               "100\r\n10\r\n5\r\n40\r\n20\r\n" +
                               (base / "bugs.gnm").string() + "\r\n" +
                               (base / "bugs.gpl").string() + "\r\n" +
                               (base / "world.wld").string() + "\r\n" +
                               "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" +
                               "-\r\n-\r\n\r\n";
  EXPECT_EQ(text, expected);
}

TEST_F(OptionsFileTest, TlsSettingsRoundTripAndAThirtyLineFileReadsThemAsOff) {
  options.inet.popTls = 1;
  options.inet.smtpTls = 1;
  std::strcpy(options.inet.allowedCertificates, "AB:CD:EF 0123");
  WriteRaw(FormatOptionsFile(options, 100));
  TOptionSet back;
  ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read);
  EXPECT_EQ(back.inet.popTls, 1);
  EXPECT_EQ(back.inet.smtpTls, 1);
  EXPECT_STREQ(back.inet.allowedCertificates, "AB:CD:EF 0123");

  const std::string full = FormatOptionsFile(options, 100);
  std::string older;
  for (int line = 0; line < 30; ++line) older += Lines(full)[line] + "\r\n";
  WriteRaw(older);
  TOptionSet old;
  // Both flags start as 1, so the zeros expected below can only come from the reader clearing them
  // when the lines are absent. A reader that skipped missing lines would leave the old values
  // standing.
  old.inet.popTls = old.inet.smtpTls = 1;
  ASSERT_EQ(ReadOptionsFile(path, old), TOptionsReadResult::Read);
  EXPECT_EQ(old.inet.popTls, 0);
  EXPECT_EQ(old.inet.smtpTls, 0);
  EXPECT_STREQ(old.inet.allowedCertificates, "");
}

TEST_F(OptionsFileTest, RoundTripKeepsEveryLineInPlace) {
  std::strcpy(options.env.targetPopText, "1000");
  options.env.climateSeasonal = 1;
  options.env.climateAutomatic = 0;
  // Set in the inet record only, yet expected in both env and inet after reading, because a single
  // line of the file feeds the two records.
  options.inet.useInetBorders = 1;
  options.test.scaleHalf = 1;
  options.test.scaleOne = 0;
  options.test.closeUpGraphic = 1;
  options.test.closeUpDigital = 0;
  options.insertMode = TStoredInsertMode::BugLab;
  std::strcpy(options.inet.eastAddress, "east@example.org");
  std::strcpy(options.inet.userEmail, "me@example.org");
  ASSERT_EQ(WriteOptionsFile(path, options, 137), 1);

  TOptionSet back;
  ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read);
  EXPECT_STREQ(back.env.targetPopText, "1000");
  EXPECT_STREQ(back.env.climateText, "137");  // the drifted climate, not the typed one
  EXPECT_EQ(back.env.climateSeasonal, 1);
  EXPECT_EQ(back.env.climateAutomatic, 0);
  EXPECT_EQ(back.env.useInetBorders, 1);
  EXPECT_EQ(back.inet.useInetBorders, 1);
  EXPECT_EQ(back.test.scaleHalf, 1);
  EXPECT_EQ(back.test.scaleOne, 0);
  EXPECT_EQ(back.test.closeUpGraphic, 1);
  EXPECT_EQ(back.insertMode, TStoredInsertMode::BugLab);
  EXPECT_STREQ(back.inet.eastAddress, "east@example.org");
  EXPECT_STREQ(back.inet.userEmail, "me@example.org");
  EXPECT_EQ(back.open.worldFile, options.open.worldFile);
  // The file has one line for the world name. It is written from the open record and read into
  // both, so the save record must end up with the open record's name.
  EXPECT_EQ(back.save.worldFile, options.open.worldFile);
  // Formatting both sets again compares every line at once, including those without an expectation
  // of their own above.
  EXPECT_EQ(FormatOptionsFile(back, 137), FormatOptionsFile(options, 137));
}

TEST_F(OptionsFileTest, ChoicesTheFileDoesNotKeepComeBackAsDefaults) {
  // Close-up "off" has no letter of its own: it is written as "D", the letter of the digital
  // close-up, so reading turns digital on and leaves off at 0.
  options.test.closeUpOff = 1;
  options.test.closeUpDigital = 0;
  options.insertMode = TStoredInsertMode::DefaultOrganism;  // the digit mode is stored the same way
  std::strcpy(options.inet.password, "secret");
  ASSERT_EQ(WriteOptionsFile(path, options, 100), 1);

  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(Lines(text)[9], "D");
  EXPECT_EQ(Lines(text)[13], "*");
  // The whole text is searched, not one line, so the password may not turn up anywhere in the
  // file.
  EXPECT_EQ(text.find("secret"), std::string::npos);

  TOptionSet back;
  ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read);
  EXPECT_EQ(back.test.closeUpDigital, 1);
  EXPECT_EQ(back.test.closeUpOff, 0);
  EXPECT_STREQ(back.inet.password, "");
  EXPECT_STREQ(back.save.autoSaveText, "1000");
}

TEST_F(OptionsFileTest, ShortFileIsBadFormatButKeepsWhatWasRead) {
  const std::string full = FormatOptionsFile(options, 250);
  std::string text;
  // 29 lines are one fewer than the least a complete file has, so the last basic line is missing
  // while the numbers and file names are all there.
  for (int line = 0; line < 29; ++line) text += Lines(full)[line] + "\r\n";
  WriteRaw(text);

  TOptionSet back;
  // The preset 7 must give way to the file's 20, and the check below looks for it in the open
  // record. That shows the values are carried over to the other records even when the result is
  // BadFormat.
  std::strcpy(back.env.startPopText, "7");
  EXPECT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::BadFormat);
  EXPECT_STREQ(back.env.climateText, "250");
  EXPECT_EQ(back.save.genePoolFile, back.open.genePoolFile);
  EXPECT_STREQ(back.open.startPopText, "20");
}

TEST_F(OptionsFileTest, BundledDefaultsReadWithNamesInTheBaseDirectory) {
  const auto bundled = std::filesystem::path(ORVEL_SOURCE_DIR) / "data" / "protectd" / "default.opt";
  TOptionSet back;
  ASSERT_EQ(ReadOptionsFile(bundled.string(), back), TOptionsReadResult::Read);
  // The bundled file is read first and its names are then placed under "/base"; without this step
  // they would not match the defaults built for that directory below.
  ResolveOptionPaths(back, "/base");
  TOptionSet defaults;
  InitSaveOptions(defaults.save, "/base");
  InitOpenOptions(defaults.open, "/base");
  defaults.inet.frameWithNines = 1;  // the environment's default, which this record mirrors
  // The bundled environment is the one under which the starter world keeps evolving: a fixed
  // climate of 100 and a difficulty of 100.
  defaults.env.climateAutomatic = 0;
  defaults.env.climateFixed = 1;
  std::strcpy(defaults.env.difficultyText, "100");
  // The comparison goes through the formatted text, so it covers what the file stores and says
  // nothing about fields that are not written.
  EXPECT_EQ(FormatOptionsFile(back, 100), FormatOptionsFile(defaults, 100));
  EXPECT_EQ(back.save.worldFile, (std::filesystem::path("/base") / "world.wld").string());
}

TEST_F(OptionsFileTest, MissingFileCannotBeOpened) {
  TOptionSet back;
  EXPECT_EQ(ReadOptionsFile((dir / "absent.opt").string(), back), TOptionsReadResult::CannotOpen);
}

TEST_F(OptionsFileTest, ReadsLoneLfAndClipsTextFieldsToTheirWidth) {
  // Fourteen choice lines and five numbers here, then three file names and eight address and mail
  // lines, give exactly thirty lines, so the result is Read although the TLS lines are absent.
  std::string text;
  for (const char* line : {"S", "B", "F", "E", "D", "x", "R", "-", "4", "C", "-", "-", "-", "D",
                           "123", "10", "5", "123456", "20"})
    text += std::string(line) + "\n";
  const std::string longPath = "/" + std::string(300, 'p') + "/genome.gnm";
  text += longPath + "\n" + "pool.gpl\nw.wld\n";
  text += std::string(80, 'n') + "\n" + "s\ne\nw\npop\nsmtp\nuser\nme\n";
  WriteRaw(text);

  TOptionSet back;
  ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read);
  EXPECT_EQ(back.env.climateSeasonal, 1);
  EXPECT_EQ(back.inet.frameWithNines, 1);
  EXPECT_EQ(back.env.frameWithNines, 1);
  EXPECT_EQ(back.inet.autoExchange, 1);
  EXPECT_EQ(back.env.autoRepopulate, 0);  // "x" is not the letter
  EXPECT_EQ(back.env.autoReplace, 1);
  EXPECT_EQ(back.test.scaleFive, 1);
  EXPECT_EQ(back.test.closeUpAbstract, 1);
  EXPECT_EQ(back.insertMode, TStoredInsertMode::DiskGenome);
  // "123456" is cut to the four characters the field holds, giving "1234", and is not refused as
  // too long.
  EXPECT_STREQ(back.env.targetPopText, "1234");
  EXPECT_EQ(back.open.genomeFile, longPath);  // paths are kept whole
  // The line holds 80 characters and 49 are kept.
  EXPECT_EQ(std::strlen(back.inet.northAddress), 49u);
  EXPECT_STREQ(back.inet.userEmail, "me");
}

/// The bundled options with lines 15 to 19 (climate .. start population) replaced.
std::string WithNumbers(const std::string& file, const std::vector<std::string>& numbers) {
  std::istringstream in(file);
  std::string text;
  std::string line;
  for (int n = 1; ReadTextLine(in, line); ++n)
    text += (n >= 15 && n <= 19 ? numbers[static_cast<std::size_t>(n - 15)] : line) + "\r\n";
  return text;
}

TEST_F(OptionsFileTest, NumbersBeyondTheWorldsRangesAreHeldToThem) {
  // Both lists run in file order: climate, difficulty, mutation rate, target population, start
  // population. The second case shows the upper limits, 600 becoming 500, 5000 becoming 1000 and
  // 250 becoming 100, and a lower limit of 0 for both populations. The third shows that a blank
  // before or after a number is accepted and dropped.
  struct Case {
    std::vector<std::string> written;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {{"-999", "10", "5", "40", "20"}, {"0", "10", "5", "40", "20"}},
      {{"600", "5000", "250", "-1", "-20"}, {"500", "1000", "100", "0", "0"}},
      {{" 137", "0", "0 ", "0", "0"}, {"137", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    WriteRaw(WithNumbers(FormatOptionsFile(options, 100), c.written));
    TOptionSet back;
    ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read) << c.written[0];
    const std::vector<std::string> read = {back.env.climateText, back.env.difficultyText, back.env.mutationRateText,
                                           back.env.targetPopText, back.env.startPopText};
    EXPECT_EQ(read, c.read) << c.written[0];
    // The start population is held in two records, and both must carry the value after it was
    // brought into range.
    EXPECT_STREQ(back.open.startPopText, back.env.startPopText);
  }
}

TEST_F(OptionsFileTest, ANumberLineHoldingNoNumberIsBadFormat) {
  // Each case spoils one line: a word, an empty line, and digits followed by a letter. "4x" is
  // refused here although DecimalValue alone would take the leading number, so the options reader
  // has to check the rest of the line too.
  for (const std::vector<std::string>& written : {std::vector<std::string>{"warm", "10", "5", "40", "20"},
                                                  std::vector<std::string>{"100", "10", "", "40", "20"},
                                                  std::vector<std::string>{"100", "10", "5", "4x", "20"}}) {
    WriteRaw(WithNumbers(FormatOptionsFile(options, 100), written));
    TOptionSet back;
    EXPECT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::BadFormat) << written[0] << written[2] << written[3];
  }
}

TEST_F(OptionsFileTest, ScaleOneHalfIsReadFromEitherLetterInUseAndWrittenAsH) {
  for (const char* letter : {"H", "5"}) {
    std::vector<std::string> lines = Lines(FormatOptionsFile(options, 100));
    // Index 8 is the ninth line, which holds the scale. Both letters must set scaleHalf and clear
    // scaleOne, and writing the result again gives "H" in either case.
    lines[8] = letter;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteRaw(text);
    TOptionSet back;
    ASSERT_EQ(ReadOptionsFile(path, back), TOptionsReadResult::Read);
    EXPECT_EQ(back.test.scaleHalf, 1) << letter;
    EXPECT_EQ(back.test.scaleOne, 0) << letter;
    EXPECT_EQ(Lines(FormatOptionsFile(back, 100))[8], "H") << letter;
  }
}

TEST_F(OptionsFileTest, RewriteReplacesTheFileAndLeavesNoTemporary) {
  ASSERT_EQ(WriteOptionsFile(path, options, 100), 1);
  ASSERT_EQ(WriteOptionsFile(path, options, 300), 1);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(path, after));
  EXPECT_EQ(Lines(after)[14], "300");
  // A folder that does not exist makes the write return 0, and the sweep below also covers this
  // failed attempt.
  EXPECT_EQ(WriteOptionsFile((dir / "no-such-folder" / "bugs.opt").string(), options, 300), 0);
  int leftovers = 0;
  // Counts each entry of the scratch folder other than the options file itself, so a temporary
  // file under any name is noticed.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) leftovers += entry.path() != path;
  EXPECT_EQ(leftovers, 0);
}

}  // namespace
