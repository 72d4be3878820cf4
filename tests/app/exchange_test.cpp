// The mail exchange in the main window: the exchange command, the exchange timer, the status
// window the log channel draws on, the internet dialog's TLS settings, and start-up with mail a
// killed run left behind. The servers are the scripted ones of the session's own tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../net/fakeservers.h"
#include "app/exchangestatuswin.h"
#include "app/worldlocks.h"
#include "appfixture.h"
#include "net/inetconst.h"
#include "net/mailsession.h"
#include "platform/dialog.h"

namespace {

constexpr std::uint32_t POP = 0x0A000001;
constexpr std::uint32_t SMTP = 0x0A000002;

// The platform owns the scripted sockets and the fixture plays both servers. Nothing arrives until
// a test calls DeliverNext or DeliverAll, so a session can be looked at in any state between two
// deliveries.
class ExchangeTest : public TAppFixture {
 protected:
  // The hosts and services must be known to the socket layer before a session looks them up.
  // ServeBoth comes last and is given the POP address to tell the two servers apart.
  ExchangeTest() : net(platform.ScriptedSockets()) {
    net.AddHost("pop.example.org", POP);
    net.AddHost("smtp.example.org", SMTP);
    net.AddService("pop3", 110);
    net.AddService("smtp", 25);
    // Only the east neighbour has a mailbox here; the west address set in StartConnected has none.
    smtp.mailboxes = {"east@example.org"};
    ServeBoth(net, pop, smtp, POP);
  }

  /// Starts the app with internet borders, the servers and a password.
  void StartConnected() {
    // Start() comes first because it creates the window whose record is filled here. The settings
    // bypass the internet dialog, so the border flag has to be set by hand both in the record and
    // in the window.
    Start();
    TInetOptionsBuffer& o = win->inetOptions;
    std::strcpy(o.popServer, "pop.example.org");
    std::strcpy(o.smtpServer, "smtp.example.org");
    std::strcpy(o.userId, "me");
    std::strcpy(o.password, "secret");
    std::strcpy(o.userEmail, "me@example.org");
    std::strcpy(o.eastAddress, "east@example.org");
    std::strcpy(o.westAddress, "west@example.org");
    o.useInetBorders = 1;
    win->useInetBorders = 1;
  }

  // Compares whole entries of the call log, such as "lookup pop.example.org", so a partial name
  // finds nothing.
  bool Looked(const std::string& call) const {
    const auto& calls = net.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  // Needs a status window: InetStatusWin() is null as long as none was opened, as in fast forward.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> texts;
    for (const auto& d : win->InetStatusWin()->Drawn()) texts.push_back(d.text);
    return texts;
  }

  TScriptedSocketLayer& net;
  TFakePop pop;
  TFakeSmtp smtp;
};

TEST_F(ExchangeTest, TheCommandExchangesAndTheStatusWindowShowsTheSteps) {
  StartConnected();
  // One organism waits for the east neighbour. The unnamed stream closes at the end of the
  // statement, so the file is complete before the command reads it.
  std::ofstream(Path("hyper/eastout.txt")) << "-start*\r\n1\r\n2\r\n5000\r\n2\r\n7\r\n-Asex\r\n100\r\n"
                                           << std::string(60, '3') << "\r\n#\r\n";
  win->Command(CM_EXCHANGE);
  TExchangeStatusWin* status = win->InetStatusWin();
  ASSERT_NE(nullptr, status);
  EXPECT_EQ("Internet Connection Status (Debugging Version)", status->windowTitle().toStdString());
  // The window fills the left half of the screen and is 200 high. Its top is the screen height
  // minus 201, so at a height of 600 it covers the rows 399 to 598.
  EXPECT_EQ(QRect(0, 20 + TEST_SCREEN_HEIGHT - 221, TEST_SCREEN_WIDTH / 2, 200), status->geometry());
  EXPECT_TRUE(status->isVisible());
  // Delivers a single event so that the status field can be read in mid-session. DeliverAll would
  // run straight on to idle, where the field already shows the run status again.
  net.DeliverNext();  // the server's address: the connection begins
  EXPECT_EQ("Exchanging Files...", frame.fields[FIELD_STATUS]);
  net.DeliverAll();
  EXPECT_EQ(INET_IDLE, win->Mail().State());
  EXPECT_EQ("Stopped...   0", frame.fields[FIELD_STATUS]) << "the run status comes back";
  ASSERT_EQ(1u, smtp.accepted.size());
  const auto texts = Drawn();
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "STARTING TRANSFER 1"));
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Exchange complete"));
  // The idle report closes the window five seconds later.
  platform.AdvanceTime(IDLE_CLOSE_MS);
  EXPECT_FALSE(status->isVisible());
}

