// Walking the running words and the hits of the search words.
#include "tools/node_scan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/nls.h"
#include "text/char_types.h"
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

// The units the word counter and the search engine agree on: word units for
// both (a letter or digit of the engine's character classes) or for
// neither.  NUL, where the engine's buffer ends, is left out.
struct TUnitAgreement {
  std::array<bool, 65536> agree{};
  std::array<bool, 65536> engine_word{};
  bool ascii = true;  // every unit from 1 to 127 agrees
  TUnitAgreement() {
    std::vector<char16_t> units(65536);
    for (std::size_t u = 0; u < units.size(); ++u) units[u] = static_cast<char16_t>(u);
    std::vector<Word> types(units.size(), 0);
    GetStringTypeExW(0, CT_CTYPE1, units.data(), static_cast<Integer>(units.size()), types.data());
    for (std::size_t u = 0; u < units.size(); ++u) {
      engine_word[u] = (types[u] & (C1_ALPHA | C1_DIGIT)) != 0;
      agree[u] = u != 0 && engine_word[u] == IsWordUnit(static_cast<char16_t>(u));
      if (u >= 1 && u < 128 && !agree[u]) ascii = false;
    }
  }
};

const TUnitAgreement& Agreement() {
  static const TUnitAgreement a;
  return a;
}

// Whether every unit of s is one the counter and the engine agree on.
bool AllAgree(std::u16string_view s, const TUnitAgreement& a) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (a.ascii) {
    // 32 units at a time while they are ASCII other than NUL (which agrees):
    // no unit has a bit of 0xFF80, and the least of them is not 0.  The
    // units of a group that is not are looked up one by one.
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 32 <= s.size(); i += 32) {
      const auto* p = reinterpret_cast<const __m128i*>(s.data() + i);
      const __m128i v0 = _mm_loadu_si128(p), v1 = _mm_loadu_si128(p + 1), v2 = _mm_loadu_si128(p + 2),
                    v3 = _mm_loadu_si128(p + 3);
      const __m128i any = _mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3));
      const __m128i least = _mm_min_epi16(_mm_min_epi16(v0, v1), _mm_min_epi16(v2, v3));
      const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, high), zero));
      const int nul = _mm_movemask_epi8(_mm_cmpeq_epi16(least, zero));
      if (ascii == 0xFFFF && nul == 0) continue;
      for (std::size_t k = i; k < i + 32; ++k)
        if (!a.agree[s[k]]) return false;
    }
  }
#endif
  for (; i < s.size(); ++i)
    if (!a.agree[s[i]]) return false;
  return true;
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
  Int64 words = 0;
  source.on_bytes = [&](Int64 b) {
    bytes_done += b;
    if (bar) bar->Update(bytes_done, total_bytes, std::max(words, matcher.RunningWords()));
  };
  // One plain search word, with the words counted: where the counter and
  // the engine agree on every unit of a piece, the hits are the counted
  // words spelt in one of the word's forms, so the engine need not go over
  // the piece (CV_ENGINE_NODES=1 sends every piece through it).
  std::array<string, 3> forms;
  const char* engine_only = std::getenv("CV_ENGINE_NODES");
  const bool plain = counter && !(engine_only && *engine_only && *engine_only != '0') && matcher.PlainWord(forms);
  const std::size_t plain_len = forms[0].size();
  constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
  std::uint32_t node_entry = kNone;
  const TUnitAgreement* agreement = plain ? &Agreement() : nullptr;
  std::vector<std::size_t> node_words;  // of a piece, in the plain word's way
  // Whether every unit that folds as a unit of the word is one of that
  // unit's forms, so that every word counted under the word's key is a hit
  // (where the units agree, its neighbours are no word units either).
  bool fold_exact = plain;
  for (std::size_t k = 0; fold_exact && k < plain_len; ++k)
    for (std::size_t u = 0; u < 65536; ++u) {
      const auto c = static_cast<char16_t>(u);
      if (FoldedUnit(c) == FoldedUnit(forms[0][k]) && c != forms[0][k] && c != forms[1][k] && c != forms[2][k]) {
        fold_exact = false;
        break;
      }
    }
  const auto is_form_at = [&](std::u16string_view text, std::size_t at) {
    for (std::size_t k = 0; k < plain_len; ++k) {
      const char16_t u = text[at + k];
      if (u != forms[0][k] && u != forms[1][k] && u != forms[2][k]) return false;
    }
    const auto& word = agreement->engine_word;
    return (at == 0 || !word[text[at - 1]]) && (at + plain_len == text.size() || !word[text[at + plain_len]]);
  };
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
      const bool by_words = plain && AllAgree(text, *agreement);
      ends.clear();
      if (counter) {
        entries.clear();
        // The ends are needed to place the engine's hits, or to check the
        // spelling of a word that may fold to the search word's key without
        // being one of its forms.
        if (by_words && fold_exact)
          counter->AddText(text.data() + fresh, end - fresh, entries);
        else
          counter->AddText(text.data() + fresh, end - fresh, entries, ends);
        if (on.words) on.words(first_word, entries);
        words += static_cast<Int64>(entries.size());
      } else {
        AppendWordEnds(text.data() + fresh, end - fresh, ends);
        words += static_cast<Int64>(ends.size());
      }
      hits.clear();
      if (by_words) {
        // Each hit is one counted word, whose number is known.
        if (node_entry == kNone) node_entry = counter->EntryOf(forms[0]);
        if (node_entry != kNone) {
          node_words.clear();
          const std::uint32_t* e = entries.data();
          for (std::size_t k = 0, n = entries.size(); k < n; ++k)
            if (e[k] == node_entry) node_words.push_back(k);
          for (const std::size_t k : node_words)
            if ((fold_exact || is_form_at(text, fresh + ends[k] - plain_len)) && on.hit)
              on.hit(first_word + static_cast<Int64>(k), 1);
        }
        if (on.piece_end) on.piece_end(words);
        return end;
      }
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
