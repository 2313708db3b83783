// A scratch file for harnesses whose reader opens files by name: it lives in
// a private folder made with mkdtemp on first use, and the folder with
// everything in it (backups and replacements a writer left beside the file
// too) is removed when the harness exits.
#pragma once

#include <dirent.h>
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
      if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
          if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && (e->d_name[1] != '.' || e->d_name[2] != '\0')))
            ::unlink((folder + "/" + e->d_name).c_str());
        ::closedir(d);
      }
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
