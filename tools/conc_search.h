// The search of a concordance run, as corvane concord and corvane-view make
// it: the search words with their context and exclusion words and lemma
// variants, the settings that shape them, the chosen texts and the context
// cut of each line.  The texts are read one at a time on request, so that a
// program with a window can read one text per turn of its event loop and
// stay live.
//
// A hit's texts (THitView) are views that live only for the call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/conc_context.h"
#include "tools/conc_sinks.h"
#include "tools/concord_matcher.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

class TCairn;

class TConcordSearch {
 public:
  // A command's own options followed by those of the search: the context
  // (--width/-w, --left, --right, --context-unit, --words, --within), the
  // words (--context/-c, --exclude/-x, --horizon, --lemmas, --no-middles,
  // --max) and the choice of texts (WithSourceOptions).
  static std::vector<TOptionSpec> WithSearchOptions(std::vector<TOptionSpec> specs);

  // The positional arguments are WORDS [PATHS...] (the current folder when
  // no path is given).  Parses the words (UsageError when they cannot be
  // searched), records them in the shared settings, adds lemma variants and
  // chooses the texts (TToolError when none of the paths exists).
  TConcordSearch(const TArgs& args, const TCairn& cairn);
  ~TConcordSearch();
  TConcordSearch(const TConcordSearch&) = delete;
  TConcordSearch& operator=(const TConcordSearch&) = delete;

  const TContextOptions& Context() const { return cutter_.Options(); }
  Integer Horizon() const { return horizon_; }
  Int64 MaxPerWord() const { return max_per_word_; }
  const TMatchOptions& Match() const { return match_; }
  const TConcordMatcher& Matcher() const { return *matcher_; }
  TTextSource& Source() { return *source_; }
  const std::vector<std::string>& Files() const { return files_; }

  // Units of text that a hit's callback may look at before and after the
  // hit besides its context (a sorter's key words).  Set before reading.
  void KeepAround(std::size_t units) { keep_around_ = units; }

  // One hit: its view, and the text of its piece before and after the node.
  using THitFunct =
      std::function<void(const THitView& hit, std::u16string_view before, std::u16string_view after)>;
  // Reads text i (of Files()), calling `hit` for each hit in text order
  // until every search word has its most hits (MaxPerWord).  Without
  // `need_text` the views' texts are left empty.  `stop` is asked before
  // and after each piece, and true ends the text; `piece_done` is called
  // after each piece.  False when the text was passed over (reported).
  bool ReadText(std::size_t i, bool need_text, const THitFunct& hit, const std::function<bool()>& stop = {},
                const std::function<void()>& piece_done = {});
  // Every search word has its most hits: nothing more is to be found.
  bool Enough() const { return words_left_ == 0; }
  // The search word (index into Matcher().Words()) of the hit being handed
  // to a THitFunct.
  Integer HitWord() const { return hit_word_; }

 private:
  TMatchOptions match_;
  Integer horizon_ = 0;
  Int64 max_per_word_ = 0;
  std::unique_ptr<TConcordMatcher> matcher_;
  TContextCutter cutter_;
  std::unique_ptr<TTextSource> source_;
  std::vector<std::string> files_;
  std::size_t keep_around_ = 0;
  std::vector<Int64> found_;
  std::vector<bool> enough_;
  std::size_t words_left_ = 0;
  Integer hit_word_ = 0;
  std::vector<TPieceHit> piece_hits_;
  string left_, word_, right_;
};

}  // namespace cv::tool
