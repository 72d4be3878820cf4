// Saves that fail on close and in autosave are said, not passed over.
#include <filesystem>

#include "appfixture.h"

namespace {

class SaveFailureTest : public TAppFixture {
 protected:
  /// A folder where a file of the name should go: no save there succeeds, not even as root.
  void BlockWith(const std::string& relative) { std::filesystem::create_directories(Path(relative)); }
  /// Runs `moments` moments in play.
  void Run(int moments) {
    win->CmPlay();
    platform.SetMessagesWaitingAfter(moments - 1);
    win->RunWorld();
  }
};

TEST_F(SaveFailureTest, OptionsThatCannotBeWrittenOnCloseAreSaidAndTheUserChooses) {
  for (const int answer : {IDCANCEL, IDOK}) {
    Start();
    BlockWith("protectd/bugs.opt");
    platform.AnswerBox(answer);
    EXPECT_EQ(answer == IDOK, win->CanClose());
    const TShownBox& box = platform.Boxes().back();
    EXPECT_EQ(0u, box.text.find("The file was not written: ")) << box.text;
    EXPECT_NE(std::string::npos, box.text.find("Close without keeping the options?"));
    EXPECT_EQ(Path("protectd/bugs.opt"), box.caption);
    EXPECT_EQ(MB_OKCANCEL, box.buttons);
    std::filesystem::remove(Path("protectd/bugs.opt"));
  }
}

TEST_F(SaveFailureTest, AWorldThatCannotBeSavedOnCloseIsSaidAndTheProgramStaysOpen) {
  Start();
  Run(2);
  win->saveOptions.worldFile = Path("gone/world.wld");
  platform.AnswerBox(IDYES);
  EXPECT_FALSE(win->CanClose());
  const TShownBox& box = platform.Boxes().back();
  EXPECT_EQ(0u, box.text.find("The file was not written: ")) << box.text;
  EXPECT_EQ(Path("gone/world.wld"), box.caption);
  // Asked again, the user may close without saving.
  platform.AnswerBox(IDNO);
  EXPECT_TRUE(win->CanClose());
}

TEST_F(SaveFailureTest, AFailingAutosaveIsSaidOnceAndTheRunGoesOn) {
  Start();
  std::snprintf(win->saveOptions.autoSaveText, sizeof win->saveOptions.autoSaveText, "100");
  std::snprintf(win->envOptions.targetPopText, sizeof win->envOptions.targetPopText, "0");
  BlockWith("autosave.gpl");
  const std::size_t before = platform.Boxes().size();
  Run(350);
  EXPECT_EQ(350u, win->World().moment);
  ASSERT_EQ(before + 1, platform.Boxes().size());
  const TShownBox& box = platform.Boxes().back();
  EXPECT_EQ(0u, box.text.find("Autosave failed. The file was not written: ")) << box.text;
  EXPECT_EQ(Path("autosave.gpl"), box.caption);
  // Once a save succeeds again, a later failure is said again.
  std::filesystem::remove(Path("autosave.gpl"));
  Run(200);
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("autosave.wld")));
  std::filesystem::remove(Path("autosave.wld"));
  BlockWith("autosave.wld");
  Run(200);
  EXPECT_EQ(before + 2, platform.Boxes().size());
  EXPECT_EQ(Path("autosave.wld"), platform.Boxes().back().caption);
}

}  // namespace
