/*
 * Plays network and servers in memory: script calls arm failures or fill tables, and the client's
 * calls consume them and queue notifications in notes_. Nothing reaches a sink until DeliverNext
 * or DeliverAll runs, so a test decides when the client learns of an outcome. The state of open
 * sockets sits in connections_, keyed by handle. Callbacks set through OnSend and OnConnect run
 * inside Send and Connect, and data they feed in joins the same queue.
 */
#include "net/scriptedsocketlayer.h"

#include <algorithm>
#include <cstring>

#include "net/fingerprint.h"
#include "net/socketconst.h"
#include "net/socketsink.h"

namespace {

std::string DottedQuad(std::uint32_t a) {
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
         std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
}

}  // namespace

void TScriptedSocketLayer::AddHost(const std::string& name, std::uint32_t address) {
  hosts_[name] = address;
}

void TScriptedSocketLayer::FailLookup(const std::string& name, int error) { lookupErrors_[name] = error; }

void TScriptedSocketLayer::RefuseNextLookup() { refuseLookup_ = true; }

void TScriptedSocketLayer::AddService(const std::string& name, int port) { services_[name] = port; }

void TScriptedSocketLayer::FailNextSocket() { failSocket_ = true; }

void TScriptedSocketLayer::FailNextSelect() { failSelect_ = true; }

// Both values wait for the next Connect on an open socket, which clears them together. A nonzero
// `later` with `error` 0 also takes the delayed path.
void TScriptedSocketLayer::FailNextConnect(int error, int later) {
  connectError_ = error;
  connectLater_ = later;
}

void TScriptedSocketLayer::ServerSends(int socket, const std::string& data) {
  TConnection* c = Find(socket);
  if (!c) return;
  c->inbound += data;
  notes_.Read(socket, *c);
}

// Unread bytes hold FD_CLOSE back: CloseIfDrained queues it now only if inbound is empty,
// otherwise the Recv that empties it does.
void TScriptedSocketLayer::ServerCloses(int socket) {
  TConnection* c = Find(socket);
  if (!c) return;
  c->peerClosed = true;
  notes_.CloseIfDrained(socket, *c);
}

void TScriptedSocketLayer::BlockSends(int socket, bool blocked) {
  TConnection* c = Find(socket);
  if (!c) return;
  const bool unblocked = c->sendBlocked && !blocked;
  c->sendBlocked = blocked;
  if (unblocked) notes_.Event(socket, FD_WRITE, 0);
}

// A negative count removes the limit, since Send applies one only while room >= 0.
void TScriptedSocketLayer::RoomForSends(int socket, int bytes) {
  if (TConnection* c = Find(socket)) c->room = bytes;
}

void TScriptedSocketLayer::FailNextRecv(int socket) {
  if (TConnection* c = Find(socket)) c->recvFails = true;
}

void TScriptedSocketLayer::ShowUntrustedCertificate(int socket, const std::string& reason,
                                                    const std::string& fingerprint) {
  if (TConnection* c = Find(socket)) {
    c->tlsError = TLS_UNTRUSTED;
    c->certificate = {reason, fingerprint};
  }
}

void TScriptedSocketLayer::FailTls(int socket, const std::string& reason) {
  if (TConnection* c = Find(socket)) {
    c->tlsError = TLS_FAILED;
    c->certificate = {reason, ""};
  }
}

bool TScriptedSocketLayer::IsSecure(int socket) const {
  const auto it = connections_.find(socket);
  return it != connections_.end() && it->second.secure;
}

void TScriptedSocketLayer::OnSend(std::function<void(int, const std::string&)> server) {
  server_ = std::move(server);
}

void TScriptedSocketLayer::OnConnect(std::function<void(int, std::uint32_t, int)> server) {
  connectServer_ = std::move(server);
}

// Looks the stream up at delivery, so a notification whose socket has closed meanwhile is dropped
// yet still returns true.
bool TScriptedSocketLayer::DeliverNext() {
  return notes_.DeliverNext([this](int socket) -> TSocketStream* { return Find(socket); });
}

// The limit stops a test whose notifications keep causing new ones; dropped notifications count
// towards it as well.
int TScriptedSocketLayer::DeliverAll(int limit) {
  int delivered = 0;
  while (delivered < limit && DeliverNext()) ++delivered;
  return delivered;
}

std::string TScriptedSocketLayer::Sent(int socket) const {
  if (const auto open = connections_.find(socket); open != connections_.end()) return open->second.sent;
  const auto closed = closedSent_.find(socket);
  return closed != closedSent_.end() ? closed->second : std::string();
}

unsigned int TScriptedSocketLayer::AsyncGetHostByName(TSocketSink& sink, const std::string& host,
                                                      THostEntry& entry) {
  calls_.push_back("lookup " + host);
  if (refuseLookup_) {
    refuseLookup_ = false;
    return 0;
  }
  const unsigned int task = nextTask_++;
  int error = LOOKUP_NOT_FOUND;
  THostEntry result{host, {}};
  // A scripted error wins over an address added for the same name.
  if (const auto failed = lookupErrors_.find(host); failed != lookupErrors_.end()) {
    error = failed->second;
  } else if (const auto known = hosts_.find(host); known != hosts_.end()) {
    result.addresses.push_back(known->second);
    error = 0;
  }
  // The caller's entry stays untouched until delivery; a failed lookup then writes the name with
  // no addresses.
  notes_.Lookup(sink, task, error, &entry, result);
  return task;
}

void TScriptedSocketLayer::CancelAsyncRequest(unsigned int task) {
  calls_.push_back("cancel " + std::to_string(task));
  notes_.CancelLookup(task);
}

