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
  explicit Image(std::size_t n) : b(n, '\0') {}
  Image& U8(std::size_t at, Byte v) {
    b[at] = static_cast<char>(v);
    return *this;
  }
  Image& I16(std::size_t at, SmallInt v) {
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
  Image& Short(std::size_t at, Byte len, std::string_view s) {
    U8(at, len);
    return Bytes(at + 1, s);
  }
  Image& Wide(std::size_t at, std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) I16(at + 2 * i, static_cast<SmallInt>(s[i]));
    return *this;
  }
  std::string b;
};

string Units(const char16_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return string(p, len);
}

// ---------------------------------------------------------------------------
// Chosen files

TEST(ChosenFiles, CurrentStoredForm) {
  Image img(64 + 5);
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
  EXPECT_TRUE(rec.jump_to.empty());
  EXPECT_TRUE(rec.ShortFileName.empty());
}

TEST(ChosenFiles, FolderDataExtremes) {
  struct Case {
    Integer stored;
    Integer folder;
  };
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
  EXPECT_EQ(rec.Size, -5);
  EXPECT_EQ(rec.Words, 1234);
  EXPECT_EQ(rec.encrypted, 1);
  EXPECT_EQ(rec.Wanted, cf_unwanted);
  EXPECT_EQ(rec.KindOfFile, 0x02);
  EXPECT_EQ(rec.version, 0);
  // No textual date stored: the day number of Date.
  EXPECT_EQ(rec.TextualDateAndTime, DateTimeToJulianAddingConst(36526.0));
  EXPECT_NE(rec.TextualDateAndTime, 0);
}

TEST(ChosenFiles, ShortReads) {
  for (std::size_t n : {0, 10, 48}) {
    Image img(n);
    if (n >= 4) img.I32(0, 5);
    TBytesStream s(img.b);
    TChosenFile_BaseRec rec;
    EXPECT_FALSE(TChosenFileRecFromStream(s, rec)) << n;
  }
  Image img(60);
  img.I32(0, -3);
  TBytesStream s(img.b);
  TChosenFile_BaseRec rec;
  EXPECT_FALSE(TChosenFileRecFromStream(s, rec));
  EXPECT_EQ(rec.FolderData, 2);
}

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
  Image old(16);
  old.I32(0, 123456).I32(4, 3).I32(8, 1).I32(12, 1);
  TBytesStream s1(old.b);
  TFileInfoExtraStatsRec rec;
  ASSERT_TRUE(ExtraStatsRecFromStream(s1, rec));
  EXPECT_EQ(rec.total_bytes, 123456);
  EXPECT_EQ(rec.zips_added, 3);
  EXPECT_EQ(rec.version, 1);
  EXPECT_EQ(s1.Position(), 16);

  Image cur(40);
  cur.I64(0, 7000000000LL).I32(8, 5).I32(12, 2);
  TBytesStream s2(cur.b);
  ASSERT_TRUE(ExtraStatsRecFromStream(s2, rec));
  EXPECT_EQ(rec.total_bytes, 7000000000LL);
  EXPECT_EQ(rec.zips_added, 5);
  EXPECT_EQ(rec.version, 2);
  EXPECT_EQ(s2.Position(), 40);

  TBytesStream s3(cur.b.substr(0, 30));
  EXPECT_FALSE(ExtraStatsRecFromStream(s3, rec));
  TBytesStream s4(std::string(10, '\x01'));
  EXPECT_FALSE(ExtraStatsRecFromStream(s4, rec));
}

// ---------------------------------------------------------------------------
// Language details

Image OldLanguage() {
  Image img(632);
  img.U8(0, 1).U8(1, 0).U8(2, 0).I32(8, 0x0409);
  img.U8(12, 0).U8(13, 10).Short(14, 5, "Arial");  // old font: charset, size, name
  img.U8(47, 2).U8(48, 1).U8(49, 1).I16(50, 1252).I16(52, 850);
  img.Bytes(75, std::string("'\x92 -\x01", 5));  // apostrophe, cp1252 right quote, space, hyphen, control
  img.Short(342, 3, "abc").Short(471, 3, "ABC");
  img.Short(600, 7, "English");
  return img;
}

TEST(LanguageDetails, PreThirtyTwoBitForm) {
  const Image img = OldLanguage();
  TBytesStream s(img.b + "tail");
  Tfixed_lang_details32 rec;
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
  EXPECT_EQ(Units(rec.new_win_font.fontname, 101), u"Arial");
  EXPECT_EQ(rec.old_win_font.fontsize_old, 10);
  // Bytes above the space, in order, decoded with the record's code page.
  EXPECT_EQ(Units(rec.allowable_middle_letters, 11), u"'\u2019-");
  EXPECT_EQ(Units(rec.nome, 51), u"English");
  EXPECT_EQ(rec.spare_ANSI_lowers[0], 0);  // not carried
  // Converted colours (both zero) become the standard ones.
  const TMyCanvasColourRec standard = BogStandardColours();
  EXPECT_EQ(std::memcmp(rec.cores, &standard, sizeof rec.cores), 0);
}

