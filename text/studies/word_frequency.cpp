#include "text/studies/word_frequency.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "text/studies/packed_keys.h"
#include "text/studies/word_unit_vectors.h"

namespace cv {

namespace {

// Per-unit tables, built once.  `word_fold` is the folded unit of a word
// unit and 0 for any other unit (no word unit folds to 0), so the tokeniser
// makes one look-up per unit; `fold` folds every unit, for AddWord.
struct UnitTables {
  std::array<char16_t, 65536> word_fold{};
  std::array<char16_t, 65536> fold{};
  UnitTables() {
    for (UChar32 c = 0; c < 65536; ++c) {
      const int8_t t = u_charType(c);
      const bool word = t == U_UPPERCASE_LETTER || t == U_LOWERCASE_LETTER || t == U_TITLECASE_LETTER ||
                        t == U_MODIFIER_LETTER || t == U_OTHER_LETTER || t == U_DECIMAL_DIGIT_NUMBER;
      const UChar32 f = (c >= 0xD800 && c <= 0xDFFF) ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT);
      fold[c] = f < 65536 ? static_cast<char16_t>(f) : static_cast<char16_t>(c);
      word_fold[c] = word ? fold[c] : 0;
    }
  }
};

const UnitTables& Tables() {
  static const UnitTables t;
  return t;
}

constexpr std::size_t kHeader = 4;  // words before the key in a record
constexpr std::size_t kKeyPad = 8;  // zero units after a lone key: HeadOf reads eight units

using packed_keys::HeadOf;
using packed_keys::kHigh;
using packed_keys::TKeyHead;
using packed_keys::Mix;
using packed_keys::Words;

// Words of a record's key: at least two, so the first eight units of any
// key compare as two whole words.
inline std::size_t KeyWords(std::size_t len) { return std::max<std::size_t>(2, Words(len)); }

// The hash of a key of len units: its first two packed words, then word(i)
// for the words from the third on.  Keys of up to eight units (nearly every
// token) take the same two rounds, with no branch on their length.
template <class WordOf>
inline std::uint64_t WordHash(std::size_t len, std::uint64_t w0, std::uint64_t w1, WordOf word) {
  constexpr std::uint64_t kMul = 0xBF58476D1CE4E5B9ull;
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ len;
  h ^= w0;
  h *= kMul;
  h ^= h >> 31;
  h ^= w1;
  h *= kMul;
  h ^= h >> 31;
  if (len > 8) [[unlikely]] {
    for (std::size_t i = 2, n = Words(len); i < n; ++i) {
      h ^= word(i);
      h *= kMul;
      h ^= h >> 31;
    }
  }
  return Mix(h);
}

// WordHash of a key read in place from its units.
inline std::uint64_t UnitsWordHash(const char16_t* key, std::size_t len, TKeyHead head) {
  return WordHash(len, head.w0, head.w1, [key, len](std::size_t i) { return packed_keys::KeyWord(key, i, len); });
}

// The cell of a key in a table of mask + 1 cells over the records of
// `arena`, or the empty cell where it would go: the key's units (readable as
// Find asks), length, first two packed words and WordHash.
inline std::size_t ProbeCell(const std::uint64_t* slots, std::size_t mask, const std::uint64_t* arena,
                             const char16_t* key, std::size_t len, std::uint64_t w0, std::uint64_t w1,
                             std::uint64_t hash) {
  const std::uint64_t high = hash & kHigh;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t c = slots[i];
    if (c == 0) return i;
    if ((c & kHigh) != high) continue;
    const std::uint64_t* r = arena + ((c & 0xFFFFFFFFu) - 1);
    // One test for the length and the first eight units.
    if (((r[2] ^ len) & 0xFFFFFFFFu) | (r[kHeader] ^ w0) | (r[kHeader + 1] ^ w1)) continue;
    if (len > 8) [[unlikely]] {
      const std::size_t n = Words(len);
      std::size_t w = 2;
      while (w < n && r[kHeader + w] == packed_keys::KeyWord(key, w, len)) ++w;
      if (w < n) continue;
    }
    return i;
  }
}

