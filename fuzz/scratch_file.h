// A scratch file for harnesses whose reader opens files by name: it lives in
// a private folder made with mkdtemp on first use, and the file and the
// folder are removed when the harness exits.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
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

// The scratch file `name` holding bytes [data, data + size); nullptr when it
// cannot be written.
inline const std::string* WrittenScratchFile(const char* name, const void* data, std::size_t size) {
  const std::string& path = ScratchFile(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  const bool whole = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && whole ? &path : nullptr;
}

}  // namespace fuzz
