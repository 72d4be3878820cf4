#pragma once
// A genome: an ordered string of the digit characters '0'..'9', held in one contiguous buffer.
#include <cstddef>
#include <string>

/// Position of one digit within a genome, or NO_GENE. Cursors over a genome are positions,
/// so they stay valid while the genome grows.
using TGenePos = std::size_t;
constexpr TGenePos NO_GENE = static_cast<TGenePos>(-1);

/// Owned by exactly one holder (an organism, a world's default genome, a lab slot, a temporary).
class TGenome {
 public:
  TGenome() = default;

  /// Appends digit character c; refuses (0, unchanged) anything outside '0'..'9'.
  /// On allocation failure the whole genome is cleaned and the result is 0.
  int append(char c);
  /// Appends the digits of the zero-terminated text s, skipping every other character; 0 when s is null.
  /// On allocation failure the whole genome is cleaned, appending stops and the result is 0.
  int append(const char* s);
  /// Appends a copy of the digits `source` holds now; `source` may be this genome (it doubles).
  /// On allocation failure the whole genome is cleaned and the result is 0.
  int append(const TGenome& source);
  /// Empties the genome; 1.
  int clean();

  /// Position of the first digit, or NO_GENE when empty.
  TGenePos pFirstGene() const { return digits.empty() ? NO_GENE : 0; }
  /// Position of the last digit, or NO_GENE when empty.
  TGenePos pLastGene() const { return digits.empty() ? NO_GENE : digits.size() - 1; }
  /// Position after `pos`, or NO_GENE at the end.
  TGenePos Next(TGenePos pos) const { return pos != NO_GENE && pos + 1 < digits.size() ? pos + 1 : NO_GENE; }
  /// The digit character at `pos` (a valid position).
  char DigitAt(TGenePos pos) const { return digits[pos]; }

  std::size_t Length() const { return digits.size(); }
  bool IsEmpty() const { return digits.empty(); }
  /// The genome text: its digit characters in order.
  const std::string& Text() const { return digits; }

  /// Character of digit value n (0..9).
  static char itochar(int n) { return static_cast<char>('0' + n); }
  /// '1'..'9' give 1..9; every other character, '0' included, gives 0.
  static int chartoi(char c) { return c >= '1' && c <= '9' ? c - '0' : 0; }

 private:
  std::string digits;
};
