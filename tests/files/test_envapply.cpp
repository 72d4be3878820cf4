// The environment record put into effect on a world.
#include <gtest/gtest.h>

#include <cstring>

#include "files/envapply.h"
#include "files/extworld.h"

namespace {

// Copies at most four characters and never touches the fifth byte, so the text is terminated only
// if that byte is already zero.
void SetText(char (&field)[5], const char* text) { std::strncpy(field, text, sizeof field - 1); }

class EnvApplyTest : public ::testing::Test {
 protected:
  TExtWorld world{20, 10};
  TEnvOptionsBuffer env;
};

TEST_F(EnvApplyTest, NumbersModeAndFlagsReachTheWorld) {
  SetText(env.climateText, "137");
  SetText(env.difficultyText, "25");
  SetText(env.mutationRateText, "7");
  SetText(env.targetPopText, "60");
  // Cleared so that it does not compete with the seasonal flag set next.
  env.climateAutomatic = 0;
  env.climateSeasonal = 1;
  env.useDefaults = 1;
  ApplyEnvOptionsToWorld(env, world);
  EXPECT_EQ(world.climate, 137);
  EXPECT_EQ(world.difficulty, 25);
  EXPECT_EQ(world.mutationRate, 7);
  EXPECT_EQ(world.targetPopulation, 60);
  EXPECT_EQ(world.lastPopulation, 60);
  EXPECT_EQ(world.climateMode, CLIMATE_SEASONAL);
  EXPECT_EQ(world.useDefaults, 1);
  // Opposite corners of the 20 by 10 world stand for the whole frame, which comes from the
  // record's initial frameWithNines, as this test does not set it.
  EXPECT_EQ(world.GetFromXY(0, 0), CELL_WALL);
  EXPECT_EQ(world.GetFromXY(19, 9), CELL_WALL);
}

TEST_F(EnvApplyTest, MutationRateIsCappedAndTextThatIsNoNumberReadsAsZero) {
  SetText(env.mutationRateText, "250");
  SetText(env.climateText, "hot");
  SetText(env.startPopText, "x");
  ApplyEnvOptionsToWorld(env, world);
  EXPECT_EQ(world.mutationRate, 100);
  EXPECT_EQ(world.climate, 0);
  EXPECT_EQ(StartPopulationOf(env), 0);
}

TEST_F(EnvApplyTest, NoModeSetKeepsTheModeAndAFrameOffClearsTheWall) {
  world.climateMode = CLIMATE_FIXED;
  // The wall is drawn first so that its removal can be seen at (0, 5), a cell on the left edge.
  world.FrameNines(1);
  env.climateAutomatic = 0;
  env.frameWithNines = 0;
  ApplyEnvOptionsToWorld(env, world);
  EXPECT_EQ(world.climateMode, CLIMATE_FIXED);
  EXPECT_EQ(world.GetFromXY(0, 5), CELL_EMPTY);
}

}  // namespace
