/*
 * Offers a Winsock-style notifying socket interface over non-blocking POSIX sockets, with TLS
 * through OpenSSL when it is built in. Operations post their outcomes to notes, and Run delivers
 * these one at a time, polling the descriptors only when none is waiting. Callers hold socket
 * numbers that key the connections map, and each call looks its number up again. The order is
 * Socket, AsyncSelect, Connect, then StartTls if wanted, then Send and Recv. Name lookups, sends
 * and handshakes block the calling thread, although lookups and handshakes still report through
 * notes.
 */
#include "blockingsockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "net/fingerprint.h"
#include "net/socketconst.h"
#include "net/socketsink.h"

#ifdef ORVEL_HAVE_OPENSSL
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#endif

namespace {

/// Longest a send or a handshake may wait for the other side.
constexpr int TRANSFER_WAIT_MS = 60000;
constexpr std::size_t FILL_CHUNK = 16384;

// Translates errno values into the Winsock codes callers expect; whatever is not listed becomes
// WSAENETDOWN.
int ErrorOf(int error) {
  switch (error) {
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case EHOSTUNREACH:
    case ENETUNREACH: return WSAEHOSTUNREACH;
    default: return WSAENETDOWN;
  }
}

int HowOf(int how) {
  if (how == SD_RECEIVE) return SHUT_RD;
  if (how == SD_SEND) return SHUT_WR;
  return SHUT_RDWR;
}

}  // namespace

#ifdef ORVEL_HAVE_OPENSSL
// Owns both OpenSSL objects. The null checks let a channel that StartTls only half built be
// destroyed, and SSL_free leaves the descriptor open for CloseSocket to close.
struct TTlsChannel {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  ~TTlsChannel() {
    if (ssl) SSL_free(ssl);
    if (context) SSL_CTX_free(context);
  }
};

namespace {

// Reports the earliest queued OpenSSL error and discards the rest, so they cannot colour a later
// call. An empty queue gets the fixed sentence.
std::string OpenSslError() {
  const unsigned long code = ERR_get_error();
  if (!code) return "the connection ended during the handshake";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return text;
}

// Returns an empty string both when the peer sent no certificate and when hashing failed; StartTls
// refuses the connection in either case. The get1 call takes a reference, hence the X509_free.
std::string FingerprintOf(SSL* ssl) {
  X509* certificate = SSL_get1_peer_certificate(ssl);
  if (!certificate) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  const bool made = X509_digest(certificate, EVP_sha256(), digest, &size) == 1;
  X509_free(certificate);
  return made ? ColonHex(digest, size) : std::string();
}

bool IsAddressLiteral(const std::string& name) {
  in_addr v4;
  in6_addr v6;
  return inet_pton(AF_INET, name.c_str(), &v4) == 1 || inet_pton(AF_INET6, name.c_str(), &v6) == 1;
}

}  // namespace
#else
struct TTlsChannel {};
#endif

TBlockingSocketLayer::TBlockingSocketLayer() = default;

// CloseSocket erases the entry, so each pass takes the first one afresh until the map is empty.
TBlockingSocketLayer::~TBlockingSocketLayer() {
  while (!connections.empty()) CloseSocket(connections.begin()->first);
}

// Tests done before every delivery, so it can return true with notes still queued. The quiet time
// restarts at each wait: it limits one silence, not the whole run.
bool TBlockingSocketLayer::Run(const std::function<bool()>& done, int quietMs) {
  for (;;) {
    if (done()) return true;
    // The number is resolved at delivery, so a socket closed after its note was posted gives
    // nullptr rather than a dangling pointer.
    if (notes.DeliverNext([this](int socket) -> TSocketStream* { return Find(socket); })) continue;
    if (!WaitForEvents(quietMs)) return false;
  }
}

