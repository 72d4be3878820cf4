// The session's state machine on the scripted socket layer: whole exchanges, the reports of each
// state, every numbered error, and the mended behaviour where the old one lost or doubled mail.
#include "net/mailsession.h"

#include <gtest/gtest.h>

#include "mailfixture.h"
#include "net/inetconst.h"

namespace {

using MailSession = TMailFixture;

// Each entry gets a bar at its end, so a search for a text plus "|" matches an entry that ends in
// that text and not one that goes on after it: "Sending file|" is not found in "Sending files|".
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "|";
  return text;
}

// --- whole exchanges ---

TEST_F(MailSession, ExchangeCollectsBugMailSendsOutFilesAndLetsTheWorldLoad) {
  // The second message is the bug mail. Its envelope names the sender's own file, westout, and
  // what leaves a neighbour's west side comes in at the east side here, hence the count for
  // SIDE_EAST below.
  pop.mailbox = {PersonalMail("lunch?", "see you\r\n"),
                 BugMail("east@example.org", "westout", Record(0)),
                 PersonalMail("hello", "no bugs here\r\n")};
  Write("northout.txt", Record(10));
  Write("westout.txt", Record(11) + Record(12));
  RunSession();

  EXPECT_EQ(INET_IDLE, session.State());
  // Every message is retrieved before the first DELE goes out, and the deletions then name just
  // the bug mail. Personal mail is read to be judged but stays on the server.
  EXPECT_EQ((std::vector<std::string>{"USER me", "PASS secret", "STAT", "RETR 1", "RETR 2", "RETR 3", "DELE 2",
                                      "QUIT"}),
            pop.commands);
  EXPECT_EQ(2u, pop.mailbox.size()) << "only the bug mail left the mailbox";
  // One connection carries both mails: HELO is said once, and each mail runs from its own MAIL
  // FROM to the closing dot. The south and east sides have no out-file and cause no commands.
  EXPECT_EQ((std::vector<std::string>{"HELO example.org", "MAIL FROM: <me@example.org>", "RCPT TO: <north@example.org>",
                                      "DATA", ".", "MAIL FROM: <me@example.org>", "RCPT TO: <west@example.org>", "DATA",
                                      ".", "QUIT"}),
            smtp.commands);
  ASSERT_EQ(2u, smtp.accepted.size());
  // The second mail is the west one. Its envelope gives the name westout even though the file sent
  // is westsend.txt, because the receiver picks the side of entry from that name.
  EXPECT_NE(std::string::npos, smtp.accepted[1].find("&BUGFILE&\r\nwestout\r\n&BUGSTART&\r\n-start*\r\n11\r\n"));
  // What left is gone from the out-files; what came is in the world or waits in its in-file.
  EXPECT_FALSE(Exists("northout.txt") && !Read("northout.txt").empty());
  EXPECT_FALSE(Exists("westsend.txt"));
  EXPECT_EQ("", Read("infile.txt"));
  EXPECT_EQ(1, host.world.immigrants);
  // The counters count organisms and not mails: westout.txt held two records and went as one mail,
  // yet it counts 2.
  EXPECT_EQ(1, session.Counts().sent[SIDE_NORTH]);
  EXPECT_EQ(2, session.Counts().sent[SIDE_WEST]);
  EXPECT_EQ(1, session.Counts().received[SIDE_EAST]);
  EXPECT_TRUE(session.NewBugsInQueue());
  EXPECT_TRUE(Shown("Connection idle, NEW bugs in entry queue"));
  EXPECT_TRUE(Shown("Actual border crossings: in 1, out 0"));
  // At the end the window's closing timer runs with the idle delay and the watchdog is gone. A
  // watchdog left running could fire into an idle session.
  EXPECT_EQ(IDLE_CLOSE_MS, host.timers[TIMER_WINDOW_CLOSE_ID]);
  EXPECT_EQ(0u, host.timers.count(TIMER_WATCHDOG_ID));
}

// Compares the whole mail apart from its first line. Any change to header order, envelope words or
// line ends breaks the exchange with neighbours, so a failure here means that the format itself
// has changed.
TEST_F(MailSession, BugMailIsSentByteForByte) {
  // Two lines are added after the record to try the dots: "1.5" has its dot inside the line and
  // must stay as it is, while ".x" begins with one and must leave as "..x". SMTP ends the data at
  // a line holding a single dot, so leading dots are doubled.
  Write("eastout.txt", Record(5, 51) + "1.5\r\n.x\r\n");
  RunSession();
  ASSERT_EQ(1u, smtp.accepted.size());
  const std::string& data = smtp.accepted[0];
  // The Message-ID differs from mail to mail, so its line is checked for its ending alone and then
  // cut off. The exact comparison starts two characters after idEnd, past the CR LF.
  const std::size_t idEnd = data.find("\r\n");
  EXPECT_EQ(0u, data.find("Message-ID: <"));
  EXPECT_NE(std::string::npos, data.substr(0, idEnd).find(".BUGS@example.org>"));
  const std::string genome(51, '3');
  EXPECT_EQ("From: <me@example.org>\r\nTo: east@example.org\r\nSubject: BUG TRANSFER\r\n\r\n"
            "&BUGFILE&\r\neastout\r\n&BUGSTART&\r\n-start*\r\n5\r\n40\r\n5000\r\n4\r\n7\r\n-Asex\r\n100\r\n" +
                genome + "\r\n#\r\n1.5\r\n..x\r\n&BUGEND&\r\n\r\n \r\n",
            data.substr(idEnd + 2))
      << "lines end in CR LF, and a line beginning with a dot has it doubled";
}

