/*
 * Picks a command by the first argument, hands it the rest and passes its return value on as the
 * exit status. Help goes to `out` with EXIT_OK; a missing or unknown command is reported on `err`
 * with EXIT_USAGE.
 */
#include "command.h"

#include "decode.h"
#include "run.h"

namespace {

// New commands join this table; --help lists them in this order.
constexpr TCommand COMMANDS[] = {
    {"decode", DECODE_HELP, RunDecode},
    {"run", RUN_HELP, RunCommand},
};

void WriteHelp(std::ostream& out) {
  out << "usage: orvel-sim COMMAND [ARGUMENTS]\n"
         "Runs worlds of orvel without a screen.\n\n"
         "commands:\n";
  for (const TCommand& command : COMMANDS) out << command.help;
  out << "  --help              show this text\n";
}

const TCommand* FindCommand(const std::string& name) {
  for (const TCommand& command : COMMANDS) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "orvel-sim: no command given (orvel-sim --help lists them)\n";
    return EXIT_USAGE;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    WriteHelp(out);
    return EXIT_OK;
  }
  const TCommand* command = FindCommand(args[0]);
  if (!command) {
    err << "orvel-sim: unknown command '" << args[0] << "' (orvel-sim --help lists them)\n";
    return EXIT_USAGE;
  }
  // Caught only when it is the sole argument: `run --seed 1 --help` goes to the command, which
  // judges it itself.
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
    out << "usage: orvel-sim " << command->name << " [ARGUMENTS]\n\n" << command->help;
    return EXIT_OK;
  }
  // Drops the command's name; `args` is not empty here, so begin() + 1 is valid even without
  // further arguments.
  return command->run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}