// True tells Run to look again; false means there was nothing to watch, the time ran out or poll
// failed. With nothing to watch it returns at once, without waiting quietMs.
bool TBlockingSocketLayer::WaitForEvents(int quietMs) {
  std::vector<pollfd> watched;
  std::vector<int> sockets;
  for (auto& [socket, c] : connections) {
#ifdef ORVEL_HAVE_OPENSSL
    // Bytes the TLS library has decrypted already show on no descriptor.
    if (c.tls && c.connected && SSL_pending(c.tls->ssl) > 0) {
      Fill(socket, c);
      return true;
    }
#endif
    short events = 0;
    // A pending connect shows as writable once it succeeds or fails. Connections the peer has
    // closed are left out, since they would stay readable and make every poll return immediately.
    if (c.connecting) events = POLLOUT;
    else if (c.connected && !c.peerClosed) events = POLLIN;
    if (!events) continue;
    watched.push_back({c.fd, events, 0});
    sockets.push_back(socket);
  }
  if (watched.empty()) return false;
  const int ready = ::poll(watched.data(), watched.size(), quietMs);
  // An interrupted poll counts as activity, so Run simply tries again.
  if (ready <= 0) return ready < 0 && errno == EINTR;
  for (std::size_t i = 0; i < watched.size(); ++i) {
    if (!watched[i].revents) continue;
    TConnection* c = Find(sockets[i]);
    if (!c) continue;
    if (c->connecting) FinishConnect(sockets[i], *c);
    else Fill(sockets[i], *c);
  }
  return true;
}

// SO_ERROR holds the result of the background connect: a refusal arrives as FD_CONNECT with
// WSAECONNREFUSED. After a failure both flags are false, so the socket is no longer polled.
void TBlockingSocketLayer::FinishConnect(int socket, TConnection& c) {
  int error = 0;
  socklen_t size = sizeof error;
  getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size);
  c.connecting = false;
  if (error) {
    notes.Event(socket, FD_CONNECT, ErrorOf(error));
    return;
  }
  c.connected = true;
  notes.Event(socket, FD_CONNECT, 0);
  notes.Event(socket, FD_WRITE, 0);
}

// Moves what has arrived into inbound, then posts at most one read note for all of it. With 40000
// bytes waiting on a plain socket it reads 16384, 16384 and 7232, and the short read ends the
// loop. SSL_read returns at most one record, so decrypted bytes can remain; WaitForEvents finds
// those with SSL_pending.
void TBlockingSocketLayer::Fill(int socket, TConnection& c) {
  char chunk[FILL_CHUNK];
  for (;;) {
    long got;
#ifdef ORVEL_HAVE_OPENSSL
    if (c.tls) {
      got = SSL_read(c.tls->ssl, chunk, sizeof chunk);
      if (got <= 0) {
        const int reason = SSL_get_error(c.tls->ssl, static_cast<int>(got));
        // Wanting more I/O only means no full record is ready; any other reason, including an
        // orderly TLS close, ends the connection.
        if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) c.peerClosed = true;
        ERR_clear_error();
        break;
      }
    } else
#endif
    {
      got = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) c.peerClosed = true;
      if (got <= 0) break;
    }
    c.inbound.append(chunk, static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < sizeof chunk) break;
  }
  // Data is announced before the close, so the last bytes can still be read.
  if (!c.inbound.empty()) notes.Read(socket, c);
  notes.CloseIfDrained(socket, c);
}

// getaddrinfo blocks, so entry is already filled on return, but the result still goes through
// notes, under the task number the caller receives here.
unsigned int TBlockingSocketLayer::AsyncGetHostByName(TSocketSink& sink, const std::string& host, THostEntry& entry) {
  const unsigned int task = nextTask++;
  entry = THostEntry{host, {}};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int result = host.empty() ? EAI_NONAME : getaddrinfo(host.c_str(), nullptr, &hints, &found);
  int error = 0;
  if (result == 0) {
    for (addrinfo* a = found; a; a = a->ai_next)
      entry.addresses.push_back(ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr));
    freeaddrinfo(found);
  } else {
    error = result == EAI_NONAME ? LOOKUP_NOT_FOUND : LOOKUP_FAILED;
  }
  if (!error && entry.addresses.empty()) error = LOOKUP_NOT_FOUND;
  notes.Lookup(sink, task, error);
  return task;
}

