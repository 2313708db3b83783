// The n-gram counter against a plain count: words cut unit by unit with
// IsWordUnit, n-grams keyed by their folded words in a std::map, the first
// spelling kept, texts counted with a set.  The texts are fed whole and in
// pieces cut at every place, so words and n-grams across the cuts are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "text/studies/ngram_counter.h"
#include "text/studies/word_frequency.h"

namespace cv {
namespace {

using namespace std::string_literals;

struct TRow {
  string ngram;
  Int64 freq;
  Integer texts;
  bool operator==(const TRow& o) const { return ngram == o.ngram && freq == o.freq && texts == o.texts; }
};

std::ostream& operator<<(std::ostream& os, const TRow& r) {
  os << "{";
  for (char16_t c : r.ngram) os << (c < 128 ? static_cast<char>(c) : '?');
  return os << " " << r.freq << " " << r.texts << "}";
}

string Folded(const string& s) {
  string f = s;
  for (char16_t& c : f) c = FoldedUnit(c);
  return f;
}

// The plain count.  `wanted` tests a folded word; position 0: any place.
std::vector<TRow> Oracle(const std::vector<string>& texts, std::size_t n, Int64 min_freq, Integer min_texts,
                         std::size_t top, const std::function<bool(const string&)>& wanted = nullptr,
                         std::size_t position = 0) {
  struct TEntry {
    string spelling;
    Int64 freq = 0;
    std::set<std::size_t> texts;
  };
  std::map<string, TEntry> counts;
  for (std::size_t t = 0; t < texts.size(); ++t) {
    std::vector<string> words;
    string w;
    for (char16_t c : texts[t] + u" ") {
      if (IsWordUnit(c)) {
        w += c;
      } else if (!w.empty()) {
        words.push_back(w);
        w.clear();
      }
    }
    for (std::size_t i = 0; i + n <= words.size(); ++i) {
      if (wanted) {
        bool hit = false;
        for (std::size_t j = 0; j < n; ++j)
          if ((position == 0 || position == j + 1) && wanted(Folded(words[i + j]))) hit = true;
        if (!hit) continue;
      }
      string gram;
      for (std::size_t j = 0; j < n; ++j) gram += (j ? u" " : u"") + words[i + j];
      TEntry& e = counts[Folded(gram)];
      if (e.freq++ == 0) e.spelling = gram;
      e.texts.insert(t);
    }
  }
  std::vector<std::pair<string, TRow>> rows;
  for (const auto& [key, e] : counts)
    if (e.freq >= min_freq && static_cast<Integer>(e.texts.size()) >= min_texts)
      rows.push_back({key, {e.spelling, e.freq, static_cast<Integer>(e.texts.size())}});
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.freq > b.second.freq; });
  std::vector<TRow> out;
  for (const auto& r : rows) out.push_back(r.second);
  if (top > 0 && out.size() > top) out.resize(top);
  return out;
}

// Feeds each text in pieces of at most `piece` units (0: whole), handing
// back what a piece did not take, as a reader of pieces does.
void Feed(TNgramCounter& c, const std::vector<string>& texts, std::size_t piece) {
  for (const string& t : texts) {
    std::size_t at = 0, len = piece;
    for (;;) {
      const std::size_t end = piece == 0 ? t.size() : std::min(t.size(), at + len);
      const bool last = end == t.size();
      const std::size_t taken = c.AddText(t.data() + at, end - at, last);
      EXPECT_LE(taken, end - at);
      if (last) {
        EXPECT_EQ(taken, end - at);
        break;
      }
      if (taken == 0) {
        len += piece;
        continue;
      }
      at += taken;
      len = piece;
    }
    c.NextText();
  }
}

std::vector<TRow> Rows(TNgramCounter& c, Int64 min_freq, Integer min_texts, std::size_t top) {
  std::vector<TRow> out;
  string spelled;
  std::string utf8;
  for (const TNgramRow& r : c.Sorted(min_freq, min_texts, top)) {
    c.Spelling(r, spelled);
    c.SpellingUtf8(r, utf8);
    EXPECT_EQ(utf8, Utf16ToUtf8(spelled));
    out.push_back({spelled, r.freq, r.texts});
  }
  return out;
}

