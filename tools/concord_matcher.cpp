/*
 * Parses the search words, words to avoid, exclusion and context words once, then runs one search
 * engine over each piece of text. Find installs an engine callback that appends each engine hit to
 * whatever span vector collecting_ points at, and Collect points it at one vector for the length
 * of a single search. Each call to Find collects the avoided and context spans first, then each
 * search word's spans. It keeps a hit that starts in range, matches no avoided span exactly and,
 * when context words exist, passes InContext. PlainWord says when the engine can be bypassed.
 */
#include "tools/concord_matcher.h"

#include <algorithm>

#include "search/search_engines.h"
#include "search/search_items.h"
#include "text/char_types.h"
#include "text/studies/word_frequency.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Parsed words of one kind, in the order typed; UsageError for a word that
// cannot be searched.
std::vector<TSearch_word_format_rec> ParseWords(const string& typed, LCID lcid, const char* what) {
  std::vector<TSearch_word_format_rec> out;
  TSearchWordItems items(TIgnore_tag_type{}, lcid, true);
  const auto idx = items.AddedSearchWords(typed);
  for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
    const TSearch_word_format_rec* r = items.GetPtr(*it);
    if (!r) continue;
    // A word counts only if it holds a word unit or one of the number, letter or one-character
    // codes.
    bool has_text = false;
    for (char16_t c : r->search_text)
      if (IsWordUnit(c) || c == kCodeNumber || c == kCodeLetter || c == kCodeOneChar) has_text = true;
    if (!has_text)
      throw UsageError(std::string("bad ") + what + " \"" + Shown(r->typed_in_text) +
                       "\": it must hold at least one letter, digit, ?, ^ or #");
    out.push_back(*r);
  }
  if (out.empty()) throw UsageError(std::string("no ") + what + " in \"" + Shown(typed) + "\"");
  return out;
}

}  // namespace

TConcordMatcher::TConcordMatcher(const TMatchOptions& o, LCID lcid)
    : horizon_(o.horizon),
      middles_(o.middles),
      middles_right_(o.middles_right),
      middles_left_(o.middles_left) {
  if (o.typed.empty()) throw UsageError("the search word is empty");
  for (auto& r : ParseWords(o.typed, lcid, "search word")) {
    // "~word": a word to avoid, which drops the hits it matches.
    if (r.flags.Has(mySW_To_Avoid)) {
      r.flags.Exclude(mySW_To_Avoid);
      avoid_.push_back(r);
    } else {
      words_.push_back(r);
    }
  }
  if (words_.empty())
    throw UsageError("\"" + Shown(o.typed) + "\" names only words to avoid (~): give a word to find as well");
  if (!o.exclusions.empty())
    for (auto& r : ParseWords(o.exclusions, lcid, "exclusion word")) avoid_.push_back(r);
  if (!o.context.empty()) context_ = ParseWords(o.context, lcid, "context word");
  engine_ = std::make_unique<TSearchAndDoEngine>(true, true, lcid);
}

TConcordMatcher::~TConcordMatcher() = default;

void TConcordMatcher::AddWord(const TSearch_word_format_rec& rec) { words_.push_back(rec); }

// Counts runs of non-space units in each search text, so "new  york city" gives 3; the result is
// at least 1, even for an empty text.
std::size_t TConcordMatcher::LongestHitWords() const {
  std::size_t most = 1;
  for (const auto& w : words_) {
    std::size_t n = 0;
    bool in = false;
    for (char16_t c : w.search_text) {
      const bool blank = c == u' ';
      if (!blank && !in) ++n;
      in = !blank;
    }
    most = std::max(most, n);
  }
  return most;
}

void TConcordMatcher::Collect(TSearch_word_format_rec& rec, std::vector<TSpan>& out) {
  // The callback in Find returns false while collecting_ is null, so engine hits outside Collect
  // are not recorded.
  collecting_ = &out;
  engine_->SearchAndDo(&rec);
  collecting_ = nullptr;
}

bool TConcordMatcher::InContext(std::u16string_view piece, const TPieceHit& h) const {
  const auto horizon = static_cast<std::size_t>(horizon_);
  const std::size_t a = static_cast<std::size_t>(h.pos);
  // The hit's end is clamped to the piece size.
  const std::size_t e = std::min(piece.size(), a + static_cast<std::size_t>(h.len));
  // The words within the horizon on either side.
  std::size_t l = a, n = 0;
  // Each pass skips the non-word units and then one word, up to horizon words. With horizon 2 and
  // "a b c" before the hit, l ends at the start of "b".
  while (l > 0 && n < horizon) {
    while (l > 0 && !IsWordUnit(piece[l - 1])) --l;
    if (l == 0) break;
    while (l > 0 && IsWordUnit(piece[l - 1])) --l;
    ++n;
  }
  std::size_t r = e;
  n = 0;
  while (r < piece.size() && n < horizon) {
    while (r < piece.size() && !IsWordUnit(piece[r])) ++r;
    while (r < piece.size() && IsWordUnit(piece[r])) ++r;
    ++n;
  }
  // lower_bound finds the first context span starting at or after `from`. Among spans starting
  // before `to`, one that also ends by `to` is wholly inside.
  auto any_within = [&](std::size_t from, std::size_t to) {
    auto it = std::lower_bound(context_spans_.begin(), context_spans_.end(), static_cast<Int64>(from),
                               [](const TSpan& s, Int64 p) { return s.pos < p; });
    for (; it != context_spans_.end() && it->pos < static_cast<Int64>(to); ++it)
      if (it->pos + it->len <= static_cast<Int64>(to)) return true;
    return false;
  };
  return any_within(l, a) || any_within(e, r);
}

