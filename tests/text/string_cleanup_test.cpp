/*
 * Checks the string cleanup helpers. Two of them are compared with coreutils run on the licence
 * texts installed on the system; the rest are checked against fixed cases for removing, reshaping,
 * cutting, replacing, file names, searching and measuring. Filter pipes a text through a shell
 * command via a temporary file, and RealTexts supplies the texts plus one made-up variant with
 * random spacing. The oracle tests convert between the UTF-8 the tools use and the UTF-16 the
 * helpers take, and are skipped when no licence texts are installed.
 */
#include "text/string_cleanup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/canvas_recording.h"
#include "platform/nls.h"
#include "platform/utf.h"

namespace cv {
namespace {

// ---------------------------------------------------------------------------
// Oracles: coreutils on real texts

// The output of a shell command fed `input` on standard input.
std::string Filter(const std::string& command, const std::string& input) {
  // mkstemp replaces the X's with a unique name and opens the file; the file is deleted once the
  // command has run.
  char in_name[] = "/tmp/cv_cleanup_in_XXXXXX";
  const int fd = mkstemp(in_name);
  if (fd < 0) return "?";
  FILE* f = fdopen(fd, "wb");
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);
  std::string out;
  // popen reads in only one direction, so the input reaches the command through the file and a
  // redirect.
  if (FILE* p = popen((command + " < " + in_name).c_str(), "r")) {
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  // The file is removed whether or not popen succeeded.
  std::remove(in_name);
  return out;
}

// A missing file gives an empty string, which RealTexts treats as not installed.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The helpers work on CR LF lines, while the licence files and cat use LF alone.
std::string LfToCrLf(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// Real texts with their blank lines, and the same lines with runs of 0 to 5
// blank lines between paragraphs and runs of spaces put in.
std::vector<std::string> RealTexts() {
  std::vector<std::string> texts;
  for (const char* name : {"GPL-3", "Apache-2.0", "GFDL-1.3", "Artistic", "MPL-2.0"}) {
    std::string t = ReadFile(std::string("/usr/share/common-licenses/") + name);
    if (t.empty()) continue;
    while (!t.empty() && t.front() == '\n') t.erase(0, 1);  // cat -s keeps one leading blank line
    texts.push_back(t);
  }
  if (texts.empty()) return texts;
  // A fixed seed gives the same mixed text on every run, so a failure can be repeated.
  std::mt19937 rng(3);
  std::string mixed;
  std::istringstream lines(texts[0]);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    mixed += line;
    // Each non-empty line gets 0 to 3 trailing spaces and then 1 to 6 line ends, that is, 0 to 5
    // blank lines.
    mixed += std::string(rng() % 4, ' ');
    mixed += std::string(1 + rng() % 6, '\n');
  }
  texts.push_back(mixed);
  return texts;
}

TEST(StringCleanupOracle, StrippedMultipleLineEndsAgreesWithCatS) {
  const auto texts = RealTexts();
  if (texts.empty()) GTEST_SKIP() << "no licence texts";
  for (const auto& t : texts) {
    // One blank line between paragraphs is two line ends.
    const string ours = StrippedMultipleLineEnds(Utf8ToUtf16(LfToCrLf(t)), 2);
    // cat -s squeezes each run of blank lines to one; its LF output is turned into CR LF before
    // the comparison.
    EXPECT_EQ(Utf16ToUtf8(ours), LfToCrLf(Filter("cat -s", t))) << t.substr(0, 60);
  }
}

TEST(StringCleanupOracle, StrippedDoubleSpacesAgreesWithTrS) {
  const auto texts = RealTexts();
  if (texts.empty()) GTEST_SKIP() << "no licence texts";
  // tr -s ' ' squeezes only runs of spaces, so tabs and line ends must come through unchanged.
  for (const auto& t : texts)
    EXPECT_EQ(Utf16ToUtf8(StrippedDoubleSpaces(Utf8ToUtf16(t))), Filter("tr -s ' '", t)) << t.substr(0, 60);
}

// ---------------------------------------------------------------------------
// Removing characters

TEST(StringCleanup, Removing) {
  EXPECT_EQ(StrippedOfSingleAmpersands(u"&File && Exit"), u"File & Exit");
  EXPECT_EQ(StrippedOfSingleAmpersands(u"a&"), u"a");
  // Only spaces are squeezed: the two tabs and the single trailing space stay.
  EXPECT_EQ(StrippedDoubleSpaces(u"a  b   c\t\td "), u"a b c\t\td ");
  EXPECT_EQ(StrippedOfChar(u"a,b,,c", u','), u"abc");
  EXPECT_EQ(StrippedOfChars(u"a-b_c d", u"-_"), u"abc d");
  EXPECT_EQ(StrippedOfCommas(u"1,234,567"), u"1234567");
  // The space before the punctuation goes; the space after the comma stays.
  EXPECT_EQ(StrippedSpacesBeforePunctuation(u"word , next"), u"word, next");
  EXPECT_EQ(StrippedSpacesBeforePunctuation(u"a b ."), u"a b.");
  EXPECT_EQ(RemovedInitialChar(u"#tag", u'#'), u"tag");
  EXPECT_EQ(RemovedInitialChar(u"tag", u'#'), u"tag");
  EXPECT_EQ(DoubleQuotesRemoved(u"  \"a b\" "), u"a b");
  // Ideographic spaces, no-break spaces and tabs are trimmed along with ASCII spaces, and a string
  // of nothing but blanks becomes empty.
  EXPECT_EQ(WideTrimSpaceOnly(u"\u3000 a b\u00A0\t"), u"a b");
  EXPECT_EQ(WideTrimSpaceOnly(u" \t "), u"");
}

TEST(StringCleanup, LineEnds) {
  // max is the longest run of CR LF pairs kept: three pairs become one with max 1 and two with max
  // 2. A lone CR between letters is left alone.
  struct Case {
    std::u16string in;
    Integer max;
    std::u16string want;
  } const cases[] = {
      {u"a\r\n\r\n\r\nb", 1, u"a\r\nb"},
      {u"a\r\n\r\n\r\nb", 2, u"a\r\n\r\nb"},
      {u"a\r\n", 1, u"a\r\n"},
      {u"a\rb", 1, u"a\rb"},
      {u"a\r\n\r\n", 1, u"a\r\n"},
      {u"a\r\n\r\n", 0, u"a\r\n"},  // below 1 counts as 1
      {u"\r\r\r", 1, u"\r\r"},
      {u"", 3, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(StrippedMultipleLineEnds(c.in, c.max), c.want) << Utf16ToUtf8(c.in);
  // With no count given, the limit is one pair.
  EXPECT_EQ(StrippedMultipleLineEnds(u"a\r\n\r\nb"), u"a\r\nb");
}

TEST(StringCleanup, StripWhiteSpaceAndCRLF) {
  // The count limits how many input units are read. Six units take "a", tab, CR, LF, space and
  // "b", and the run of whitespace becomes one space; that is why "bcd" also ends after "b".
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"a\t\r\n b", 6), u"a b");
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"a\t\r\n bcd", 6), u"a b");
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"ab", 0), u"");
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"ab", -3), u"");
  // Reading stops at a NUL unit even when the count goes further.
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(std::u16string(u"ab\0cd", 5), 5), u"ab");
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"ab", 99), u"ab");
  // A count that would end inside a pair stops before it.
  EXPECT_EQ(StripWhiteSpaceAndCRLFW(u"a\U0001F600", 2), u"a");
}

