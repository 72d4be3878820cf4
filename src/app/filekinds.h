#pragma once
// The three kinds of file the save and open dialogs move: their filters and extensions.
#include <cstddef>

inline constexpr const char* GENOME_FILTER =
    "Genome files (*.gnm)|*.gnm |Decoded genomes (*.dcg)|*.dcg |Re-decoded genomes (*.rdg)|*.rdg";
inline constexpr const char* GENOME_EXT = "gnm";
inline constexpr const char* GENE_POOL_FILTER = "Gene Pool files (*.gpl)|*.gpl";
inline constexpr const char* GENE_POOL_EXT = "gpl";
inline constexpr const char* WORLD_FILTER = "World files (*.wld)|*.wld";
inline constexpr const char* WORLD_EXT = "wld";

/// Pixels across the save and open dialogs at least, so that their captions show whole.
constexpr int FILE_DIALOG_WIDTH = 420;

/// Longest file name a file dialog may hand back: the system's longest path.
constexpr std::size_t MAX_FILE_NAME = 4096;
/// File names this short or shorter name no file: they keep the current insert mode and caption.
constexpr std::size_t SHORTEST_NAME_KEPT = 4;

// Fields of the save and open dialogs that show the three names.
constexpr int ID_GENOME_FILE = 102;
constexpr int ID_GENE_POOL_FILE = 101;
constexpr int ID_WORLD_FILE = 109;
