#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/socketlayer.h"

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
  /// The next Recv on `socket` fails.
  void FailNextRecv(int socket);
  /// Called with every text the client sends, after it is recorded; a test server replies from it.
  void OnSend(std::function<void(int socket, const std::string& data)> server);

  // Delivery.
  /// Delivers the oldest waiting notification; false when none waits.
  bool DeliverNext();
  /// Delivers notifications, those they cause included, until none waits or `limit` were
  /// delivered; returns how many were.
  int DeliverAll(int limit = 10000);
  std::size_t Pending() const { return queue_.size(); }

  // What the client did.
  /// Everything sent on `socket`, in order, also after it was closed.
  std::string Sent(int socket) const;
  /// The client's calls in order, e.g. "socket 1", "connect 1 10.0.0.1:110", "shutdown 1 1".
  const std::vector<std::string>& Calls() const { return calls_; }
  /// The handle of the socket made last, 0 when none was.
  int LastSocket() const { return nextSocket_ - 1; }
  bool IsOpen(int socket) const { return connections_.count(socket) != 0; }

  unsigned int AsyncGetHostByName(TSocketSink& sink, const std::string& host,
                                  THostEntry& entry) override;
  int Socket() override;
  int AsyncSelect(int socket, TSocketSink& sink, long events) override;
  int GetServByName(const std::string& name) override;
  int Connect(int socket, std::uint32_t address, int port) override;
  int Recv(int socket, char* buffer, int size) override;
  int Send(int socket, const char* data, int size) override;
  int Shutdown(int socket, int how) override;
  int CloseSocket(int socket) override;
  int GetLastError() const override { return lastError_; }

 private:
  struct TConnection {
    TSocketSink* sink = nullptr;
    long events = 0;
    std::string inbound;
    std::string sent;
    bool connected = false;
    bool peerClosed = false;
    bool closeQueued = false;
    bool readQueued = false;
    bool sendBlocked = false;
    bool recvFails = false;
  };
  struct TNote {
    TSocketSink* sink;  // set for lookups; sockets look theirs up at delivery
    unsigned int handle;
    long info;
  };

  TConnection* Find(int socket);
  int Fail(int error);
  void Queue(int socket, long event, int error);
  void QueueRead(int socket);
  void QueueCloseIfDrained(int socket);
  void Deliver(const TNote& note);

  std::map<std::string, std::uint32_t> hosts_;
  std::map<std::string, int> lookupErrors_;
  std::map<std::string, int> services_;
  bool refuseLookup_ = false;
  bool failSocket_ = false;
  bool failSelect_ = false;
  int connectError_ = 0;
  int connectLater_ = 0;
  std::function<void(int, const std::string&)> server_;
  std::map<int, TConnection> connections_;
  std::map<int, std::string> closedSent_;
  std::deque<TNote> queue_;
  std::vector<std::string> calls_;
  int nextSocket_ = 1;
  unsigned int nextTask_ = 1;
  int lastError_ = 0;
};