TEST_F(MailSession, StatesReportTheirTextsAndTheStatusBarFollows) {
  Write("southout.txt", Record(1));
  RunSession();
  // Texts(true) holds what the user is shown, and Texts() also holds what is merely logged. The
  // two lists of expected texts are split accordingly, and ID_SMTP_RCPTOD is checked to be in the
  // log but not on show.
  const std::string shown = Join(Texts(true));
  for (const char* text : {"STARTING TRANSFER 1", "Getting server address", "Server address found, creating socket",
                           "Setting up event notifications", "Getting pop3 port", "Connecting socket", "Would block...",
                           "Sending user id to pop server", "Sending password", "Checking number of messages",
                           "Number of messages...", "Quitting", "End of POP session... Start SMTP session",
                           "Getting smtp port", "Saying hello to smtp server", "Assessing out file for bugs",
                           "Sending file", "Clearing file", "Exchange complete",
                           "Connection idle, entry queue empty"})
    EXPECT_NE(std::string::npos, shown.find(std::string(text) + "|")) << text << "\n" << shown;
  const std::string logged = Join(Texts());
  for (const char* text : {"ID_SMTP_RCPTOD", "ID_SMTP_DATAD", "ID_SMTP_LETTERD", "SERVER [2]...", "SERVER [17]...",
                           "FD_CONNECT", "FD_WRITE", "FD_READ", "Server acknowledged quit", "ProcessingInFile"})
    EXPECT_NE(std::string::npos, logged.find(std::string(text) + "|")) << text;
  EXPECT_FALSE(Shown("ID_SMTP_RCPTOD"));
  // Lookups keep the normal status; every other state says "Exchanging Files...".
  EXPECT_FALSE(host.statusBar.front());
  // The order matters more than the number of changes: false during the first lookup, true
  // somewhere in between, and false again when the session has become idle.
  EXPECT_TRUE(std::find(host.statusBar.begin(), host.statusBar.end(), true) != host.statusBar.end());
  EXPECT_FALSE(host.statusBar.back());
}

TEST_F(MailSession, IdleReportSaysWhatWaitsInTheEntryQueue) {
  struct TCase {
    bool mail;
    int waiting;  ///< records in an in-file before the session's own load step
    const char* text;
  };
  // Mail that arrives in this session makes the queue NEW, records that were waiting before it
  // make it OLD, and with neither it is empty.
  for (const TCase& c : {TCase{true, 0, "Connection idle, NEW bugs in entry queue"},
                         TCase{false, 0, "Connection idle, entry queue empty"},
                         TCase{false, 2, "Connection idle, OLD bugs in entry queue"}}) {
    // The three rounds share one fixture, and Shown looks through everything recorded so far, so a
    // text from an earlier round would satisfy a later one if the entries stayed.
    host.entries.clear();
    if (c.mail) pop.mailbox = {BugMail("north@example.org", "southout", Record(3))};
    // Written in each round, also with an empty text, so that records left over from the round
    // before do not count as waiting.
    Write("eastin.txt", c.waiting ? Record(1) + Record(2) : "");
    RunSession();
    EXPECT_TRUE(Shown(c.text)) << c.text;
  }
}

TEST_F(MailSession, StatesOutsideTheTableAndTheEndStatesPassToIdle) {
  struct TCase {
    signed char state;
    std::vector<std::string> shown;
    unsigned int closeMs;
  };
  // State 9 has no entry in the state table. It is reported as an error and then takes the same
  // way as INET_ERROR, with the same two texts and the same delay of 10000 ms, the "10 secs" of
  // the message.
  for (const TCase& c : {TCase{INET_ERROR, {"Note error number...", "Connection will be reset in 10 secs"}, 10000},
                         TCase{INET_BREAK, {"User break..."}, 5000},
                         TCase{9, {"Note error number...", "Connection will be reset in 10 secs"}, 10000}}) {
    host.entries.clear();
    host.timers.clear();
    // The state is set without a session having been started. Idle must be reached before the call
    // returns, since no notifications are delivered here.
    session.SetInetState(c.state);
    EXPECT_EQ(INET_IDLE, session.State());
    // The cast makes the message print a number; a signed char would be printed as a character.
    EXPECT_EQ(c.shown, Texts(true)) << int(c.state);
    EXPECT_EQ(c.closeMs, host.timers[TIMER_WINDOW_CLOSE_ID]);
    // Setting INET_ERROR adds no line with the word ERROR, as the caller that found the fault
    // reports it. For state 9 the state machine is itself the finder and must report it.
    EXPECT_EQ(c.state == 9, Reported("ERROR"));
  }
}

// --- the POP phase ---

TEST_F(MailSession, EmptyMailboxQuitsAtOnceAndSmtpFollowsTheClose) {
  // A STAT reply with no number in it counts as zero messages, just like "0 0". In both cases QUIT
  // follows with no RETR, and the SMTP phase still runs.
  for (const char* stat : {"+OK 0 0\r\n", "+OK nothing\r\n"}) {
    pop.commands.clear();
    smtp.commands.clear();
    pop.hooks["STAT"].reply = stat;
    RunSession();
    EXPECT_EQ((std::vector<std::string>{"USER me", "PASS secret", "STAT", "QUIT"}), pop.commands) << stat;
    EXPECT_EQ((std::vector<std::string>{"HELO example.org", "QUIT"}), smtp.commands);
  }
}

TEST_F(MailSession, OnlyBugMailFromANeighbourIsKeptAndDeleted) {
  // Three near misses and hits: the right subject words without a bug mail around them, a complete
  // bug mail from an address that is no neighbour's, and one from a neighbour whose address is
  // written with other capitals, which must still match.
  pop.mailbox = {PersonalMail("Re: BUG TRANSFER", "the BUG TRANS word alone makes no bug mail\r\n"),
                 BugMail("stranger@example.net", "northout", Record(1)),
                 BugMail("North@Example.org", "northout", Record(2))};
  RunSession();
  // QUIT is the last command, so the one before it is the last deletion. Together with the two
  // messages left in the mailbox this shows that nothing else was deleted.
  EXPECT_EQ("DELE 3", pop.commands[pop.commands.size() - 2]);
  EXPECT_EQ(2u, pop.mailbox.size());
  EXPECT_TRUE(Shown("Message 3 is a bug file"));
  EXPECT_FALSE(Shown("Message 1 is a bug file"));
  // Both envelopes name northout, so both would enter at the south side. A count of 2 would mean
  // that the stranger's mail had been let in.
  EXPECT_EQ(1, session.Counts().received[SIDE_SOUTH]) << "the stranger's envelope never reached an in-file";
}

