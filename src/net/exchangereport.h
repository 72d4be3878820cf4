#pragma once
// The one-line account of what a world's exchanges moved, as exchange nodes print it at their end.
#include <string>

#include "net/bugmail.h"

/// "exchange: S sessions, F failed; records sent north a south b east c west d; received north e
/// ...; copies skipped k; immigrants I, emigrants E[; last trouble: T]".
std::string ExchangeSummary(int sessions, const TExchangeCounts& counts, int immigrants, int emigrants,
                            const std::string& lastTrouble);

/// True for the session's reports of something that went wrong (an error, a refused password, a
/// lost connection), those a summary names as its last trouble.
bool IsTroubleReport(const std::string& text);
