#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/socketlayer.h"

class QHostInfo;
class QSslError;
class QSslSocket;
class TQtMessageProbe;

/// The real socket layer on Qt Network (TLS by Qt's OpenSSL backend). Notifications are posted to the loop of the thread that
/// uses it; sinks and host entries must live until theirs have arrived or the socket is closed.
class TQtSocketLayer : public QObject, public TSocketLayer {
 public:
  /// With the platform's `probe` (which must outlive the layer), a notification that arrives
  /// while a run step pumps the loop waits, as a message, until the step has returned.
  explicit TQtSocketLayer(TQtMessageProbe* probe = nullptr);
  ~TQtSocketLayer() override;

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
  struct TConnection {
    std::unique_ptr<QSslSocket> socket;
    TSocketSink* sink = nullptr;
    long events = 0;
    bool connected = false;
    bool peerClosed = false;
    bool closeSent = false;
    bool readPosted = false;
    bool tlsPending = false;
    std::vector<std::string> allowed;
    TTlsFailure failure;
  };

  TConnection* Find(int socket);
  int Fail(int error);
  void Watch(int socket, QSslSocket& qt);
  void OnSslErrors(int socket, const QList<QSslError>& errors);
  void OnEncrypted(int socket);
  void OnConnected(int socket);
  void OnError(int socket, int error);
  void OnPeerClosed(int socket);
  void PostRead(int socket);
  void PostClose(int socket, int error);
  void Post(int socket, long event, int error);
  void Deliver(int socket, long event, int error);
  /// Runs `notification` as a message of its own, held while a run step pumps the loop.
  void Notify(std::function<void()> notification);
  void LookedUp(TSocketSink& sink, unsigned int task, THostEntry& entry, const QHostInfo& info);

  TQtMessageProbe* probe_;
  std::map<int, TConnection> connections_;
  std::set<unsigned int> cancelled_;
  int nextSocket_ = 1;
  unsigned int nextTask_ = 1;
  int lastError_ = 0;
};
