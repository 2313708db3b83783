#include "text/studies/ngram_counter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "platform/huge_pages.h"
#include "platform/utf.h"
#include "text/studies/packed_keys.h"
#include "text/studies/word_frequency.h"
#include "text/studies/word_unit_vectors.h"


namespace cv {

namespace {

constexpr std::size_t kBatch = 256;
constexpr std::size_t kCarry = TNgramCounter::kMaxSize - 1;

// The word-unit test as a table, one look-up per unit.
const std::array<std::uint8_t, 65536>& WordUnits() {
  static const std::array<std::uint8_t, 65536> t = [] {
    std::array<std::uint8_t, 65536> a{};
    for (std::size_t c = 0; c < a.size(); ++c) a[c] = IsWordUnit(static_cast<char16_t>(c)) ? 1 : 0;
    return a;
  }();
  return t;
}

using packed_keys::kHigh;
using packed_keys::Mix;
using packed_keys::Pack;
using packed_keys::PackedHash;
using packed_keys::Words;

// Finds a packed key in a table of (hash high | 1 + record offset) cells whose
// records start with [len | id << 32] and hold the key `skip` words later.
// Answers the cell: the key's, or the empty one where it would go.
template <class Table>
inline std::size_t FindKey(const Table& slots, std::size_t mask, const Table& records, std::size_t skip,
                           const std::uint64_t* packed, std::size_t len, std::uint64_t hash) {
  return packed_keys::FindPacked(slots.data(), mask, records.data(), 0, skip, packed, len, hash);
}

// Doubles a table once it is half full, so probes stay short.  A record
// holds at least least_words words of key.
template <class Table>
void GrowIfFull(Table& slots, std::size_t& mask, const Table& records, std::size_t skip, std::size_t least_words,
                std::size_t used) {
  if (used * 2 <= slots.size()) return;
  slots.assign(slots.size() * 2, 0);
  mask = slots.size() - 1;
  for (std::size_t at = 0; at < records.size();) {
    const std::size_t len = records[at] & 0xFFFFFFFFu;
    const std::uint64_t hash = PackedHash(records.data() + at + skip, len);
    std::size_t i = hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = (hash & kHigh) | (at + 1);
    at += skip + std::max(least_words, Words(len));
  }
}

// Words of key a spelling's record holds: at least two, so that the first
// eight units of any spelling compare as two whole words.
inline std::size_t SpellingWords(std::size_t len) { return std::max<std::size_t>(2, Words(len)); }


}  // namespace

// A word cut from the text, waiting for its look-up: its units, in the
// block being cut (readable up to the next multiple of four and for eight).
struct TNgramCounter::TLookup {
  const char16_t* word;
  std::size_t len;
  std::uint64_t hash;
  packed_keys::TKeyHead head;  // its first two packed words
};

// The n-gram table: open addressing on the folded ids, the counts beside the
// key so that a token that finds its n-gram touches one cell.
class TNgramCounter::TTable {
 public:
  virtual ~TTable() = default;
  // Counts the n-grams that end at the words of the batch: ends[k] is the
  // index in `folded` of the last word of one, whose spelling ids sit at the
  // same places of `spelling`.
  virtual void Count(const std::uint32_t* folded, const std::uint32_t* spelling, const std::size_t* ends,
                     std::size_t count, std::uint32_t text) = 0;
  // Adds an n-gram counted elsewhere: freq times in `texts` texts.
  virtual void Merge(const std::uint32_t* folded, const std::uint32_t* spelling, std::uint64_t freq,
                     std::uint32_t texts) = 0;
  // Counts what is still buffered.
  virtual void Settle() = 0;
  virtual void ForEach(const std::function<void(const std::uint32_t* spelling, Int64 freq, Integer texts)>& each)
      const = 0;
  virtual std::size_t Distinct() const = 0;
  // Makes room for `ngrams` n-grams in all, so that they go in without the
  // table growing step by step.
  virtual void Reserve(std::size_t ngrams) = 0;
  // Gives each(row) for the n-grams of TNgramCounter::Sorted, in its order.
  virtual void EachSorted(Int64 min_freq, Integer min_texts, std::size_t top, const std::vector<std::uint32_t>& rank,
                          const std::function<void(const TNgramRow&)>& each) const = 0;
};

namespace {

// The n-grams go to one of kParts tables by their hash, through a buffer per
// table; a full buffer is counted in one go, its cells fetched a few n-grams
// ahead, so the look-ups of a run stay within one table (fewer pages) and
// their cache misses overlap.  A table grows on its own, so growing never
// holds two copies of the whole count.
constexpr std::size_t kPartBits = 6;
constexpr std::size_t kParts = std::size_t{1} << kPartBits;
constexpr std::size_t kPending = 256;  // n-grams a buffer holds
constexpr std::size_t kAhead = 24;     // look-ups a cell is fetched ahead of its own
constexpr std::uint32_t kNoText = 0xFFFFFFFFu;  // the last text of an n-gram counted elsewhere

template <std::size_t N>
class TTableOf final : public TNgramCounter::TTable {
 public:
  TTableOf() : parts_(kParts), pending_(kParts * kPending), fill_(kParts, 0) {
    for (TPart& p : parts_) {
      p.cells.resize(64);
      p.mask = 63;
    }
  }

