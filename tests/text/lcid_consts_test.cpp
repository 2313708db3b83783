// The LCID table against ICU's own LCID mapping: every LCID the table names
// maps, in ICU, to the same language, script and region as the table's tag.
#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <string>

#include "text/lcid_consts.h"

namespace cv {
namespace {

// Language, script and region of an ICU locale ID, with likely subtags
// filled in so that "az_AZ" and "az_Latn_AZ" compare equal.
std::string Maximised(const char* id) {
  char full[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(id, full, sizeof full, &status);
  if (U_FAILURE(status)) return "?";
  char lang[16] = {}, script[16] = {}, region[16] = {};
  uloc_getLanguage(full, lang, sizeof lang, &status);
  uloc_getScript(full, script, sizeof script, &status);
  uloc_getCountry(full, region, sizeof region, &status);
  return std::string(lang) + "-" + script + "-" + region;
}

TEST(LCIDTable, AgreesWithICU) {
  ASSERT_GT(LCIDTable().size(), 150u);
  for (const auto& e : LCIDTable()) {
    char from_lcid[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(e.lcid, from_lcid, sizeof from_lcid, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << std::hex << e.lcid;
    char from_tag[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    status = U_ZERO_ERROR;
    uloc_forLanguageTag(e.tag, from_tag, sizeof from_tag, &parsed, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << e.tag;
    EXPECT_EQ(Maximised(from_lcid), Maximised(from_tag)) << std::hex << e.lcid << " " << e.tag;
    EXPECT_EQ(uloc_getLCID(from_tag), e.lcid) << e.tag;
  }
}

TEST(LCIDTable, LookUp) {
  EXPECT_STREQ(LCIDTag(LCID_ENGLISH_UK), "en-GB");
  EXPECT_STREQ(LCIDTag(LCID_JAPANESE), "ja-JP");
  EXPECT_STREQ(LCIDTag(0x540A), "es-US");  // the last entry
  EXPECT_EQ(LCIDTag(0x0000), nullptr);
  EXPECT_EQ(LCIDTag(0x0400), nullptr);
  EXPECT_EQ(LCIDTag(0xFFFF), nullptr);
}

}  // namespace
}  // namespace cv
