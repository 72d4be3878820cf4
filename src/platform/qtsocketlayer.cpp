/*
 * Offers numbered, non-blocking sockets on top of QSslSocket. Calls return at once, and results
 * come later as notifications to the sink set by AsyncSelect. Qt's signals lead to handlers that
 * update the connection's flags and post an event; Notify queues it and lets the probe hold it
 * during a pump, and Deliver looks the socket up again before calling the sink. The usual order is
 * Socket, AsyncSelect, Connect, then StartTls or Send once FD_CONNECT has reported success.
 */
#include "platform/qtsocketlayer.h"

#include <netdb.h>
#include <sys/socket.h>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>

#include "net/fingerprint.h"
#include "net/socketsink.h"
#include "platform/platformconst.h"
#include "platform/qtmessageprobe.h"

namespace {

int ErrorOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return WSAECONNREFUSED;
    case QAbstractSocket::SocketTimeoutError: return WSAETIMEDOUT;
    case QAbstractSocket::NetworkError: return WSAEHOSTUNREACH;
    default: return WSAENETDOWN;
  }
}

int HowOf(int how) {
  if (how == SD_RECEIVE) return SHUT_RD;
  if (how == SD_SEND) return SHUT_WR;
  return SHUT_RDWR;
}

}  // namespace

TQtSocketLayer::TQtSocketLayer(TQtMessageProbe* probe) : probe_(probe) {}

TQtSocketLayer::~TQtSocketLayer() {
  while (!connections_.empty()) CloseSocket(connections_.begin()->first);
}

// sink and entry are kept by reference and must live until WmGetHost arrives or the task is
// cancelled; after a cancel neither is touched.
unsigned int TQtSocketLayer::AsyncGetHostByName(TSocketSink& sink, const std::string& host,
                                                THostEntry& entry) {
  const unsigned int task = nextTask_++;
  QHostInfo::lookupHost(QString::fromStdString(host), this,
                        [this, &sink, task, &entry](const QHostInfo& info) {
                          LookedUp(sink, task, entry, info);
                        });
  return task;
}

// Only notes the number; the lookup runs on, and its answer is dropped when it finds the number
// here.
void TQtSocketLayer::CancelAsyncRequest(unsigned int task) { cancelled_.insert(task); }

int TQtSocketLayer::Socket() {
  const int socket = nextSocket_++;
  TConnection& c = connections_[socket];
  // A TLS socket is a plain one until StartTls.
  c.socket = std::make_unique<QSslSocket>();
  Watch(socket, *c.socket);
  return socket;
}

// Replaces the earlier sink and mask. The mask is applied at delivery, and an event it leaves out
// is dropped, not kept for later.
int TQtSocketLayer::AsyncSelect(int socket, TSocketSink& sink, long events) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  c->sink = &sink;
  c->events = events;
  return 0;
}

int TQtSocketLayer::GetServByName(const std::string& name) {
  const servent* service = getservbyname(name.c_str(), "tcp");
  return service ? ntohs(static_cast<std::uint16_t>(service->s_port)) : 0;
}

int TQtSocketLayer::Connect(int socket, std::uint32_t address, int port) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  c->socket->connectToHost(QHostAddress(address), static_cast<quint16>(port));
  // A connection under way is reported as SOCKET_ERROR with WSAEWOULDBLOCK, never as 0; the
  // outcome arrives as FD_CONNECT.
  return Fail(WSAEWOULDBLOCK);
}

int TQtSocketLayer::Recv(int socket, char* buffer, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (c->socket->bytesAvailable() == 0) return c->peerClosed ? 0 : Fail(WSAEWOULDBLOCK);
  // With 5000 bytes waiting and a size of 4096, 904 remain, and PostRead asks for another FD_READ.
  const int got = static_cast<int>(c->socket->read(buffer, size));
  if (got < 0) return Fail(WSAENETDOWN);
  // Level-triggered: what is left is notified again, and the close only after the last byte.
  if (c->socket->bytesAvailable() > 0) PostRead(socket);
  else if (c->peerClosed) PostClose(socket, 0);
  return got;
}

int TQtSocketLayer::Send(int socket, const char* data, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected || c->peerClosed) return Fail(WSAENOTCONN);
  // Qt buffers whatever the system cannot take yet, so a send never has to wait.
  const qint64 written = c->socket->write(data, size);
  return written < 0 ? Fail(WSAENETDOWN) : static_cast<int>(written);
}

