/*
 * Checks a progress caption format against a small grammar and only then hands it to the runtime's
 * TryFormat, with the value and the maximum as two float arguments. IsValidProgressFormat walks
 * the text once and tracks which argument the next item would take. FormatProgressText calls it
 * first, so a refused format never reaches TryFormat.
 */
#include "progress/progress_format.h"

namespace cv {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads up to `max_digits` digits at pos into `value`; false when there are
// more digits than that.  No digits leaves `value` at -1.
bool Digits(std::u16string_view s, std::size_t& pos, int max_digits, int& value) {
  value = -1;
  int n = 0;
  int v = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    // Fails as soon as digit max_digits + 1 is seen, so with a limit of 3 the text "1234" is
    // refused rather than read as 123.
    if (++n > max_digits) return false;
    v = v * 10 + (s[pos] - u'0');
    ++pos;
  }
  if (n > 0) value = v;
  return true;
}

}  // namespace

bool IsValidProgressFormat(std::u16string_view format) {
  if (format.size() > kMaxProgressFormatLength) return false;
  int next = 0;  // the argument the next item takes
  std::size_t pos = 0;
  while (pos < format.size()) {
    if (format[pos] != u'%') {
      ++pos;
      continue;
    }
    ++pos;
    if (pos < format.size() && format[pos] == u'%') {
      ++pos;
      continue;
    }
    int n = -1;
    if (!Digits(format, pos, 3, n)) return false;
    // A number followed by ':' is an index, not a width. For example, "%1:8.2f" sets next to 1 and
    // then reads width 8 after the colon.
    if (n >= 0 && pos < format.size() && format[pos] == u':') {
      if (n > 1) return false;
      next = n;
      ++pos;
      n = -1;
    }
    if (n < 0 && pos < format.size() && format[pos] == u'-') {
      ++pos;
      if (!Digits(format, pos, 3, n)) return false;
    } else if (n < 0) {
      if (!Digits(format, pos, 3, n)) return false;
    }
    if (n > kMaxProgressFormatWidth) return false;
    if (pos < format.size() && format[pos] == u'.') {
      ++pos;
      int p = -1;
      if (!Digits(format, pos, 2, p)) return false;
      if (p > kMaxProgressFormatPrecision) return false;
    }
    if (pos >= format.size()) return false;
    char16_t type = format[pos++];
    // Folds A to Z into lower case by adding 32, so "%E" passes as 'e'.
    if (type >= u'A' && type <= u'Z') type = static_cast<char16_t>(type + 32);
    if (type != u'e' && type != u'f' && type != u'g' && type != u'n' && type != u'm') return false;
    // next is the argument this item takes. In "%1:f%f" the second item gets next 2 and is
    // refused.
    if (next > 1) return false;
    ++next;
  }
  return true;
}

bool FormatProgressText(std::u16string_view format, double value, double max, const TFormatSettings& fs,
                        string& out) {
  // out is emptied first and assigned only after TryFormat succeeds, so every failure leaves it
  // empty.
  out.clear();
  if (!IsValidProgressFormat(format)) return false;
  string text;
  if (!TryFormat(text, format, {FmtArg(value), FmtArg(max)}, fs)) return false;
  out = std::move(text);
  return true;
}

}  // namespace cv