inline char16_t UnitOf(const std::uint64_t* packed, std::size_t i) {
  return static_cast<char16_t>(packed[i >> 2] >> ((i & 3) * 16));
}

// dst[k] = word_fold[src[k]] for k < m: eight ASCII units at a time.
void FoldWordUnits(const char16_t* src, std::size_t m, const char16_t* word_fold, char16_t* dst) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= m; k += 8) {
    const __m128i v = word_units::Load8(src + k);
    if (word_units::NonAsciiBits(v)) {
      for (std::size_t j = k; j < k + 8; ++j) dst[j] = word_fold[src[j]];
      continue;
    }
    const __m128i folded = _mm_and_si128(_mm_or_si128(v, _mm_set1_epi16(0x20)), word_units::AsciiWordLanes(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), folded);
  }
#endif
  for (; k < m; ++k) dst[k] = word_fold[src[k]];
}

// In a folded block of m units followed by at least eight zero units: the
// first non-zero unit at or after k (m when none), and the first zero unit
// at or after k.
inline std::size_t NextNonZero(const char16_t* f, std::size_t k, std::size_t m) {
#if defined(__SSE2__)
  while (k < m) {
    const unsigned nz =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(word_units::Load8(f + k), _mm_setzero_si128()))) ^
        0xFFFFu;
    if (nz) return k + (static_cast<unsigned>(__builtin_ctz(nz)) >> 1);
    k += 8;
  }
  return m;
#else
  while (k < m && f[k] == 0) ++k;
  return k;
#endif
}

inline std::size_t NextZero(const char16_t* f, std::size_t k) {
#if defined(__SSE2__)
  for (;;) {
    const unsigned z =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(word_units::Load8(f + k), _mm_setzero_si128())));
    if (z) return k + (static_cast<unsigned>(__builtin_ctz(z)) >> 1);
    k += 8;
  }
#else
  while (f[k] != 0) ++k;
  return k;
#endif
}



}  // namespace

bool IsWordUnit(char16_t c) { return Tables().word_fold[c] != 0; }
char16_t FoldedUnit(char16_t c) { return Tables().fold[c]; }

void FoldUnits(const char16_t* units, std::size_t n, char16_t* out) {
  const char16_t* fold = Tables().fold.data();
  for (std::size_t i = 0; i < n; ++i) out[i] = fold[units[i]];
}

std::uint64_t FoldedKeyHash(const char16_t* folded, std::size_t len) {
  std::vector<std::uint64_t> packed(KeyWords(len), 0);
  packed_keys::Pack(folded, len, packed.data());
  return WordHash(len, packed[0], packed[1], [&packed](std::size_t i) { return packed[i]; });
}

void AppendWordEnds(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& ends) {
  if (n >= 0xFFFFFFFFull) throw std::length_error("text too long to index");
  // Block by block, folded as the counter folds them: a word is a run of
  // units that do not fold to 0.
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kPad = 16;  // zero units after a block, as in Scan
  const char16_t* wf = Tables().word_fold.data();
  std::vector<char16_t> f(kBlock + kPad);
  for (std::size_t from = 0; from < n;) {
    const std::size_t m = std::min(kBlock, n - from);
    FoldWordUnits(text + from, m, wf, f.data());
    std::fill(f.data() + m, f.data() + m + kPad, char16_t{0});
    std::size_t next = from + m;
    for (std::size_t k = NextNonZero(f.data(), 0, m); k < m; k = NextNonZero(f.data(), k, m)) {
      k = NextZero(f.data(), k);
      if (k == m && next < n && wf[text[next]]) {
        // The word runs on past the block.
        while (next < n && wf[text[next]]) ++next;
        ends.push_back(static_cast<std::uint32_t>(next));
        break;
      }
      ends.push_back(static_cast<std::uint32_t>(from + k));
    }
    from = next;
  }
}

