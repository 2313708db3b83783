// The Windows-like comparison against CompareStringW under Wine: every pair
// of tests/lists/fixtures/compare_oracle.txt, four locales, ten flag sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "lists/pointer_utils.h"
#include "platform/nls.h"
#include "platform/nls_word_sort.h"
#include "platform/utf.h"

namespace cv {
namespace {

constexpr LCID kLcids[] = {0x0409, 0x0407, 0x041F, 0x0411};
constexpr Cardinal kFlags[] = {
    0,
    NORM_IGNORECASE,
    NORM_IGNORENONSPACE,
    NORM_IGNORESYMBOLS,
    NORM_IGNOREKANATYPE,
    NORM_IGNOREWIDTH,
    NORM_IGNORECASE | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH,
    NORM_IGNORECASE | NORM_IGNORENONSPACE,
    SORT_STRINGSORT,
    NORM_IGNORECASE | SORT_STRINGSORT,
};
constexpr std::size_t kCombos = std::size(kLcids) * std::size(kFlags);

struct OraclePair {
  string a, b;
  std::string codes;
};

std::vector<OraclePair> ReadOracle(const char* name) {
  std::ifstream in(std::string(CV_SOURCE_DIR_VALUE) + "/tests/lists/fixtures/" + name);
  std::vector<OraclePair> pairs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto t1 = line.find('\t');
    const auto t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    pairs.push_back({Utf8ToUtf16(line.substr(0, t1)), Utf8ToUtf16(line.substr(t1 + 1, t2 - t1 - 1)),
                     line.substr(t2 + 1)});
  }
  return pairs;
}

// Differences that are Wine's own, not Windows'.  None so far: every pair
// agrees.
bool KnownWineDifference(const OraclePair&, LCID, Cardinal) { return false; }

// Chosen pairs (punctuation, expansions, widths, kana, digits, accents,
// case, Turkish i) and real-word pairs (neighbours in a plain order, accented
// words, words with apostrophes), four locales and ten flag sets each.
TEST(WindowsCompare, AgreesWithCompareStringWUnderWine) {
  const bool verbose = std::getenv("CV_COMPARE_VERBOSE") != nullptr;
  for (const char* file : {"compare_oracle.txt", "compare_words_oracle.txt"}) {
    const auto pairs = ReadOracle(file);
    ASSERT_GE(pairs.size(), 300u) << file;
    std::map<std::pair<LCID, Cardinal>, int> misses;
    int total = 0;
    for (const auto& p : pairs) {
      ASSERT_EQ(p.codes.size(), kCombos) << Utf16ToUtf8(p.a);
      for (std::size_t i = 0; i < std::size(kLcids); ++i) {
        for (std::size_t j = 0; j < std::size(kFlags); ++j) {
          const int want = p.codes[i * std::size(kFlags) + j] - '0';
          if (want < 1 || want > 3) continue;
          const int got = CompareStringW(kLcids[i], kFlags[j], p.a, p.b);
          if (got == want || KnownWineDifference(p, kLcids[i], kFlags[j])) continue;
          ++misses[{kLcids[i], kFlags[j]}];
          ++total;
          if (verbose)
            std::printf("%04X %05X [%s] [%s] want %d got %d\n", kLcids[i], kFlags[j], Utf16ToUtf8(p.a).c_str(),
                        Utf16ToUtf8(p.b).c_str(), want, got);
        }
      }
    }
    for (const auto& [k, n] : misses)
      ADD_FAILURE() << file << ": " << std::hex << k.first << " flags " << k.second << ": " << std::dec << n
                    << " differences";
    EXPECT_EQ(total, 0) << file;
  }
}

// The differences from collation at secondary strength that the word sort
// exists for, through the list comparison the sorts use.
TEST(WindowsCompare, CompareLCIDPcharIgnoringCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    Integer want;
  } const cases[] = {
      {u"co-op", u"coop", 1},        // a hyphen weighs less than any letter
      {u"can't", u"cant", 1},        // so does an apostrophe
      {u"can't", u"canst", 1},
      {u"a-b", u"a'b", 1},           // ... the hyphen more than the apostrophe
      {u"stra\u00DFe", u"STRASSE", 0},  // expansions are equal
      {u"\u00E6", u"AE", 0},
      {u"\uFB01", u"FI", 0},
      {u"\uFF11", u"1", 1},           // width still counts
      {u"\u30A2", u"\u3042", -1},     // and kana type: katakana first
      {u"\u00BD", u"1/2", -1},         // the fractions are symbols
      {u"\u00BD", u"1", -1},
      {u"%", u"&", -1},              // Windows' order of the symbols
      {u"a;b", u"a:b", 1},
      {u"apple", u"APPLE", 0},
  };
  const Cardinal saved = my_default_sort;
  my_default_sort = NORM_IGNORECASE;
  for (const auto& c : cases) {
    EXPECT_EQ(CompareLCIDPchar(LCID_EN_US, c.a, c.b), c.want) << Utf16ToUtf8(c.a) << " / " << Utf16ToUtf8(c.b);
    EXPECT_EQ(CompareLCIDPchar(LCID_EN_US, c.b, c.a), -c.want) << Utf16ToUtf8(c.b) << " / " << Utf16ToUtf8(c.a);
  }
  my_default_sort = saved;
}

