#pragma once
// Copying between the fixed-size texts of transfer records and std::string.

#include <cstddef>
#include <string>

/// Reads a record text of `size` bytes, stopping at its terminator or at its end.
std::string ReadRecordText(const char* field, std::size_t size);
/// Writes `text` into a record text of `size` bytes, always terminated; a text that is too long is
/// cut at a character boundary, so no UTF-8 sequence is left broken.
void WriteRecordText(char* field, std::size_t size, const std::string& text);
