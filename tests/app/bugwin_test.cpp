// Start-up and close of the main window.
#include <fstream>
#include <sstream>

#include "appfixture.h"
#include "app/basedir.h"
#include "files/defaultorgs.h"
#include "view/worldwin.h"

namespace {

using StartupTest = TAppFixture;

// Starts in a base directory with empty folders. Each missing file brings one box, in the order in
// which start-up looks for them, and the captions name the files at the same positions. The window
// must still come up, with a world sized from the screen metrics, stopped and with its counters
// filled in.
TEST_F(StartupTest, WithoutFilesReportsEachMissingFileAndStartsStopped) {
  Start();
  const std::vector<std::string> expected = {
      "Could not find custom options file.", "Could not find default options file either.",
      "Could not find the previously saved world.",
      "File not found. Save a viable herbivore under this name to prevent getting this message."};
  EXPECT_EQ(expected, BoxTexts());
  EXPECT_EQ(Path("protectd/bugs.opt"), platform.Boxes()[0].caption);
  EXPECT_EQ(Path("protectd/default.opt"), platform.Boxes()[1].caption);
  EXPECT_EQ(Path("world.wld"), platform.Boxes()[2].caption);
  EXPECT_EQ(DefaultOrgPath(base.string(), 1), platform.Boxes()[3].caption);
  EXPECT_EQ(TEST_WORLD_SIDE, win->World().Width());
  EXPECT_EQ(TEST_WORLD_SIDE, win->World().Height());
  EXPECT_EQ("World", platform.CaptionOf(win->WorldWin()));
  EXPECT_EQ(RUN_STOP, win->runMode);
  EXPECT_EQ(CM_INSERT_DEFAULT, win->insertMode);
  // The saved default-organism mode leaves the frame's own title in place.
  EXPECT_EQ("", platform.CaptionOf(frame.Handle()));
  // The start-up timer must be armed once SetupWindow has returned.
  EXPECT_TRUE(platform.IsTimerArmed(*win, TIMER_STARTUP));
  EXPECT_EQ("Population   0", frame.fields[FIELD_POPULATION]);
  EXPECT_EQ("Climate  100", frame.fields[FIELD_CLIMATE]);
  EXPECT_TRUE(std::filesystem::exists(Path("hyper/log.txt")));
  EXPECT_TRUE(std::filesystem::exists(Path("hyper/infile.txt")));
}

// Writes an options file and a world first, then starts on them. The organism watched in the saved
// world must be watched again after loading, as its genome fills selectedGenome. Nothing is
// reported, although no default organism has been saved here either.
TEST_F(StartupTest, ReadsOptionsAndSavedWorldAndSelectsTheWatchedOrganism) {
  TOptionSet options;
  InitSaveOptions(options.save, base.string());
  InitOpenOptions(options.open, base.string());
  options.test.scaleOne = 0;
  // Turning scaleOne off and scaleTwo on must show up as a scale of 2.
  options.test.scaleTwo = 1;
  options.insertMode = TStoredInsertMode::SelectedGenome;
  ASSERT_EQ(1, WriteOptionsFile(Path("protectd/bugs.opt"), options, 100));
  {
    TExtWorld saved(TEST_WORLD_SIDE, TEST_WORLD_SIDE);
    auto genome = saved.MakeStandardGenome();
    // Marked as watched before saving, because the start-up selection is taken from the saved
    // world.
    saved.pWatchedOrg = saved.MakeNewSporeFromGenome(genome.get(), TPoint(50, 60));
    ASSERT_EQ(1, saved.WorldToDisk(Path("world.wld")));
  }
  Start();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Path("world.wld"), platform.CaptionOf(win->WorldWin()));
  EXPECT_EQ(2, win->scale);
  EXPECT_EQ(CM_INSERT_SELECTED, win->insertMode);
  ASSERT_NE(nullptr, win->selectedGenome);
  EXPECT_FALSE(win->selectedGenome->IsEmpty());
  EXPECT_EQ(1, Population());
}