TEST_F(MailSession, MailboxesOfMoreThanFiftyMessagesAreServedWhole) {
  // Both bug mails lie beyond message 50, where a table of fifty entries would lose them. Each
  // gets a Message-ID of its own, as the second would otherwise be taken for a repeat of the
  // first.
  for (int i = 1; i <= 60; ++i)
    pop.mailbox.push_back(i == 55 || i == 58
                              ? BugMail("west@example.org", "eastout", Record(i), "<m" + std::to_string(i) + ">")
                              : PersonalMail("note " + std::to_string(i), "text\r\n"));
  RunSession();
  // USER, PASS and STAT take the places 0 to 2, so RETR n stands at n + 2, and RETR 60 at 62.
  EXPECT_EQ("RETR 60", pop.commands[62]);
  EXPECT_EQ((std::vector<std::string>{"DELE 55", "DELE 58", "QUIT"}),
            std::vector<std::string>(pop.commands.end() - 3, pop.commands.end()));
  EXPECT_EQ(2, session.Counts().received[SIDE_WEST]);
}

TEST_F(MailSession, MessageGoneSinceStatIsPassedOver) {
  pop.mailbox = {PersonalMail("a", "b\r\n"), BugMail("west@example.org", "eastout", Record(1))};
  // STAT promises three messages while the mailbox holds two, so RETR 3 is refused. The refusal
  // must not end the session, because the bug mail already taken still has to be deleted.
  pop.hooks["STAT"].reply = "+OK 3 100\r\n";
  RunSession();
  EXPECT_EQ("RETR 3", pop.commands[5]);
  EXPECT_EQ("DELE 2", pop.commands[6]);
  EXPECT_EQ(INET_IDLE, session.State());
}

// The same session object runs all the exchanges, so the Message-IDs it has taken are known from
// one to the next. A repeat is still deleted from the server; otherwise it would be fetched again
// in each later session.
TEST_F(MailSession, BugMailTakenTwiceIsDeletedButDistributedOnce) {
  const std::string mail = BugMail("west@example.org", "westout", Record(1), "<same.1.BUGS@example.org>");
  pop.mailbox = {mail};
  RunSession();
  pop.mailbox = {mail};  // sent again after its sender never heard the server's 250
  RunSession();
  EXPECT_EQ("DELE 1", pop.commands[pop.commands.size() - 2]);
  EXPECT_EQ(1, session.Counts().received[SIDE_EAST]);
  EXPECT_EQ(1, session.Counts().repeatsSkipped);
  EXPECT_TRUE(Shown("Message 1 is a bug file received before"));
  // The Message-ID that every bug mail shared before is never taken for a repeat.
  pop.mailbox = {BugMail("west@example.org", "westout", Record(2), SHARED_MESSAGE_ID),
                 BugMail("west@example.org", "westout", Record(3), SHARED_MESSAGE_ID)};
  RunSession();
  // One from the first session and two from the last. With the shared Message-ID treated as a
  // repeat, the count would stop at 2 or less.
  EXPECT_EQ(3, session.Counts().received[SIDE_EAST]);
}

TEST_F(MailSession, RefusedPasswordShowsTheBoxThenQuitsAndSendsAnyway) {
  // Changing one letter is enough to make the scripted server refuse the password.
  settings.password[0] = 'X';
  Write("northout.txt", Record(1));
  std::string sentWhileBoxOpen;
  // What has been sent is copied while the box is open. After the session QUIT is there in either
  // case, and the order could no longer be told.
  host.duringPasswordBox = [&] { sentWhileBoxOpen = net.Sent(pop.socket); };
  RunSession();
  EXPECT_EQ(1, host.passwordBoxes);
  EXPECT_EQ(std::string::npos, sentWhileBoxOpen.find("QUIT")) << "QUIT goes out when the box is closed";
  EXPECT_EQ("QUIT", pop.commands.back());
  EXPECT_TRUE(Shown("Password not accepted..."));
  // A refused password costs the POP phase alone; the out-file does not wait for a right one.
  EXPECT_EQ(1u, smtp.accepted.size());
  EXPECT_EQ(INET_IDLE, session.State());
}

TEST_F(MailSession, PopServerClosingWhileThePasswordBoxIsOpenLeavesTheSmtpPhaseAlone) {
  settings.password[0] = 'X';
  Write("northout.txt", Record(1));
  // The server hangs up after its refusal; the box's own loop delivers what comes meanwhile.
  host.duringPasswordBox = [&] {
    net.ServerCloses(pop.socket);
    // Delivering from inside the box calls the session again before its handling of the PASS reply
    // has returned. The close can thus start the SMTP phase first, and the code that runs after
    // the box must notice that its connection is gone before it sends anything.
    net.DeliverAll();
  };
  RunSession();
  ASSERT_FALSE(smtp.commands.empty());
  EXPECT_EQ("HELO example.org", smtp.commands[0]) << "the POP phase's QUIT must not reach the SMTP server";
  EXPECT_EQ(1u, smtp.accepted.size());
  EXPECT_FALSE(Shown("Note error number..."));
  EXPECT_EQ(INET_IDLE, session.State());
}

TEST_F(MailSession, PasswordIsLoggedOnlyAsStars) {
  RunSession();
  for (const std::string& text : Texts()) EXPECT_EQ(std::string::npos, text.find("secret")) << text;
  // The row of stars is longer than the six letters of the password, so it does not give away the
  // length either.
  EXPECT_TRUE(Reported("**************"));
}

TEST_F(MailSession, ServerPortMayComeFromTheSetting) {
  // The part after the colon is the port and must be cut off before the lookup, which is why the
  // first call recorded is checked to carry the plain name. Socket 1 belongs to the POP phase and
  // socket 2 to the SMTP phase.
  Set(settings.popServer, "pop.example.org:1110");
  Set(settings.smtpServer, "smtp.example.org:2525");
  RunSession();
  const auto& calls = net.Calls();
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "connect 1 10.0.0.1:1110"));
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "connect 2 10.0.0.2:2525"));
  EXPECT_EQ("lookup pop.example.org", calls[0]);
}

