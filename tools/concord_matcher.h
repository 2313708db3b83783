// The concordance matcher: the search words, words to avoid, exclusion and
// context words of one run, parsed once, with one search engine that every
// piece of every text goes through.
//
// For a piece it reports the hits that start in a given range, in text
// order (ties by search word), after the exclusions (a hit is dropped when
// an exclusion or avoided word matches exactly the same characters) and the
// context words (a hit is kept when one of them lies wholly within the
// horizon, in words, on either side).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "search/words/search_types.h"

namespace cv {
class TSearchAndDoEngine;
}

namespace cv::tool {

struct TMatchOptions {
  string typed;             // the search words as typed
  string context;           // context words as typed, or empty
  string exclusions;        // exclusion words as typed, or empty
  Integer horizon = 5;      // words to each side for the context words
  string middles;           // characters joined into words (apostrophes...)
  bool middles_right = false, middles_left = false;
};

// One hit, in units of the piece.
struct TPieceHit {
  Int64 pos;
  Integer len;
  Integer word;  // index into Words()
};

class TConcordMatcher {
 public:
  // UsageError for a word that cannot be searched, an empty search, or a
  // search of nothing but words to avoid.
  TConcordMatcher(const TMatchOptions& options, LCID lcid);
  ~TConcordMatcher();
  TConcordMatcher(const TConcordMatcher&) = delete;
  TConcordMatcher& operator=(const TConcordMatcher&) = delete;

  // Adds a search word found by other means (a lemma variant).
  void AddWord(const TSearch_word_format_rec& rec);
  const std::vector<TSearch_word_format_rec>& Words() const { return words_; }
  // The most words one hit can span (a phrase of n words spans n).
  std::size_t LongestHitWords() const;
  Integer Horizon() const { return horizon_; }

  // The hits of piece (NUL-terminated after its end) starting in [from, to),
  // appended in order.  `skip[w]` true leaves word w out.
  void Find(std::u16string_view piece, std::size_t from, std::size_t to, const std::vector<bool>& skip,
            std::vector<TPieceHit>& hits);
  // Whether the search is one plain word: no codes or wildcards, bounded at
  // both ends, no limit, no words to avoid, no context words and no joined
  // middle characters, and every unit of its case forms a word unit both
  // for the word counter (text/studies/word_frequency.h) and for the
  // engine, the forms of each unit folding alike.  Its hits are then the
  // counted words spelt unit by unit in one of its forms, wherever the
  // counter and the engine agree on which units are word units.  Sets
  // `forms` to its lower, upper and title forms (one length).
  bool PlainWord(std::array<string, 3>& forms) const;
  // Running words seen by the engine (for progress).
  Int64 RunningWords() const { return running_words_; }

 private:
  struct TSpan {
    Int64 pos;
    Integer len;
  };
  void Collect(TSearch_word_format_rec& rec, std::vector<TSpan>& out);
  bool InContext(std::u16string_view piece, const TPieceHit& h) const;

  std::vector<TSearch_word_format_rec> words_;
  std::vector<TSearch_word_format_rec> avoid_;    // exclusions and words to avoid
  std::vector<TSearch_word_format_rec> context_;  // context words
  Integer horizon_;
  string middles_;
  bool middles_right_, middles_left_;
  std::unique_ptr<TSearchAndDoEngine> engine_;
  std::vector<TSpan>* collecting_ = nullptr;
  std::vector<TSpan> spans_, avoided_, context_spans_;
  Int64 running_words_ = 0;
};

}  // namespace cv::tool
