#include "settings_library/record_guard.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <mutex>

#include "settings_library/shared_region.h"

namespace cv {

namespace {

constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kEntryHeader = 8;  // offset, length
// Room for field-sized entries beyond one copy of the whole record; a write
// that needs more saves the whole record once instead.
constexpr std::size_t kLogSlack = 32 * 1024;

// A writer logs fields one by one only while they fit in the slack, then the
// whole record once: so no real log holds more entries than this.
constexpr std::size_t kMaxEntries = kLogSlack / (kEntryHeader + 8) + 1;

constexpr std::uint32_t kPrepared = 0x64726147;  // "Gard"

struct TGuardHeader {
  std::uint32_t sequence;   // odd while a write is under way
  std::uint32_t undo_used;  // bytes of the undo log that are complete
  std::uint32_t prepared;   // kPrepared once the lock is set up
  std::uint32_t spare;
  // Shared between processes and robust: a holder's death hands the next
  // comer EOWNERDEAD instead of a lock held for ever.
  pthread_mutex_t lock;
};
static_assert(sizeof(TGuardHeader) <= kHeaderBytes);

std::size_t Padded(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

std::size_t LogCapacity(std::size_t record_size) { return kEntryHeader + Padded(record_size) + kLogSlack; }

// The guard in use.  A process-private header stands in when there is no
// shared region.
alignas(64) TGuardHeader g_private_header{};
unsigned char* g_record = nullptr;
std::size_t g_size = 0;
TMemoryMapFile* g_map = nullptr;
TGuardHeader* g_header = &g_private_header;
unsigned char* g_log = nullptr;
std::size_t g_capacity = 0;
std::recursive_mutex g_mutex;  // the lock of a private record

std::atomic<std::uint64_t> g_mended{0};

// This thread's part, in one piece so that a call looks it up once.
struct TThreadState {
  int depth = 0;               // writes and locked reads open on this thread
  bool whole_saved = false;    // the undo log holds the whole record
  bool shared_locked = false;  // this thread holds the header's lock
};
thread_local TThreadState t_state;

std::atomic_ref<std::uint32_t> Sequence() { return std::atomic_ref<std::uint32_t>(g_header->sequence); }
std::atomic_ref<std::uint32_t> UndoUsed() { return std::atomic_ref<std::uint32_t>(g_header->undo_used); }

// Under the lock: a writer that was killed half way left an odd sequence
// number; its undo log, played backwards, gives the record back as it was
// before that write began.
void MendUnfinishedWrite() {
  const std::uint32_t s = Sequence().load(std::memory_order_acquire);
  if ((s & 1) == 0) return;
  std::size_t used = UndoUsed().load(std::memory_order_acquire);
  if (g_log != nullptr && used <= g_capacity) {
    // The log lies in memory that any process of the user may have scribbled
    // on: every entry is checked against the record before it is trusted,
    // and the first one that fails ends the log (as do more entries than a
    // writer makes).  Entries are played last first; finding each by a walk
    // from the start needs no memory, and mending is rare.
    auto entry = [used](std::size_t k, std::size_t& at, std::uint32_t& offset, std::uint32_t& length) {
      at = 0;
      for (std::size_t i = 0;; ++i) {
        if (at + kEntryHeader > used) return false;
        std::memcpy(&offset, g_log + at, 4);
        std::memcpy(&length, g_log + at + 4, 4);
        if (i >= kMaxEntries || length == 0 || offset > g_size || length > g_size - offset ||
            at + kEntryHeader + Padded(length) > used)
          return false;
        if (i == k) return true;
        at += kEntryHeader + Padded(length);
      }
    };
    std::size_t count = 0, at;
    std::uint32_t offset, length;
    while (entry(count, at, offset, length)) ++count;
    while (count-- > 0) {
      entry(count, at, offset, length);
      std::memcpy(g_record + offset, g_log + at + kEntryHeader, length);
    }
  }
  UndoUsed().store(0, std::memory_order_release);
  Sequence().store(s + 1, std::memory_order_release);
  g_mended.fetch_add(1, std::memory_order_relaxed);
}

void Lock(TThreadState& ts) {
  if (g_map == nullptr) {
    g_mutex.lock();
    return;
  }
  const int r = pthread_mutex_lock(&g_header->lock);
  if (r == EOWNERDEAD) {
    // The last holder died holding it, maybe half way through a write.
    MendUnfinishedWrite();
    pthread_mutex_consistent(&g_header->lock);
  } else if (r != 0) {
    // A lock in no usable state (only a process of this user scribbling on
    // the companion does that): go on unlocked rather than hang.
    ts.shared_locked = false;
    return;
  }
  ts.shared_locked = true;
  // A writer killed after it released nothing but before the lock noticed
  // (or a lock left unusable) may have left an odd sequence number too.
  MendUnfinishedWrite();
}

void Unlock(TThreadState& ts) {
  if (g_map == nullptr) {
    g_mutex.unlock();
    return;
  }
  if (ts.shared_locked) pthread_mutex_unlock(&g_header->lock);
  ts.shared_locked = false;
}

// Saves the old bytes before they change.
void SaveUndo(TThreadState& ts, const void* bytes, std::size_t n) {
  if (g_log == nullptr || ts.whole_saved || n == 0) return;
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (p < g_record || p > g_record + g_size || n > static_cast<std::size_t>(g_record + g_size - p)) return;
  std::size_t used = UndoUsed().load(std::memory_order_relaxed);
  std::size_t offset = static_cast<std::size_t>(p - g_record);
  if (used + kEntryHeader + Padded(n) > g_capacity - (kEntryHeader + Padded(g_size))) {
    // Out of room for single fields: the whole record, once, covers all the
    // rest of this write.
    p = g_record;
    offset = 0;
    n = g_size;
    ts.whole_saved = true;
  }
  const std::uint32_t o32 = static_cast<std::uint32_t>(offset), n32 = static_cast<std::uint32_t>(n);
  std::memcpy(g_log + used, &o32, 4);
  std::memcpy(g_log + used + 4, &n32, 4);
  std::memcpy(g_log + used + kEntryHeader, p, n);
  UndoUsed().store(static_cast<std::uint32_t>(used + kEntryHeader + Padded(n)), std::memory_order_release);
  // The entry is complete before the first byte it covers changes.
  std::atomic_thread_fence(std::memory_order_release);
}

void Pause(int attempt) {
  if (attempt < 8) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  } else {
    sched_yield();
  }
}

}  // namespace

std::size_t RecordGuardAreaSize(std::size_t record_size) { return kHeaderBytes + LogCapacity(record_size); }

void PrepareRecordGuardArea(void* area, std::size_t size) {
  if (area == nullptr || size < kHeaderBytes) return;
  auto* h = static_cast<TGuardHeader*>(area);
  if (std::atomic_ref<std::uint32_t>(h->prepared).load(std::memory_order_acquire) == kPrepared) return;
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&h->lock, &a);
  pthread_mutexattr_destroy(&a);
  std::atomic_ref<std::uint32_t>(h->prepared).store(kPrepared, std::memory_order_release);
}