TWordFrequencyCounter::TWordFrequencyCounter() { Clear(); }

void TWordFrequencyCounter::Clear() {
  slots_.assign(1024, 0);
  mask_ = slots_.size() - 1;
  arena_.clear();
  records_.clear();
  spellings_.clear();
  used_ = 0;
  tokens_ = 0;
  text_number_ = 0;
}

inline std::size_t TWordFrequencyCounter::Find(const char16_t* key, std::size_t len, std::uint64_t w0,
                                               std::uint64_t w1, std::uint64_t hash) const {
  return ProbeCell(slots_.data(), mask_, arena_.data(), key, len, w0, w1, hash);
}

void TWordFrequencyCounter::Grow() {
  slots_.assign(slots_.size() * 2, 0);
  mask_ = slots_.size() - 1;
  for (std::size_t at = 0; at < arena_.size();) {
    const std::uint64_t* r = arena_.data() + at;
    const std::size_t len = r[2] & 0xFFFFFFFFu;
    const std::uint64_t hash = WordHash(len, r[kHeader], r[kHeader + 1], [r](std::size_t w) { return r[kHeader + w]; });
    std::size_t i = hash & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = (hash & kHigh) | (at + 1);
    at += kHeader + KeyWords(len);
  }
}

inline std::uint32_t TWordFrequencyCounter::Count(const char16_t* word, std::size_t len, const char16_t* key,
                                                  std::uint64_t w0, std::uint64_t w1, std::uint64_t hash) {
  ++tokens_;
  const std::size_t i = Find(key, len, w0, w1, hash);
  const std::uint64_t c = slots_[i];
  if (c == 0) [[unlikely]]
    return Insert(word, len, key, w0, w1, hash, i);
  std::uint64_t* r = arena_.data() + ((c & 0xFFFFFFFFu) - 1);
  ++r[0];
  if (static_cast<Integer>(r[1] >> 32) != text_number_)
    r[1] = ((r[1] + 1) & 0xFFFFFFFFu) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(text_number_)) << 32);
  return static_cast<std::uint32_t>(r[3]);
}

std::uint32_t TWordFrequencyCounter::Insert(const char16_t* word, std::size_t len, const char16_t* key,
                                            std::uint64_t w0, std::uint64_t w1, std::uint64_t hash,
                                            std::size_t cell) {
  // Record offsets, spelling offsets and lengths are 32-bit.
  const std::size_t n = KeyWords(len);
  if (len >= 0xFFFFFFFFull || arena_.size() + kHeader + n >= 0xFFFFFFFFull || spellings_.size() + len >= 0xFFFFFFFFull)
    throw std::length_error("word list too large");
  const bool same = std::equal(word, word + len, key);
  std::uint64_t spell = 0;
  if (!same) {
    spell = spellings_.size() + 1;
    spellings_.insert(spellings_.end(), word, word + len);
  }
  const std::size_t at = arena_.size();
  arena_.push_back(1);
  arena_.push_back(1 | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(text_number_)) << 32));
  arena_.push_back(len | (spell << 32));
  arena_.push_back(used_);
  arena_.push_back(w0);
  arena_.push_back(w1);
  for (std::size_t w = 2; w < n; ++w) arena_.push_back(packed_keys::KeyWord(key, w, len));
  records_.push_back(static_cast<std::uint32_t>(at));
  slots_[cell] = (hash & kHigh) | (at + 1);
  const auto number = static_cast<std::uint32_t>(used_++);
  // At most half the cells are in use, so probes stay short.
  if (used_ * 2 > slots_.size()) Grow();
  return number;
}

