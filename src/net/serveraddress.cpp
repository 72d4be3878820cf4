/*
 * Parses mail server settings and mail addresses, trimming blanks along the way; input that does
 * not fit the pattern falls back to the trimmed text, port 0 or an empty domain.
 */
#include "net/serveraddress.h"

#include <cctype>

namespace {

bool IsPort(const std::string& text, int& port) {
  // Five digits at most keep value within 99999, so it cannot overflow; `port` is written only on
  // success.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

std::string TrimmedText(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

TServerAddress ParseServerAddress(const std::string& setting) {
  const std::string text = TrimmedText(setting);
  TServerAddress address{text, 0};
  const std::size_t colon = text.rfind(':');
  int port = 0;
  // "mail:110" gives host "mail" and port 110; "mail:70000" stays whole with port 0.
  if (colon != std::string::npos && IsPort(text.substr(colon + 1), port)) {
    address.host = text.substr(0, colon);
    address.port = port;
  }
  return address;
}

std::string BareAddress(const std::string& text) {
  const std::size_t open = text.find('<');
  // Searches from '<' on, so a '>' earlier in the text is not taken as the closing one.
  const std::size_t close = text.find('>', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) return TrimmedText(text.substr(open + 1, close - open - 1));
  return TrimmedText(text);
}

std::string AddressDomain(const std::string& address) {
  const std::string bare = BareAddress(address);
  const std::size_t at = bare.rfind('@');
  return at == std::string::npos ? std::string() : TrimmedText(bare.substr(at + 1));
}
