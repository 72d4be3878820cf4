#include "net/scriptedsocketlayer.h"

#include <gtest/gtest.h>

#include "net/socketconst.h"
#include "net/socketlog.h"

namespace {

constexpr std::uint32_t kPopAddress = 0x0A000001;  // 10.0.0.1

struct Scripted : testing::Test {
  TScriptedSocketLayer net;
  TSocketLog sink;
  std::string received;

  // A connected socket whose sink reads up to 256 bytes on every FD_READ.
  int Connected() {
    const int s = net.Socket();
    EXPECT_EQ(net.AsyncSelect(s, sink, FD_ALL), 0);
    // An error return with WSAEWOULDBLOCK is the normal start of a connection that does not block;
    // the result follows as FD_CONNECT.
    EXPECT_EQ(net.Connect(s, kPopAddress, 110), SOCKET_ERROR);
    EXPECT_EQ(net.GetLastError(), WSAEWOULDBLOCK);
    sink.onEvent = [this](unsigned int socket, long event) {
      if (event != FD_READ) return;
      char buffer[256];
      const int got = net.Recv(static_cast<int>(socket), buffer, sizeof buffer);
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    };
    net.DeliverAll();
    // Drops the notes of connecting, so that a test sees just the events it causes itself.
    sink.notes.clear();
    return s;
  }
};

TEST_F(Scripted, LookupsAnswerAsMessagesWithTheEntryFilled) {
  net.AddHost("pop.example.org", kPopAddress);
  net.FailLookup("flaky.example.org", LOOKUP_FAILED);
  // The entries are filled during delivery and not by the call, so they must live until DeliverAll
  // has returned.
  THostEntry found, missing, flaky;
  const unsigned int t1 = net.AsyncGetHostByName(sink, "pop.example.org", found);
  const unsigned int t2 = net.AsyncGetHostByName(sink, "nowhere.example.org", missing);
  const unsigned int t3 = net.AsyncGetHostByName(sink, "flaky.example.org", flaky);
  EXPECT_TRUE(sink.notes.empty()) << "nothing arrives from inside the call";
  EXPECT_EQ(net.DeliverAll(), 3);
  ASSERT_EQ(sink.notes.size(), 3u);
  EXPECT_EQ(sink.notes[0].handle, t1);
  EXPECT_EQ(sink.notes[0].error, 0);
  EXPECT_EQ(found.addresses, std::vector<std::uint32_t>{kPopAddress});
  EXPECT_EQ(sink.notes[1].handle, t2);
  EXPECT_EQ(sink.notes[1].error, LOOKUP_NOT_FOUND);
  EXPECT_EQ(sink.notes[2].handle, t3);
  EXPECT_EQ(sink.notes[2].error, LOOKUP_FAILED);
  net.RefuseNextLookup();
  // 0 is no valid handle; it says that the lookup did not start and that no answer will come.
  EXPECT_EQ(net.AsyncGetHostByName(sink, "pop.example.org", found), 0u);
}

TEST_F(Scripted, ConnectionIsNotifiedThenWritable) {
  const int s = net.Socket();
  net.AsyncSelect(s, sink, FD_ALL);
  EXPECT_EQ(net.Connect(s, kPopAddress, 110), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAEWOULDBLOCK);
  net.DeliverAll();
  EXPECT_EQ(sink.Events(), (std::vector<long>{FD_CONNECT, FD_WRITE}));
  // The 51 is FD_ALL: 1 for read, 2 for write, 16 for connect and 32 for close.
  EXPECT_EQ(net.Calls(), (std::vector<std::string>{"socket 1", "select 1 51", "connect 1 10.0.0.1:110"}));
}

TEST_F(Scripted, FailuresAreScriptable) {
  net.FailNextSocket();
  EXPECT_EQ(net.Socket(), INVALID_SOCKET);
  const int s = net.Socket();
  net.FailNextSelect();
  EXPECT_EQ(net.AsyncSelect(s, sink, FD_ALL), SOCKET_ERROR);
  // The failure was used up by the call before. Without this second one the sink would not be
  // registered and would miss the notes checked below.
  net.AsyncSelect(s, sink, FD_ALL);
  net.FailNextConnect(WSAEHOSTUNREACH);
  EXPECT_EQ(net.Connect(s, kPopAddress, 110), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAEHOSTUNREACH);
  EXPECT_EQ(net.Pending(), 0u);
  // The first code is returned by the call and the second arrives with FD_CONNECT. A single code,
  // as above, fails at once and leaves nothing pending.
  net.FailNextConnect(WSAEWOULDBLOCK, WSAECONNREFUSED);
  net.Connect(s, kPopAddress, 110);
  net.DeliverAll();
  ASSERT_EQ(sink.notes.size(), 1u);
  EXPECT_EQ(sink.notes[0].event, FD_CONNECT);
  EXPECT_EQ(sink.notes[0].error, WSAECONNREFUSED);
  EXPECT_EQ(net.Send(s, "x", 1), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAENOTCONN);
}

TEST_F(Scripted, DataLeftUnreadIsNotifiedAgainAndCloseComesLast) {
  const int s = Connected();
  const std::string line(300, 'a');
  net.ServerSends(s, line + "\r\n");
  net.ServerCloses(s);
  net.DeliverAll();
  EXPECT_EQ(received, line + "\r\n");
  // The line is 302 bytes with its line end: the first read takes 256, the second the other 46,
  // and the close waits until both are done.
  EXPECT_EQ(sink.Events(), (std::vector<long>{FD_READ, FD_READ, FD_CLOSE}));
  char buffer[16];
  EXPECT_EQ(net.Recv(s, buffer, sizeof buffer), 0);
}

TEST_F(Scripted, ReadWithNothingThereWouldBlockOrFails) {
  const int s = Connected();
  char buffer[16];
  EXPECT_EQ(net.Recv(s, buffer, sizeof buffer), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAEWOULDBLOCK);
  net.ServerSends(s, "+OK\r\n");
  // The failure wins over the data that is waiting to be read.
  net.FailNextRecv(s);
  EXPECT_EQ(net.Recv(s, buffer, sizeof buffer), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAENETDOWN);
}

TEST_F(Scripted, ServerRepliesToWhatTheClientSends) {
  const int s = Connected();
  net.OnSend([&](int socket, const std::string& text) {
    if (text == "QUIT\r\n") {
      net.ServerSends(socket, "+OK bye\r\n");
      net.ServerCloses(socket);
    }
  });
  EXPECT_EQ(net.Send(s, "STAT\r\n", 6), 6);
  EXPECT_EQ(net.Send(s, "QUIT\r\n", 6), 6);
  net.DeliverAll();
  EXPECT_EQ(net.Sent(s), "STAT\r\nQUIT\r\n");
  EXPECT_EQ(received, "+OK bye\r\n");
  EXPECT_EQ(sink.Events().back(), FD_CLOSE);
}

TEST_F(Scripted, BlockedSendsWouldBlockUntilWritableAgain) {
  const int s = Connected();
  net.BlockSends(s, true);
  EXPECT_EQ(net.Send(s, "HELO\r\n", 6), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAEWOULDBLOCK);
  net.BlockSends(s, false);
  net.DeliverAll();
  EXPECT_EQ(sink.Events(), std::vector<long>{FD_WRITE});
  // A refused send keeps nothing, so the caller has to send the same text again after FD_WRITE.
  EXPECT_EQ(net.Sent(s), "");
}

TEST_F(Scripted, ClosedSocketGetsNothingMoreAndKeepsWhatItSent) {
  const int s = Connected();
  net.Send(s, "QUIT\r\n", 6);
  net.ServerSends(s, "+OK\r\n");
  net.Shutdown(s, SD_SEND);
  net.CloseSocket(s);
  net.DeliverAll();
  // The reply was already queued when the socket was closed, and it is dropped.
  EXPECT_TRUE(sink.notes.empty());
  EXPECT_FALSE(net.IsOpen(s));
  EXPECT_EQ(net.Sent(s), "QUIT\r\n");
  EXPECT_EQ(net.Calls().back(), "close 1");
  EXPECT_EQ(net.Calls()[net.Calls().size() - 2], "shutdown 1 1");
}

TEST_F(Scripted, ServicesAreUnknownUntilAdded) {
  EXPECT_EQ(net.GetServByName("pop3"), 0);
  net.AddService("pop3", 110);
  EXPECT_EQ(net.GetServByName("pop3"), 110);
}

}  // namespace
