#pragma once
// A large border file taken aside whole, so that its records can be taken one at a time without
// the rest being copied each time.
#include <cstdint>
#include <fstream>
#include <string>

/// A border file larger than this is taken aside before its first record is taken from it; a
/// smaller one keeps its unread rest in place, as every reader of border files expects.
constexpr std::uintmax_t BORDER_SPOOL_ABOVE = 64 * 1024;

/// The records of a border file moved aside: the file renamed to "<file>.<token>.spool" beside
/// it, and "<file>.pos" naming that token and the position of the next record to take. Writers
/// go on appending to the border file, whose records come after the spool's. Every change is a
/// rename or the removal of a file, made in an order that leaves the records to take, at any
/// instant, exactly the spool's from its position on, then the border file's: a program killed
/// anywhere loses no record and takes none twice.
class TBorderSpool {
 public:
  /// The spool of the border file `path`, if there is one.
  explicit TBorderSpool(std::string path);

  enum class TState { None, Open, Unreadable };
  /// Opens the spool at the next record to take: None when there is no spool (then any position
  /// left of a spool that is gone has been removed), Unreadable when there is one that cannot be
  /// opened, and nothing may be taken aside until it can.
  TState Open(std::ifstream& in);
  /// Takes the border file aside as a new spool whose next record is its first; false (and
  /// nothing changed) when that cannot be done.
  bool Start();
  /// The next record to take begins at `offset` of the spool; false when that could not be kept.
  bool KeepPosition(std::uintmax_t offset);
  /// Every record of the spool is taken: the spool goes, then its position.
  void Finish();

 private:
  std::string PositionPath() const;
  std::string SpoolPath(const std::string& token) const;
  bool WritePosition(const std::string& token, std::uintmax_t offset) const;
  bool MovePosition(std::uintmax_t offset) const;

  std::string borderPath;
  std::string token;  // of the spool open or started, empty before
};
