#pragma once
// Constants of the platform layer: message-box button sets and results, screen-metric indices,
// cursor numbers; the socket events and error codes come from the mail exchange's socket
// interface. The numbers the shell relies on (results 6 and 7) are the ones it names.

#include "net/socketconst.h"

// Message-box button sets.
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_YESNOCANCEL = 3;

// Results of message boxes, dialogs and file dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
/// A file dialog whose chosen name cannot be used (it does not fit the caller's field).
constexpr int IDFILEERROR = -1;

/// Caption of a message box that is given none.
constexpr const char* DEFAULT_BOX_CAPTION = "orvel";

// Indices of GetSystemMetrics.
constexpr int SM_CXFULLSCREEN = 0;  // client width of a maximised window
constexpr int SM_CYFULLSCREEN = 1;  // client height of a maximised window
constexpr int SM_CYCAPTION = 2;     // height of a window caption
constexpr int SM_CXFRAME = 3;       // width of a sizing frame
constexpr int SM_CYFRAME = 4;       // height of a sizing frame

/// Frame size used when the style reports none.
constexpr int FALLBACK_FRAME = 4;

// Cursors that are not the shell's own resources; negative so they never meet a resource number.
constexpr int IDC_ARROW = -1;
constexpr int IDC_WAIT = -2;

/// A run step runs at least this long before a waiting message ends it, so that a stream of
/// input (a mouse moved across a window) still lets moments run.
constexpr int PEEK_LEAST_SLICE_MS = 5;
/// How often a run step lets the loop repaint and take in what has arrived.
constexpr int PEEK_PUMP_MS = 10;
/// The longest sleep of a wait for a message before it looks again.
constexpr int PEEK_WAIT_STEP_MS = 2;

// Styles of an edit control in a record dialog.
constexpr int EDIT_PLAIN = 0;
constexpr int EDIT_READONLY = 1;
constexpr int EDIT_PASSWORD = 2;

// Keys held during a mouse event, as the mouse handlers of drawn windows receive them.
constexpr unsigned int MK_SHIFT = 0x0004;
constexpr unsigned int MK_CONTROL = 0x0008;
