#pragma once
// The text of the help box: a greeting and a short guide.

/// "Welcome to orvel 0.60" and then what the windows show, what the mouse does in each, and the
/// files of the base directory.
extern const char* const HELP_TEXT;