  void Count(const std::uint32_t* folded, const std::uint32_t* spelling, const std::size_t* ends, std::size_t count,
             std::uint32_t text) override {
    if (merging_) {
      Settle();
      merging_ = false;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t from = ends[k] + 1 - N;
      const std::uint64_t hash = Hash(folded + from);
      const std::size_t part = hash >> (64 - kPartBits);
      TPendingGram& g = pending_[part * kPending + fill_[part]];
      std::memcpy(g.folded, folded + from, sizeof g.folded);
      std::memcpy(g.spelling, spelling + from, sizeof g.spelling);
      g.text = text;
      g.hash = static_cast<std::uint32_t>(hash);
      g.freq = 1;
      if (++fill_[part] == kPending) CountPart(part);
    }
  }

  void Merge(const std::uint32_t* folded, const std::uint32_t* spelling, std::uint64_t freq,
             std::uint32_t texts) override {
    if (!merging_) {
      Settle();
      merging_ = true;
    }
    const std::uint64_t hash = Hash(folded);
    const std::size_t part = hash >> (64 - kPartBits);
    // A buffered n-gram holds 32 bits of its count: a larger one goes in
    // several, the texts with the first.
    while (freq > 0) {
      const std::uint64_t some = std::min<std::uint64_t>(freq, 0xFFFFFFFFu);
      TPendingGram& g = pending_[part * kPending + fill_[part]];
      std::memcpy(g.folded, folded, sizeof g.folded);
      std::memcpy(g.spelling, spelling, sizeof g.spelling);
      g.text = texts;
      g.hash = static_cast<std::uint32_t>(hash);
      g.freq = static_cast<std::uint32_t>(some);
      if (++fill_[part] == kPending) CountPart(part);
      freq -= some;
      texts = 0;
    }
  }

  void Settle() override {
    for (std::size_t part = 0; part < kParts; ++part) CountPart(part);
  }

  void ForEach(const std::function<void(const std::uint32_t* spelling, Int64 freq, Integer texts)>& each)
      const override {
    for (const TPart& p : parts_)
      for (const TCell& c : p.cells)
        if (c.freq != 0)
          each(spellings_.At(c.spelling), static_cast<Int64>(c.freq),
               static_cast<Integer>(c.texts));
  }

  std::size_t Distinct() const override { return used_; }

  void EachSorted(Int64 min_freq, Integer min_texts, std::size_t top, const std::vector<std::uint32_t>& rank,
                  const std::function<void(const TNgramRow&)>& each) const override {
    // The ranks of an n-gram's words packed into one number, the first word
    // highest, when they fit; else compared one by one.
    unsigned bits = 1;
    while (bits < 32 && (std::size_t{1} << bits) < rank.size()) ++bits;
    if (bits * N <= 64)
      SortedPacked(min_freq, min_texts, top, rank, bits, each);
    else
      SortedByWords(min_freq, min_texts, top, rank, each);
  }

