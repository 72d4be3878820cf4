#pragma once
// The save and open dialogs show each kind of file as a group: its name, then its buttons.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/dialog.h"

/// A push button of a file group.
struct TFileButton {
  int id;
  const char* label;
  std::function<void()> command;
};

/// Adds to `dialog` a group titled `title` with the static `nameId` bound to `name` and, in one
/// row below it, `buttons`.
inline void AddFileGroup(TDialog& dialog, const std::string& title, int nameId, std::string* name,
                         std::initializer_list<TFileButton> buttons) {
  dialog.BeginGroup(title);
  dialog.AddStatic(nameId, name);
  dialog.BeginRow("");
  for (const TFileButton& b : buttons) dialog.AddButton(b.id, b.label, b.command);
  dialog.EndRow();
  dialog.EndGroup();
}
