#pragma once
// A prompter that answers the designer's boxes from a script and records what it was asked.
#include <deque>
#include <string>
#include <vector>

#include "lab/labprompter.h"
#include "platform/platformconst.h"

struct TAskedBox {
  std::string text;
  std::string caption;
  int buttons;
};

class TScriptedPrompter : public TLabPrompter {
 public:
  /// The next box answers `answer`; unscripted boxes answer OK (MB_OK) or Cancel.
  void Answer(std::initializer_list<int> answers) { script.insert(script.end(), answers); }

  int MessageBox(const std::string& text, const std::string& caption, int buttons) override {
    boxes.push_back({text, caption, buttons});
    if (script.empty()) return buttons == MB_OK ? IDOK : IDCANCEL;
    const int answer = script.front();
    script.pop_front();
    return answer;
  }
  void MessageBeep() override { ++beeps; }

  std::vector<TAskedBox> boxes;
  int beeps = 0;

 private:
  std::deque<int> script;
};