 private:
  // Sorted when the ranks of an n-gram's words fit one 64-bit number: the
  // n-grams go to a bucket per frequency, the buckets laid out from the
  // highest frequency down, and each bucket is put in order of its packed
  // ranks (a radix sort when it is large).
  void SortedPacked(Int64 min_freq, Integer min_texts, std::size_t top, const std::vector<std::uint32_t>& rank,
                    unsigned bits, const std::function<void(const TNgramRow&)>& each) const {
    const auto kept = [&](const TCell& c) {
      return c.freq != 0 && static_cast<Int64>(c.freq) >= min_freq && static_cast<Integer>(c.texts) >= min_texts;
    };
    // The distinct frequencies, highest first, and where each bucket starts.
    constexpr std::uint64_t kSmall = 4096;  // frequencies below this are counted in an array
    std::vector<std::size_t> small(kSmall, 0);
    std::vector<std::uint64_t> large;
    for (const TPart& p : parts_)
      for (const TCell& c : p.cells)
        if (kept(c)) {
          if (c.freq < kSmall)
            ++small[c.freq];
          else
            large.push_back(c.freq);
        }
    std::sort(large.begin(), large.end(), std::greater<>());
    std::vector<std::uint64_t> freqs;        // of each bucket
    std::vector<std::size_t> starts;         // of each bucket, then the end
    std::vector<std::size_t> small_bucket(kSmall, 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < large.size();) {
      std::size_t j = i;
      while (j < large.size() && large[j] == large[i]) ++j;
      freqs.push_back(large[i]);
      starts.push_back(at);
      at += j - i;
      i = j;
    }
    for (std::uint64_t f = kSmall; f-- > 1;) {
      if (small[f] == 0) continue;
      small_bucket[f] = freqs.size();
      freqs.push_back(f);
      starts.push_back(at);
      at += small[f];
    }
    starts.push_back(at);
    const std::size_t count = at;
    const auto bucket_of = [&](std::uint64_t f) -> std::size_t {
      if (f < kSmall) return small_bucket[f];
      // The few large frequencies: freqs runs from the highest down.
      return static_cast<std::size_t>(std::lower_bound(freqs.begin(), freqs.end(), f, std::greater<>()) -
                                      freqs.begin());
    };
    struct TItem {
      std::uint64_t words;  // the packed ranks
      std::uint32_t at;     // the n-gram's number (spellings_.At(at) are its spelling ids)
      std::uint32_t texts;
    };
    std::vector<TItem> items(count);
    std::vector<std::size_t> fill(starts.begin(), starts.end() - 1);
    for (const TPart& p : parts_)
      for (const TCell& c : p.cells)
        if (kept(c)) {
          std::uint64_t words = 0;
          for (std::size_t j = 0; j < N; ++j) words = words << bits | rank[c.ids[j]];
          items[fill[bucket_of(c.freq)]++] = {words, c.spelling, c.texts};
        }
    // Each bucket in order of its ranks, as far as `top` reaches.
    const std::size_t wanted = top > 0 ? std::min(top, count) : count;
    const auto by_words = [](const TItem& a, const TItem& b) { return a.words < b.words; };
    for (std::size_t b = 0; b + 1 < starts.size() && starts[b] < wanted; ++b) {
      TItem* first = items.data() + starts[b];
      TItem* last = items.data() + starts[b + 1];
      const std::size_t n = static_cast<std::size_t>(last - first);
      if (starts[b + 1] > wanted) {
        std::partial_sort(first, items.data() + wanted, last, by_words);
      } else if (n < 4096) {
        std::sort(first, last, by_words);
      } else {
        RadixByWords(first, n, (bits * N - 1) / 8 * 8);
      }
    }
    std::size_t b = 0;
    TNgramRow row;
    // The spellings are met at random: each is fetched some rows ahead, as
    // `each` leaves no room for the fetches to overlap by themselves.
    constexpr std::size_t kAheadRows = 16;
    for (std::size_t i = 0; i < std::min(wanted, kAheadRows); ++i) __builtin_prefetch(spellings_.At(items[i].at));
    for (std::size_t i = 0; i < wanted; ++i) {
      if (i + kAheadRows < wanted) __builtin_prefetch(spellings_.At(items[i + kAheadRows].at));
      while (starts[b + 1] <= i) ++b;
      row.freq = static_cast<Int64>(freqs[b]);
      row.texts = static_cast<Integer>(items[i].texts);
      std::memcpy(row.words, spellings_.At(items[i].at), sizeof(std::uint32_t) * N);
      each(row);
    }
  }

  // Sorts n items on the bits of `words` from `shift` + 7 down, in place: a
  // byte at a time from the highest, each run of one byte value sorted on
  // the bytes below; short runs by comparison.
  template <class TItem>
  static void RadixByWords(TItem* items, std::size_t n, unsigned shift) {
    if (n < 64) {
      std::sort(items, items + n, [](const TItem& a, const TItem& b) { return a.words < b.words; });
      return;
    }
    const auto digit = [shift](const TItem& t) { return static_cast<std::size_t>((t.words >> shift) & 0xFF); };
    std::size_t head[256] = {}, tail[256];
    for (std::size_t i = 0; i < n; ++i) ++head[digit(items[i])];
    std::size_t sum = 0;
    for (std::size_t d = 0; d < 256; ++d) {
      const std::size_t k = head[d];
      head[d] = sum;
      sum += k;
      tail[d] = sum;
    }
    std::size_t start[257];
    for (std::size_t d = 0; d < 256; ++d) start[d] = head[d];
    start[256] = n;
    // Each item is moved straight to the run of its byte value.
    for (std::size_t d = 0; d < 256; ++d) {
      while (head[d] < tail[d]) {
        TItem t = items[head[d]];
        std::size_t e = digit(t);
        while (e != d) {
          std::swap(t, items[head[e]++]);
          e = digit(t);
        }
        items[head[d]++] = t;
      }
    }
    if (shift == 0) return;
    for (std::size_t d = 0; d < 256; ++d)
      if (start[d + 1] - start[d] > 1) RadixByWords(items + start[d], start[d + 1] - start[d], shift - 8);
  }

