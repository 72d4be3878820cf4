#include "files/textio.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

bool ReadTextLine(std::istream& in, std::string& line) {
  line.clear();
  char c;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool ReadShortLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  while (line.size() < SHORT_LINE_CHARS) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      const int next = in.peek();
      if (next == '\n') in.get();
      if (next == '\n' || next == std::char_traits<char>::eof()) break;
    }
    line.push_back(static_cast<char>(c));
  }
  return any;
}

namespace {

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device device;
  std::string name(1, '.');
  name += target.filename().string();
  name += ".tmp";
  name += std::to_string(device() % 1000000);
  return target.parent_path() / name;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path temporary = TemporaryBeside(target);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code failed;
  std::filesystem::rename(temporary, target, failed);
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