void TBlockingSocketLayer::CancelAsyncRequest(unsigned int task) { notes.CancelLookup(task); }

int TBlockingSocketLayer::Socket() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    lastError = ErrorOf(errno);
    return INVALID_SOCKET;
  }
  // Numbers come from a counter, not the descriptor, which the system may reuse after a close.
  const int socket = nextSocket++;
  connections[socket].fd = fd;
  return socket;
}

int TBlockingSocketLayer::AsyncSelect(int socket, TSocketSink& sink, long events) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  // Only a pointer is kept, so the sink must outlive any delivery to it.
  c->sink = &sink;
  c->events = events;
  return 0;
}

int TBlockingSocketLayer::GetServByName(const std::string& name) {
  const servent* service = getservbyname(name.c_str(), "tcp");
  return service ? ntohs(static_cast<std::uint16_t>(service->s_port)) : 0;
}

// Returns SOCKET_ERROR even when all goes well: WSAEWOULDBLOCK means FD_CONNECT will follow, while
// any other code is final and posts no note.
int TBlockingSocketLayer::Connect(int socket, std::uint32_t address, int port) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(address);
  if (::connect(c->fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    c->connected = true;
    notes.Event(socket, FD_CONNECT, 0);
    notes.Event(socket, FD_WRITE, 0);
    return Fail(WSAEWOULDBLOCK);
  }
  if (errno != EINPROGRESS) return Fail(ErrorOf(errno));
  c->connecting = true;
  return Fail(WSAEWOULDBLOCK);
}

int TBlockingSocketLayer::Recv(int socket, char* buffer, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  // Buffered bytes are served first, even after the peer has closed; the descriptor is read only
  // when none are left.
  if (c->inbound.empty() && c->connected && !c->peerClosed) Fill(socket, *c);
  const int got = notes.Take(socket, *c, buffer, size);
  return got < 0 ? Fail(WSAEWOULDBLOCK) : got;
}

// Blocks until everything is sent, waiting up to TRANSFER_WAIT_MS at each stall. If 600 of 1000
// bytes go out before a failure it returns 600, and the next call fails with WSAENOTCONN.
int TBlockingSocketLayer::Send(int socket, const char* data, int size) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected || c->peerClosed) return Fail(WSAENOTCONN);
  int done = 0;
  while (done < size) {
#ifdef ORVEL_HAVE_OPENSSL
    if (c->tls) {
      const int wrote = SSL_write(c->tls->ssl, data + done, size - done);
      if (wrote > 0) {
        done += wrote;
        continue;
      }
      const int reason = SSL_get_error(c->tls->ssl, wrote);
      ERR_clear_error();
      // A TLS write may first need to read from the peer, so the wait follows the direction
      // OpenSSL asks for.
      const short wanted = reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
      if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) && WaitFor(c->fd, wanted, TRANSFER_WAIT_MS))
        continue;
      break;
    }
#endif
    // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE that
    // could end the process.
    const long wrote = ::send(c->fd, data + done, static_cast<std::size_t>(size - done), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote > 0) {
      done += static_cast<int>(wrote);
    } else if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(c->fd, POLLOUT, TRANSFER_WAIT_MS))) {
      continue;
    } else {
      break;
    }
  }
  if (done < size) {
    // The other side is gone: the session hears of it as a close.
    c->peerClosed = true;
    notes.CloseIfDrained(socket, *c);
    if (done == 0) return Fail(WSAENOTCONN);
  }
  return done;
}

bool TBlockingSocketLayer::WaitFor(int fd, short events, int ms) {
  pollfd watched{fd, events, 0};
  return ::poll(&watched, 1, ms) > 0;
}

int TBlockingSocketLayer::Shutdown(int socket, int how) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected) return Fail(WSAENOTCONN);
  return ::shutdown(c->fd, HowOf(how)) == 0 ? 0 : Fail(WSAENOTCONN);
}

