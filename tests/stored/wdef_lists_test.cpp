/*
 * Checks the stored lists against byte images built by hand: the section-start list, the
 * extra-font list in its older and newer record forms, the streamable string list and the
 * language-details list. Images are assembled from I32, four fixed bytes through PutFixed32, and
 * WStr, a unit count followed by UTF-16 text. They are read through TBytesStream and written back
 * through TMemoryStream, so each test can compare bytes. Damage tests cut or alter these images
 * and require the readers to return false or throw, keeping no more entries than were whole. The
 * file tests work in temporary directories.
 */
#include "stored/wdef_lists.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "lists/useful_classes_base.h"
#include "platform/coding.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "stored/wdef.h"
#include "tests/test_support.h"

namespace cv {
namespace {

// The cast keeps the bit pattern, so a negative count is written as its two's complement; -1
// becomes 0xFFFFFFFF and reads back as -1.
std::string I32(Integer v) {
  std::string s;
  PutFixed32(s, static_cast<std::uint32_t>(v));
  return s;
}

std::string WStr(std::u16string_view s) {
  std::string b = I32(static_cast<Integer>(s.size()));
  PutUtf16(b, s);
  return b;
}

std::string Bytes(TMemoryStream& m) { return std::string(m.Bytes()); }

// ---------------------------------------------------------------------------
// Section starts

const std::string kSectionsImage = I32(2) + I32(10) + WStr(u"one") + I32(50) + WStr(u"two\u00e9");

TEST(SectionStarts, ImageReadAndWrittenBackByteForByte) {
  TSectionStartsList list;
  TBytesStream in(kSectionsImage);
  ASSERT_TRUE(list.ReadFromStream(in));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetASection(0).start_byte_position, 10);
  EXPECT_EQ(list.GetASection(0).w, u"one");
  EXPECT_EQ(list.GetASection(1).start_byte_position, 50);
  EXPECT_EQ(list.GetASection(1).w, u"two\u00e9");
  // GetASection answers any index outside 0..Count-1, here -1, 2 and INT_MAX, with position -1 and
  // an empty name rather than failing.
  for (Integer outside : {-1, 2, INT_MAX}) {
    EXPECT_EQ(list.GetASection(outside).start_byte_position, -1);
    EXPECT_EQ(list.GetASection(outside).w, u"");
  }
  TMemoryStream out;
  ASSERT_TRUE(list.SaveToStream(out));
  EXPECT_EQ(Bytes(out), kSectionsImage);
  // Reading appends.
  TBytesStream again(kSectionsImage);
  ASSERT_TRUE(list.ReadFromStream(again));
  // Two sections were already in the list and two more were read, so the count is 4.
  EXPECT_EQ(list.Count(), 4);
}

TEST(SectionStarts, DamagedStreamsNeverReadPastTheirEnd) {
  // Every cut of the image: false or a read error, never more sections than
  // were whole.
  for (std::size_t cut = 0; cut < kSectionsImage.size(); ++cut) {
    TSectionStartsList list;
    TBytesStream in(kSectionsImage.substr(0, cut));
    try {
      // A cut image may either return false or raise EReadError; both are accepted, but neither
      // may leave a partial section in the list.
      EXPECT_FALSE(list.ReadFromStream(in)) << cut;
    } catch (const EReadError&) {
    }
    EXPECT_LT(list.Count(), 2) << cut;
  }
  for (Integer count : {-1, INT_MIN, 3, INT_MAX}) {
    TSectionStartsList list;
    // The image's first four bytes, its count, are replaced. -1 and INT_MIN are negative, 3 asks
    // for one section more than the image holds, and INT_MAX asks for far more; each must be
    // refused.
    TBytesStream in(I32(count) + kSectionsImage.substr(4));
    EXPECT_FALSE(list.ReadFromStream(in)) << count;
    EXPECT_LE(list.Count(), 2) << count;  // the sections that were there
  }
  // A string over the safety limit is the string reader's error.
  TSectionStartsList list;
  // One section at position 0 whose name claims one unit past the limit, with enough bytes (two
  // per unit) behind it. The failure therefore comes from the length check, not from running out
  // of data.
  TBytesStream in(I32(1) + I32(0) + I32(global_string_safety_limit + 1) +
                  std::string(2 * (global_string_safety_limit + 1), 'a'));
  EXPECT_THROW(list.ReadFromStream(in), EFileReadError);
}

TEST(SectionStarts, SectionFromBytePositionIsTheLastStartAtOrBefore) {
  TSectionStartsList list;
  EXPECT_EQ(list.SectionFromBytePosition(0, 5).section_number, -1);
  list.AddSection(200, u"C");
  list.AddSection(0, u"A");
  list.AddSection(100, u"B");
  // The sections were added as 200, 0, 100; after sorting, A at 0 is index 0, B at 100 is index 1
  // and C at 200 is index 2.
  list.SortSections();
  // The search starts at section index from. For example, from 1 at position 50 finds nothing,
  // because A is skipped and B starts at 100. A negative from acts like 0 here, and a from past
  // the last section gives -1.
  const struct {
    Integer from, position;
    const char16_t* name;
    Integer number;
  } cases[] = {
      {0, -5, u"", -1},   {0, 0, u"A", 0},    {0, 99, u"A", 0},   {0, 100, u"B", 1},
      {0, 150, u"B", 1},  {0, 200, u"C", 2},  {0, INT_MAX, u"C", 2},
      {1, 50, u"", -1},   {1, 100, u"B", 1},  {2, 150, u"", -1},  {2, 300, u"C", 2},
      {3, 300, u"", -1},  {-4, 10, u"A", 0},  {INT_MAX, 10, u"", -1},
  };
  for (const auto& c : cases) {
    const TSectionStartInfo info = list.SectionFromBytePosition(c.from, c.position);
    EXPECT_EQ(info.section, c.name) << c.from << " " << c.position;
    EXPECT_EQ(info.section_number, c.number) << c.from << " " << c.position;
  }
}

TEST(SectionStarts, FilesCarryTheResultsHeader) {
  // The process id keeps concurrent runs of this test in separate directories.
  const auto dir = std::filesystem::temp_directory_path() / ("cv_sections_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const string path = Utf8ToUtf16((dir / "a.sec").string());
  TSectionStartsList list;
  TBytesStream in(kSectionsImage);
  ASSERT_TRUE(list.ReadFromStream(in));
  ASSERT_TRUE(list.SaveToFile(path));

  TMemoryStream file;
  file.LoadFromFile(path);
  const std::string bytes = Bytes(file);
  // The file is a 57-byte header followed by exactly the stream image.
  ASSERT_EQ(bytes.size(), 57 + kSectionsImage.size());
  EXPECT_EQ(static_cast<Integer>(DecodeFixed32(reinterpret_cast<const std::uint8_t*>(bytes.data()))),
            CurrentSignature[current_tool_var]);
  // At offset 16 the list name is a length-prefixed string: 0x0e (14) and the 14 characters of
  // "Section List32".
  EXPECT_EQ(bytes.substr(16, 15), std::string("\x0e") + "Section List32");
  EXPECT_EQ(bytes.substr(57), kSectionsImage);

  TSectionStartsList back;
  ASSERT_TRUE(back.ReadFromFile(path));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetASection(1).w, u"two\u00e9");

  // A name that is not UTF-8 is the system's own bytes.
  const std::string odd = (dir / "\xFF\xC3.sec").string();
  // The raw name with bytes 0xFF 0xC3 is not UTF-8. FromSysPath carries it, and the exists check
  // on the raw name shows the save reached that exact file.
  ASSERT_TRUE(list.SaveToFile(FromSysPath(odd)));
  EXPECT_TRUE(std::filesystem::exists(odd));
  TSectionStartsList odd_back;
  ASSERT_TRUE(odd_back.ReadFromFile(FromSysPath(odd)));
  EXPECT_EQ(odd_back.Count(), 2);

  // Another list type's header is refused before any section is read.
  std::string other = bytes;
  // Only the name at offset 16 changes, to "Notes32____" with length 11; the signature and
  // everything after are untouched.
  other[16] = 11;
  std::memcpy(other.data() + 17, "Notes32____", 11);
  TMemoryStream o;
  o.WriteBuffer(other.data(), static_cast<Int64>(other.size()));
  o.SaveToFile(path);
  TSectionStartsList refused;
  EXPECT_FALSE(refused.ReadFromFile(path));
  EXPECT_EQ(refused.Count(), 0);
  // A missing file gives false rather than an exception.
  EXPECT_FALSE(refused.ReadFromFile(path + u".missing"));
  std::filesystem::remove_all(dir);
}

TEST(SectionStarts, FileImageReadAndWrittenBackByteForByte) {
  // A concordance tool's section file built by hand: signature 36, screen
  // resolution and saved size zero, the list name as a short string padded
  // with zeros to 57 bytes, then the sections.
  std::string header = I32(36) + I32(0) + I32(0) + I32(0) + "\x0e" "Section List32";
  header.resize(57, '\0');
  const std::string image = header + kSectionsImage;

  // Restores current_tool_var on leaving scope, also when an ASSERT returns early, so later tests
  // see the original tool.
  struct RestoreTool {
    tool_type saved = current_tool_var;
    ~RestoreTool() { current_tool_var = saved; }
  } restore;
  // Saving writes the current tool's signature. The byte comparison below therefore requires
  // tt_kwic's signature to equal the 36 in the hand-built header.
  current_tool_var = tt_kwic;
  testing_support::ScratchDir dir("cv_sections");
  ASSERT_TRUE(dir.ok());
  testing_support::WriteFile(dir.Path("in.sec"), image);

  TSectionStartsList list;
  ASSERT_TRUE(list.ReadFromFile(dir.UPath("in.sec")));
  ASSERT_EQ(list.Count(), 2);
  ASSERT_TRUE(list.SaveToFile(dir.UPath("out.sec")));
  EXPECT_EQ(testing_support::ReadFile(dir.Path("out.sec")), image);
}

// ---------------------------------------------------------------------------
// Extra fonts

// A 72-byte record by hand: range 12..18, four colours, old typeface byte
// 0x01, then the newer fields.
std::string ExtraFontImage(Integer on, Integer off, Byte spare, Byte applies, Byte deflt, Byte highlight) {
  // Bytes 0..23 are six integers, and byte 24 is the old typeface byte followed by three padding
  // bytes, ending the 28-byte old form. Bytes 28..35 hold the newer flags and two padding bytes.
  std::string b = I32(on) + I32(off) + I32(0x0000FF) + I32(0x00FF00) + I32(-5) + I32(0x1FFFFFFF);
  b += static_cast<char>(spare);
  b += std::string(3, '\0');
  b += '\x01';  // spare_Colour_word_ends_only
  b += '\x00';  // default_colours
  b += static_cast<char>(applies);
  b += static_cast<char>(deflt);
  b += static_cast<char>(highlight);
  b += '\x01';  // spare_determined
  b += std::string(2, '\0');
  // Nine spare integers, the last one 77, fill bytes 36..71, which makes 72 bytes.
  for (int i = 0; i < 9; ++i) b += I32(i == 8 ? 77 : 0);
  return b;
}

std::string OldExtraFontImage(Integer on, Integer off, Byte spare) {
  // The first 28 bytes, the six integers and the typeface byte with its padding, are the whole old
  // record.
  return ExtraFontImage(on, off, spare, 0, 0, 0).substr(0, 28);
}

TEST(ExtraFonts, RecordImagesOfBothFormsRoundTrip) {
  const std::string img = ExtraFontImage(12, 18, 0x01, efc_sort2, 0x02, 0x0c);
  ASSERT_EQ(img.size(), kExtraFontRecSize);
  TExtraFontRec r;
  ASSERT_TRUE(DecodeExtraFontRec(img, r));
  EXPECT_EQ(r.basics.switch_on_at_char, 12);
  EXPECT_EQ(r.basics.switch_off_at_char, 18);
  EXPECT_EQ(r.basics.colour_rec[tct_background], -5);
  EXPECT_EQ(r.basics.colour_rec[tct_selected_background], clNone);
  EXPECT_EQ(r.basics.spare_typefaces, 0x01);
  EXPECT_TRUE(r.spare_Colour_word_ends_only);
  EXPECT_FALSE(r.default_colours);
  EXPECT_EQ(r.applies_to, efc_sort2);
  EXPECT_EQ(r.default_typeface, 0x02);
  EXPECT_EQ(r.highlight_typeface, 0x0c);
  EXPECT_TRUE(r.spare_determined);
  EXPECT_EQ(r.spareInts[8], 77);
  std::string back;
  PutExtraFontRec(back, r);
  EXPECT_EQ(back, img);

  const std::string old = OldExtraFontImage(3, -1, 0x05);
  ASSERT_EQ(old.size(), kExtraFontRecOldSize);
  TExtraFontRec o;
  ASSERT_TRUE(DecodeExtraFontRecOld(old, o));
  EXPECT_EQ(o.basics.switch_off_at_char, -1);
  EXPECT_EQ(o.basics.spare_typefaces, 0x05);
  EXPECT_EQ(o.applies_to, 0);
  EXPECT_EQ(o.spareInts[8], 0);
  std::string old_back;
  PutExtraFontRecOld(old_back, o.basics);
  EXPECT_EQ(old_back, old);

  // Each decoder takes only its own size, 72 or 28 bytes, and refuses the other.
  EXPECT_FALSE(DecodeExtraFontRec(old, r));
  EXPECT_FALSE(DecodeExtraFontRecOld(img, o));
}

TEST(ExtraFonts, VersionTwentyFileReadAndWrittenBackByteForByte) {
  // Count 2, record version 3, then two 72-byte records.
  const std::string file = I32(2) + I32(3) + ExtraFontImage(12, 18, 0, efc_tag, 0, 0) +
                           ExtraFontImage(30, -1, 0, efc_centre_word, 0x01, 0);
  TExtraFontList list;
  TBytesStream in(file);
  ASSERT_TRUE(list.XReadFromStream(in, 20));
  EXPECT_EQ(list.GetEFVersion(), 3);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetAFontFrec(1).basics.switch_on_at_char, 30);
  // In the checks in this file, the flag is true exactly when some record's default typeface is
  // nonzero. Here the second record has 0x01.
  EXPECT_TRUE(list.insert_space_between_words);
  TMemoryStream out;
  ASSERT_TRUE(list.XSaveToStream(out, 20));
  EXPECT_EQ(Bytes(out), file);
  // Newer files may store the count negated.
  TExtraFontList negated;
  TBytesStream neg(I32(-2) + file.substr(4));
  // At version 21 a count of -2 is read as 2.
  ASSERT_TRUE(negated.XReadFromStream(neg, 21));
  EXPECT_EQ(negated.Count(), 2);
}

