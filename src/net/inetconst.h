#pragma once
// Numbers of the mail exchange: the session's states, its buffer sizes and timers, the border
// sides in the order they are served, and the limits of what arrives.
#include <cstddef>

// States of the session. The numbers are part of its reports ("SERVER [%i]...").
constexpr signed char INET_IDLE = 0;
constexpr signed char POP_LOOKUP = 1;
constexpr signed char POP_CONNECT = 2;
constexpr signed char POP_USER = 3;
constexpr signed char POP_PASS = 4;
constexpr signed char POP_STAT = 5;
constexpr signed char POP_RETR = 6;
constexpr signed char POP_DELE = 7;
constexpr signed char POP_QUIT = 8;
constexpr signed char SMTP_LOOKUP = 10;
constexpr signed char SMTP_CONNECT = 11;
constexpr signed char SMTP_HELO = 12;
constexpr signed char SMTP_MAIL = 13;
constexpr signed char SMTP_RCPT = 14;
constexpr signed char SMTP_DATA = 15;
constexpr signed char SMTP_LETTER = 16;
constexpr signed char SMTP_QUIT = 17;
/// Waiting for the reply to STARTTLS, then for the handshake; a number the others leave free.
constexpr signed char SMTP_STARTTLS = 18;
constexpr signed char INET_COMPLETE = 19;
constexpr signed char INET_ERROR = 20;
constexpr signed char INET_BREAK = 21;

/// Bytes asked of one receive.
constexpr int RECV_CHUNK = 256;
/// Received text without a line end that the session holds at most.
constexpr std::size_t PENDING_LIMIT = 512;
/// Held text longer than this without a line end is handed on in pieces...
constexpr std::size_t LONG_PENDING = 100;
/// ...of this many characters, each marked with ">".
constexpr std::size_t LONG_PIECE = 101;

// Timers the session asks its host for.
/// Hides the exchange status window.
constexpr unsigned int TIMER_WINDOW_CLOSE_ID = 2;
/// Ends a session whose server has gone quiet.
constexpr unsigned int TIMER_WATCHDOG_ID = 4;
constexpr unsigned int IDLE_CLOSE_MS = 5000;
constexpr unsigned int ERROR_CLOSE_MS = 10000;
constexpr unsigned int BREAK_CLOSE_MS = 5000;
/// A server that says nothing for this long ends the session.
constexpr unsigned int WATCHDOG_MS = 60000;

// Ports used when neither the server field nor the service table gives one.
constexpr int POP3_PORT = 110;
constexpr int POP3S_PORT = 995;
constexpr int SMTP_PORT = 25;

/// Border sides in the order their out-files are served: north, south, east, west.
constexpr int BORDER_SIDES = 4;
constexpr int SIDE_NORTH = 0;
constexpr int SIDE_SOUTH = 1;
constexpr int SIDE_EAST = 2;
constexpr int SIDE_WEST = 3;

/// Characters of one piece when border files are read for mail (a line feed counts as one).
constexpr std::size_t FILE_PIECE = 51;
/// An out-file holds organisms when it has at least this many characters.
constexpr std::size_t OUTFILE_LEAST = 51;
/// Message-IDs of bug mail remembered, so that a message sent twice is taken once.
constexpr std::size_t REMEMBERED_MESSAGES = 1000;
/// The Message-ID every bug mail carried before each got its own; never taken as a repeat.
constexpr const char* SHARED_MESSAGE_ID = "<10101.BUGS.10101>";
