// Text studies: word and n-gram lists, vocabulary difference, context,
// find-and-study, DOCX text and repeated sentences.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <unistd.h>

#include "lists/zip/zip_archive.h"
#include "platform/utf.h"
#include "stored/wdef_requirements.h"
#include "text/studies/my_string_functions.h"
#include "text/studies/word_frequency.h"

namespace cv {
namespace {

using Pairs = std::vector<std::pair<std::string, Integer>>;

// Keeps list order and each entry's frequency, so both order and counts are checked; AsMap below
// ignores order.
Pairs AsPairs(const TStringList& l) {
  Pairs out;
  for (Integer i = 0; i < l.Count(); ++i) out.emplace_back(Utf16ToUtf8(l[i]), FrequencyOfEntry(l, i));
  return out;
}

std::map<std::string, Integer> AsMap(const TStringList& l) {
  std::map<std::string, Integer> out;
  for (Integer i = 0; i < l.Count(); ++i) out[Utf16ToUtf8(l[i])] = FrequencyOfEntry(l, i);
  return out;
}

TEST(WordLists, FrequencyOrderAndCaseFolding) {
  // With true, the list runs by frequency. "The" and "the" count as one word under the spelling
  // met first.
  EXPECT_EQ(AsPairs(*SimpleWordListOfTxt(u"The cat saw the cat", 1, true)),
            (Pairs{{"cat", 2}, {"The", 2}, {"saw", 1}}));
  // Alphabetical, case-insensitive; the spelling met first is kept.
  EXPECT_EQ(AsPairs(*SimpleWordListOfTxt(u"b B a A2 a2 ÉTÉ été", 1, false)),
            (Pairs{{"a", 1}, {"A2", 2}, {"b", 2}, {"ÉTÉ", 2}}));
  // Minimum length 2 leaves out "a" entirely.
  EXPECT_EQ(AsPairs(*SimpleWordListOfTxt(u"a bb ccc bb", 2, false)), (Pairs{{"bb", 2}, {"ccc", 1}}));
  EXPECT_EQ(SimpleWordListOfTxt(u"", 1, true)->Count(), 0);
  // The predicate form leaves out every word for which the function answers false.
  const auto accepted = SimpleWordListOfTxt(u"one two three two", [](const string& w) { return w != u"two"; }, false);
  EXPECT_EQ(AsPairs(*accepted), (Pairs{{"one", 1}, {"three", 1}}));
}

TEST(WordLists, CounterCountsTextsAndGrows) {
  // The first text holds 5000 distinct words, w0 to w4999.
  TWordFrequencyCounter c;
  string big;
  for (int i = 0; i < 5000; ++i) big += u"w" + Utf8ToUtf16(std::to_string(i)) + u" ";
  c.AddText(big.data(), big.size());
  c.NextText();
  // "W1" folds into the existing "w1", so only "x" is new: 5001 distinct words and 5003 tokens. W1
  // has frequency 3, once in the first text and twice here.
  c.AddText(u"W1 w1 x", 7);
  EXPECT_EQ(c.Distinct(), 5001u);
  EXPECT_EQ(c.Tokens(), 5003);
  EXPECT_EQ(c.FrequencyOf(u"W1"), 3);
  const auto e = c.Entries();
  // Entries come in order first met, so index 1 is w1 from the first text. It keeps that lowercase
  // spelling and counts two texts.
  EXPECT_EQ(e[1].word, u"w1");
  EXPECT_EQ(e[1].texts, 2);
  EXPECT_EQ(e.back().word, u"x");
  EXPECT_EQ(e.back().texts, 1);
}

// Counts of texts counted apart and added entry by entry equal the counts
// of all the texts in one counter: frequencies, texts, the spellings met
// first and the order first met; over more words than a batch and through
// the table's growth.
TEST(WordLists, EntryCountsAddUpToOneCount) {
  // Words 0 to 2,499, some repeated; the second text brings most of them.
  auto text = [](int from, int to, const char16_t* spelling) {
    // Numbers wrap at 2500, so text(500, 4000) covers 500 to 2499 and then 0 to 1499 again.
    string t;
    for (int k = from; k < to; ++k) t += spelling + Utf8ToUtf16(std::to_string(k % 2500)) + u" ";
    return t;
  };
  const string texts[] = {text(0, 900, u"w"), text(500, 4000, u"W") + u"Caf\u00e9 abcdefghijklmnopq",
                          text(0, 40, u"x") + u"CAF\u00c9 ABCDEFGHIJKLMNOPQ \u00e9"};
  // whole counts all three texts. first holds only text 0 and rest holds texts 1 and 2; merging
  // rest's entries into first must reproduce whole.
  TWordFrequencyCounter whole, first, rest;
  for (std::size_t i = 0; i < 3; ++i) {
    whole.AddText(texts[i].data(), texts[i].size());
    whole.NextText();
    TWordFrequencyCounter& part = i == 0 ? first : rest;
    part.AddText(texts[i].data(), texts[i].size());
    part.NextText();
  }
  std::vector<string> words;
  std::vector<TWordFrequencyCounter::TEntryCounts> counts;
  // Each entry gives its word, frequency and number of texts, visited in the counter's order.
  rest.ForEachEntry([&](std::u16string_view w, Int64 freq, Integer texts_met) {
    words.emplace_back(w);
    counts.push_back({{}, freq, texts_met});
  });
  // The word fields are filled after every word has been collected.
  for (std::size_t i = 0; i < words.size(); ++i) counts[i].word = words[i];
  // If the empty word were counted, first would have one entry more than whole.
  counts.push_back({u"", 5, 1});  // an empty word is passed over
  ASSERT_TRUE(first.AddEntryCounts(counts.data(), counts.size()));
  const auto want = whole.Entries();
  const auto got = first.Entries();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].word, want[i].word) << i;
    EXPECT_EQ(got[i].freq, want[i].freq) << Utf16ToUtf8(want[i].word);
    EXPECT_EQ(got[i].texts, want[i].texts) << Utf16ToUtf8(want[i].word);
  }
  // Café from the second text and CAFÉ from the third fold together, so the merged count is 2.
  EXPECT_EQ(first.FrequencyOf(u"caf\u00e9"), 2);
  EXPECT_EQ(first.FrequencyOf(u"abcdefghijklmnopq"), 2);
  // Sums past the largest count are refused.
  const TWordFrequencyCounter::TEntryCounts huge[] = {{u"w1", std::numeric_limits<Int64>::max(), 1}};
  EXPECT_FALSE(first.AddEntryCounts(huge, 1));
  // The first row alone reaches the largest Integer count of texts, and the second row pushes past
  // it, so the call reports false.
  const TWordFrequencyCounter::TEntryCounts many_texts[] = {{u"fresh", 1, std::numeric_limits<Integer>::max()},
                                                            {u"fresh", 1, 1}};
  EXPECT_FALSE(first.AddEntryCounts(many_texts, 2));
}

