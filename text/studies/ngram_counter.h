// Counting word n-grams: the table behind the n-gram and cluster lists.
//
// Words are cut and folded as TWordFrequencyCounter cuts and folds them (runs
// of letter-or-digit units; case folded unit by unit).  An n-gram is n words
// in a row within one text; n-grams that differ only in case are one entry,
// which keeps the spelling it was first met with.
//
// Each distinct spelling of a word is given a 32-bit id, and so is each
// distinct folded word; the n-grams are counted in open-addressing tables
// keyed by the folded ids of their words, with the spelling ids of their
// first occurrence kept aside.  Word look-ups go in batches fetched ahead, and
// n-grams go through a small buffer per table, so that the cache misses of
// many look-ups overlap.  Memory grows with the number of distinct words and
// n-grams, not with the length of the texts, and the n-grams are spelled out
// only when the caller asks for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/huge_pages.h"
#include "platform/types.h"

namespace cv {

// One n-gram of a sorted list; TNgramCounter::Spelling spells it out.
struct TNgramRow {
  Int64 freq = 0;
  Integer texts = 0;             // number of texts it was met in
  std::uint32_t words[5] = {};  // the counter's ids of its words' spellings
};

class TNgramCounter {
 public:
  static constexpr std::size_t kMaxSize = 5;

  // n: words in an n-gram, 1 to kMaxSize (std::invalid_argument otherwise).
  explicit TNgramCounter(std::size_t n);
  ~TNgramCounter();
  TNgramCounter(const TNgramCounter&) = delete;
  TNgramCounter& operator=(const TNgramCounter&) = delete;

  // Counts only the n-grams whose word at `position` (1..n; 0: at any place)
  // passes `wanted`, which is asked once for each distinct folded word.
  void Keep(std::function<bool(std::u16string_view folded)> wanted, std::size_t position);

  // Counts the words of text[0 .. len) as the next part of the current text.
  // Unless `last`, a word that touches the end is left for the next part:
  // the answer is the number of units taken (up to where that word begins),
  // and the next call starts with the units that were not taken.
  std::size_t AddText(const char16_t* text, std::size_t len, bool last);
  // Later words belong to another text: no n-gram runs across the cut.
  void NextText();

  Int64 Tokens() const { return tokens_; }
  // Distinct n-grams counted.
  std::size_t Distinct();

  // The n-grams met at least min_freq times in at least min_texts texts,
  // by frequency (highest first), then by folded n-gram (its words joined by
  // one space) code unit by code unit; the first `top` of them (0: all).
  std::vector<TNgramRow> Sorted(Int64 min_freq, Integer min_texts, std::size_t top);
  // The same rows given one by one, without holding them all.
  void EachSorted(Int64 min_freq, Integer min_texts, std::size_t top,
                  const std::function<void(const TNgramRow&)>& each);
  // The words of an n-gram as first met, separated by one space.
  void Spelling(const TNgramRow& row, string& out) const;
  // The same in UTF-8 (each spelling of a word is converted once).
  void SpellingUtf8(const TNgramRow& row, std::string& out);

  // Counts made elsewhere (by another counter of the same n, over other
  // texts) added to these; added in text order, an n-gram met before keeps
  // the spelling it has.
  //
  // The spellings of words met, by id: 0 .. Spellings() - 1.
  std::size_t Spellings() const { return spelling_at_.size() - 1; }
  std::u16string_view SpellingUnits(std::uint32_t id) const {
    return {spelling_units_.data() + spelling_at_[id], spelling_at_[id + 1] - spelling_at_[id]};
  }
  // Calls each(spelling ids of its words, freq, texts) for every n-gram
  // counted, in no set order.
  void ForEachCounted(const std::function<void(const std::uint32_t* words, Int64 freq, Integer texts)>& each);
  // The id of a spelling (a word: not empty, word units only), added when new.
  std::uint32_t SpellingId(std::u16string_view word);
  // Adds an n-gram of the spellings words[0 .. n) (ids of this counter) met
  // freq times in `texts` texts (both at least 1).
  void AddCounted(const std::uint32_t* words, Int64 freq, Integer texts);
  void AddTokens(Int64 tokens) { tokens_ += tokens; }
  // Makes room for at least `ngrams` distinct n-grams (a hint: the count is
  // the same without it).
  void Reserve(std::size_t ngrams);

  class TTable;

 private:
  struct TLookup;
  // Adds a spelling not met before at empty cell i of its table: answers 1 +
  // the offset of its record.
  std::size_t NewSpelling(std::size_t i, const char16_t* word, std::size_t len, const std::uint64_t* packed,
                          std::uint64_t hash);
  // The id of a spelling's folded word, added when new.
  std::uint32_t FoldedId(const char16_t* word, std::size_t len);
  void CountBatch(const TLookup* words, std::size_t count);

  // Tables probed at random live in huge-page blocks (fewer TLB misses).
  using TWords = std::vector<std::uint64_t, THugePageAllocator<std::uint64_t>>;

  std::size_t n_;
  std::unique_ptr<TTable> table_;

  // Spellings: cells of (hash's high 32 bits | 1 + record offset); records
  // in `spelling_records_` of [len | spelling id << 32][folded id][units
  // packed four to a word, zero-padded, in at least two words].
  TWords spelling_slots_;
  TWords spelling_records_;
  std::size_t spelling_mask_ = 0;
  std::vector<char16_t> spelling_units_;     // each spelling's units, in id order
  std::vector<std::uint32_t> spelling_at_;   // where each starts, and the end
  std::vector<std::uint32_t> spelling_folded_;  // each spelling's folded id
  std::string utf8_units_;                   // the spellings in UTF-8, once asked for
  std::vector<std::size_t> utf8_at_;
  // Folded words, alike: records of [len | folded id << 32][packed units].
  TWords folded_slots_;
  TWords folded_records_;
  std::size_t folded_mask_ = 0;
  std::vector<char16_t> folded_units_;
  std::vector<std::uint32_t> folded_at_;
  std::vector<std::uint8_t> wanted_;  // per folded id, when Keep is in force
  std::function<bool(std::u16string_view)> keep_;
  std::size_t position_ = 0;

  std::vector<std::uint64_t> scratch_;  // a packed key
  // The folded and spelling ids of the last kMaxSize - 1 words of the text,
  // then those of the batch.
  std::vector<std::uint32_t> window_folded_;
  std::vector<std::uint32_t> window_spelling_;
  Int64 run_ = 0;  // words of the current text so far
  Int64 tokens_ = 0;
  std::uint32_t text_number_ = 0;
};

}  // namespace cv
