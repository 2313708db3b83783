// Memory for large tables that are probed at random: hash tables and the
// records they point into.
//
// A block of kHugeBlock bytes or more is mapped on its own, aligned to a huge
// page, and the kernel is asked to back it with huge pages (madvise), so a
// probe into a table of many megabytes misses the TLB far less often, and the
// block is faulted in a few hundred times instead of once per 4 KB page.
// Smaller blocks come from the heap as usual.  Where the kernel keeps huge
// pages for itself, the mapping still works with ordinary pages.
//
// THugePageAllocator<T> plugs this into std::vector; allocation failure
// throws std::bad_alloc as the default allocator does.  Under
// AddressSanitizer every block comes from the heap, so the sanitizer keeps
// watching the tables' bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CV_HUGE_PAGE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CV_HUGE_PAGE_BLOCKS 0
#endif
#endif
#ifndef CV_HUGE_PAGE_BLOCKS
#define CV_HUGE_PAGE_BLOCKS 1
#endif

namespace cv {

constexpr std::size_t kHugeBlock = std::size_t{2} << 20;
// Whether THugePageAllocator maps large blocks of its own.
constexpr bool kHugePageBlocks = CV_HUGE_PAGE_BLOCKS != 0;

// bytes > 0.  Never returns null.
void* AllocateHugePageBlock(std::size_t bytes);
// p and bytes as given to and returned by AllocateHugePageBlock.
void FreeHugePageBlock(void* p, std::size_t bytes) noexcept;

template <class T>
struct THugePageAllocator {
  using value_type = T;

  THugePageAllocator() noexcept = default;
  template <class U>
  THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    // No block can be larger than the address differences it must hold.
    if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    if (kHugePageBlocks && bytes >= kHugeBlock) return static_cast<T*>(AllocateHugePageBlock(bytes));
    return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (kHugePageBlocks && bytes >= kHugeBlock)
      FreeHugePageBlock(p, bytes);
    else
      ::operator delete(p, std::align_val_t{alignof(T)});
  }

  template <class U>
  bool operator==(const THugePageAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace cv