TEST_F(MailSession, UnknownServicesFallBackToTheWellKnownPorts) {
  // A second layer that knows the host but no services. The session on it shares the fixture's
  // host object, so its texts are still found by Shown.
  TScriptedSocketLayer bare;
  bare.AddHost("pop.example.org", POP_ADDRESS);
  TMailSession plain(bare, host, settings, hyper.string());
  ASSERT_EQ(1, plain.Start());
  bare.DeliverAll();
  EXPECT_TRUE(Shown("getservbyent()failed, using port 110"));
  // The place is fixed by the order of the calls: lookup, socket, select, connect. A further
  // recorded call before the connection would shift it.
  EXPECT_EQ("connect 1 10.0.0.1:110", bare.Calls()[3]);
}

// --- line assembly ---

TEST_F(MailSession, LinesSplitAcrossReadsAreJoined) {
  // Replaces the fixture's own hook. For POP just the socket number is kept and no greeting is
  // sent, so that the test can send one in pieces; the SMTP server is attached as usual.
  net.OnConnect([this](int s, std::uint32_t address, int) {
    if (address == POP_ADDRESS) pop.socket = s;
    else smtp.Attach(net, s);
  });
  ASSERT_EQ(1, session.Start());
  net.DeliverAll();
  // Without a line end this is not yet a line, though it already begins with +OK. The session must
  // stay in POP_CONNECT and send nothing until the rest has come.
  net.ServerSends(pop.socket, "+OK Dove");
  net.DeliverAll();
  EXPECT_EQ(POP_CONNECT, session.State());
  EXPECT_TRUE(pop.commands.empty());
  net.ServerSends(pop.socket, "cot ready.\r\n");
  net.DeliverAll();
  EXPECT_EQ("USER me", pop.commands.at(0));
  // The rest of the exchange runs within the same delivery, since the scripted servers answer each
  // command.
  EXPECT_EQ(INET_IDLE, session.State());
}

TEST_F(MailSession, LongLinesArePiecedAt101CharactersAndLinesOfOneReadStayWhole) {
  // A placeholder that makes STAT count one message. What RETR returns comes from the hook, which
  // leaves out the closing dot and so keeps the session in POP_RETR for the data fed in by hand.
  pop.mailbox = {"x\r\n"};
  pop.hooks["RETR"].reply =
      "+OK 900 octets\r\nMessage-ID: <long>\r\nFrom: <west@example.org>\r\nSubject: BUG TRANSFER\r\n\r\n";
  ASSERT_EQ(1, session.Start());
  net.DeliverAll();
  ASSERT_EQ(POP_RETR, session.State());
  // A line of 300 characters: 256 of them in one read, the rest with its line end in the next.
  const std::string long300(300, '7');
  const std::string whole150(150, '8');
  // The 256 characters have no line end, so they are pieced: 101 and 101, with 54 left over. The
  // other 44 arrive in the next read and make the last piece 98 long.
  const std::string first = long300.substr(0, 256);
  const std::string second = long300.substr(256) + "\r\n" + whole150 + "\r\n.\r\n";
  std::string command;
  // 0 means that there is no command to send yet. The second call returns 1 and fills in DELE,
  // because the closing dot ends the last message.
  EXPECT_EQ(0, session.ProcessData(first.data(), static_cast<int>(first.size()), command));
  EXPECT_EQ(1, session.ProcessData(second.data(), static_cast<int>(second.size()), command));
  EXPECT_EQ("DELE 1\r\n", command);
  const std::string received = Read("infile.txt");
  // A ">" marks a piece whose line goes on. The line of 150 characters is longer than 101 too, but
  // it came complete in one read and is written whole. The file has plain LF where the server sent
  // CR LF.
  EXPECT_NE(std::string::npos, received.find("\n\n" + std::string(101, '7') + ">\n" + std::string(101, '7') + ">\n" +
                                             std::string(98, '7') + "\n" + whole150 + "\n.\n"))
      << received;
}

TEST_F(MailSession, MoreThan512CharactersWithoutALineEndIsAnError) {
  ASSERT_EQ(1, session.Start());
  net.DeliverAll();
  std::string command;
  // One character over the limit. It is passed straight to ProcessData, so that the size of a
  // socket read plays no part.
  const std::string flood(513, 'x');
  EXPECT_EQ(0, session.ProcessData(flood.data(), static_cast<int>(flood.size()), command));
  EXPECT_TRUE(Shown("ERROR [10]"));
  EXPECT_EQ(INET_IDLE, session.State());
}

// --- the SMTP phase ---

TEST_F(MailSession, NothingToSendSaysHeloWithTheDomainThenQuits) {
  struct TCase {
    const char* email;
    const char* helo;
  };
  // An address with a domain gives the name for HELO. "me" has no "@" and therefore no domain, so
  // node7 is said in its place.
  for (const TCase& c : {TCase{"me@example.org", "HELO example.org"}, TCase{"me", "HELO node7"}}) {
    smtp.commands.clear();
    Set(settings.userEmail, c.email);
    RunSession();
    EXPECT_EQ((std::vector<std::string>{c.helo, "QUIT"}), smtp.commands);
  }
}

TEST_F(MailSession, OutFilesOfFiftyCharactersWaitAndOfFiftyOneGo) {
  // The limit is passed at 51: 49 characters and a line end make 50 and wait, and 50 and a line
  // end make 51 and go.
  Write("northout.txt", std::string(49, '1') + "\r\n");  // 50 characters when CR LF counts as one
  Write("westout.txt", std::string(50, '2') + "\r\n");
  RunSession();
  int assessed = 0;
  for (const std::string& t : Texts(true)) assessed += t == "Assessing out file for bugs";
  // Each of the four sides is assessed once, including the two that have no out-file.
  EXPECT_EQ(4, assessed);
  EXPECT_EQ((std::vector<std::string>{"HELO example.org", "MAIL FROM: <me@example.org>", "RCPT TO: <west@example.org>",
                                      "DATA", ".", "QUIT"}),
            smtp.commands);
  // A file that waits is left under its own name with its content unchanged, ready for more
  // organisms to be added.
  EXPECT_EQ(std::string(49, '1') + "\r\n", Read("northout.txt"));
}

