/*
 * Fills and converts the print settings held in a TCVPrinter_rec. This covers unit names, margin
 * conversions between inches, centimetres and printer dots, the printable area in dots and
 * millimetres worked out from the margins, fixed-size header and footer texts, and the
 * printer-to-screen ratio. Arithmetic goes through SafeRound, SafeDiff and NotNegative, so results
 * are clamped to the Integer range instead of overflowing. SetPrinterSizesToMargins reads
 * DotsPerInch, print_area_in_print_dots and print_area_MM, so those must be filled before it is
 * called.
 */
#include "messages/print_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "messages/message_texts.h"
#include "platform/sysutils.h"
#include "services/wingenok.h"

namespace cv {

namespace {

// round(x) within the Integer range; 0 for a value that is not a number.
Integer SafeRound(double x) {
  // NaN gives 0; infinities fall into the clamps below.
  if (std::isnan(x)) return 0;
  const double r = std::round(x);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<Integer>(r);
}

Integer SafeDiff(Integer a, Integer b) {
  // The subtraction is done in Int64 so that, for example, a + 2147483647 minus a negative value
  // clamps instead of wrapping.
  const Int64 d = static_cast<Int64>(a) - b;
  if (d > 2147483647) return 2147483647;
  if (d < -2147483648LL) return -2147483647 - 1;
  return static_cast<Integer>(d);
}

Integer NotNegative(Int64 v) { return v < 0 ? 0 : v > 2147483647 ? 2147483647 : static_cast<Integer>(v); }

// Copies at most 80 units and leaves the 81st as the zero terminator. A high surrogate at index 79
// is dropped when its partner would be cut off.
void SetFixed81(char16_t (&dst)[81], const string& s) {
  std::memset(dst, 0, sizeof dst);
  std::size_t n = s.size() < 80 ? s.size() : 80;
  if (n == 80 && s.size() > 80 && s[79] >= 0xD800 && s[79] <= 0xDBFF) --n;
  std::memcpy(dst, s.data(), n * sizeof(char16_t));
}

}  // namespace

string OrientationToStr(print_orientation_type o) {
  return MessageText(o == landscape ? MsgTextId::Landscape : MsgTextId::Portrait);
}

string UnitsToStr(TPrint_measurement_units u) {
  switch (u) {
    case pmu_centimetres:
      return MessageText(MsgTextId::Centimetres);
    case pmu_print_dots:
      return MessageText(MsgTextId::Pixels);
    default:
      return MessageText(MsgTextId::Inches);
  }
}

// This is one inch in the chosen units. For print dots the default is also 1.0, not a count of
// dots per inch.
Single DefaultMarginForUnits(TPrint_measurement_units u) { return u == pmu_centimetres ? inch_to_cm : 1.0f; }

Single PrintMarginValue(TPrint_measurement_units u, Single inches, Integer dots_per_inch) {
  switch (u) {
    case pmu_centimetres:
      return inches * inch_to_cm;
    case pmu_print_dots:
      return inches * static_cast<Single>(dots_per_inch);
    default:
      return inches;
  }
}

// Any units other than inches and centimetres take length as dots already. At 300 dpi, a length of
// 2.54 cm gives 300.
Integer PixelWidth(TPrint_measurement_units u, Integer dots_per_inch, Single length) {
  switch (u) {
    case pmu_inches:
      return SafeRound(static_cast<double>(dots_per_inch) * length);
    case pmu_centimetres:
      return SafeRound(static_cast<double>(dots_per_inch) * length / 2.54);
    default:
      return SafeRound(length);
  }
}

void SetPrinterUnitsToDefault(TCVPrinter_rec& rec) {
  // Centimetres are used when UserDefaultMeasurements(0) is true; otherwise inches are used. All
  // four margins get the same default.
  rec.units = UserDefaultMeasurements(0) ? pmu_centimetres : pmu_inches;
  const Single m = DefaultMarginForUnits(static_cast<TPrint_measurement_units>(rec.units));
  rec.LeftMargin = rec.RightMargin = rec.TopMargin = rec.BottomMargin = m;
  rec.monochrome = 0;
  rec.orientation = portrait;
}

string FormattedWithDateStr(const string& s, TDateTime today) {
  static constexpr std::u16string_view kDate = u"<date>";
  const std::size_t at = s.find(kDate);
  if (at == string::npos) return s;
  // Only the first "<date>" is replaced: "Printed <date>" becomes "Printed " followed by the date
  // in dd mmm yyyy form.
  return s.substr(0, at) + FormatDateTime(u"dd mmm yyyy", today) + s.substr(at + kDate.size());
}

string FormattedWithDateStr(const string& s) { return FormattedWithDateStr(s, Date()); }

// Swaps width and height while keeping the top-left corner. Left 0, Top 0, Right 100, Bottom 50
// becomes Right 50, Bottom 100.
void InvertTheRect(TRect32& r) {
  const Int64 w = static_cast<Int64>(r.Right) - r.Left;
  const Int64 h = static_cast<Int64>(r.Bottom) - r.Top;
  r.Right = static_cast<Integer>(std::clamp<Int64>(r.Left + h, -2147483648LL, 2147483647LL));
  r.Bottom = static_cast<Integer>(std::clamp<Int64>(r.Top + w, -2147483648LL, 2147483647LL));
}

void SetOrientation(print_orientation_type o, TCVPrinter_rec& rec) { rec.orientation = o; }
void SetHeaderWanted(bool b, TCVPrinter_rec& rec) { rec.HeaderWanted = b ? 1 : 0; }
void SetFooterWanted(bool b, TCVPrinter_rec& rec) { rec.FooterWanted = b ? 1 : 0; }
void SetHeader(const string& s, TCVPrinter_rec& rec) { SetFixed81(rec.Header, s); }
void SetFooter(const string& s, TCVPrinter_rec& rec) { SetFixed81(rec.Footer, s); }

void SetMargins(Single left, Single top, Single right, Single bottom, TPrint_measurement_units u,
                TCVPrinter_rec& rec) {
  rec.LeftMargin = left;
  rec.TopMargin = top;
  rec.RightMargin = right;
  rec.BottomMargin = bottom;
  rec.units = u;
}

// With any units other than inches or centimetres, both factors stay 1, so the margins are used
// unchanged as dots and as millimetres.
void SetPrinterSizesToMargins(Single left, Single top, Single right, Single bottom, TPrint_measurement_units u,
                              TCVPrinter_rec& rec) {
  // Dots and millimetres per unit of the margins given.
  double d = 1, m = 1;
  switch (u) {
    case pmu_inches:
      d = rec.DotsPerInch;
      m = 25.4;
      break;
    case pmu_centimetres:
      d = rec.DotsPerInch / 2.54;
      m = 10;
      break;
    default:
      break;
  }
  TRect32& dots = rec.print_to_area;
  // At 300 dpi with inches, a 1-inch left margin puts dots.Left at 300 and adds 25 (mm) to
  // print_area_MM.Left.
  dots.Left = SafeRound(left * d);
  dots.Top = SafeRound(top * d);
  // The right and bottom margins are measured inward from the right and bottom edges of the
  // printable area.
  dots.Right = SafeDiff(rec.print_area_in_print_dots.Right, SafeRound(right * d));
  dots.Bottom = SafeDiff(rec.print_area_in_print_dots.Bottom, SafeRound(bottom * d));
  TRect32& mm = rec.print_to_area_MM;
  mm.Left = SafeRound(static_cast<double>(rec.print_area_MM.Left) + static_cast<double>(SafeRound(left * m)));
  mm.Top = SafeRound(static_cast<double>(rec.print_area_MM.Top) + static_cast<double>(SafeRound(top * m)));
  mm.Right = SafeDiff(rec.print_area_MM.Right, SafeRound(right * m));
  mm.Bottom = SafeDiff(rec.print_area_MM.Bottom, SafeRound(bottom * m));
  // Margins wider than the page leave nothing to print on, not a negative page.
  rec.PrinterPrint_to_Width = NotNegative(static_cast<Int64>(dots.Right) - dots.Left);
  rec.PrinterPrint_to_height = NotNegative(static_cast<Int64>(dots.Bottom) - dots.Top);
}

void ComputePtoS_and_StoPRatios(TCVPrinter_rec& rec) {
  // The ratio is 0 when either resolution is zero or negative, so the division is never made by
  // zero.
  rec.PrintToScreenRatio = rec.DotsPerInch > 0 && rec.ScreenPixelsPerPolegada > 0
                               ? static_cast<Single>(static_cast<double>(rec.DotsPerInch) / rec.ScreenPixelsPerPolegada)
                               : 0.0f;
}

// Keeps only the ASCII letters A–Z and a–z. Digits, underscores and non-ASCII letters are dropped,
// and a string with no such letters gives an empty name.
string LegalXMLElementTypeNamefromString(const string& s) {
  string out;
  for (char16_t c : s)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) out += c;
  return out;
}

}  // namespace cv
