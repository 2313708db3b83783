/*
 * Tests for the lemma and match list loaders, driven entirely through in-memory bytes or small
 * temp files. Raw bytes are built with two UTF-16 encoders and passed to DecodeListFileBytes,
 * LoadFromBytes or LoadFromFile. The loaded trees are then checked by walking them with Traverse:
 * a ShowProc callback gathers each entry as UTF-8, or FoundVariant and FoundItem look single
 * entries up. Lemma lists are checked for pairing rules, case handling, locale casing, encoding
 * detection, the length cap on joined variants, and progress and cancelling. Match lists are
 * checked for item splitting, affix reporting and probe conversion.
 */
#include "lemmatiser_library/lemma_and_match_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <cstdio>
#include <vector>

#include "lemmatiser_library/list_file_text.h"
#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {
namespace {

// Locale identifier passed to LoadFromFile and fLCID where English casing rules are wanted.
constexpr LCID kEnglish = 0x0409;

std::string Utf16LE(std::u16string_view s, bool bom = true) {
  std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Same as Utf16LE but high byte first and always marked with FE FF, so U+00E9 becomes 00 E9.
std::string Utf16BE(std::u16string_view s) {
  std::string out("\xFE\xFF", 2);
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

// "VARIANT (HEAD)" lines of a lemma list's walk, in walk order.
std::vector<std::string> LemmaLines(TLemmaList& list) {
  // Filled by the callback below while Traverse runs, then returned.
  std::vector<std::string> out;
  // ShowProc is assigned, not chained, so any earlier callback on the list is replaced; the
  // variant is read as UTF-16 or as 8-bit according to in_unicode, while the head word is always
  // read as UTF-16.
  list.ShowProc = [&](TLemmaEntryRec& t, TCaseSensitivity, Boolean in_unicode, Boolean, Integer, Integer) {
    // 8-bit variants are copied byte for byte, so 8-bit expectations are the file's own bytes.
    const std::string variant = in_unicode ? Utf16ToUtf8(static_cast<const char16_t*>(t.variantp))
                                           : std::string(static_cast<const char*>(t.variantp));
    out.push_back(variant + " (" + Utf16ToUtf8(t.headwordp) + ")");
  };
  // Traverse calls ShowProc once per walked entry; the expectations below show the order is sorted
  // by variant.
  list.Traverse();
  return out;
}

// Collects every walked match item as UTF-8, reading it as UTF-16 or as a NUL-terminated 8-bit
// string as the walk's in_unicode flag says.
std::vector<std::string> MatchItems(TMatchList& list) {
  std::vector<std::string> out;
  list.ShowProc = [&](void* p, TCaseSensitivity, Boolean in_unicode, Boolean, Integer, Integer) {
    out.push_back(in_unicode ? Utf16ToUtf8(static_cast<const char16_t*>(p)) : std::string(static_cast<const char*>(p)));
  };
  list.Traverse();
  return out;
}

std::string HeadOf(TLemmaList& list, const std::string& variant) {
  TLemmaEntryRec found{};
  bool hit;
  string wide;
  // The probe must be in the list's own encoding, so for UTF-16 lists the UTF-8 argument is
  // widened first; wide is declared outside the branch so its buffer outlives the call.
  if (list.using_unicode) {
    wide = Utf8ToUtf16(variant);
    hit = list.FoundVariant(wide.c_str(), found);
  } else {
    hit = list.FoundVariant(variant.c_str(), found);
  }
  return hit && found.headwordp != nullptr ? Utf16ToUtf8(found.headwordp) : std::string("<none>");
}

TEST(ListFileText, RecognisesEncodings) {
  struct Case {
    const char* name;
    std::string bytes;
    TListFileEncoding encoding;
    std::u16string text;
  };
  // Each case gives raw bytes, the encoding that must be detected and the decoded text: a trailing
  // odd byte after UTF-16 is dropped, decoding stops at the first NUL, a UTF-8 signature is
  // stripped, unsigned text that is well-formed UTF-8 counts as UTF-8, and anything else is 8-bit.
  const Case cases[] = {
      {"utf16le", Utf16LE(u"go\u00E9"), TListFileEncoding::lfe_utf16le, u"go\u00E9"},
      {"utf16le odd byte", Utf16LE(u"ab") + "x", TListFileEncoding::lfe_utf16le, u"ab"},
      {"utf16be", Utf16BE(u"go\u00E9"), TListFileEncoding::lfe_utf16be, u"go\u00E9"},
      {"utf16 cut at NUL", Utf16LE(std::u16string(u"ab\0cd", 5)), TListFileEncoding::lfe_utf16le, u"ab"},
      {"utf8 signature", "\xEF\xBB\xBFgo", TListFileEncoding::lfe_utf8, u"go"},
      {"utf8 signature only", "\xEF\xBB\xBF", TListFileEncoding::lfe_utf8, u""},
      {"utf8 unsigned", "caf\xC3\xA9", TListFileEncoding::lfe_utf8, u"caf\u00E9"},
      {"ill-formed utf8 is 8-bit", "caf\xE9", TListFileEncoding::lfe_ansi, u"caf\u00E9"},
      {"ascii is 8-bit", "go", TListFileEncoding::lfe_ansi, u"go"},
      {"utf8 after NUL ignored", std::string("ab\0\xC3\xA9", 5), TListFileEncoding::lfe_ansi, u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TListFileText text;
    ASSERT_TRUE(DecodeListFileBytes(c.bytes, text));
    EXPECT_EQ(text.encoding, c.encoding);
    // 8-bit results are compared after Latin-1 widening, so the byte 0xE9 is expected as U+00E9.
    if (text.in_unicode())
      EXPECT_EQ(text.wide, c.text);
    else
      EXPECT_EQ(Latin1ToUtf16(text.ansi), c.text);
  }
  // Inputs shorter than two bytes, including the empty one, are refused.
  TListFileText text;
  EXPECT_FALSE(DecodeListFileBytes("x", text));
  EXPECT_FALSE(DecodeListFileBytes("", text));
}

TEST(ListFileText, CountsEveryKindOfLineBreak) {
  // CR LF, lone LF and lone CR each count as one break, while LF followed by CR counts as two;
  // e.g. "\r\r\n\n" is CR, CR LF, LF, so 3.
  const std::pair<const char*, Integer> cases[] = {
      {"", 0}, {"a", 0}, {"a\r\nb", 1}, {"a\nb\n", 2}, {"a\rb\r", 2}, {"a\r\n\r\nb", 2}, {"a\n\rb", 2}, {"\r\r\n\n", 3},
  };
  for (const auto& [text, breaks] : cases) {
    EXPECT_EQ(CountLineBreaks(std::string_view(text)), breaks) << text;
    // The UTF-16 overload must give the same counts.
    EXPECT_EQ(CountLineBreaks(Latin1ToUtf16(text)), breaks) << text;
  }
}

// The lemma list behaviours the file format promises, in both encodings.
TEST(LemmaList, FileFormat) {
  // Each rule is checked twice, once with 8-bit bytes and once with the same text as marked
  // UTF-16LE.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "UTF-16" : "8-bit");
    auto bytes = [&](const char* s) { return wide ? Utf16LE(Latin1ToUtf16(s)) : std::string(s); };
    TLemmaList list(cs_anyhow);

    // Pairs, continuation lines, comments, rejected items, first pairing wins.
    ASSERT_TRUE(list.LoadFromBytes(bytes("go -> goes, going\r\nwent\n"
                                         "; notes, more -> x\n"
                                         "[section] -> y, z\n"
                                         "come -> came, goes\n"
                                         "be -> be\n"
                                         "do -> does, ;did, done\n")));
    // using_unicode follows the detected encoding of the bytes.
    EXPECT_EQ(list.using_unicode, wide);
    // The comment line, the bracketed line, the rejected 'be -> be' and everything after ';' leave
    // no entries, and the second GOES keeps GO as head; items are upper-cased because the list
    // ignores case.
    EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"CAME (COME)", "DOES (DO)", "GOES (GO)", "GOING (GO)",
                                                            "WENT (GO)"}));
    EXPECT_EQ(list.lemma_pair_entries, 5);
    EXPECT_EQ(list.lines, 6) << "the duplicate GOES counts as a line, not as a pair";
    EXPECT_EQ(list.counter, 19 + 5);
    EXPECT_EQ(HeadOf(list, "GOES"), "GO");
    EXPECT_EQ(HeadOf(list, "goes"), "<none>") << "lookups never fold case";
    EXPECT_EQ(HeadOf(list, "M_8z"), "<none>") << "seeds are found but have no head word";
    EXPECT_EQ(list.HeadWordCount(), 3) << "BE is no head word: 'be -> be' was rejected";

    // Variants of a head word, found ignoring case, in file order.
    EXPECT_EQ(std::u16string(list.LemmaVariantsOf(u"go", u", ")), u"GOES, GOING, WENT");
    // Head-word lookup ignores case ("Come" finds COME), and variants come back in file order,
    // joined by the separator given.
    EXPECT_EQ(std::u16string(list.LemmaVariantsOf(u"Come", u"|")), u"CAME");
    // An unknown head word yields an empty string, not null.
    EXPECT_EQ(std::u16string(list.LemmaVariantsOf(u"nothing", u"|")), u"");
    // Head words are indexed in sorted order COME, DO, GO; any index outside 0..2 yields nullptr.
    EXPECT_EQ(std::u16string(list.HeadWordAt(0)), u"COME");
    EXPECT_EQ(std::u16string(list.HeadWordAt(2)), u"GO");
    EXPECT_EQ(list.HeadWordAt(3), nullptr);
    EXPECT_EQ(list.HeadWordAt(-1), nullptr);

    // "-> X" remembers an empty head word: bare items after it are rejected.
    ASSERT_TRUE(list.LoadFromBytes(bytes("go -> goes\n-> x\ny\nbe -> is\nare")));
    EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"ARE (BE)", "GOES (GO)", "IS (BE)"}));
    // lines counts items stored or duplicated, here GOES, IS and ARE, not the five text lines.
    EXPECT_EQ(list.lines, 3);

    // A bare first line never attaches to the previous load's head word.
    ASSERT_TRUE(list.LoadFromBytes(bytes("orphan\nrun -> ran")));
    // The current head word starts empty on each load, so 'orphan' is dropped.
    EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"RAN (RUN)"}));
  }
}