TEST_F(MailSession, LastLineOfAnOutFileIsSentOnce) {
  // The last line is tried with and without a line end, as a loop that tests for the end of the
  // file too late handles its last line twice in one of the two cases.
  for (const char* ending : {"\r\n", ""}) {
    smtp.accepted.clear();
    Write("southout.txt", std::string(60, '4') + "\r\n-end" + ending);
    RunSession();
    ASSERT_EQ(1u, smtp.accepted.size());
    const std::string& data = smtp.accepted[0];
    // The first and the last place found are the same when the text is there once. They would also
    // be equal if it were missing, which the next check rules out.
    EXPECT_EQ(data.find("-end"), data.rfind("-end")) << ending;
    EXPECT_NE(std::string::npos, data.find(std::string(9, '4') + "\r\n-end"));
  }
}

TEST_F(MailSession, ASideWithoutNeighbourKeepsItsOrganismsAndTheOthersGo) {
  // An empty address means that there is no neighbour. That side is passed over with a notice, its
  // file is not renamed, and the remaining sides are still served.
  settings.northAddress[0] = '\0';
  Write("northout.txt", Record(1));
  Write("eastout.txt", Record(2));
  RunSession();
  EXPECT_EQ(Record(1), Read("northout.txt"));
  EXPECT_EQ(1u, smtp.accepted.size());
  EXPECT_TRUE(Shown("No north neighbour address: its organisms wait"));
  EXPECT_EQ(INET_IDLE, session.State());
}

TEST_F(MailSession, TwoLineGreetingIsAnsweredOnceAfterItsLastLine) {
  // The hyphen after 220 says that more lines of the same reply follow. An answer to each line
  // would send HELO twice, and the second greeting line would be read as the reply to HELO.
  smtp.greeting = "220-localhost ESMTP wait\r\n220 localhost ESMTP Postfix\r\n";
  RunSession();
  EXPECT_EQ((std::vector<std::string>{"HELO example.org", "QUIT"}), smtp.commands);
  EXPECT_FALSE(Reported("ERROR [18]"));
}

TEST_F(MailSession, OutFileWaitsUntilTheServerAcceptsAndIsSentAgainWithItsId) {
  Write("eastout.txt", Record(1));
  smtp.hooks["."].drop = true;  // the message is queued, but its 250 never arrives
  RunSession();
  EXPECT_TRUE(Shown("Connection closed unexpectedly"));
  // The out-file is renamed before it is sent and goes away when the 250 arrives. Without that
  // reply the client cannot know whether the server took the message, so the renamed file stays
  // for the next session.
  EXPECT_EQ(Record(1), Read("eastsend.txt"));
  // An organism that leaves meanwhile goes to a fresh out-file.
  Write("eastout.txt", Record(2));
  smtp.hooks.clear();
  RunSession();
  // The first copy, the same message again, and then the organism that left in between. The
  // waiting file goes before the fresh one, and the two are not merged, since the repeated message
  // has to match its Message-ID.
  ASSERT_EQ(3u, smtp.accepted.size());
  const auto idOf = [](const std::string& data) { return data.substr(0, data.find("\r\n")); };
  EXPECT_EQ(idOf(smtp.accepted[0]), idOf(smtp.accepted[1])) << "the same message, for the receiver to know it";
  EXPECT_NE(idOf(smtp.accepted[1]), idOf(smtp.accepted[2]));
  EXPECT_NE(std::string::npos, smtp.accepted[2].find("-start*\r\n2\r\n"));
  EXPECT_FALSE(Exists("eastsend.txt"));
  EXPECT_EQ("", Read("eastout.txt"));
  // One for each organism. The first attempt is not counted, because its acceptance was never
  // heard.
  EXPECT_EQ(2, session.Counts().sent[SIDE_EAST]);
}

TEST_F(MailSession, ServerGoneBeforeTheEndOfDataKeepsTheOutFile) {
  Write("westout.txt", Record(4));
  // Here the server goes before any of the mail was passed to it, so nothing is accepted, nothing
  // is counted, and the renamed file still holds the record.
  smtp.hooks["DATA"].drop = true;
  RunSession();
  EXPECT_EQ(INET_IDLE, session.State());
  EXPECT_TRUE(Shown("Note error number..."));
  EXPECT_TRUE(smtp.accepted.empty());
  EXPECT_EQ(Record(4), Read("westsend.txt"));
  EXPECT_EQ(0, session.Counts().sent[SIDE_WEST]);
}

// Tries twelve places of failure in two ways, 24 cases. Each case has a failing session followed
// by one with healthy servers, and after the second everything must have arrived exactly once.
TEST_F(MailSession, AServerThatHangsUpOrFallsSilentAtAnyStepLosesAndDoublesNothing) {
  struct TCase {
    bool pop;
    const char* word;  ///< the command the server fails at, "." for the end of the data
  };
  for (const bool silent : {false, true}) {
    for (const TCase& c : {TCase{true, "USER"}, TCase{true, "PASS"}, TCase{true, "STAT"}, TCase{true, "RETR"},
                           TCase{true, "DELE"}, TCase{true, "QUIT"}, TCase{false, "HELO"}, TCase{false, "MAIL"},
                           TCase{false, "RCPT"}, TCase{false, "DATA"}, TCase{false, "."}, TCase{false, "QUIT"}}) {
      // Each case needs fresh files, servers and counters, so a fixture is made by hand. TestBody
      // is pure virtual in the test base class and must be given a body, and SetUp is not called
      // on an object made like this.
      struct TFresh : TMailFixture {
        void TestBody() override {}
      } f;
      f.pop.mailbox = {BugMail("west@example.org", "westout", Record(7))};
      f.Write("northout.txt", Record(8));
      TServerHook& hook = (c.pop ? f.pop.hooks : f.smtp.hooks)[c.word];
      (silent ? hook.silent : hook.drop) = true;
      f.RunSession();
      // A server that says nothing is ended by the watchdog.
      if (f.session.Running()) f.session.Watchdog();
      // The faults are taken away and a second session is run. It has to finish what the first
      // left behind without repeating what the first had completed.
      f.pop.hooks.clear();
      f.smtp.hooks.clear();
      f.RunSession();
      const std::string what = std::string(silent ? "silent at " : "hangs up at ") + (c.pop ? "POP " : "SMTP ") + c.word;
      EXPECT_TRUE(f.pop.mailbox.empty()) << what;
      // A failure at DELE or QUIT can leave the mail on the server and bring it a second time. The
      // count stays at 1 because its Message-ID is already known.
      EXPECT_EQ(1, f.session.Counts().received[SIDE_EAST]) << what;
      EXPECT_EQ(1, f.host.world.immigrants) << what;
      EXPECT_EQ(1, f.session.Counts().sent[SIDE_NORTH]) << what;
      ASSERT_FALSE(f.smtp.accepted.empty()) << what;
      // A copy sent again after a lost reply carries the first one's Message-ID.
      const auto idOf = [](const std::string& data) { return data.substr(0, data.find("\r\n")); };
      for (const std::string& copy : f.smtp.accepted) EXPECT_EQ(idOf(f.smtp.accepted[0]), idOf(copy)) << what;
      // Joined into one text, so that a single comparison shows that no record is left in any of
      // the three files.
      EXPECT_EQ("", f.Read("northout.txt") + f.Read("northsend.txt") + f.Read("infile.txt")) << what;
    }
  }
}

