#include "files/borderspool.h"

#include <filesystem>
#include <iomanip>
#include <random>
#include <sstream>

#include "files/textio.h"

namespace {

// Twenty digits hold any file size.
constexpr std::size_t POSITION_DIGITS = 20;

std::string NewToken() {
  std::random_device device;
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  std::ostringstream text;
  text << std::hex << std::setw(16) << std::setfill('0') << value;
  return text.str();
}

bool IsToken(const std::string& text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TBorderSpool::TBorderSpool(std::string path) : borderPath(std::move(path)) {}

std::string TBorderSpool::PositionPath() const { return borderPath + ".pos"; }

std::string TBorderSpool::SpoolPath(const std::string& t) const { return borderPath + "." + t + ".spool"; }

// The text of a position is always the same length, so moving on rewrites it in place.
std::string PositionText(const std::string& t, std::uintmax_t offset) {
  std::string number = std::to_string(offset);
  number.insert(0, POSITION_DIGITS - number.size(), '0');
  return t + LINE_BREAK + number + LINE_BREAK;
}

bool TBorderSpool::WritePosition(const std::string& t, std::uintmax_t offset) const {
  return WriteFileAtomically(PositionPath(), PositionText(t, offset));
}

bool TBorderSpool::MovePosition(std::uintmax_t offset) const {
  // One write of a few bytes at the start of the file: a killed program has made it whole or not
  // at all, never a part.
  std::fstream position(PositionPath(), std::ios::binary | std::ios::in | std::ios::out);
  if (!position) return false;
  const std::string text = PositionText(token, offset);
  position.write(text.data(), static_cast<std::streamsize>(text.size()));
  position.flush();
  return static_cast<bool>(position);
}

TBorderSpool::TState TBorderSpool::Open(std::ifstream& in) {
  std::ifstream position(PositionPath(), std::ios::binary);
  if (!position) return TState::None;
  std::string t, offsetText;
  const bool read = ReadTextLine(position, t) && ReadTextLine(position, offsetText);
  position.close();
  std::error_code ignored;
  uintmax_t offset = 0;
  try {
    std::size_t used = 0;
    offset = read ? std::stoull(offsetText, &used) : 0;
    if (used != offsetText.size()) t.clear();
  } catch (const std::exception&) {
    t.clear();
  }
  // A position whose spool is gone was left by a program killed as it finished that spool.
  if (!read || !IsToken(t) || !std::filesystem::exists(SpoolPath(t))) {
    std::filesystem::remove(PositionPath(), ignored);
    return TState::None;
  }
  in.open(SpoolPath(t), std::ios::binary);
  if (!in) return TState::Unreadable;
  in.seekg(static_cast<std::streamoff>(offset));
  token = t;
  return TState::Open;
}

bool TBorderSpool::Start() {
  const std::string t = NewToken();
  // The position first: without its spool it means nothing, and the border file is untouched.
  if (!WritePosition(t, 0)) return false;
  std::error_code failed;
  std::filesystem::rename(borderPath, SpoolPath(t), failed);
  if (failed) {
    std::filesystem::remove(PositionPath(), failed);
    return false;
  }
  token = t;
  return true;
}

bool TBorderSpool::KeepPosition(std::uintmax_t offset) { return MovePosition(offset); }

void TBorderSpool::Finish() {
  std::error_code ignored;
  std::filesystem::remove(SpoolPath(token), ignored);
  std::filesystem::remove(PositionPath(), ignored);
  token.clear();
}
