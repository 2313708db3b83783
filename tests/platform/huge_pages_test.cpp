#include "platform/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cv {
namespace {

// A mapped block starts on a huge-page boundary, is zero-filled and can be
// written to its last byte.
TEST(HugePages, MappedBlocksAreAlignedAndWhole) {
  for (const std::size_t bytes : {kHugeBlock, kHugeBlock + 1, 3 * kHugeBlock - 8}) {
    auto* p = static_cast<unsigned char*>(AllocateHugePageBlock(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugeBlock, 0u) << bytes;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[bytes - 1], 0);
    p[0] = 1;
    p[bytes - 1] = 2;
    EXPECT_EQ(p[bytes - 1], 2);
    FreeHugePageBlock(p, bytes);
  }
}

// A table that grows from heap blocks into mapped ones and back keeps every
// value.  (Under AddressSanitizer all its blocks come from the heap.)
TEST(HugePages, VectorsKeepTheirContentsAcrossBothKindsOfBlock) {
  std::vector<std::uint64_t, THugePageAllocator<std::uint64_t>> v;
  const std::size_t n = 3 * kHugeBlock / sizeof(std::uint64_t) + 17;
  for (std::size_t i = 0; i < n; ++i) v.push_back(i * 0x9E3779B97F4A7C15ull);
  ASSERT_GE(v.capacity() * sizeof(std::uint64_t), kHugeBlock);
  if (kHugePageBlocks) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % kHugeBlock, 0u);
  }
  for (std::size_t i = 0; i < n; i += 4099) ASSERT_EQ(v[i], i * 0x9E3779B97F4A7C15ull);
  EXPECT_EQ(v.back(), (n - 1) * 0x9E3779B97F4A7C15ull);
  v.resize(100);
  v.shrink_to_fit();
  EXPECT_EQ(v[99], 99 * 0x9E3779B97F4A7C15ull);
  v.assign(kHugeBlock / sizeof(std::uint64_t) + 1, 7);  // a fresh mapping reads as what was assigned
  EXPECT_EQ(v.front(), 7u);
  EXPECT_EQ(v.back(), 7u);
}

TEST(HugePages, ImpossibleSizesThrowBadAlloc) {
  THugePageAllocator<std::uint64_t> a;
  EXPECT_THROW(a.allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
  EXPECT_THROW(a.allocate(static_cast<std::size_t>(-1) / 8 - 1), std::bad_alloc);
}

}  // namespace
}  // namespace cv
