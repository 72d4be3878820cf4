/*
 * Formats a world's exchange counts as one summary line and recognises trouble reports by how they
 * begin.
 */
#include "net/exchangereport.h"

#include <sstream>

std::string ExchangeSummary(int sessions, const TExchangeCounts& c, int immigrants, int emigrants,
                            const std::string& lastTrouble) {
  std::ostringstream line;
  line << "exchange: " << sessions << " sessions, " << c.sessionsFailed << " failed; records sent";
  // The index order of SideName and of the counts is the same, so sent[0] stands after "north".
  for (int side = 0; side < BORDER_SIDES; ++side) line << ' ' << SideName(side) << ' ' << c.sent[side];
  line << "; received";
  for (int side = 0; side < BORDER_SIDES; ++side) line << ' ' << SideName(side) << ' ' << c.received[side];
  line << "; copies skipped " << c.repeatsSkipped << "; immigrants " << immigrants << ", emigrants " << emigrants;
  if (!lastTrouble.empty()) line << "; last trouble: " << lastTrouble;
  return line.str();
}

bool IsTroubleReport(const std::string& text) {
  // Matched only at the start and with case: "ERROR [27]" is trouble, a text with "ERROR" further
  // in is not.
  for (const char* trouble : {"ERROR", "Connection failed", "Connection closed unexpectedly", "Server address not found",
                              "Server unreachable", "Password not accepted"})
    if (text.rfind(trouble, 0) == 0) return true;
  return false;
}
