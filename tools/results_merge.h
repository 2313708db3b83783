// Adding up the counts of lists made over different texts: the partial
// lists of parts of one corpus (corvane merge, worker processes) give the
// list of the whole.  Entries are one when their folded keys are (as the
// counters make them one); an entry keeps the spelling of the list it was
// first met in, so that lists added in the order of their texts keep the
// spelling first met in the whole.
#pragma once

#include <vector>

#include "text/studies/word_frequency.h"
#include "tools/results_lists.h"

namespace cv::tool {

// Frequency first, then the folded word (or n-gram) by code unit: the
// order of corvane wordlist and corvane ngrams.  With top > 0, only the
// first `top` entries need be in that order: the rest follow in no set order.
void SortByFrequency(std::vector<TWordCount>& entries, std::size_t top = 0);

// Adds lists one after another into `into` (which outlives it), keeping the
// index of into's entries between additions, so that k lists cost the
// entries once each rather than k times.
class TWordCountsAdder {
 public:
  explicit TWordCountsAdder(TWordListData& into);
  // As AddWordCounts(into, more).
  void Add(TWordListData&& more);

 private:
  TWordListData& into_;
  TWordFrequencyCounter at_;  // numbers into_'s entries by their folded words
};

class TCollocateCountsAdder {
 public:
  explicit TCollocateCountsAdder(TCollocateData& into);
  // As AddCollocateCounts(into, more).
  void Add(TCollocateData&& more);

 private:
  TCollocateData& into_;
  TWordFrequencyCounter at_;
};

// Appends more's texts and adds its running words and the frequencies and
// text counts of its entries to into's (texts must not repeat: each text is
// counted in one list only).  The entries are left unsorted.
void AddWordCounts(TWordListData& into, TWordListData&& more);

// The same for the collocate counts: running words, nodes, and each type's
// frequency and observed count.  The span and search must agree (not checked
// here).
void AddCollocateCounts(TCollocateData& into, TCollocateData&& more);

// Appends more's texts after into's.
void AddDispersion(TDispersionData& into, TDispersionData&& more);

}  // namespace cv::tool