std::vector<TRow> Count(const std::vector<string>& texts, std::size_t n, std::size_t piece, Int64 min_freq,
                        Integer min_texts, std::size_t top, std::function<bool(std::u16string_view)> wanted = nullptr,
                        std::size_t position = 0) {
  TNgramCounter c(n);
  if (wanted) c.Keep(wanted, position);
  Feed(c, texts, piece);
  return Rows(c, min_freq, min_texts, top);
}

// Adds what `from` counted to `into`, as a parallel run hands a worker's
// counts to the parent: through the spellings' texts and `into`'s ids.
void AddCounts(TNgramCounter& from, TNgramCounter& into, std::size_t n) {
  std::vector<std::uint32_t> ids;
  for (std::size_t id = 0; id < from.Spellings(); ++id)
    ids.push_back(into.SpellingId(from.SpellingUnits(static_cast<std::uint32_t>(id))));
  from.ForEachCounted([&](const std::uint32_t* words, Int64 freq, Integer texts) {
    std::uint32_t mapped[TNgramCounter::kMaxSize];
    for (std::size_t j = 0; j < n; ++j) mapped[j] = ids.at(words[j]);
    into.AddCounted(mapped, freq, texts);
  });
  into.AddTokens(from.Tokens());
}

// Words of every length up to 70 after gaps of one to three units, over
// more than one block of the counter's cutting.
string Lengths() {
  string t;
  for (int len = 1; len <= 70; ++len)
    for (int gap = 1; gap <= 3; ++gap)
      t += string(static_cast<std::size_t>(gap), u' ') +
           string(static_cast<std::size_t>(len), static_cast<char16_t>(u'a' + (len * gap) % 26));
  return t;
}

// Texts with mixed case, letters outside ASCII (folding included), digits,
// words longer than eight units (some alike in their first eight),
// punctuation runs and no trailing space.
const std::vector<string> kTexts = {
    u"abcdefghij abcdefghik ABCDEFGHIJ abcdefgh abcdefghi abcd abcde abcdefghijklmnopqrs abcdefghijklmnopqrt abcd",
    Lengths(),
    u"The cat sat on the mat. THE CAT sat on the Mat!  the cat SAT",
    u"Ωμέγα ΣΊΣΥΦΟΣ σίσυφος Straße STRASSE straße 42 x9 the cat sat",
    u"internationalisation internationalisation INTERNATIONALISATION a a a a a a a a",
    u"",
    u"   ...   ",
    u"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich; zwölf BOXKÄMPFER jagen",
    u"one",
    u"\u00e9t\u00e9 \u00c9T\u00c9 \u00e9t\u00e9\u0301 x\u00001y a\tb\nc a b c"s,
};

TEST(NgramCounter, MatchesPlainCountForEverySizeAndPieceLength) {
  for (std::size_t n = 1; n <= TNgramCounter::kMaxSize; ++n) {
    const std::vector<TRow> expected = Oracle(kTexts, n, 1, 1, 0);
    ASSERT_FALSE(expected.empty()) << n;
    for (std::size_t piece : {0, 1, 2, 3, 5, 7, 8, 9, 16, 17, 40}) {
      EXPECT_EQ(Count(kTexts, n, piece, 1, 1, 0), expected) << "n " << n << " piece " << piece;
    }
  }
}

TEST(NgramCounter, LimitsAndTop) {
  struct TCase {
    std::size_t n;
    Int64 min_freq;
    Integer min_texts;
    std::size_t top;
  };
  const TCase cases[] = {{2, 2, 1, 0}, {2, 1, 2, 0}, {3, 2, 2, 0}, {2, 1, 1, 3}, {1, 1, 1, 1}, {2, 100, 1, 0}};
  for (const TCase& k : cases) {
    EXPECT_EQ(Count(kTexts, k.n, 0, k.min_freq, k.min_texts, k.top), Oracle(kTexts, k.n, k.min_freq, k.min_texts, k.top))
        << k.n << " " << k.min_freq << " " << k.min_texts << " " << k.top;
  }
}

