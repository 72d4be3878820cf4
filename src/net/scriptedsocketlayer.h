#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/socketlayer.h"
#include "net/socketnotes.h"

/// The socket layer for tests. The test plays the servers: it says which hosts and services exist,
/// what each connection receives and when the server closes, and reads what the client sent.
/// Notifications wait in a queue until the test delivers them, in the order they arose.
class TScriptedSocketLayer : public TSocketLayer {
 public:
  // The script.
  /// `name` resolves to `address` (host byte order); other names are not found.
  void AddHost(const std::string& name, std::uint32_t address);
  /// Lookups of `name` end with `error`.
  void FailLookup(const std::string& name, int error);
  /// The next AsyncGetHostByName cannot start (returns 0).
  void RefuseNextLookup();
  /// GetServByName(name) returns `port`; services not added are unknown.
  void AddService(const std::string& name, int port);
  /// The next Socket returns INVALID_SOCKET.
  void FailNextSocket();
  /// The next AsyncSelect fails.
  void FailNextSelect();
  /// The next Connect fails at once with `error`; WSAEWOULDBLOCK makes it fail later instead,
  /// with FD_CONNECT carrying `later` as its error.
  void FailNextConnect(int error, int later = 0);
  /// The server of `socket` sends `data`.
  void ServerSends(int socket, const std::string& data);
  /// The server of `socket` closes; FD_CLOSE follows once the client has read everything.
  void ServerCloses(int socket);
  /// Sends on `socket` would block while `blocked`; unblocking notifies FD_WRITE.
  void BlockSends(int socket, bool blocked);
  /// `socket` takes `bytes` more bytes (a send may take part of its text), then blocks as
  /// BlockSends(socket, true) does.
  void RoomForSends(int socket, int bytes);
  /// The next Recv on `socket` fails.
  void FailNextRecv(int socket);
  /// The server of `socket` shows a certificate that does not verify (`reason`) with
  /// `fingerprint`: StartTls there fails with TLS_UNTRUSTED unless the fingerprint is allowed.
  void ShowUntrustedCertificate(int socket, const std::string& reason, const std::string& fingerprint);
  /// StartTls on `socket` fails with TLS_FAILED and `reason`.
  void FailTls(int socket, const std::string& reason);
  /// Called with every text the client sends, after it is recorded; a test server replies from it.
  void OnSend(std::function<void(int socket, const std::string& data)> server);
  /// Called when the client starts connecting `socket` (after FD_CONNECT is queued), so that a
  /// test server can greet.
  void OnConnect(std::function<void(int socket, std::uint32_t address, int port)> server);

  // Delivery.
  /// Delivers the oldest waiting notification; false when none waits.
  bool DeliverNext();
  /// Delivers notifications, those they cause included, until none waits or `limit` were
  /// delivered; returns how many were.
  int DeliverAll(int limit = 10000);
  std::size_t Pending() const { return notes_.Size(); }

  // What the client did.
  /// Everything sent on `socket`, in order, also after it was closed.
  std::string Sent(int socket) const;
  /// The client's calls in order, e.g. "socket 1", "connect 1 10.0.0.1:110", "shutdown 1 1".
  const std::vector<std::string>& Calls() const { return calls_; }
  /// The handle of the socket made last, 0 when none was.
  int LastSocket() const { return nextSocket_ - 1; }
  bool IsOpen(int socket) const { return connections_.count(socket) != 0; }
  /// True once a handshake on `socket` has succeeded.
  bool IsSecure(int socket) const;

  unsigned int AsyncGetHostByName(TSocketSink& sink, const std::string& host,
                                  THostEntry& entry) override;
  void CancelAsyncRequest(unsigned int task) override;
  int Socket() override;
  int AsyncSelect(int socket, TSocketSink& sink, long events) override;
  int GetServByName(const std::string& name) override;
  int Connect(int socket, std::uint32_t address, int port) override;
  int Recv(int socket, char* buffer, int size) override;
  int Send(int socket, const char* data, int size) override;
  int Shutdown(int socket, int how) override;
  int CloseSocket(int socket) override;
  int StartTls(int socket, const std::string& peerName, const std::vector<std::string>& allowed) override;
  TTlsFailure TlsFailure(int socket) const override;
  int GetLastError() const override { return lastError_; }

 private:
  struct TConnection : TSocketStream {
    std::string sent;
    bool connected = false;
    bool sendBlocked = false;
    int room = -1;  // bytes sends may take before they block; -1 without limit
    bool recvFails = false;
    bool secure = false;
    int tlsError = 0;         // how the next handshake ends
    TTlsFailure certificate;  // what the server shows
    TTlsFailure failure;      // what the last handshake left
  };

  TConnection* Find(int socket);
  int Fail(int error);

  std::map<std::string, std::uint32_t> hosts_;
  std::map<std::string, int> lookupErrors_;
  std::map<std::string, int> services_;
  bool refuseLookup_ = false;
  bool failSocket_ = false;
  bool failSelect_ = false;
  int connectError_ = 0;
  int connectLater_ = 0;
  std::function<void(int, const std::string&)> server_;
  std::function<void(int, std::uint32_t, int)> connectServer_;
  std::map<int, TConnection> connections_;
  std::map<int, std::string> closedSent_;
  TSocketNotes notes_;
  std::vector<std::string> calls_;
  int nextSocket_ = 1;
  unsigned int nextTask_ = 1;
  int lastError_ = 0;
};
