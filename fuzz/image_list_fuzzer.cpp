// The PNG strip reader of image lists: any bytes, at two list sizes; a
// strip that is taken holds whole images of the list's size, and a refused
// one leaves the list as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/image_list/image_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (cv::Integer side : {1, 16}) {
    cv::TImageList list(nullptr, side, side);
    cv::TBitmap marker;
    marker.SetSize(side, side);
    list.Add(marker);
    if (list.LoadFromPngStripBytes(bytes)) {
      if (list.Count() < 1 || list.Count() > cv::TCustomImageList::kMaxImages) __builtin_trap();
      cv::TBitmap b;
      if (!list.GetBitmap(list.Count() - 1, b) || b.Width != side || b.Height != side ||
          b.Pixels.size() != static_cast<std::size_t>(side) * side)
        __builtin_trap();
    } else if (list.Count() != 1) {
      __builtin_trap();
    }
  }
  return 0;
}
