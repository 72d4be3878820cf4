#pragma once
// The order of the tool bar: buttons, separators and the spacers that spread the groups.
#include <vector>

/// One place on the tool bar.
struct TBarItem {
  enum class TKind { Spacer, Separator, Button };
  TKind kind;
  int value;  ///< spacers: how many 1-pixel spacers; separators: size (0 the default); buttons: command
};

/// The tool bar for a screen `screenWidth` pixels wide: 14 spacers, the run group, a separator of
/// 3, then each further group after a separator and k spacers (k - 1 before the first), where
/// k = (screenWidth - 701) / 4, at least 1 on narrow screens.
std::vector<TBarItem> ControlBarLayout(int screenWidth);
