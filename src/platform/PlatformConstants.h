#pragma once

// Constants of the platform layer: message-box button sets and results, screen-metric indices,
// cursor numbers, socket events and socket error codes. The numbers the shell relies on
// (results 6 and 7, the socket events and error codes) are the ones it names.

#include <cstdint>

namespace orvel::platform {

// Message-box button sets.
inline constexpr int MB_OK = 0;
inline constexpr int MB_OKCANCEL = 1;
inline constexpr int MB_YESNOCANCEL = 3;

// Results of message boxes, dialogs and file dialogs.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
/// A file dialog whose chosen name cannot be used (it does not fit the caller's field).
inline constexpr int IDFILEERROR = -1;

/// Caption of a message box that is given none.
inline constexpr const char* DEFAULT_BOX_CAPTION = "orvel";

// Indices of GetSystemMetrics.
inline constexpr int SM_CXFULLSCREEN = 0;  // client width of a maximised window
inline constexpr int SM_CYFULLSCREEN = 1;  // client height of a maximised window
inline constexpr int SM_CYCAPTION = 2;     // height of a window caption
inline constexpr int SM_CXFRAME = 3;       // width of a sizing frame
inline constexpr int SM_CYFRAME = 4;       // height of a sizing frame

// Frame size used when the style reports none.
inline constexpr int FALLBACK_FRAME = 4;

// Cursors that are not the shell's own resources; negative so they never meet a resource number.
inline constexpr int IDC_ARROW = -1;
inline constexpr int IDC_WAIT = -2;

/// How long a run step may go on before PeekMessage reports a waiting message anyway.
inline constexpr int PEEK_SLICE_MS = 20;

// Socket events, in the low word of a notification's info.
inline constexpr long FD_READ = 1;
inline constexpr long FD_WRITE = 2;
inline constexpr long FD_CONNECT = 16;
inline constexpr long FD_CLOSE = 32;
inline constexpr long FD_ALL = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

// Socket results and error codes (high word of a notification's info, or GetLastError).
inline constexpr int INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int HOST_LOOKUP_FAILED = 11002;
inline constexpr int HOST_NOT_FOUND = 11004;

// Socket shutdown directions.
inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

/// Packs a socket event and an error code into a notification's info.
constexpr long MakeSocketInfo(long event, int error) { return (static_cast<long>(error) << 16) | event; }
/// The event (low word) of a notification's info.
constexpr long SocketEvent(long info) { return info & 0xFFFF; }
/// The error code (high word) of a notification's info.
constexpr int SocketError(long info) { return static_cast<int>((info >> 16) & 0xFFFF); }

}  // namespace orvel::platform
