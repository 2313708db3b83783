// Helpers every test may use: a scratch folder that goes away at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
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

}  // namespace cv::testing_support