TEST_F(MailSession, PartialAndBlockedSendsAreCompletedInOrder) {
  Write("northout.txt", Record(1) + Record(2) + Record(3));
  // The limit is set when DATA arrives, so the commands before it are not affected. After 70 more
  // characters the socket takes nothing, and the mail stops in the middle.
  smtp.hooks["DATA"].before = [this] { net.RoomForSends(smtp.socket, 70); };
  ASSERT_EQ(1, session.Start());
  net.DeliverAll();
  EXPECT_EQ(SMTP_LETTER, session.State());
  EXPECT_TRUE(Shown("Connection busy, will try again"));
  // Lifting the block makes the layer announce that the socket is writable again, and the session
  // goes on from the first character not yet taken.
  net.BlockSends(smtp.socket, false);
  net.DeliverAll();
  ASSERT_EQ(1u, smtp.accepted.size());
  // The three records must be found in one unbroken run. A piece lost, sent twice or sent out of
  // order at the cut would spoil it.
  EXPECT_NE(std::string::npos, smtp.accepted[0].find(Record(1) + Record(2) + Record(3)));
  EXPECT_EQ(INET_IDLE, session.State());
}

// --- TLS ---

TEST_F(MailSession, Pop3sAndStartTlsSecureBothPhases) {
  // The two phases are secured differently. POP uses its own port, 995, and is encrypted before
  // the first line, while SMTP connects in the clear and switches after STARTTLS.
  settings.popTls = 1;
  settings.smtpTls = 1;
  Write("northout.txt", Record(1));
  RunSession();
  const auto& calls = net.Calls();
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "connect 1 10.0.0.1:995"));
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "tls 1 pop.example.org"));
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "tls 2 smtp.example.org"));
  // HELO is said again after STARTTLS because the change to TLS puts the SMTP session back to its
  // beginning.
  EXPECT_EQ((std::vector<std::string>{"HELO example.org", "STARTTLS", "HELO example.org", "MAIL FROM: <me@example.org>",
                                      "RCPT TO: <north@example.org>", "DATA", ".", "QUIT"}),
            smtp.commands);
  EXPECT_EQ(1u, smtp.accepted.size());
}

TEST_F(MailSession, UntrustedCertificateEndsTheSessionUnlessAllowed) {
  settings.popTls = 1;
  const std::string fingerprint = "AB:CD:01";
  // The certificate has to be set up before the server is attached, since attaching starts the
  // dialogue.
  net.OnConnect([&](int s, std::uint32_t address, int) {
    if (address != POP_ADDRESS) return smtp.Attach(net, s);
    net.ShowUntrustedCertificate(s, "self-signed certificate", fingerprint);
    pop.Attach(net, s);
  });
  RunSession();
  EXPECT_TRUE(Shown("ERROR [31]: the certificate of pop.example.org does not verify (self-signed certificate), "
                    "SHA-256 fingerprint AB:CD:01"));
  // The host is given the server and the fingerprint, which is what an entry in the list of
  // allowed certificates needs.
  EXPECT_EQ((std::vector<std::string>{"pop.example.org AB:CD:01"}), host.refusedCertificates);
  EXPECT_TRUE(pop.commands.empty()) << "nothing is said on an unverified connection";

  // Entries are separated by a space. "abcd01" matches AB:CD:01, so capitals and colons make no
  // difference, and the first entry shows that the whole list is searched.
  Set(settings.allowedCertificates, "00:11 abcd01");
  RunSession();
  EXPECT_EQ("USER me", pop.commands.at(0));
  // Still the one refusal from the first session; an allowed certificate is not reported again.
  EXPECT_EQ(1u, host.refusedCertificates.size());
}

// --- numbered errors ---

struct TErrorCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  /// Sets the fault up; a case that drives the session itself also starts it.
  std::function<void(TMailFixture&)> script;
  // Looked for among all recorded entries, so a text that is logged without being shown will do.
  const char* text;
  bool resets;  ///< passes through state 20 ("Note error number...")
  // Also true for scripts that feed in a line or a state with no session running. The test must
  // not call Start for them.
  bool drives = false;
  /// Runs once the notifications are delivered.
  std::function<void(TMailFixture&)> after = nullptr;
  /// Errors of the file side: the world still loads, and the session ends in the idle state.
  bool endsIdle = false;
};

class MailErrorTest : public TMailFixture, public testing::WithParamInterface<TErrorCase> {};

// Runs one case of the table. A bug mail and an out-file are there before the script runs, so both
// phases have work to do and a fault at any of their steps is reached. A script may change either
// of them.
TEST_P(MailErrorTest, IsReportedWithItsTextAndEndsTheSession) {
  const TErrorCase& c = GetParam();
  pop.mailbox = {BugMail("west@example.org", "westout", Record(1))};
  Write("northout.txt", Record(2));
  c.script(*this);
  if (!c.drives) session.Start();
  net.DeliverAll();
  if (c.after) {
    c.after(*this);
    net.DeliverAll();
  }
  EXPECT_TRUE(Reported(c.text)) << Join(Texts());
  EXPECT_EQ(INET_IDLE, session.State());
  EXPECT_EQ(c.resets, Shown("Note error number..."));
  // The longer or shorter delay tells how the session ended. An error that resets it leaves
  // ERROR_CLOSE_MS, whereas one that goes to idle directly, or a file error after which the world
  // still loads, leaves IDLE_CLOSE_MS.
  EXPECT_EQ(c.resets && !c.endsIdle ? ERROR_CLOSE_MS : IDLE_CLOSE_MS, host.timers[TIMER_WINDOW_CLOSE_ID]);
  // Whatever failed, what left the world is in an out-file or with the server.
  const bool waits = !Read("northout.txt").empty() || !Read("northsend.txt").empty();
  EXPECT_TRUE(waits || smtp.accepted.size() == 1);
}

