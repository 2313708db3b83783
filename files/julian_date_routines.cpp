/*
 * Converts between calendar records, TDateTime values and shifted Julian values, and builds
 * time-line labels and period counts from them. DaysFromCivil and CivilFromDays map a proleptic
 * Gregorian date to a day count from 1970-01-01 and back. Adding kJulianOfUnixDay0 to that count
 * gives the Julian date of the day's midnight. ShiftedOf adds kShiftYears before converting, and
 * DateOfJulian takes years off after converting back, so every shifted conversion passes through
 * this pair. Labels come from FormatLabel with the user's format settings, and periods rest on
 * FloorDiv for multi-year bases and on SpanIn for the others.
 */
#include "files/julian_date_routines.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "services/wingenok.h"
#include "platform/sysutils.h"

namespace cv {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (the
// era-based algorithms: exact for every year representable in 64 bits).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the end of its year: (2000, 2, 29) is worked as day 365 of year 1999.
  y -= m <= 2;
  // Floor division for negative years: y = -1 gives (-1 - 399) / 400 = -1, so yoe below is 399 and
  // never negative.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: March gives 0, and January gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  // Day within the 400-year era, 0..146096; 146097 is the number of days in 400 Gregorian years.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the origin from 0000-03-01 to 1970-01-01: (1970, 1, 1) gives era 4, doe 135080
  // and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // Moves the origin back to 0000-03-01, so day 0 becomes 719468.
  z += 719468;
  // Floor division again, so days before 0000-03-01 fall in era -1 with a non-negative doe.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Removes the leap days of the era before dividing by 365, which keeps yoe in 0..399 even on the
  // last day of a 400-year era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index counted from March (0) to February (11); the inverse of the formula in
  // DaysFromCivil.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February return to the calendar year that follows the March-based one.
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Julian date of 1970-01-01 at midnight.
constexpr double kJulianOfUnixDay0 = 2440587.5;

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

Integer Clamp(Integer v, Integer lo, Integer hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Only the ranges are clamped, not the month's length, so (2001, 2, 31) keeps day 31 and callers
// must still test that the day exists.
TYearMonthDay Clamped(const TYearMonthDay& ymd) {
  return {ymd.year, Clamp(ymd.month, 1, 12), Clamp(ymd.day, 1, 31)};
}

// Gives midnight of the day, so the result always ends in .5: 1970-01-01 gives 2440587.5.
double JulianOf(const TYearMonthDay& ymd) {
  return static_cast<double>(DaysFromCivil(ymd.year, static_cast<unsigned>(ymd.month),
                                           static_cast<unsigned>(ymd.day))) +
         kJulianOfUnixDay0;
}

// The calendar date of a Julian value (the day that holds it), with
// `years_back` taken off its year; false when it is not a finite number or
// the year that results lies outside the accepted years.
bool DateOfJulian(double j, Integer years_back, TYearMonthDay& out) {
  if (!std::isfinite(j)) return false;
  // Floor picks the day that holds j: 2440588.4 gives 0.9, which floors to day 0 (1970-01-01), and
  // 2440587.4 gives -0.1, which floors to day -1 (1969-12-31).
  const double days = std::floor(j - kJulianOfUnixDay0);
  // Well beyond the accepted years (shifted or not) on both sides, so the
  // cast is safe.
  if (days < -8.0e6 || days > 8.0e6) return false;
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(static_cast<std::int64_t>(days), y, m, d);
  // years_back is kShiftYears when a shifted value is read back and 0 for a plain Julian date.
  y -= years_back;
  if (y < kMinYear || y > kMaxYear) return false;
  out = {static_cast<Integer>(y), static_cast<Integer>(m), static_cast<Integer>(d)};
  return true;
}

// The shifted value of a record: the Julian date of the same month and day
// kShiftYears later, with the shifted year's calendar deciding whether the
// day exists (see the header).  The stored values of the suite's files were
// made this way.
double ShiftedOf(const TYearMonthDay& ymd) {
  // The record's own year is checked before the shift, so the shifted year lies in kMinYear +
  // 4500..kMaxYear + 4500.
  if (ymd.year < kMinYear || ymd.year > kMaxYear) return 0.0;
  const TYearMonthDay shifted{ymd.year + kShiftYears, ymd.month, ymd.day};
  // Only the shifted year's calendar is asked: (1900, 2, 29) passes because 6400 is a leap year,
  // even though 1900 is not.
  if (shifted.day < 1 || shifted.day > DaysInAMonth(shifted.year, shifted.month)) return 0.0;
  return JulianOf(shifted);
}

string Digits(Int64 v, int min_digits) {
  // The sign is taken off before padding and put back after it, so (-5, 2) gives "-05" and not
  // "0-5".
  string s = IntToStr(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < min_digits) s.insert(0, min_digits - s.size(), u'0');
  if (v < 0) s.insert(0, 1, u'-');
  return s;
}

// The few pictures of the time lines, formatted with the user's settings:
// yyyy yy mmm dd d hh h nn, '/' the date separator, ':' the time separator;
// other characters are copied.  The time of day is always midnight.
string FormatLabel(std::u16string_view picture, const TYearMonthDay& ymd) {
  // Month names and separators are read from the user's default settings each time, so the same
  // picture can give different text for different users.
  const TFormatSettings& fs = UserDefaultFormatSettings;
  string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    std::size_t run = 1;
    while (i + run < picture.size() && (picture[i + run] | 0x20) == (c | 0x20)) ++run;
    switch (c | 0x20) {
      case u'y':
        // Three or more y's print the full year padded to four digits, while one or two print the
        // last two digits with the sign kept: -44 gives "-44" and 2024 gives "24".
        if (run >= 3) {
          out += Digits(ymd.year, 4);
        } else {
          const Integer two = std::abs(ymd.year) % 100;
          out += Digits(ymd.year < 0 ? -two : two, 2);
        }
        break;
      case u'm':
        // mmm and longer use the short month name, while m and mm print the number padded to the
        // run's length, so mm gives "03".
        if (run >= 3)
          out += fs.ShortMonthNames[static_cast<std::size_t>(ymd.month - 1)];
        else
          out += Digits(ymd.month, static_cast<int>(run));
        break;
      case u'd':
        out += Digits(ymd.day, run >= 2 ? 2 : 1);
        break;
      case u'h':
      case u'n':
        // Hours and minutes always print zeros, because labels are only made for midnight.
        out += run >= 2 ? u"00" : u"0";
        break;
      case u'/':
        out.append(run, fs.DateSeparator);
        break;
      case u':':
        out.append(run, fs.TimeSeparator);
        break;
      default:
        // Unknown characters are copied as they stand, with their whole run.
        out.append(picture.substr(i, run));
        break;
    }
    i += run;
  }
  return out;
}

// Rounds towards minus infinity: -44 / 10 gives q = -4 and remainder -4, and since the signs
// differ q becomes -5.
Int64 FloorDiv(Int64 a, Int64 b) {
  Int64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// 0 marks a basis that is not a span of whole years, and callers use that as their test for taking
// the other path.
Integer PeriodLengthInYears(TTimeLinePlotbase basis) {
  switch (basis) {
    case tlpb_millennia: return 1000;
    case tlpb_centuries: return 100;
    case tlpb_decades: return 10;
    default: return 0;
  }
}

constexpr double kApproxDaysPerYear = 365.25;
// 365.25 / 12: the mean month of the mean year.
constexpr double kApproxDaysPerMonth = 30.4375;

// The span of a to b in periods of years, months, weeks or days; false when
// either day does not exist.
bool SpanIn(const TYearMonthDay& a, const TYearMonthDay& b, TTimeLinePlotbase basis, double& span) {
  // Shifted values are used, so two days compare on the same scale, and 0 signals a day that does
  // not exist.
  const double ja = YearMonthDayToJulianAddingConst(a);
  const double jb = YearMonthDayToJulianAddingConst(b);
  if (ja == 0 || jb == 0) return false;
  // The absolute distance is used, so the order of a and b does not change the span.
  const double days = std::fabs(jb - ja);
  switch (basis) {
    case tlpb_years: span = days / kApproxDaysPerYear; return true;
    case tlpb_months: span = days / kApproxDaysPerMonth; return true;
    case tlpb_weeks: span = 4.0 * (days / kApproxDaysPerMonth); return true;
    case tlpb_days: span = days; return true;
    default: return false;
  }
}

// Integer value of a one- or two-letter picture field; false when not a
// plain run of decimal digits.
bool FieldNumber(std::u16string_view s, Integer& v) {
  if (s.empty()) return false;
  // v is reset on entry, and a false result can leave a partly built value in it.
  v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  return true;
}

}  // namespace

Integer DaysInAMonth(Integer year, Integer month) {
  static constexpr Integer kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // February takes its length from the leap rule; the other months come from the table.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool YearMonthDayExists(const TYearMonthDay& ymd) {
  return ymd.year >= kMinYear && ymd.year <= kMaxYear && ymd.day >= 1 &&
         ymd.day <= DaysInAMonth(ymd.year, ymd.month);
}

// The unknown date is (kUnknownYear, 1, 1); IsUnknownDate tests all three fields, so another day
// of year -4001 is an ordinary date.
void ClearAYearMonthDayRec(TYearMonthDay& ymd) { ymd = {kUnknownYear, 1, 1}; }

TYearMonthDay AClearYearMonthDayRec() { return {kUnknownYear, 1, 1}; }

bool IsUnknownDate(const TYearMonthDay& ymd) {
  return ymd.year == kUnknownYear && ymd.month == 1 && ymd.day == 1;
}

// The record is clamped first, so month 15 counts as December before the shifted value is made.
double YearMonthDayToJulianAddingConst(const TYearMonthDay& ymd) { return ShiftedOf(Clamped(ymd)); }

double YearMonthDayToJulianDateSemConvertir(const TYearMonthDay& ymd) {
  const TYearMonthDay c = Clamped(ymd);
  // The unknown year -4001 lies within kMinYear..kMaxYear, so the fallback always has a value.
  return YearMonthDayExists(c) ? JulianOf(c) : JulianOf(AClearYearMonthDayRec());
}

double DateTimeToJulianAddingConst(TDateTime dt) {
  if (!std::isfinite(dt)) return 0.0;
  // The calendar date of a TDateTime is its integral part (towards zero).
  TYearMonthDay ymd;
  // trunc rounds towards zero, as TDateTime dates do: dt = -1.5 becomes -1, which is 29 December
  // 1899; years below 1 are refused.
  if (!DateOfJulian(std::trunc(dt) + kJulianOfDateTimeZero, 0, ymd) || ymd.year < 1) return 0.0;
  return ShiftedOf(ymd);
}

TYearMonthDay JulianDateToYearMonthDayRemovingConst(double j) {
  TYearMonthDay ymd;
  // 0 is tested before the conversion because it is the marker for "no such date", not a Julian
  // date.
  if (j == 0 || !DateOfJulian(j, kShiftYears, ymd)) return AClearYearMonthDayRec();
  return ymd;
}

TYearMonthDay DateToYearMonthDay(bool remove_const, TDateTime dt) {
  TYearMonthDay ymd;
  if (!std::isfinite(dt)) return AClearYearMonthDayRec();
  const double j = std::trunc(dt) + kJulianOfDateTimeZero;
  // With remove_const, dt's calendar year has 4500 taken off, the same as for a shifted value.
  if (!DateOfJulian(j, remove_const ? kShiftYears : 0, ymd)) return AClearYearMonthDayRec();
  return ymd;
}

TYearMonthDay DateToYearMonthDayRemovingConst(TDateTime dt) { return DateToYearMonthDay(true, dt); }

string TimeLineBasisFormatString(TTimeLinePlotbase basis) {
  switch (basis) {
    case tlpb_millennia:
    case tlpb_centuries:
    case tlpb_decades:
    case tlpb_years: return u"yyyy";
    case tlpb_months: return u"yyyy/mmm";
    case tlpb_weeks:
    case tlpb_days: return u"yyyy/mmm/dd";
    case tlpb_hours: return u"yyyy/mmm/dd hh";
    default: return u"yyyy/mmm/dd hh:nn";
  }
}

string YearMonthDayAsString(const TYearMonthDay& ymd, TTimeLinePlotbase basis) {
  if (!YearMonthDayExists(ymd)) return u"??";
  // The date is formatted with year 2000, so the year field takes exactly the first four
  // characters, which substr(4) then drops: (44, 3, 15) with months gives " 0044" + "/Mar",
  // trimmed to "0044/Mar".
  string full = FormatLabel(TimeLineBasisFormatString(basis), {2000, ymd.month, ymd.day});
  // "%5.4d": at least four digits, right-aligned in five places.
  string year = Digits(ymd.year, 4);
  if (year.size() < 5) year.insert(0, 5 - year.size(), u' ');
  return Trim(year + full.substr(4));
}

string AbbreviatedYearMonthDayAsString(const TYearMonthDay& ymd, TTimeLinePlotbase basis) {
  if (!YearMonthDayExists(ymd)) return u"??";
  const char16_t* picture;
  switch (basis) {
    case tlpb_millennia:
    case tlpb_centuries:
    case tlpb_decades: picture = u"yyyy"; break;
    case tlpb_years: picture = u"yy"; break;
    case tlpb_months: picture = u"mmm"; break;
    // Weeks have no picture, so the letter "w" is returned as it stands.
    case tlpb_weeks: return u"w";
    case tlpb_days: picture = u"d"; break;
    case tlpb_hours: picture = u"h"; break;
    default: picture = u"yy/mmm/dd hh:nn"; break;
  }
  return FormatLabel(picture, ymd);
}

string JulianToStringRemovingConst(double j, TTimeLinePlotbase basis, bool abbreviated) {
  const TYearMonthDay ymd = JulianDateToYearMonthDayRemovingConst(j);
  if (IsUnknownDate(ymd)) return u"??";
  return abbreviated ? AbbreviatedYearMonthDayAsString(ymd, basis) : YearMonthDayAsString(ymd, basis);
}

double UserStrDateAndTimeParsed(std::u16string_view s) {
  // Every failure returns the shifted value of the unknown date, not 0.
  const double unknown = YearMonthDayToJulianAddingConst(AClearYearMonthDayRec());
  const string t = Trim(s);
  // Texts of three characters or fewer are refused, so "700" gives the unknown date while "1700"
  // is a year; a "<" also catches the "<no date found>" text.
  if (t.size() <= 3 || t.find(u'<') != string::npos) return unknown;
  Integer year;
  if (TryStrToInt(t, year)) {
    if (year < kMinYear || year > kMaxYear) return unknown;
    // A bare year maps to 1 July, the middle of that year.
    return YearMonthDayToJulianAddingConst({year, 7, 1});
  }
  const std::size_t p1 = t.find(u'/');
  const std::size_t p2 = p1 == string::npos ? p1 : t.find(u'/', p1 + 1);
  // Exactly two slashes are needed: "2020/5" and "2020/5/1/2" both give the unknown value.
  if (p2 == string::npos || t.find(u'/', p2 + 1) != string::npos) return unknown;
  Integer month, day;
  if (!TryStrToInt(std::u16string_view(t).substr(0, p1), year) ||
      !TryStrToInt(std::u16string_view(t).substr(p1 + 1, p2 - p1 - 1), month) ||
      !TryStrToInt(std::u16string_view(t).substr(p2 + 1), day))
    return unknown;
  // There is no clamping here, unlike YearMonthDayToJulianAddingConst, so month 13 makes
  // DaysInAMonth return 0 and the result is 0.
  return ShiftedOf({year, month, day});
}

TYrMmDyHrMn DatefromUsersString(std::u16string_view s, std::u16string_view format) {
  TYrMmDyHrMn r{0, 0, 0, 0, 0};
  // Fields are found by position: each run in format names the characters at the same places in s,
  // so the two lengths must match; otherwise every field stays 0.
  if (s.size() != format.size()) return r;
  std::size_t i = 0;
  while (i < format.size()) {
    const char16_t c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    const std::u16string_view field = s.substr(i, run);
    Integer v = 0;
    // Only runs of one or two characters are read as numbers; d and m fields that cannot be read
    // become 1, while h and n become 0.
    const bool number = (run == 1 || run == 2) && FieldNumber(field, v);
    switch (c) {
      case u'd': r.day = number ? Clamp(v, 1, 31) : 1; break;
      case u'm': r.month = number ? Clamp(v, 1, 12) : 1; break;
      case u'h': r.hour = number ? Clamp(v, 0, 23) : 0; break;
      case u'n': r.minute = number ? Clamp(v, 0, 59) : 0; break;
      case u'y':
        // A two-digit year is placed in 2000..2099, so "99" gives 2099, and any other year field
        // gives 0.
        if (run == 2 && FieldNumber(field, v))
          r.year = 2000 + v;
        else if (run == 4 && FieldNumber(field, v))
          r.year = v;
        else
          r.year = 0;
        break;
      // Characters other than d, m, h, n and y are separators and are skipped.
      default: break;
    }
    i += run;
  }
  return r;
}

string StringFromTYrMmDyHrMn(const TYrMmDyHrMn& rec, std::u16string_view format) {
  string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char16_t c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    Integer v = 0;
    bool field = true;
    switch (c) {
      case u'd': v = rec.day; break;
      case u'm': v = rec.month; break;
      case u'h': v = rec.hour; break;
      case u'n': v = rec.minute; break;
      case u'y': v = rec.year; break;
      default: field = false; break;
    }
    if (!field) {
      out.append(format.substr(i, run));
    } else if (c == u'y') {
      // Digits pads but never cuts, so year 2024 under "yy" still prints four digits.
      if (run == 2) out += Digits(v, 2);
      if (run == 4) out += Digits(v, 4);
    } else if (run == 1) {
      out += Digits(v, 1);
    } else if (run == 2) {
      // Day, month, hour and minute runs longer than two produce no text at all.
      out += Digits(v, 2);
    }
    i += run;
  }
  return out;
}

TYearMonthDay StartOfPeriod(const TYearMonthDay& ymd, TTimeLinePlotbase basis) {
  if (const Integer len = PeriodLengthInYears(basis))
    return {static_cast<Integer>(FloorDiv(ymd.year, len) * len), 1, 1};
  switch (basis) {
    case tlpb_years: return {ymd.year, 1, 1};
    case tlpb_months:
    case tlpb_weeks: return {ymd.year, ymd.month, 1};
    default: return ymd;
  }
}

TYearMonthDay EndOfPeriod(const TYearMonthDay& ymd, TTimeLinePlotbase basis) {
  if (const Integer len = PeriodLengthInYears(basis))
    return {static_cast<Integer>(FloorDiv(ymd.year, len) * len + len - 1), 12, 31};
  switch (basis) {
    case tlpb_years: return {ymd.year, 12, 31};
    case tlpb_months:
    case tlpb_weeks:
      // A month's last day depends on the year, so a record that does not exist cannot give an
      // end.
      if (!YearMonthDayExists(ymd)) return AClearYearMonthDayRec();
      return {ymd.year, ymd.month, DaysInAMonth(ymd.year, ymd.month)};
    default: return ymd;
  }
}

Integer PeriodsBetween(const TYearMonthDay& a, const TYearMonthDay& b, TTimeLinePlotbase basis) {
  if (const Integer len = PeriodLengthInYears(basis))
    return static_cast<Integer>(std::llabs(FloorDiv(b.year, len) - FloorDiv(a.year, len)) + 1);
  double span;
  // A day that does not exist, or a basis SpanIn does not handle such as hours, counts as a single
  // period.
  if (!SpanIn(a, b, basis, span)) return 1;
  // Rounded up, so 400 days on the years basis (1.095 years) count as 2 periods.
  return static_cast<Integer>(std::ceil(span));
}

Integer PeriodNumberFor(const TYearMonthDay& a, const TYearMonthDay& b, TTimeLinePlotbase basis) {
  if (const Integer len = PeriodLengthInYears(basis))
    return static_cast<Integer>(std::llabs(FloorDiv(b.year, len) - FloorDiv(a.year, len)));
  double span;
  if (!SpanIn(a, b, basis, span)) return 0;
  // Truncated, so the same 400 days put b in period 1, the second period counted from 0.
  return static_cast<Integer>(std::trunc(span));
}

}  // namespace cv
