/*
 * Runs the orvel-sim tool through RunTool and compares its exit status, stdout and stderr with
 * exact expected text, mostly for the decode command. Genomes come either from the built-in
 * --standard option or from small files the fixture writes into a temporary folder. Decoding
 * prints a numbered line per gene and then a summary line with the gene count and the body, so a
 * change to the output format or to gene parsing shows up here as a text difference. The remaining
 * tests cover refused command lines, unreadable inputs and the help texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolrun.h"

namespace {

class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id go into the folder name so that tests running in parallel
    // processes don't delete each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("orvel-decode-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir / name;
    // Binary mode keeps the \r\n in the genome text as written. The stream is a temporary, so the
    // file is flushed and closed before the path is returned to the tool.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path dir;
};

TEST_F(DecodeTest, StandardGenomeListsItsGenesAndBody) {
  const TToolRun run = RunTool({"decode", "--standard"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // 37 gene lines plus the summary. The assertion is fatal because the indexes below reach
  // lines[37].
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[0], "1  skeletal  3");
  EXPECT_EQ(lines[5], "6  skeletal  8");
  EXPECT_EQ(lines[7], "8  general neurons  5 000; 4 40");
  EXPECT_EQ(lines[9], "10  visual neurons  5 01; 1 35; 6 1 1 002 99; 0 63; 3 00; 4 50");
  EXPECT_EQ(lines[14], "15  visual neurons  5 11; 6 1 1 004 63; 3 00; 2 5; 0 64; 4 00; 2 6; 0 99");
  EXPECT_EQ(lines[36], "37  general neurons  5 006; 6 1 1 005 90; 6 2 2 005 40; 6 3 4 003 40");
  EXPECT_EQ(lines[37], "genes: 37  body: 337<0>238<0>3");
}

TEST_F(DecodeTest, FileGenomeSkipsNonDigitsAndShowsEveryKindOfItem) {
  // Line ends and runs of spaces are mixed in to show that they don't matter. "9 1 0 4 9" must
  // come out as "skeletal  0 4", and "8 0 3 001 5 123 456 6" as four items separated by
  // semicolons. The last gene has no closing 9, so it is still listed but marked as unfinished.
  const std::string path = WriteFile("all.gnm",
                                     "9 1 3 9\r\n"
                                     "9 1 0 4 9   9 3 0 1 500 6 10 9\n"
                                     "9 4 0 3 6 7 8 9   9 5 0 8 1 123 456 4 025 9\n"
                                     "9 6 0 1 2 7 9   9 8 0 3 001 5 123 456 6 9\n"
                                     "9 2 6 1 1");
  const TToolRun run = RunTool({"decode", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1  skeletal  3\n"
            "2  skeletal  0 4\n"
            "3  metabolism  0; 1 500; 6 10\n"
            "4  change current neuron  0; 3; 6 7; 8\n"
            "5  multi-connect  0; 8; 1 123 456; 4 025\n"
            "6  alphabetical  0 1; 2 7\n"
            "7  neurocopy  0; 3 001; 5 123 456; 6\n"
            "8  visual neurons  6 1 1  (unfinished)\n"
            "genes: 8  body: 3\n");
}

TEST_F(DecodeTest, AGenomeWithoutSegmentsGrowsOneSkinSegment) {
  const TToolRun run = RunTool({"decode", WriteFile("empty.gnm", "")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "genes: 0  body: 1\n");
}

TEST_F(DecodeTest, BadCommandLinesAndUnreadableFilesFailWithOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"decode"},
      {"decode", "a", "b"},
      {"decode", "--bogus"},
      {"decode", (dir / "missing.gnm").string()},
      {"decode", dir.string()},
  };
  for (const auto& args : cases) {
    const TToolRun run = RunTool(args);
    // The last argument identifies the case in a failure message; the empty command line has none,
    // and back() on it would be undefined.
    const std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    ASSERT_FALSE(run.err.empty()) << shown;
    // The first newline must also be the last character, which proves exactly one terminated line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown;
  }
}

TEST_F(DecodeTest, HelpDescribesEveryCommand) {
  const TToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("decode FILE"), std::string::npos);
  EXPECT_NE(run.out.find("decode --standard"), std::string::npos);
}

TEST_F(DecodeTest, EachCommandsHelpPrintsItsUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {{{"run", "--help"}, "--moments N"},
                        {{"run", "-h"}, "--moments N"},
                        {{"decode", "--help"}, "decode --standard"}};
  for (const Case& c : cases) {
    const TToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0] << " " << c.args[1];
    // Position 0 means that the usage line comes first, with nothing printed ahead of it.
    EXPECT_EQ(run.out.find("usage: orvel-sim " + c.args[0]), 0u) << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << c.args[0] << " " << c.args[1];
  }
}

}  // namespace
