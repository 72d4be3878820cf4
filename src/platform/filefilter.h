#pragma once

#include <string>

/// Turns a file filter of the shell's form, "Genome files (*.gnm)|*.gnm |Gene Pool files|*.gpl",
/// into Qt's form, "Genome files (*.gnm);;Gene Pool files (*.gpl)". A description that does not
/// show its pattern in brackets gets it appended, since Qt filters by the bracketed part.
std::string QtFileFilter(const std::string& filter);
