// The word counters' vector steps over UTF-16 text, eight units at a time
// where the text is ASCII.  The ASCII word units are the digits and the
// letters, and each folds to itself with bit 0x20 set.  Bits of the masks
// come two to a unit, as _mm_movemask_epi8 gives them, except in
// MarkWordUnits's, one to a unit.  Internal to the text studies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cv::word_units {

#if defined(__SSE2__)
inline __m128i Load8(const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// All ones in the lanes of the ASCII word units of v, zero elsewhere.
inline __m128i AsciiWordLanes(__m128i v) {
  const __m128i lw = _mm_or_si128(v, _mm_set1_epi16(0x20));
  const __m128i letter =
      _mm_and_si128(_mm_cmpgt_epi16(lw, _mm_set1_epi16(0x60)), _mm_cmplt_epi16(lw, _mm_set1_epi16(0x7B)));
  const __m128i digit =
      _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x2F)), _mm_cmplt_epi16(v, _mm_set1_epi16(0x3A)));
  return _mm_or_si128(letter, digit);
}

inline unsigned NonAsciiBits(__m128i v) {
  const __m128i ascii =
      _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
  return static_cast<unsigned>(_mm_movemask_epi8(ascii)) ^ 0xFFFFu;
}

#endif

// Zero units a counter keeps after a block it cuts: room to read a key's
// first eight units in place (packed_keys::HeadOf) at the block's end.
constexpr std::size_t kCutPad = 16;

// Copies src[0 .. m) to dst with 0 for every unit that is not a word unit,
// each word unit folded when kFold (ASCII: bit 0x20 set) and kept as it is
// otherwise, and marks the word units: bit j of bits[c] is set when
// dst[64c + j] is not 0, for every chunk c that holds a unit below m (bits
// has room for m / 64 + 1 words).  unit(c) gives what a unit becomes
// outside the vector steps (0 when it is not a word unit).  Sixteen ASCII
// units at a time.
template <bool kFold, class Unit>
inline void MarkWordUnits(const char16_t* src, std::size_t m, Unit unit, char16_t* dst, std::uint64_t* bits) {
  for (std::size_t base = 0; base < m; base += 64) {
    std::uint64_t w = 0;
    const std::size_t end = m < base + 64 ? m : base + 64;
    std::size_t k = base;
#if defined(__SSE2__)
    for (; k + 16 <= end; k += 16) {
      const __m128i a = Load8(src + k);
      const __m128i b = Load8(src + k + 8);
      if (NonAsciiBits(_mm_or_si128(a, b))) {
        for (std::size_t j = k; j < k + 16; ++j) {
          dst[j] = unit(src[j]);
          w |= static_cast<std::uint64_t>(dst[j] != 0) << (j - base);
        }
        continue;
      }
      const __m128i la = AsciiWordLanes(a);
      const __m128i lb = AsciiWordLanes(b);
      const __m128i low = _mm_set1_epi16(kFold ? 0x20 : 0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_and_si128(_mm_or_si128(a, low), la));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k + 8), _mm_and_si128(_mm_or_si128(b, low), lb));
      w |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(la, lb))))
           << (k - base);
    }
#endif
    for (; k < end; ++k) {
      dst[k] = unit(src[k]);
      w |= static_cast<std::uint64_t>(dst[k] != 0) << (k - base);
    }
    bits[base / 64] = w;
  }
}

// The words of a block of m units (m below 2^32), given by bits(c): bit j
// set when unit 64c + j is a word unit, for each chunk c up to and including
// the one that holds unit m, with no bit set from unit m on.  The offset of
// each word's first unit goes to starts and the offset just past it to
// stops, in order, and the number of words is returned; starts and stops
// have room for m / 2 + 1 words each.  A word costs no branch of its own:
// the words come from the bit masks 64 units at a time.
template <class Bits>
inline std::size_t CutWordsBy(Bits bits, std::size_t m, std::uint32_t* starts, std::uint32_t* stops) {
  std::size_t ns = 0;
  std::size_t ne = 0;
  std::uint64_t carry = 0;  // whether the unit before the chunk is a word unit
  for (std::size_t c = 0, base = 0; base <= m; ++c, base += 64) {
    const std::uint64_t w = bits(c);
    const std::uint64_t before = (w << 1) | carry;
    carry = w >> 63;
    for (std::uint64_t s = w & ~before; s != 0; s &= s - 1)
      starts[ns++] = static_cast<std::uint32_t>(base + static_cast<std::size_t>(__builtin_ctzll(s)));
    for (std::uint64_t e = before & ~w; e != 0; e &= e - 1)
      stops[ne++] = static_cast<std::uint32_t>(base + static_cast<std::size_t>(__builtin_ctzll(e)));
  }
  return ns;
}

// The words of one block of text at a time: the block copied by
// MarkWordUnits (folded when kFold), kCutPad zero units after it, and where
// its words start and end (CutWordsBy).  The buffers are kept from block to
// block.
class TBlockWords {
 public:
  // Cuts src[0 .. m); unit(c) as for MarkWordUnits.  The number of words.
  template <bool kFold, class Unit>
  std::size_t Cut(const char16_t* src, std::size_t m, Unit unit) {
    if (m >= 0xFFFFFFFFull) throw std::length_error("word too long to count");
    if (units_.size() < m + kCutPad) units_.resize(m + kCutPad);
    if (marks_.size() < m / 64 + 1) marks_.resize(m / 64 + 1);
    MarkWordUnits<kFold>(src, m, unit, units_.data(), marks_.data());
    std::fill(units_.begin() + static_cast<std::ptrdiff_t>(m),
              units_.begin() + static_cast<std::ptrdiff_t>(m + kCutPad), char16_t{0});
    most_ = m / 2 + 1;  // words in m units, at most
    if (bounds_.size() < 2 * most_) bounds_.resize(2 * most_);
    const std::uint64_t* marks = marks_.data();
    return CutWordsBy([marks, m](std::size_t c) { return 64 * c < m ? marks[c] : std::uint64_t{0}; }, m,
                      bounds_.data(), bounds_.data() + most_);
  }
  // The block as copied, then its words' first units and the units just
  // past them, as offsets into it.
  const char16_t* Units() const { return units_.data(); }
  const std::uint32_t* Starts() const { return bounds_.data(); }
  const std::uint32_t* Stops() const { return bounds_.data() + most_; }

 private:
  std::vector<char16_t> units_;
  std::vector<std::uint64_t> marks_;
  std::vector<std::uint32_t> bounds_;  // the starts, then from most_ on the stops
  std::size_t most_ = 0;
};

}  // namespace cv::word_units
