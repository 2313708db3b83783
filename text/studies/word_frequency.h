// Counting words: the frequency table behind the word lists of the text
// studies and of the command-line tool.
//
// A word is a maximal run of UTF-16 units that pass the letter-or-digit test
// (general categories L* and Nd, one unit at a time, so a surrogate is never
// part of a word).  Words that differ only in case are one entry: the key is
// the word with each unit simple-case-folded (Unicode CaseFolding C + S), and
// the entry keeps the spelling met first.
//
// The table is an open-addressing hash on the folded key, so counting costs
// one hash and (nearly always) one key comparison per token whatever the
// size of the list; nothing is sorted until the caller asks for the entries.
// Each entry also counts the texts it was met in: call NextText() between
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/huge_pages.h"
#include "platform/types.h"

namespace cv {

// The letter-or-digit test of one unit (L* or Nd).
bool IsWordUnit(char16_t c);
// The simple case folding of one unit (itself when it has none in the BMP).
char16_t FoldedUnit(char16_t c);
// out[i] = FoldedUnit(units[i]) for i < n (out may be units).
void FoldUnits(const char16_t* units, std::size_t n, char16_t* out);

struct TWordCount {
  string word;       // the first spelling met
  Int64 freq = 0;
  Integer texts = 0;  // number of texts it was met in
};

class TWordFrequencyCounter {
 public:
  TWordFrequencyCounter();

  // Counts every word of text[0 .. n).  A word that touches either end of
  // the span counts as it stands: callers that feed a text in pieces cut
  // between words.  With min_len > 1, shorter words are not counted.
  void AddText(const char16_t* text, std::size_t n, Integer min_len = 1);
  // Counts every word of text[0 .. n) as AddText does and appends, for each
  // word in turn, the number of its entry (its place in Entries()) to
  // `entries` and the offset just past it to `ends`.  n must be below 2^32.
  void AddText(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& entries,
               std::vector<std::uint32_t>& ends);
  // The same without the ends.
  void AddText(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& entries);
  // Counts one word (its units taken as they are, even non-word units).
  void AddWord(std::u16string_view word) { AddWordEntry(word); }
  // Counts one word as AddWord does and returns the number of its entry
  // (its place in Entries()): Distinct() as it was before the call when the
  // word is new.  Empty words are not counted: the result is then -1.
  std::uint32_t AddWordEntry(std::u16string_view word);
  // Counts of words from another counter (its entries in their order):
  // each word's frequency and number of texts are added to its entry here,
  // and a word new here becomes a new entry after the others, with the
  // spelling given.  The words are taken as AddWord takes them; empty ones
  // are passed over.  With `numbers`, numbers[i] receives the number of
  // counts[i]'s entry here (-1 for an empty word).  False, with the rest
  // left out, when a frequency or a number of texts would overflow.
  struct TEntryCounts {
    std::u16string_view word;
    Int64 freq = 0;
    Integer texts = 0;
  };
  bool AddEntryCounts(const TEntryCounts* counts, std::size_t n, std::uint32_t* numbers = nullptr);
  // Calls f(spelling, frequency, texts) for each entry, in the order first
  // met (Entries() without making it).
  void ForEachEntry(const std::function<void(std::u16string_view word, Int64 freq, Integer texts)>& f) const;
  // Later words are counted as met in another text.
  void NextText() { ++text_number_; }
  void Clear();

  std::size_t Distinct() const { return used_; }
  Int64 Tokens() const { return tokens_; }
  // Frequency of a word (0 when absent), looked up by its folded key.
  Int64 FrequencyOf(std::u16string_view word) const;
  // The number of a word's entry (its place in Entries()), looked up by its
  // folded key; -1 when absent.
  std::uint32_t EntryOf(std::u16string_view word) const;

  // The entries in the order they were first met.
  std::vector<TWordCount> Entries() const;
  // The frequency of entry k (k < Distinct()).
  Int64 FrequencyOfEntry(std::uint32_t k) const { return static_cast<Int64>(arena_[records_[k]]); }

 private:
  // Each entry is a record in the arena of 64-bit words, in the order the
  // words were first met:
  //   [0] frequency
  //   [1] texts (low 32 bits) | number of the last text met in (high 32)
  //   [2] key length in units (low 32) | 1 + offset of the first spelling
  //       in spellings_, or 0 when it equals the key (high 32)
  //   [3] the entry's number, in the order first met
  //   [4..] the folded key, four units to a word, the last word zero-padded;
  //         at least two words, so the first eight units compare at once
  // The key sits beside the counts, so a token that finds its word touches
  // one table cell and one record.  The table holds 8-byte cells: the
  // hash's high 32 bits and 1 + the record's offset (0 = empty).
  // A key is given as its folded units, readable for eight units and up to
  // the next multiple of four, with (w0, w1) its first two packed words.
  // Count returns the word's entry number; Insert adds a new word at the
  // empty cell Find gave.
  std::uint32_t Count(const char16_t* word, std::size_t len, const char16_t* key, std::uint64_t w0,
                      std::uint64_t w1, std::uint64_t hash);
  std::uint32_t Insert(const char16_t* word, std::size_t len, const char16_t* key, std::uint64_t w0,
                       std::uint64_t w1, std::uint64_t hash, std::size_t cell);
  void Scan(const char16_t* text, std::size_t n, std::size_t least, std::vector<std::uint32_t>* entries,
            std::vector<std::uint32_t>* ends);
  void Grow();
  std::size_t Find(const char16_t* key, std::size_t len, std::uint64_t w0, std::uint64_t w1,
                   std::uint64_t hash) const;
  // The record of a word, looked up by its folded key; null when absent.
  const std::uint64_t* RecordOf(std::u16string_view word) const;

  std::vector<std::uint64_t, THugePageAllocator<std::uint64_t>> slots_;
  std::vector<std::uint64_t, THugePageAllocator<std::uint64_t>> arena_;
  std::vector<std::uint32_t> records_;  // the record of each entry, by number
  std::vector<char16_t> spellings_;
  std::vector<char16_t> folded_;  // a word being counted by AddWordEntry, folded
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
  Int64 tokens_ = 0;
  Integer text_number_ = 0;
};

// Hash of a folded key, as the counter computes it.
std::uint64_t FoldedKeyHash(const char16_t* folded, std::size_t len);

// Appends to `ends` the offset just past each word of text[0 .. n), words
// cut as the counter cuts them; n must be below 2^32.
void AppendWordEnds(const char16_t* text, std::size_t n, std::vector<std::uint32_t>& ends);

}  // namespace cv
