/*
 * Checks the conversions of wdef_strings. A marker string is split into a TSelectTextFile_RecW
 * with start text, wildcard codes and end text, and turned back into a string. The W and A records
 * are read from and written to fixed byte images. Ignore-tag text is turned into opening and
 * closing pairs and back, and line breaks, tabs and wildcards are coded in strings. Quotes are cut
 * and characters or substrings are cleared from strings. Each table case is traced through both
 * directions of a conversion.
 */
#include "stored/wdef_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/coding.h"

namespace cv {
namespace {

// Stops at the first zero or after all 81 units, so an array with no terminator still gives a
// bounded view.
std::u16string_view Text(const char16_t (&a)[81]) {
  std::size_t n = 0;
  while (n < 81 && a[n]) ++n;
  return {a, n};
}

TEST(SelectTextFileRec, MarkersSplitRoundTheirWildcards) {
  const string long_marker(100, u'x');
  // 79 letters, then a pair whose second half would be unit 81.
  const string pair_at_cut = string(79, u'a') + u"\U0001F600" + u"zz";
  // The table shows the wildcard codes: "*" 0x1d, "?" 0x1c, "#" 0x1b, "~" 0x1f and "^" 0x1e. The
  // first wildcard ends the start part.
  const struct {
    string marker;
    std::u16string start, wilds, end;
    bool wild;
    string back;  // TSelectTextFile_RecWToString of the record
  } cases[] = {
      {u"<text*>", u"<text", u"\x1d", u">", true, u"<text*>"},
      {u"<p>", u"<p>", u"", u"", false, u"<p>"},
      {u"", u"", u"", u"", false, u""},
      {long_marker, string(80, u'x'), u"", u"", false, string(80, u'x')},
      {pair_at_cut, string(79, u'a'), u"", u"", false, string(79, u'a')},
      // Every later character that is not a wildcard goes to the end part,
      // so the wildcards come back together.
      {u"a*b?c", u"a", u"\x1d\x1c", u"bc", true, u"a*?bc"},
      {u"~^*?#", u"", u"\x1f\x1e\x1d\x1c\x1b", u"", true, u"~^*?#"},
      // One occurrence per wildcard is converted; the second "*" is text.
      {u"a*b*c", u"a", u"\x1d", u"b*c", true, u"a*b*c"},
      // A quoted wildcard is literal, and comes back bare.
      {u"a\"*\"b", u"a*b", u"", u"", false, u"a*b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker.begin(), c.marker.end()));
    const TSelectTextFile_RecW r = StringToTSelectTextFile_RecW(c.marker);
    EXPECT_EQ(Text(r.seekStart), c.start);
    EXPECT_EQ(Text(r.seek_wilds), c.wilds);
    EXPECT_EQ(Text(r.seekEnd), c.end);
    // length_of_seek is the length of the start part alone.
    EXPECT_EQ(r.length_of_seek, static_cast<Integer>(c.start.size()));
    EXPECT_EQ(r.contains_wildcard != 0, c.wild);
    EXPECT_EQ(r.ato_necessario, incluir_and);
    // Unit 80 stays zero even for the 100-letter marker, so the start array always ends in a
    // terminator.
    EXPECT_EQ(r.seekStart[80], 0);
    EXPECT_EQ(TSelectTextFile_RecWToString(r), c.back);
  }
}

TEST(SelectTextFileRec, StringFormDropsCodesWithoutACharacterAndStopsAtTheArrayEnd) {
  TSelectTextFile_RecW r{};
  r.seekStart[0] = u'a';
  r.seek_wilds[0] = 5;  // no wildcard has this code
  r.seek_wilds[1] = 29;
  for (char16_t& c : r.seekEnd) c = u'z';  // no terminator at all
  // Code 5 is dropped and 29 gives "*". With no terminator, all 81 units of the end part are read.
  EXPECT_EQ(TSelectTextFile_RecWToString(r), u"a*" + string(81, u'z'));
}

// The hand-built image of "<text*>" with ato_necessario incluir_or.
std::string TextMarkerImageW() {
  // The three 81-unit arrays start at bytes 0, 162 and 324, and length_of_seek is at 488. Bytes
  // 492 and 493 hold the combination kind (1, incluir_or) and the wildcard flag.
  std::string b(496, '\0');
  const std::u16string start = u"<text";
  for (std::size_t i = 0; i < start.size(); ++i) b[2 * i] = static_cast<char>(start[i]);
  b[162] = 29;
  b[324] = '>';
  b[488] = 5;
  b[492] = 1;
  b[493] = 1;
  return b;
}

TEST(SelectTextFileRec, ByteImagesReadAndWriteBackByteForByte) {
  const std::string w = TextMarkerImageW();
  TSelectTextFile_RecW r;
  ASSERT_TRUE(DecodeSelectTextFileRecW(w, r));
  EXPECT_EQ(Text(r.seekStart), u"<text");
  EXPECT_EQ(Text(r.seek_wilds), u"\x1d");
  EXPECT_EQ(Text(r.seekEnd), u">");
  EXPECT_EQ(r.length_of_seek, 5);
  EXPECT_EQ(r.ato_necessario, incluir_or);
  EXPECT_EQ(r.contains_wildcard, 1);
  EXPECT_EQ(EncodeSelectTextFileRecW(r), w);
  // What the parser makes is the same image but for the combination kind.
  TSelectTextFile_RecW parsed = StringToTSelectTextFile_RecW(u"<text*>");
  parsed.ato_necessario = incluir_or;
  EXPECT_EQ(EncodeSelectTextFileRecW(parsed), w);

  // The A record uses 81-byte arrays at 0, 81 and 162, the length at 244, and the combination kind
  // (3, excluir_or) and the flag at 248 and 249.
  std::string a(252, '\0');
  a[0] = '<'; a[1] = 'p'; a[2] = '>';
  a[81] = 27;
  a[162] = 'x';
  a[244] = 3;
  a[248] = 3;
  a[249] = 1;
  TSelectTextFile_RecA ra;
  ASSERT_TRUE(DecodeSelectTextFileRecA(a, ra));
  EXPECT_EQ(std::string(ra.seekStart), "<p>");
  EXPECT_EQ(ra.seek_wilds[0], 27);
  EXPECT_EQ(ra.seekEnd[0], 'x');
  EXPECT_EQ(ra.length_of_seek, 3);
  EXPECT_EQ(ra.ato_necessario, excluir_or);
  EXPECT_EQ(ra.contains_wildcard, 1);
  EXPECT_EQ(EncodeSelectTextFileRecA(ra), a);

  // Any other size is refused and leaves the record alone.
  for (std::size_t n : {std::size_t{0}, std::size_t{251}, std::size_t{495}, std::size_t{497}}) {
    TSelectTextFile_RecW keep = r;
    EXPECT_FALSE(DecodeSelectTextFileRecW(std::string(n, '\x7f'), keep));
    EXPECT_EQ(EncodeSelectTextFileRecW(keep), w);
    TSelectTextFile_RecA keep_a = ra;
    EXPECT_FALSE(DecodeSelectTextFileRecA(std::string(n, '\x7f'), keep_a));
    EXPECT_EQ(EncodeSelectTextFileRecA(keep_a), a);
  }
}

TEST(IgnoreTags, PairsFromTextAndBack) {
  // Interleaves each opening character t[i] with its closing t[i + 6], and shows an empty slot as
  // "0".
  auto pairs = [](const TIgnore_tag_type& t) {
    std::u16string out;
    for (int i = 0; i < 6; ++i) {
      out.push_back(t[i] ? t[i] : u'0');
      out.push_back(t[i + 6] ? t[i + 6] : u'0');
    }
    return out;
  };
  const struct {
    std::u16string text, pairs, back;
  } cases[] = {
      {u"<*>,[*]", u"<>[]00000000", u"<*>,[*]"},
      {u"<>", u"<>0000000000", u"<*>"},
      {u"<", u"<<0000000000", u"<*<"},
      {u" < * > , { } ", u"<>{}00000000", u"<*>,{*}"},
      {u"* \t", u"000000000000", u""},
      {u"", u"000000000000", u""},
      {u",,<>,", u"<>0000000000", u"<*>"},
      // The seventh and later pieces overwrite pair 5.
      {u"ab,cd,ef,gh,ij,kl,mn,op", u"abcdefghijop", u"a*b,c*d,e*f,g*h,i*j,o*p"},
      {u"<tag>", u"<>0000000000", u"<*>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const TIgnore_tag_type t = StringToIgnoreTag_Type(c.text);
    EXPECT_EQ(pairs(t), c.pairs);
    EXPECT_EQ(IgnoreTag_TypeToString(t), c.back);
    // Parsing the string form must rebuild the same array.
    EXPECT_EQ(StringToIgnoreTag_Type(IgnoreTag_TypeToString(t)), t);
  }
  // Pairs with a missing half are dropped and the rest close ranks.
  TIgnore_tag_type gaps{};
  gaps[0] = u'<';
  gaps[1] = u'[';
  gaps[7] = u']';
  gaps[3] = u'{';
  gaps[9] = u'}';
  EXPECT_EQ(IgnoreTag_TypeToString(gaps), u"[*],{*}");
}

TEST(EncodedStrings, CodesLineBreaksAndTabs) {
  const struct {
    std::u16string in, encoded, readable;
  } cases[] = {
      {u"a*b<Enter>c", u"a\x1d" u"b\r\nc", u"a*b<Enter>c"},
      {u"*ab", u"*ab", u"*ab"},
      {u"ab*", u"ab*", u"ab*"},
      {u"a\"*\"b", u"a\"*\"b", u"a\"*\"b"},
      {u"a?b#c", u"a\x1c" u"b\x1b" u"c", u"a?b#c"},
      {u"x<Tab>y<Tab>", u"x\ty\t", u"x<Tab>y<Tab>"},
      {u"*", u"*", u"*"},
      {u"", u"", u""},
      {u"<enter>", u"<enter>", u"<enter>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    EXPECT_EQ(EncodedCRLFTAB(c.in), c.encoded);
    EXPECT_EQ(EncodedCRLFTABToReadableStr(c.encoded), c.readable);
  }
  // Only a CR LF pair is a line break.
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u"a\rb\nc\r\n"), u"a\rb\nc<Enter>");
}

TEST(EncodedStrings, QuotesAndClearing) {
  const struct {
    std::u16string in, out;
  } quotes[] = {
      {u"\"word\"", u"word"}, {u"\"word", u"\"word"}, {u"word\"", u"word\""},
      {u"\"\"", u""},         {u"\"", u""},          {u"", u""},
  };
  // Quotes are cut only when both ends are quotes, and a lone quote is cut to nothing.
  for (const auto& c : quotes) EXPECT_EQ(CutOutsideQuotes(c.in), c.out);

  EXPECT_EQ(ChrClearedFromString(u'a', u"banana"), u"bnn");
  EXPECT_EQ(ChrClearedFromString(u'z', u"banana"), u"banana");
  EXPECT_EQ(SubStrClearedFromString(u"ab", u"aabb"), u"");    // the removal joins a new "ab"
  EXPECT_EQ(SubStrClearedFromString(u"ab", u"xabyab"), u"xy");
  // An empty pattern leaves the text as it is, and a pattern longer than the text finds nothing to
  // clear.
  EXPECT_EQ(SubStrClearedFromString(u"", u"abc"), u"abc");
  EXPECT_EQ(SubStrClearedFromString(u"abc", u"ab"), u"ab");
}

}  // namespace
}  // namespace cv