std::uint32_t TWordFrequencyCounter::AddWordEntry(std::u16string_view word) {
  if (word.empty()) return static_cast<std::uint32_t>(-1);
  const UnitTables& t = Tables();
  if (folded_.size() < word.size() + kKeyPad) folded_.resize(word.size() + kKeyPad);
  for (std::size_t i = 0; i < word.size(); ++i) folded_[i] = t.fold[word[i]];
  std::fill(folded_.begin() + static_cast<std::ptrdiff_t>(word.size()),
            folded_.begin() + static_cast<std::ptrdiff_t>(word.size() + kKeyPad), char16_t{0});
  const TKeyHead h = HeadOf(folded_.data(), word.size());
  return Count(word.data(), word.size(), folded_.data(), h.w0, h.w1, UnitsWordHash(folded_.data(), word.size(), h));
}

void TWordFrequencyCounter::AddText(const char16_t* text, std::size_t n, Integer min_len) {
  Scan(text, n, static_cast<std::size_t>(min_len < 1 ? 1 : min_len), nullptr, nullptr);
}

void TWordFrequencyCounter::AddText(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& entries,
                                    std::vector<std::uint32_t>& ends) {
  if (n >= 0xFFFFFFFFull) throw std::length_error("text too long to index");
  Scan(text, n, 1, &entries, &ends);
}

void TWordFrequencyCounter::AddText(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& entries) {
  Scan(text, n, 1, &entries, nullptr);
}

void TWordFrequencyCounter::Scan(const char16_t* text, std::size_t n, std::size_t least,
                                 std::vector<std::uint32_t>* entries, std::vector<std::uint32_t>* ends) {
  // The text goes in blocks of some thousands of units, each ended after a
  // whole word.  A block is first folded (word_units::TBlockWords), with 0
  // for every unit that is not a word unit, so a word is a run of non-zero
  // units there and its packed key is read in place; the folding also marks
  // the word units, a bit each, and the starts and ends of the words are
  // taken from those masks 64 units at a time, so finding a word costs no
  // branch of its own.  The words go in batches: each batch is hashed first and the
  // table cells, then the records, of all its words are fetched ahead, so
  // the cache misses of a batch overlap instead of following one another.
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kBatch = 64;
  struct TPending {
    std::size_t at;  // in the block
    std::size_t len;
    std::uint64_t hash;
    TKeyHead head;
  } pending[kBatch];
  std::uint32_t numbers[kBatch];  // the entry of each word of a batch
  const char16_t* wf = Tables().word_fold.data();
  word_units::TBlockWords cut;
  std::size_t from = 0;
  while (from < n) {
    std::size_t to = std::min(n, from + kBlock);
    while (to < n && wf[text[to]]) ++to;
    const std::size_t words = cut.Cut<true>(text + from, to - from, [wf](char16_t c) { return wf[c]; });
    const char16_t* f = cut.Units();
    const std::uint32_t* starts = cut.Starts();
    const std::uint32_t* stops = cut.Stops();
    const char16_t* block = text + from;
    for (std::size_t k = 0; k < words;) {
      std::size_t count = 0;
      for (; k < words && count < kBatch; ++k) {
        const std::size_t at = starts[k];
        const std::size_t len = stops[k] - at;
        if (len < least) continue;
        const TKeyHead head = HeadOf(f + at, len);
        const std::uint64_t hash = UnitsWordHash(f + at, len, head);
        __builtin_prefetch(slots_.data() + (hash & mask_));
        pending[count++] = {at, len, hash, head};
      }
      // A record may straddle two cache lines: fetch the line of its counts
      // and the line of its key's second word.
      for (std::size_t j = 0; j < count; ++j) {
        const std::uint64_t c = slots_[pending[j].hash & mask_];
        if (c) {
          const std::uint64_t* r = arena_.data() + ((c & 0xFFFFFFFFu) - 1);
          __builtin_prefetch(r);
          __builtin_prefetch(r + kHeader + 1);
        }
      }
      // The table, its records and the text's number in locals: a count
      // written through a record could otherwise be any member of the same
      // type, to be read again after every word.  Only a new word moves them.
      const std::uint64_t* slots = slots_.data();
      std::uint64_t* arena = arena_.data();
      std::size_t mask = mask_;
      const auto text_number = static_cast<std::uint64_t>(static_cast<std::uint32_t>(text_number_));
      for (std::size_t j = 0; j < count; ++j) {
        const TPending& p = pending[j];
        const char16_t* key = f + p.at;
        const std::size_t i = ProbeCell(slots, mask, arena, key, p.len, p.head.w0, p.head.w1, p.hash);
        const std::uint64_t c = slots[i];
        std::uint32_t number;
        if (c != 0) [[likely]] {
          std::uint64_t* r = arena + ((c & 0xFFFFFFFFu) - 1);
          ++r[0];
          if ((r[1] >> 32) != text_number) r[1] = ((r[1] + 1) & 0xFFFFFFFFu) | (text_number << 32);
          number = static_cast<std::uint32_t>(r[3]);
        } else {
          number = Insert(block + p.at, p.len, key, p.head.w0, p.head.w1, p.hash, i);
          slots = slots_.data();
          arena = arena_.data();
          mask = mask_;
        }
        if (entries) numbers[j] = number;
      }
      // The batch's entries and ends go out together, not word by word.
      if (entries) {
        entries->insert(entries->end(), numbers, numbers + count);
        if (ends) {
          const std::size_t at = ends->size();
          ends->resize(at + count);
          for (std::size_t j = 0; j < count; ++j)
            (*ends)[at + j] = static_cast<std::uint32_t>(from + pending[j].at + pending[j].len);
        }
      }
      tokens_ += static_cast<Int64>(count);
    }
    from = to;
  }
}

