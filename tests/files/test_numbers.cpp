// Decimal fields of the text formats, including what hostile files put in them.
#include <gtest/gtest.h>

#include "files/numbers.h"

namespace {

TEST(DecimalValueTest, ReadsTheLeadingNumberAndHoldsItInRange) {
  struct Case { const char* text; int32_t expected; };
  const Case cases[] = {
      {"42", 42},          {"  -17", -17},    {"\t\v\f\r+8", 8},   {"12abc", 12}, {"3 4", 3},
      {"", 0},             {"x5", 0},         {"-", 0},            {"40000", 32767},
      {"-40000", -32768},  {"99999999999999999999999999", 32767}, {"-99999999999999999999", -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalValue(c.text, -32768, 32767), c.expected) << '"' << c.text << '"';
}

}  // namespace
