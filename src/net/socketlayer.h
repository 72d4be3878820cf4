#pragma once
// Asynchronous host lookup and non-blocking stream sockets with notification by message.

#include <cstdint>
#include <string>
#include <vector>

class TSocketSink;

/// Why a TLS handshake failed.
struct TTlsFailure {
  std::string reason;
  /// SHA-256 of the certificate the server showed, upper-case hex in colon-separated pairs;
  /// empty when it showed none.
  std::string fingerprint;
};

/// The result of a host lookup; filled by the layer before the lookup's notification.
struct THostEntry {
  std::string name;
  /// IPv4 addresses in host byte order, e.g. 0x7F000001 for 127.0.0.1.
  std::vector<std::uint32_t> addresses;
};

/// Stream sockets that never block. Socket handles are small positive numbers. Every call that
/// fails returns SOCKET_ERROR (or INVALID_SOCKET, or 0 for a lookup) and leaves its code for
/// GetLastError. Readiness is notified, as with level-triggered events: FD_READ is posted again
/// after a Recv that leaves data unread; FD_CLOSE comes only after all received data has been
/// read. TQtSocketLayer is the real one of the app, the
/// blocking one of orvel-sim is the headless one, TScriptedSocketLayer the one for tests.
class TSocketLayer {
 public:
  virtual ~TSocketLayer() = default;
  /// Starts looking up `host`; `entry` (owned by the caller) receives the result and must live
  /// until `sink` has been notified. Returns the lookup's handle, or 0 when it cannot start.
  virtual unsigned int AsyncGetHostByName(TSocketSink& sink, const std::string& host,
                                          THostEntry& entry) = 0;
  /// Gives up lookup `task`: its entry is not written and no notification of it arrives.
  virtual void CancelAsyncRequest(unsigned int task) = 0;
  /// A new stream socket, or INVALID_SOCKET.
  virtual int Socket() = 0;
  /// Asks for the notifications `events` (FD_ bits) of `socket` to be sent to `sink`.
  /// Returns 0 or SOCKET_ERROR.
  virtual int AsyncSelect(int socket, TSocketSink& sink, long events) = 0;
  /// The TCP port of service `name` (e.g. "pop3"), or 0 when the service is unknown.
  virtual int GetServByName(const std::string& name) = 0;
  /// Starts connecting to `address` (host byte order) and `port`. Returns SOCKET_ERROR with
  /// WSAEWOULDBLOCK when the connection is under way: FD_CONNECT tells how it ended, and FD_WRITE
  /// follows a connection that succeeded.
  virtual int Connect(int socket, std::uint32_t address, int port) = 0;
  /// Up to `size` received bytes into `buffer`: their number, 0 when the peer has closed and
  /// everything was read, or SOCKET_ERROR (WSAEWOULDBLOCK when nothing has arrived yet).
  virtual int Recv(int socket, char* buffer, int size) = 0;
  /// Sends `size` bytes. Returns the number accepted or SOCKET_ERROR (WSAEWOULDBLOCK when none
  /// can be taken now; FD_WRITE then tells when they can).
  virtual int Send(int socket, const char* data, int size) = 0;
  /// Shuts `socket` down for receiving (SD_RECEIVE), sending (SD_SEND) or both (SD_BOTH).
  virtual int Shutdown(int socket, int how) = 0;
  /// Closes `socket`; no notification of it arrives afterwards.
  virtual int CloseSocket(int socket) = 0;
  /// Starts TLS as a client on the connected `socket`, the server's certificate checked against
  /// the system's trusted authorities for the name `peerName`. A certificate that does not
  /// verify is accepted when its fingerprint (as TTlsFailure has it, compared without regard to
  /// case and colons) is one of `allowed`. Returns 0 or SOCKET_ERROR; FD_TLS tells how the
  /// handshake ended (0, TLS_UNTRUSTED or TLS_FAILED), and no data flows before it.
  virtual int StartTls(int socket, const std::string& peerName, const std::vector<std::string>& allowed) = 0;
  /// Why the last handshake on `socket` failed; empty fields when it did not.
  virtual TTlsFailure TlsFailure(int socket) const = 0;
  /// The error code of the last call that failed.
  virtual int GetLastError() const = 0;
};
