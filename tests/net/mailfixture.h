/*
 * Runs whole mail exchanges inside one process, without a real network or clock. The constructor
 * fills in working settings, names and mailboxes, so a test changes only what it is about, puts
 * mail into pop.mailbox or files into the folder, and calls RunSession. What the session sends
 * reaches pop or smtp through the handlers that ServeBoth installs on net, and what it reports
 * collects in host. Afterwards the test compares the servers' lists, the host's records and the
 * files in the folder.
 */
#pragma once
// A mail session on the scripted socket layer, with a POP and an SMTP server of the test, a
// host that records what it is told, and a fresh hyperspace folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fakeservers.h"
#include "files/extworld.h"
#include "net/mailhost.h"
#include "net/mailsession.h"
#include "net/socketconst.h"

class TRecordingHost : public TMailHost {
 public:
  explicit TRecordingHost(const std::string& hyper) : world(120, 120) { world.SetHyperspaceName(hyper.c_str()); }

  void Log(const std::string& text, int show) override { entries.push_back({text, show}); }
  void ShowExchanging(bool exchanging) override { statusBar.push_back(exchanging); }
  // Timers are only noted here: setting an id again replaces its interval, and killing it removes
  // the entry, so the map holds those still set.
  void SetTimer(unsigned int id, unsigned int ms) override { timers[id] = ms; }
  void KillTimer(unsigned int id) override { timers.erase(id); }
  void PasswordRefused() override {
    ++passwordBoxes;
    // Lets a test act while the password box would be open. The count is already raised by then,
    // and an unset function must not be called because it would throw.
    if (duringPasswordBox) duringPasswordBox();
  }
  void CertificateRefused(const std::string& server, const TTlsFailure& failure) override {
    refusedCertificates.push_back(server + " " + failure.fingerprint);
  }
  std::string HostName() override { return hostName; }
  TExtWorld& World() override { return world; }

  struct TEntry {
    std::string text;
    int show;
  };
  std::vector<TEntry> entries;
  std::vector<bool> statusBar;
  std::map<unsigned int, unsigned int> timers;
  int passwordBoxes = 0;
  std::function<void()> duringPasswordBox;
  std::vector<std::string> refusedCertificates;
  std::string hostName = "node7";
  TExtWorld world;
};

// The two addresses must differ, since ServeBoth tells the servers apart by POP_ADDRESS alone.
constexpr std::uint32_t POP_ADDRESS = 0x0A000001;   // 10.0.0.1
constexpr std::uint32_t SMTP_ADDRESS = 0x0A000002;  // 10.0.0.2

class TMailFixture : public testing::Test {
 public:
  TMailFixture()
      : hyper(MakeFolder()), host(hyper.string()), session(net, host, settings, hyper.string()) {
    Set(settings.popServer, "pop.example.org");
    Set(settings.smtpServer, "smtp.example.org");
    Set(settings.userId, "me");
    Set(settings.password, "secret");
    Set(settings.userEmail, "me@example.org");
    Set(settings.northAddress, "north@example.org");
    Set(settings.southAddress, "south@example.org");
    Set(settings.eastAddress, "east@example.org");
    Set(settings.westAddress, "west@example.org");
    net.AddHost("pop.example.org", POP_ADDRESS);
    net.AddHost("smtp.example.org", SMTP_ADDRESS);
    net.AddService("pop3", 110);
    net.AddService("pop3s", 995);
    net.AddService("smtp", 25);
    // These match the four edge addresses above; taking one out makes the server answer 550 for
    // that neighbour.
    smtp.mailboxes = {"north@example.org", "south@example.org", "east@example.org", "west@example.org"};
    ServeBoth(net, pop, smtp, POP_ADDRESS);
    std::ofstream(File("infile.txt"));
  }
  ~TMailFixture() override {
    // With an error code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(hyper, ignored);
  }

  template <std::size_t N>
  static void Set(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
  }

  static std::filesystem::path MakeFolder() {
    static int serial = 0;
    // The process id keeps test programs running side by side apart, and the serial number
    // separates folders within one process. A folder left under a reused id is cleared first.
    auto dir = std::filesystem::temp_directory_path() /
               ("orvel_mail_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::string File(const std::string& name) const { return (hyper / name).string(); }
  /// The file's bytes; empty when it is missing or no plain file.
  std::string Read(const std::string& name) const {
    if (!std::filesystem::is_regular_file(File(name))) return "";
    std::ifstream in(File(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& name, const std::string& text) const {
    // Replaces the whole file and closes it at the end of the statement, so the bytes can be read
    // at once. Binary mode keeps line ends as given.
    std::ofstream(File(name), std::ios::binary) << text;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  /// Starts a session and delivers every notification until nothing more happens.
  void RunSession() {
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_EQ(1, session.Start());
    net.DeliverAll();
  }

  /// Texts logged, in order; with `shownOnly` those the status window shows.
  std::vector<std::string> Texts(bool shownOnly = false) const {
    std::vector<std::string> texts;
    for (const auto& e : host.entries)
      if (!shownOnly || e.show) texts.push_back(e.text);
    return texts;
  }
  bool Reported(const std::string& text) const {
    const auto texts = Texts();
    // The whole text must match; a part of an entry is not enough.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool Shown(const std::string& text) const {
    const auto texts = Texts(true);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  /// A border record of a genome of `digits` digits (all "3"), as a world writes it.
  static std::string Record(int x, int digits = 20) {
    std::string genome;
    for (int i = 0; i < digits; ++i) {
      genome += '3';
      if ((i + 1) % 51 == 0 && i + 1 < digits) genome += "\r\n";
    }
    // A full last line puts "#" on a line of its own: 51 digits give one full line and then "#",
    // while 60 give 51, then 9 with "#" behind them.
    if (digits % 51 == 0) genome += "\r\n";
    return "-start*\r\n" + std::to_string(x) + "\r\n40\r\n5000\r\n4\r\n7\r\n-Asex\r\n100\r\n" + genome + "#\r\n";
  }

  /// A bug mail from `from` as the POP server hands it over, carrying `lines` under `tag`.
  static std::string BugMail(const std::string& from, const std::string& tag, const std::string& lines,
                             const std::string& id = "<4f2a.1700000000.BUGS@example.org>") {
    // `lines` must end with CR LF, or &BUGEND& would be joined to the last record line.
    return "Return-Path: <" + from + ">\r\nDelivered-To: me@example.org\r\nReceived: from node7\r\n\tby localhost\r\n" +
           "Message-ID: " + id + "\r\nFrom: <" + from + ">\r\nTo: me@example.org\r\nSubject: BUG TRANSFER\r\n" +
           "Date: Mon, 1 Jan 2024 00:00:00 +0000\r\n\r\n&BUGFILE&\r\n" + tag + "\r\n&BUGSTART&\r\n" + lines +
           "&BUGEND&\r\n\r\n \r\n";
  }

  static std::string PersonalMail(const std::string& subject, const std::string& body) {
    // End `body` with CR LF, because TFakePop adds its closing "." directly after the text.
    return "From: <friend@example.net>\r\nTo: me@example.org\r\nSubject: " + subject + "\r\n\r\n" + body;
  }

  // Members are built in this order: host and session need the folder, and session also takes net,
  // settings and host, so it stays last and is destroyed first.
  std::filesystem::path hyper;
  TScriptedSocketLayer net;
  TFakePop pop;
  TFakeSmtp smtp;
  TInetOptionsBuffer settings;
  TRecordingHost host;
  TMailSession session;
};
