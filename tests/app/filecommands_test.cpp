// The save and open dialogs: genomes, gene pools and worlds to and from disk.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "appfixture.h"
#include "app/filekinds.h"
#include "app/opendlg.h"
#include "app/savedlg.h"
#include "sim/orglist.h"
#include "view/worldwin.h"

namespace {

/// While it lives, no file of the process grows past `bytes`: a full disk, which even root meets.
class TFullDisk {
 public:
  // A write past the limit normally raises SIGXFSZ, which ends the process. Ignoring the signal
  // makes the write fail with EFBIG instead, the error a save has to report. The signal is ignored
  // before the limit drops, so no write can fall between the two.
  explicit TFullDisk(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous);
    // Starts from the current limits and lowers only the soft one. Lowering the hard limit too
    // would stop an ordinary user from raising it again in the destructor.
    rlimit small = previous;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~TFullDisk() {
    // Undone in reverse order: the limit goes back first, so no write can meet the small limit
    // with the old signal handling in force.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int);
};

// A test queues its answers first, with Answer for the dialog and AnswerFileDialog or AnswerBox
// for what opens on top of it, and then calls the command. The command runs the queued script
// against the real dialog, so by the time it returns the results can be checked.
class FileDialogTest : public TAppFixture {
 protected:
  void SetUp() override {
    // The open dialog's OK reads the genome named: it is there.
    WriteStandardGenome("bugs.gnm");
    Start();
    // Counted after Start(), so that boxes shown during start-up do not appear in NewBoxes().
    boxesAtStart = platform.Boxes().size();
  }
  /// The next dialog is worked by `script` and ends with `ending`.
  void Answer(std::function<void(TDialog&)> script, int ending = IDOK) {
    // The lambda is kept until a command opens the dialog, so it holds its own copies of `script`
    // and `ending`. Scripts that capture locals by reference rely on those locals living until the
    // command returns.
    platform.AnswerDialog([script, ending](TDialog& d) {
      script(d);
      d.Click(ending);
    });
  }
  /// Boxes shown since the window was set up.
  std::vector<TShownBox> NewBoxes() const {
    // Returns a copy, so a list taken earlier does not grow when more boxes are shown.
    return {platform.Boxes().begin() + static_cast<long>(boxesAtStart), platform.Boxes().end()};
  }
  void SelectAnOrganism() {
    PlaceStandardSpore(50, 50);
    // The point must be the cell where the spore was just placed; selecting an empty cell would
    // leave no genome to save.
    TPoint cell(50, 50);
    win->SelectAtPoint(cell);
    ASSERT_NE(nullptr, win->selectedGenome);
  }
  /// A gene pool of `genomes` copies of the standard genome.
  std::string WritePool(const std::string& name, int genomes) {
    // Uses a world of its own so that the running one stays as the test set it up.
    TExtWorld scratch(100, 100);
    auto genome = scratch.MakeStandardGenome();
    // Spores stand 8 cells apart from x = 10, so ten of them reach x = 82. Twelve, ending at 98,
    // is the most that fits into the width of 100.
    for (int i = 0; i < genomes; ++i) scratch.MakeNewSporeFromGenome(genome.get(), TPoint(10 + 8 * i, 50));
    EXPECT_EQ(genomes, scratch.SaveGenePool(Path(name)));
    return Path(name);
  }
  /// A world of 80 x 70 cells, an atom 4 at (5, 5) and one organism.
  void WriteSmallWorld(const std::string& name) {
    // The size differs from TEST_WORLD_SIDE on purpose: tests recognise the opened world by its
    // width of 80.
    TExtWorld other(80, 70);
    other.pArray->PutAtXY(5, 5, -4);
    auto genome = other.MakeStandardGenome();
    other.MakeNewSporeFromGenome(genome.get(), TPoint(20, 20));
    ASSERT_EQ(1, other.WorldToDisk(Path(name)));
  }
  std::size_t boxesAtStart = 0;
};

// --- save ---

using SaveDialogTest = FileDialogTest;

TEST_F(SaveDialogTest, WithoutASelectedGenomeTheGenomeButtonsExplain) {
  Answer([](TDialog& d) {
    d.Click(ID_SAVE_GENOME);
    d.Click(ID_SAVE_AS_GENOME);
  });
  win->CmSaveDlg();
  EXPECT_EQ("Save genetic information to disk", platform.DialogsRun().back());
  const std::vector<TShownBox> boxes = NewBoxes();
  // One box for each of the two clicks. Save As must explain too and not go on to ask for a file
  // name, as the empty request list confirms.
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("SAVE GENOME", boxes[0].caption);
  EXPECT_EQ(0u, boxes[0].text.find("This button saves the currently selected genome under the filename shown. No "
                                    "genome has been selected so far."));
  EXPECT_EQ("SAVE AS... *.gnm", boxes[1].caption);
  EXPECT_EQ(0u, boxes[1].text.find("This button saves the currently selected genome under a new filename."));
  EXPECT_TRUE(platform.FileRequests().empty());
}

// One row for each kind of file: its two buttons, the field with its name, and what the file
// dialog must be asked for. `newName` is relative to the base directory.
struct TSaveKind {
  int saveNow;
  int saveAs;
  int field;
  const char* filter;
  const char* ext;
  const char* newName;
};

class SaveKindTest : public FileDialogTest, public ::testing::WithParamInterface<TSaveKind> {};

TEST_P(SaveKindTest, SaveNowWritesTheNameShownAndSaveAsAChosenOne) {
  const TSaveKind k = GetParam();
  // Only the genome kind needs a selection, but the organism also gives the pool and the world
  // something to hold.
  SelectAnOrganism();
  std::string shown;
  // One answer is enough: Save now writes to the name shown without asking, so a single request
  // must be recorded.
  platform.AnswerFileDialog(IDOK, Path(k.newName));
  Answer([&](TDialog& d) {
    shown = d.GetItemText(k.field);
    d.Click(k.saveNow);
    d.Click(k.saveAs);
  });
  win->CmSaveDlg();
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(NewBoxes().empty()) << NewBoxes().front().text;
  EXPECT_TRUE(std::filesystem::exists(shown)) << shown;
  EXPECT_TRUE(std::filesystem::exists(Path(k.newName)));
  ASSERT_EQ(1u, platform.FileRequests().size());
  EXPECT_TRUE(platform.FileRequests()[0].save);
  EXPECT_EQ(k.filter, platform.FileRequests()[0].filter);
  EXPECT_EQ(k.ext, platform.FileRequests()[0].defaultExt);
  // Save As starts from the name shown in the field, so the user begins at the current file.
  EXPECT_EQ(shown, platform.FileRequests()[0].initialPath);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveKindTest,
    ::testing::Values(TSaveKind{ID_SAVE_GENOME, ID_SAVE_AS_GENOME, ID_GENOME_FILE, GENOME_FILTER, "gnm", "b.gnm"},
                      TSaveKind{ID_SAVE_GENE_POOL, ID_SAVE_AS_GENE_POOL, ID_GENE_POOL_FILE, GENE_POOL_FILTER, "gpl",
                                "b.gpl"},
                      TSaveKind{ID_SAVE_WORLD, ID_SAVE_AS_WORLD, ID_WORLD_FILE, WORLD_FILTER, "wld", "b.wld"}));

TEST_F(SaveDialogTest, OkCarriesTheNamesToTheOpenRecordAndTheCaptions) {
  SelectAnOrganism();
  // Queued answers are used in order, so they must match the clicks below: the genome first, then
  // the world.
  platform.AnswerFileDialog(IDOK, Path("mine.gnm"));
  platform.AnswerFileDialog(IDOK, Path("mine.wld"));
  Answer([](TDialog& d) {
    d.Click(ID_SAVE_AS_GENOME);
    d.Click(ID_SAVE_AS_WORLD);
  });
  win->CmSaveDlg();
  EXPECT_EQ(Path("mine.gnm"), win->saveOptions.genomeFile);
  // A name chosen for saving must also be the one the open dialog offers next, for the genome as
  // for the world.
  EXPECT_EQ(Path("mine.gnm"), win->openOptions.genomeFile);
  EXPECT_EQ(Path("mine.wld"), win->openOptions.worldFile);
  EXPECT_EQ(Path("mine.wld"), platform.CaptionOf(win->WorldWin()));
  EXPECT_EQ(Path("mine.gnm"), platform.CaptionOf(frame.Handle()));
}

TEST_F(SaveDialogTest, CancelledFileDialogOrCancelledSaveDialogChangesNoRecord) {
  // Two ways of getting no name: the user cancels, or the file dialog fails. Neither may change
  // the field or write a file.
  platform.AnswerFileDialog(IDCANCEL, "");
  platform.AnswerFileDialog(IDFILEERROR, "");
  const std::string before = win->saveOptions.genePoolFile;
  std::string shown;
  Answer([&](TDialog& d) {
    d.Click(ID_SAVE_AS_GENE_POOL);
    d.Click(ID_SAVE_AS_GENE_POOL);
    shown = d.GetItemText(ID_GENE_POOL_FILE);
  });
  win->CmSaveDlg();
  EXPECT_EQ(before, shown);
  EXPECT_FALSE(std::filesystem::exists(before));
  platform.AnswerFileDialog(IDOK, Path("other.gpl"));
  // Here the file dialog succeeds but the save dialog is cancelled. The file is written at the
  // click, while the name reaches the record only on OK, so `before` still stands there.
  Answer([](TDialog& d) { d.Click(ID_SAVE_AS_GENE_POOL); }, IDCANCEL);
  win->CmSaveDlg();
  EXPECT_EQ(before, win->saveOptions.genePoolFile);
  EXPECT_TRUE(std::filesystem::exists(Path("other.gpl")));  // the save itself was done
}

TEST_F(SaveDialogTest, OnlySaveNowAndOkSpareTheQuestionOnClosing) {
  platform.SetMessagesWaitingAfter(2);
  win->CmPlay();
  // Running the world leaves it unsaved, which gives the steps below a 0 to start from.
  win->RunWorld();
  platform.AnswerFileDialog(IDOK, Path("as.wld"));
  // Save As followed by OK writes the world to another name, and the world still counts as
  // unsaved.
  Answer([](TDialog& d) { d.Click(ID_SAVE_AS_WORLD); });
  win->CmSaveDlg();
  EXPECT_EQ(0, win->worldSaved);
  // Save now writes the file, but Cancel keeps the flag at 0. Only the third round, Save now and
  // OK together, sets it to 1.
  Answer([](TDialog& d) { d.Click(ID_SAVE_WORLD); }, IDCANCEL);
  win->CmSaveDlg();
  EXPECT_EQ(0, win->worldSaved);
  Answer([](TDialog& d) { d.Click(ID_SAVE_WORLD); });
  win->CmSaveDlg();
  EXPECT_EQ(1, win->worldSaved);
  const std::size_t boxes = platform.Boxes().size();
  EXPECT_TRUE(win->CanClose());
  // An unchanged count means that CanClose agreed without asking whether to save.
  EXPECT_EQ(boxes, platform.Boxes().size());
}

TEST_F(SaveDialogTest, AFailedSaveSaysSoCaptionedWithTheNameAndKeepsTheOldFile) {
  SelectAnOrganism();
  // Thirty organisms make the pool and the world far larger than the 500 bytes allowed below. The
  // genome is large enough alone, with 648 digits.
  for (int i = 0; i < 30; ++i) PlaceStandardSpore(10 + 5 * i, 120);
  // Each target already exists with known contents, so a save that cut the old file short before
  // failing would be noticed.
  for (const char* name : {"bugs.gnm", "bugs.gpl", "world.wld"}) std::ofstream(Path(name)) << "old";
  platform.SetMessagesWaitingAfter(2);
  win->CmPlay();
  win->RunWorld();
  {
    // The block limits only the saves; the limit is lifted again before the checks run.
    const TFullDisk full(500);
    Answer([](TDialog& d) {
      d.Click(ID_SAVE_GENOME);
      d.Click(ID_SAVE_GENE_POOL);
      d.Click(ID_SAVE_WORLD);
    });
    win->CmSaveDlg();
  }
  const std::vector<TShownBox> boxes = NewBoxes();
  ASSERT_EQ(3u, boxes.size());
  const char* names[] = {"bugs.gnm", "bugs.gpl", "world.wld"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Path(names[i]), boxes[i].caption);
    // The middle part is the system's text for EFBIG, so the box passes on the real cause of the
    // failure.
    EXPECT_EQ("The file was not written: File too large. An earlier file of this name is kept as it was.",
              boxes[i].text);
    EXPECT_EQ("old", ReadFileText(Path(names[i])));
  }
  // A world that was not written still needs saving.
  EXPECT_EQ(0, win->worldSaved);
}

TEST_F(SaveDialogTest, ASaveIntoAFolderThatCannotBeWrittenSaysSo) {
  // Permission bits do not hold root back, so the save would succeed and the test would fail for
  // no reason.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  std::filesystem::create_directories(Path("locked"));
  std::ofstream(Path("locked/w.wld")) << "old";
  // The folder can be read and entered, but no file can be created in it. The old file itself
  // stays writable, so the refusal expected below also shows that a save does not simply write
  // over it.
  std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  platform.AnswerFileDialog(IDOK, Path("locked/w.wld"));
  Answer([](TDialog& d) { d.Click(ID_SAVE_AS_WORLD); });
  win->CmSaveDlg();
  // Restored before the checks, because a failed ASSERT leaves the test at once and the locked
  // folder could then not be cleaned away.
  std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_all);
  ASSERT_EQ(1u, NewBoxes().size());
  EXPECT_EQ("The file was not written: Permission denied. An earlier file of this name is kept as it was.",
            NewBoxes()[0].text);
  EXPECT_EQ("old", ReadFileText(Path("locked/w.wld")));
}