TEST(LemmaList, CaseSensitiveListsKeepCaseAndMergeHeadWordsIgnoringIt) {
  TLemmaList list(cs_sensitive);
  // With cs_sensitive, Go, GO and go merge under the first spelling Go, and variants that differ
  // from their head word only in case are kept.
  ASSERT_TRUE(list.LoadFromBytes("Go -> goes\nGO -> going\nGo -> GO\ngo -> Go"));
  EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"GO (Go)", "Go (Go)", "goes (Go)", "going (Go)"}))
      << "variants differing from their head word only in case are kept when case is";
  EXPECT_EQ(list.HeadWordCount(), 1);
  // Variants of the merged head word keep file order across all four lines.
  EXPECT_EQ(std::u16string(list.LemmaVariantsOf(u"gO", u",")), u"goes,going,GO,Go");
}

TEST(LemmaList, UpperCasingFollowsTheLocale) {
  TLemmaList list(cs_anyhow);
  list.fLCID = 0x041F;  // Turkish: i upper-cases to dotted capital I
  ASSERT_TRUE(list.LoadFromBytes(Utf16LE(u"git -> gitti")));
  // Under cs_anyhow both head word and variant are upper-cased by the Turkish locale, so i becomes
  // U+0130.
  EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"G\u0130TT\u0130 (G\u0130T)"}));

  // Head words that differ only in case are one head word, by the locale's
  // casing: in Turkish git and G\u0130T are one, in English git and GIT.
  const std::string file = Utf16LE(u"git -> a\nG\u0130T -> b\nGIT -> c");
  for (const auto& [lcid, git_variants] : {std::pair<LCID, std::u16string>{0x041F, u"a,b"}, {kEnglish, u"a,c"}}) {
    TLemmaList heads(cs_sensitive);
    heads.fLCID = lcid;
    ASSERT_TRUE(heads.LoadFromBytes(file));
    EXPECT_EQ(heads.HeadWordCount(), 2);
    EXPECT_EQ(std::u16string(heads.LemmaVariantsOf(u"git", u",")), git_variants) << lcid;
  }
}

