#pragma once
// Failure conventions of the core: text errors for the moment's guard, assertions for programming errors.
#include <stdexcept>
#include <string>

/// An error carrying a text, such as an allocation failure inside the simulation.
/// The moment's failure guard catches it; the shell shows its text.
class TTextError : public std::runtime_error {
 public:
  explicit TTextError(const std::string& text) : std::runtime_error(text) {}
};

/// A broken precondition: a programming error, never a condition of the simulation.
/// Its text reads "Assertion failed: %s, file %s, line %d".
class TAssertionFailure : public std::logic_error {
 public:
  explicit TAssertionFailure(const std::string& text) : std::logic_error(text) {}
};

/// Formats the assertion text and throws TAssertionFailure.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

/// Asserts `cond`, reporting `text` (the condition as the system words it).
#define ORVEL_ASSERT_TEXT(cond, text) \
  do { if (!(cond)) AssertionFailed(text, __FILE__, __LINE__); } while (0)
/// Asserts `cond`, reporting the condition's own text.
#define ORVEL_ASSERT(cond) ORVEL_ASSERT_TEXT(cond, #cond)