TEST(NgramCounter, KeepsOnlyNgramsWithAWantedWord) {
  const auto wanted = [](std::u16string_view w) { return w == u"cat" || w == u"straße" || w == u"a"; };
  for (std::size_t position : {0, 1, 2, 3}) {
    EXPECT_EQ(Count(kTexts, 3, 7, 1, 1, 0, wanted, position),
              Oracle(kTexts, 3, 1, 1, 0, [&](const string& w) { return wanted(w); }, position))
        << position;
  }
}

// The texts cut into `parts` runs, each counted by a counter of its own and
// added in order to one counter, which then counts the texts of the last run
// itself: the list of one count over all, first spellings included.
TEST(NgramCounter, CountsAddedFromOtherCountersInTextOrder) {
  std::vector<string> texts = kTexts;
  texts.insert(texts.end(), kTexts.rbegin(), kTexts.rend());
  for (std::size_t n = 1; n <= TNgramCounter::kMaxSize; ++n) {
    const std::vector<TRow> expected = Oracle(texts, n, 1, 1, 0);
    Int64 tokens = 0;
    {
      TNgramCounter one(n);
      Feed(one, texts, 0);
      tokens = one.Tokens();
    }
    for (std::size_t parts : {1, 2, 3, 5, 16}) {
      TNgramCounter all(n);
      const auto run = [&](std::size_t p) {
        return std::vector<string>(texts.begin() + static_cast<std::ptrdiff_t>(p * texts.size() / parts),
                                   texts.begin() + static_cast<std::ptrdiff_t>((p + 1) * texts.size() / parts));
      };
      for (std::size_t p = 0; p + 1 < parts; ++p) {
        TNgramCounter part(n);
        Feed(part, run(p), 5);
        AddCounts(part, all, n);
      }
      Feed(all, run(parts - 1), 0);
      EXPECT_EQ(all.Tokens(), tokens) << n << " " << parts;
      EXPECT_EQ(Rows(all, 1, 1, 0), expected) << "n " << n << " parts " << parts;
      EXPECT_EQ(all.Distinct(), expected.size());
    }
  }
}

// Counts beyond 32 bits add up whole; the texts with them.
TEST(NgramCounter, AddsLargeCounts) {
  TNgramCounter all(2);
  const std::uint32_t a = all.SpellingId(u"Big"), b = all.SpellingId(u"count"), big = all.SpellingId(u"BIG");
  EXPECT_EQ(all.SpellingId(u"Big"), a);
  EXPECT_NE(a, big);
  const std::uint32_t first[] = {a, b}, second[] = {big, b};
  all.AddCounted(first, 5'000'000'000LL, 3);
  all.AddCounted(second, 0x1FFFFFFFFLL, 4);
  all.AddCounted(first, 2, 1);
  const std::vector<TRow> rows = Rows(all, 1, 1, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TRow{u"Big count", 5'000'000'002LL + 0x1FFFFFFFFLL, 8}));
}

// Many distinct n-grams over many texts: the tables grow while counting,
// texts are counted once each however often an n-gram comes in one, and the
// order holds whether an n-gram's word ranks fit in one number (400 words) or
// not (6000 words, five to an n-gram), for thousands of n-grams of one
// frequency and for frequencies in the thousands, whole or cut by `top`.
TEST(NgramCounter, ManyDistinctNgramsAcrossTexts) {
  for (std::uint32_t vocabulary : {400u, 6000u}) {
    std::vector<string> texts;
    std::uint32_t x = 12345;
    for (int t = 0; t < 30; ++t) {
      string s;
      for (int i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        // A few words, often; the rest, seldom.
        const std::uint32_t w = (x >> 16) % (i % 3 ? 40 : vocabulary);
        const std::string digits = std::to_string(w);
        s += w % 7 == 0 ? u"W" : u"w";
        s += string(digits.begin(), digits.end()) + u" ";
      }
      texts.push_back(s);
    }
    string often;
    for (int i = 0; i < 5000; ++i) often += i % 1000 ? u"Often seen " : u"often seen ";
    texts.push_back(often);
    for (std::size_t n : {2, 5})
      for (std::size_t top : {0, 1, 2, 3000})
        EXPECT_EQ(Count(texts, n, 4096, 1, 1, top), Oracle(texts, n, 1, 1, top)) << vocabulary << " " << n << " " << top;
  }
}

}  // namespace
}  // namespace cv