TEST(LemmaList, Utf8FilesBecomeUtf16ListsWithoutTheSignature) {
  // Runs once with the UTF-8 signature and once without; both inputs are well-formed UTF-8, so
  // both must give UTF-16 lists.
  for (const std::string& sig : {std::string("\xEF\xBB\xBF"), std::string()}) {
    TLemmaList list(cs_anyhow);
    ASSERT_TRUE(list.LoadFromBytes(sig + "\xC3\xA9tre -> \xC3\xA9t\xC3\xA9, suis\nstra\xC3\x9F" "e -> stra\xC3\x9F" "en"));
    EXPECT_TRUE(list.using_unicode);
    EXPECT_EQ(LemmaLines(list), (std::vector<std::string>{"STRA\xC3\x9F" "EN (STRA\xC3\x9F" "E)", "SUIS (\xC3\x89TRE)",
                                                            "\xC3\x89T\xC3\x89 (\xC3\x89TRE)"}))
        << "the signature must not stick to the first head word, and \xC3\x9F keeps its bytes";
  }
}

TEST(LemmaList, UTF16BigEndianLoadsLikeLittleEndian) {
  TLemmaList le(cs_anyhow), be(cs_anyhow);
  const std::u16string text = u"go -> goes, went\n\u00E9tre -> \u00E9t\u00E9";
  ASSERT_TRUE(le.LoadFromBytes(Utf16LE(text)));
  ASSERT_TRUE(be.LoadFromBytes(Utf16BE(text)));
  // Both byte orders must give identical walks, three entries each: GOES, WENT and the accented
  // variant.
  EXPECT_EQ(LemmaLines(le), LemmaLines(be));
  EXPECT_EQ(LemmaLines(le).size(), 3u);
}

