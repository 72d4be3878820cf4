#include "decode.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "body/genelisting.h"
#include "command.h"
#include "sim/world.h"

namespace {

std::optional<TGenome> ReadGenomeFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  TGenome genome;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      const char c = chunk[i];
      if (c >= '0' && c <= '9' && !genome.append(c)) return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  return genome;
}

}  // namespace

int RunDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "orvel-sim decode: give one genome file or --standard\n";
    return EXIT_USAGE;
  }
  const std::string& arg = args[0];
  if (arg == "--help") {
    out << DECODE_HELP;
    return EXIT_OK;
  }
  if (arg == "--standard") {
    const TWorld world(0, 0);
    const std::unique_ptr<TGenome> genome = world.MakeStandardGenome();
    if (!genome) {
      err << "orvel-sim decode: out of memory\n";
      return EXIT_USAGE;
    }
    WriteGeneListing(*genome, out);
    return EXIT_OK;
  }
  if (arg.size() > 1 && arg[0] == '-') {
    err << "orvel-sim decode: unknown option '" << arg << "'\n";
    return EXIT_USAGE;
  }
  const std::optional<TGenome> genome = ReadGenomeFile(arg);
  if (!genome) {
    err << "orvel-sim decode: cannot read '" << arg << "'\n";
    return EXIT_USAGE;
  }
  WriteGeneListing(*genome, out);
  return EXIT_OK;
}