  // Sorted when the packed ranks would not fit: compared word by word.
  void SortedByWords(Int64 min_freq, Integer min_texts, std::size_t top, const std::vector<std::uint32_t>& rank,
                     const std::function<void(const TNgramRow&)>& each) const {
    struct TKey {
      std::uint64_t order;  // ~freq: the most frequent first
      std::uint32_t at;     // the n-gram's number (spellings_.At(at) are its spelling ids)
      std::uint32_t texts;
    };
    std::vector<TKey> keys;
    keys.reserve(used_);
    std::vector<const std::uint32_t*> ids(used_);  // the keys' folded ids in `cells`, by number
    for (const TPart& p : parts_) {
      for (const TCell& c : p.cells) {
        if (c.freq == 0 || static_cast<Int64>(c.freq) < min_freq || static_cast<Integer>(c.texts) < min_texts)
          continue;
        ids[c.spelling] = c.ids;
        keys.push_back({~c.freq, c.spelling, c.texts});
      }
    }
    const auto before = [&](const TKey& a, const TKey& b) {
      if (a.order != b.order) return a.order < b.order;
      const std::uint32_t* x = ids[a.at];
      const std::uint32_t* y = ids[b.at];
      for (std::size_t j = 0; j < N; ++j) {
        const std::uint32_t ra = rank[x[j]], rb = rank[y[j]];
        if (ra != rb) return ra < rb;
      }
      return false;
    };
    if (top > 0 && top < keys.size()) {
      std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(top), keys.end(), before);
      keys.resize(top);
    } else {
      std::sort(keys.begin(), keys.end(), before);
    }
    TNgramRow row;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i + 16 < keys.size()) __builtin_prefetch(spellings_.At(keys[i + 16].at));
      row.freq = static_cast<Int64>(~keys[i].order);
      row.texts = static_cast<Integer>(keys[i].texts);
      std::memcpy(row.words, spellings_.At(keys[i].at), sizeof(std::uint32_t) * N);
      each(row);
    }
  }

  // Cells of 32 bytes sit two to a cache line.
  struct alignas(sizeof(std::uint32_t) * N + 20 <= 32 ? 32 : 8) TCell {
    std::uint32_t ids[N];
    std::uint32_t texts;
    std::uint32_t last;      // number of the last text met in
    std::uint32_t spelling;  // its number: its first spelling's ids are spellings_.At(spelling)
    std::uint64_t freq;      // 0: an empty cell
  };
  // Cells are probed at random: huge pages spare most of the TLB misses.
  using TCells = std::vector<TCell, THugePageAllocator<TCell>>;
  struct TPart {
    TCells cells;
    std::size_t mask = 0;
    std::size_t used = 0;
  };
  struct TPendingGram {
    std::uint32_t folded[N];
    std::uint32_t spelling[N];
    std::uint32_t text;  // merging: the number of texts it was met in
    std::uint32_t hash;  // the low half of Hash(folded)
    std::uint32_t freq;
  };

  static std::uint64_t Hash(const std::uint32_t* ids) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ N;
    for (std::size_t j = 0; j < N; j += 2) {
      std::uint64_t w = ids[j];
      if (j + 1 < N) w |= static_cast<std::uint64_t>(ids[j + 1]) << 32;
      h ^= w;
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return Mix(h);
  }
  static bool Same(const std::uint32_t* a, const std::uint32_t* b) {
    bool same = true;
    for (std::size_t j = 0; j < N; ++j) same &= a[j] == b[j];
    return same;
  }

  // Counts the buffered n-grams of one table, in the order they were met.
  void CountPart(std::size_t part) {
    if (merging_)
      CountPartAs<true>(part);
    else
      CountPartAs<false>(part);
  }

  template <bool kMerging>
  void CountPartAs(std::size_t part) {
    TPart& p = parts_[part];
    const TPendingGram* grams = pending_.data() + part * kPending;
    const std::size_t count = fill_[part];
    fill_[part] = 0;
    // The cells are fetched a few n-grams ahead of their look-up.
    for (std::size_t k = 0; k < count && k < kAhead; ++k) __builtin_prefetch(p.cells.data() + (grams[k].hash & p.mask));
    for (std::size_t k = 0; k < count; ++k) {
      if (k + kAhead < count) __builtin_prefetch(p.cells.data() + (grams[k + kAhead].hash & p.mask));
      const TPendingGram& g = grams[k];
      Probe<kMerging>(p, g.folded, g.spelling, g.hash, g.freq, g.text);
    }
  }

  // Adds freq to the n-gram `folded` (whose hash's low half is `hash`) in
  // text `text`, or, merging, in `text` more texts.
  template <bool kMerging>
  void Probe(TPart& p, const std::uint32_t* folded, const std::uint32_t* spelling, std::uint32_t hash,
             std::uint32_t freq, std::uint32_t text) {
    std::size_t i = hash & p.mask;
    for (;;) {
      TCell& c = p.cells[i];
      if (c.freq == 0) {
        Insert<kMerging>(p, c, folded, spelling, freq, text);
        return;
      }
      if (Same(c.ids, folded)) {
        c.freq += freq;
        if constexpr (kMerging) {
          c.texts += text;
        } else if (c.last != text) {
          c.last = text;
          ++c.texts;
        }
        return;
      }
      i = (i + 1) & p.mask;
    }
  }

  template <bool kMerging>
  void Insert(TPart& p, TCell& c, const std::uint32_t* folded, const std::uint32_t* spelling, std::uint32_t freq,
              std::uint32_t text) {
    if (used_ >= 0xFFFFFFFFull / N) throw std::length_error("n-gram list too large");
    spellings_.Append(spelling, used_);
    std::memcpy(c.ids, folded, sizeof c.ids);
    c.freq = freq;
    c.texts = kMerging ? text : 1;
    c.last = kMerging ? kNoText : text;
    c.spelling = static_cast<std::uint32_t>(used_);
    ++used_;
    // At most half the cells are in use, so probes stay short.
    if (++p.used * 2 > p.cells.size()) Grow(p);
  }

  void Reserve(std::size_t ngrams) override {
    if (ngrams <= used_) return;
    Settle();
    const std::size_t each = (ngrams + kParts - 1) / kParts;
    for (TPart& p : parts_) {
      std::size_t size = p.cells.size();
      while (size < 2 * each) size *= 2;
      if (size > p.cells.size()) Grow(p, size);
    }
  }

  static void Grow(TPart& p) { Grow(p, p.cells.size() * 2); }
  static void Grow(TPart& p, std::size_t size) {
    TCells old(size);
    old.swap(p.cells);
    p.mask = p.cells.size() - 1;
    for (const TCell& c : old) {
      if (c.freq == 0) continue;
      std::size_t i = static_cast<std::uint32_t>(Hash(c.ids)) & p.mask;
      while (p.cells[i].freq != 0) i = (i + 1) & p.mask;
      p.cells[i] = c;
    }
  }

  std::vector<TPart> parts_;
  std::vector<TPendingGram> pending_;
  std::vector<std::size_t> fill_;
  std::size_t used_ = 0;
  bool merging_ = false;  // the buffers hold counts made elsewhere
  // The N spelling ids of each n-gram, by number (in the order first met),
  // in blocks that stay where they are as the list grows.
  class TSpellings {
   public:
    void Append(const std::uint32_t* ids, std::size_t number) {
      if ((number & kMask) == 0) blocks_.emplace_back(new std::uint32_t[kBlock * N]);
      std::memcpy(blocks_.back().get() + (number & kMask) * N, ids, sizeof(std::uint32_t) * N);
    }
    const std::uint32_t* At(std::size_t number) const {
      return blocks_[number >> kBits].get() + (number & kMask) * N;
    }

   private:
    static constexpr unsigned kBits = 16;
    static constexpr std::size_t kBlock = std::size_t{1} << kBits;
    static constexpr std::size_t kMask = kBlock - 1;
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
  };
  TSpellings spellings_;
};

