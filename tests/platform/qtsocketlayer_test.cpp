#include "platform/qtsocketlayer.h"

#include <gtest/gtest.h>

#include <cctype>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include "loop.h"
#include "net/fingerprint.h"
#include "platform/platformconst.h"
#include "../net/socketlog.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// A self-signed certificate for localhost and its key, made for this test alone.
constexpr const char* TEST_CERTIFICATE = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUeNOM9sH6ZuZulRw8Y1LoZsKpmBwwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIyNDE4NTExMFoYDzIxMjYxMTMw
MTg1MTEwWjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATVMv/irP/G6loMF1X6Aam3cO82mIr5rIapt+ytfA1iXzSUa4m9mhBw
QBld66ew2+ylq5+2XHvtVAv8jMkrpedyo28wbTAdBgNVHQ4EFgQURh6OzCPKVOpi
kRLDmd25gYOF3WEwHwYDVR0jBBgwFoAURh6OzCPKVOpikRLDmd25gYOF3WEwDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARgglsb2NhbGhvc3SHBH8AAAEwCgYIKoZI
zj0EAwIDSAAwRQIhAONquVwX1+EMFga03TdN+baWa2NdojdB1lrqSiLFneJ9AiBc
rBABq0HprriA5v+e1F1CZEAtrH4ipR7Iet/aHySinA==
-----END CERTIFICATE-----
)";
constexpr const char* TEST_KEY = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgtxwTMeWKMSzoOJnI
jwEtCmXzuoIVtE/2cuSZ+jmsoIehRANCAATVMv/irP/G6loMF1X6Aam3cO82mIr5
rIapt+ytfA1iXzSUa4m9mhBwQBld66ew2+ylq5+2XHvtVAv8jMkrpedy
-----END PRIVATE KEY-----
)";

// A loopback server, and a client socket whose sink reads 256 bytes at a time on FD_READ.
struct Loopback : testing::Test {
  TQtSocketLayer net;
  TSocketLog sink;
  QTcpServer server;
  QTcpSocket* peer = nullptr;
  std::string received;
  int socket = 0;

  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    sink.onEvent = [this](unsigned int s, long event) {
      if (event != FD_READ) return;
      char buffer[256];
      const int got = net.Recv(static_cast<int>(s), buffer, sizeof buffer);
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    };
  }
  void Connect() {
    socket = net.Socket();
    ASSERT_GT(socket, 0);
    ASSERT_EQ(net.AsyncSelect(socket, sink, FD_ALL), 0);
    ASSERT_EQ(net.Connect(socket, kLoopback, server.serverPort()), SOCKET_ERROR);
    ASSERT_EQ(net.GetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(RunLoopUntil([&] { return sink.Events().size() >= 2 && server.hasPendingConnections(); }));
    peer = server.nextPendingConnection();
  }
};

TEST_F(Loopback, LookupOfLocalhostArrivesAsAMessage) {
  THostEntry entry;
  const unsigned int task = net.AsyncGetHostByName(sink, "localhost", entry);
  EXPECT_TRUE(sink.notes.empty());
  ASSERT_TRUE(RunLoopUntil([&] { return !sink.notes.empty(); }));
  EXPECT_TRUE(sink.notes[0].lookup);
  EXPECT_EQ(sink.notes[0].handle, task);
  EXPECT_EQ(sink.notes[0].error, 0);
  ASSERT_FALSE(entry.addresses.empty());
  EXPECT_EQ(entry.addresses[0], kLoopback);
}

TEST_F(Loopback, EmptyHostNameIsNotFound) {
  THostEntry entry;
  net.AsyncGetHostByName(sink, "", entry);
  ASSERT_TRUE(RunLoopUntil([&] { return !sink.notes.empty(); }));
  EXPECT_NE(sink.notes[0].error, 0);
}

TEST_F(Loopback, ConnectionIsNotifiedThenWritable) {
  Connect();
  EXPECT_EQ(sink.Events(), (std::vector<long>{FD_CONNECT, FD_WRITE}));
  EXPECT_EQ(sink.notes[0].error, 0);
}

TEST_F(Loopback, RefusedConnectionEndsWithAnErrorOnConnect) {
  const quint16 port = server.serverPort();
  server.close();
  socket = net.Socket();
  net.AsyncSelect(socket, sink, FD_ALL);
  net.Connect(socket, kLoopback, port);
  ASSERT_TRUE(RunLoopUntil([&] { return !sink.notes.empty(); }));
  EXPECT_EQ(sink.notes[0].event, FD_CONNECT);
  EXPECT_EQ(sink.notes[0].error, WSAECONNREFUSED);
}

