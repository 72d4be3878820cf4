/*
 * Reduces fingerprints to bare upper-case hex digits before comparing, so "ab:01" and "AB01" count
 * as equal.
 */
#include "net/fingerprint.h"

#include <algorithm>
#include <cctype>

std::string PlainFingerprint(const std::string& fingerprint) {
  std::string plain;
  for (char c : fingerprint)
    if (std::isxdigit(static_cast<unsigned char>(c))) plain.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return plain;
}

bool FingerprintAllowed(const std::string& fingerprint, const std::vector<std::string>& allowed) {
  const std::string plain = PlainFingerprint(fingerprint);
  // Without this, an empty fingerprint would match an allowed entry that holds no hex digit.
  if (plain.empty()) return false;
  return std::any_of(allowed.begin(), allowed.end(),
                     [&plain](const std::string& a) { return PlainFingerprint(a) == plain; });
}

std::vector<std::string> FingerprintList(const std::string& setting) {
  std::vector<std::string> list;
  std::string current;
  // The added blank ends the last entry; in "A, B" the empty text between comma and blank is
  // skipped.
  for (char c : setting + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!current.empty()) list.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return list;
}

std::string ColonHex(const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (i) text.push_back(':');
    // High half first: 0x3F gives "3", then "F".
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 15]);
  }
  return text;
}
