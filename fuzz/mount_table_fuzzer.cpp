// Any bytes as the text of /proc/self/mountinfo: every volume the parser
// keeps has a mount point that is an absolute path, and no line gives more
// than one volume.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/wingenok_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto volumes = cv::ParseMountInfo(text);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (volumes.size() > lines) std::abort();
  for (const cv::TMountInfo& m : volumes)
    if (m.mount_point.empty() || m.mount_point[0] != u'/') std::abort();
  return 0;
}
