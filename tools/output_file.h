// The file a command saves its results to (-o).
//
// Nothing the user holds is ever lost to it:
// * the target is checked before anything is written: a folder, a device, a
//   FIFO or socket, a read-only file, and any file that is one of the run's
//   inputs are refused;
// * a symbolic link is written through: its target is what gets replaced
//   (a link to nothing is refused);
// * the bytes go to a temporary file beside the target, made and renamed
//   into place by the platform's safe replacement (platform/file_system.h),
//   only once complete and with the target's mode (a new file gets the
//   usual 0666 less the umask);
// * the temporary file is removed when the writer is destroyed without
//   Commit, and when the process is ended by SIGINT, SIGTERM, SIGHUP or
//   SIGPIPE while it exists.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace cv {
class TReplacement;
}

namespace cv::tool {

// Identity of a file: device and inode.
using TFileId = std::pair<dev_t, ino_t>;

// The file that a save to `name` would replace, after following symbolic
// links; TToolError when it may not be replaced (see above).  `inputs` are
// the files the run reads.
std::string CheckedOutputTarget(const std::string& name, const std::vector<TFileId>& inputs);

class TOutputFile {
 public:
  // Checks the target and creates the temporary file; TToolError on failure.
  TOutputFile(const std::string& name, const std::vector<TFileId>& inputs);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(std::string_view bytes);
  Int64 Position() const { return written_ + static_cast<Int64>(buf_.size()); }
  // Rewrites bytes already written at `at`.
  void Overwrite(Int64 at, std::string_view bytes);
  // Reads back bytes written, [at, at + n); TToolError on failure.
  void ReadBack(Int64 at, char* out, std::size_t n);
  // Flushes, gives the temporary file the target's mode, syncs it and
  // renames it over the target.
  void Commit();
  // The temporary file (empty once committed), for tests.
  std::string TemporaryPath() const;

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what) const;

  std::string name_;  // as the user gave it
  std::unique_ptr<TReplacement> rep_;
  Int64 written_ = 0;
  std::string buf_;
};

}  // namespace cv::tool
