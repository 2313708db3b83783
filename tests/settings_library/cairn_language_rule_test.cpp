// The settings library sets Language_Requires_Unicode by the same rule as the
// runtime's LanguageRequiresUnicode (core/language_rules.h), locales without
// an ANSI code page included.
#include <gtest/gtest.h>

#include "cairn_test_support.h"
#include "core/language_rules.h"
#include "settings_library/cairn7.h"

namespace {

using namespace cv;

class CairnLanguageRule : public cvtest::RegionTest {};

TEST_F(CairnLanguageRule, LanguageRequiresUnicodeFollowsTheRuntimeRule) {
  const LCID lcids[] = {0x0409, 0x0411, 0x0439 /* Hindi */, 0x0449 /* Tamil */, 0x0437 /* Georgian */,
                        0x0407, 0x0419, 0x0465 /* Divehi */, 0x7777};
  for (LCID lcid : lcids) {
    TTextsett_rec32 ts;
    GetTextSettings(&ts);
    ts.language_info.lcid = lcid;
    SetTextSettings(&ts);
    GetTextSettings(&ts);
    EXPECT_EQ(ts.Language_Requires_Unicode, LanguageRequiresUnicode(lcid) ? 1 : 0) << std::hex << lcid;
    Tfixed_lang_details32 details = ts.language_info;
    details.lcid = lcid == 0x0409 ? 0x0439 : 0x0409;
    SetLangDetails(&details);
    GetTextSettings(&ts);
    EXPECT_EQ(ts.Language_Requires_Unicode, LanguageRequiresUnicode(details.lcid) ? 1 : 0) << std::hex << lcid;
  }
  EXPECT_TRUE(LanguageRequiresUnicode(0x0439));
  EXPECT_FALSE(LanguageRequiresUnicode(0x0409));
}

}  // namespace