std::unique_ptr<TNgramCounter::TTable> MakeTable(std::size_t n) {
  switch (n) {
    case 1: return std::make_unique<TTableOf<1>>();
    case 2: return std::make_unique<TTableOf<2>>();
    case 3: return std::make_unique<TTableOf<3>>();
    case 4: return std::make_unique<TTableOf<4>>();
    case 5: return std::make_unique<TTableOf<5>>();
    default: throw std::invalid_argument("n-gram size must be 1 to 5");
  }
}

}  // namespace

TNgramCounter::TNgramCounter(std::size_t n)
    : n_(n),
      table_(MakeTable(n)),
      spelling_slots_(1024),
      spelling_mask_(1023),
      spelling_at_(1, 0),
      folded_slots_(1024),
      folded_mask_(1023),
      folded_at_(1, 0),
      scratch_(1024),
      window_folded_(kCarry + kBatch),
      window_spelling_(kCarry + kBatch) {}

TNgramCounter::~TNgramCounter() = default;

std::size_t TNgramCounter::Distinct() {
  table_->Settle();
  return table_->Distinct();
}

void TNgramCounter::Keep(std::function<bool(std::u16string_view folded)> wanted, std::size_t position) {
  keep_ = std::move(wanted);
  position_ = position;
  wanted_.clear();
  for (std::size_t id = 0; id + 1 < folded_at_.size(); ++id)
    wanted_.push_back(keep_ && keep_({folded_units_.data() + folded_at_[id], folded_at_[id + 1] - folded_at_[id]}));
}

