// The bar's caption format: only float items with the value and Max, checked
// before anything is formatted.
#include <gtest/gtest.h>

#include <string>

#include "platform/sysutils.h"
#include "progress/progress_format.h"

namespace cv {
namespace {

// Each case goes through both the checker and the formatter with the value 50 and Max 100, and the
// two must agree on whether the format is accepted; a refused format must also leave the output
// empty.
TEST(ProgressFormat, AcceptsFloatItemsOnly) {
  // Invariant settings use "." as the decimal point, which the expected texts such as "50.00" and
  // "50.0 / 100.0" depend on.
  const TFormatSettings fs = InvariantFormatSettings();
  struct Case {
    const char16_t* format;
    bool ok;
    const char16_t* text;  // with the value 50 and Max 100
  };
  // A null expected text means only acceptance is checked, as for "%64f" and "%.18f", whose full
  // output is not compared.
  const Case cases[] = {
      {u"", true, u""},
      {u"done", true, u"done"},
      {u"%f", true, u"50.00"},
      {u"%.0f%%", true, u"50%"},
      {u"%.1f / %.1f", true, u"50.0 / 100.0"},
      {u"%1:.0f %0:.0f", true, u"100 50"},
      {u"%0:.0f %0:.0f %1:.0f", true, u"50 50 100"},
      {u"%g of %g", true, u"50 of 100"},
      {u"%n", true, u"50.00"},
      {u"%M", true, u"$50.00"},
      {u"%.2e", true, u"5.0E+001"},
      {u"[%-6.1f]", true, u"[50.0  ]"},
      {u"[%6.1f]", true, u"[  50.0]"},
      {u"%64f", true, nullptr},
      {u"%.18f", true, nullptr},
      // Refused: anything but a float item, a missing argument, a width
      // taken from the arguments, limits passed, a cut item.
      {u"%d", false, nullptr},
      {u"%u", false, nullptr},
      {u"%x", false, nullptr},
      {u"%s", false, nullptr},
      {u"%p", false, nullptr},
      {u"%c", false, nullptr},
      {u"%n%n%n", false, nullptr},
      {u"%2:f", false, nullptr},
      {u"%1:f %f", false, nullptr},
      {u"%*f", false, nullptr},
      {u"%.*f", false, nullptr},
      {u"%65f", false, nullptr},
      {u"%1000000000000f", false, nullptr},
      {u"%.19f", false, nullptr},
      {u"%.123f", false, nullptr},
      {u"50%", false, nullptr},
      {u"%-", false, nullptr},
      {u"%5-f", false, nullptr},
      {u"%1:", false, nullptr},
  };
  for (const Case& c : cases) {
    // The format's length is streamed as the trace because a char16_t string does not print
    // readably in a gtest message.
    EXPECT_EQ(IsValidProgressFormat(c.format), c.ok) << std::u16string_view(c.format).size();
    // The output starts as "x", so a refused format has to clear it rather than leave it as it
    // was.
    string out = u"x";
    EXPECT_EQ(FormatProgressText(c.format, 50, 100, fs, out), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(out.empty());
    } else if (c.text != nullptr) {
      EXPECT_EQ(out, string(c.text));
    }
  }
}

TEST(ProgressFormat, LengthIsBounded) {
  const TFormatSettings fs = InvariantFormatSettings();
  // The limit is inclusive: exactly kMaxProgressFormatLength units pass, and one more fails.
  string at_limit(kMaxProgressFormatLength, u'a');
  EXPECT_TRUE(IsValidProgressFormat(at_limit));
  at_limit.push_back(u'a');
  EXPECT_FALSE(IsValidProgressFormat(at_limit));
  // The widest accepted format stays small.
  string wide;
  while (wide.size() + 9 <= kMaxProgressFormatLength) wide += u"%0:64.18f";
  // Each "%0:64.18f" item is 9 units and uses the widest width and longest precision the formatter
  // accepts, and 1e30 gives many integer digits; the output of the longest such format must still
  // stay under 4096 units.
  string out;
  ASSERT_TRUE(FormatProgressText(wide, 1e30, 1e30, fs, out));
  EXPECT_LT(out.size(), 4096u);
}

TEST(ProgressFormat, UsesTheGivenSeparators) {
  TFormatSettings fs = InvariantFormatSettings();
  // With the separators swapped, "%n" groups thousands with "." and uses "," for decimals, so
  // 1234.5 with one decimal becomes "1.234,5" and 20000 with none becomes "20.000".
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  string out;
  ASSERT_TRUE(FormatProgressText(u"%.1n / %.0n", 1234.5, 20000, fs, out));
  EXPECT_EQ(out, u"1.234,5 / 20.000");
}

}  // namespace
}  // namespace cv
