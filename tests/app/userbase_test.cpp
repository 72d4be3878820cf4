// The base directory at start: the per-user one filled from the bundled data, and one clear box
// for a base directory that cannot serve.
#include "app/userbase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/modalanswer.h"
#include "app/bugapp.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder and an empty per-user base directory, both named after the
// process. The two are removed before and after each test, so neither leftovers of a broken run
// nor the files of another test can decide a result.
class UserBaseTest : public ::testing::Test {
 protected:
  UserBaseTest() : oldName(QCoreApplication::applicationName()) {
    // Test processes run side by side: each gets a per-user folder of its own.
    QCoreApplication::setApplicationName(oldName + "-" + QString::number(::getpid()));
    // Moves Qt's standard paths to a test location. It has to precede the first call of
    // UserBaseDirectory(), because the next line deletes that folder with everything in it.
    QStandardPaths::setTestModeEnabled(true);
    fs::remove_all(UserBaseDirectory());
    scratch = fs::temp_directory_path() / ("orvel_userbase_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  ~UserBaseTest() override {
    // Both folders go before the test mode and the name are put back; afterwards
    // UserBaseDirectory() would name a different folder, and that one would be deleted.
    fs::remove_all(scratch);
    fs::remove_all(UserBaseDirectory());
    QStandardPaths::setTestModeEnabled(false);
    QCoreApplication::setApplicationName(oldName);
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  QString oldName;
  fs::path scratch;
};

TEST_F(UserBaseTest, SaysWhatKeepsAFolderFromServingAsBaseDirectory) {
  const fs::path file = scratch / "a-file";
  Write(file, "x");
  const fs::path empty = scratch / "empty";
  fs::create_directories(empty);
  const fs::path noOptions = scratch / "no-options";
  fs::create_directories(noOptions / "protectd");
  fs::create_directories(noOptions / "hyper");
  const fs::path bundled = scratch / "bundled";
  // An empty string means success, here and from BaseDirectoryProblem. The target does not exist
  // yet, so the fill has to create it as well.
  ASSERT_EQ("", FillFromBundle(bundled.string(), ORVEL_DATA_DIR));
  // Each folder gets one step further than the one before: missing, a plain file, without
  // protectd, with its folders but no options, and complete.
  const struct {
    fs::path dir;
    std::string problem;
  } cases[] = {
      {scratch / "absent", "does not exist"},
      {file, "is not a folder"},
      {empty, "lacks the folder protectd"},
      {noOptions, "holds no options file (protectd/bugs.opt or protectd/default.opt)"},
      {bundled, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.problem, BaseDirectoryProblem(c.dir.string())) << c.dir;
}

TEST_F(UserBaseTest, AFolderThatCannotBeWrittenIsNamedWithTheReason) {
  // Permission bits do not hold root back, so the failure this test waits for would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "every folder can be written by root";
  const fs::path base = scratch / "read-only";
  ASSERT_EQ("", FillFromBundle(base.string(), ORVEL_DATA_DIR));
  // Reading and entering stay allowed, which leaves the missing write permission as the one thing
  // to complain about.
  fs::permissions(base / "protectd", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ("has a folder protectd that cannot be written: Permission denied", BaseDirectoryProblem(base.string()));
  // Without write permission the files inside could not be deleted, and the clean-up in the
  // destructor would fail.
  fs::permissions(base / "protectd", fs::perms::owner_all);
}

TEST_F(UserBaseTest, FillingCopiesWhatIsMissingAndNeverWritesOverTheUsersFiles) {
  const fs::path base = scratch / "mine";
  fs::create_directories(base);
  Write(base / "world.wld", "my own world");
  ASSERT_EQ("", FillFromBundle(base.string(), ORVEL_DATA_DIR));
  EXPECT_EQ("my own world", Read(base / "world.wld"));
  EXPECT_EQ(Read(fs::path(ORVEL_DATA_DIR) / "protectd" / "default.opt"), Read(base / "protectd" / "default.opt"));
  EXPECT_TRUE(fs::exists(base / "defbmps" / "Def99.bmp"));
  EXPECT_TRUE(fs::is_directory(base / "hyper"));
  // The first fill starts the user's own options as the defaults; a later one leaves them be.
  EXPECT_EQ(Read(base / "protectd" / "default.opt"), Read(base / "protectd" / "bugs.opt"));
  // One file is altered and another removed before the second fill, which must restore the missing
  // one and keep the altered one.
  Write(base / "protectd" / "bugs.opt", "changed");
  fs::remove(base / "protectd" / "org3.ini");
  ASSERT_EQ("", FillFromBundle(base.string(), ORVEL_DATA_DIR));
  EXPECT_EQ("changed", Read(base / "protectd" / "bugs.opt"));
  EXPECT_TRUE(fs::exists(base / "protectd" / "org3.ini"));
}

TEST_F(UserBaseTest, TheUsersOwnBaseDirectoryIsFilledOnItsFirstStartWithoutAQuestion) {
  TBugApp app(UserBaseDirectory());
  EXPECT_TRUE(app.PrepareBaseDirectory());
  EXPECT_EQ(UserBaseDirectory(), app.baseDir);
  EXPECT_EQ(Read(fs::path(ORVEL_DATA_DIR) / "world.wld"), Read(fs::path(UserBaseDirectory()) / "world.wld"));
}

TEST_F(UserBaseTest, AnUnfitBaseDirectoryIsNamedInOneBoxThatOffersTheUsersOwn) {
  struct Case {
    const char* press;
    bool goesOn;
    bool usesOwn;
  };
  // Yes fills the user's own folder and switches to it, No goes on with the unfit directory as
  // given, and Cancel ends the start.
  for (const Case& c : {Case{"Yes", true, true}, Case{"No", true, false}, Case{"Cancel", false, false}}) {
    const std::string absent = (scratch / "absent").string();
    TBugApp app(absent);
    std::string text;
    int boxes = 0;
    // Has to be in place before PrepareBaseDirectory is called, since a modal box holds up that
    // call until a button is pressed.
    TModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
      ++boxes;
      text = box.text().toStdString();
      EXPECT_EQ("BASE DIRECTORY", box.windowTitle().toStdString());
      // Button texts can carry an ampersand as a shortcut mark, so "&Yes" is compared as "Yes".
      for (QAbstractButton* b : box.buttons())
        if (b->text().remove('&') == c.press) b->click();
    });
    EXPECT_EQ(c.goesOn, app.PrepareBaseDirectory()) << c.press;
    EXPECT_EQ(1, boxes);
    EXPECT_EQ(0u, text.find("The base directory " + absent + " does not exist.")) << text;
    EXPECT_NE(std::string::npos, text.find(UserBaseDirectory())) << text;
    EXPECT_EQ(c.usesOwn ? UserBaseDirectory() : absent, app.baseDir) << c.press;
    EXPECT_EQ(c.usesOwn, fs::exists(fs::path(UserBaseDirectory()) / "protectd" / "default.opt")) << c.press;
    // The Yes case leaves a filled folder behind; if it stayed, the next case would find
    // default.opt there and seem to have used it.
    fs::remove_all(UserBaseDirectory());
  }
}

}  // namespace