void TNgramCounter::NextText() {
  run_ = 0;
  ++text_number_;
}

std::uint32_t TNgramCounter::FoldedId(const char16_t* word, std::size_t len) {
  std::vector<char16_t> folded(word, word + len);
  for (char16_t& c : folded) c = FoldedUnit(c);
  std::vector<std::uint64_t> packed(Words(len));
  Pack(folded.data(), len, packed.data());
  const std::uint64_t hash = PackedHash(packed.data(), len);
  const std::size_t i = FindKey(folded_slots_, folded_mask_, folded_records_, 1, packed.data(), len, hash);
  if (folded_slots_[i] != 0) return static_cast<std::uint32_t>(folded_records_[(folded_slots_[i] & 0xFFFFFFFFu) - 1] >> 32);
  const std::size_t id = folded_at_.size() - 1;
  if (id >= 0xFFFFFFFFull || folded_records_.size() + 1 + packed.size() >= 0xFFFFFFFFull ||
      folded_units_.size() + len >= 0xFFFFFFFFull)
    throw std::length_error("word list too large");
  const std::size_t at = folded_records_.size();
  folded_records_.push_back(len | (static_cast<std::uint64_t>(id) << 32));
  folded_records_.insert(folded_records_.end(), packed.begin(), packed.end());
  folded_units_.insert(folded_units_.end(), folded.begin(), folded.end());
  folded_at_.push_back(static_cast<std::uint32_t>(folded_units_.size()));
  if (keep_) wanted_.push_back(keep_({folded.data(), len}) ? 1 : 0);
  folded_slots_[i] = (hash & kHigh) | (at + 1);
  GrowIfFull(folded_slots_, folded_mask_, folded_records_, 1, 1, id + 1);
  return static_cast<std::uint32_t>(id);
}

std::size_t TNgramCounter::NewSpelling(std::size_t i, const char16_t* word, std::size_t len,
                                       const std::uint64_t* packed, std::uint64_t hash) {
  const std::size_t id = spelling_at_.size() - 1;
  if (id >= 0xFFFFFFFFull || spelling_records_.size() + 2 + SpellingWords(len) >= 0xFFFFFFFFull ||
      spelling_units_.size() + len >= 0xFFFFFFFFull)
    throw std::length_error("word list too large");
  const std::uint32_t folded = FoldedId(word, len);
  const std::size_t at = spelling_records_.size();
  spelling_records_.push_back(len | (static_cast<std::uint64_t>(id) << 32));
  spelling_records_.push_back(folded);
  spelling_folded_.push_back(folded);
  spelling_records_.insert(spelling_records_.end(), packed, packed + Words(len));
  if (Words(len) < 2) spelling_records_.insert(spelling_records_.end(), 2 - Words(len), 0);
  spelling_units_.insert(spelling_units_.end(), word, word + len);
  spelling_at_.push_back(static_cast<std::uint32_t>(spelling_units_.size()));
  spelling_slots_[i] = (hash & kHigh) | (at + 1);
  GrowIfFull(spelling_slots_, spelling_mask_, spelling_records_, 2, 2, id + 1);
  return at + 1;
}