TEST(ExtraFonts, OlderFormsDeriveBothTypefacesFromTheOldByte) {
  // Before version 20: no version field, 28-byte records.
  const std::string v19 = I32(2) + OldExtraFontImage(1, 4, 0x03) + OldExtraFontImage(7, -1, 0);
  TExtraFontList list;
  TBytesStream in(v19);
  ASSERT_TRUE(list.XReadFromStream(in, 19));
  EXPECT_EQ(list.GetEFVersion(), 0);
  ASSERT_EQ(list.Count(), 2);
  // With no newer fields, both typefaces take the old byte 0x03.
  EXPECT_EQ(list.GetAFontFrec(0).default_typeface, 0x03);
  EXPECT_EQ(list.GetAFontFrec(0).highlight_typeface, 0x03);
  EXPECT_EQ(list.GetAFontFrec(1).default_typeface, 0);
  EXPECT_TRUE(list.insert_space_between_words);
  TMemoryStream out;
  ASSERT_TRUE(list.XSaveToStream(out, 19));
  // Even at version 19 the list is saved as count, record version 3 and 72-byte records.
  std::string expected = I32(2) + I32(3);
  PutExtraFontRec(expected, list.GetAFontFrec(0));
  PutExtraFontRec(expected, list.GetAFontFrec(1));
  EXPECT_EQ(Bytes(out), expected);
  // The old fields keep their places: the first saved record begins with the exact 28-byte old
  // image.
  EXPECT_EQ(Bytes(out).substr(8, 28), OldExtraFontImage(1, 4, 0x03));

  // Version 20 file whose records are version 2: 72 bytes, typefaces from
  // the old byte.
  TExtraFontList v2;
  TBytesStream in2(I32(1) + I32(2) + ExtraFontImage(5, 9, 0x08, efc_tag, 0x01, 0x02));
  ASSERT_TRUE(v2.XReadFromStream(in2, 20));
  EXPECT_EQ(v2.GetAFontFrec(0).default_typeface, 0x08);
  EXPECT_EQ(v2.GetAFontFrec(0).highlight_typeface, 0x08);

  // Version 0 in a version-20 file: 28-byte records.
  TExtraFontList v0;
  // Record version 0 in a version-20 file: one 28-byte record whose old typeface byte is 0, so the
  // flag stays false.
  TBytesStream in0(I32(1) + I32(0) + OldExtraFontImage(5, 9, 0));
  ASSERT_TRUE(v0.XReadFromStream(in0, 20));
  EXPECT_EQ(v0.Count(), 1);
  EXPECT_FALSE(v0.insert_space_between_words);
}

