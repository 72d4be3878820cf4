/*
 * Builds message texts from file failures, falling back to the caller's words when a read reports
 * no problem or a missing file, and to "unknown error" when a save has no system text.
 */
#include "app/filemessages.h"

std::string ReadFailureText(const TFileFailure& failure, const std::string& missingText) {
  if (failure.problem == TFileProblem::None || failure.problem == TFileProblem::Missing) return missingText;
  return DescribeFailure(failure) + ".";
}

std::string SaveFailureText(const TFileFailure& failure) {
  const std::string why = failure.systemText.empty() ? std::string("unknown error") : failure.systemText;
  return "The file was not written: " + why + ". An earlier file of this name is kept as it was.";
}