// Danish has "æ" as a letter of its own, not "ae" (CompareStringW
// under Wine for 0406 answers "æ" > "ae" and "æ" > "af" with every flag set).
TEST(WindowsCompare, LettersOfTheirOwn) {
  for (Cardinal flags : kFlags) {
    EXPECT_EQ(CompareStringW(0x0406, flags, u"\u00E6", u"ae"), CSTR_GREATER_THAN) << flags;
    EXPECT_EQ(CompareStringW(0x0406, flags, u"\u00E6", u"af"), CSTR_GREATER_THAN) << flags;
    EXPECT_EQ(CompareStringW(0x0409, flags, u"\u00E6", u"ae"), CSTR_EQUAL) << flags;
  }
}

// Texts of plain ASCII take a table-driven way; it gives the answers of the
// general way for every locale and flag set, on random texts of letters,
// digits, hyphens, apostrophes, symbols, spaces and controls.
TEST(WindowsCompare, AsciiTableAgreesWithGeneralWay) {
  const char16_t alphabet[] = u"aAbBzZ09-'- .!,;_\t\x01cChH";
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 2), length(0, 6);
  auto random_text = [&] {
    string s;
    for (std::size_t n = length(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
  };
  const LCID lcids[] = {0x0409, 0x0407, 0x041F, 0x0411, 0x0405, 0x041D};
  int checked = 0;
  for (int round = 0; round < 1500; ++round) {
    const string a = random_text();
    const string b = round % 3 == 0 ? a.substr(0, a.size() / 2) + random_text() : random_text();
    for (LCID lcid : lcids)
      for (Cardinal flags : kFlags) {
        ASSERT_EQ(WindowsWordSortCompare(lcid, flags, a, b), WindowsWordSortCompareWithoutTable(lcid, flags, a, b))
            << std::hex << lcid << " " << flags << " [" << Utf16ToUtf8(a) << "] [" << Utf16ToUtf8(b) << "]";
        ++checked;
      }
  }
  EXPECT_GT(checked, 50000);
}

// The sort keys that other texts are compared through give the answers of
// the direct comparison, on random texts of letters with and without
// accents, wide forms, kana, ligatures, hyphens, apostrophes and symbols.
TEST(WindowsCompare, SortKeysAgreeWithDirectComparison) {
  const char16_t alphabet[] = u"aAe\u00E9\u00C9\u00DF\uFB01\uFF21\u30A2\u3042\u30A1\u0131I-'\u2019 .\u00BD1\u0661";
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 2), length(0, 5);
  auto random_text = [&] {
    string s;
    for (std::size_t n = length(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
  };
  int checked = 0;
  for (int round = 0; round < 1500; ++round) {
    const string a = random_text();
    const string b = round % 3 == 0 ? a.substr(0, a.size() / 2) + random_text() : random_text();
    for (LCID lcid : kLcids)
      for (Cardinal flags : kFlags) {
        ASSERT_EQ(WindowsWordSortCompare(lcid, flags, a, b), WindowsWordSortCompareWithoutTable(lcid, flags, a, b))
            << std::hex << lcid << " " << flags << " [" << Utf16ToUtf8(a) << "] [" << Utf16ToUtf8(b) << "]";
        ++checked;
      }
  }
  EXPECT_GT(checked, 50000);
  // Found by the fuzzer: a combining mark after a dropped symbol.
  const std::u16string a = {u' ', u'\0'}, b = {u' ', u'\u0900', u'\0'};
  for (LCID lcid : kLcids)
    for (Cardinal flags : kFlags)
      EXPECT_EQ(WindowsWordSortCompare(lcid, flags, a, b), WindowsWordSortCompareWithoutTable(lcid, flags, a, b));
}

// A sort with the comparison is a strict weak order on real words: sorting
// twice, or from the reversed list, gives the same order, and neighbours
// never compare greater.
TEST(WindowsCompare, SortsConsistently) {
  std::ifstream in("/usr/share/dict/words");
  std::vector<string> words;
  std::string line;
  while (std::getline(in, line) && words.size() < 5000)
    words.push_back(Utf8ToUtf16(line));
  if (words.size() < 1000) GTEST_SKIP() << "no word list (apt-get install wamerican)";
  auto less = [](const string& a, const string& b) {
    return CompareStringW(0x0409, NORM_IGNORECASE, a, b) == CSTR_LESS_THAN;
  };
  auto forward = words;
  std::stable_sort(forward.begin(), forward.end(), less);
  auto backward = std::vector<string>(words.rbegin(), words.rend());
  std::stable_sort(backward.begin(), backward.end(), less);
  for (std::size_t i = 1; i < forward.size(); ++i)
    ASSERT_NE(CompareStringW(0x0409, NORM_IGNORECASE, forward[i - 1], forward[i]), CSTR_GREATER_THAN)
        << Utf16ToUtf8(forward[i - 1]) << " / " << Utf16ToUtf8(forward[i]);
  for (std::size_t i = 0; i < forward.size(); ++i)
    ASSERT_EQ(CompareStringW(0x0409, NORM_IGNORECASE, forward[i], backward[i]), CSTR_EQUAL) << i;
}

}  // namespace
}  // namespace cv
