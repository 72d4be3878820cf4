#pragma once
// Decimal numbers of the text formats, read as the C library's atol reads them.
#include <cctype>
#include <cstdint>
#include <string>

/// The leading decimal number of `text` (blanks, an optional sign, digits; 0 when there is
/// none), held within low..high so that no stored field overflows.
inline int32_t DecimalValue(const std::string& text, int64_t low, int64_t high) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > (int64_t{1} << 40)) break;
  }
  if (negative) value = -value;
  if (value < low) value = low;
  if (value > high) value = high;
  return static_cast<int32_t>(value);
}

/// The number a whole field holds: optional blanks, an optional sign, at least one digit, and
/// nothing else; false when `text` holds no such number or one outside low..high.
inline bool StrictDecimal(const std::string& text, int64_t low, int64_t high, int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t first = i;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > (int64_t{1} << 40)) return false;
  }
  if (i == first) return false;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i != text.size()) return false;
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = static_cast<int32_t>(v);
  return true;
}