TEST(ExtraFonts, CountsThatCannotBeRightAreReadErrors) {
  const std::string rec = ExtraFontImage(1, 2, 0, 0, 0, 0);
  const struct {
    std::string bytes;
    Integer version;
  } bad[] = {
      {I32(INT_MIN) + I32(3) + rec, 20},  // no absolute value
      {I32(2) + I32(3) + rec, 20},        // one record short
      {I32(INT_MAX) + I32(3) + rec, 20},
      {I32(-1) + OldExtraFontImage(1, 2, 0), 19},
      {I32(1000000) + OldExtraFontImage(1, 2, 0), 5},
  };
  for (const auto& b : bad) {
    TExtraFontList list;
    TBytesStream in(b.bytes);
    EXPECT_THROW(list.XReadFromStream(in, b.version), EFileReadError);
    EXPECT_EQ(list.Count(), 0);
  }
  // Cuts inside the eight bytes of count and version raise the plain EReadError instead.
  for (std::size_t cut = 0; cut < 8; ++cut) {
    TExtraFontList list;
    TBytesStream in((I32(1) + I32(3) + rec).substr(0, cut));
    EXPECT_THROW(list.XReadFromStream(in, 20), EReadError) << cut;
  }
}

TEST(ExtraFonts, LookupsAndTwoLevelSort) {
  TExtraFontList list;
  // The record is value-initialised, so every field except those set here is zero.
  auto add = [&](Integer on, Integer off, Byte applies) {
    TExtraFontRec e{};
    e.basics.switch_on_at_char = on;
    e.basics.switch_off_at_char = off;
    e.applies_to = applies;
    list.AddOne(e);
  };
  add(12, 25, efc_sort1);
  add(12, -1, efc_tag);
  add(30, 40, efc_tag);
  add(12, 18, efc_context_word);
  add(5, 6, efc_sort3);
  EXPECT_FALSE(list.insert_space_between_words);
  // Entry 1 (12..-1) is found ahead of entry 3 (12..18), which also lies in 10..20. Entry 0 is
  // passed over because it ends at 25.
  EXPECT_EQ(list.IndexOfStartAndEnd(10, 20), 1);  // 12..-1
  EXPECT_EQ(list.IndexOfStartAndEnd(13, 20), -1);
  EXPECT_EQ(list.IndexOfStart(30), 2);
  EXPECT_EQ(list.IndexOfStart(31), -1);
  // Starts are sorted ascending. The three entries starting at 12 come out as tag, context word,
  // sort1, ordered by applies_to rather than by insertion order (sort1, tag, context word).
  list.SortOnStartpoints();
  const Integer starts[] = {5, 12, 12, 12, 30};
  const Byte applies[] = {efc_sort3, efc_tag, efc_context_word, efc_sort1, efc_tag};
  for (Integer i = 0; i < 5; ++i) {
    EXPECT_EQ(list.GetAFontFrec(i).basics.switch_on_at_char, starts[i]) << i;
    EXPECT_EQ(list.GetAFontFrec(i).applies_to, applies[i]) << i;
  }
  EXPECT_EQ(list.IndexOfStartAndEnd(10, 20), 1);
  EXPECT_EQ(list.IndexOfStart(12), 1);
  // An entry added after the sort is still found.
  add(2, 3, efc_tag);
  // The entry appended after the sort sits at index 5, out of order, and is still found.
  EXPECT_EQ(list.IndexOfStart(2), 5);
  list.Delete(5);
  // Out of range: all zero, and a set does nothing.
  EXPECT_EQ(list.GetAFontFrec(5).basics.switch_on_at_char, 0);
  TExtraFontRec bold{};
  bold.default_typeface = TypefaceBit(tf_bold);
  // Both indexes are outside the list, so neither set changes anything, the flag included.
  list.SetAFontFrec(5, bold);
  list.SetAFontFrec(-1, bold);
  EXPECT_FALSE(list.insert_space_between_words);
  list.SetAFontFrec(0, bold);
  EXPECT_TRUE(list.insert_space_between_words);
  list.Delete(0);
  // Six entries were added and two deleted.
  EXPECT_EQ(list.Count(), 4);
}

