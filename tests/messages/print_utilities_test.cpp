/*
 * Checks the print helpers against worked numbers: unit names and default margins, length-to-dot
 * conversion with saturation and NaN handling, applying margins to a letter-size page record,
 * print-to-screen ratios, and small string and rectangle routines. Each test builds its own
 * TCVPrinter_rec, so no state is shared between tests; Page supplies a 600 dpi page whose expected
 * areas are traced inline.
 */
#include "messages/print_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sysutils.h"

namespace cv {
namespace {

// Header and Footer are fixed char16_t buffers, so the text ends at the first zero or after n
// units, whichever comes first.
string Fixed(const char16_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return string(p, len);
}

TEST(PrintUnits, NamesAndDefaults) {
  EXPECT_EQ(OrientationToStr(portrait), u"portrait");
  EXPECT_EQ(OrientationToStr(landscape), u"landscape");
  EXPECT_EQ(UnitsToStr(pmu_inches), u"inches");
  EXPECT_EQ(UnitsToStr(pmu_centimetres), u"centimetres");
  EXPECT_EQ(UnitsToStr(pmu_print_dots), u"pixels");
  EXPECT_FLOAT_EQ(DefaultMarginForUnits(pmu_centimetres), 2.54f);
  EXPECT_FLOAT_EQ(DefaultMarginForUnits(pmu_inches), 1.0f);
  EXPECT_FLOAT_EQ(DefaultMarginForUnits(pmu_print_dots), 1.0f);
}

// Each row gives a length in its units and the dots expected at that dpi, for example 0.5 inch ×
// 600 dpi = 300, while print-dot lengths are truncated (17.4 gives 17).
TEST(PrintUnits, Conversions) {
  struct Case {
    TPrint_measurement_units u;
    Integer dpi;
    Single length;
    Integer dots;
  };
  const Case cases[] = {
      {pmu_centimetres, 600, 2.54f, 600},
      {pmu_inches, 600, 0.5f, 300},
      {pmu_print_dots, 600, 17.4f, 17},
      {pmu_inches, 0, 3.0f, 0},
      {pmu_centimetres, 0, 3.0f, 0},
      {pmu_inches, 600, 1e30f, 2147483647},          // kept within the range
      {pmu_inches, 600, -1e30f, -2147483647 - 1},
      {pmu_print_dots, 600, std::numeric_limits<Single>::quiet_NaN(), 0},
  };
  // A zero dpi yields zero, out-of-range results clamp to the Integer limits, and NaN maps to
  // zero.
  for (const Case& c : cases) EXPECT_EQ(PixelWidth(c.u, c.dpi, c.length), c.dots) << c.u << " " << c.length;
  // The margin value is taken in inches, so 1.0 becomes 2.54 centimetres and 0.5 at 300 dpi
  // becomes 150 dots.
  EXPECT_FLOAT_EQ(PrintMarginValue(pmu_inches, 1.5f, 300), 1.5f);
  EXPECT_FLOAT_EQ(PrintMarginValue(pmu_centimetres, 1.0f, 300), 2.54f);
  EXPECT_FLOAT_EQ(PrintMarginValue(pmu_print_dots, 0.5f, 300), 150.0f);
}

// The millimetre area is the same page rounded to whole millimetres.
TCVPrinter_rec Page(Integer dpi) {
  TCVPrinter_rec rec;
  rec.DotsPerInch = dpi;
  rec.print_area_in_print_dots = {0, 0, 5100, 6600};  // 8.5 x 11 inches at 600 dpi
  rec.print_area_MM = {0, 0, 216, 279};
  return rec;
}

// A one-inch margin at 600 dpi removes 600 dots per side: 5100 - 1200 = 3900 wide and 6600 - 1200
// = 5400 high.
TEST(PrintableAreas, MarginsInTheirOwnUnits) {
  struct Case {
    TPrint_measurement_units u;
    Single margin;
  };
  // One inch all round, whatever the record's own units say.
  const Case cases[] = {{pmu_inches, 1.0f}, {pmu_centimetres, 2.54f}, {pmu_print_dots, 600.0f}};
  for (const Case& c : cases) {
    // Varying the record's stored units shows that only the units passed in govern the conversion.
    for (Byte record_units : {pmu_inches, pmu_centimetres, pmu_print_dots}) {
      TCVPrinter_rec rec = Page(600);
      rec.units = record_units;
      SetPrinterSizesToMargins(c.margin, c.margin, c.margin, c.margin, c.u, rec);
      EXPECT_EQ(rec.print_to_area.Left, 600) << c.u;
      EXPECT_EQ(rec.print_to_area.Top, 600);
      EXPECT_EQ(rec.print_to_area.Right, 4500);
      EXPECT_EQ(rec.print_to_area.Bottom, 6000);
      EXPECT_EQ(rec.PrinterPrint_to_Width, 3900);
      EXPECT_EQ(rec.PrinterPrint_to_height, 5400);
      if (c.u != pmu_print_dots) {
        // 25.4 mm truncates to 25, and the millimetre checks are skipped for print-dot margins.
        EXPECT_EQ(rec.print_to_area_MM.Left, 25);
        EXPECT_EQ(rec.print_to_area_MM.Right, 216 - 25);
        EXPECT_EQ(rec.print_to_area_MM.Bottom, 279 - 25);
      }
      EXPECT_EQ(rec.units, record_units);  // only SetMargins stores a unit
    }
  }
}

TEST(PrintableAreas, NeverNegativeNeverDividing) {
  TCVPrinter_rec rec = Page(600);
  // Five plus six inches exceeds the 8.5-inch width, so the printable size clamps at zero rather
  // than going negative.
  SetPrinterSizesToMargins(5, 6, 5, 6, pmu_inches, rec);  // wider than the page
  EXPECT_EQ(rec.PrinterPrint_to_Width, 0);
  EXPECT_EQ(rec.PrinterPrint_to_height, 0);
  SetPrinterSizesToMargins(1e30f, 1e30f, 1e30f, 1e30f, pmu_inches, rec);
  EXPECT_EQ(rec.PrinterPrint_to_Width, 0);
  EXPECT_GE(rec.PrinterPrint_to_height, 0);
  // Hugely negative margins saturate; nothing overflows (UBSan halts on it).
  SetPrinterSizesToMargins(-1e30f, -1e30f, -1e30f, -1e30f, pmu_inches, rec);
  EXPECT_GE(rec.PrinterPrint_to_Width, 0);
  EXPECT_EQ(rec.print_to_area_MM.Left, -2147483647 - 1);

  // With zero dpi the margins convert to zero dots, leaving the full page width.
  TCVPrinter_rec none = Page(0);
  SetPrinterSizesToMargins(1, 1, 1, 1, pmu_centimetres, none);
  EXPECT_EQ(none.print_to_area.Left, 0);
  EXPECT_EQ(none.PrinterPrint_to_Width, 5100);

  struct Case {
    Integer dpi, screen;
    Single ratio;
  };
  // The ratio is 600 / 96 = 6.25; a zero or negative resolution on either side gives 0 instead of
  // a division result.
  const Case cases[] = {{600, 96, 6.25f}, {600, 0, 0.0f}, {0, 96, 0.0f}, {600, -96, 0.0f}};
  for (const Case& c : cases) {
    TCVPrinter_rec r;
    r.DotsPerInch = c.dpi;
    r.ScreenPixelsPerPolegada = c.screen;
    ComputePtoS_and_StoPRatios(r);
    EXPECT_FLOAT_EQ(r.PrintToScreenRatio, c.ratio);
    EXPECT_TRUE(std::isfinite(r.PrintToScreenRatio));
  }
}

TEST(PrintSettings, DefaultsHeadersAndSmallRoutines) {
  TCVPrinter_rec rec;
  rec.monochrome = 1;
  rec.orientation = landscape;
  SetPrinterUnitsToDefault(rec);
  EXPECT_TRUE(rec.units == pmu_centimetres || rec.units == pmu_inches);
  EXPECT_FLOAT_EQ(rec.LeftMargin, DefaultMarginForUnits(static_cast<TPrint_measurement_units>(rec.units)));
  EXPECT_EQ(rec.monochrome, 0);
  EXPECT_EQ(rec.orientation, portrait);

  // Text longer than 80 units is cut to 80.
  SetHeader(string(100, u'h'), rec);
  EXPECT_EQ(Fixed(rec.Header, 81), string(80, u'h'));
  SetFooter(string(79, u'f') + u"\U0001F600", rec);  // the pair would be split: both go
  EXPECT_EQ(Fixed(rec.Footer, 81), string(79, u'f'));
  SetFooter(u"", rec);
  EXPECT_EQ(Fixed(rec.Footer, 81), u"");
  SetMargins(1, 2, 3, 4, pmu_centimetres, rec);
  EXPECT_EQ(rec.units, pmu_centimetres);
  EXPECT_FLOAT_EQ(rec.BottomMargin, 4);

  const TDateTime day = EncodeDate(2024, 3, 5);
  EXPECT_EQ(FormattedWithDateStr(u"Printed <date> and <date>", day), u"Printed 05 Mar 2024 and <date>");
  EXPECT_EQ(FormattedWithDateStr(u"no date", day), u"no date");

  TRect32 r{10, 20, 110, 70};
  // The width and height are swapped about the top-left corner: width 100 and height 50 give Right
  // 10 + 50 = 60 and Bottom 20 + 100 = 120.
  InvertTheRect(r);
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Top, 20);
  EXPECT_EQ(r.Right, 60);
  EXPECT_EQ(r.Bottom, 120);

  // Spaces, digits and punctuation are dropped, and here the accented letter is dropped too, which
  // leaves an empty name.
  EXPECT_EQ(LegalXMLElementTypeNamefromString(u"Word list 2 (freq)"), u"Wordlistfreq");
  EXPECT_EQ(LegalXMLElementTypeNamefromString(u"12 \u00e9 34"), u"");
}

}  // namespace
}  // namespace cv
