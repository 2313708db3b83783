// Keys of UTF-16 units packed four to a 64-bit word, and the open-addressing
// tables the word and n-gram counters keep them in.  A cell holds the high 32
// bits of the key's hash and 1 + the offset of the key's record (0: empty).
// Internal to the text studies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cv::packed_keys {

constexpr std::uint64_t kHigh = 0xFFFFFFFF00000000ull;

inline std::size_t Words(std::size_t len) { return (len + 3) / 4; }

inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

// Hash of a key of len units whose i-th packed word is word(i).
template <class WordOf>
inline std::uint64_t HashOfWords(std::size_t len, WordOf word) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ len;
  const std::size_t n = Words(len);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= word(i);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return Mix(h);
}

// Hash of a key of len units packed into Words(len) words.
inline std::uint64_t PackedHash(const std::uint64_t* w, std::size_t len) {
  return HashOfWords(len, [w](std::size_t i) { return w[i]; });
}

// Packed word i of a key read in place from its units: on a little-endian
// machine four units in a row are their packed word, once the units past
// len are masked off.  The caller lets the units up to the next multiple of
// four be read.
inline std::uint64_t KeyWord(const char16_t* key, std::size_t i, std::size_t len) {
  std::uint64_t v;
  std::memcpy(&v, key + 4 * i, sizeof v);
  const std::size_t rest = len - 4 * i;
  if (rest < 4) v &= (std::uint64_t{1} << (16 * rest)) - 1;
  return v;
}

// The low r units of a packed word (r <= 4).
constexpr std::uint64_t UnitsMask(std::size_t r) {
  return (~std::uint64_t{0} >> ((64 - 16 * r) & 63)) & (std::uint64_t{0} - static_cast<std::uint64_t>(r != 0));
}

// The first two packed words of a key (zero past its end), read in place
// without a branch on its length: the key is readable for eight units.
struct TKeyHead {
  std::uint64_t w0, w1;
};

// The masks of the first two packed words of a key of len units, by
// min(len, 8).
struct THeadMasks {
  std::uint64_t m[9][2];
  constexpr THeadMasks() : m() {
    for (std::size_t len = 0; len <= 8; ++len) {
      m[len][0] = UnitsMask(len < 4 ? len : 4);
      m[len][1] = UnitsMask(len < 4 ? 0 : len - 4);
    }
  }
};
inline constexpr THeadMasks kHeadMasks{};

inline TKeyHead HeadOf(const char16_t* key, std::size_t len) {
  std::uint64_t a, b;
  std::memcpy(&a, key, sizeof a);
  std::memcpy(&b, key + 4, sizeof b);
  const std::uint64_t* m = kHeadMasks.m[len < 8 ? len : 8];
  return {a & m[0], b & m[1]};
}

// PackedHash of the packed form of a key of len >= 1 units, read in place
// (KeyWord) with its head `head`, with no branch
// on the length for keys of up to eight units: both rounds are made and the
// second kept only for a key of more than four.
inline std::uint64_t HeadHash(const char16_t* key, std::size_t len, TKeyHead head) {
  constexpr std::uint64_t kMul = 0xBF58476D1CE4E5B9ull;
  std::uint64_t h1 = (0x9E3779B97F4A7C15ull ^ len) ^ head.w0;
  h1 *= kMul;
  h1 ^= h1 >> 31;
  std::uint64_t h2 = h1 ^ head.w1;
  h2 *= kMul;
  h2 ^= h2 >> 31;
  std::uint64_t h = len > 4 ? h2 : h1;
  if (len > 8) [[unlikely]] {
    for (std::size_t i = 2, n = Words(len); i < n; ++i) {
      h ^= KeyWord(key, i, len);
      h *= kMul;
      h ^= h >> 31;
    }
  }
  return Mix(h);
}

// Packs units into words (zero-padded); out has room for Words(len).
inline void Pack(const char16_t* units, std::size_t len, std::uint64_t* out) {
  for (std::size_t i = 0; i < Words(len); ++i) out[i] = 0;
  for (std::size_t i = 0; i < len; ++i) out[i >> 2] |= static_cast<std::uint64_t>(units[i]) << ((i & 3) * 16);
}

// The cell of a key in a table of mask + 1 cells, or the empty cell where
// it would go.  A record keeps the key's length in the low 32 bits of its
// word `len_at` and the key from its word `key_at` on; word(i) gives the
// key's packed word i.
template <class WordOf>
inline std::size_t FindKey(const std::uint64_t* slots, std::size_t mask, const std::uint64_t* records,
                           std::size_t len_at, std::size_t key_at, std::size_t len, std::uint64_t hash, WordOf word) {
  const std::uint64_t high = hash & kHigh;
  const std::size_t n = Words(len);
  std::size_t i = hash & mask;
  for (;;) {
    const std::uint64_t c = slots[i];
    if (c == 0) return i;
    if ((c & kHigh) == high) {
      const std::uint64_t* r = records + ((c & 0xFFFFFFFFu) - 1);
      if ((r[len_at] & 0xFFFFFFFFu) == len) {
        std::size_t w = 0;
        while (w < n && r[key_at + w] == word(w)) ++w;
        if (w == n) return i;
      }
    }
    i = (i + 1) & mask;
  }
}

// FindKey for a packed key.
inline std::size_t FindPacked(const std::uint64_t* slots, std::size_t mask, const std::uint64_t* records,
                              std::size_t len_at, std::size_t key_at, const std::uint64_t* packed, std::size_t len,
                              std::uint64_t hash) {
  return FindKey(slots, mask, records, len_at, key_at, len, hash, [packed](std::size_t i) { return packed[i]; });
}

}  // namespace cv::packed_keys
