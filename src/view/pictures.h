#pragma once
// The close-up's picture sets: how a cell code and a shape variant choose one of 100 pictures,
// and where the pictures live under the base directory.
#include <filesystem>
#include <string>

#include "sim/types.h"

constexpr int PICTURE_COUNT = 100;  ///< pictures 0..99 in each set
constexpr int PICTURE_SIZE = 24;    ///< pixels across and down; larger files are cut at top-left
constexpr int PICTURE_OF_EMPTY = 9;
constexpr int PICTURE_OF_SPORE = 10;
/// Per segment code 1..8, the eleven variants 0..10 follow one another.
constexpr int PICTURES_PER_CODE = 11;

/// The picture of cell `code` drawn with shape `variant` (PLAIN_VARIANT for plain drawing).
/// Codes that fall outside the set look like an empty cell.
constexpr int PictureNumber(signed char code, unsigned char variant) {
  if (code == CELL_SPORE) return PICTURE_OF_SPORE;
  const int n = code <= CELL_EMPTY ? code - CELL_WALL : PICTURES_PER_CODE * code + variant;
  return n >= 0 && n < PICTURE_COUNT ? n : PICTURE_OF_EMPTY;
}

/// The two picture sets: Graphic uses the default pictures, Abstract the custom ones.
enum class TPictureSet { Default, Custom };

/// Folder of a set under the base directory: "defbmps" or "cstbmps".
inline const char* PictureFolder(TPictureSet set) { return set == TPictureSet::Default ? "defbmps" : "cstbmps"; }

/// "<base>/defbmps/Def<n>.bmp" or "<base>/cstbmps/Cst<n>.bmp".
inline std::string PicturePath(const std::string& baseDir, TPictureSet set, int n) {
  const char* prefix = set == TPictureSet::Default ? "Def" : "Cst";
  return (std::filesystem::path(baseDir) / PictureFolder(set) / (prefix + std::to_string(n) + ".bmp")).string();
}
