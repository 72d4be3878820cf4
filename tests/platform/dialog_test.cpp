/*
 * Checks how TDialog moves data between a bound record and its controls. Add calls tie a control
 * number to a field, Open copies the fields into the controls, and ending with IDOK copies them
 * back, while a cancel or another code leaves the record alone. The tests call Open, Click and
 * EndDialog directly, except one that runs the dialog through TQtPlatform and answers it from
 * inside its modal loop.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "modalanswer.h"
#include "platform/platformconst.h"
#include "platform/qtplatform.h"

namespace {

// A record laid out as the shell's option records are: flags and fixed-size texts.
struct Options {
  std::uint16_t useInetBorders = 1;
  std::uint16_t autoExchange = 0;
  std::uint16_t scaleHalf = 0;
  std::uint16_t scaleOne = 1;
  std::uint16_t scaleTwo = 0;
  char popServer[50] = "pop.example.org";
  char password[20] = "pw";
  char orgsIn[10] = "3";
  char worldFile[20] = "world.wld";
};

struct OptionsDialog : testing::Test {
  Options record;
  // The dialog keeps pointers into record, so record is declared first and outlives it.
  TDialog dialog{nullptr, "INTERNET CONNECTION"};
  void SetUp() override {
    dialog.AddCheckBox(108, "Use Internet Borders", &record.useInetBorders);
    dialog.AddCheckBox(114, "AutoExchange", &record.autoExchange);
    dialog.BeginGroup("Scale");
    dialog.AddRadioButton(201, "0.5", &record.scaleHalf);
    dialog.AddRadioButton(202, "1", &record.scaleOne);
    dialog.AddRadioButton(203, "2", &record.scaleTwo);
    dialog.EndGroup();
    // The size is the whole array, terminating zero included, so popServer takes at most 49
    // characters.
    dialog.AddEdit(103, "POP server", record.popServer, sizeof record.popServer, EDIT_PLAIN);
    dialog.AddEdit(102, "Password", record.password, sizeof record.password, EDIT_PASSWORD);
    dialog.AddEdit(106, "Organisms in", record.orgsIn, sizeof record.orgsIn, EDIT_READONLY);
    dialog.AddStatic(109, record.worldFile, sizeof record.worldFile);
    dialog.AddButton(IDOK, "OK");
    dialog.AddButton(IDCANCEL, "Cancel");
    dialog.AddButton(998, "Help", [this] { dialog.SetItemText(109, "Saving..."); });
  }
  // Changes check boxes, a radio button, an edit and a static, each to a value unlike the
  // record's, so that a write-back, or its absence, shows.
  void Edit() {
    dialog.SetCheck(108, false);
    dialog.SetCheck(114, true);
    dialog.SetCheck(203, true);
    dialog.SetItemText(103, "mail.example.org");
    dialog.SetItemText(109, "other.wld");
  }
};

TEST_F(OptionsDialog, OpeningFillsTheControlsFromTheRecord) {
  dialog.Open();
  EXPECT_TRUE(dialog.IsChecked(108));
  EXPECT_FALSE(dialog.IsChecked(114));
  EXPECT_TRUE(dialog.IsChecked(202));
  EXPECT_FALSE(dialog.IsChecked(201));
  EXPECT_EQ(dialog.GetItemText(103), "pop.example.org");
  EXPECT_EQ(dialog.GetItemText(106), "3");
  EXPECT_EQ(dialog.GetItemText(109), "world.wld");
  // Until something ends the dialog its result reads as a cancel.
  EXPECT_EQ(dialog.Result(), IDCANCEL);
}

TEST_F(OptionsDialog, OkWritesTheControlsBack) {
  dialog.Open();
  Edit();
  dialog.Click(IDOK);
  EXPECT_EQ(dialog.Result(), IDOK);
  EXPECT_EQ(record.useInetBorders, 0);
  EXPECT_EQ(record.autoExchange, 1);
  // The radio buttons are one group: checking 2 cleared 1.
  EXPECT_EQ(record.scaleOne, 0);
  EXPECT_EQ(record.scaleTwo, 1);
  EXPECT_STREQ(record.popServer, "mail.example.org");
  EXPECT_STREQ(record.worldFile, "other.wld");
}

TEST_F(OptionsDialog, OtherEndingsLeaveTheRecordAsItWas) {
  const std::vector<std::function<void()>> endings = {
      [&] { dialog.Click(IDCANCEL); },
      [&] { dialog.EndDialog(IDNO); },
  };
  for (const auto& end : endings) {
    // Opening again reloads the controls from the record, so the edits of the previous pass do not
    // carry over.
    dialog.Open();
    Edit();
    end();
    EXPECT_NE(dialog.Result(), IDOK);
    EXPECT_EQ(record.useInetBorders, 1);
    EXPECT_EQ(record.scaleOne, 1);
    EXPECT_STREQ(record.popServer, "pop.example.org");
    EXPECT_STREQ(record.worldFile, "world.wld");
  }
}

TEST(DialogStatic, BoundToAStringCarriesANameOfAnyLengthWhole) {
  std::string name(300, 'w');
  TDialog dialog(nullptr, "Save genetic information to disk");
  dialog.AddStatic(109, &name);
  dialog.AddButton(IDOK, "OK");
  dialog.Open();
  EXPECT_EQ(dialog.GetItemText(109), name);
  // The text is 407 characters (3 + 400 + 4) and exceeds the old name, yet showing it changes the
  // control alone: the cancel below leaves the bound string at its 300.
  dialog.ShowItemTextNow(109, "/a/" + std::string(400, 'x') + ".wld");
  dialog.EndDialog(IDCANCEL);
  EXPECT_EQ(name, std::string(300, 'w'));
  dialog.Open();
  dialog.SetItemText(109, "/a/" + std::string(400, 'x') + ".wld");
  dialog.Click(IDOK);
  EXPECT_EQ(name, "/a/" + std::string(400, 'x') + ".wld");
}

TEST_F(OptionsDialog, CommandButtonsRunTheirHandlerWithoutEndingTheDialog) {
  dialog.Open();
  dialog.Click(998);
  EXPECT_EQ(dialog.GetItemText(109), "Saving...");
  EXPECT_EQ(dialog.Result(), IDCANCEL);
}

TEST_F(OptionsDialog, RecordCanClearEveryRadioButtonOfAGroup) {
  record.scaleOne = 0;
  dialog.Open();
  EXPECT_FALSE(dialog.IsChecked(201) || dialog.IsChecked(202) || dialog.IsChecked(203));
  dialog.Click(IDOK);
  // With no button checked, OK writes 0 to all three fields rather than picking a default.
  EXPECT_EQ(record.scaleHalf + record.scaleOne + record.scaleTwo, 0);
}

TEST_F(OptionsDialog, EditsHoldNoMoreThanTheirFieldAndHidePasswords) {
  dialog.Open();
  auto edits = dialog.Widget().findChildren<QLineEdit*>();
  // findChildren lists the edits in the order they were added: POP server, password, organisms.
  ASSERT_EQ(edits.size(), 3);
  EXPECT_EQ(edits[1]->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(edits[2]->isReadOnly());
  dialog.SetItemText(102, std::string(40, 'p'));
  dialog.Click(IDOK);
  // password has 20 bytes, so the 40 characters given are cut to 19 plus the terminating zero.
  EXPECT_EQ(std::string(record.password), std::string(19, 'p'));
}

TEST_F(OptionsDialog, RealModalRunEndsWithOkOrEscape) {
  TQtPlatform platform;
  {
    // The answer must exist before ExecDialog, which blocks until the dialog ends.
    TModalAnswer<QDialog> ok([&](QDialog&) {
      dialog.SetItemText(103, "smtp.example.org");
      dialog.Click(IDOK);
    });
    EXPECT_EQ(platform.ExecDialog(dialog), IDOK);
  }
  EXPECT_STREQ(record.popServer, "smtp.example.org");
  // Escape must discard the text just set, so the field keeps what the first run stored.
  TModalAnswer<QDialog> escape([&](QDialog& d) {
    dialog.SetItemText(103, "lost.example.org");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &key);
  });
  EXPECT_EQ(platform.ExecDialog(dialog), IDCANCEL);
  EXPECT_STREQ(record.popServer, "smtp.example.org");
}

// A derived dialog sets itself up after the transfer, as the choosers do.
struct Chooser : TDialog {
  std::uint16_t digits[3] = {0, 0, 0};
  explicit Chooser() : TDialog(nullptr, "Choose a number...") {
    // The numbers run from 100 to 102, so button 102 is bound to digits[2].
    for (int i = 0; i < 3; ++i) AddRadioButton(100 + i, std::to_string(i), &digits[i]);
    AddButton(IDOK, "OK");
  }
  void SetupWindow() override {
    // All digits are 0, so a transfer running after this would clear the check again.
    SetCheck(102, true);
    SetItemText(101, "org1");
  }
};

TEST(DialogSetup, RunsAfterTheRecordFilledTheControls) {
  Chooser chooser;
  chooser.Open();
  EXPECT_TRUE(chooser.IsChecked(102));
  EXPECT_EQ(chooser.GetItemText(101), "org1");
  chooser.Click(IDOK);
  EXPECT_EQ(chooser.digits[2], 1);
}

}  // namespace
