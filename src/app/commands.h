#pragma once
// The tool bar's buttons: their groups, order and hint texts.
#include <span>

/// Button groups of the tool bar, left to right.
enum class TCommandGroup { Run, Settings, Windows, Insert, Tools };

/// One button of the tool bar.
struct TCommandInfo {
  int id;               ///< command number, also the glyph's number
  TCommandGroup group;  ///< run and insert groups are exclusive
  const char* hint;     ///< shown in the status bar while the pointer is on the button
  bool built;           ///< false: its command comes with a later part of the shell; shown disabled
};

/// The 24 buttons in tool-bar order.
std::span<const TCommandInfo> ToolBarCommands();
/// The button `id`, or null.
const TCommandInfo* FindCommand(int id);
