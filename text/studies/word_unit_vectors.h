// The word counters' vector steps over UTF-16 text, eight units at a time
// where the text is ASCII.  The ASCII word units are the digits and the
// letters, and each folds to itself with bit 0x20 set.  Bits of the masks
// come two to a unit, as _mm_movemask_epi8 gives them, except in
// WordBits64, one to a unit.  Internal to the text studies.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Zero units a block must have after it for CutWords: it reads whole
// chunks of 64.
constexpr std::size_t kCutPad = 64;

// Bit j set for each non-zero unit of f[0 .. 64).
inline std::uint64_t WordBits64(const char16_t* f) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  for (unsigned q = 0; q < 4; ++q) {
    const __m128i a = _mm_cmpeq_epi16(Load8(f + 16 * q), z);
    const __m128i b = _mm_cmpeq_epi16(Load8(f + 16 * q + 8), z);
    const auto zero = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
    bits |= static_cast<std::uint64_t>(~zero & 0xFFFFu) << (16 * q);
  }
#else
  for (unsigned j = 0; j < 64; ++j) bits |= static_cast<std::uint64_t>(f[j] != 0) << j;
#endif
  return bits;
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

// CutWordsBy for a block f[0 .. m) in which every unit that is not a word
// unit is 0, followed by at least kCutPad zero units.
inline std::size_t CutWords(const char16_t* f, std::size_t m, std::uint32_t* starts, std::uint32_t* stops) {
  return CutWordsBy([f](std::size_t c) { return WordBits64(f + 64 * c); }, m, starts, stops);
}

}  // namespace cv::word_units