TEST(LemmaList, VariantsAreCutAtAVariantBoundary) {
  TLemmaList list(cs_sensitive);
  std::string file = "H -> ";
  std::vector<std::u16string> variants;
  for (int i = 0; i < 40; ++i) {
    std::string v = "v" + std::to_string(100000 + i);  // 7 characters each
    file += (i ? ", " : "") + v;
    variants.push_back(Latin1ToUtf16(v));
  }
  ASSERT_TRUE(list.LoadFromBytes(file));
  // With a three-character separator each further variant costs 10 characters, and the join stops
  // before a variant that would pass 255 rather than cutting one in the middle.
  const std::u16string joined = list.LemmaVariantsOf(u"H", u" / ");
  // 7 + 24 * 10 = 247 fits; one more would be 257.
  std::u16string expected;
  for (int i = 0; i < 25; ++i) expected += (i ? u" / " : u"") + variants[static_cast<std::size_t>(i)];
  EXPECT_EQ(joined, expected);
  EXPECT_LE(joined.size(), 255u);
}

TEST(LemmaList, ByteWiseTrimKeepsBytesTheCodePageCannotRoundTrip) {
  // The ANSI code page is process-wide, so it is saved here and set back after the load.
  const Cardinal saved = GetACP();
  SetACP(932);
  TLemmaList list(cs_sensitive);
  // 0x82 is a lone lead byte in code page 932: a round trip through UTF-16
  // would turn it into '?'.
  ASSERT_TRUE(list.LoadFromBytes("  h\x82 ->\t v\x82  \r\n"));
  SetACP(saved);
  ASSERT_EQ(list.lemma_pair_entries, 1);
  TLemmaEntryRec found{};
  // Blanks, the tab and CR LF around the pair are trimmed, leaving the variant as exactly 'v' and
  // the byte 0x82.
  ASSERT_TRUE(list.FoundVariant("v\x82", found));
  EXPECT_EQ(std::string(static_cast<const char*>(found.variantp)), "v\x82");
}