// Puts folders where three files are expected. Five boxes follow: the options folder is named and
// then also counts as not found, as does the default options file, while the world and the default
// organism bring one box each. That is why the world's caption is at index 3.
TEST_F(StartupTest, FilesThatAreNoFilesAreNamedWithWhatIsWrongWithThem) {
  for (const char* folder : {"protectd/bugs.opt", "world.wld", "protectd/org1.ini"})
    std::filesystem::create_directories(Path(folder));
  Start();
  const std::vector<std::string> expected = {
      Path("protectd/bugs.opt") + " is a folder, not a file.", "Could not find custom options file.",
      "Could not find default options file either.", Path("world.wld") + " is a folder, not a file.",
      DefaultOrgPath(base.string(), 1) + " is a folder, not a file."};
  EXPECT_EQ(expected, BoxTexts());
  EXPECT_EQ(Path("protectd/bugs.opt"), platform.Boxes()[0].caption);
  EXPECT_EQ(Path("world.wld"), platform.Boxes()[3].caption);
}

// Sets a password, passes it through the dialog and closes, which writes the options. Both files
// are then searched for it, and a second window built on the same directory must start with an
// empty one.
TEST_F(StartupTest, ClearsThePasswordAndNeverWritesItToTheOptionsFileOrLog) {
  Start();
  std::snprintf(win->inetOptions.password, sizeof win->inetOptions.password, "hunter2x");
  win->CmInetDlg();  // counts and settings pass through the dialog; the scripted one cancels
  ASSERT_TRUE(win->CanClose());
  EXPECT_EQ(std::string::npos, ReadFileText(Path("protectd/bugs.opt")).find("hunter2x"));
  EXPECT_EQ(std::string::npos, ReadFileText(Path("hyper/log.txt")).find("hunter2x"));
  TBugWin again(platform, frame, base.string());
  EXPECT_STREQ("", again.inetOptions.password);
}

TEST_F(StartupTest, ClosingUnchangedWorldAsksNothingAndWritesTheOptions) {
  Start();
  // Start-up has already shown boxes for the missing files, so the count is taken here and must
  // not grow on closing.
  const std::size_t boxes = platform.Boxes().size();
  EXPECT_TRUE(win->CanClose());
  EXPECT_EQ(boxes, platform.Boxes().size());
  EXPECT_TRUE(std::filesystem::exists(Path("protectd/bugs.opt")));
}

// One answer to the save question, whether the window may then close and whether the world file
// exists afterwards.
struct TCloseCase {
  int answer;
  bool closes;
  bool saved;
};

class CloseQuestionTest : public TAppFixture, public ::testing::WithParamInterface<TCloseCase> {};

// Running the world is what makes closing ask. Yes saves and closes, No closes without a file, and
// Cancel does neither.
TEST_P(CloseQuestionTest, AfterARunAsksToSaveTheWorld) {
  Start();
  // Set before the run: RunWorld is called directly, and waiting messages are what lets it hand
  // control back to the test.
  platform.SetMessagesWaitingAfter(2);
  win->CmPlay();
  win->RunWorld();
  // Queued only now, so that the answer goes to the question on closing.
  platform.AnswerBox(GetParam().answer);
  EXPECT_EQ(GetParam().closes, win->CanClose());
  const TShownBox& box = platform.Boxes().back();
  EXPECT_EQ("Save current world as " + Path("world.wld") + "?", box.text);
  EXPECT_EQ("CLOSE...", box.caption);
  EXPECT_EQ(MB_YESNOCANCEL, box.buttons);
  EXPECT_EQ(GetParam().saved, std::filesystem::exists(Path("world.wld")));
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         ::testing::Values(TCloseCase{IDYES, true, true}, TCloseCase{IDNO, true, false},
                                           TCloseCase{IDCANCEL, false, false}));

// A given directory is kept unchanged, even its trailing slash. With no argument the last part of
// the program's path is dropped, so /opt/orvel/orvel gives /opt/orvel.
TEST(BaseDirectoryTest, TakesTheArgumentAsItIsElseTheProgramFolder) {
  EXPECT_EQ("/data/worlds/", BaseDirectoryOf({"/data/worlds/"}, "/opt/orvel/orvel"));
  EXPECT_EQ("/opt/orvel", BaseDirectoryOf({}, "/opt/orvel/orvel"));
}

}  // namespace
