#pragma once
// The tool bar's button glyphs, drawn by the program at any size and pixel density.
#include <QIcon>

/// The glyph of command `id`, drawn as vector shapes whenever the icon is rendered.
QIcon CommandGlyph(int id);