int TBlockingSocketLayer::CloseSocket(int socket) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  // Copied first, because erasing destroys the connection and its TLS channel before the
  // descriptor is closed.
  const int fd = c->fd;
  connections.erase(socket);
  ::close(fd);
  return 0;
}

// Runs the whole handshake before returning. Once it has begun, a refused or failed handshake
// still returns 0, and the outcome comes as FD_TLS with 0, TLS_FAILED or TLS_UNTRUSTED.
int TBlockingSocketLayer::StartTls(int socket, const std::string& peerName, const std::vector<std::string>& allowed) {
  TConnection* c = Find(socket);
  if (!c) return Fail(WSAENOTSOCK);
  if (!c->connected || c->peerClosed) return Fail(WSAENOTCONN);
#ifdef ORVEL_HAVE_OPENSSL
  c->failure = TTlsFailure{};
  c->tls = std::make_unique<TTlsChannel>();
  TTlsChannel& t = *c->tls;
  t.context = SSL_CTX_new(TLS_client_method());
  if (!t.context) return Fail(WSAENETDOWN);
  SSL_CTX_set_default_verify_paths(t.context);
  // The handshake ends either way; the verdict is taken after it, so a certificate the user
  // allowed can be let through.
  SSL_CTX_set_verify(t.context, SSL_VERIFY_NONE, nullptr);
  // Partial writes let Send advance by what was taken, and a retry may pass a different buffer
  // address.
  SSL_CTX_set_mode(t.context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  t.ssl = SSL_new(t.context);
  SSL_set_fd(t.ssl, c->fd);
  X509_VERIFY_PARAM* check = SSL_get0_param(t.ssl);
  // An address is matched against the certificate's IP entries; only a host name is sent as SNI,
  // which does not allow literal addresses.
  if (IsAddressLiteral(peerName)) {
    X509_VERIFY_PARAM_set1_ip_asc(check, peerName.c_str());
  } else {
    SSL_set_tlsext_host_name(t.ssl, peerName.c_str());
    X509_VERIFY_PARAM_set1_host(check, peerName.c_str(), 0);
  }
  int error = 0;
  for (;;) {
    const int result = SSL_connect(t.ssl);
    if (result == 1) break;
    const int reason = SSL_get_error(t.ssl, result);
    const short wanted = reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
    if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) && WaitFor(c->fd, wanted, TRANSFER_WAIT_MS))
      continue;
    c->failure.reason = OpenSslError();
    error = TLS_FAILED;
    break;
  }
  if (!error) {
    c->failure.fingerprint = FingerprintOf(t.ssl);
    const long verdict = SSL_get_verify_result(t.ssl);
    // Checked before the verdict, because OpenSSL reports X509_V_OK when the peer presented no
    // certificate. Otherwise an allowed fingerprint overrides any bad verdict, a name mismatch
    // included.
    if (c->failure.fingerprint.empty()) {
      c->failure.reason = "the server showed no certificate";
      error = TLS_UNTRUSTED;
    } else if (verdict != X509_V_OK && !FingerprintAllowed(c->failure.fingerprint, allowed)) {
      c->failure.reason = X509_verify_cert_error_string(verdict);
      error = TLS_UNTRUSTED;
    }
  }
  if (!error) c->failure = TTlsFailure{};
  notes.Event(socket, FD_TLS, error);
  return 0;
#else
  (void)peerName;
  (void)allowed;
  c->failure = {"this orvel-sim was built without TLS", ""};
  notes.Event(socket, FD_TLS, TLS_FAILED);
  return 0;
#endif
}

TTlsFailure TBlockingSocketLayer::TlsFailure(int socket) const {
  const auto it = connections.find(socket);
  return it != connections.end() ? it->second.failure : TTlsFailure{};
}

// The pointer is valid only until CloseSocket erases that entry.
TBlockingSocketLayer::TConnection* TBlockingSocketLayer::Find(int socket) {
  const auto it = connections.find(socket);
  return it != connections.end() ? &it->second : nullptr;
}

int TBlockingSocketLayer::Fail(int error) {
  lastError = error;
  return SOCKET_ERROR;
}

