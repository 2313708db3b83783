#include "text/string_lists/locale_utilities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/nls.h"
#include "platform/utf.h"
#include "text/lcid_consts.h"
#include "text/string_lists/language_utils.h"

namespace cv {
namespace {

TEST(Locale, Languages) {
  EXPECT_TRUE(LanguageRequiresUnicode(LCID_JAPANESE));
  EXPECT_FALSE(LanguageRequiresUnicode(LCID_ENGLISH_US));
  EXPECT_FALSE(LanguageHasCombiningCharacters(LCID_ENGLISH_US));
  EXPECT_TRUE(LanguageHasCombiningCharacters(LCID_THAI));
  EXPECT_FALSE(LanguageHasCombiningCharacters(0x70));
}

// Locales Windows serves with no ANSI code page can only be handled as
// Unicode too; an LCID nobody knows cannot.
TEST(Locale, RequiresUnicodeWithoutAnsiCodePage) {
  for (LCID lcid : {LCID_HINDI, LCID_TAMIL, LCID_GEORGIAN, LCID(0x042B) /* Armenian */, LCID_DIVEHI, LCID_SYRIAC})
    EXPECT_TRUE(LanguageRequiresUnicode(lcid)) << std::hex << lcid;
  for (LCID lcid : {LCID_GERMAN_GERMANY, LCID_RUSSIAN, LCID_GREEK, LCID_TURKISH, LCID(0x7777), LCID(0x03FF)})
    EXPECT_FALSE(LanguageRequiresUnicode(lcid)) << std::hex << lcid;
  // The rule follows the code page wherever the table names a locale.
  for (const auto& e : LCIDTable())
    if (WindowsCodepageFromLCID(e.lcid) == 0) {
      EXPECT_TRUE(LanguageRequiresUnicode(e.lcid)) << e.tag;
    }
}

TEST(Locale, LanguageNames) {
  EXPECT_EQ(ShortenedSysLanguageName(u"English"), u"English");
  EXPECT_EQ(ShortenedSysLanguageName(u"English (United Kingdom)"), u"English");
  EXPECT_EQ(SysLanguageVariantName(u"English (United Kingdom)"), u"United Kingdom");
  EXPECT_EQ(SysLanguageVariantName(u"Chinese (Traditional, Taiwan)"), u"Traditional, Taiwan");
  EXPECT_EQ(SysLanguageVariantName(u"English"), u"English");
  EXPECT_EQ(SysLanguageVariantName(u" (x) "), u"x");
  SetUserDefaultLCID(LCID_ENGLISH_US);
  EXPECT_EQ(LocalLanguageNameFromLCID(LCID_ENGLISH_UK), u"English (United Kingdom)");
  EXPECT_EQ(ShortenedSysLanguageName(LocalLanguageNameFromLCID(LCID_ENGLISH_UK)), u"English");
  EXPECT_EQ(SysLanguageVariantName(LocalLanguageNameFromLCID(LCID_ENGLISH_UK)), u"United Kingdom");
  SetUserDefaultLCID(0);
}

TEST(Locale, UnknownLocale) {
  EXPECT_EQ(CurrencyFromLCID(0x7777), u"");
  EXPECT_EQ(CountryFromLCID(0x7777), u"");
  EXPECT_EQ(DOSCodepageFromLCID(0x7777), 0);
  EXPECT_EQ(WindowsCodepageFromLCID(0x7777), 0);
}

TEST(Locale, Varieties) {
  const LCID lcids[] = {LCID_ENGLISH_US, LCID_GERMAN_GERMANY, LCID_ENGLISH_UK, 0x0C09, 0x1009, LCID_ENGLISH_US};
  const auto list = LCIDSubVarieties(LCID_ENGLISH_UK, lcids);
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ((*list)[0], u"Australia");
  EXPECT_EQ((*list)[3], u"United States");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list->Objects(3)), LCID_ENGLISH_US);
  const string currencies = LCIDAllCurrencyString(LCID_ENGLISH_UK, lcids);
  EXPECT_EQ(currencies, u"$,\u00A3");  // "$" once for the three dollars
}

