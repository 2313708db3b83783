#include "tools/conc_search.h"

#include <algorithm>

#include "platform/nls.h"
#include "search/words/search_parsing.h"
#include "tools/libraries.h"

namespace cv::tool {

namespace {

// Context text for one line: controls and line ends become spaces.  Written
// without branches so that the compiler can vectorise it: wide contexts
// copy thousands of units per hit.
void Clean(std::u16string_view s, string& out) {
  out.resize(s.size());
  char16_t* o = out.data();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    const bool blank = c < 0x20 || (c & 0xFFFE) == 0x2028 || c == 0x85;
    o[i] = blank ? u' ' : c;
  }
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

// The end of what a piece finishes: hits that start before it are taken
// from this piece, later ones from the next, which repeats the tail.  The
// tail holds at least `units` units and `words` blank-separated words, so
// that a hit begun before the end lies wholly in the piece with its
// context; but at least half of the new text is always finished.
std::size_t FinishedEnd(std::u16string_view text, std::size_t fresh, std::size_t units, std::size_t words) {
  std::size_t t = text.size(), n = 0;
  while (t > fresh && (text.size() - t < units || n < words)) {
    while (t > fresh && IsBlank(text[t - 1])) --t;
    while (t > fresh && !IsBlank(text[t - 1])) --t;
    ++n;
  }
  return std::min(text.size(), std::max(t, fresh + (text.size() - fresh) / 2 + 1));
}

TMatchOptions MatchOptionsFrom(const TArgs& args, const TConcChoices& conc) {
  if (args.Positional().empty()) throw UsageError("concord needs the words to find (see corvane concord --help)");
  if (args.Positional()[0].empty()) throw UsageError("the search word is empty");
  TMatchOptions mo;
  mo.typed = U16(args.Positional()[0]);
  mo.context = U16(args.Value("--context"));
  mo.exclusions = U16(args.Value("--exclude"));
  mo.horizon = static_cast<Integer>(
      args.Number("--horizon", std::max<Integer>(conc.horizon_left, conc.horizon_right), 0, 1000));
  if (!args.Has("--no-middles")) {
    mo.middles = conc.middle_characters;
    mo.middles_right = conc.middles_at_right;
    mo.middles_left = conc.middles_at_left;
  }
  return mo;
}

TContextOptions ContextWithMiddles(const TArgs& args, const string& middles) {
  TContextOptions context = ContextOptionsFromArgs(args);
  context.middles = middles;
  return context;
}

}  // namespace

std::vector<TOptionSpec> TConcordSearch::WithSearchOptions(std::vector<TOptionSpec> specs) {
  const std::vector<TOptionSpec> search = {{"--width", "-w", true},      {"--left", nullptr, true},
                                           {"--right", nullptr, true},   {"--context-unit", nullptr, true},
                                           {"--words", nullptr, false},  {"--within", nullptr, true},
                                           {"--context", "-c", true},    {"--exclude", "-x", true},
                                           {"--horizon", nullptr, true}, {"--lemmas", nullptr, true},
                                           {"--no-middles", nullptr, false}, {"--max", nullptr, true}};
  specs.insert(specs.end(), search.begin(), search.end());
  return WithSourceOptions(std::move(specs));
}

TConcordSearch::TConcordSearch(const TArgs& args, const TCairn& cairn)
    : match_(MatchOptionsFrom(args, cairn.ConcSettings())),
      horizon_(match_.horizon),
      cutter_(ContextWithMiddles(args, match_.middles)) {
  const TConcChoices conc = cairn.ConcSettings();
  const LCID lcid = GetUserDefaultLCID();
  max_per_word_ = args.Number("--max", conc.entries_wanted_per_sw > 0 ? conc.entries_wanted_per_sw : 0, 1,
                              2147483647);
  matcher_ = std::make_unique<TConcordMatcher>(match_, lcid);
  const TSourceOptions source_options = SourceOptionsFromArgs(args);
  cairn.RecordSearchWord(match_.typed);

  if (args.Has("--lemmas")) {
    TLemmatiser lem(tt_kwic);
    lem.Load(args.Value("--lemmas"), 0);
    const std::vector<TSearch_word_format_rec> typed_words = matcher_->Words();
    for (const auto& w : typed_words) {
      for (const string& v : lem.VariantsOf(UnicodeUpperCase(w.search_text))) {
        string s = v;
        TSearch_word_format_rec rec;
        Parsed_SearchWord(TIgnore_tag_type{}, s, rec);
        rec.auto_lemma_added = true;
        if (!rec.search_text.empty()) matcher_->AddWord(rec);
      }
    }
  }

  source_ = std::make_unique<TTextSource>(source_options);
  std::vector<std::string> paths(args.Positional().begin() + 1, args.Positional().end());
  if (paths.empty()) paths.push_back(".");
  source_->Choose(paths);
  for (const auto& item : source_->Items()) files_.push_back(item.name);

  const std::size_t words = matcher_->Words().size();
  found_.assign(words, 0);
  enough_.assign(words, false);
  words_left_ = words;
}

TConcordSearch::~TConcordSearch() = default;

bool TConcordSearch::ReadText(std::size_t fi, bool need_text, const THitFunct& hit,
                              const std::function<bool()>& stop, const std::function<void()>& piece_done) {
  const std::size_t context_units = cutter_.MostUnits();
  const std::size_t tail_units = context_units + 64 + keep_around_;
  const std::size_t tail_words = matcher_->LongestHitWords() + static_cast<std::size_t>(horizon_) + cutter_.MostWords();
  TPieceShape shape;
  shape.back = std::max<std::size_t>(context_units, 40 * static_cast<std::size_t>(horizon_)) + 64;
  shape.back = std::max(shape.back, keep_around_);
  // The most units of a hit kept for a line (and the results file): the
  // widest context, but never so few that a phrase is cut.
  const std::size_t word_units = std::max<std::size_t>(context_units, 80);
  auto stopped = [&] { return stop && stop(); };

  return source_->Read(fi, shape, [&](std::u16string_view text, Int64 start, std::size_t fresh, bool last) {
    if (stopped()) return kStopReading;
    const std::size_t end = last ? text.size() : FinishedEnd(text, fresh, tail_units, tail_words);
    piece_hits_.clear();
    matcher_->Find(text, fresh, end, enough_, piece_hits_);
    for (const TPieceHit& h : piece_hits_) {
      const auto w = static_cast<std::size_t>(h.word);
      if (enough_[w]) continue;
      const auto a = static_cast<std::size_t>(h.pos);
      if (need_text) {
        const std::size_t e = std::min(text.size(), a + static_cast<std::size_t>(h.len));
        std::size_t ls, re;
        cutter_.Bounds(text, a, e, &ls, &re);
        Clean(text.substr(ls, a - ls), left_);
        // A hit inside an enormous word shows at most word_units of it.
        Clean(text.substr(a, std::min(e - a, word_units)), word_);
        Clean(text.substr(e, re - e), right_);
      }
      THitView view{static_cast<Integer>(fi), start + h.pos, left_, word_, right_};
      view.len = h.len;
      hit_word_ = h.word;
      hit(view, text.substr(0, a),
          text.substr(std::min(text.size(), a + static_cast<std::size_t>(std::max<Integer>(h.len, 0)))));
      if (max_per_word_ > 0 && ++found_[w] >= max_per_word_) {
        enough_[w] = true;
        --words_left_;
      }
    }
    if (piece_done) piece_done();
    return words_left_ == 0 || stopped() ? kStopReading : end;
  });
}

}  // namespace cv::tool