void TNgramCounter::CountBatch(const TLookup* words, std::size_t count) {
  // Fetch the records of the batch's cells ahead, then look each word up.
  // A record may straddle two cache lines: the line of its start and the
  // line of its key's second word are fetched.
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t c = spelling_slots_[words[k].hash & spelling_mask_];
    if (c) {
      const std::uint64_t* r = spelling_records_.data() + ((c & 0xFFFFFFFFu) - 1);
      __builtin_prefetch(r);
      __builtin_prefetch(r + 3);
    }
  }
  std::uint32_t* folded = window_folded_.data() + kCarry;
  std::uint32_t* spelling = window_spelling_.data() + kCarry;
  for (std::size_t k = 0; k < count; ++k) {
    const TLookup& w = words[k];
    // The look-up answers the record's offset + 1, a new spelling included.
    // The length and the first eight units are one test.
    const std::uint64_t* slots = spelling_slots_.data();
    const std::uint64_t* records = spelling_records_.data();
    const std::uint64_t high = w.hash & kHigh;
    std::size_t i = w.hash & spelling_mask_;
    for (;; i = (i + 1) & spelling_mask_) {
      const std::uint64_t c = slots[i];
      if (c == 0) break;
      if ((c & kHigh) != high) continue;
      const std::uint64_t* r = records + ((c & 0xFFFFFFFFu) - 1);
      if (((r[0] ^ w.len) & 0xFFFFFFFFu) | (r[2] ^ w.head.w0) | (r[3] ^ w.head.w1)) continue;
      if (w.len > 8) [[unlikely]] {
        const std::size_t n = Words(w.len);
        std::size_t j = 2;
        while (j < n && r[2 + j] == packed_keys::KeyWord(w.word, j, w.len)) ++j;
        if (j < n) continue;
      }
      break;
    }
    std::size_t at = slots[i] & 0xFFFFFFFFu;
    if (at == 0) {
      if (scratch_.size() < Words(w.len)) scratch_.resize(Words(w.len));
      Pack(w.word, w.len, scratch_.data());
      at = NewSpelling(i, w.word, w.len, scratch_.data(), w.hash);
    }
    const std::uint64_t* r = spelling_records_.data() + (at - 1);
    spelling[k] = static_cast<std::uint32_t>(r[0] >> 32);
    folded[k] = static_cast<std::uint32_t>(r[1]);
  }
  // The n-grams that end in the batch.
  std::size_t ends[kBatch];
  std::size_t grams = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (run_ + static_cast<Int64>(k) + 1 < static_cast<Int64>(n_)) continue;
    const std::size_t end = kCarry + k;
    if (keep_) {
      bool hit = false;
      if (position_ > 0)
        hit = wanted_[window_folded_[end + position_ - n_]] != 0;
      else
        for (std::size_t j = 0; j < n_ && !hit; ++j) hit = wanted_[window_folded_[end - j]] != 0;
      if (!hit) continue;
    }
    ends[grams++] = end;
  }
  table_->Count(window_folded_.data(), window_spelling_.data(), ends, grams, text_number_);
  run_ += static_cast<Int64>(count);
  tokens_ += static_cast<Int64>(count);
  // The last words stay for the n-grams of the next batch.
  std::memmove(window_folded_.data(), window_folded_.data() + count, kCarry * sizeof(std::uint32_t));
  std::memmove(window_spelling_.data(), window_spelling_.data() + count, kCarry * sizeof(std::uint32_t));
}

std::size_t TNgramCounter::AddText(const char16_t* text, std::size_t n, bool last) {
  // Unless this is the last part, the word that touches the end waits for
  // the next one.
  const std::uint8_t* wu = WordUnits().data();
  std::size_t end = n;
  if (!last)
    while (end > 0 && wu[text[end - 1]]) --end;
  // The text goes in blocks of some thousands of units, each ended after a
  // whole word, copied with 0 for every unit that is not a word unit and
  // the word units marked a bit each, so the words are cut from those masks
  // (CutWordsBy) and their keys read in place.  Each batch of words is
  // hashed and its table cells fetched ahead before CountBatch looks them
  // up.
  constexpr std::size_t kBlock = 4096;
  TLookup pending[kBatch];
  word_units::TBlockWords cut;
  for (std::size_t from = 0; from < end;) {
    std::size_t to = std::min(end, from + kBlock);
    while (to < end && wu[text[to]]) ++to;
    const std::size_t words =
        cut.Cut<false>(text + from, to - from, [wu](char16_t c) { return wu[c] ? c : char16_t{0}; });
    const char16_t* f = cut.Units();
    const std::uint32_t* starts = cut.Starts();
    const std::uint32_t* stops = cut.Stops();
    for (std::size_t k = 0; k < words;) {
      std::size_t count = 0;
      for (; k < words && count < kBatch; ++k) {
        const char16_t* word = f + starts[k];
        const std::size_t len = stops[k] - starts[k];
        const packed_keys::TKeyHead head = packed_keys::HeadOf(word, len);
        const std::uint64_t hash = packed_keys::HeadHash(word, len, head);
        __builtin_prefetch(spelling_slots_.data() + (hash & spelling_mask_));
        pending[count++] = {word, len, hash, head};
      }
      CountBatch(pending, count);
    }
    from = to;
  }
  return end;
}

