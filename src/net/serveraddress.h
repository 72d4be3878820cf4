#pragma once
// A mail server as the settings name it: a host, optionally followed by ":port".
#include <string>

struct TServerAddress {
  std::string host;
  /// 1..65535 when the setting names a port, else 0 (the service table decides).
  int port = 0;
};

/// Splits "host:port"; a text after the last colon that is not a port 1..65535 stays part of the
/// host, so that the lookup reports it.
TServerAddress ParseServerAddress(const std::string& setting);

/// The domain of an address such as "west@example.org" or "<west@example.org>"; empty when it has none.
std::string AddressDomain(const std::string& address);

/// `text` without blanks at its ends.
std::string TrimmedText(const std::string& text);

/// The address inside angle brackets, or the whole text without blanks at its ends.
std::string BareAddress(const std::string& text);