int TQtSocketLayer::Shutdown(int socket, int how) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected) return Fail(WSAENOTCONN);
  // Bytes still in Qt's buffer go to the system first; once the sending side is shut they could no
  // longer leave.
  c->socket->flush();
  // Qt has no half-close; the descriptor it owns takes one.
  const auto descriptor = static_cast<int>(c->socket->socketDescriptor());
  if (descriptor < 0 || ::shutdown(descriptor, HowOf(how)) != 0) return Fail(WSAENOTCONN);
  return 0;
}

int TQtSocketLayer::CloseSocket(int socket) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  // Aborting emits signals; they must not reach a connection that is being erased.
  QObject::disconnect(c->socket.get(), nullptr, this, nullptr);
  c->socket->abort();
  // c is invalid from here on; notifications still queued for this number find no connection and
  // are dropped.
  connections_.erase(socket);
  return 0;
}

int TQtSocketLayer::StartTls(int socket, const std::string& peerName, const std::vector<std::string>& allowed) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected || c->peerClosed) return Fail(WSAENOTCONN);
  c->allowed = allowed;
  c->failure = TTlsFailure{};
  // Until FD_TLS is posted, errors and a disconnect count as the end of the handshake. Set before
  // the handshake starts, so that no signal of it finds the flag unset.
  c->tlsPending = true;
  c->socket->setPeerVerifyName(QString::fromStdString(peerName));
  c->socket->startClientEncryption();
  return 0;
}

TTlsFailure TQtSocketLayer::TlsFailure(int socket) const {
  const auto it = connections_.find(socket);
  return it != connections_.end() ? it->second.failure : TTlsFailure{};
}

TQtSocketLayer::TConnection* TQtSocketLayer::Find(int socket) {
  const auto it = connections_.find(socket);
  return it != connections_.end() ? &it->second : nullptr;
}

int TQtSocketLayer::Fail(int error) {
  lastError_ = error;
  return SOCKET_ERROR;
}

void TQtSocketLayer::Watch(int socket, QSslSocket& qt) {
  connect(&qt, &QSslSocket::encrypted, this, [this, socket] { OnEncrypted(socket); });
  connect(&qt, &QSslSocket::sslErrors, this,
          [this, socket](const QList<QSslError>& errors) { OnSslErrors(socket, errors); });
  connect(&qt, &QTcpSocket::connected, this, [this, socket] { OnConnected(socket); });
  connect(&qt, &QTcpSocket::readyRead, this, [this, socket] { PostRead(socket); });
  connect(&qt, &QTcpSocket::disconnected, this, [this, socket] { OnPeerClosed(socket); });
  // A remote close also emits disconnected; leaving it to OnPeerClosed lets unread bytes be taken
  // before FD_CLOSE.
  connect(&qt, &QTcpSocket::errorOccurred, this,
          [this, socket](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) OnError(socket, ErrorOf(e));
          });
}

void TQtSocketLayer::OnConnected(int socket) {
  if (TConnection* c = Find(socket)) c->connected = true;
  Post(socket, FD_CONNECT, 0);
  Post(socket, FD_WRITE, 0);
}

// Works inside the signal and not through Post: ignoreSslErrors must be called before the signal
// returns, or Qt drops the handshake. An allowed fingerprint waives all the errors reported;
// otherwise the reasons are kept for OnError to report.
void TQtSocketLayer::OnSslErrors(int socket, const QList<QSslError>& errors) {
  TConnection* c = Find(socket);
  if (!c) return;
  const QByteArray digest = c->socket->peerCertificate().digest(QCryptographicHash::Sha256);
  const std::string fingerprint =
      digest.isEmpty() ? std::string()
                       : ColonHex(reinterpret_cast<const unsigned char*>(digest.constData()),
                                  static_cast<std::size_t>(digest.size()));
  if (FingerprintAllowed(fingerprint, c->allowed)) {
    c->socket->ignoreSslErrors();
    return;
  }
  QStringList reasons;
  for (const QSslError& e : errors) reasons << e.errorString();
  c->failure = {reasons.join("; ").toStdString(), fingerprint};
}

