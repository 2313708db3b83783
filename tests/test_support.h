// Helpers every test may use: a scratch folder that goes away at the end,
// whole-file reads and writes that need nothing of the runtime, and the
// output of a shell command (for the oracles the tests compare with).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/utf.h"

namespace cv::testing_support {

// A fresh folder under the system's temporary folder, removed (with all it
// holds, whatever the test left its permissions at) when the object goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "cvtest") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A test may have taken away the rights to list or change a folder.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // False when the folder could not be made.
  bool ok() const { return !path_.empty(); }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  cv::string UPath(const std::string& name) const { return cv::Utf8ToUtf16(Path(name)); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes bytes as the whole file (made or emptied first).
inline void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

// Standard output of a shell command; with trim, less its line ends at the
// end (a one-line answer).
inline std::string Shell(const std::string& cmd, bool trim = false) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[1 << 14];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  while (trim && !out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The path of a library the build made (e.g. "libCV7AdvProgressBarPack.so"):
// under the build folder's lib/ ($CV_BUILD_DIR, else the current folder).
inline std::string BuiltLibraryPath(const std::string& file) {
  const char* build = std::getenv("CV_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/lib/" + file;
}

}  // namespace cv::testing_support
