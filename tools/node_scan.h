// Walking the words of the chosen texts together with the hits of the
// search words, for the commands that measure where the search words fall
// among the running words (collocates, dispersion).
//
// Words are counted as the word list counts them: maximal runs of letters
// and digits (text/studies/word_frequency.h).  Each hit of the matcher is
// placed on the running words: it starts at the first word that ends after
// its start and covers as many words as it holds (at least one).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "text/studies/word_frequency.h"
#include "tools/concord_matcher.h"
#include "tools/libraries.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

struct TNodeScanCallbacks {
  // A text starts (its index in the source's items).
  std::function<void(std::size_t item)> text_begin;
  // The running words [first, first + entries.size()) of a piece, counted
  // over all texts, each given as the number of its entry in the counter
  // passed to ScanNodes (given only with a counter).
  std::function<void(Int64 first, const std::vector<std::uint32_t>& entries)> words;
  // A hit covering the words [first, first + words).  Hits come in text
  // order, each after the words before its first word.
  std::function<void(Int64 first, Int64 words)> hit;
  // Every word and hit before running word `words` has been given: no later
  // hit starts before it.
  std::function<void(Int64 words)> piece_end;
  // The text ended after `words` running words in all (over all texts).
  std::function<void(std::size_t item, Int64 words)> text_end;
};

// Reads the texts [first, end) of source (by default all of them); returns
// the running words in all.  Texts passed over before any of them was read
// get no text_begin / text_end.  With a counter, every running word is
// counted in it.
Int64 ScanNodes(TTextSource& source, TConcordMatcher& matcher, const TNodeScanCallbacks& on, TProgressBar* bar,
                TWordFrequencyCounter* counter = nullptr, std::size_t first = 0,
                std::size_t end = static_cast<std::size_t>(-1));

// The search words (the first positional argument) and the texts chosen
// under the other positional arguments (default: the current folder).
struct TNodeSearch {
  explicit TNodeSearch(const TArgs& args);
  TMatchOptions options;
  TConcordMatcher matcher;
  TSourceOptions source_options;
  TTextSource source;
};

}  // namespace cv::tool