TEST_F(SaveDialogTest, HelpTellsWhatEachKindHolds) {
  Answer([](TDialog& d) { d.Click(ID_HELP); });
  win->CmSaveDlg();
  EXPECT_EQ("HELP", platform.Boxes().back().caption);
  EXPECT_EQ(0u, platform.Boxes().back().text.find("Save the current mouse-selected genome as a file of type '*.gnm'."));
}

// --- open ---

using OpenDialogTest = FileDialogTest;

TEST_F(OpenDialogTest, AChosenGenomeIsReadForTheDiskInsertModeOnOk) {
  WriteStandardGenome("chosen.gnm");
  // The first click meets a failing file dialog and must show one box and keep the dialog usable;
  // the second click takes the next answer.
  platform.AnswerFileDialog(IDFILEERROR, "");
  platform.AnswerFileDialog(IDOK, Path("chosen.gnm"));
  Answer([](TDialog& d) {
    d.Click(ID_CHOOSE_GENOME);
    d.Click(ID_CHOOSE_GENOME);
  });
  win->CmOpenDlg();
  EXPECT_EQ("Obtain genetic information from disk", platform.DialogsRun().front());
  ASSERT_EQ(1u, NewBoxes().size());
  EXPECT_EQ("Problem with filename data.", NewBoxes()[0].text);
  EXPECT_EQ(GENOME_FILTER, platform.FileRequests()[0].filter);
  EXPECT_FALSE(platform.FileRequests()[0].save);
  EXPECT_EQ(Path("chosen.gnm"), win->openOptions.genomeFile);
  EXPECT_EQ(Path("chosen.gnm"), win->saveOptions.genomeFile);
  // Choosing a genome and pressing OK also switches inserting to the genome from disk, which must
  // be loaded by then.
  EXPECT_EQ(CM_INSERT_DISK, win->insertMode);
  ASSERT_NE(nullptr, win->diskGenome);
  EXPECT_EQ(648u, win->diskGenome->Length());
}

