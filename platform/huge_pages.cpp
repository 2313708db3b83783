#include "platform/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace cv {

namespace {

std::size_t RoundUp(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - kHugeBlock) throw std::bad_alloc();
  return (bytes + kHugeBlock - 1) & ~(kHugeBlock - 1);
}

}  // namespace

void* AllocateHugePageBlock(std::size_t bytes) {
  const std::size_t size = RoundUp(bytes);
  // Map one huge page more than needed and trim both ends, so the block
  // starts on a huge-page boundary.
  const std::size_t mapped = size + kHugeBlock;
  void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t start = (base + kHugeBlock - 1) & ~static_cast<std::uintptr_t>(kHugeBlock - 1);
  if (start > base) munmap(m, start - base);
  const std::uintptr_t end = start + size;
  if (base + mapped > end) munmap(reinterpret_cast<void*>(end), base + mapped - end);
  void* block = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // only a hint: ordinary pages serve as well
#endif
  return block;
}

void FreeHugePageBlock(void* p, std::size_t bytes) noexcept {
  if (p != nullptr) munmap(p, RoundUp(bytes));
}

}  // namespace cv