TEST_F(ExchangeTest, TheCommandBreaksARunningSessionOrAsksForTheSettings) {
  StartConnected();
  // Nothing is delivered between the two commands, so the session begun here is still waiting when
  // the second one breaks it.
  win->CmExchange();
  ASSERT_TRUE(win->Mail().Running());
  win->CmExchange();
  EXPECT_FALSE(win->Mail().Running());
  // Log texts are held back until flushed; without this the file might not yet contain the break.
  win->FlushLog();
  EXPECT_TRUE(ReadFileText(Path("hyper/log.txt")).find("User break...") != std::string::npos);

  // With no session running, an empty password sends the same command to the settings dialog. The
  // list must hold just this one entry, so the two earlier commands opened none.
  win->inetOptions.password[0] = '\0';
  win->CmExchange();
  EXPECT_EQ(std::vector<std::string>{"INTERNET CONNECTION"}, platform.DialogsRun());
}

TEST_F(ExchangeTest, TheInternetDialogBreaksARunningSessionInsteadOfOpening) {
  StartConnected();
  win->CmExchange();
  // The first call only stops the session. It takes the second, with nothing running, to open the
  // dialog.
  win->CmInetDlg();
  EXPECT_FALSE(win->Mail().Running());
  EXPECT_TRUE(platform.DialogsRun().empty());
  win->CmInetDlg();
  EXPECT_EQ(1u, platform.DialogsRun().size());
}

TEST_F(ExchangeTest, TheExchangeTimerLoadsAndExchangesAtItsCadence) {
  StartConnected();
  win->inetOptions.autoExchange = 1;
  win->runMode = RUN_FASTFORWARD;
  win->World().inFilesEmpty = 1;  // nothing waits: an exchange every 10 ticks
  // Nine ticks must start nothing; the tenth, below, makes the lookup.
  for (int tick = 1; tick < 10; ++tick) win->EvTimer(TIMER_EXCHANGE);
  EXPECT_FALSE(Looked("lookup pop.example.org"));
  win->EvTimer(TIMER_EXCHANGE);
  EXPECT_TRUE(Looked("lookup pop.example.org"));
  EXPECT_EQ(nullptr, win->InetStatusWin()) << "fast forward shows no status window";
  // Runs the session to its end, because the next one can begin only when this one is over.
  net.DeliverAll();
  // With new bugs from the last session, one exchange every 5 ticks.
  pop.mailbox = {"Message-ID: <a>\r\nFrom: <east@example.org>\r\nSubject: BUG TRANSFER\r\n\r\n"
                 "&BUGFILE&\r\nwestout\r\n&BUGSTART&\r\n&BUGEND&\r\n"};
  // The previous session brought no bugs, so the slower cadence still holds and ten ticks are
  // needed before this mail is fetched.
  for (int tick = 0; tick < 10; ++tick) win->EvTimer(TIMER_EXCHANGE);
  net.DeliverAll();
  ASSERT_TRUE(win->Mail().NewBugsInQueue());
  const int transfers = win->Mail().TransferCount();
  // Bugs are now queued, so five ticks are enough for exactly one more transfer.
  for (int tick = 0; tick < 5; ++tick) win->EvTimer(TIMER_EXCHANGE);
  EXPECT_EQ(transfers + 1, win->Mail().TransferCount());
}