// "a.gn" is the boundary: four characters are too few to switch to inserting from disk. The name
// is still carried over to the save record.
TEST_F(OpenDialogTest, AGenomeNameOfFourCharactersKeepsTheInsertMode) {
  Answer([](TDialog& d) { d.SetItemText(ID_GENOME_FILE, "a.gn"); });
  win->CmOpenDlg();
  EXPECT_EQ(CM_INSERT_DEFAULT, win->insertMode);
  EXPECT_EQ("a.gn", win->saveOptions.genomeFile);
}

TEST_F(OpenDialogTest, RepopulatingReadsThePoolAgainUntilTheNumberIsPlaced) {
  // The pool holds 10 genomes and 25 are wanted, so it has to be read three times: 10, 10 and then
  // 5, stopping in the middle of the last pass.
  const std::string pool = WritePool("ten.gpl", 10);
  platform.AnswerFileDialog(IDOK, pool);
  Answer([](TDialog& d) {
    d.Click(ID_CHOOSE_GENE_POOL);
    d.SetItemText(ID_START_POP, "25");
    d.Click(ID_REPOPULATE);
  });
  win->CmOpenDlg();
  EXPECT_EQ(25, Population());
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(pool, win->openOptions.genePoolFile);
  EXPECT_STREQ("25", win->envOptions.startPopText);
  // The arrow must be back once the work is done, whatever the cursor was during it.
  EXPECT_EQ(IDC_ARROW, platform.CursorOf(nullptr));
  // Placing organisms changes the world, so it needs saving again.
  EXPECT_EQ(0, win->worldSaved);
  EXPECT_EQ("Population   25", frame.fields[FIELD_POPULATION]);
}