TEST(LemmaList, ProgressLineCountsAndCancel) {
  std::string file;
  // 600 one-pair lines under the same head h, ending in turn with LF, CR and CR LF; the last line
  // ends with CR LF.
  for (int i = 0; i < 600; ++i) file += "h -> v" + std::to_string(i) + (i % 3 == 0 ? "\n" : (i % 3 == 1 ? "\r" : "\r\n"));
  TLemmaList list(cs_anyhow);
  std::vector<Integer> progress, line_counts;
  std::vector<std::u16string> names;
  // Records each announced number with its message, to check what the load reports before reading.
  TAnnounceNumberAndMessageProc on_lines = [&](Integer n, const hundredwidechar& mess) {
    line_counts.push_back(n);
    names.emplace_back(mess);
  };
  TShowSomeProgressProc on_progress = [&](Integer n) { progress.push_back(n); };
  const std::string path = testing::TempDir() + "lemma_progress.txt";
  {
    TFileStream out(Utf8ToUtf16(path), fmCreate);
    out.WriteBuffer(file.data(), static_cast<Int64>(file.size()));
  }
  ASSERT_TRUE(list.LoadFromFile(on_lines, on_progress, kEnglish, cs_anyhow, Utf8ToUtf16(path)));
  EXPECT_EQ(line_counts, (std::vector<Integer>{601, 600}));
  EXPECT_EQ(names.front(), u"lemmas");
  // Progress is reported at 0 and then every 256 lines, so 600 lines give 0, 256 and 512.
  EXPECT_EQ(progress, (std::vector<Integer>{0, 256, 512}));

  // A cancel from the progress callback (called at the end of line 257,
  // whose item is then stored) stops the load before the next item.
  TShowSomeProgressProc cancel_at_256 = [&](Integer n) {
    if (n == 256) list.cancelled = true;
  };
  // The same file is reloaded into the same list, with no announce callback, and cancelled
  // partway.
  ASSERT_TRUE(list.LoadFromFile(nullptr, cancel_at_256, kEnglish, cs_anyhow, Utf8ToUtf16(path)));
  EXPECT_EQ(list.lines, 257);
  EXPECT_EQ(list.lemma_pair_entries, 257);

  // A file whose name is not UTF-8 is read by its bytes.
  const std::string odd = testing::TempDir() + "lemma_\xFF.txt";
  {
    // FromSysPath gives the name in the form LoadFromFile takes, so the load opens the same raw
    // bytes.
    TFileStream out(FromSysPath(odd), fmCreate);
    out.WriteBuffer("GO -> WENT\r\n", 12);
  }
  TLemmaList odd_list(cs_anyhow);
  ASSERT_TRUE(odd_list.LoadFromFile(nullptr, nullptr, kEnglish, cs_anyhow, FromSysPath(odd)));
  EXPECT_EQ(odd_list.lemma_pair_entries, 1);
  // Removed by its raw name, since the file was made in the shared temp folder.
  std::remove(odd.c_str());

  // A missing file leaves the list as it was.
  EXPECT_FALSE(list.LoadFromFile(nullptr, nullptr, kEnglish, cs_anyhow, u"/nonexistent/list.txt"));
  // Still 257 from the cancelled load: the failed open cleared nothing.
  EXPECT_EQ(list.lemma_pair_entries, 257);
  // So does a file of one byte, which is not even seeded.
  TLemmaList fresh(cs_anyhow);
  // Decoding fails on a single byte before any seeding, so counter stays 0.
  EXPECT_FALSE(fresh.LoadFromBytes("x"));
  EXPECT_EQ(fresh.counter, 0);
}

