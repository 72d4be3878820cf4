#include "platform/recordtext.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RecordText, ReadsUpToTheTerminatorOrTheEndOfTheField) {
  const char terminated[6] = {'a', 'b', '\0', 'x', 'x', 'x'};
  const char full[3] = {'a', 'b', 'c'};  // no terminator: reading must not run past it
  EXPECT_EQ(ReadRecordText(terminated, sizeof terminated), "ab");
  EXPECT_EQ(ReadRecordText(full, sizeof full), "abc");
}

TEST(RecordText, WritesTerminatedAndCutsAtCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t size;
    std::string stored;
  };
  const Case cases[] = {
      {"1000", 10, "1000"},
      {"0123456789", 10, "012345678"},
      {"abcdefgh\xc3\xa9", 10, "abcdefgh"},  // the two bytes of the accent would not both fit
      {"", 5, ""},
      {"x", 1, ""},
  };
  for (const Case& c : cases) {
    char field[16];
    std::memset(field, '#', sizeof field);
    WriteRecordText(field, c.size, c.text);
    EXPECT_EQ(std::string(field), c.stored) << c.text;
  }
}