TEST_F(OpenDialogTest, RepopulatingStopsWhenAPassPlacesNothing) {
  // A lone "@" is a pool that ends before its first genome.
  std::ofstream(Path("empty.gpl")) << "@";
  struct Case { std::string pool; const char* count; std::size_t boxes; };
  // An empty pool and an absent one place nothing, so repeating the pass until 5 are placed would
  // not end. A count of 0 needs no pass, so a good pool must give neither a box nor an organism.
  for (const Case& c : {Case{Path("empty.gpl"), "5", 1}, Case{Path("absent.gpl"), "5", 1},
                        Case{WritePool("three.gpl", 3), "0", 0}}) {
    // Boxes add up over the three cases, so each case counts from its own start.
    const std::size_t before = platform.Boxes().size();
    Answer([&](TDialog& d) {
      d.SetItemText(ID_GENE_POOL_FILE, c.pool);
      d.SetItemText(ID_START_POP, c.count);
      d.Click(ID_REPOPULATE);
    });
    win->CmOpenDlg();
    ASSERT_EQ(before + c.boxes, platform.Boxes().size()) << c.pool;
    if (c.boxes) {
      EXPECT_EQ("Error opening file. Check name,existence and contents of file", platform.Boxes().back().text);
      EXPECT_EQ(c.pool, platform.Boxes().back().caption);
    }
    EXPECT_EQ(0, Population());
  }
}

