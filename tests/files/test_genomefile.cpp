/*
 * Tests saving a genome as lines of digits and appending one from a file. SaveToFile and
 * AppendFile return 1 on success and 0 on failure, and fileBusy has to be back at 0 after either
 * outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/extworld.h"
#include "files/genomefile.h"
#include "files/textio.h"
#include "filefixture.h"

namespace {

class GenomeFileTest : public ScratchFolderTest {
 protected:
  // The digits cycle from 0 to 9, so a lost or misplaced digit changes the text, which a run of
  // equal digits would hide.
  static TGenome Digits(std::size_t n) {
    TGenome g;
    for (std::size_t i = 0; i < n; ++i) g.append(TGenome::itochar(static_cast<int>(i % 10)));
    return g;
  }

  TExtWorld world{10, 10};
};

TEST_F(GenomeFileTest, WritesFiftyDigitsALine) {
  struct Case { std::size_t digits; std::string expected; };
  const std::string fifty = Digits(50).Text();
  // A line end follows each full fifty, even when nothing comes after it. With 51 digits the last
  // is a 0, as 50 % 10 is 0, and it gets no line end.
  const Case cases[] = {
      {0, ""},
      {3, "012"},
      {50, fifty + "\r\n"},
      {51, fifty + "\r\n" + "0"},
      {100, fifty + "\r\n" + fifty + "\r\n"},
  };
  for (const Case& c : cases) {
    TGenome g = Digits(c.digits);
    ASSERT_EQ(world.SaveToFile(&g, PathOf("g.gnm")), 1);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(PathOf("g.gnm"), text));
    EXPECT_EQ(text, c.expected) << c.digits << " digits";
    EXPECT_EQ(world.fileBusy, 0);
  }
}

TEST_F(GenomeFileTest, ReadingSkipsNonDigitsAndAppends) {
  // The marks # and @ are skipped like any other non-digit, so the genomes of a pool run together:
  // 9, then 123, then 45.
  std::ofstream(PathOf("pool.gpl"), std::ios::binary) << "12\r\n3#\r\n\r\n45\n#\r\n\r\n@";
  TGenome g;
  g.append("9");
  ASSERT_EQ(world.AppendFile(&g, PathOf("pool.gpl")), 1);
  EXPECT_EQ(g.Text(), "912345");
}

TEST_F(GenomeFileTest, FailuresAreReportedByTheResult) {
  TGenome g;
  EXPECT_EQ(world.AppendFile(&g, PathOf("absent.gnm")), 0);
  EXPECT_EQ(world.AppendFile(nullptr, PathOf("absent.gnm")), 0);
  // The folder named in the path does not exist, and saving does not create it.
  EXPECT_EQ(world.SaveToFile(&g, PathOf("missing/g.gnm")), 0);
  EXPECT_EQ(world.fileBusy, 0);
}

TEST_F(GenomeFileTest, SaveRoundTripsThroughAppend) {
  TGenome g = Digits(123);
  ASSERT_EQ(world.SaveToFile(&g, PathOf("g.gnm")), 1);
  TGenome back;
  ASSERT_EQ(world.AppendFile(&back, PathOf("g.gnm")), 1);
  EXPECT_EQ(back.Text(), g.Text());
}

}  // namespace
