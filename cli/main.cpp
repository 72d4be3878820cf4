// orvel-sim: runs worlds without a screen.
#include <cstdio>

int main() {
  std::fputs("orvel-sim: no command yet\n", stderr);
  return 2;
}