TEST_F(OpenDialogTest, SporesPlacedBeforeAnOverlongGenomeStillNeedSaving) {
  // Two genomes, then one past the limit: the pass stops there with the spores it placed.
  std::string pool = ReadFileText(WritePool("two.gpl", 2));
  // Replaces the closing "@" with a genome one digit over the limit and a new "@". The two good
  // genomes stay in front of it and are placed before the reading fails.
  pool.replace(pool.rfind('@'), 1, std::string(MAX_GENOME_DIGITS + 1, '3') + "#\r\n\r\n@");
  std::ofstream(Path("long.gpl"), std::ios::binary) << pool;
  // Makes sure the 0 checked at the end comes from this repopulation and was not there before.
  ASSERT_EQ(1, win->worldSaved);
  Answer([&](TDialog& d) {
    d.SetItemText(ID_GENE_POOL_FILE, Path("long.gpl"));
    d.SetItemText(ID_START_POP, "5");
    d.Click(ID_REPOPULATE);
  });
  win->CmOpenDlg();
  // Five were wanted and two placed. There must be one box, so the pool is not read again after
  // the error.
  EXPECT_EQ(2, Population());
  ASSERT_EQ(1u, NewBoxes().size());
  EXPECT_NE(std::string::npos, NewBoxes()[0].text.find("digits")) << NewBoxes()[0].text;
  EXPECT_EQ(0, win->worldSaved);
}

// One answer to the question about saving: whether the file dialog then opens, and whether the old
// world is written to world.wld first.
struct TWorldOpenCase {
  int answer;
  bool fileDialog;
  bool savedBefore;
};

class WorldOpenTest : public FileDialogTest, public ::testing::WithParamInterface<TWorldOpenCase> {};

