/*
 * Tests that a names file is read line by line into a fixed array, with numbered names wherever
 * the file supplies none.
 */
#include <gtest/gtest.h>

#include "files/defaultorgs.h"
#include "filefixture.h"

namespace {

using TNames = std::array<std::string, NUM_DEFAULT_ORGS>;

class DefaultOrgNamesTest : public ScratchFolderTest {};

TEST_F(DefaultOrgNamesTest, LinesNameOrganismsOneToNineThenZero) {
  // Line n fills names[n] and the tenth fills names[0]. The ninth is cut to its first 18
  // characters.
  Write("names.ini", "Grazer\r\nHunter\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nA name longer than eighteen\r\nZero\r\n");
  TNames names;
  ASSERT_EQ(ReadDefaultOrgNames(PathOf("names.ini"), names), 1);
  EXPECT_EQ(names[1], "Grazer");
  EXPECT_EQ(names[2], "Hunter");
  EXPECT_EQ(names[9], "A name longer than");
  EXPECT_EQ(names[0], "Zero");
}

TEST_F(DefaultOrgNamesTest, MissingOrShortFileKeepsNumberedNames) {
  TNames names;
  EXPECT_EQ(ReadDefaultOrgNames(PathOf("absent.ini"), names), 0);
  EXPECT_EQ(names[0], "org0");
  EXPECT_EQ(names[9], "org9");

  // Bare line feeds and a last line without an end are accepted too.
  Write("names.ini", "Grazer\nHunter");
  ASSERT_EQ(ReadDefaultOrgNames(PathOf("names.ini"), names), 1);
  EXPECT_EQ(names[1], "Grazer");
  EXPECT_EQ(names[2], "Hunter");
  EXPECT_EQ(names[3], "org3");
  EXPECT_EQ(names[0], "org0");
}

}  // namespace
