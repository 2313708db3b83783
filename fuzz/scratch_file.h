// A scratch file for harnesses whose reader opens files by name: it lives in
// a private folder made with mkdtemp on first use, and the file and the
// folder are removed when the harness exits.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace fuzz {

inline const std::string& ScratchFile(const char* name) {
  static std::string folder;
  static std::string file;
  if (file.empty()) {
    char pattern[] = "/tmp/cv_fuzz_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) __builtin_trap();
    folder = pattern;
    file = folder + "/" + name;
    std::atexit([] {
      ::unlink(file.c_str());
      ::rmdir(folder.c_str());
    });
  }
  return file;
}

}  // namespace fuzz
