#pragma once
// The socket layer of orvel-sim: POSIX sockets (and OpenSSL for TLS) driven by one loop that
// blocks the run while a session goes on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "net/socketlayer.h"
#include "net/socketnotes.h"

struct TTlsChannel;

/// Lookups and TLS handshakes block in the call that starts them and report as the interface
/// says, by notifications; everything else waits in Run. Notifications are delivered only
/// inside Run, one at a time, never from inside another call.
class TBlockingSocketLayer : public TSocketLayer {
 public:
  TBlockingSocketLayer();
  ~TBlockingSocketLayer() override;
  TBlockingSocketLayer(const TBlockingSocketLayer&) = delete;
  TBlockingSocketLayer& operator=(const TBlockingSocketLayer&) = delete;

  /// Delivers notifications until `done` holds (true) or nothing happens for `quietMs` (false).
  bool Run(const std::function<bool()>& done, int quietMs);

  unsigned int AsyncGetHostByName(TSocketSink& sink, const std::string& host, THostEntry& entry) override;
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
  int GetLastError() const override { return lastError; }

 private:
  struct TConnection : TSocketStream {
    int fd = -1;
    bool connecting = false;
    bool connected = false;
    std::unique_ptr<TTlsChannel> tls;
    TTlsFailure failure;
  };

  TConnection* Find(int socket);
  int Fail(int error);
  bool WaitForEvents(int quietMs);
  void FinishConnect(int socket, TConnection& c);
  void Fill(int socket, TConnection& c);
  bool WaitFor(int fd, short events, int ms);

  std::map<int, TConnection> connections;
  TSocketNotes notes;
  int nextSocket = 1;
  unsigned int nextTask = 1;
  int lastError = 0;
};