// The cases follow the error numbers. To add one, give its fault, its text and whether it passes
// through the error state; faults that need a running session are placed in a hook's "before",
// which runs when the server gets that command.
const TErrorCase ERROR_CASES[] = {
    {"LookupCannotStart", [](TMailFixture& f) { f.net.RefuseNextLookup(); }, "ERROR [1]", true},
    {"LookupOfAnotherTask",
     [](TMailFixture& f) {
       f.session.Start();
       // Handle 99 is not the one the session is waiting for, so the answer belongs to another
       // lookup.
       f.session.WmGetHost(99, 0);
     },
     "ERROR [2]", true, true},
    {"AddressNotFound", [](TMailFixture& f) { TMailFixture::Set(f.settings.popServer, "nowhere.example.org"); },
     "Server address not found", false},
    {"LookupFails", [](TMailFixture& f) { f.net.FailLookup("pop.example.org", LOOKUP_FAILED); }, "ERROR [3]: 11002 ",
     false},
    {"NoSocket", [](TMailFixture& f) { f.net.FailNextSocket(); }, "ERROR [4]", true},
    {"NoNotifications", [](TMailFixture& f) { f.net.FailNextSelect(); }, "ERROR [5]", true},
    {"LookupInAnotherState",
     [](TMailFixture& f) {
       f.session.Start();
       // The answer to the lookup is still under way when the state is moved on, and it then
       // arrives in a state that expects none.
       f.session.SetInetState(POP_STAT);
     },
     "ERROR [6]", true, true},
    {"Unreachable", [](TMailFixture& f) { f.net.FailNextConnect(WSAEHOSTUNREACH); },
     "Server unreachable, check connection...", false},
    {"ConnectRefused", [](TMailFixture& f) { f.net.FailNextConnect(WSAECONNREFUSED); },
     "Connection failed, ERROR [9]: 10061 ", true},
    {"ConnectRefusedLater", [](TMailFixture& f) { f.net.FailNextConnect(WSAEWOULDBLOCK, WSAECONNREFUSED); },
     "Connection failed, ERROR [9]: 10061 ", true},
    {"LineWhileIdle",
     [](TMailFixture& f) {
       std::string command;
       f.session.ProcessLine("+OK", command);
     },
     "ERROR [11]", true, true},
    {"LineWhileLookingUp",
     [](TMailFixture& f) {
       f.session.Start();
       std::string command;
       f.session.ProcessLine("+OK", command);
     },
     "ERROR [12]", true, true},
    {"StatRefused", [](TMailFixture& f) { f.pop.hooks["STAT"].reply = "-ERR no\r\n"; }, "ERROR [14]", true},
    {"DeleRefused", [](TMailFixture& f) { f.pop.hooks["DELE"].reply = "-ERR no\r\n"; }, "ERROR [15]", true},
    {"PopQuitRefused", [](TMailFixture& f) { f.pop.hooks["QUIT"].reply = "-ERR no\r\n"; }, "ERROR [16]", true},
    {"SmtpGreetingRefused", [](TMailFixture& f) { f.smtp.greeting = "554 go away\r\n"; }, "ERROR [17]", true},
    {"HeloRefused", [](TMailFixture& f) { f.smtp.hooks["HELO"].reply = "501 Syntax: HELO hostname\r\n"; },
     "ERROR [18]", true},
    {"MailFromRefused", [](TMailFixture& f) { f.smtp.hooks["MAIL"].reply = "553 no\r\n"; }, "ERROR [19]", true},
    {"RecipientRefused", [](TMailFixture& f) { f.smtp.mailboxes.clear(); }, "ERROR [20]", true},
    {"DataRefused", [](TMailFixture& f) { f.smtp.hooks["DATA"].reply = "554 no\r\n"; }, "ERROR [21]", true},
    {"MessageRefused", [](TMailFixture& f) { f.smtp.hooks["."].reply = "552 too big\r\n"; }, "ERROR [22]", true},
    {"SmtpQuitRefused", [](TMailFixture& f) { f.smtp.hooks["QUIT"].reply = "500 no\r\n"; }, "ERROR [23]", true},
    {"LineInAStateWithoutLines",
     [](TMailFixture& f) {
       // INET_COMPLETE takes no lines from a server. Its number, 19, is what follows the error
       // number in the expected text.
       f.session.SetInetState(INET_COMPLETE);
       std::string command;
       f.session.ProcessLine("+OK", command);
     },
     "ERROR: [24]: 19", true, true},
    {"ReceiveFails", [](TMailFixture& f) { f.pop.hooks["USER"].before = [&f] { f.net.FailNextRecv(f.pop.socket); }; },
     "ERROR [25]", true},
    {"SmtpLookupCannotStart", [](TMailFixture& f) { f.pop.hooks["QUIT"].before = [&f] { f.net.RefuseNextLookup(); }; },
     "ERROR [26]", true},
    {"OutFileGoneBeforeSending",
     [](TMailFixture& f) { f.smtp.hooks["DATA"].before = [&f] { std::filesystem::remove(f.File("northsend.txt")); }; },
     "ERROR [27]", false},
    {"OutFileCannotBeCleared",
     [](TMailFixture& f) {
       f.smtp.hooks["."].before = [&f] {
         std::filesystem::remove(f.File("northsend.txt"));
         // The folder gets a subfolder because an empty folder could be removed like a file. The
         // message has been handed over by then, so the rule at the end of the test is met by the
         // accepted copy.
         std::filesystem::create_directories(f.File("northsend.txt") + "/x");
       };
     },
     "ERROR [28]", true},
    {"ReceivedMailFileIsAFolder",
     [](TMailFixture& f) {
       f.pop.mailbox.clear();
       // The file has to go first, since a folder cannot be made where a file has the same name.
       std::filesystem::remove(f.File("infile.txt"));
       std::filesystem::create_directories(f.File("infile.txt"));
     },
     "ERROR [29]", true, false, nullptr, true},
    {"InFileCannotBeOpened", [](TMailFixture& f) { std::filesystem::create_directories(f.File("eastin.txt")); },
     "ERROR [30], could not open border file", true, false, nullptr, true},
    {"TlsFails",
     [](TMailFixture& f) {
       f.settings.popTls = 1;
       // The hook attaches POP to any connection without looking at the address; the session is
       // expected to end before it makes a second one.
       f.net.OnConnect([&f](int s, std::uint32_t, int) {
         f.net.FailTls(s, "handshake failure");
         f.pop.Attach(f.net, s);
       });
     },
     "ERROR [32]: no secure connection with pop.example.org (handshake failure)", true},
    {"StartTlsRefused",
     [](TMailFixture& f) {
       f.settings.smtpTls = 1;
       // With TLS asked for, a server that refuses it ends the session. The mail is not sent in
       // the clear instead.
       f.smtp.hooks["STARTTLS"].reply = "502 5.5.1 Error: command not implemented\r\n";
     },
     "ERROR [33]: the SMTP server offers no secure connection", true},
    {"ServerSilent", [](TMailFixture& f) { f.smtp.hooks["MAIL"].silent = true; },
     "ERROR [34]: no answer from the server for 60 seconds", true, false,
     [](TMailFixture& f) { f.session.Watchdog(); }},
    {"ServerGoneMidSession", [](TMailFixture& f) { f.pop.hooks["STAT"].drop = true; },
     "Connection closed unexpectedly", true},
};

