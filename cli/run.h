#pragma once
// `orvel-sim run`: runs a world for a number of moments and reports on it.
#include <ostream>
#include <string>
#include <vector>

/// Runs the command with its arguments (after the word "run"); statistics go to `out`,
/// the seed, progress and errors to `err`. Returns the exit status: 0, 1 when the run
/// failed (a moment, a save, an autosave or a repopulation), 2 for bad options or files, and
/// 128 plus the signal when SIGINT, SIGTERM or SIGHUP stopped it.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The lines of `--help` for this command.
inline constexpr const char* RUN_HELP =
"  run [OPTIONS]       run a world headless; one CSV line of statistics every K moments\n"
         "      --width N --height N   grid size (312 x 312)\n"
         "      --moments N            moments to run (1000)\n"
         "      --seed S               random seed (from the clock; the seed used is printed on stderr)\n"
         "      --genome FILE          genome of the first spores (the standard genome)\n"
         "      --start-pop N          spores placed at random free cells (20)\n"
         "      --target-pop N         population the automatic climate steers toward (40)\n"
         "      --climate N            grass growth level (100)\n"
         "      --climate-mode M       automatic, fixed or seasonal (automatic)\n"
         "      --difficulty N         chance per thousand of a penalty moment (10)\n"
         "      --mutation-rate N      mutation events per thousand copied digits, 0..100 (5)\n"
         "      --use-defaults         genes left unset get fixed values, not random ones\n"
         "      --no-frame             no wall of nines around the world: it becomes a torus\n"
         "      --base DIR             base directory; its hyper folder holds the border files\n"
         "      --hyper DIR            folder of the border files (DIR/hyper with --base, else a temporary one)\n"
         "      --world FILE           start from a world file instead of placing spores\n"
         "      --repopulate FILE.gpl  place the start population from a gene pool\n"
         "      --save-world FILE      write the world at the end\n"
         "      --save-genepool FILE   write the gene pool at the end\n"
         "      --autosave K           every K moments write autosave.wld and autosave.gpl into the base\n"
         "                             directory (the current one without --base)\n"
         "      --stats-every K        moments between statistics lines (100)\n"
         "      --auto-repopulate      when the population reaches 0, place the start population again\n"
         "      --options FILE         take climate, climate mode, difficulty, mutation rate, target and start\n"
         "                             population, use-defaults and frame from an options file, as the desktop\n"
         "                             app does at start-up (not with the flags for these values)\n"
         "      --census FILE          with every statistics line, the living counted by species name\n"
         "                             into FILE: lines of moment,name,count\n"
         "      --threads N            threads that share each moment's work (the cores this\n"
         "                             process may run on); the results are the same with any number\n"
         "    Joined to neighbouring worlds by mail (internet borders: no frame, no reading back of its own\n"
         "    out-files):\n"
         "      --exchange FILE        the internet settings of an options file (lines 23 to 33)\n"
         "      --pop-server H[:P] --smtp-server H[:P] --user-id ID --user-email ADDRESS\n"
         "      --north A --south A --east A --west A   the settings, over those of the file\n"
         "      --pop-tls --smtp-tls   POP3 over TLS, SMTP with STARTTLS\n"
         "      --allow-cert SHA256    trust a server certificate that does not verify (repeatable)\n"
         "      --password-env VAR     the password's environment variable (ORVEL_MAIL_PASSWORD)\n"
         "      --password-file FILE   the password as the first line of FILE; never on the command line\n"
         "      --exchange-every N     moments between exchanges (1000), and one more at the end\n"
         "      --load-every N         moments between loads from the in-files, one organism per side (100)\n"
         "    Columns: moment, population, climate, spores, juveniles, adults, births and deaths by cause\n"
         "    since the previous line, mean and maximum generation, mean genome length, species names,\n"
         "    target population, then the grid's cells: empty, grass, atoms 2..9, living.\n";
