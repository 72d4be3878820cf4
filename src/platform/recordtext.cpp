/*
 * Copies text between fixed-size fields and std::string, with the field size bounding both
 * directions.
 */
#include "platform/recordtext.h"

#include <cstring>

std::string ReadRecordText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void WriteRecordText(char* field, std::size_t size, const std::string& text) {
  if (size == 0) return;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  // Back off from a cut inside a multi-byte character.
  if (n < text.size())
    while (n > 0 && IsContinuationByte(text[n])) --n;
  // With size 4, "abé" (4 bytes) starts at n = 3, backs off to 2 and stores "ab".
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}