// ---------------------------------------------------------------------------
// Adding, reshaping, cutting

TEST(StringCleanup, Reshaping) {
  // Surrounding spaces are trimmed before the quotes are added.
  EXPECT_EQ(DoubleQuotesAdded(u" a b "), u"\"a b\"");
  EXPECT_EQ(StringWithACheckMarkAtEnd(u"done"), u"done \u2713");
  // Adding the mark twice gives the same string as adding it once.
  EXPECT_EQ(StringWithACheckMarkAtEnd(StringWithACheckMarkAtEnd(u"done")), StringWithACheckMarkAtEnd(u"done"));
  EXPECT_EQ(InterspersedWithSpaces(u"abc"), u"a b c ");
  // A surrogate pair counts as one character and gets a single space after it.
  EXPECT_EQ(InterspersedWithSpaces(u"a\U0001D11E"), u"a \U0001D11E ");
  // Each chunk runs past 4 units up to the next space and keeps that space. Every chunk starts
  // with the prefix, and every chunk but the last ends with CR LF.
  EXPECT_EQ(StringInNCharacterChunks(u"aa bb cc dd", u">", u' ', 4), u">aa bb \r\n>cc dd");
  EXPECT_EQ(StringInNCharacterChunks(u"", u">", u' ', 4), u">");
  // With no space to break at, "abc" stays whole even at a length of 1.
  EXPECT_EQ(StringInNCharacterChunks(u"abc", u"", u' ', 1), u"abc");
}