TEST(LanguageDetails, TextsFollowTheRecordsCodePage) {
  struct Case {
    Word code_page;
    std::string name;
    string expected;
  };
  const Case cases[] = {
      {1252, "Caf\xE9\x92", u"Caf\u00e9\u2019"},
      {1251, "\xD0\xF3\xF1", u"\u0420\u0443\u0441"},  // Cyrillic
      {1253, "\xC5\xEB", u"\u0395\u03bb"},            // Greek
      {0, "\x92", u"\u2019"},                          // none named: the Western page
      {65000, "\x92", u"\u2019"},                      // not an 8-bit page: the Western page
  };
  for (const Case& c : cases) {
    Image img = OldLanguage();
    img.I16(50, static_cast<SmallInt>(c.code_page));
    img.Short(600, static_cast<Byte>(c.name.size()), c.name);
    img.Short(14, static_cast<Byte>(c.name.size()), c.name);
    Tfixed_lang_details_rec_old old;
    std::memcpy(&old, img.b.data(), sizeof old);
    const Tfixed_lang_details32 rec = LangDetNewFromOld(old);
    EXPECT_EQ(Units(rec.nome, 51), c.expected) << c.code_page;
    EXPECT_EQ(Units(rec.new_win_font.fontname, 101), c.expected) << c.code_page;
  }
}

TEST(LanguageDetails, OverlongShortStringsAreCut) {
  Image img = OldLanguage();
  img.Short(600, 255, std::string(31, 'n'));      // the name field holds 31
  img.Short(14, 200, std::string(32, 'f'));       // the font name field holds 32
  Tfixed_lang_details_rec_old old;
  std::memcpy(&old, img.b.data(), sizeof old);
  const Tfixed_lang_details32 rec = LangDetNewFromOld(old);
  EXPECT_EQ(Units(rec.nome, 51), string(31, u'n'));
  EXPECT_EQ(Units(rec.new_win_font.fontname, 101), string(32, u'f'));
}

TEST(LanguageDetails, FirstThirtyTwoBitForm) {
  Image img(1040);
  img.U8(0, 1).U8(1, 1).U8(2, 1).I32(4, 0x0416);
  img.U8(8, 0).U8(9, 12).Short(10, 7, "Tahoma\x92");
  img.U8(43, 1).U8(44, 0).U8(45, 1).I16(46, 1252).I16(48, 437);
  img.Wide(50, u"'-");
  img.Short(72, 3, "abc");
  img.Wide(936, u"Portugu\u00eas");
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
    EXPECT_EQ(rec.old_win_font.fontsize_old, 0);  // not carried
    EXPECT_EQ(rec.spare_ANSI_lowers[0], 0);
  }
}

TEST(LanguageDetails, CurrentFormAndShortReads) {
  Tfixed_lang_details32 cur;
  cur.lcid = 7;
  cur.cores[tct_text] = 1;
  cur.cores[tct_background] = 2;
  std::string bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
  for (const Integer version : {6, 7, 18}) {
    TBytesStream s(bytes);
    Tfixed_lang_details32 rec;
    ASSERT_TRUE(Readfixed_lang_details_rec(s, rec, version));
    EXPECT_EQ(rec.lcid, 7u);
    EXPECT_EQ(rec.cores[tct_text], 1);  // distinct colours stay
  }
  for (const Integer version : {3, 5, 6}) {
    for (std::size_t n : {0, 2, 100, 631}) {
      TBytesStream s(OldLanguage().b.substr(0, n));
      Tfixed_lang_details32 rec;
      EXPECT_FALSE(Readfixed_lang_details_rec(s, rec, version)) << version << " " << n;
    }
  }
}

// ---------------------------------------------------------------------------
// Relationship settings

TEST(RelationshipSettings, OlderFormConverts) {
  Image img(32);
  img.U8(0, 0).U8(1, 2).U8(2, 1).U8(3, 1).U8(4, 0).U8(5, 1).U8(6, 1).I32(12, 5).I32(16, 3).F32(20, 3.5f)
      .F32(24, 0.25f);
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
  for (int i = 0; i < kMutualInfoStatsCount; ++i) EXPECT_EQ(rec.minima[i], i == MI_MI ? 3.5f : -999999.0f) << i;
  EXPECT_EQ(rec.MI_min_texts, 1);
  EXPECT_EQ(rec.spare_stop, 0);

  const TMutual_info_settings_old back = TMutual_info_settingsOldFrom32(rec);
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
  EXPECT_EQ(s.Position(), 180);
  EXPECT_EQ(rec.MI_span, 9);
  EXPECT_EQ(rec.MI_min_texts, 4);
  TBytesStream shorter(bytes.substr(0, 100));
  EXPECT_FALSE(TMutual_info_settings32FromStream(shorter, rec));
  TBytesStream tiny(bytes.substr(0, 31));
  EXPECT_FALSE(TMutual_info_settings32FromStream(tiny, rec));
}

// ---------------------------------------------------------------------------
// Column headings

Image OldHeading() {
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
    for (int i = 0; i < 10; ++i) EXPECT_EQ(h.column_data[i], form != 0 && i < 5 ? 10 * (i + 1) : 0) << i;
    EXPECT_EQ(h.span, 101);
    EXPECT_TRUE(h.hint.empty());
    EXPECT_TRUE(h.heading.empty());
  }
}

TEST(OldHeadings, OkOnlyWhenFullyRead) {
  for (const Integer form : {0, 1}) {
    for (std::size_t n : {0, 1, 39, form == 0 ? 39 : 59}) {
      TBytesStream s(OldHeading().b.substr(0, n));
      bool ok = true;
      const TGrid_head32 h = ReadOldGridHeadings(s, form, ok);
      EXPECT_FALSE(ok) << form << " " << n;
      EXPECT_EQ(h.alignment, 0);
      EXPECT_EQ(h.span, 0);
      EXPECT_EQ(h.localization_number, 0);
    }
  }
}

}  // namespace
}  // namespace cv
