// Hand-built byte images of each older stored form, read into the current
// layouts.  Images are assembled byte by byte at the documented offsets, not
// from the structs the readers use.
#include "stored/convert_old_record_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/my_types_mini.h"
#include "files/julian_date_routines.h"
#include "platform/coding.h"

namespace cv {
namespace {

// A byte image with little-endian writers at given offsets.
struct Image {
  // The zero fill matters. Any offset a test does not write reads as zero, and several
  // expectations rely on that (version 0, spare fields, empty names). Each writer returns *this so
  // calls can be chained, and a caller must keep each write inside the n bytes given here.
  explicit Image(std::size_t n) : b(n, '\0') {}
  Image& U8(std::size_t at, Byte v) {
    b[at] = static_cast<char>(v);
    return *this;
  }
  Image& I16(std::size_t at, SmallInt v) {
    // The value goes through uint16_t and is then stored little-endian, so a negative SmallInt is
    // kept as its two's-complement bits. For example, -2 becomes the bytes FE FF.
    EncodeFixed16(reinterpret_cast<std::uint8_t*>(&b[at]), static_cast<std::uint16_t>(v));
    return *this;
  }
  Image& I32(std::size_t at, Integer v) {
    EncodeFixed32(reinterpret_cast<std::uint8_t*>(&b[at]), static_cast<std::uint32_t>(v));
    return *this;
  }
  Image& I64(std::size_t at, Int64 v) {
    EncodeFixed64(reinterpret_cast<std::uint8_t*>(&b[at]), static_cast<std::uint64_t>(v));
    return *this;
  }
  // The float's bit pattern is copied and then stored as a little-endian 32-bit value, so the
  // image holds the same bytes on any host.
  Image& F32(std::size_t at, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return I32(at, static_cast<Integer>(bits));
  }
  Image& F64(std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return I64(at, static_cast<Int64>(bits));
  }
  Image& Bytes(std::size_t at, std::string_view s) {
    std::memcpy(&b[at], s.data(), s.size());
    return *this;
  }
  // The length byte is written separately from the text. This lets a test claim more characters
  // than it supplies, as with 255 or 200 in OverlongShortStringsAreCut.
  Image& Short(std::size_t at, Byte len, std::string_view s) {
    U8(at, len);
    return Bytes(at + 1, s);
  }
  // Each UTF-16 unit is written as a little-endian 16-bit value, two bytes per unit, with no
  // terminator. A terminator exists only if the zero fill leaves room after the text.
  Image& Wide(std::size_t at, std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) I16(at + 2 * i, static_cast<SmallInt>(s[i]));
    return *this;
  }
  std::string b;
};

// The length stops at the first zero unit or at n, so a comparison ignores the unused tail of a
// fixed array. If no zero appears within n units, all n are returned, which lets a test tell that
// a terminator is missing.
string Units(const char16_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return string(p, len);
}

// ---------------------------------------------------------------------------
// Chosen files

TEST(ChosenFiles, CurrentStoredForm) {
  // The image has 64 record bytes plus 5 trailing bytes. Position() being 64 afterwards shows the
  // reader took exactly the record and left "after" unread.
  Image img(64 + 5);
  // The first field is -42. A negative first field selects the current 64-byte form, and the
  // folder is recovered as -stored - 1 = 42 - 1 = 41.
  img.I32(0, -(41 + 1)).I32(4, 3).F64(8, 45000.25).I64(16, 5000000000LL).I32(24, 77).U8(28, 1).U8(32, cf_wanted)
      .U8(33, 0x05).I32(36, 9).F64(40, 2500000.5).I32(48, 12);
  img.Bytes(64, "after");
  TBytesStream s(img.b);
  TChosenFile_BaseRec rec;
  ASSERT_TRUE(TChosenFileRecFromStream(s, rec));
  EXPECT_EQ(s.Position(), 64);
  EXPECT_EQ(rec.FolderData, 41);
  EXPECT_EQ(rec.Zip_Num, 3);
  EXPECT_EQ(rec.Date, 45000.25);
  EXPECT_EQ(rec.Size, 5000000000LL);
  EXPECT_EQ(rec.Words, 77);
  EXPECT_EQ(rec.encrypted, 1);
  EXPECT_EQ(rec.Wanted, cf_wanted);
  EXPECT_EQ(rec.KindOfFile, 0x05);
  EXPECT_EQ(rec.version, 9);
  EXPECT_EQ(rec.TextualDateAndTime, 2500000.5);
  EXPECT_EQ(rec.hits, 12);
  // These strings have no place in the fixed 64 bytes, so they stay empty.
  EXPECT_TRUE(rec.jump_to.empty());
  EXPECT_TRUE(rec.ShortFileName.empty());
}

TEST(ChosenFiles, FolderDataExtremes) {
  struct Case {
    Integer stored;
    Integer folder;
  };
  // Each case checks folder = -stored - 1 at the edges: -1 gives 0, -2 gives 1, and the most
  // negative 32-bit value gives the largest positive one.
  const Case cases[] = {{-1, 0}, {-2, 1}, {-2147483647 - 1, 2147483647}};
  for (const Case& c : cases) {
    Image img(64);
    img.I32(0, c.stored);
    TBytesStream s(img.b);
    TChosenFile_BaseRec rec;
    ASSERT_TRUE(TChosenFileRecFromStream(s, rec));
    EXPECT_EQ(rec.FolderData, c.folder);
  }
}

// A positive first field selects the older 49-byte form. In it the folder is at 0, a 16-bit
// Zip_Num at 4, the Date double at 6, a 32-bit Size at 14, Words at 18, and single bytes at 22 to
// 24.
TEST(ChosenFiles, OlderStoredForm) {
  Image img(49);
  img.I32(0, 6).I16(4, -2).F64(6, 36526.0).I32(14, -5).I32(18, 1234).U8(22, 1).U8(23, cf_unwanted).U8(24, 0x02);
  TBytesStream s(img.b);
  TChosenFile_BaseRec rec;
  ASSERT_TRUE(TChosenFileRecFromStream(s, rec));
  EXPECT_EQ(s.Position(), 49);
  EXPECT_EQ(rec.FolderData, 6);
  EXPECT_EQ(rec.Zip_Num, -2);  // widened with its sign
  EXPECT_EQ(rec.Date, 36526.0);
  // The 32-bit stored -5 comes back as -5 in the wider Size, so the sign is kept.
  EXPECT_EQ(rec.Size, -5);
  EXPECT_EQ(rec.Words, 1234);
  EXPECT_EQ(rec.encrypted, 1);
  EXPECT_EQ(rec.Wanted, cf_unwanted);
  EXPECT_EQ(rec.KindOfFile, 0x02);
  // The older form stores no version, so the field is 0.
  EXPECT_EQ(rec.version, 0);
  // No textual date stored: the day number of Date.
  EXPECT_EQ(rec.TextualDateAndTime, DateTimeToJulianAddingConst(36526.0));
  // This guards against the derived day number being left at zero.
  EXPECT_NE(rec.TextualDateAndTime, 0);
}

TEST(ChosenFiles, ShortReads) {
  // Every size is below the 49 bytes of the older form, which the positive first field 5 selects.
  // Size 0 cannot even supply the first field.
  for (std::size_t n : {0, 10, 48}) {
    Image img(n);
    if (n >= 4) img.I32(0, 5);
    TBytesStream s(img.b);
    TChosenFile_BaseRec rec;
    EXPECT_FALSE(TChosenFileRecFromStream(s, rec)) << n;
  }
  // The negative first field asks for the 64-byte current form, but only 60 bytes exist, so the
  // read fails.
  Image img(60);
  img.I32(0, -3);
  TBytesStream s(img.b);
  TChosenFile_BaseRec rec;
  EXPECT_FALSE(TChosenFileRecFromStream(s, rec));
  // FolderData is already 2, that is -(-3) - 1, showing that the folder is set from the first
  // field even when the read then fails.
  EXPECT_EQ(rec.FolderData, 2);
}

// Non-negative folders are written as -folder - 1, which is always negative, and so read back in
// the current form. A negative folder has no such encoding: folder -1 would give stored 0 and
// folder -2 would give stored 1, both of which would be read as the older form. The writer
// therefore refuses these and writes nothing.
TEST(ChosenFiles, WriterRoundTripsAndRefusesWhatWouldReadBackWrong) {
  TChosenFile_BaseRec rec;
  rec.Zip_Num = 7;
  rec.Date = 44000.5;
  rec.Size = 1LL << 40;
  rec.Words = 9;
  rec.Wanted = cf_wanted;
  rec.TextualDateAndTime = 2470000;
  rec.hits = 4;
  for (Integer folder : {0, 1, 2147483647}) {
    rec.FolderData = folder;
    TMemoryStream s;
    ASSERT_TRUE(TChosenFileRecToStream(s, rec));
    EXPECT_EQ(s.Size(), 64);
    // Writing leaves the position at the end, so the stream is rewound before reading back.
    s.SetPosition(0);
    TChosenFile_BaseRec back;
    ASSERT_TRUE(TChosenFileRecFromStream(s, back));
    EXPECT_EQ(back.FolderData, folder);
    EXPECT_EQ(back.Size, rec.Size);
    EXPECT_EQ(back.Date, rec.Date);
    EXPECT_EQ(back.TextualDateAndTime, rec.TextualDateAndTime);
  }
  for (Integer folder : {-1, -2, -2147483647 - 1}) {
    rec.FolderData = folder;
    TMemoryStream s;
    EXPECT_FALSE(TChosenFileRecToStream(s, rec)) << folder;
    EXPECT_EQ(s.Size(), 0);
  }
}

// ---------------------------------------------------------------------------
// Extra statistics

TEST(ExtraStats, BothForms) {
  // This is the 16-byte form, with a 32-bit total at 0 and zips_added at 4. The test expects
  // version 1 and exactly 16 bytes taken.
  Image old(16);
  old.I32(0, 123456).I32(4, 3).I32(8, 1).I32(12, 1);
  TBytesStream s1(old.b);
  TFileInfoExtraStatsRec rec;
  ASSERT_TRUE(ExtraStatsRecFromStream(s1, rec));
  EXPECT_EQ(rec.total_bytes, 123456);
  EXPECT_EQ(rec.zips_added, 3);
  EXPECT_EQ(rec.version, 1);
  EXPECT_EQ(s1.Position(), 16);

  // This is the 40-byte form, with a 64-bit total that could not fit the older 32-bit field.
  // Version 2 and 40 bytes taken are expected.
  Image cur(40);
  cur.I64(0, 7000000000LL).I32(8, 5).I32(12, 2);
  TBytesStream s2(cur.b);
  ASSERT_TRUE(ExtraStatsRecFromStream(s2, rec));
  EXPECT_EQ(rec.total_bytes, 7000000000LL);
  EXPECT_EQ(rec.zips_added, 5);
  EXPECT_EQ(rec.version, 2);
  EXPECT_EQ(s2.Position(), 40);

  // Thirty bytes fall short of the 40-byte form, so the read fails.
  TBytesStream s3(cur.b.substr(0, 30));
  EXPECT_FALSE(ExtraStatsRecFromStream(s3, rec));
  // Ten bytes are shorter than even the 16-byte form.
  TBytesStream s4(std::string(10, '\x01'));
  EXPECT_FALSE(ExtraStatsRecFromStream(s4, rec));
}

// ---------------------------------------------------------------------------
// Language details

Image OldLanguage() {
  // This is the 632-byte pre-32-bit language record. Flags are at 0 to 2, the lcid at 8, and the
  // old font (charset, size, short-string name) from 12. More flags sit at 47 to 49, the Windows
  // and DOS code pages at 50 and 52, the middle letters from 75, and the language name as a short
  // string at 600.
  Image img(632);
  img.U8(0, 1).U8(1, 0).U8(2, 0).I32(8, 0x0409);
  img.U8(12, 0).U8(13, 10).Short(14, 5, "Arial");  // old font: charset, size, name
  img.U8(47, 2).U8(48, 1).U8(49, 1).I16(50, 1252).I16(52, 850);
  img.Bytes(75, std::string("'\x92 -\x01", 5));  // apostrophe, cp1252 right quote, space, hyphen, control
  // These short strings are filled so the test can show that spare_ANSI_lowers still comes out
  // zero.
  img.Short(342, 3, "abc").Short(471, 3, "ABC");
  img.Short(600, 7, "English");
  return img;
}

TEST(LanguageDetails, PreThirtyTwoBitForm) {
  const Image img = OldLanguage();
  // The trailing "tail" shows the reader stops at byte 632.
  TBytesStream s(img.b + "tail");
  Tfixed_lang_details32 rec;
  // Version 3 names the pre-32-bit form.
  ASSERT_TRUE(Readfixed_lang_details_rec(s, rec, 3));
  EXPECT_EQ(s.Position(), 632);
  EXPECT_EQ(rec.allow_middles_at_right, 1);
  EXPECT_EQ(rec.is_32_version, 0);
  EXPECT_EQ(rec.lcid, 0x0409u);
  EXPECT_EQ(rec.preference, 2);
  EXPECT_EQ(rec.custom_language, 1);
  EXPECT_EQ(rec.hyphen_breaks_word, 1);
  EXPECT_EQ(rec.win_codepage, 1252);
  EXPECT_EQ(rec.dos_codepage, 850);
  EXPECT_EQ(rec.new_win_font.fontsize, 10);
  // The font name is taken from the old font's short string and widened.
  EXPECT_EQ(Units(rec.new_win_font.fontname, 101), u"Arial");
  EXPECT_EQ(rec.old_win_font.fontsize_old, 10);
  // Bytes above the space, in order, decoded with the record's code page.
  EXPECT_EQ(Units(rec.allowable_middle_letters, 11), u"'\u2019-");
  EXPECT_EQ(Units(rec.nome, 51), u"English");
  EXPECT_EQ(rec.spare_ANSI_lowers[0], 0);  // not carried
  // Converted colours (both zero) become the standard ones.
  const TMyCanvasColourRec standard = BogStandardColours();
  // The whole cores array must equal the standard colour set.
  EXPECT_EQ(std::memcmp(rec.cores, &standard, sizeof rec.cores), 0);
}

TEST(LanguageDetails, TextsFollowTheRecordsCodePage) {
  struct Case {
    Word code_page;
    std::string name;
    string expected;
  };
  // In each case the same bytes are used for both the language name and the font name, so one
  // expected string checks both decodings.
  const Case cases[] = {
      {1252, "Caf\xE9\x92", u"Caf\u00e9\u2019"},
      {1251, "\xD0\xF3\xF1", u"\u0420\u0443\u0441"},  // Cyrillic
      {1253, "\xC5\xEB", u"\u0395\u03bb"},            // Greek
      {0, "\x92", u"\u2019"},                          // none named: the Western page
      {65000, "\x92", u"\u2019"},                      // not an 8-bit page: the Western page
  };
  for (const Case& c : cases) {
    Image img = OldLanguage();
    // Offset 50 holds the Windows code page, the one the converter decodes with.
    img.I16(50, static_cast<SmallInt>(c.code_page));
    img.Short(600, static_cast<Byte>(c.name.size()), c.name);
    img.Short(14, static_cast<Byte>(c.name.size()), c.name);
    Tfixed_lang_details_rec_old old;
    // LangDetNewFromOld takes the old struct itself, so the image bytes are copied into one. This
    // relies on the 632-byte image covering sizeof old.
    std::memcpy(&old, img.b.data(), sizeof old);
    const Tfixed_lang_details32 rec = LangDetNewFromOld(old);
    EXPECT_EQ(Units(rec.nome, 51), c.expected) << c.code_page;
    EXPECT_EQ(Units(rec.new_win_font.fontname, 101), c.expected) << c.code_page;
  }
}

TEST(LanguageDetails, OverlongShortStringsAreCut) {
  Image img = OldLanguage();
  // The length byte says 255 but the field holds 31, so the result is cut to 31 units instead of
  // following the length byte.
  img.Short(600, 255, std::string(31, 'n'));      // the name field holds 31
  // The length byte says 200 but the font name field holds 32, so 32 units come out.
  img.Short(14, 200, std::string(32, 'f'));       // the font name field holds 32
  Tfixed_lang_details_rec_old old;
  std::memcpy(&old, img.b.data(), sizeof old);
  const Tfixed_lang_details32 rec = LangDetNewFromOld(old);
  EXPECT_EQ(Units(rec.nome, 51), string(31, u'n'));
  EXPECT_EQ(Units(rec.new_win_font.fontname, 101), string(32, u'f'));
}

// This is the 1040-byte first 32-bit form. Byte 2 (is_32_version) is 1, the lcid is at 4, and the
// font is at 8 with a short-string name at 10. Flags follow at 43 to 45, code pages at 46 and 48,
// wide middle letters at 50, and the wide name at 936.
TEST(LanguageDetails, FirstThirtyTwoBitForm) {
  Image img(1040);
  img.U8(0, 1).U8(1, 1).U8(2, 1).I32(4, 0x0416);
  // The name ends in 0x92. With the Windows code page 1252 at offset 46, it becomes U+2019.
  img.U8(8, 0).U8(9, 12).Short(10, 7, "Tahoma\x92");
  img.U8(43, 1).U8(44, 0).U8(45, 1).I16(46, 1252).I16(48, 437);
  img.Wide(50, u"'-");
  img.Short(72, 3, "abc");
  img.Wide(936, u"Portugu\u00eas");
  // Each version must give the same 1040-byte read of the same image.
  for (const Integer version : {5, 4, 12}) {  // told, or recognised by is_32_version
    TBytesStream s(img.b);
    Tfixed_lang_details32 rec;
    ASSERT_TRUE(Readfixed_lang_details_rec(s, rec, version));
    EXPECT_EQ(s.Position(), 1040);
    EXPECT_EQ(rec.is_32_version, 1);
    EXPECT_EQ(rec.lcid, 0x0416u);
    EXPECT_EQ(rec.preference, 1);
    EXPECT_EQ(rec.hyphen_breaks_word, 1);
    EXPECT_EQ(rec.dos_codepage, 437);
    EXPECT_EQ(Units(rec.allowable_middle_letters, 11), u"'-");
    EXPECT_EQ(Units(rec.nome, 51), u"Portugu\u00eas");
    EXPECT_EQ(rec.new_win_font.fontsize, 12);
    EXPECT_EQ(Units(rec.new_win_font.fontname, 101), u"Tahoma\u2019");
    // This form has no old font, so fontsize_old stays 0.
    EXPECT_EQ(rec.old_win_font.fontsize_old, 0);  // not carried
    EXPECT_EQ(rec.spare_ANSI_lowers[0], 0);
  }
}

// Only is_32_version is set, so version 5 reads this form with a 51-unit name that has no room for
// a zero.
TEST(LanguageDetails, ConvertedNamesAlwaysEnd) {
  Image img(1040);
  img.U8(2, 1).Wide(936, string(51, u'n'));
  TBytesStream s(img.b);
  Tfixed_lang_details32 rec;
  ASSERT_TRUE(Readfixed_lang_details_rec(s, rec, 5));
  // The converter keeps 50 units and writes a terminator at index 50, so Units stops there.
  EXPECT_EQ(Units(rec.nome, 51), string(50, u'n'));
  EXPECT_EQ(rec.nome[50], 0);
}

TEST(LanguageDetails, CurrentFormAndShortReads) {
  Tfixed_lang_details32 cur;
  cur.lcid = 7;
  cur.cores[tct_text] = 1;
  cur.cores[tct_background] = 2;
  // The current form is the in-memory struct's own bytes. Only lcid and two distinct colours are
  // set on a default record.
  std::string bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
  for (const Integer version : {6, 7, 18}) {
    TBytesStream s(bytes);
    Tfixed_lang_details32 rec;
    ASSERT_TRUE(Readfixed_lang_details_rec(s, rec, version));
    EXPECT_EQ(rec.lcid, 7u);
    // Colours 1 and 2 differ, so they are not replaced by the standard set. Compare the pre-32-bit
    // case, where both were zero and were replaced.
    EXPECT_EQ(rec.cores[tct_text], 1);  // distinct colours stay
  }
  for (const Integer version : {3, 5, 6}) {
    // Every prefix is shorter than the 632-byte older form, down to 631, which is one byte short,
    // so each version fails.
    for (std::size_t n : {0, 2, 100, 631}) {
      TBytesStream s(OldLanguage().b.substr(0, n));
      Tfixed_lang_details32 rec;
      EXPECT_FALSE(Readfixed_lang_details_rec(s, rec, version)) << version << " " << n;
    }
  }
}

// ---------------------------------------------------------------------------
// Text settings

TEST(TextSettings, PreThirtyTwoBitRecord) {
  // The 632-byte language record comes first. Setting bytes follow from 632, the wide ignore tags
  // at 638, and eight markers 204 bytes apart starting at 662.
  Image img(2500);
  img.Bytes(0, OldLanguage().b);
  img.U8(632, 3).U8(633, 1).U8(635, 1).U8(636, 1).U8(637, 1).Wide(638, u"<*>");
  // Byte 662+204+201 is written 0, yet marker 1's auto_process is expected to be 1. The flag
  // follows the marker text "auto", not that stored byte.
  img.Wide(662, u"<head>").Wide(662 + 204, u"auto").U8(662 + 204 + 201, 0).Wide(662 + 7 * 204, u"last");
  TBytesStream s(img.b + "tail");
  TTextsett_rec32 rec;
  // Version 4 names the 2500-byte pre-32-bit record. The "tail" after it must stay unread.
  ASSERT_TRUE(ReadInTextSettings(s, rec, 4));
  EXPECT_EQ(s.Position(), 2500);
  EXPECT_EQ(Units(rec.language_info.nome, 51), u"English");
  EXPECT_EQ(rec.tag_treatment_computing, 3);
  EXPECT_EQ(rec.Language_Requires_Unicode, 0);  // must_use_Unicode is not carried
  EXPECT_EQ(rec.using_SGML, 1);
  EXPECT_EQ(rec.clear_default_markup, 1);
  EXPECT_EQ(rec.numbers_included, 1);
  EXPECT_EQ(Units(rec.ignore_tags, 12), u"<*>");
  EXPECT_EQ(Units(rec.standard_markers[0].marker, 100), u"<head>");
  EXPECT_EQ(Units(rec.standard_markers[1].marker, 100), u"auto");
  EXPECT_EQ(rec.standard_markers[1].auto_process, 1);
  EXPECT_EQ(rec.standard_markers[0].auto_process, 0);
  EXPECT_EQ(Units(rec.standard_markers[7].marker, 100), u"last");
  // The older record has no max_texts, so it stays 0.
  EXPECT_EQ(rec.max_texts, 0);
  const TMyCanvasColourRec standard = BogStandardColours();
  EXPECT_EQ(std::memcmp(rec.language_info.cores, &standard, sizeof standard), 0);
}

TEST(TextSettings, FirstThirtyTwoBitFormToldOrRecognised) {
  Image lang(1040);
  lang.U8(2, 1).I32(4, 0x0407).Wide(936, u"Deutsch");
  Image rest(1988);
  // max_texts is placed at absolute offset 2704, which is 1664 into the 1988 bytes after the
  // 1040-byte language record.
  rest.U8(5, 1).Wide(8, u"<x>").Wide(32 + 204, u"auto").I32(2704 - 1040, 250);
  // Version 5 names this form. Version 3 would name the older one, but byte 2 of the language
  // record is 1, so the 32-bit form is recognised and all 3028 bytes are read.
  for (const Integer version : {5, 3}) {
    TBytesStream s(lang.b + rest.b);
    TTextsett_rec32 rec;
    ASSERT_TRUE(ReadInTextSettings(s, rec, version)) << version;
    EXPECT_EQ(s.Position(), 3028);
    EXPECT_EQ(rec.language_info.lcid, 0x0407u);
    EXPECT_EQ(Units(rec.language_info.nome, 51), u"Deutsch");
    EXPECT_EQ(rec.using_SGML, 1);
    EXPECT_EQ(Units(rec.ignore_tags, 12), u"<x>");
    EXPECT_EQ(rec.standard_markers[1].auto_process, 1);
    EXPECT_EQ(rec.max_texts, 250);
  }
}

TEST(TextSettings, CurrentFormAndShortReads) {
  TTextsett_rec32 cur;
  cur.max_texts = 99;
  cur.standard_markers[1].auto_process = 1;  // the text is not "auto": cleared
  const std::string bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
  TBytesStream s(bytes);
  TTextsett_rec32 rec;
  ASSERT_TRUE(ReadInTextSettings(s, rec, 18));
  EXPECT_EQ(rec.max_texts, 99);
  EXPECT_EQ(rec.standard_markers[1].auto_process, 0);
  // Every prefix must fail. For version 4, prefixes of 2500 bytes or more would satisfy the older
  // record and are skipped, so 2499 is the longest tried there.
  for (const Integer version : {4, 5, 6})
    for (std::size_t n : {0, 500, 1039, 2499, 3027}) {
      if (version == 4 && n >= 2500) continue;  // enough for the older record
      TBytesStream t(bytes.substr(0, n));
      EXPECT_FALSE(ReadInTextSettings(t, rec, version)) << version << " " << n;
    }
}

// ---------------------------------------------------------------------------
// Concordance settings

Image OldConc(Byte saved_version) {
  // This is the 1368-byte older concordance record. Four wide words sit 162 bytes apart, four
  // counts at 648, and a 632-byte language block at 664 ending at 1296. Horizons follow at 1296,
  // cluster bytes at 1304, flag bytes from 1314, sort features at 1340, and the saved version byte
  // at 1355.
  Image img(1368);
  img.Wide(0, u"house").Wide(162, u"cat").Wide(324, u"<N>").Wide(486, u"big");
  img.I32(648, 10).I32(652, 20).I32(656, 30).I32(660, 40);
  img.U8(664 + 600, 3).Bytes(664 + 601, "xyz");  // language details: not carried
  img.I16(1296, 5).I16(1298, 6).I16(1300, 7).I16(1302, 8);
  // The ten cluster bytes hold 1 to 10, so byte 9 of cluster_settings should be 10.
  for (int i = 0; i < 10; ++i) img.U8(1304 + i, static_cast<Byte>(i + 1));
  img.U8(1314, 2).U8(1315, 1).U8(1316, 1).U8(1317, 1).U8(1318, 1).U8(1319, 1).U8(1320, 1).U8(1321, 1).U8(1322, 1)
      .U8(1323, 1).U8(1324, 1).U8(1325, 1).U8(1326, 1).U8(1327, 1).U8(1328, 1).U8(1329, 2).U8(1330, 3).U8(1331, 1)
      .I16(1332, 300).I16(1334, 4).U8(1336, 0x05).U8(1337, 5).U8(1338, 4).U8(1339, 6);
  // The nine sort feature bytes hold 0x10 to 0x18, so byte 8 should be 0x18.
  for (int i = 0; i < 9; ++i) img.U8(1340 + i, static_cast<Byte>(0x10 + i));
  img.U8(1349, 1).I16(1350, 2).I16(1352, 5).U8(1354, 3).U8(1355, saved_version).U8(1356, 7).U8(1357, 2).U8(1358, 1)
      .U8(1359, 1).U8(1360, 1).U8(1361, 1).U8(1362, 1).I32(1364, 77);
  return img;
}

TEST(ConcordanceSettings, OlderRecordConverts) {
  // Saved version 2 at byte 1355 marks an older record. The 1300 extra bytes show the reader takes
  // only 1368 even though more than the current 2580 are available.
  TBytesStream s(OldConc(2).b + std::string(1300, 'z'));
  TConcSettingsRec32 rec;
  ASSERT_TRUE(ReadInConcSettRec(s, rec, 12));
  EXPECT_EQ(s.Position(), 1368);
  EXPECT_EQ(Units(rec.concordance_word, 81), u"house");
  EXPECT_EQ(Units(rec.exclusion_word, 81), u"cat");
  EXPECT_EQ(Units(rec.spare_tag_context_word, 81), u"<N>");
  EXPECT_EQ(Units(rec.concordance_context_word, 81), u"big");
  EXPECT_EQ(rec.entries_wanted_per_sw, 10);
  EXPECT_EQ(rec.entries, 20);
  EXPECT_EQ(rec.original_entries, 30);
  EXPECT_EQ(rec.run_words_processed, 40);
  // The language block is not carried, so every byte is zero.
  for (Byte b : rec.spare_language_details) ASSERT_EQ(b, 0);
  EXPECT_EQ(rec.colloc_horizons.to_left, 5);
  EXPECT_EQ(rec.colloc_horizons.to_right, 6);
  EXPECT_EQ(rec.context_horizons.to_left, 7);
  EXPECT_EQ(rec.context_horizons.to_right, 8);
  EXPECT_EQ(reinterpret_cast<const Byte*>(&rec.cluster_settings)[9], 10);
  EXPECT_EQ(rec.spare_text_format, 2);
  EXPECT_EQ(rec.spare_plot_computed, 1);
  EXPECT_EQ(rec.spare_Clusters_computed, 1);
  EXPECT_EQ(rec.spare_Patterns_computed, 1);
  EXPECT_EQ(rec.spare_collocates_computed, 1);
  EXPECT_EQ(rec.spare_trim_textfile_output, 0);
  EXPECT_EQ(rec.show_tag_descriptions, 1);
  EXPECT_EQ(rec.spare_Association_computed, 1);
  EXPECT_EQ(rec.show_percents_not_raw_numbers, 0);  // show_raw_numbers was true
  EXPECT_EQ(rec.collocates_use_stoplist, 1);
  EXPECT_EQ(rec.with_context, 1);
  EXPECT_EQ(rec.collocates_stop_at, 2);
  EXPECT_EQ(rec.min_coll_len, 3);
  EXPECT_EQ(rec.SW_padded, 0);  // SW_has_defined_tags is not carried
  EXPECT_EQ(rec.characters_to_save_on_disk, 300);
  EXPECT_EQ(rec.min_coll_freq, 4);
  EXPECT_EQ(rec.conc_display_setting, 0x05);
  EXPECT_EQ(rec.TrebleSort[0], 5);
  EXPECT_EQ(rec.TrebleSort[2], 6);
  EXPECT_EQ(reinterpret_cast<const Byte*>(&rec.sort_features)[8], 0x18);
  EXPECT_EQ(rec.context_stop_at, 1);
  EXPECT_EQ(rec.cluster_n_min, 2);
  EXPECT_EQ(rec.cluster_n_max, 5);
  EXPECT_EQ(rec.spare_RelationshipsProc, 3);
  EXPECT_EQ(rec.saved_concrec_version_number, 2);
  EXPECT_EQ(rec.tags_to_show_in_context, 7);
  EXPECT_EQ(rec.min_colloc_texts, 2);
  EXPECT_EQ(rec.hideOptions, 1);
  EXPECT_EQ(rec.merge_sws_for_collocs, 1);
  EXPECT_EQ(rec.max_tag_gap, 0);
  // The older record has no colouring options, so the tags and words bits are set.
  EXPECT_EQ(rec.conc_colouring_options, (1 << conc_colour_tags) | (1 << conc_colour_words));

  Image shown = OldConc(1);
  // Byte 1322 is the show_raw_numbers flag. Clearing it makes show_percents_not_raw_numbers 1, the
  // inverse of the 0 seen above.
  shown.U8(1322, 0);
  EXPECT_EQ(ConcSettingsFromOld(reinterpret_cast<const Byte*>(shown.b.data())).show_percents_not_raw_numbers, 1);
}

TEST(ConcordanceSettings, VersionRules) {
  TConcSettingsRec32 cur;
  cur.entries = 1234;
  cur.saved_concrec_version_number = 200;  // byte 1355 of the current layout lies elsewhere
  cur.conc_colouring_options = 1 << conc_colour_ends;
  std::string bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
  bytes[1355] = 3;  // not an older record
  struct Case {
    Integer version;
    Byte colouring;
  };
  const Byte forced = (1 << conc_colour_tags) | (1 << conc_colour_words);
  // Versions 5, 12 and 18 force colouring to tags plus words. Versions 19 and 20 keep the stored
  // ends bit.
  const Case cases[] = {{12, forced}, {18, forced}, {5, forced}, {19, 1 << conc_colour_ends}, {20, 1 << conc_colour_ends}};
  for (const Case& c : cases) {
    TBytesStream s(bytes + "tail");
    TConcSettingsRec32 rec;
    ASSERT_TRUE(ReadInConcSettRec(s, rec, c.version)) << c.version;
    // Every version takes the 2580 bytes of the current layout and leaves "tail" unread.
    EXPECT_EQ(s.Position(), 2580);
    EXPECT_EQ(rec.entries, 1234);
    EXPECT_EQ(rec.conc_colouring_options, c.colouring) << c.version;
  }
  for (const Integer version : {12, 19})
    for (std::size_t n : {0, 1367, 2579}) {
      TBytesStream s(bytes.substr(0, n));
      TConcSettingsRec32 rec;
      EXPECT_FALSE(ReadInConcSettRec(s, rec, version)) << version << " " << n;
    }
}

// ---------------------------------------------------------------------------
// Keyword settings

Image KeywordsCommon(std::size_t size) {
  // The language record is at 0, then the float p-value at 632, a 16-bit min_freq at 636, three
  // 32-bit counts from 640, flag bytes up to 1181, max links at 1176 and version 4 at 1184. Both
  // keyword forms share these offsets.
  Image img(size);
  img.Bytes(0, OldLanguage().b);
  img.F32(632, 0.05f).I16(636, 3).I32(640, 500).I32(644, 1000).I32(648, 200000).U8(1164, 2).U8(1171, 1)
      .U8(1172, 1).U8(1173, 1).U8(1174, 1).I32(1176, 40).U8(1180, 1).U8(1181, 1).I32(1184, 4);
  return img;
}

void ExpectCommon(const CV_keywords_settings_type32& rec) {
  EXPECT_EQ(Units(rec.settings_language.nome, 51), u"English");
  EXPECT_FLOAT_EQ(rec.min_LL_P_value, 0.05f);
  EXPECT_EQ(rec.min_freq, 3);
  EXPECT_EQ(rec.max_wanted, 500);
  EXPECT_EQ(rec.source_text_running_words[0], 1000);
  EXPECT_EQ(rec.source_text_running_words[1], 200000);
  EXPECT_EQ(rec.spare_keyness_proc, 0);
  EXPECT_EQ(rec.exclude_negatives, 1);
  EXPECT_EQ(rec.plot_computed, 1);
  EXPECT_EQ(rec.links_computed, 1);
  EXPECT_EQ(rec.links_max_min.max_links, 40);
  EXPECT_EQ(rec.spare_max_kw_links, 0);
  EXPECT_EQ(rec.multiple_source_texts, 1);
  EXPECT_EQ(rec.full_lemma_processing, 1);
  EXPECT_EQ(rec.version_number, 4);
}

TEST(KeywordSettings, VersionFour) {
  Image img = KeywordsCommon(1212);
  // Version 4 holds names as short strings at 652 and 908, decoded with the code page at offset 50
  // (1252). The second name uses the full 255 bytes.
  img.Short(652, 12, "C:\\caf\xE9\x92.txt").Short(908, 255, std::string(255, 'r'));
  const CV_keywords_settings_type32 rec =
      CV_keywords_settings_type32FromV4(reinterpret_cast<const Byte*>(img.b.data()));
  ExpectCommon(rec);
  EXPECT_EQ(rec.handle_amount, 0);  // both_ways is not carried
  EXPECT_EQ(Units(rec.source_text_filename, 261), u"C:\\caf\u00e9\u2019.txt");
  EXPECT_EQ(Units(rec.ref_corpus_wordlist_filename, 261), string(255, u'r'));
  // Version 4 holds no link spans or percent, so both stay 0.
  EXPECT_EQ(rec.links_max_min.min_span, 0);
  EXPECT_EQ(rec.percent_little_wds_found_in_rc, 0);
}

TEST(KeywordSettings, VersionFiveOlder) {
  Image img = KeywordsCommon(2256);
  // The short string at 652 ("ghost") is ignored here. The names come from wide fields at 1212 and
  // 1734, which are 1734 - 1212 = 522 bytes, or 261 units, apart.
  img.Short(652, 5, "ghost").I32(1188, 12).Wide(1212, u"D:\\texts\\a.txt").Wide(1734, u"ref.lst");
  const CV_keywords_settings_type32 rec =
      CV_keywords_settings_type32FromV5OLd(reinterpret_cast<const Byte*>(img.b.data()));
  ExpectCommon(rec);
  EXPECT_EQ(rec.handle_amount, 1);
  EXPECT_EQ(rec.percent_little_wds_found_in_rc, 12);
  EXPECT_EQ(Units(rec.source_text_filename, 261), u"D:\\texts\\a.txt");
  EXPECT_EQ(Units(rec.ref_corpus_wordlist_filename, 261), u"ref.lst");
  // None of these link limits except max_links is written in the image. The conversion is expected
  // to supply these values.
  EXPECT_EQ(rec.links_max_min.min_cluster_freq, 3);
  EXPECT_EQ(rec.links_max_min.min_linked_KW_types, 1);
  EXPECT_EQ(rec.links_max_min.max_links, 40);
  EXPECT_EQ(rec.links_max_min.min_strength, 3);
  EXPECT_EQ(rec.links_max_min.min_span, 1);
  EXPECT_EQ(rec.links_max_min.max_span, 5);

  // Names that fill their fields are still terminated.
  Image full = KeywordsCommon(2256);
  // 261 units fill each field with no zero, so each result keeps 260 units and a terminator.
  full.Wide(1212, string(261, u'x')).Wide(1734, string(261, u'y'));
  const CV_keywords_settings_type32 f =
      CV_keywords_settings_type32FromV5OLd(reinterpret_cast<const Byte*>(full.b.data()));
  EXPECT_EQ(Units(f.source_text_filename, 261), string(260, u'x'));
  EXPECT_EQ(Units(f.ref_corpus_wordlist_filename, 261), string(260, u'y'));
}

// ---------------------------------------------------------------------------
// Relationship settings

TEST(RelationshipSettings, OlderFormConverts) {
  // This is the 32-byte older form. Flags are at 0 to 6, the span at 12, the minimum frequency at
  // 16, the MI minimum float at 20 and the maximum percent at 24.
  Image img(32);
  img.U8(0, 0).U8(1, 2).U8(2, 1).U8(3, 1).U8(4, 0).U8(5, 1).U8(6, 1).I32(12, 5).I32(16, 3).F32(20, 3.5f)
      .F32(24, 0.25f);
  // 232 bytes are available, more than the 180 of the current form, yet only 32 are taken. The
  // form is told from the contents, not from the stream length.
  TBytesStream s(img.b + std::string(200, 'x'));
  TMutual_info_settings32 rec;
  ASSERT_TRUE(TMutual_info_settings32FromStream(s, rec));
  EXPECT_EQ(s.Position(), 32);
  EXPECT_EQ(rec.stop_at, 2);
  EXPECT_EQ(rec.omit_left_right_matches, 1);
  EXPECT_EQ(rec.omit_numbers, 1);
  EXPECT_EQ(rec.show_pairs_twice, 0);
  EXPECT_EQ(rec.recompute_total_tokens, 1);
  EXPECT_EQ(rec.two_way, 1);
  EXPECT_EQ(rec.MI_span, 5);
  EXPECT_EQ(rec.MI_min_freq, 3);
  EXPECT_EQ(rec.MI_max_percent, 0.25f);
  // Only the MI_MI minimum takes the stored 3.5. Every other statistic gets -999999.
  for (int i = 0; i < kMutualInfoStatsCount; ++i) EXPECT_EQ(rec.minima[i], i == MI_MI ? 3.5f : -999999.0f) << i;
  EXPECT_EQ(rec.MI_min_texts, 1);
  EXPECT_EQ(rec.spare_stop, 0);

  const TMutual_info_settings_old back = TMutual_info_settingsOldFrom32(rec);
  // Converting back gives the 32 original bytes exactly, including the zero bytes at 7 to 11 and
  // 28 to 31.
  EXPECT_EQ(std::memcmp(&back, img.b.data(), 32), 0);
}

TEST(RelationshipSettings, CurrentFormAndShortReads) {
  TMutual_info_settings32 cur;
  cur.spare_stop = 6;
  cur.MI_span = 9;
  cur.MI_min_texts = 4;
  const std::string bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
  TBytesStream s(bytes);
  TMutual_info_settings32 rec;
  ASSERT_TRUE(TMutual_info_settings32FromStream(s, rec));
  // The current form is 180 bytes.
  EXPECT_EQ(s.Position(), 180);
  EXPECT_EQ(rec.MI_span, 9);
  EXPECT_EQ(rec.MI_min_texts, 4);
  TBytesStream shorter(bytes.substr(0, 100));
  // 100 bytes fall short of the current form, and 31 fall short of even the older one.
  EXPECT_FALSE(TMutual_info_settings32FromStream(shorter, rec));
  TBytesStream tiny(bytes.substr(0, 31));
  EXPECT_FALSE(TMutual_info_settings32FromStream(tiny, rec));
}

// ---------------------------------------------------------------------------
// Relationship entries and per-text statistics

TEST(InMemoryRecords, RelationshipEntryAndTextStatistics) {
  // This conversion works on in-memory records, with no stream involved.
  TMutualInfo_recOld old;
  old.n_files = 1;
  old.f1 = 2;
  old.f2 = 3;
  old.joint = 4;
  old.commonest_gap_size = 5;
  old.spareMI = old.spareZ = old.spareLL = 9;
  for (int i = 0; i < 6; ++i) old.scores[i] = 1.5f * (i + 1);
  old.w1 = 7;
  old.w2 = 8;
  int a = 0, b = 0;
  // The two pointers must be carried over as the same addresses.
  old.p1 = &a;
  old.p2 = &b;
  const TMutualInfo_recFeb2016 rec = TMutual_info_Rec32FromOld(old);
  EXPECT_EQ(rec.n_files, 1);
  EXPECT_EQ(rec.commonest_gap_size, 5);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(rec.scores[i], 1.5f * (i + 1));
  // The older record has six scores, so the seventh is 0, as are the reserved bytes.
  EXPECT_EQ(rec.scores[6], 0.0f);
  for (Byte r : rec.reserved) EXPECT_EQ(r, 0);
  EXPECT_EQ(rec.w2, 8u);
  EXPECT_EQ(rec.p1, &a);
  EXPECT_EQ(rec.p2, &b);

  Tone_text_stats_rec_old stats;
  stats.base.overall_token_count = 1000;
  stats.base.word_lengths[50] = 3;
  stats.base.foldernum = 6;
  stats.filename = u"a.txt";
  const Tone_text_stats_rec_old_base base = OneTextStatsRecFromOld(stats);
  // The base part must match byte for byte. The filename is not part of the result.
  EXPECT_EQ(std::memcmp(&base, &stats.base, sizeof base), 0);
}

// ---------------------------------------------------------------------------
// Column headings

Image OldHeading() {
  // This is the 60-byte heading. The 40-byte form is the same minus the five column_data values at
  // 40 to 59.
  Image img(60);
  img.U8(0, 2).U8(1, 0x03).U8(2, 1).F32(3, -9999999.0f).U8(7, 2).I32(8, 0xFF).I32(12, 0xEE).U8(16, 1).U8(17, 0)
      .U8(18, 1).U8(19, 1).I16(20, 4).I16(22, 80).U8(24, 3).U8(25, 1).U8(26, 1).U8(27, 1).U8(28, 1).U8(29, 1)
      .U8(30, 1).U8(31, 6).I32(32, 1300).I32(36, 104);
  for (int i = 0; i < 5; ++i) img.I32(40 + 4 * i, 10 * (i + 1));
  return img;
}

TEST(OldHeadings, BothForms) {
  for (const Integer form : {1, 0}) {
    const std::size_t size = form == 0 ? 40 : 60;
    // "next" after the record checks that only 40 or 60 bytes are taken.
    TBytesStream s(OldHeading().b.substr(0, size) + "next");
    bool ok = false;
    const TGrid_head32 h = ReadOldGridHeadings(s, form, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.Position(), static_cast<Int64>(size));
    EXPECT_EQ(h.alignment, 2);
    EXPECT_EQ(h.typefaces, 0x03);
    EXPECT_EQ(h.editable, 1);
    EXPECT_EQ(h.minimum, -9999999.0f);
    EXPECT_EQ(h.decimals, 2);
    EXPECT_EQ(h.vestigial_TextColour, 0);       // not carried
    EXPECT_EQ(h.user_specified_background, 0);  // not carried
    EXPECT_TRUE(h.allow_case_change);
    EXPECT_FALSE(h.extra_computed);
    EXPECT_TRUE(h.numerical);
    EXPECT_TRUE(h.heading_visible);
    EXPECT_EQ(h.original_column, 4);
    EXPECT_EQ(h.pixel_width96, 80);
    EXPECT_EQ(h.output_case, 3);
    EXPECT_FALSE(h.may_have_old_data_unsafe);  // not carried
    EXPECT_EQ(h.previous_decimals, 1);
    EXPECT_TRUE(h.wordwrap);
    EXPECT_TRUE(h.has_custom_heading);
    EXPECT_TRUE(h.percent_data);
    EXPECT_EQ(h.version, 6);
    EXPECT_EQ(h.HelpContext, 1300);
    EXPECT_EQ(h.localization_number, 104);
    // Only form 1 fills column_data, and only its first five entries.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(h.column_data[i], form != 0 && i < 5 ? 10 * (i + 1) : 0) << i;
    // No byte of the image sets span, yet 101 is expected in both forms.
    EXPECT_EQ(h.span, 101);
    EXPECT_TRUE(h.hint.empty());
    EXPECT_TRUE(h.heading.empty());
  }
}

TEST(OldHeadings, OkOnlyWhenFullyRead) {
  for (const Integer form : {0, 1}) {
    // The last size is one byte short of each form.
    for (std::size_t n : {0, 1, 39, form == 0 ? 39 : 59}) {
      TBytesStream s(OldHeading().b.substr(0, n));
      bool ok = true;
      const TGrid_head32 h = ReadOldGridHeadings(s, form, ok);
      EXPECT_FALSE(ok) << form << " " << n;
      // The result is all zeros, not partly filled: alignment is 0 even when byte 0 (which holds
      // 2) was available.
      EXPECT_EQ(h.alignment, 0);
      EXPECT_EQ(h.span, 0);
      EXPECT_EQ(h.localization_number, 0);
    }
  }
}

}  // namespace
}  // namespace cv
