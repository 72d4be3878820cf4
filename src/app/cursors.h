#pragma once

class TQtPlatform;

/// Gives the shell's cursor numbers their shapes: the normal insert cursor and the three cursors
/// of the breeding selection.
void DefineShellCursors(TQtPlatform& platform);