const std::uint64_t* TWordFrequencyCounter::RecordOf(std::u16string_view word) const {
  if (word.empty()) return nullptr;
  std::vector<char16_t> key(word.size() + kKeyPad, 0);
  FoldUnits(word.data(), word.size(), key.data());
  const TKeyHead h = HeadOf(key.data(), word.size());
  const std::size_t i = Find(key.data(), word.size(), h.w0, h.w1, UnitsWordHash(key.data(), word.size(), h));
  return slots_[i] ? arena_.data() + ((slots_[i] & 0xFFFFFFFFu) - 1) : nullptr;
}

Int64 TWordFrequencyCounter::FrequencyOf(std::u16string_view word) const {
  const std::uint64_t* r = RecordOf(word);
  return r ? static_cast<Int64>(r[0]) : 0;
}

std::uint32_t TWordFrequencyCounter::EntryOf(std::u16string_view word) const {
  const std::uint64_t* r = RecordOf(word);
  return r ? static_cast<std::uint32_t>(r[3]) : static_cast<std::uint32_t>(-1);
}

bool TWordFrequencyCounter::AddEntryCounts(const TEntryCounts* counts, std::size_t n, std::uint32_t* numbers) {
  // In batches, as Scan counts: the batch's words folded one after another
  // (each followed by kKeyPad zero units) and hashed, their cells and then
  // their records fetched ahead, then each added.
  constexpr std::size_t kBatch = 64;
  struct TPending {
    std::size_t key;  // in folded_
    std::uint64_t hash;
    TKeyHead head;
  } pending[kBatch];
  const char16_t* fold = Tables().fold.data();
  for (std::size_t k = 0; k < n;) {
    const std::size_t end = std::min(n, k + kBatch);
    std::size_t units = 0;
    for (std::size_t j = k; j < end; ++j) units += counts[j].word.size() + kKeyPad;
    if (folded_.size() < units) folded_.resize(units);
    std::size_t at = 0;
    for (std::size_t j = k; j < end; ++j) {
      const std::u16string_view w = counts[j].word;
      char16_t* key = folded_.data() + at;
      for (std::size_t u = 0; u < w.size(); ++u) key[u] = fold[w[u]];
      std::fill(key + w.size(), key + w.size() + kKeyPad, char16_t{0});
      const TKeyHead head = HeadOf(key, w.size());
      const std::uint64_t hash = UnitsWordHash(key, w.size(), head);
      __builtin_prefetch(slots_.data() + (hash & mask_));
      pending[j - k] = {at, hash, head};
      at += w.size() + kKeyPad;
    }
    for (std::size_t j = k; j < end; ++j) {
      const std::uint64_t c = slots_[pending[j - k].hash & mask_];
      if (c) __builtin_prefetch(arena_.data() + ((c & 0xFFFFFFFFu) - 1));
    }
    const auto text_number = static_cast<std::uint64_t>(static_cast<std::uint32_t>(text_number_));
    for (std::size_t j = k; j < end; ++j) {
      const TEntryCounts& e = counts[j];
      if (numbers) numbers[j] = static_cast<std::uint32_t>(-1);
      if (e.word.empty()) continue;
      const TPending& p = pending[j - k];
      const char16_t* key = folded_.data() + p.key;
      const std::size_t len = e.word.size();
      const std::size_t i = Find(key, len, p.head.w0, p.head.w1, p.hash);
      std::uint64_t* r;
      Int64 freq = 0;
      Integer texts = 0;
      if (slots_[i] != 0) {
        r = arena_.data() + ((slots_[i] & 0xFFFFFFFFu) - 1);
        freq = static_cast<Int64>(r[0]);
        texts = static_cast<Integer>(r[1] & 0xFFFFFFFFu);
      } else {
        const std::uint32_t number = Insert(e.word.data(), len, key, p.head.w0, p.head.w1, p.hash, i);
        r = arena_.data() + records_[number];  // after Insert, which may move the arena
      }
      if (__builtin_add_overflow(freq, e.freq, &freq) || __builtin_add_overflow(texts, e.texts, &texts))
        return false;
      r[0] = static_cast<std::uint64_t>(freq);
      r[1] = static_cast<std::uint32_t>(texts) | (text_number << 32);
      if (numbers) numbers[j] = static_cast<std::uint32_t>(r[3]);
    }
    k = end;
  }
  return true;
}