TEST_P(WorldOpenTest, AsksToSaveTheWorldBeforeItIsReplaced) {
  const TWorldOpenCase c = GetParam();
  {
    TExtWorld other(80, 70);
    auto genome = other.MakeStandardGenome();
    other.MakeNewSporeFromGenome(genome.get(), TPoint(20, 20));
    other.emigrants = 0;
    ASSERT_EQ(1, other.WorldToDisk(Path("other.wld")));
  }
  PlaceStandardSpore(30, 30);
  PlaceStandardSpore(60, 30);
  // A count the running world holds and the opened one lacks. It must be 0 after the change and
  // still 4 after Cancel.
  win->World().immigrants = 4;
  platform.AnswerBox(c.answer);
  platform.AnswerFileDialog(IDOK, Path("other.wld"));
  Answer([](TDialog& d) { d.Click(ID_CHOOSE_WORLD); });
  win->CmOpenDlg();
  const std::vector<TShownBox> boxes = NewBoxes();
  ASSERT_FALSE(boxes.empty());
  const TShownBox& box = boxes[0];
  EXPECT_EQ("Save this world before closing it?", box.text);
  EXPECT_EQ(Path("world.wld"), box.caption);
  EXPECT_EQ(MB_YESNOCANCEL, box.buttons);
  // Cancel stops everything before a file is asked for, so the answer queued above stays unused.
  EXPECT_EQ(c.fileDialog ? 1u : 0u, platform.FileRequests().size());
  EXPECT_EQ(c.savedBefore, std::filesystem::exists(Path("world.wld")));
  EXPECT_EQ(c.fileDialog ? 80 : TEST_WORLD_SIDE, win->World().Width());
  // The running world has two organisms and the other file one, so the count tells which world is
  // running.
  EXPECT_EQ(c.fileDialog ? 1 : 2, Population());
  EXPECT_EQ(c.fileDialog ? 0 : 4, win->World().immigrants);
  if (c.fileDialog) {
    EXPECT_EQ(Path("other.wld"), win->openOptions.worldFile);
    EXPECT_EQ(Path("other.wld"), platform.CaptionOf(win->WorldWin()));
  }
}

// Yes saves and opens, No opens without saving, and Cancel does neither.
INSTANTIATE_TEST_SUITE_P(Answers, WorldOpenTest,
                         ::testing::Values(TWorldOpenCase{IDYES, true, true}, TWorldOpenCase{IDNO, true, false},
                                           TWorldOpenCase{IDCANCEL, false, false}));

TEST_F(OpenDialogTest, AWorldOpenedBeforeCancelIsTheOneTheNamesAndTheCloseQuestionName) {
  {
    TExtWorld other(80, 70);
    ASSERT_EQ(1, other.WorldToDisk(Path("other.wld")));
  }
  // A file that must survive: if the opened world kept the old name, the next Save now would
  // replace it.
  std::ofstream(Path("world.wld")) << "the user's own world";
  platform.AnswerBox(IDNO);
  platform.AnswerFileDialog(IDOK, Path("other.wld"));
  // The world is replaced at the click, so the Cancel that follows cannot take it back. The names
  // must therefore follow the world and not the way the dialog ended.
  Answer([](TDialog& d) { d.Click(ID_CHOOSE_WORLD); }, IDCANCEL);
  win->CmOpenDlg();
  ASSERT_EQ(80, win->World().Width());
  EXPECT_EQ(Path("other.wld"), platform.CaptionOf(win->WorldWin()));
  // The world running is other.wld: saving it must not go over world.wld.
  EXPECT_EQ(Path("other.wld"), win->openOptions.worldFile);
  EXPECT_EQ(Path("other.wld"), win->saveOptions.worldFile);
}

TEST_F(OpenDialogTest, AWorldOpenedIsShownAtOnceWhileTheDialogStaysOpen) {
  WriteSmallWorld("other.wld");
  platform.AnswerBox(IDNO);
  platform.AnswerFileDialog(IDOK, Path("other.wld"));
  QRgb shownCell = 0;
  std::string caption, population;
  // The values are read inside the script, while the dialog is still open. Read after CmOpenDlg
  // they could come from an update made on closing.
  Answer([&](TDialog& d) {
    d.Click(ID_CHOOSE_WORLD);
    const QPoint p = win->WorldWin()->WorldToScreen(TPoint(5, 5));
    shownCell = win->WorldWin()->Canvas().pixel(p) & 0xFFFFFF;
    caption = platform.CaptionOf(win->WorldWin());
    population = frame.fields[FIELD_POPULATION];
  });
  win->CmOpenDlg();
  // Cell (5, 5) holds -4 in the opened file, so its colour shows that the new world has been
  // drawn.
  EXPECT_EQ(TBugWin::GetColorOf(-4) & 0xFFFFFF, shownCell);
  EXPECT_EQ(Path("other.wld"), caption);
  EXPECT_EQ("Population   1", population);
}