// ---------------------------------------------------------------------------
// Streamable string lists

TEST(StreamableStringList, BothFormsAndTheirDamage) {
  {
    // An empty list is written as a count of 0 in four bytes and nothing else.
    TMyStreamableStringlist empty;
    TMemoryStream out;
    ASSERT_TRUE(empty.SaveToStream(out));
    EXPECT_EQ(Bytes(out), std::string(4, '\0'));
    TBytesStream in(Bytes(out));
    TMyStreamableStringlist back;
    // Unlike the section list, reading replaces the contents: "old" is gone after reading the
    // empty image.
    back.Add(u"old");
    ASSERT_TRUE(back.ReadFromStream(in));
    EXPECT_EQ(back.Count(), 0);
  }
  // A negative count marks the wide form: here two strings, each a four-byte unit count and UTF-16
  // text.
  const std::string wide = I32(-2) + WStr(u"alpha") + WStr(u"\u03b2");
  {
    TMyStreamableStringlist list;
    TBytesStream in(wide);
    ASSERT_TRUE(list.ReadFromStream(in));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], u"\u03b2");
    TMemoryStream out;
    ASSERT_TRUE(list.SaveToStream(out));
    EXPECT_EQ(Bytes(out), wide);
  }
  {
    TMyStreamableStringlist list;
    // A positive count means short strings with one-byte lengths: 3 and "abc", then 0 for an empty
    // string.
    TBytesStream in(I32(2) + std::string("\x03" "abc" "\x00", 5));
    ASSERT_TRUE(list.ReadFromStream(in));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], u"abc");
    EXPECT_EQ(list[1], u"");
  }
  // The damaged images cover counts INT_MIN and -INT_MAX, count -3 with only two strings, INT_MAX
  // with no strings, 3 with one short string, a wide string one unit over the limit, and a count
  // cut to three bytes.
  const std::string bad[] = {
      I32(INT_MIN) + wide.substr(4), I32(-3) + wide.substr(4), I32(-INT_MAX) + wide.substr(4),
      I32(INT_MAX), I32(3) + "\x01" "a", I32(-1) + I32(global_string_safety_limit + 1),
      wide.substr(0, 3),
  };
  for (const std::string& b : bad) {
    TMyStreamableStringlist list;
    TBytesStream in(b);
    EXPECT_FALSE(list.ReadFromStream(in));
    EXPECT_LE(list.Count(), 2);
  }
  // Strings read before the fault are kept.
  TMyStreamableStringlist partial;
  // Only the last byte of the second string is cut, so the first string survives.
  TBytesStream cut(wide.substr(0, wide.size() - 1));
  EXPECT_FALSE(partial.ReadFromStream(cut));
  EXPECT_EQ(partial.Count(), 1);
  // What the reader would refuse is not written.
  TMyStreamableStringlist too_long;
  too_long.Add(string(static_cast<std::size_t>(global_string_safety_limit) + 1, u'x'));
  TMemoryStream out;
  // A string one unit over the safety limit makes the save fail instead of writing an image the
  // reader would refuse.
  EXPECT_FALSE(too_long.SaveToStream(out));
}

// ---------------------------------------------------------------------------
// Language details

TEST(FixedLangDetails, IndexesOutsideTheListAreRefused) {
  TFixedLangDetailsList list;
  Tfixed_lang_details32 a{};
  a.lcid = 0x0409;
  // AddALang returns the new entry's index.
  EXPECT_EQ(list.AddALang(a), 0);
  EXPECT_EQ(list.GetALang(0).lcid, 0x0409u);
  // Any index outside the list reads as an all-zero record, and a set there returns false.
  for (Integer i : {-1, 1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(list.GetALang(i).lcid, 0u) << i;
    EXPECT_FALSE(list.SetALang(i, a)) << i;
  }
  a.lcid = 0x0816;
  EXPECT_TRUE(list.SetALang(0, a));
  EXPECT_EQ(list.GetALang(0).lcid, 0x0816u);
  EXPECT_EQ(list.Count(), 1);
  TColoursHolder colours;
  // A default TColoursHolder starts with its text colour at zero.
  EXPECT_EQ(colours.data[tct_text], 0);
}

}  // namespace
}  // namespace cv
