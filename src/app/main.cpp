// orvel [BASE_DIR]: the desktop simulator.
#include <QApplication>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/basedir.h"
#include "app/bugapp.h"

namespace {

std::string ProgramPath(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  // Names the per-user base directory, whatever the program file is called.
  QCoreApplication::setApplicationName("orvel");
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TBugApp app(BaseDirectoryOf(arguments, ProgramPath(argv[0])));
  return app.Run();
}
