#pragma once
// Hands a fuzz input to a reader that takes a path: the bytes go to a scratch file first.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class TFuzzFile {
 public:
  TFuzzFile(const uint8_t* data, size_t size, const char* name) {
    dir = std::filesystem::temp_directory_path() / ("orvel-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / name).string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
  }
  std::filesystem::path dir;
  std::string path;
};
