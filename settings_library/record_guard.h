// Whole values in a record that several processes read and write at once.
//
// Writers take turns through a robust process-shared mutex kept in the
// region's companion (shared_region.h).  While it holds it, a writer makes
// the record's sequence number odd,
// changes the record, and makes it even again.  A reader copies what it wants
// between two looks at the sequence number and starts again when a write
// began or ended in between; after a few failed tries it takes the lock and
// copies under it.  So every value read is one that some writer left whole.
//
// A writer killed half way leaves the lock to the next comer (the mutex is
// robust: the kernel marks it as left by a dead owner) and an odd sequence
// number.  Before changing a field a writer saves the field's
// old bytes in an undo log in the companion; whoever takes the lock next and
// finds the number odd puts those bytes back, so the record holds the last
// whole write again, and makes the number even.
//
// Without a shared region (the private record of a process) a mutex of the
// process and the sequence number are used; there is nobody to mend for.
//
// A naturally aligned field of up to 8 bytes is read with one load, which is
// whole by itself; such reads skip the sequence number.
//
// Companion layout: a 64-byte header (sequence number, committed undo bytes,
// a "prepared" mark and the mutex) and then the undo log, entries of
// {offset, length, bytes} padded to 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace cv {

class TMemoryMapFile;

// Bytes of companion a guard needs for a record of `record_size` bytes.
std::size_t RecordGuardAreaSize(std::size_t record_size);
// The companion preparation to hand to TMemoryMapFile: sets up the mutex of
// a new companion.
void PrepareRecordGuardArea(void* area, std::size_t size);

// Guards the record at `record` of `size` bytes through `map`'s companion
// (which must be at least RecordGuardAreaSize(size) and prepared); with a
// null map, or a companion that does not qualify, a process-private record.
// No write may be under way.
void UseRecordGuard(void* record, std::size_t size, TMemoryMapFile* map);

// Writes mended after a writer was killed, by this process (for tests and the
// log).
std::uint64_t MendedWrites();

// One write of the record: construct before changing any byte, declaring the
// bytes that may change; destroy when done.  Writes nest: an inner write
// joins the outer one (and declares its own bytes).
class TRecordWrite {
 public:
  // The whole record may change.
  TRecordWrite();
  TRecordWrite(const void* bytes, std::size_t n);
  template <class T, class = std::enable_if_t<!std::is_pointer_v<T>>>
  explicit TRecordWrite(const T& field) : TRecordWrite(&field, sizeof field) {}
  ~TRecordWrite();
  TRecordWrite(const TRecordWrite&) = delete;
  TRecordWrite& operator=(const TRecordWrite&) = delete;

  // More bytes that this write changes.
  void Also(const void* bytes, std::size_t n);
  template <class T, class = std::enable_if_t<!std::is_pointer_v<T>>>
  void Also(const T& field) {
    Also(&field, sizeof field);
  }
};

namespace record_guard_detail {
// True inside a write or a locked read on this thread: the record holds
// still, so reads need no checking.
bool Steady();
// Starts a checked copy: false (after a pause) when a write is under way.
bool ReadBegin(std::uint32_t& sequence, int attempt);
// True when no write began or ended since ReadBegin.
bool ReadEnd(std::uint32_t sequence);
constexpr int kReadAttempts = 64;

// Holds the write lock for a read that could not be had otherwise.
class TLockedRead {
 public:
  TLockedRead();
  ~TLockedRead();
  TLockedRead(const TLockedRead&) = delete;
  TLockedRead& operator=(const TLockedRead&) = delete;
};
}  // namespace record_guard_detail

// Runs `copy` -- which copies from the record and has no other effect, and
// must stay safe whatever bytes it finds -- until what it copied is one state
// of the record between whole writes, and returns its result.
template <class F>
auto ReadWhole(F&& copy) -> decltype(copy()) {
  namespace d = record_guard_detail;
  if (!d::Steady()) {
    for (int attempt = 0; attempt < d::kReadAttempts; ++attempt) {
      std::uint32_t s;
      if (!d::ReadBegin(s, attempt)) continue;
      if constexpr (std::is_void_v<decltype(copy())>) {
        copy();
        if (d::ReadEnd(s)) return;
      } else {
        auto v = copy();
        if (d::ReadEnd(s)) return v;
      }
    }
  }
  d::TLockedRead lock;
  return copy();
}

template <class T>
[[gnu::noinline]] T CheckedCopy(const T& field) {
  return ReadWhole([&field] {
    T v;
    std::memcpy(static_cast<void*>(&v), static_cast<const void*>(&field), sizeof v);
    return v;
  });
}

// A whole copy of one field.
template <class T>
[[gnu::always_inline]] inline T Whole(const T& field) {
  static_assert(std::is_trivially_copyable_v<T>);
  if constexpr (std::is_integral_v<T> && sizeof(T) <= 8) {
    // One load of a naturally aligned word cannot be torn.
    if (reinterpret_cast<std::uintptr_t>(&field) % sizeof(T) == 0) return __atomic_load_n(&field, __ATOMIC_RELAXED);
  }
  return CheckedCopy(field);
}

// Copies n bytes of the record, whole.
inline void CopyWhole(void* out, const void* field, std::size_t n) {
  ReadWhole([&] { std::memcpy(out, field, n); });
}

}  // namespace cv