void TWordFrequencyCounter::ForEachEntry(
    const std::function<void(std::u16string_view word, Int64 freq, Integer texts)>& f) const {
  std::u16string unpacked;
  for (std::size_t at = 0; at < arena_.size();) {
    const std::uint64_t* r = arena_.data() + at;
    const std::size_t len = r[2] & 0xFFFFFFFFu;
    const std::size_t spell = r[2] >> 32;
    std::u16string_view word;
    if (spell) {
      word = std::u16string_view(spellings_.data() + (spell - 1), len);
    } else {
      unpacked.resize(len);
      for (std::size_t k = 0; k < len; ++k) unpacked[k] = UnitOf(r + kHeader, k);
      word = unpacked;
    }
    f(word, static_cast<Int64>(r[0]), static_cast<Integer>(r[1] & 0xFFFFFFFFu));
    at += kHeader + KeyWords(len);
  }
}

std::vector<TWordCount> TWordFrequencyCounter::Entries() const {
  std::vector<TWordCount> out;
  out.reserve(used_);
  for (std::size_t at = 0; at < arena_.size();) {
    const std::uint64_t* r = arena_.data() + at;
    const std::size_t len = r[2] & 0xFFFFFFFFu;
    const std::size_t spell = r[2] >> 32;
    TWordCount e;
    if (spell) {
      e.word.assign(spellings_.data() + (spell - 1), len);
    } else {
      e.word.resize(len);
      for (std::size_t k = 0; k < len; ++k) e.word[k] = UnitOf(r + kHeader, k);
    }
    e.freq = static_cast<Int64>(r[0]);
    e.texts = static_cast<Integer>(r[1] & 0xFFFFFFFFu);
    out.push_back(std::move(e));
    at += kHeader + KeyWords(len);
  }
  return out;
}

}  // namespace cv