TEST_F(ExchangeTest, StatusWindowRowsMoveDownAndWrap) {
  StartConnected();
  // The status window takes texts in play but not in fast forward, so the mode is set before
  // anything is logged.
  win->runMode = RUN_PLAY;
  win->ExchangeHyperspaceFiles();
  win->Mail().Break();
  // Taken after the break, so that the loops below look only at what the seven logged texts add.
  const std::size_t before = win->InetStatusWin()->Drawn().size();
  for (int i = 0; i < 7; ++i) win->Log(("row " + std::to_string(i)).c_str(), 1);
  const auto& drawn = win->InetStatusWin()->Drawn();
  std::vector<std::pair<int, std::string>> texts;
  // Each row also draws other entries than its text, so only those that begin with "row " are
  // collected.
  for (std::size_t i = before; i < drawn.size(); ++i)
    if (drawn[i].text.rfind("row ", 0) == 0) texts.emplace_back(drawn[i].y, drawn[i].text);
  ASSERT_EQ(7u, texts.size());
  // The rows before: STARTING TRANSFER and the break's texts, 3 of them, filled rows 5 to 55.
  EXPECT_EQ((std::pair<int, std::string>{80, "row 0"}), texts[0]);
  // Rows are 25 apart, from 5 to 130. Row 0 lands at 80, row 1 at 105 and row 2 at 130, so row 3
  // has to start again at the top.
  EXPECT_EQ((std::pair<int, std::string>{130, "row 2"}), texts[2]);
  EXPECT_EQ((std::pair<int, std::string>{5, "row 3"}), texts[3]);
  for (std::size_t i = before; i < drawn.size(); ++i) {
    if (drawn[i].text.rfind("row ", 0) == 0) {
      EXPECT_EQ(15, drawn[i].x) << "a text stands right of its row's marker";
    }
  }
  // In fast forward the log file still takes every text, the window none.
  win->runMode = RUN_FASTFORWARD;
  const std::size_t shown = drawn.size();
  win->Log("unseen", 1);
  win->FlushLog();
  EXPECT_EQ(shown, win->InetStatusWin()->Drawn().size());
  // In the file the text is followed by ">", so this also checks how the entry ends.
  EXPECT_NE(std::string::npos, ReadFileText(Path("hyper/log.txt")).find("unseen>"));
}

TEST_F(ExchangeTest, ARefusedPasswordIsSaidInABox) {
  StartConnected();
  pop.password = "other";
  win->CmExchange();
  net.DeliverAll();
  const auto boxes = BoxTexts();
  EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(), "Password not accepted by server"));
  // After the refusal the session still takes its leave of the server with QUIT.
  EXPECT_EQ("QUIT", pop.commands.back());
}

TEST_F(ExchangeTest, MailAKilledRunLeftIsSplitAtStartNotEmptied) {
  // The file must lie there before Start(), which does the splitting. The sender's westout is what
  // comes in from our east, so its contents belong in eastin.txt, without the marker lines.
  std::ofstream(Path("hyper/infile.txt")) << "&BUGFILE&\nwestout\n&BUGSTART&\n-start*\n5\n&BUGEND&\n";
  Start();
  EXPECT_EQ("-start*\n5\n", ReadFileText(Path("hyper/eastin.txt")));
  EXPECT_EQ("", ReadFileText(Path("hyper/infile.txt")));
}

TEST_F(ExchangeTest, TheDialogKeepsTheTlsSettings) {
  Start();
  platform.AnswerDialog([](TDialog& d) {
    d.SetCheck(115, true);
    d.SetCheck(116, true);
    d.SetItemText(117, "AB:CD");
    d.Click(IDOK);
  });
  win->CmInetDlg();
  EXPECT_EQ(1, win->inetOptions.popTls);
  EXPECT_EQ(1, win->inetOptions.smtpTls);
  EXPECT_STREQ("AB:CD", win->inetOptions.allowedCertificates);
}

TEST(WorldLocks, ASecondWorldOnTheSameBaseDirectoryIsRefused) {
  // This test has no fixture, so it makes its own directory. The process id keeps two test runs at
  // the same time from meeting in it.
  const auto base = std::filesystem::temp_directory_path() / ("orvel_locks_" + std::to_string(::getpid()));
  std::filesystem::create_directories(base / "hyper");
  std::string problem;
  {
    // `first` holds its locks until the inner block ends. The refusal works even inside one
    // process, which is why the message names our own id.
    TWorldLocks first;
    ASSERT_TRUE(first.Lock(base.string(), problem));
    TWorldLocks second;
    EXPECT_FALSE(second.Lock(base.string(), problem));
    EXPECT_NE(std::string::npos, problem.find("is in use by process " + std::to_string(::getpid()))) << problem;
  }
  // Destroying `first` must have released the locks; otherwise this third attempt would be refused
  // as well.
  TWorldLocks again;
  EXPECT_TRUE(again.Lock(base.string(), problem));
  std::filesystem::remove_all(base);
}

}  // namespace