void UseRecordGuard(void* record, std::size_t size, TMemoryMapFile* map) {
  std::lock_guard<std::recursive_mutex> hold(g_mutex);
  g_record = static_cast<unsigned char*>(record);
  g_size = size;
  if (map != nullptr && map->CompanionBase() != nullptr && map->CompanionSize() >= RecordGuardAreaSize(size) &&
      static_cast<TGuardHeader*>(map->CompanionBase())->prepared == kPrepared) {
    g_map = map;
    g_header = static_cast<TGuardHeader*>(map->CompanionBase());
    g_log = static_cast<unsigned char*>(map->CompanionBase()) + kHeaderBytes;
    g_capacity = LogCapacity(size);
  } else {
    g_map = nullptr;
    g_header = &g_private_header;
    g_private_header = TGuardHeader{};
    g_log = nullptr;
    g_capacity = 0;
  }
}

std::uint64_t MendedWrites() { return g_mended.load(std::memory_order_relaxed); }

TRecordWrite::TRecordWrite() : TRecordWrite(g_record, g_size) {}

TRecordWrite::TRecordWrite(const void* bytes, std::size_t n) {
  TThreadState& ts = t_state;
  if (ts.depth++ == 0) {
    Lock(ts);
    ts.whole_saved = false;
    Sequence().store(Sequence().load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // Readers that see any byte of this write see the odd number after it.
    std::atomic_thread_fence(std::memory_order_release);
  }
  SaveUndo(ts, bytes, n);
}

void TRecordWrite::Also(const void* bytes, std::size_t n) { SaveUndo(t_state, bytes, n); }

TRecordWrite::~TRecordWrite() {
  TThreadState& ts = t_state;
  if (--ts.depth == 0) {
    std::atomic_thread_fence(std::memory_order_release);
    UndoUsed().store(0, std::memory_order_release);
    Sequence().store(Sequence().load(std::memory_order_relaxed) + 1, std::memory_order_release);
    Unlock(ts);
  }
}

namespace record_guard_detail {

bool Steady() { return t_state.depth > 0; }

bool ReadBegin(std::uint32_t& sequence, int attempt) {
  sequence = Sequence().load(std::memory_order_acquire);
  if ((sequence & 1) == 0) return true;
  Pause(attempt);
  return false;
}

bool ReadEnd(std::uint32_t sequence) {
  std::atomic_thread_fence(std::memory_order_acquire);
  return Sequence().load(std::memory_order_relaxed) == sequence;
}

TLockedRead::TLockedRead() {
  TThreadState& ts = t_state;
  if (ts.depth++ == 0) Lock(ts);
}

TLockedRead::~TLockedRead() {
  TThreadState& ts = t_state;
  if (--ts.depth == 0) Unlock(ts);
}

}  // namespace record_guard_detail

}  // namespace cv
