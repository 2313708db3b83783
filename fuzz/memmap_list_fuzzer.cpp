// Any bytes as the image of a list streamed through a shared region: another
// process of the user may have written anything there.  LoadFromMemmap must
// refuse a total or a length that leaves the region, never hand an item
// reader a place outside it, and only claim success for an image whose
// items account for its total exactly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings_library/shared_region.h"
#include "settings_library/stream_mem_list.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Items are texts after their length prefix, as the settings library's
// lists store them.
class TTextList : public cv::TMyStreamMemList {
 public:
  using TMyStreamMemList::TMyStreamMemList;
  std::vector<std::string> items;
  long consumed = 0;

 protected:
  int Count() const override { return static_cast<int>(items.size()); }
  void Clear() override {
    items.clear();
    consumed = 0;
  }
  cv::Integer SizeofHolderData(int i) const override { return 4 + static_cast<cv::Integer>(items[i].size()); }
  bool WriteHolderToMap(int i) override {
    const std::string& s = items[i];
    const unsigned char n[4] = {static_cast<unsigned char>(s.size()), static_cast<unsigned char>(s.size() >> 8),
                                static_cast<unsigned char>(s.size() >> 16), static_cast<unsigned char>(s.size() >> 24)};
    return memmap.WriteToMemmap(n, memmap.Position, 4) &&
           memmap.WriteToMemmap(s.data(), memmap.Position, static_cast<long>(s.size()));
  }
  cv::Integer ReadHolderFromMap() override {
    const long at = memmap.Position;
    // The loader places the reader just after a prefix inside the region.
    Check(at >= 8 && static_cast<std::size_t>(at) <= memmap.MapSize());
    unsigned char n[4];
    Check(memmap.ReadFromMemmap(n, at - 4, 4) == 4);
    const long len = static_cast<long>(n[0] | n[1] << 8 | n[2] << 16 | static_cast<unsigned>(n[3]) << 24);
    Check(len > 0 && static_cast<std::size_t>(at + len) <= memmap.MapSize());
    std::string s(static_cast<std::size_t>(len), '\0');
    if (memmap.ReadFromMemmap(s.data(), at, len) != static_cast<std::size_t>(len)) return 0;
    items.push_back(std::move(s));
    consumed += 4 + len;
    return static_cast<cv::Integer>(len);
  }
};

struct TRegion {
  std::string name = "cvfuzz-list-" + std::to_string(getpid());
  ~TRegion() {
    const std::string object = cv::SharedObjectName("cairn_compartilhar" + name);
    shm_unlink(object.c_str());
    shm_unlink((object + ".gate").c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1 << 16)) return 0;
  static TRegion region;
  TTextList list(region.name);
  list.memmap.Checksize(size);
  if (!list.memmap.IsOpen() || !list.memmap.WriteToMemmap(data, 0, static_cast<long>(size))) return 0;
  const bool ok = list.LoadFromMemmap();
  Check(!list.data_only_in_memmap);
  if (ok) {
    const long total = static_cast<long>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<unsigned>(data[3]) << 24);
    Check(total >= 4 && static_cast<std::size_t>(total) <= size && 4 + list.consumed == total);
    // What was read writes back to the same image.
    TTextList again(region.name + "-again");
    again.items = list.items;
    Check(again.CopyToMemmap());
    std::string image(static_cast<std::size_t>(total), '\0');
    Check(again.memmap.ReadFromMemmap(image.data(), 0, total) == static_cast<std::size_t>(total));
    Check(image == std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(total)));
    const std::string object = cv::SharedObjectName("cairn_compartilhar" + region.name + "-again");
    shm_unlink(object.c_str());
    shm_unlink((object + ".gate").c_str());
  }
  return 0;
}