TEST_F(Loopback, ClientAndServerTalkAndTheCloseComesAfterTheLastByte) {
  Connect();
  EXPECT_EQ(net.Send(socket, "QUIT\r\n", 6), 6);
  ASSERT_TRUE(RunLoopUntil([&] { return peer->bytesAvailable() >= 6; }));
  EXPECT_EQ(peer->readAll(), "QUIT\r\n");
  const std::string reply = std::string(700, 'r') + "\r\n";
  peer->write(reply.data(), static_cast<qint64>(reply.size()));
  peer->disconnectFromHost();
  ASSERT_TRUE(RunLoopUntil([&] { return !sink.Events().empty() && sink.Events().back() == FD_CLOSE; }));
  EXPECT_EQ(received, reply);
  const std::vector<long> events = sink.Events();
  EXPECT_GE(std::count(events.begin(), events.end(), FD_READ), 3);  // 702 bytes, 256 per read
  EXPECT_EQ(std::count(events.begin(), events.end(), FD_CLOSE), 1);
  char buffer[16];
  EXPECT_EQ(net.Recv(socket, buffer, sizeof buffer), 0);
}

TEST_F(Loopback, OrderlyCloseSendsTheRestAndSilencesTheSocket) {
  Connect();
  net.Send(socket, "QUIT\r\n", 6);
  EXPECT_EQ(net.Shutdown(socket, SD_SEND), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return peer->bytesAvailable() >= 6 || peer->state() != QAbstractSocket::ConnectedState; }));
  EXPECT_EQ(peer->readAll(), "QUIT\r\n");
  sink.notes.clear();
  EXPECT_EQ(net.CloseSocket(socket), 0);
  peer->write("late\r\n");
  RunLoopFor(50);
  EXPECT_TRUE(sink.notes.empty());
  char buffer[16];
  EXPECT_EQ(net.Recv(socket, buffer, sizeof buffer), SOCKET_ERROR);
  EXPECT_EQ(net.GetLastError(), WSAENOTSOCK);
}

TEST(QtTls, ACertificateThatDoesNotVerifyIsRefusedUnlessItsFingerprintIsAllowed) {
  const QSslCertificate certificate{QByteArray(TEST_CERTIFICATE)};
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(certificate);
  config.setPrivateKey(QSslKey(QByteArray(TEST_KEY), QSsl::Ec));
  QSslServer server;
  server.setSslConfiguration(config);
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
  const std::string fingerprint =
      ColonHex(reinterpret_cast<const unsigned char*>(digest.constData()), static_cast<std::size_t>(digest.size()));
  std::string plain = PlainFingerprint(fingerprint);
  for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  struct TCase {
    std::vector<std::string> allowed;
    bool accepted;
  };
  for (const TCase& c : {TCase{{}, false}, TCase{{"00:11:22"}, false}, TCase{{"00:11:22", plain}, true}}) {
    TQtSocketLayer net;
    TSocketLog sink;
    std::string received;
    sink.onEvent = [&](unsigned int s, long event) {
      char buffer[256];
      const int got = event == FD_READ ? net.Recv(static_cast<int>(s), buffer, sizeof buffer) : 0;
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    };
    const int socket = net.Socket();
    ASSERT_EQ(net.AsyncSelect(socket, sink, FD_ALL), 0);
    net.Connect(socket, kLoopback, server.serverPort());
    ASSERT_TRUE(RunLoopUntil([&] { return sink.Events().size() >= 2; }));
    ASSERT_EQ(net.StartTls(socket, "localhost", c.allowed), 0);
    const auto tlsNote = [&]() -> const TSocketLog::Note* {
      for (const TSocketLog::Note& n : sink.notes)
        if (!n.lookup && n.event == FD_TLS) return &n;
      return nullptr;
    };
    ASSERT_TRUE(RunLoopUntil([&] { return tlsNote() != nullptr; })) << c.allowed.size();
    if (!c.accepted) {
      EXPECT_EQ(TLS_UNTRUSTED, tlsNote()->error) << c.allowed.size();
      EXPECT_EQ(fingerprint, net.TlsFailure(socket).fingerprint);
      EXPECT_FALSE(net.TlsFailure(socket).reason.empty());
      continue;
    }
    EXPECT_EQ(0, tlsNote()->error);
    ASSERT_TRUE(RunLoopUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    peer->write("+OK secure\r\n");
    ASSERT_TRUE(RunLoopUntil([&] { return received.size() >= 12; }));
    EXPECT_EQ("+OK secure\r\n", received);
  }
}

}  // namespace
