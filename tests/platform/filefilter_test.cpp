/*
 * Checks QtFileFilter with a table of shell filters and the Qt filters expected.
 */
#include "platform/filefilter.h"

#include <gtest/gtest.h>

TEST(FileFilter, TurnsTheShellsFiltersIntoQtFilters) {
  struct Case {
    const char* shell;
    const char* qt;
  };
  // A pattern is added in brackets only if the description lacks it: World files gains (*.wld),
  // while Genome files (*.gnm) stays as it is.
  const Case cases[] = {
      {"Genome files (*.gnm)|*.gnm |Decoded genomes (*.dcg)|*.dcg |Re-decoded genomes (*.rdg)|*.rdg",
       "Genome files (*.gnm);;Decoded genomes (*.dcg);;Re-decoded genomes (*.rdg)"},
      {"Gene Pool files (*.gpl)|*.gpl", "Gene Pool files (*.gpl)"},
      {"World files|*.wld", "World files (*.wld)"},
      {"All|*.*|Text|*.txt ", "All (*.*);;Text (*.txt)"},
      {"Lonely description", "Lonely description"},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.shell), c.qt) << c.shell;
}
