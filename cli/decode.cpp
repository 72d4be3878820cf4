#include "decode.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "body/skeleton.h"
#include "command.h"
#include "genetics/decoder.h"
#include "genetics/genelist.h"
#include "sim/world.h"

namespace {

constexpr unsigned char BODY_TEXT_SIZE = 255;

std::string GeneLine(int number, const TGeneEntry& gene) {
  std::string line = std::to_string(number) + "  " + GeneTypeLabel(gene.type);
  for (std::size_t i = 0; i < gene.items.size(); ++i) {
    line += i == 0 ? "  " : "; ";
    line += FormatGeneItem(gene.type, gene.items[i]);
  }
  if (!gene.finished) line += "  (unfinished)";
  return line;
}

// The body as growth lays it out: each skeletal gene's segment type in turn, and a skin
// segment when none was accepted.
std::string BodyText(const std::vector<TGeneEntry>& genes) {
  // Never drawn, so it needs no world.
  TSkeleton skeleton(nullptr);
  for (const TGeneEntry& gene : genes) {
    if (gene.type == GENE_SKELETAL && !gene.items.empty() && gene.items[0][0] != '0')
      skeleton.append(static_cast<unsigned char>(TGenome::chartoi(gene.items[0][0])));
  }
  if (skeleton.GetSegment(0)->type == SEG_SPORE) skeleton.append(SEG_SKIN);
  // Fully extended, as the grown organism shows it.
  while (skeleton.IncrementCurrentLength() != 0) {
  }
  char text[BODY_TEXT_SIZE + 1] = {};
  skeleton.GetAsString(text, BODY_TEXT_SIZE);
  std::string body(text);
  body.erase(body.find_last_not_of(' ') + 1);
  return body;
}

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

void WriteGeneListing(const TGenome& genome, std::ostream& out) {
  const std::vector<TGeneEntry> genes = ListGenes(genome);
  for (std::size_t i = 0; i < genes.size(); ++i) out << GeneLine(static_cast<int>(i + 1), genes[i]) << '\n';
  out << "genes: " << genes.size() << "  body: " << BodyText(genes) << '\n';
}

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
