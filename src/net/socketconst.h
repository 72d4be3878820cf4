#pragma once
// Socket events, results and error codes of the socket layer the mail exchange runs on. The
// numbers are the ones the session's reports name (WSAEWOULDBLOCK 10035, lookup error 11004).

// Socket events, in the low word of a notification's info.
constexpr long FD_READ = 1;
constexpr long FD_WRITE = 2;
constexpr long FD_CONNECT = 16;
constexpr long FD_CLOSE = 32;
constexpr long FD_ALL = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
/// The TLS handshake that StartTls began has ended; not asked for, always notified.
constexpr long FD_TLS = 1024;

// Socket results and error codes (high word of a notification's info, or GetLastError).
constexpr int INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
// Host lookup errors; named apart from the resolver's own macros.
constexpr int LOOKUP_FAILED = 11002;
constexpr int LOOKUP_NOT_FOUND = 11004;
// How a TLS handshake failed (error code of FD_TLS).
constexpr int TLS_UNTRUSTED = 12001;  // the server's certificate does not verify and is not allowed
constexpr int TLS_FAILED = 12002;     // no secure channel for any other reason

// Socket shutdown directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

/// Packs a socket event and an error code into a notification's info.
constexpr long MakeSocketInfo(long event, int error) { return (static_cast<long>(error) << 16) | event; }
/// The event (low word) of a notification's info.
constexpr long SocketEvent(long info) { return info & 0xFFFF; }
/// The error code (high word) of a notification's info.
constexpr int SocketError(long info) { return static_cast<int>((info >> 16) & 0xFFFF); }
