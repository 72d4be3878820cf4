#pragma once
// The commands of orvel-sim and their dispatch.
#include <ostream>
#include <string>
#include <vector>

/// Exit status of a command that ran.
constexpr int EXIT_OK = 0;
/// Exit status of a bad command line or an unreadable input.
constexpr int EXIT_USAGE = 2;

/// A command: its arguments (those after its name) and the streams it reports to.
using TCommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// One entry of the command table.
struct TCommand {
  const char* name;
  const char* help;  ///< lines "  synopsis   what it does", each ending in a newline
  TCommandFn run;
};

/// Runs the command line `args` (the program name excluded); returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