// Names (English and, with an English interface, local), countries,
// currencies and code pages against GetLocaleInfoW under Wine
// (tests/lists/fixtures/locale_oracle.txt): every item of every LCID agrees
// except the few below.
//   081A, 0C1A  Serbian (Latin / Cyrillic, Serbia and Montenegro): Wine knows
//               no such locales and answers nothing; Windows and ICU do.
//   045E, 0465, 0843 currency: Windows writes the birr, the rufiyaa and the
//               Uzbek som in another script than the locale's CLDR symbol.
TEST(Locale, AgreesWithGetLocaleInfoUnderWine) {
  SetUserDefaultLCID(LCID_ENGLISH_US);  // local names in English, as the probe ran
  std::ifstream in(std::string(CV_SOURCE_DIR_VALUE) + "/tests/lists/fixtures/locale_oracle.txt");
  std::string line;
  int checked = 0;
  std::vector<std::string> misses;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    const LCID lcid = std::stoul(line.substr(0, t1), nullptr, 16);
    const Cardinal item = std::stoul(line.substr(t1 + 1, t2 - t1 - 1));
    const std::string want = line.substr(t2 + 1);
    if (lcid == 0x081A || lcid == 0x0C1A) continue;
    if (item == 20 && (lcid == 0x045E || lcid == 0x0465 || lcid == 0x0843)) continue;
    std::string got;
    switch (item) {
      case 11: got = std::to_string(DOSCodepageFromLCID(lcid)); break;
      case 4100: got = std::to_string(WindowsCodepageFromLCID(lcid)); break;
      case 4097: got = Utf16ToUtf8(EnglishLanguageNameFromLCID(lcid)); break;
      case 4098: got = Utf16ToUtf8(CountryFromLCID(lcid)); break;
      case 20: got = Utf16ToUtf8(CurrencyFromLCID(lcid)); break;
      case 2: got = Utf16ToUtf8(LocalLanguageNameFromLCID(lcid)); break;
      default: continue;
    }
    ++checked;
    if (got != want) misses.push_back(line.substr(0, t2) + " want [" + want + "] got [" + got + "]");
  }
  SetUserDefaultLCID(0);
  EXPECT_GT(checked, 900);
  EXPECT_TRUE(misses.empty()) << misses.size() << " differences, the first: " << misses.front();
}

TEST(HitColours, Schemes) {
  const auto seven = SearchFoundColoursFromNumber(7);
  const auto two = SearchFoundColoursFromNumber(2);
  EXPECT_EQ(std::vector<TColor>(seven.colours, seven.colours + 4), std::vector<TColor>(two.colours, two.colours + 4));
  EXPECT_EQ(two[tct_text], 0xFFFFFF);
  EXPECT_EQ(two[tct_background], 0x800080);
  EXPECT_EQ(two[tct_selected_text], 0xFFFFFF);
  EXPECT_EQ(two[tct_selected_background], 0x800080);
  const auto zero = SearchFoundColoursFromNumber(0);
  EXPECT_EQ(zero[tct_selected_text], 0x006400);
  EXPECT_EQ(zero[tct_selected_background], 0xFFFFFF);
  // A negative number takes the last row, white on navy, swapped.
  for (const Integer n : {-1, -3, -5, -2147483647 - 1}) {
    const auto negative = SearchFoundColoursFromNumber(n);
    EXPECT_EQ(negative[tct_text], 0xFFFFFF) << n;
    EXPECT_EQ(negative[tct_background], 0x800000) << n;
    EXPECT_EQ(negative[tct_selected_text], 0x800000) << n;
    EXPECT_EQ(negative[tct_selected_background], 0xFFFFFF) << n;
  }
  EXPECT_EQ(TextColourFromNumber(5), TextColourFromNumber(0));
  EXPECT_EQ(TextColourFromNumber(0), 0);
  EXPECT_EQ(TextColourFromNumber(-1), 0);  // row 0, the base text colour
  EXPECT_EQ(TextColourFromNumber(-7), 0);
  EXPECT_EQ(TextColourFromNumber(1), 0xFF0000);
  EXPECT_EQ(TextColourFromNumber(4), 0xD30094);
  const auto rec = SearchFoundColoursAndFontStyleFromNumber(3);
  EXPECT_EQ(rec.colourset[tct_background], 0x000080);
  EXPECT_EQ(rec.default_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(rec.highlight_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(rec.reserved[0], 0);
}

}  // namespace
}  // namespace cv