int TScriptedSocketLayer::Socket() {
  if (failSocket_) {
    failSocket_ = false;
    lastError_ = WSAENETDOWN;
    return INVALID_SOCKET;
  }
  const int socket = nextSocket_++;
  connections_[socket] = TConnection{};
  calls_.push_back("socket " + std::to_string(socket));
  return socket;
}

int TScriptedSocketLayer::AsyncSelect(int socket, TSocketSink& sink, long events) {
  calls_.push_back("select " + std::to_string(socket) + " " + std::to_string(events));
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (failSelect_) {
    failSelect_ = false;
    return Fail(WSAENETDOWN);
  }
  // Delivery reads these two fields, so a new selection also governs notifications already queued.
  c->sink = &sink;
  c->events = events;
  return 0;
}

int TScriptedSocketLayer::GetServByName(const std::string& name) {
  const auto it = services_.find(name);
  return it != services_.end() ? it->second : 0;
}

int TScriptedSocketLayer::Connect(int socket, std::uint32_t address, int port) {
  calls_.push_back("connect " + std::to_string(socket) + " " + DottedQuad(address) + ":" +
                   std::to_string(port));
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  const int error = connectError_;
  const int later = connectLater_;
  connectError_ = connectLater_ = 0;
  if (error != 0 && error != WSAEWOULDBLOCK) return Fail(error);
  // With `later` 10061 the client gets FD_CONNECT carrying 10061, and the socket stays
  // unconnected, so Send answers WSAENOTCONN.
  notes_.Event(socket, FD_CONNECT, later);
  if (later == 0) {
    c->connected = true;
    // Queued ahead of the callback, so a greeting sent from it is notified after FD_CONNECT and
    // FD_WRITE.
    notes_.Event(socket, FD_WRITE, 0);
    if (connectServer_) connectServer_(socket, address, port);
  }
  return Fail(WSAEWOULDBLOCK);
}

int TScriptedSocketLayer::Recv(int socket, char* buffer, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  // Leaves inbound alone, so the next Recv can still get the bytes.
  if (c->recvFails) {
    c->recvFails = false;
    return Fail(WSAENETDOWN);
  }
  if (c->readsHeld) return Fail(WSAEWOULDBLOCK);
  const int got = notes_.Take(socket, *c, buffer, size);
  return got < 0 ? Fail(WSAEWOULDBLOCK) : got;
}

int TScriptedSocketLayer::Send(int socket, const char* data, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected || c->peerClosed) return Fail(WSAENOTCONN);
  if (c->sendBlocked) return Fail(WSAEWOULDBLOCK);
  // With room 5, a send of 8 takes 5, then room returns to -1 and sendBlocked is set, so the next
  // send gets WSAEWOULDBLOCK until BlockSends(socket, false) lifts it. Room 0 blocks at once,
  // taking nothing.
  if (c->room >= 0) {
    size = std::min(size, c->room);
    c->room -= size;
    if (c->room == 0) {
      c->room = -1;
      c->sendBlocked = true;
    }
    if (size == 0) return Fail(WSAEWOULDBLOCK);
  }
  const std::string text(data, static_cast<std::size_t>(size));
  c->sent += text;
  // Comes after the last use of `c`: a callback that closes the socket erases the entry it points
  // to.
  if (server_) server_(socket, text);
  return size;
}

int TScriptedSocketLayer::Shutdown(int socket, int how) {
  calls_.push_back("shutdown " + std::to_string(socket) + " " + std::to_string(how));
  return Find(socket) ? 0 : Fail(WSAENOTSOCK);
}

int TScriptedSocketLayer::CloseSocket(int socket) {
  calls_.push_back("close " + std::to_string(socket));
  if (!Find(socket)) return Fail(WSAENOTSOCK);
  // What was sent stays readable for the test; the socket itself is gone.
  closedSent_[socket] = connections_[socket].sent;
  // Queued notifications of this socket stay in notes_ and are dropped at delivery. Handles count
  // upward without reuse, so they cannot reach a newer socket.
  connections_.erase(socket);
  return 0;
}

int TScriptedSocketLayer::StartTls(int socket, const std::string& peerName,
                                   const std::vector<std::string>& allowed) {
  calls_.push_back("tls " + std::to_string(socket) + " " + peerName);
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected) return Fail(WSAENOTCONN);
  int error = c->tlsError;
  // The outcome is settled here, although the client learns it from FD_TLS. An allowed fingerprint
  // cancels TLS_UNTRUSTED but not TLS_FAILED.
  if (error == TLS_UNTRUSTED && FingerprintAllowed(c->certificate.fingerprint, allowed)) error = 0;
  c->failure = error ? c->certificate : TTlsFailure{};
  c->secure = error == 0;
  // Holds back both Recv and new FD_READ notifications until FD_TLS is delivered, whichever way
  // the handshake ended.
  c->readsHeld = true;
  notes_.Event(socket, FD_TLS, error);
  return 0;
}

TTlsFailure TScriptedSocketLayer::TlsFailure(int socket) const {
  const auto it = connections_.find(socket);
  return it != connections_.end() ? it->second.failure : TTlsFailure{};
}

// The pointer stays valid while other sockets come and go, as std::map keeps its nodes in place,
// but not past CloseSocket on this one.
TScriptedSocketLayer::TConnection* TScriptedSocketLayer::Find(int socket) {
  const auto it = connections_.find(socket);
  return it != connections_.end() ? &it->second : nullptr;
}

int TScriptedSocketLayer::Fail(int error) {
  lastError_ = error;
  return SOCKET_ERROR;
}

