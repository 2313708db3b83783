// The icon-file directory reader: any bytes, never a read past the end, never
// more entries than the count and the bytes allow.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/graphics_utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<cv::TIconDirEntry> entries;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (cv::ReadIconDirectory(bytes, entries)) {
    const std::size_t room = size >= cv::kIconHeaderSize ? (size - cv::kIconHeaderSize) / cv::kIconDirEntrySize : 0;
    if (entries.size() > room || entries.size() > 65535) __builtin_trap();
  } else if (!entries.empty()) {
    __builtin_trap();
  }
  return 0;
}
