#pragma once
// The per-user base directory, filled from the bundled data, and what makes a folder unfit to be
// a base directory.
#include <string>

/// The desktop's data location for the program (on Linux $XDG_DATA_HOME/orvel, by default
/// ~/.local/share/orvel): the base directory that the start command uses.
std::string UserBaseDirectory();

/// True when `a` and `b` name the same folder, whether or not it exists yet.
bool SameFolder(const std::string& a, const std::string& b);

/// Copies into `dir`, made with its parents when missing, every file of the folder tree `bundle`
/// that `dir` lacks; a file already there is never written over. A `dir` that held no options
/// before also gets its own options file (protectd/bugs.opt) as a copy of the defaults. Empty on
/// success, else what failed, naming the file.
std::string FillFromBundle(const std::string& dir, const std::string& bundle);

/// What keeps `dir` from serving as a base directory, as words that follow its name ("does not
/// exist", "cannot be written: Permission denied", "holds no options file ..."); empty when
/// it exists, can be written and holds options.
std::string BaseDirectoryProblem(const std::string& dir);