void TNgramCounter::ForEachCounted(const std::function<void(const std::uint32_t*, Int64, Integer)>& each) {
  table_->Settle();
  table_->ForEach(each);
}

std::uint32_t TNgramCounter::SpellingId(std::u16string_view word) {
  const std::size_t len = word.size();
  if (scratch_.size() < Words(len)) scratch_.resize(Words(len));
  Pack(word.data(), len, scratch_.data());
  const std::uint64_t hash = PackedHash(scratch_.data(), len);
  const std::size_t i = FindKey(spelling_slots_, spelling_mask_, spelling_records_, 2, scratch_.data(), len, hash);
  const std::size_t at = spelling_slots_[i] != 0 ? (spelling_slots_[i] & 0xFFFFFFFFu)
                                                 : NewSpelling(i, word.data(), len, scratch_.data(), hash);
  return static_cast<std::uint32_t>(spelling_records_[at - 1] >> 32);
}

void TNgramCounter::Reserve(std::size_t ngrams) { table_->Reserve(ngrams); }

void TNgramCounter::AddCounted(const std::uint32_t* words, Int64 freq, Integer texts) {
  std::uint32_t folded[kMaxSize];
  for (std::size_t j = 0; j < n_; ++j) folded[j] = spelling_folded_[words[j]];
  table_->Merge(folded, words, static_cast<std::uint64_t>(freq), static_cast<std::uint32_t>(texts));
}

std::vector<TNgramRow> TNgramCounter::Sorted(Int64 min_freq, Integer min_texts, std::size_t top) {
  std::vector<TNgramRow> rows;
  EachSorted(min_freq, min_texts, top, [&](const TNgramRow& row) { rows.push_back(row); });
  return rows;
}

void TNgramCounter::EachSorted(Int64 min_freq, Integer min_texts, std::size_t top,
                               const std::function<void(const TNgramRow&)>& each) {
  table_->Settle();
  // Folded words in code-unit order.  A space sorts before every word unit,
  // so comparing n-grams word by word on these ranks is comparing the
  // joined strings.
  const std::size_t words = folded_at_.size() - 1;
  std::vector<std::uint32_t> order(words);
  std::iota(order.begin(), order.end(), 0u);
  const auto view = [&](std::uint32_t id) {
    return std::u16string_view(folded_units_.data() + folded_at_[id], folded_at_[id + 1] - folded_at_[id]);
  };
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return view(a) < view(b); });
  std::vector<std::uint32_t> rank(words);
  for (std::size_t r = 0; r < words; ++r) rank[order[r]] = static_cast<std::uint32_t>(r);
  table_->EachSorted(min_freq, min_texts, top, rank, each);
}

void TNgramCounter::Spelling(const TNgramRow& row, string& out) const {
  out.clear();
  for (std::size_t j = 0; j < n_; ++j) {
    if (j) out += u' ';
    const std::uint32_t id = row.words[j];
    out.append(spelling_units_.data() + spelling_at_[id], spelling_at_[id + 1] - spelling_at_[id]);
  }
}

void TNgramCounter::SpellingUtf8(const TNgramRow& row, std::string& out) {
  // Every spelling in UTF-8 one after another, made at the first call.
  const std::size_t spellings = spelling_at_.size() - 1;
  if (utf8_at_.size() != spellings + 1) {
    utf8_units_.clear();
    utf8_at_.assign(1, 0);
    for (std::size_t id = 0; id < spellings; ++id) {
      utf8_units_ += Utf16ToUtf8({spelling_units_.data() + spelling_at_[id], spelling_at_[id + 1] - spelling_at_[id]});
      utf8_at_.push_back(utf8_units_.size());
    }
  }
  out.clear();
  for (std::size_t j = 0; j < n_; ++j) {
    if (j) out += ' ';
    const std::uint32_t id = row.words[j];
    out.append(utf8_units_.data() + utf8_at_[id], utf8_at_[id + 1] - utf8_at_[id]);
  }
}

}  // namespace cv
