/*
 * Lists one genome, read from a file or made by a world as the standard one; both ways end in
 * WriteGeneListing. Failures put one line on `err` and return EXIT_USAGE.
 */
#include "decode.h"

#include <memory>

#include "body/genelisting.h"
#include "command.h"
#include "files/genomefile.h"
#include "sim/world.h"

int RunDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "orvel-sim decode: give one genome file or --standard\n";
    return EXIT_USAGE;
  }
  const std::string& arg = args[0];
  if (arg == "--standard") {
    // This 0 by 0 world serves only to make the genome; no moment is run in it.
    const TWorld world(0, 0);
    const std::unique_ptr<TGenome> genome = world.MakeStandardGenome();
    if (!genome) {
      err << "orvel-sim decode: out of memory\n";
      return EXIT_USAGE;
    }
    WriteGeneListing(*genome, out);
    return EXIT_OK;
  }
  // A lone "-" passes as a file name; a file named -x must be given as ./-x.
  if (arg.size() > 1 && arg[0] == '-') {
    err << "orvel-sim decode: unknown option '" << arg << "'\n";
    return EXIT_USAGE;
  }
  TGenome genome;
  TFileFailure failure;
  if (!ReadGenomeFile(arg, genome, failure)) {
    err << "orvel-sim decode: " << DescribeFailure(failure) << "\n";
    return EXIT_USAGE;
  }
  WriteGeneListing(genome, out);
  return EXIT_OK;
}