// The counter cuts ASCII text eight units at a time and looks words up in
// batches; whatever the cut, its counts must equal a plain unit-by-unit
// count.  The texts put word ends on every lane of a vector, non-ASCII
// letters and separators at and after the cut, words longer than any buffer
// and more words than one batch, and words that keep coming back.
TEST(WordLists, CounterAgreesWithAUnitByUnitCount) {
  // Runs of word units form words, and words shorter than least are skipped. Units are folded one
  // by one for the key, and each key keeps a count and the first spelling met.
  auto reference = [](const string& t, std::size_t least) {
    std::map<string, std::pair<Int64, string>> m;  // folded key: count, first spelling
    std::size_t i = 0;
    while (i < t.size()) {
      if (!IsWordUnit(t[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < t.size() && IsWordUnit(t[i])) ++i;
      // Too short a word counts neither as an entry nor as a token.
      if (i - start < least) continue;
      const string w = t.substr(start, i - start);
      string key = w;
      for (char16_t& c : key) c = FoldedUnit(c);
      auto& e = m[key];
      if (e.first++ == 0) e.second = w;
    }
    return m;
  };
  // A 5000-unit word with a changing letter every seventh place, longer than any buffer.
  string long_word(5000, u'Q');
  for (std::size_t k = 0; k < long_word.size(); k += 7) long_word[k] = u'a' + static_cast<char16_t>(k % 26);
  string many;
  // 97 words W0 to W96 in turn over 300 places. Two out of three are followed by a space; the
  // other gets é directly attached.
  for (int k = 0; k < 300; ++k) many += u"W" + Utf8ToUtf16(std::to_string(k % 97)) + (k % 3 ? u" " : u"\u00e9 ");
  // Words met again and again in turn, more of them than the counter keeps
  // at hand, of four to eight units.
  // Words of every length up to 130 after gaps of one to three units, so
  // word starts and ends fall on every place of a 64-unit chunk.
  string lengths;
  // Lengths 1 to 130, each after gaps of 1, 2 and 3 spaces, give 390 words.
  for (int len = 1; len <= 130; ++len)
    for (int gap = 1; gap <= 3; ++gap)
      lengths += string(static_cast<std::size_t>(gap), u' ') +
                 string(static_cast<std::size_t>(len), static_cast<char16_t>(u'a' + (len + gap) % 26));
  string rounds;
  // 6000 distinct words repeated in three rounds, 18,000 tokens in all.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 6000; ++k) rounds += u"h" + Utf8ToUtf16(std::to_string(k)) + (k % 3 ? u"Xy " : u"xyz ");
  const string texts[] = {
      u"a ab abc abcd abcde abcdef abcdefg abcdefgh abcdefghi ABCDEFGHIJKLMNOPQ abcdefghijklmnopq"
      u" abcdefghijklmnopr abcdefghijklm abcdefghijklz abcdefgz abcdefgy abcz abcy",
      u"Caf\u00e9 CAF\u00c9 caf\u00e9s na\u00efve NA\u00cfVE \u00c9t\u00e9 abcdefg\u00e9 abcdefgh\u00e9 abcdefghi\u00e9",
      u"abcdefg\u2014abcdefgh\u2019s x\u00a0y Stra\u00dfe STRASSE \u03a3\u03bf\u03c6\u03af\u03b1 \u0434\u043e\u043c 123 4x5",
      u"[tag]word_word@host.com 0x1F 3.14 l'homme _a_ {b} \U0001F600emoji\U0001F600",
      u"tail7ch",
      u"\u00e9",
      long_word + u" " + long_word.substr(1) + u"\u00e9" + long_word,
      many,
      lengths,
      rounds,
      // Words that end on a block of 4096 units, and one that spans blocks.
      string(4096, u'x') + u" y " + string(4095, u'y') + u" " + string(8200, u'z') + u".",
  };
  // Each text is counted twice, with every word kept and with words under four units skipped.
  for (const string& t : texts) {
    for (const std::size_t least : {std::size_t{1}, std::size_t{4}}) {
      TWordFrequencyCounter c;
      // The third argument is the least word length counted.
      c.AddText(t.data(), t.size(), static_cast<Integer>(least));
      const auto want = reference(t, least);
      const auto got = c.Entries();
      // The first 60 units name the failing text.
      ASSERT_EQ(got.size(), want.size()) << Utf16ToUtf8(t.substr(0, 60));
      Int64 tokens = 0;
      for (const TWordCount& e : got) {
        string key = e.word;
        for (char16_t& u : key) u = FoldedUnit(u);
        const auto it = want.find(key);
        ASSERT_NE(it, want.end()) << Utf16ToUtf8(e.word);
        EXPECT_EQ(e.freq, it->second.first) << Utf16ToUtf8(e.word);
        // The spelling kept must be the first one met in the text.
        EXPECT_EQ(e.word, it->second.second);
        EXPECT_EQ(c.FrequencyOf(e.word), e.freq);
        tokens += e.freq;
      }
      // Tokens must be the sum of the frequencies, so skipped short words add nothing.
      EXPECT_EQ(c.Tokens(), tokens);
    }
    // The indexed form counts the same and names each word's entry and end
    // in text order, fed whole or in two pieces cut between words.
    std::vector<std::pair<string, std::uint32_t>> words;  // folded key, end
    // Records every word, whatever its length, as its folded key and its end, one past its last
    // unit.
    for (std::size_t i = 0; i < t.size();) {
      if (!IsWordUnit(t[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < t.size() && IsWordUnit(t[i])) ++i;
      string key = t.substr(start, i - start);
      for (char16_t& u : key) u = FoldedUnit(u);
      words.emplace_back(key, static_cast<std::uint32_t>(i));
    }
    // The ends alone, as AppendWordEnds gives them.
    std::vector<std::uint32_t> alone;
    // The ends appended here must match the word list one for one.
    AppendWordEnds(t.data(), t.size(), alone);
    ASSERT_EQ(alone.size(), words.size());
    for (std::size_t k = 0; k < words.size(); ++k) EXPECT_EQ(alone[k], words[k].second) << k;
    // The cut falls at the end of the middle word, so no word is split between the pieces. With
    // one word or none, the first piece is the whole text and the second is empty.
    const std::size_t cut = words.size() > 1 ? words[words.size() / 2].second : t.size();
    for (const std::size_t first_piece : {t.size(), cut}) {
      TWordFrequencyCounter c;
      std::vector<std::uint32_t> entries, ends, more;
      // entries from both calls index one shared Entries() table. The second call's ends count
      // from its own start, so they are shifted by first_piece.
      c.AddText(t.data(), first_piece, entries, ends);
      c.AddText(t.data() + first_piece, t.size() - first_piece, entries, more);
      for (std::uint32_t e : more) ends.push_back(e + static_cast<std::uint32_t>(first_piece));
      const auto got = c.Entries();
      // The indexed form keeps every word, so the reference is taken with least 1.
      ASSERT_EQ(got.size(), reference(t, 1).size());
      ASSERT_EQ(entries.size(), words.size());
      ASSERT_EQ(ends.size(), words.size());
      for (std::size_t k = 0; k < words.size(); ++k) {
        ASSERT_LT(entries[k], got.size());
        string key = got[entries[k]].word;
        for (char16_t& u : key) u = FoldedUnit(u);
        EXPECT_EQ(key, words[k].first) << k;
        EXPECT_EQ(ends[k], words[k].second) << k;
        // FrequencyOfEntry by index must give the same count as the entry.
        EXPECT_EQ(c.FrequencyOfEntry(entries[k]), got[entries[k]].freq);
      }
    }
  }
}

// In the first case the period after c leaves no "c d". A comma does not split "x y", and tags are
// dropped while their inner text stays. "A b", "a B" and "a b" fold into one bigram of 3 under the
// spelling met first. An n larger than the word count, or 0, gives nothing.
TEST(NGrams, WindowRules) {
  struct Case {
    const char16_t* text;
    Integer n;
    std::map<std::string, Integer> want;
  } cases[] = {
      {u"a b c. d e", 2, {{"a b", 1}, {"b c", 1}, {"d e", 1}}},
      {u"a. b c", 2, {{"a b", 1}, {"b c", 1}}},
      {u"x, y", 2, {{"x y", 1}}},
      {u" ,x, y", 2, {{"x y", 1}}},
      {u"a <b>tag</b> c", 2, {{"a tag", 1}, {"tag c", 1}}},
      {u"A b a B a b", 2, {{"A b", 3}, {"b a", 2}}},
      {u"one two three", 1, {{"one", 1}, {"three", 1}, {"two", 1}}},
      {u"one two", 3, {}},
      {u"one two", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(AsMap(*SimpleNGramListOfTxt(c.text, c.n, 200, true, nullptr)), c.want);
  }
  std::vector<Integer> reports;
  // Progress for this call arrives as 33, 55 and 100.
  SimpleNGramListOfTxt(u"a b a b c", 2, 0, false, [&](Integer p) { reports.push_back(p); });
  EXPECT_EQ(reports, (std::vector<Integer>{33, 55, 100}));
}

TEST(BagOfWords, FindsTheFirstDifferenceInEitherList) {
  // Identical texts give no word and zero counts.
  auto d = BagOfWordsSimilar(u"the cat the dog", u"the cat the dog", 0, 1, 1);
  EXPECT_TRUE(d.wd.empty());
  EXPECT_EQ(d.first_text_freq, 0);
  EXPECT_EQ(d.second_text_freq, 0);
  d = BagOfWordsSimilar(u"a a a b", u"a b", 1, 1, 1);
  // The word that differs comes back upper-cased, with its count in each text: 3 in the first and
  // 1 in the second.
  EXPECT_EQ(d.wd, u"A");
  EXPECT_EQ(d.first_text_freq, 3);
  EXPECT_EQ(d.second_text_freq, 1);
  // The word that differs is only in the shorter list.
  d = BagOfWordsSimilar(u"zebra zebra", u"x y z", 0, 2, 1);
  EXPECT_EQ(d.wd, u"ZEBRA");
  EXPECT_EQ(d.first_text_freq, 2);
  EXPECT_EQ(d.second_text_freq, 0);
}

TEST(Context, WordsAndCharacters) {
  // Short names for the three context modes.
  const auto left = ccp_FoundWithinNWordsToLeftOf;
  const auto right = ccp_FoundWithinNWordsToRightOf;
  const auto both = ccp_FoundWithinNWordsOf;
  EXPECT_EQ(NManyWordsContext(left, u"aa bb cc", 7, 1), u" bb ");
  EXPECT_EQ(NManyWordsContext(right, u"aa bb cc", 1, 1), u"aa bb ");
  EXPECT_EQ(NManyWordsContext(both, u"aa bb cc", 4, 0), u" bb ");
  // The equals mode gives no word context.
  EXPECT_EQ(NManyWordsContext(ccp_Equals, u"aa bb cc", 4, 1), u"");
  // A walk to the end of the text keeps the last character.
  EXPECT_EQ(NManyWordsContext(right, u"aa bb", 1, 5), u"aa bb");
  EXPECT_EQ(NManyWordsContext(both, u"aa bb", 5, 1), u"aa bb");
  // Positions 0 and 99 fall outside the text and give nothing.
  EXPECT_EQ(NManyWordsContext(left, u"aa bb", 0, 1), u"");
  EXPECT_EQ(NManyWordsContext(left, u"aa bb", 99, 1), u"");
  // Position 0 gives nothing. A count larger than the text gives what precedes, "bc" in the last
  // case.
  EXPECT_EQ(PrecedingContext(u"abcdef", 3, 5), u"bcd");
  EXPECT_EQ(PrecedingContext(u"abcdef", 10, 3), u"ab");
  EXPECT_EQ(PrecedingContext(u"abcdef", 0, 3), u"");
  EXPECT_EQ(PrecedingContext(u"abc", 2, 99), u"bc");
}

TEST(FindAndStudy, StringsChunksAndTags) {
  std::vector<std::string> seen;
  // The callback receives one unit of context on each side, the percent through the text and the
  // match's 1-based place. Worked through: X at index 1 gives place 2 and 2/6 = 33; X at 4 gives
  // 66 and X at 5 gives 83. Returning false keeps searching, so the adjacent XX yields two hits.
  FindAndStudyStringInText(u"aXbXXc", u"X",
                           [&](const string& b, const string& s, const string& a, Integer pc, Integer p) {
                             seen.push_back(Utf16ToUtf8(b + u"|" + s + u"|" + a) + " " + std::to_string(pc) +
                                            " " + std::to_string(p));
                             return false;
                           },
                           1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a|X|b 33 2", "b|X|X 66 4", "X|X|c 83 5"}));
  seen.clear();
  // Chunks run from "<" to ">" with two units of context before them. Returning true stops the
  // search: "</i>" at place 7 is reported and ends it, so "<x" is never seen.
  FindAndStudyStringInText(u"ab<i>c</i> <x", u"<", u">",
                           [&](const string& b, const string& chunk, Integer, Integer p) {
                             seen.push_back(Utf16ToUtf8(b + u"|" + chunk) + " " + std::to_string(p));
                             return p > 5;  // stops at the second chunk
                           },
                           2);
  EXPECT_EQ(seen, (std::vector<std::string>{"ab|<i> 3", ">c|</i> 7"}));
  // Only complete tags count, so the unclosed "<d" adds nothing.
  EXPECT_EQ(NumberOfTagsWithinChunk(u"<a><b> <c> <d"), 3);
  EXPECT_EQ(NumberOfTagsWithinChunk(u"<a><b><c><d>", 1), 2);
  EXPECT_EQ(NumberOfTagsWithinChunk(u""), 0);
  Integer calls = 0;
  // An empty search string finds nothing, so the callback is never called.
  FindAndStudyStringInText(u"abc", u"", [&](const string&, const string&, const string&, Integer, Integer) {
    ++calls;
    return false;
  }, 1);
  EXPECT_EQ(calls, 0);
}

TEST(Tags, OpenWithoutClose) {
  // The first tag opened and never closed is returned. <b> is closed, <u> is closed, so <i>
  // remains.
  EXPECT_EQ(OpenWithoutCloseTagInText(u"<b>x</b> <i>y <u>z</u>", nullptr, 5, false, false), u"<i>");
  EXPECT_EQ(OpenWithoutCloseTagInText(u"<i>y <B>x", nullptr, 5, true, false), u"<B>");
  // With the last flag set, the <%x> tag is passed over.
  EXPECT_EQ(OpenWithoutCloseTagInText(u"<%x> <i>", nullptr, 5, false, true), u"<i>");
  EXPECT_EQ(OpenWithoutCloseTagInText(u"<b>x</b>", nullptr, 5, false, false), u"");
  // The callback receives the tag, its 1-based place (<u> starts at unit 8) and two units of
  // context before it. Returning true accepts the tag.
  EXPECT_EQ(OpenWithoutCloseTagInText(u"ab<i>c <u>", [](const string& t, Integer p, const string& ctx) {
              return t == u"<u>" && p == 8 && ctx == u"c ";
            }, 2, false, false),
            u"<u>");
}

// Each process gets its own folder under the temporary path. TearDown removes it and everything in
// it.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("cv_studies_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Gives a file path inside the folder in UTF-16, the form the code under test takes.
  string Path(const char* name) const { return Utf8ToUtf16((dir_ / name).string()); }
  std::filesystem::path dir_;
};

using Docx = TempDir;

// Each member is added by name and bytes, and Commit finishes the archive before it is read.
void MakeZip(const string& name, const std::vector<std::pair<std::u16string, std::string>>& members) {
  TZipArchiveWriter w(name);
  for (const auto& [n, bytes] : members) w.AddMember(n, bytes);
  w.Commit();
}

// A package relationship whose officeDocument target is word/main.xml rather than the usual name.
constexpr char kRels[] =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"x\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/main.xml\"/></Relationships>";

TEST_F(Docx, RunsParagraphsEntitiesAndWhiteSpace) {
  // Runs join within a paragraph ("Hel" and "lo"), and the empty <w:p/> adds no line. A tab
  // becomes \t, a break becomes a space, and entities and character references are decoded. Of the
  // alternate content, only the fallback text is kept.
  const std::string doc =
      "<w:document><w:body>"
      "<w:p><w:pPr><w:jc/></w:pPr><w:r><w:t>Hel</w:t></w:r><w:r><w:t xml:space=\"preserve\">lo</w:t></w:r></w:p>"
      "<w:p/>"
      "<w:p w:rsid=\"1\"><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>R&amp;D &lt;&#233;&#x4E2D;&gt;</w:t></w:r></w:p>"
      "<w:p><mc:AlternateContent><mc:Choice><w:t>choice</w:t></mc:Choice><mc:Fallback><w:t>fallback</w:t></mc:Fallback></mc:AlternateContent></w:p>"
      "</w:body></w:document>";
  // The main part is named by the relationships; a decoy document.xml
  // elsewhere is not read.
  MakeZip(Path("a.docx"), {{u"_rels/.rels", kRels},
                           {u"word/main.xml", doc},
                           {u"other/document.xml", "<w:p><w:t>decoy</w:t></w:p>"}});
  EXPECT_EQ(Utf16ToUtf8(DOCXFileText(Path("a.docx"))),
            "Hello\r\na\tb R&D <\xC3\xA9\xE4\xB8\xAD>\r\nfallback\r\n");
  // Without relationships, the document.xml member is used.
  MakeZip(Path("b.docx"), {{u"word/document.xml", "<w:p><w:r><w:t>x</w:t></w:r></w:p>"}});
  EXPECT_EQ(DOCXFileText(Path("b.docx")), u"x\r\n");
  // A missing file and an archive with no document part both give "". A file that is no archive at
  // all throws EZipError.
  EXPECT_EQ(DOCXFileText(Path("missing.docx")), u"");
  MakeZip(Path("c.docx"), {{u"readme.txt", "x"}});
  EXPECT_EQ(DOCXFileText(Path("c.docx")), u"");
  FILE* f = std::fopen((dir_ / "d.docx").c_str(), "wb");
  std::fputs("not a zip archive at all", f);
  std::fclose(f);
  EXPECT_THROW(DOCXFileText(Path("d.docx")), EZipError);
  // The name is cut at the last slash of either kind.
  EXPECT_EQ(BothSlashesExtractFilename(u"a\\b/c.xml"), u"c.xml");
  EXPECT_EQ(BothSlashesExtractFilename(u"c.xml"), u"c.xml");
}

TEST(RepeatedSentences, EveryParagraphIncludingTheLast) {
  TRepeatedChunks rc;
  // processing is set before each call that adds text.
  rc.SetSettings(true, 0, 1, 0, nullptr, nullptr, nullptr);
  rc.processing = true;
  const string text1 = u"The sky is blue. The grass is green.\r\nThe sky is blue.\r\nA last line here.";
  // Three distinct sentences: the sky sentence appears twice, so column 1 of its first occurrence
  // row holds 2.
  EXPECT_EQ(rc.AddedToRepeatedSentencesInTxt(0, text1), 3);
  const Integer sky = rc.chunks_list->IndexOf(u"The sky is blue.");
  ASSERT_GE(sky, 0);
  EXPECT_EQ(rc.chunks_list->GetAListOfOccurrences(sky)->GetAValue(0, 1), 2);
  // The last line counts although no line break follows it.
  EXPECT_GE(rc.chunks_list->IndexOf(u"A last line here."), 0);
  rc.processing = true;
  // A sentence already known adds nothing new, so the call returns 0.
  EXPECT_EQ(rc.AddedToRepeatedSentencesInTxt(1, u"A last line here.\r\n"), 0);
  EXPECT_EQ(rc.chunks_list->Repeateds(), 1);
  rc.SortDescendingFreq();
  EXPECT_EQ(rc.chunks_list->Strings(0), u"The sky is blue.");
  rc.SortAScendingFilenumbers();
  // After sorting by file number, the first row of the first chunk is file 0.
  EXPECT_EQ(rc.chunks_list->GetAListOfOccurrences(0)->GetAValue(0, 0), 0);
  // Progress over no files divides by nothing.
  rc.AddToRepeatedSentencesInTxt(0, 0);
  // An index with no file gives an empty name.
  EXPECT_EQ(rc.GetAFilename(5), u"");
  rc.chunks_list.reset();
  // Without a chunk list, adding text throws logic_error.
  EXPECT_THROW(rc.AddedToRepeatedSentencesInTxt(0, u"x"), std::logic_error);
}

}  // namespace
}  // namespace cv
