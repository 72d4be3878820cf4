/*
 * Holds the tool bar's buttons in one constant table and gives access to it in two ways.
 * ToolBarCommands hands out the whole table in display order, which ControlBarLayout walks to
 * build the bar, and FindCommand looks up a single entry by its command number. Both expose the
 * table itself rather than copies.
 */
#include "app/commands.h"

#include "app/appconst.h"

namespace {

using G = TCommandGroup;

// Row order is the order on the bar. Rows of one group must stay together, because
// ControlBarLayout starts a new separator and spacer wherever the group differs from the row
// before; a stray row would split its group in two.
constexpr TCommandInfo COMMANDS[] = {
    {CM_PAUSE, G::Run, "PAUSE: Pause biological time without updating display...", true},
    {CM_STOP, G::Run, "STOP: Stop biological time and update display...", true},
    {CM_PLAY, G::Run, "PLAY: Set biological time in motion...", true},
    {CM_FASTFORWARD, G::Run, "FAST FORWARD: Run biological time with no screen output...", true},
    {CM_DESIGN_BUG, G::Settings, "Design a new bug in the laboratory...", true},
    {CM_ENV, G::Settings,
     "Change climate, population, mutation rate, and other preferences. Reset program if desired...", true},
    {CM_DISPLAY, G::Settings, "Adjust display settings...", true},
    {CM_SAVE, G::Settings, "Save a genome or gene pool to disk...", true},
    {CM_OPEN, G::Settings, "Load a genome or gene pool from disk...", true},
    {CM_SHOW_NET, G::Windows, "Open or close the neural network window...", true},
    {CM_SHOW_EEG, G::Windows, "Open or close the EEG window...", true},
    {CM_STATUS, G::Windows, "Obtain information about the current status of the selected organism...", true},
    {CM_SEARCH, G::Windows, "Reposition the Close-Up window over the currently selected organism...", true},
    {CM_SHOW_PLOTS, G::Windows, "Open or close the plots of the world's history...", true},
    {CM_INSERT_SELECTED, G::Insert, "Set 'insert mode' to a mouse-selected genome...", true},
    {CM_INSERT_DISK, G::Insert, "Set 'insert mode' to a genome loaded from disk...", true},
    {CM_INSERT_BUG_LAB, G::Insert, "Set 'insert mode' to a genome designed in the Bug Lab...", true},
    {CM_INSERT_DEFAULT, G::Insert, "Set 'insert mode' to one of the default organisms...", true},
    {CM_INSERT_DIGIT, G::Insert, "Set 'insert mode' to a specified digit...", true},
    {CM_EXCHANGE, G::Tools, "Exchange bug files over the internet... ", true},
    {CM_INET, G::Tools, "Set or view internet connection details...", true},
    {CM_CLUSTER, G::Tools, "Insert clusters of inorganic material...", true},
    {CM_SEX, G::Tools, "Select two organisms for breeding...", true},
    {CM_HELP, G::Tools, "Obtain help...", true},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const TCommandInfo> ToolBarCommands() { return COMMANDS; }

const TCommandInfo* FindCommand(int id) {
  // A linear search returns the first match, so a command number used twice would hide the later
  // row.
  for (const TCommandInfo& c : COMMANDS)
    if (c.id == id) return &c;
  // Callers must be ready for null when the number has no button.
  return nullptr;
}
