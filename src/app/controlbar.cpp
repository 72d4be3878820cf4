/*
 * Turns the command table into a flat list of bar items, opening a gap wherever the group changes.
 */
#include "app/controlbar.h"

#include <algorithm>

#include "app/commands.h"

namespace {

constexpr int LEADING_SPACERS = 14;
constexpr int RUN_SEPARATOR = 3;
constexpr int FIXED_BAR_WIDTH = 701;
constexpr int SPACER_SHARE = 4;

}  // namespace

std::vector<TBarItem> ControlBarLayout(int screenWidth) {
  using K = TBarItem::TKind;
  // For a width of 1024, k is 323 / 4 = 80, giving 79 spacers before the second group and 80
  // before each later one.
  const int k = std::max((screenWidth - FIXED_BAR_WIDTH) / SPACER_SHARE, 1);
  std::vector<TBarItem> items{{K::Spacer, LEADING_SPACERS}};
  TCommandGroup group = TCommandGroup::Run;
  bool first = true;
  for (const TCommandInfo& c : ToolBarCommands()) {
    if (c.group != group) {
      const bool afterRun = group == TCommandGroup::Run;
      items.push_back({K::Separator, afterRun ? RUN_SEPARATOR : 0});
      items.push_back({K::Spacer, first ? k - 1 : k});
      first = false;
      group = c.group;
    }
    items.push_back({K::Button, c.id});
  }
  return items;
}
