// The designer's logic: digits, genes offered and accepted, starting points, the buttons' boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "body/neuronkeys.h"
#include "files/extworld.h"
#include "lab/buglab.h"
#include "lab/labtexts.h"
#include "scriptedprompter.h"

namespace {

// Holds what a designer works on, apart from the designer itself. Opening again replaces lab but
// keeps the genome's digits, the recorded boxes and the lab memory, so a case that needs a fresh
// start has to clean the genome and clear the boxes itself.
class BugLabTest : public ::testing::Test {
 protected:
  /// A designer on `genome` (the fixture's own unless another is given).
  TBugLab& Open(TGenome* bugLab, const TGenome* disk = nullptr, const TGenome* selected = nullptr) {
    lab = std::make_unique<TBugLab>(world, bugLab, disk, selected, prompter, memory);
    return *lab;
  }
  TBugLab& Open() { return Open(&genome); }

  void Click(const std::string& digits) {
    for (char c : digits) lab->ClickDigit(c - '0');
  }
  // Needs at least one box to have been asked, since back() on an empty vector is undefined.
  const TAskedBox& LastBox() const { return prompter.boxes.back(); }

  TExtWorld world{20, 20};
  TGenome genome;
  TScriptedPrompter prompter;
  TLabMemory memory;
  // Declared last, so it is destroyed before the world, genome, prompter and memory it was built
  // on.
  std::unique_ptr<TBugLab> lab;
};

TEST_F(BugLabTest, OpensWithItsOpeningTexts) {
  const TLabView& v = Open().View();
  EXPECT_TRUE(prompter.boxes.empty());
  EXPECT_EQ(v.caption, "BUG LAB");
  EXPECT_EQ(v.geneType, "Gene type: between genes?");
  EXPECT_EQ(v.subtype, "");
  // With position 0, rfind can match at the very start only, so this compares the opening words
  // and leaves the rest of the hint free.
  EXPECT_EQ(v.hint.rfind("Start with any of the genomes on the right", 0), 0u);
  EXPECT_EQ(v.geneBox, "Gene in progress...");
  EXPECT_EQ(v.genomeBox, "Genome...");
  EXPECT_EQ(v.checkedDigit, 9);
  for (const std::string& label : v.labels) EXPECT_EQ(label, "???");
}

TEST_F(BugLabTest, WithoutABugLabGenomeItSaysSoAndModifiesNothing) {
  Open(nullptr);
  ASSERT_EQ(prompter.boxes.size(), 1u);
  EXPECT_EQ(LastBox().text, "No PBugLabGenome!");
  lab->CmNew();
  EXPECT_EQ(LastBox().text, "No Bug Lab genome to modify.");
  lab->CmBugLab();
  EXPECT_EQ(LastBox().text, "No Bug Lab genome to modify.");
  // Unlike the starts above, CmRandom shows no message when there is no genome, so the number of
  // boxes has to stay as it was.
  const std::size_t shown = prompter.boxes.size();
  lab->CmRandom();
  EXPECT_EQ(prompter.boxes.size(), shown);
  Click("913");
  EXPECT_EQ(lab->Genome(), nullptr);
}

// The expected genomes are the nine 9s from CmNew plus what the answer adds: 139 when accepted,
// nine more 9s after it when padIntrons is set, and nothing when cancelled.
TEST_F(BugLabTest, AFinishedGeneIsOfferedAndAcceptedAfterItsStartMarker) {
  struct TCase {
    bool pad;
    int answer;
    const char* genome;
  };
  const TCase cases[] = {
      {false, IDOK, "999999999139"},
      {true, IDOK, "999999999139999999999"},
      {false, IDCANCEL, "999999999"},
  };
  for (const TCase& c : cases) {
    // CmNew asks before it deletes a genome that has digits. Emptying the genome first avoids that
    // question, so the single box counted below is the one about the gene.
    genome.clean();
    prompter.boxes.clear();
    Open().padIntrons = c.pad;
    lab->CmNew();
    EXPECT_EQ(lab->View().caption, "NEW BUG LAB GENOME");
    Click("13");
    EXPECT_EQ(lab->View().geneBox, "13");
    // Queued before the click, because the 9 that ends the gene raises the box from within
    // ClickDigit.
    prompter.Answer({c.answer});
    Click("9");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(LastBox().text, "Accept the gene 139?");
    EXPECT_EQ(LastBox().caption, "GENE COMPLETED");
    EXPECT_EQ(LastBox().buttons, MB_OKCANCEL);
    EXPECT_EQ(genome.Text(), c.genome);
    EXPECT_EQ(lab->GeneInProgress().Text(), "");
    // Accepted or cancelled, the decoder ends up between genes, so another 9 is needed before a
    // digit from 1 to 8 can open a gene.
    EXPECT_EQ(lab->View().caption, "Mode 0, Sub-mode 0");
  }
}

TEST_F(BugLabTest, ZeroAfterTheMarkerIsAnEmptyGeneWhoseAcceptanceAppendsTheZero) {
  Open().CmNew();
  prompter.Answer({IDOK});
  Click("0");
  EXPECT_EQ(LastBox().text, "Accept the gene ?");
  EXPECT_EQ(lab->View().geneBox, "");
  EXPECT_EQ(genome.Text(), "9999999990");
}

// The decoder's mode decides where a click goes. Between genes, 1, 2 and 9 land in the genome at
// once. The 9 also moves the decoder to the start of a gene, so the 3 after it is held in the gene
// in progress and the genome stays at 129.
TEST_F(BugLabTest, DigitsBeforeAnyDesignGoStraightIntoTheGenome) {
  Open();
  Click("12");
  EXPECT_EQ(genome.Text(), "12");
  EXPECT_EQ(lab->View().caption, "Mode 0, Sub-mode 0");
  EXPECT_EQ(lab->View().geneType, "Gene Type: between genes");
  Click("9");
  EXPECT_EQ(genome.Text(), "129");
  Click("3");
  EXPECT_EQ(genome.Text(), "129");
  EXPECT_EQ(lab->GeneInProgress().Text(), "3");
  EXPECT_EQ(lab->View().caption, "Mode 3, Sub-mode 0");
  EXPECT_EQ(lab->View().labels[1], "1> metab-division");
  EXPECT_EQ(lab->View().checkedDigit, 3);
}

TEST_F(BugLabTest, LabelsOfAStateWithoutGuidanceAreThePlainDigits) {
  Open().CmNew();
  Click("31");
  EXPECT_EQ(lab->View().subtype, "metab-division");
  Click("5");
  EXPECT_EQ(lab->View().caption, "Mode 3, Sub-mode 10");
  EXPECT_EQ(lab->View().geneType, "");
  EXPECT_EQ(lab->View().hint, "");
  EXPECT_EQ(lab->View().labels[5], "5");
}

TEST_F(BugLabTest, StartingPointsAskFirstAndAppendToTheirGenome) {
  TGenome disk, selected;
  disk.append("1234");
  selected.append("5678");
  genome.append("42");
  struct TCase {
    // A pointer to member function lets one loop body press all four buttons. It is called through
    // lab.get() because unique_ptr has no ->* operator.
    void (TBugLab::*button)();
    const char* question;
    const char* caption;
    const char* genome;
  };
  const TCase cases[] = {
      {&TBugLab::CmNew, "Delete old BugLab genome and start with a new genome?", "NEW BUG LAB GENOME", "999999999"},
      {&TBugLab::CmBugLab, "Append new genes to old Bug Lab genome?", "OLD BUG LAB GENOME", "42999999999"},
      {&TBugLab::CmDisk, "Append new genes to disk genome?", "DISK GENOME", "1234999999999"},
      {&TBugLab::CmSelected, "Append new genes to mouse-selected genome?", "SELECTED GENOME", "5678999999999"},
  };
  for (const TCase& c : cases) {
    genome.clean();
    genome.append("42");
    // Each button is pressed twice on the same designer. Cancel must leave the 42 alone; OK then
    // yields the chosen digits and nine 9s. CmDisk, for example, replaces 42 with 1234 and the
    // marker, while CmBugLab keeps the 42 in front of it.
    Open(&genome, &disk, &selected);
    prompter.Answer({IDCANCEL});
    (lab.get()->*c.button)();
    EXPECT_EQ(LastBox().text, c.question);
    EXPECT_EQ(LastBox().caption, c.caption);
    EXPECT_EQ(LastBox().buttons, MB_OKCANCEL);
    EXPECT_EQ(genome.Text(), "42") << c.caption;
    prompter.Answer({IDOK});
    (lab.get()->*c.button)();
    EXPECT_EQ(genome.Text(), c.genome) << c.caption;
    EXPECT_EQ(lab->View().caption, c.caption);
    EXPECT_EQ(lab->Decoder().GeneMode, GENE_START);
    EXPECT_EQ(lab->View().hint, "Choose a category from 1-8");
    EXPECT_EQ(lab->View().genomeBox, c.genome);
    EXPECT_EQ(disk.Text(), "1234");
    EXPECT_EQ(selected.Text(), "5678");
  }
}

TEST_F(BugLabTest, NewOnAnEmptyGenomeAsksNothing) {
  Open().CmNew();
  EXPECT_TRUE(prompter.boxes.empty());
  EXPECT_EQ(genome.Text(), "999999999");
}

TEST_F(BugLabTest, MissingStartingGenomesAreNamed) {
  Open();
  lab->CmDisk();
  EXPECT_EQ(LastBox().text, "No disk genome to modify.");
  EXPECT_EQ(LastBox().buttons, MB_OK);
  lab->CmSelected();
  EXPECT_EQ(LastBox().text, "No selected genome to modify.");
  EXPECT_EQ(prompter.boxes.size(), 2u);
  EXPECT_EQ(genome.Text(), "");
}

TEST_F(BugLabTest, StartingAgainDiscardsTheGeneInProgress) {
  Open().CmNew();
  Click("31");
  // No OK is queued for this press, so it must ask and change nothing. The genome ends with 18
  // nines, nine from CmNew and nine from the accepted press below; had this one started too, there
  // would be 27.
  lab->CmBugLab();
  EXPECT_EQ(LastBox().caption, "OLD BUG LAB GENOME");
  prompter.Answer({IDOK});
  lab->CmBugLab();
  EXPECT_EQ(lab->GeneInProgress().Text(), "");
  EXPECT_EQ(genome.Text(), "999999999999999999");
}

TEST_F(BugLabTest, RandomAppendsFiveHundredDigitsFromTheWorldsGenerator) {
  genome.append("1");
  world.Random().Seed(77);
  // A second generator with the same seed foretells the digits. The cancelled press below must
  // draw nothing from the world's generator, or the accepted one would begin further along the
  // sequence and miss the expected digits.
  TRandom same(77);
  std::string expected = "1";
  for (int i = 0; i < LAB_RANDOM_DIGITS; ++i) expected += static_cast<char>('0' + same.R(10));
  Open();
  prompter.Answer({IDCANCEL});
  lab->CmRandom();
  EXPECT_EQ(LastBox().text, "Append a random sequence of 500 digits?");
  EXPECT_EQ(LastBox().caption, "RANDOM");
  EXPECT_EQ(genome.Text(), "1");
  prompter.Answer({IDOK});
  lab->CmRandom();
  EXPECT_EQ(genome.Text(), expected + "999999999");
  EXPECT_EQ(lab->Decoder().GeneMode, GENE_START);
  // The caption names the start, as the other starts' do, not the mode of an earlier click.
  genome.clean();
  Open();
  Click("93");
  prompter.Answer({IDOK});
  lab->CmRandom();
  EXPECT_EQ(lab->View().caption, "RANDOM");
}

// Both questions come up whatever the first answer is, and Cancel refuses just its own sequence:
// IDCANCEL then IDYES still appends the neural one. The marker follows when something was
// appended; with neither sequence the genome keeps only the nine 9s from CmNew.
TEST_F(BugLabTest, DefaultsAppendTheChosenSequencesAndAStartMarker) {
  struct TCase {
    int metabolic;
    int neural;
    std::string appended;
  };
  const std::string metabolic = LAB_DEFAULT_METABOLIC, neural = LAB_DEFAULT_NEURAL;
  const TCase cases[] = {
      {IDYES, IDYES, metabolic + neural + "999999999"},
      {IDYES, IDNO, metabolic + "999999999"},
      {IDCANCEL, IDYES, neural + "999999999"},
      {IDNO, IDCANCEL, ""},
  };
  for (const TCase& c : cases) {
    genome.clean();
    prompter.boxes.clear();
    Open().CmNew();
    prompter.Answer({c.metabolic, c.neural});
    lab->CmDefaults();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Append a sequence that assigns default values for metabolic parameters?");
    EXPECT_EQ(prompter.boxes[1].text, "Append a sequence that assigns default values for neural parameters?");
    EXPECT_EQ(prompter.boxes[1].caption, "DEFAULTS");
    EXPECT_EQ(prompter.boxes[1].buttons, MB_YESNOCANCEL);
    EXPECT_EQ(genome.Text(), "999999999" + c.appended);
    EXPECT_EQ(lab->Decoder().GeneMode, GENE_START);
    // The next gene is read as a gene, not as junk after the sequences.
    prompter.Answer({IDOK});
    Click("139");
    // The 9 in front is the last digit of a start marker, either the one appended with the
    // sequences or, in the last case, the one from CmNew.
    EXPECT_EQ(genome.Text().substr(genome.Length() - 4), "9139");
  }
}

// CmDefaults is tried once between genes, before any start, and once inside a gene opened with 3.
// Both presses beep and ask nothing, and the genome holds no more than the marker from CmNew.
TEST_F(BugLabTest, DefaultsOnlyBeepOutsideTheStartOfAGene) {
  Open();
  lab->CmDefaults();
  lab->CmNew();
  Click("3");
  lab->CmDefaults();
  EXPECT_EQ(prompter.beeps, 2);
  EXPECT_TRUE(prompter.boxes.empty());
  EXPECT_EQ(genome.Text(), "999999999");
}

TEST_F(BugLabTest, KeyAlternatesAcrossOpenings) {
  Open().CmKey();
  lab->CmKey();
  Open().CmKey();
  ASSERT_EQ(prompter.boxes.size(), 3u);
  EXPECT_EQ(prompter.boxes[0].caption, MOTOR_KEY_CAPTION);
  EXPECT_EQ(prompter.boxes[0].text.rfind("1 Still, 2 East, 3 South", 0), 0u);
  EXPECT_EQ(prompter.boxes[1].caption, SENSORY_KEY_CAPTION);
  EXPECT_EQ(prompter.boxes[1].text.rfind("20 Taste, 41 Metab", 0), 0u);
  EXPECT_EQ(prompter.boxes[2].caption, MOTOR_KEY_CAPTION);
}

TEST_F(BugLabTest, HelpAndFinishAskTheirQuestions) {
  Open().CmHelp();
  EXPECT_EQ(LastBox().caption, "HELP");
  EXPECT_EQ(LastBox().text.rfind("The Bug Lab can be used to create a new genome, to append genes to an existing one "
                                 "or to create a random genome. Follow the hints provided",
                                 0),
            0u);
  // CmFinish hands the answer back unchanged, which lets its caller tell No from Cancel.
  for (int answer : {IDYES, IDNO, IDCANCEL}) {
    prompter.Answer({answer});
    EXPECT_EQ(lab->CmFinish(), answer);
    EXPECT_EQ(LastBox().text, "Overwrite file 'bug_lab.gnm' with genome just designed?");
    EXPECT_EQ(LastBox().caption, "CLOSE");
    EXPECT_EQ(LastBox().buttons, MB_YESNOCANCEL);
  }
}

TEST_F(BugLabTest, UndoTakesBackDigitsGenesAndStarts) {
  genome.append("55");
  Open().CmNew();  // asks: answered OK below
  prompter.Answer({IDOK});
  lab->CmNew();
  Click("13");
  prompter.Answer({IDOK});
  Click("9");
  ASSERT_EQ(genome.Text(), "999999999139");
  // The click that completed the gene is one step, although it changed two genomes: a single undo
  // removes 139 from the genome and returns 13 to the gene in progress, together with its mode.
  ASSERT_TRUE(lab->Undo());
  EXPECT_EQ(genome.Text(), "999999999");
  EXPECT_EQ(lab->GeneInProgress().Text(), "13");
  EXPECT_EQ(lab->View().caption, "Mode 1, Sub-mode 1");
  EXPECT_EQ(lab->View().geneBox, "13");
  // These two take back the 3 and then the 1, which leaves the decoder at the start of a gene.
  ASSERT_TRUE(lab->Undo());
  ASSERT_TRUE(lab->Undo());
  EXPECT_EQ(lab->View().hint, "Choose a category from 1-8");
  ASSERT_TRUE(lab->Undo());
  EXPECT_EQ(genome.Text(), "55");
  EXPECT_EQ(lab->View().caption, "BUG LAB");
  // Four steps were recorded: the accepted start, the 1, the 3 and the 9. The first CmNew was not
  // answered with OK and left nothing to undo.
  EXPECT_FALSE(lab->Undo());
}

TEST(LabDisplayTest, BoxesShowTheLastBlockStartingWithTheDigitBefore) {
  struct TCase {
    std::size_t digits;
    std::size_t width;
    std::size_t shownFrom;
  };
  // Once the digits exceed the width, the start moves on in steps of width - 1, so the last digit
  // of a full box is repeated as the first of the next. With width 23, 24 digits show from 22 (two
  // digits), 45 still from 22 (a full box), and 46 from 44.
  const TCase cases[] = {{0, 23, 0}, {23, 23, 0}, {24, 23, 22}, {45, 23, 22}, {46, 23, 44}, {63, 63, 0}, {64, 63, 62}};
  for (const TCase& c : cases) {
    std::string digits;
    for (std::size_t i = 0; i < c.digits; ++i) digits += static_cast<char>('0' + i % 10);
    EXPECT_EQ(LastBlock(digits, c.width), digits.substr(c.shownFrom)) << c.digits;
  }
}

TEST_F(BugLabTest, ALongGeneIsAskedInBlocksAndCutShort) {
  Open().CmNew();
  Click("7");
  for (int i = 0; i < 60; ++i) Click("1");  // threshold digits, then thresholds again
  std::string digits = "7" + std::string(60, '1');
  const std::string shown = lab->GeneText();
  // The 61 digits are split into blocks of 23, 23 and 15 with a space between them, while the gene
  // box shows the tail from digit 44 on.
  EXPECT_EQ(shown, digits.substr(0, 23) + " " + digits.substr(23, 23) + " " + digits.substr(46));
  EXPECT_EQ(lab->View().geneBox, LastBlock(digits, 23));
  for (int i = 0; i < 60; ++i) Click("1");
  // By now the gene has 121 digits, which would take 126 characters with the spaces between
  // blocks. The text stops at 95, the length of four full blocks and three spaces.
  EXPECT_EQ(lab->GeneText().size(), 95u);
}

}  // namespace
