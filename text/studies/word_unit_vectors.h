// The word counters' vector steps over UTF-16 text, eight units at a time
// where the text is ASCII.  The ASCII word units are the digits and the
// letters, and each folds to itself with bit 0x20 set.  Bits of the masks
// come two to a unit, as _mm_movemask_epi8 gives them.  Internal to the text
// studies.
#pragma once

#include <cstddef>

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

inline unsigned AsciiWordBits(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(AsciiWordLanes(v))); }

inline unsigned NonAsciiBits(__m128i v) {
  const __m128i ascii =
      _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
  return static_cast<unsigned>(_mm_movemask_epi8(ascii)) ^ 0xFFFFu;
}

// The first r units of v, the rest zero.
inline __m128i FirstUnits(__m128i v, unsigned r) {
  const __m128i keep =
      _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(r)));
  return _mm_and_si128(v, keep);
}

// The first r units of v folded (ASCII word units only), the rest zero.
inline __m128i FoldedAscii(__m128i v, unsigned r) { return FirstUnits(_mm_or_si128(v, _mm_set1_epi16(0x20)), r); }
#endif

// The first position at or after i, before n, whose unit `is_word` marks
// (non-zero); n when there is none.
template <class Entry>
inline std::size_t NextWordUnit(const char16_t* text, std::size_t i, std::size_t n, const Entry* is_word) {
#if defined(__SSE2__)
  while (i + 8 <= n) {
    const __m128i v = Load8(text + i);
    const unsigned stop = AsciiWordBits(v) | NonAsciiBits(v);
    if (!stop) {
      i += 8;
      continue;
    }
    i += static_cast<std::size_t>(__builtin_ctz(stop)) >> 1;
    if (is_word[text[i]]) return i;
    ++i;
  }
#endif
  while (i < n && !is_word[text[i]]) ++i;
  return i;
}

}  // namespace cv::word_units