TEST(MatchList, ItemsCommasAndSeeds) {
  struct Case {
    const char* name;
    std::string file;
    bool commas_allowed;
    TCaseSensitivity cs;
    std::vector<std::string> walked;
    Integer lines;
  };
  // Each case gives the items the walk must show and the expected lines, which counts items read,
  // duplicates included.
  const Case cases[] = {
      {"duplicates count as lines", "a, b, a", false, cs_anyhow, {"A", "B"}, 3},
      {"commas allowed", "New York, NY\nParis", true, cs_anyhow, {"NEW YORK, NY", "PARIS"}, 2},
      {"arrow has no meaning", "a -> b", false, cs_anyhow, {"A -> B"}, 1},
      {"comment eats the rest of its line", "a, ;b, c\nd\n[x], e", false, cs_anyhow, {"A", "D"}, 2},
      {"seed-like items are stored but never walked", "e_8z, f", false, cs_sensitive, {"f"}, 2},
      {"empty items, blanks; VT ends no 8-bit item", " ,\t,\x0c a\x0b" "b ,", false, cs_anyhow, {"A\x0B" "B"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // cs_anyhow lists upper-case their items, while cs_sensitive lists keep them as written.
    TMatchList list(c.cs);
    // Without this flag a comma ends an item; with it the whole line is one item.
    list.allow_strings_with_commas = c.commas_allowed;
    ASSERT_TRUE(list.LoadFromBytes(c.file));
    EXPECT_EQ(MatchItems(list), c.walked);
    EXPECT_EQ(list.lines, c.lines);
  }
  TMatchList list(cs_sensitive);
  ASSERT_TRUE(list.LoadFromBytes("e_8z, f"));
  EXPECT_NE(list.FoundItem("e_8z"), nullptr) << "seed-like items can still be looked up";
}

TEST(MatchList, ReportsAffixesAndPositions) {
  TMatchList list(cs_sensitive);
  // Of these three items only '<un>do' is reported with the affixes flag.
  ASSERT_TRUE(list.LoadFromBytes("<un>do, do<, x>y<"));
  std::vector<std::pair<std::string, bool>> seen;
  std::vector<Integer> positions;
  list.ShowProc = [&](void* p, TCaseSensitivity, Boolean, Boolean affixes, Integer this_one, Integer out_of) {
    seen.emplace_back(static_cast<const char*>(p), affixes);
    positions.push_back(this_one);
    // out_of stays the same on every call, and every position must lie within 1..out_of.
    EXPECT_EQ(out_of, 22);
  };
  list.Traverse();
  // The walk gives items in byte order, '<' before 'd' before 'x'.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"<un>do", true}, {"do<", false}, {"x>y<", false}}));
  for (Integer p : positions) EXPECT_TRUE(p >= 1 && p <= 22);
}

TEST(ReadFileTree, CopyOfPointerConvertsWithTheAnsiCodePage) {
  TMatchList ansi(cs_sensitive), wide(cs_sensitive);
  ASSERT_TRUE(ansi.LoadFromBytes("caf\xE9"));
  ASSERT_TRUE(wide.LoadFromBytes(Utf16LE(u"caf\u00E9")));
  // CopyOfPointer converts a probe into the list's own encoding, UTF-16 to 8-bit by the ANSI code
  // page or 8-bit to UTF-16, so both lists find their item.
  EXPECT_NE(ansi.FoundItem(ansi.CopyOfPointer(u"caf\u00E9", true)), nullptr);
  EXPECT_NE(wide.FoundItem(wide.CopyOfPointer("caf\xE9", false)), nullptr);
  const char* same = "x";
  // A probe already in the list's encoding comes back as the same pointer.
  EXPECT_EQ(ansi.CopyOfPointer(same, false), same);
  // Long probes are cut to 255 characters.
  const std::u16string long_probe(400, u'a');
  // The 400-character wide probe is converted and cut to 255 bytes.
  EXPECT_EQ(std::string(static_cast<const char*>(ansi.CopyOfPointer(long_probe.c_str(), true))).size(), 255u);
}

}  // namespace
}  // namespace cv
