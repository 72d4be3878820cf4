#pragma once
// Certificate fingerprints as the user allows them: SHA-256 in hex, with or without colons.
#include <string>
#include <vector>

/// `fingerprint` without colons and blanks, in upper case.
std::string PlainFingerprint(const std::string& fingerprint);

/// True when `fingerprint` is non-empty and one of `allowed`, compared as plain fingerprints.
bool FingerprintAllowed(const std::string& fingerprint, const std::vector<std::string>& allowed);

/// The fingerprints of a setting that lists them separated by blanks or commas.
std::vector<std::string> FingerprintList(const std::string& setting);

/// Upper-case hex of `bytes` in colon-separated pairs ("AB:01:...").
std::string ColonHex(const unsigned char* bytes, std::size_t size);