// The last argument names each test after its case, so a failure shows the name and not just an
// index.
INSTANTIATE_TEST_SUITE_P(Each, MailErrorTest, testing::ValuesIn(ERROR_CASES),
                         [](const testing::TestParamInfo<TErrorCase>& info) { return std::string(info.param.name); });

// --- breaks and leftovers ---

TEST_F(MailSession, UserBreakClosesTheConnectionAndTheNextSessionStartsClean) {
  // The break comes after STAT was sent and before its reply. The connection is then closed with a
  // reply outstanding, and that reply must not be handled in the idle state, where a line is ERROR
  // [11].
  pop.hooks["STAT"].before = [this] { session.Break(); };
  RunSession();
  EXPECT_TRUE(Shown("User break..."));
  EXPECT_FALSE(net.IsOpen(pop.socket));
  EXPECT_FALSE(Reported("ERROR [11]")) << "the broken connection's last lines reach no one";
  pop.hooks.clear();
  pop.commands.clear();
  RunSession();
  EXPECT_EQ("QUIT", pop.commands.back());
  EXPECT_EQ(INET_IDLE, session.State());
  EXPECT_TRUE(Shown("Exchange complete"));
}

TEST_F(MailSession, BreakDuringTheLookupLeavesNoLateAnswer) {
  ASSERT_EQ(1, session.Start());
  session.Break();
  // Nothing is left to deliver, so the break has cancelled the lookup. A late answer would carry
  // the old handle and give the next session ERROR [2].
  EXPECT_EQ(0, net.DeliverAll());
  ASSERT_EQ(1, session.Start());
  net.DeliverAll();
  EXPECT_FALSE(Reported("ERROR [2]"));
  EXPECT_TRUE(Shown("Exchange complete"));
}

TEST_F(MailSession, ReceivedMailIsSplitWhenTheSessionFailsLater) {
  pop.mailbox = {BugMail("south@example.org", "northout", Record(9))};
  // The POP phase has finished and the mail is deleted from the server when SMTP fails. The
  // organisms must reach their in-file all the same, or the received file would be their last and
  // forgotten copy.
  smtp.greeting = "554 down\r\n";
  RunSession();
  EXPECT_TRUE(Shown("ERROR [17]"));
  EXPECT_EQ("", Read("infile.txt"));
  EXPECT_NE(std::string::npos, Read("southin.txt").find("-start*\n9\n"));
}

TEST_F(MailSession, BugMailAnInFileCannotTakeIsKeptUntilItCan) {
  pop.mailbox = {BugMail("west@example.org", "westout", Record(7))};
  // A folder in the place of the in-file makes opening it fail.
  std::filesystem::create_directories(File("eastin.txt"));
  RunSession();
  EXPECT_TRUE(pop.mailbox.empty()) << "the mail was taken from the server";
  const auto texts = Texts();
  // Compared as whole entries, so the error is reported once and not again for each line that
  // could not be written.
  EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "ERROR [30], could not open border file"));
  // The mail is no longer on the server, so infile.txt must not be emptied until the in-file has
  // taken the organisms.
  EXPECT_NE(std::string::npos, Read("infile.txt").find("-start*\n7\n"));

  std::filesystem::remove_all(File("eastin.txt"));
  RunSession();
  EXPECT_EQ("", Read("infile.txt"));
  // Counted when the organism reaches its in-file, not when the mail arrives. The session before
  // has therefore added nothing.
  EXPECT_EQ(1, session.Counts().received[SIDE_EAST]);
  EXPECT_EQ(1, host.world.immigrants);
}

TEST_F(MailSession, MailLeftByAKilledRunIsSplitAtStart) {
  // The server's reply line stands before the envelope, just as a session stores it, and must be
  // skipped. southout names the sender's side, so the record enters at the north.
  Write("infile.txt", "+OK 10 octets\n&BUGFILE&\nsouthout\n&BUGSTART&\n" + std::string("-start*\n1\n") + "&BUGEND&\n");
  session.SplitReceivedMail();
  EXPECT_EQ("-start*\n1\n", Read("northin.txt"));
  EXPECT_EQ("", Read("infile.txt"));
  // Without any mail the file is made, and a session finds nothing wrong with it.
  std::filesystem::remove(File("infile.txt"));
  session.SplitReceivedMail();
  // The file is there even when no mail came, because a session that could not open it would
  // report an error.
  EXPECT_TRUE(Exists("infile.txt"));
  RunSession();
  EXPECT_FALSE(Shown("Note error number..."));
}

}  // namespace
