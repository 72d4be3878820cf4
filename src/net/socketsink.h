#pragma once

/// Receives the notifications of a TSocketLayer. They always arrive as messages of the loop,
/// never from inside a call to the layer.
class TSocketSink {
 public:
  virtual ~TSocketSink() = default;
  /// The host lookup `task` has ended; SocketError(info) is 0 on success, else LOOKUP_NOT_FOUND
  /// or LOOKUP_FAILED. On success the lookup's entry holds at least one address.
  virtual void WmGetHost(unsigned int task, long info) = 0;
  /// An event on `socket`: SocketEvent(info) is FD_CONNECT, FD_READ, FD_WRITE or FD_CLOSE,
  /// SocketError(info) its error code (a failed connection: FD_CONNECT with WSAECONNREFUSED,
  /// WSAETIMEDOUT, WSAEHOSTUNREACH or WSAENETDOWN).
  virtual void WmAsync(unsigned int socket, long info) = 0;
};