void TQtSocketLayer::OnEncrypted(int socket) {
  TConnection* c = Find(socket);
  if (!c || !c->tlsPending) return;
  c->tlsPending = false;
  Post(socket, FD_TLS, 0);
}

// Sorts a failure by the connection's stage: a handshake gives FD_TLS, connecting gives FD_CONNECT
// with the code, and an established connection gives FD_CLOSE with it, without waiting for unread
// bytes.
void TQtSocketLayer::OnError(int socket, int error) {
  TConnection* c = Find(socket);
  if (!c) return;
  // A handshake that fails ends in FD_TLS, not in a close the session would take for the server's.
  if (c->tlsPending) {
    c->tlsPending = false;
    if (c->failure.reason.empty()) c->failure.reason = c->socket->errorString().toStdString();
    // Only a refused certificate leaves a fingerprint, which tells an untrusted peer from a
    // handshake that failed otherwise.
    Post(socket, FD_TLS, c->failure.fingerprint.empty() ? TLS_FAILED : TLS_UNTRUSTED);
    return;
  }
  if (!c->connected) {
    Post(socket, FD_CONNECT, error);
    return;
  }
  c->peerClosed = true;
  PostClose(socket, error);
}

void TQtSocketLayer::OnPeerClosed(int socket) {
  TConnection* c = Find(socket);
  if (!c) return;
  if (c->tlsPending) {
    OnError(socket, WSAENOTCONN);
    return;
  }
  c->peerClosed = true;
  // With bytes still unread the close waits: Recv posts it after the last one.
  if (c->socket->bytesAvailable() == 0) PostClose(socket, 0);
}

// However often readyRead fires before delivery, one FD_READ is queued. Deliver clears the flag
// before calling the sink, so a Recv made there can post the next.
void TQtSocketLayer::PostRead(int socket) {
  TConnection* c = Find(socket);
  if (!c || c->readPosted) return;
  c->readPosted = true;
  Post(socket, FD_READ, 0);
}

// closeSent is never reset, so an error followed by disconnected yields a single FD_CLOSE.
void TQtSocketLayer::PostClose(int socket, int error) {
  TConnection* c = Find(socket);
  if (!c || c->closeSent) return;
  c->closeSent = true;
  Post(socket, FD_CLOSE, error);
}

void TQtSocketLayer::Post(int socket, long event, int error) {
  Notify([this, socket, event, error] { Deliver(socket, event, error); });
}

void TQtSocketLayer::Notify(std::function<void()> notification) {
  // The probe is asked when the queued call runs, not when it is posted, because a pump may begin
  // or end in between. Queuing also keeps sinks out of Qt's socket signals, so a sink may close
  // the socket it is told about.
  QMetaObject::invokeMethod(
      this,
      [this, notification = std::move(notification)] {
        if (probe_ && probe_->Holding()) probe_->Hold(notification);
        else notification();
      },
      Qt::QueuedConnection);
}

void TQtSocketLayer::Deliver(int socket, long event, int error) {
  TConnection* c = Find(socket);
  if (!c) return;
  if (event == FD_READ) c->readPosted = false;
  // FD_TLS ignores the mask. The call comes last because the sink may close the socket, which
  // leaves c dangling.
  if (c->sink && ((c->events & event) || event == FD_TLS)) c->sink->WmAsync(static_cast<unsigned int>(socket), MakeSocketInfo(event, error));
}

void TQtSocketLayer::LookedUp(TSocketSink& sink, unsigned int task, THostEntry& entry,
                              const QHostInfo& info) {
  // Asked here before entry is written and again at delivery, since a cancel can come in between.
  if (cancelled_.erase(task)) return;
  entry.name = info.hostName().toStdString();
  entry.addresses.clear();
  for (const QHostAddress& a : info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) entry.addresses.push_back(a.toIPv4Address());
  int error = 0;
  // A host with only IPv6 addresses leaves the list empty and counts as not found.
  if (info.error() == QHostInfo::UnknownError) error = LOOKUP_FAILED;
  else if (entry.addresses.empty()) error = LOOKUP_NOT_FOUND;
  // Posted, so that even an answer Qt has at hand arrives as a message of its own.
  Notify([this, &sink, task, error] {
    if (!cancelled_.erase(task)) sink.WmGetHost(task, MakeSocketInfo(0, error));
  });
}