TEST_F(OpenDialogTest, ASmallerWorldBringsTheCloseUpBackOntoItsGrid) {
  WriteSmallWorld("other.wld");
  win->CloseUpWin()->setFixedSize(120, 120);
  // Cell (150, 150) lies in the running world but outside the 80 x 70 one that is opened next.
  win->SetCloseUpOrigin(150, 150, 0);
  platform.AnswerBox(IDNO);
  platform.AnswerFileDialog(IDOK, Path("other.wld"));
  Answer([](TDialog& d) { d.Click(ID_CHOOSE_WORLD); });
  win->CmOpenDlg();
  // Its last column and row are the grid's last, as when it is moved there.
  const TRect shown = win->CloseUpWin()->CalculateVisibleRect();
  EXPECT_LT(shown.left, shown.right);
  EXPECT_LT(shown.top, shown.bottom);
  // Columns are numbered from 0, so 79 is the last of 80 and 69 the last of 70 rows.
  EXPECT_EQ(79, shown.right);
  EXPECT_EQ(69, shown.bottom);
}

TEST_F(OpenDialogTest, ATruncatedWorldFileKeepsTheRunningWorldAndSaysSo) {
  {
    TExtWorld other(80, 70);
    auto genome = other.MakeStandardGenome();
    other.MakeNewSporeFromGenome(genome.get(), TPoint(20, 20));
    ASSERT_EQ(1, other.WorldToDisk(Path("whole.wld")));
  }
  const std::string whole = ReadFileText(Path("whole.wld"));
  // Half of a good file begins correctly and breaks off inside, so the error shows only after
  // reading has started.
  std::ofstream(Path("cut.wld"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  PlaceStandardSpore(30, 30);
  PlaceStandardSpore(60, 30);
  // Two organisms and one changed cell give the running world contents that a partial load would
  // disturb.
  win->World().pArray->PutAtXY(7, 8, -5);
  ASSERT_EQ(1, win->World().WorldToDisk(Path("before.wld")));
  // Answering No keeps the old world from being written, so nothing but the failed load lies
  // between the two snapshots.
  platform.AnswerBox(IDNO);
  platform.AnswerFileDialog(IDOK, Path("cut.wld"));
  std::string fieldAfter;
  Answer([&](TDialog& d) {
    d.Click(ID_CHOOSE_WORLD);
    fieldAfter = d.GetItemText(ID_WORLD_FILE);
  });
  win->CmOpenDlg();
  // The first box is the question about saving, the second the report on the file that could not
  // be read.
  ASSERT_EQ(2u, NewBoxes().size());
  EXPECT_EQ(Path("cut.wld"), NewBoxes()[1].caption);
  EXPECT_EQ("This world file could not be read. The running world is kept as it was.", NewBoxes()[1].text);
  ASSERT_EQ(1, win->World().WorldToDisk(Path("after.wld")));
  // Comparing two saved files covers whatever the world format records, not only the cells this
  // test has set.
  EXPECT_EQ(ReadFileText(Path("before.wld")), ReadFileText(Path("after.wld")));
  // The field and the record both keep the old name, since the world running is still the old one.
  EXPECT_EQ(Path("world.wld"), fieldAfter);
  EXPECT_EQ(Path("world.wld"), win->openOptions.worldFile);
}

TEST_F(OpenDialogTest, AWorldThatCouldNotBeSavedFirstIsNotClosed) {
  PlaceStandardSpore(30, 30);
  // A directory of that name makes the save fail for any user, root included.
  std::filesystem::create_directories(Path("world.wld"));  // the name to save under is taken
  platform.AnswerBox(IDYES);
  Answer([](TDialog& d) { d.Click(ID_CHOOSE_WORLD); });
  win->CmOpenDlg();
  ASSERT_EQ(2u, NewBoxes().size());
  EXPECT_EQ("The file was not written: Is a directory. An earlier file of this name is kept as it was.",
            NewBoxes()[1].text);
  // After Yes, a failed save must stop the opening before a file is asked for; going on would lose
  // the world the user wanted to keep.
  EXPECT_TRUE(platform.FileRequests().empty());
  EXPECT_EQ(1, Population());
}

TEST_F(OpenDialogTest, HelpTellsHowToRepopulate) {
  Answer([](TDialog& d) { d.Click(ID_HELP); });
  win->CmOpenDlg();
  EXPECT_EQ("HELP", platform.Boxes().back().caption);
  EXPECT_EQ(0u, platform.Boxes().back().text.find("Choose a genome file (*.gnm) to create organisms"));
}

}  // namespace