// Cutting or reversing never splits a surrogate pair.
TEST(StringCleanup, PairsStayWhole) {
  const std::u16string emoji = u"\U0001F600";  // D83D DE00
  EXPECT_EQ(BackwardsStr(u"abc"), u"cba");
  // Pairs are reversed as whole characters, so reversing twice gives back the input.
  EXPECT_EQ(BackwardsStr(u"a" + emoji + u"b"), u"b" + emoji + u"a");
  EXPECT_EQ(BackwardsStr(BackwardsStr(u"x" + emoji + emoji + u"y")), u"x" + emoji + emoji + u"y");
  // A lone surrogate is one unit like any other.
  EXPECT_EQ(BackwardsStr(u"a\xD83D"), u"\xD83D" u"a");
  // n counts units. A cut that would end between the two halves of a pair drops the whole pair, so
  // "ab"+emoji+"c" at 3 gives "ab". The ellipsis is added only when something was cut, and it is
  // not counted in n.
  struct Case {
    std::u16string in;
    Integer n;
    bool ellipsis;
    std::u16string want;
  } const cases[] = {
      {u"abcdef", 3, false, u"abc"},
      {u"abcdef", 3, true, u"abc\u2026"},
      {u"abc", 3, true, u"abc"},
      {u"ab" + emoji + u"c", 3, false, u"ab"},
      {u"ab" + emoji + u"c", 4, true, u"ab" + emoji + u"\u2026"},
      {u"abc", 0, false, u""},
      {u"abc", -1, false, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstXCharactersOfString(c.in, c.n, c.ellipsis), c.want) << Utf16ToUtf8(c.in) << " " << c.n;
}

// ---------------------------------------------------------------------------
// Replacing

TEST(StringCleanup, Replacing) {
  // Both helpers change the string in place and return how many characters they replaced.
  string s = u"a-b-c";
  EXPECT_EQ(Replace1With2In(u'-', u'+', s), 2);
  EXPECT_EQ(s, u"a+b+c");
  AnsiString a = "x.y.z";
  EXPECT_EQ(Replace1With2In('.', '/', a), 2);
  EXPECT_EQ(a, "x/y/z");
  s = u"a-b_c";
  EXPECT_EQ(Replace2With4In(u'-', u'_', u'1', u'2', s), 2);
  EXPECT_EQ(s, u"a1b2c");
  // This helper returns the new string in s and the count in i.
  const auto r = ReplaceAnyOfTheseWithChar(u"a-b_c", u"-_", u' ');
  EXPECT_EQ(r.s, u"a b c");
  EXPECT_EQ(r.i, 2);
  char16_t buf[] = u"abcabc";
  // 'a' becomes 'x' and 'b' becomes 'y'; 'c' is in neither set and stays as it is.
  ReplaceEachOfTheseWithEachOfChar(buf, u"abz", u"xy");
  EXPECT_EQ(std::u16string(buf), u"xycxyc");
  // A null buffer and an empty buffer are both accepted without raising.
  ReplaceEachOfTheseWithEachOfChar(nullptr, u"a", u"b");
  char16_t empty[] = u"";
  ReplaceEachOfTheseWithEachOfChar(empty, u"a", u"b");
}

TEST(StringCleanup, AnsiStringReplace) {
  // Without arf_replace_all only the first match is replaced, and without arf_ignore_case the
  // match must be exact. An empty text or an empty pattern leaves the text unchanged.
  struct Case {
    std::string text, pattern, replacement;
    Byte flags;
    std::string want;
  } const cases[] = {
      {"one two one", "one", "1", 0, "1 two one"},
      {"one two one", "one", "1", arf_replace_all, "1 two 1"},
      {"One two ONE", "one", "1", arf_replace_all | arf_ignore_case, "1 two 1"},
      {"One two ONE", "one", "1", arf_replace_all, "One two ONE"},
      {"", "a", "b", arf_replace_all, ""},
      {"abc", "", "x", arf_replace_all, "abc"},
      // Windows-1252: the text and the pattern are folded by one rule, so an
      // accented capital in the text matches its small letter in the pattern
      // and the other way round.
      {"Caf\xC9 caf\xE9", "caf\xE9", "tea", arf_replace_all | arf_ignore_case, "tea tea"},
      {"\xE9t\xE9", "\xC9T\xC9", "summer", arf_ignore_case, "summer"},
  };
  // How bytes above 127 are case-folded depends on the code page, so it is set to Windows-1252
  // before the cases run.
  SetACP(1252);
  for (const auto& c : cases)
    EXPECT_EQ(AnsiStringReplace(c.text, c.pattern, c.replacement, c.flags), c.want) << c.text << " / " << c.pattern;
}

// ---------------------------------------------------------------------------
// File names

TEST(StringCleanup, FileNames) {
  // '<' and '>' become parentheses; ':', '.', quotes, '*', '?', '|' and both slashes become '_'.
  // Letters outside ASCII are kept.
  EXPECT_EQ(AcceptableFilename(u"a<b>:c.txt"), u"a(b)_c_txt");
  EXPECT_EQ(AcceptableFilename(u"\"q\"*?|\\/'"), u"_q_______");
  EXPECT_EQ(AcceptableFilename(u"\u0444\u0430\u0439\u043B"), u"\u0444\u0430\u0439\u043B");
  string name = u"report";
  // An extension is added only when the name has none. A dot in a folder name does not count, and
  // a missing leading dot is supplied.
  EnsureFileHasExtension(name, u".txt");
  EXPECT_EQ(name, u"report.txt");
  EnsureFileHasExtension(name, u".csv");
  EXPECT_EQ(name, u"report.txt");
  name = u"dir.d/report";
  EnsureFileHasExtension(name, u"txt");
  EXPECT_EQ(name, u"dir.d/report.txt");
  // With true the insertion goes before the extension; with false it goes after the whole name. A
  // dot in the folder is not taken for an extension.
  EXPECT_EQ(FilenameWithInsertion(u"a/b.txt", u"_1", true), u"a/b_1.txt");
  EXPECT_EQ(FilenameWithInsertion(u"a/b.txt", u"_1", false), u"a/b.txt_1");
  EXPECT_EQ(FilenameWithInsertion(u"a.d/b", u"_1", true), u"a.d/b_1");
}

// ---------------------------------------------------------------------------
// Searching

TEST(StringCleanup, Searching) {
  // Positions count from 1, and the search starts next to the given position, not at it. From 2 in
  // "ab  c", forward finds 'c' at 5 and back from 5 finds 'b' at 2. -1, or NUL in the char form,
  // means nothing was found.
  EXPECT_EQ(NextOrLastNonSpaceChar(2, u"ab  c", false), u'c');
  EXPECT_EQ(NextOrLastNonSpaceCharPos(2, u"ab  c", false), 5);
  EXPECT_EQ(NextOrLastNonSpaceCharPos(5, u"ab  c", true), 2);
  EXPECT_EQ(NextOrLastNonSpaceCharPos(5, u"ab  c", false), -1);
  EXPECT_EQ(NextOrLastNonSpaceChar(1, u"a   ", false), u'\0');
  // Spaces are skipped before the check, and a text of only spaces counts as no punctuation.
  EXPECT_TRUE(NextValidCharIsPunctuation(1, u"  , x"));
  EXPECT_FALSE(NextValidCharIsPunctuation(1, u"  x,"));
  EXPECT_FALSE(NextValidCharIsPunctuation(1, u"   "));
  // The result is the 1-based position just after the nearest line feed before the given position,
  // or -1 when there is none.
  EXPECT_EQ(BeginningOfSameLine(u"ab\ncd", 5), 3);
  EXPECT_EQ(BeginningOfSameLine(u"abcd", 3), -1);
  EXPECT_EQ(BeginningOfSameLine(u"\nab", 0), -1);
  // 0 means absent. When both are found the smaller wins; otherwise the non-zero one wins; 0 if
  // neither is found.
  EXPECT_EQ(NearerOfTwo(3, 5), 3);
  EXPECT_EQ(NearerOfTwo(0, 5), 5);
  EXPECT_EQ(NearerOfTwo(4, 0), 4);
  EXPECT_EQ(NearerOfTwo(0, 0), 0);
  // Returns whichever of the two strings occurs first from the start position. A start of 9 is
  // past the end, so the result is 0.
  EXPECT_EQ(PosExNearer(u"xxbxa", u"a", u"b", 1), 3);
  EXPECT_EQ(PosExNearer(u"xxbxa", u"a", u"q", 1), 5);
  EXPECT_EQ(PosExNearer(u"xxbxa", u"a", u"b", 9), 0);
  const char* text = "find x or y";
  // The char forms return a pointer to the earlier of the two matches, or null.
  EXPECT_EQ(StrPosNearerA(text, "y", "x"), text + 5);
  EXPECT_EQ(StrPosNearerA(text, "q", "y"), text + 10);
  EXPECT_EQ(StrPosNearerA(nullptr, "q", "y"), nullptr);
  const char16_t* wtext = u"find x or y";
  EXPECT_EQ(StrPosNearerW(wtext, u"y", u"x"), wtext + 5);
  const char* q = "say \"a,b\" 'c,\\'d', e";
  // Stretches in double or single quotes are skipped, and a backslash escapes a quote inside them,
  // so the first free comma is at offset 17. A quote character itself is never returned, and an
  // unclosed quote hides the rest of the text.
  EXPECT_EQ(FirstCharInBufferNotInQuotes(q, ','), q + 17);
  EXPECT_EQ(FirstCharInBufferNotInQuotes(q, '"'), nullptr);
  EXPECT_EQ(FirstCharInBufferNotInQuotes("\"open,", ','), nullptr);
  EXPECT_EQ(FirstCharInBufferNotInQuotes(nullptr, ','), nullptr);
}

TEST(StringCleanup, Measuring) {
  TRecordingCanvas canvas;
  // The recording canvas gives a non-zero width, while a null canvas gives an empty size instead
  // of failing.
  const TSize size = TextSizeOfString(&canvas, u"abc");
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(TextWidthOfWideString(&canvas, u"abc"), size.cx);
  EXPECT_EQ(TextSizeOfString(nullptr, u"abc"), (TSize{0, 0}));
  const char bytes[] = "abcdefgh";
  // Only determinism is checked: the same bytes give the same sum.
  EXPECT_EQ(CheckSumOfABufferful(bytes, 8), CheckSumOfABufferful(bytes, 8));
}

}  // namespace
}  // namespace cv