bool TConcordMatcher::PlainWord(std::array<string, 3>& forms) const {
  // Any avoid, context or middle-character setting, or more than one word, rules out the plain
  // path.
  if (words_.size() != 1 || !avoid_.empty() || !context_.empty() || !middles_.empty()) return false;
  if (Global_LowestJumpTo > 0) return false;
  const TSearch_word_format_rec& w = words_[0];
  if (!w.flags.Has(myLeftBounded) || !w.flags.Has(myRightBounded) || w.n_to_find >= 1) return false;
  if (w.flags.Has(myCaseIsSensitive)) {
    forms = {w.copies[unchanged_copy], w.copies[unchanged_copy], w.copies[unchanged_copy]};
  } else {
    forms = {w.copies[lower_copy], w.copies[upper_copy], w.copies[title_copy]};
  }
  const std::size_t len = forms[0].size();
  if (len == 0 || forms[1].size() != len || forms[2].size() != len) return false;
  // Every unit of all three forms must be a word unit and alphabetic or a digit, and must fold to
  // the same unit as the lower form's unit at that place.
  for (std::size_t k = 0; k < len; ++k) {
    for (const string& f : forms) {
      Word type = 0;
      if (!IsWordUnit(f[k]) || !GetStringTypeExW(0, CT_CTYPE1, &f[k], 1, &type) || !(type & (C1_ALPHA | C1_DIGIT)))
        return false;
      if (FoldedUnit(f[k]) != FoldedUnit(forms[0][k])) return false;
    }
  }
  return true;
}

void TConcordMatcher::Find(std::u16string_view piece, std::size_t from, std::size_t to,
                           const std::vector<bool>& skip, std::vector<TPieceHit>& hits) {
  if (piece.empty() || from >= to) return;
  // The length is capped so that it fits an Integer.
  const auto size = static_cast<Integer>(std::min<std::size_t>(piece.size(), 0x7FFFFFFF));
  engine_->PrepareFirst(
      piece.data(), size, 0,
      [this](void*, const TSearchFound_Rec& r) {
        if (!collecting_) return false;
        // Uses hit_characters when it is positive, otherwise exact_hit_len.
        const Integer len = r.hit_characters > 0 ? r.hit_characters : r.exact_hit_len;
        collecting_->push_back({r.hit_pos_in_characters, len});
        return true;
      },
      [this](void*, const TSearchStatsRec& s) { running_words_ += s.number[word_stats]; });
  if (!middles_.empty()) engine_->HandleAllowables(middles_, middles_right_, middles_left_);

  // Orders by pos, then len, so binary_search on avoided_ finds a hit only when both its start and
  // its length match.
  auto by_pos = [](const TSpan& x, const TSpan& y) { return x.pos < y.pos || (x.pos == y.pos && x.len < y.len); };
  avoided_.clear();
  for (auto& w : avoid_) Collect(w, avoided_);
  std::sort(avoided_.begin(), avoided_.end(), by_pos);
  context_spans_.clear();
  for (auto& w : context_) Collect(w, context_spans_);
  std::sort(context_spans_.begin(), context_spans_.end(), by_pos);

  // Hits already in the vector are left in place; only those appended by this call are sorted.
  const std::size_t first = hits.size();
  for (std::size_t w = 0; w < words_.size(); ++w) {
    // When skip is shorter than words_, the words past its end are searched.
    if (w < skip.size() && skip[w]) continue;
    spans_.clear();
    Collect(words_[w], spans_);
    for (const TSpan& s : spans_) {
      // The engine searches the whole piece, so context can lie outside [from, to), but only hits
      // starting inside it are kept.
      if (s.pos < static_cast<Int64>(from) || s.pos >= static_cast<Int64>(to)) continue;
      if (std::binary_search(avoided_.begin(), avoided_.end(), s, by_pos)) continue;
      const TPieceHit h{s.pos, s.len, static_cast<Integer>(w)};
      if (!context_.empty() && !InContext(piece, h)) continue;
      hits.push_back(h);
    }
  }
  // Hits at the same position sort by their word index.
  std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), [](const TPieceHit& x, const TPieceHit& y) {
    return x.pos < y.pos || (x.pos == y.pos && x.word < y.word);
  });
}

}  // namespace cv::tool
