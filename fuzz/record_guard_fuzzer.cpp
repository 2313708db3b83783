// The undo log of the shared settings' guard as any bytes: a process of the
// user may have written anything into the region's companion.  The next
// writer mends from it; it must never write outside the record, nor leave
// the sequence number odd or the log unemptied.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "settings_library/record_guard.h"
#include "settings_library/shared_region.h"

namespace {

constexpr std::size_t kRecord = 3 * 4096 - 8;  // not a whole number of pages

struct TFixture {
  std::string name = "cvfuzz-guard-" + std::to_string(getpid());
  std::unique_ptr<cv::TMemoryMapFile> map;
  TFixture() {
    map = std::make_unique<cv::TMemoryMapFile>(name, kRecord, cv::RecordGuardAreaSize(kRecord),
                                               cv::PrepareRecordGuardArea);
    if (!map->IsOpen()) std::abort();
    cv::UseRecordGuard(map->Base(), kRecord, map.get());
  }
  ~TFixture() {
    static unsigned char spare[8];
    cv::UseRecordGuard(spare, sizeof spare, nullptr);
    map.reset();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFixture f;
  auto* area = static_cast<unsigned char*>(f.map->CompanionBase());
  auto* rec = static_cast<unsigned char*>(f.map->Base());
  // The header's first 8 bytes (sequence, log length) and the log come from
  // the input; the mutex between them is left alone.
  std::memset(rec, 0xA5, kRecord);
  std::size_t n = std::min<std::size_t>(size, 8);
  std::memcpy(area, data, n);
  area[0] |= 1;  // an unfinished write, so that the log is played
  const std::size_t log = std::min(size - n, f.map->CompanionSize() - 64);
  std::memcpy(area + 64, data + n, log);
  {
    cv::TRecordWrite w(rec, 1);  // takes the lock and mends first
  }
  std::uint32_t seq, used;
  std::memcpy(&seq, area, 4);
  std::memcpy(&used, area + 4, 4);
  if ((seq & 1) != 0 || used != 0) std::abort();
  // The rest of the record's last page lies beyond the record: untouched.
  for (std::size_t i = kRecord; i < kRecord + 8; ++i)
    if (rec[i] != 0) std::abort();
  return 0;
}
