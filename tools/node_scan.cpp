// Walking the running words and the hits of the search words.
#include "tools/node_scan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/nls.h"
#include "text/studies/word_frequency.h"

namespace cv::tool {

namespace {

// Units kept back at the end of a piece, so that a hit (a phrase) starting
// before the cut lies wholly within the piece.
constexpr std::size_t kTailUnits = 1024;

// Where the words of a piece are finished with: a word boundary at least
// kTailUnits before its end; at most `fresh` when the piece is too short.
// A word that runs over all the rest of the piece (longer than a piece:
// nothing of the kind is a word of a text) is cut there, as the word list
// cuts it; held back, it would be scanned again with every piece added to
// it, and held whole in memory.
std::size_t WordEnd(std::u16string_view text, std::size_t fresh) {
  if (text.size() - fresh <= kTailUnits) return fresh;
  const std::size_t cut = text.size() - kTailUnits;
  std::size_t t = cut;
  while (t > fresh && IsWordUnit(text[t - 1])) --t;
  return t > fresh ? t : cut;
}

// The number of words in s (word units that follow none), at least one.
Int64 WordsIn(std::u16string_view s) {
  Int64 n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) n += IsWordUnit(s[i]) && (i == 0 || !IsWordUnit(s[i - 1]));
  return std::max<Int64>(n, 1);
}

// The search words as typed, everything else as by default.
TMatchOptions SearchOptions(const TArgs& args) {
  TMatchOptions mo;
  mo.typed = U16(args.Positional()[0]);
  return mo;
}

}  // namespace

TNodeSearch::TNodeSearch(const TArgs& args)
    : options(SearchOptions(args)),
      matcher(options, GetUserDefaultLCID()),
      source_options(SourceOptionsFromArgs(args)),
      source(source_options) {
  std::vector<std::string> paths(args.Positional().begin() + 1, args.Positional().end());
  if (paths.empty()) paths.push_back(".");
  source.Choose(paths);
}

Int64 ScanNodes(TTextSource& source, TConcordMatcher& matcher, const TNodeScanCallbacks& on, TProgressBar* bar,
                TWordFrequencyCounter* counter, std::size_t first, std::size_t end) {
  const Int64 total_bytes = source.TotalBytes();
  Int64 bytes_done = 0;
  source.on_bytes = [&](Int64 b) {
    bytes_done += b;
    if (bar) bar->Update(bytes_done, total_bytes, matcher.RunningWords());
  };
  Int64 words = 0;
  const std::vector<bool> skip(matcher.Words().size(), false);
  std::vector<TPieceHit> hits;
  std::vector<std::uint32_t> ends;     // end of each word of the piece, from `fresh`
  std::vector<std::uint32_t> entries;  // the counter's entry of each word
  TPieceShape shape;
  shape.back = 64;
  for (std::size_t i = first; i < std::min(end, source.Items().size()); ++i) {
    bool begun = false;
    source.Read(i, shape, [&](std::u16string_view text, Int64, std::size_t fresh, bool last) {
      if (!begun) {
        begun = true;
        if (on.text_begin) on.text_begin(i);
      }
      const std::size_t end = last ? text.size() : WordEnd(text, fresh);
      if (end <= fresh) return fresh;
      // The words of [fresh, end), then the hits starting there placed on them.
      const Int64 first_word = words;
      ends.clear();
      if (counter) {
        entries.clear();
        counter->AddText(text.data() + fresh, end - fresh, entries, ends);
        if (on.words) on.words(first_word, entries);
      } else {
        AppendWordEnds(text.data() + fresh, end - fresh, ends);
      }
      words += static_cast<Int64>(ends.size());
      hits.clear();
      matcher.Find(text, fresh, end, skip, hits);
      // Hits come in text order, so the words ending at or before each are
      // found by walking on from those of the hit before.
      // The text of the hits has long left the cache when they come, so it
      // is fetched some hits ahead.
      constexpr std::size_t kAhead = 16;
      std::size_t k = 0;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i + kAhead < hits.size() && static_cast<std::size_t>(hits[i + kAhead].pos) < text.size())
          __builtin_prefetch(text.data() + hits[i + kAhead].pos);
        const TPieceHit& h = hits[i];
        const auto a = static_cast<std::size_t>(h.pos);
        if (a < fresh) {
          k = 0;
        } else {
          const auto at = static_cast<std::uint32_t>(a - fresh);
          if (k > 0 && ends[k - 1] > at) k = std::upper_bound(ends.begin(), ends.begin() + k, at) - ends.begin();
          while (k < ends.size() && ends[k] <= at) ++k;
        }
        const std::size_t e = std::min(text.size(), a + static_cast<std::size_t>(std::max<Integer>(h.len, 0)));
        if (on.hit) on.hit(first_word + static_cast<Int64>(k), WordsIn(text.substr(a, e - a)));
      }
      if (on.piece_end) on.piece_end(words);
      return end;
    });
    if (begun && on.text_end) on.text_end(i, words);
  }
  if (bar) bar->Finish();
  return words;
}

}  // namespace cv::tool
