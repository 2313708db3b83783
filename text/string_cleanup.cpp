/*
 * Cleans, reshapes, searches and measures UTF-16 text, mostly by copying the input unit by unit
 * into a new string reserved to the input's size, skipping or rewriting units on the way. Routines
 * that cut, reverse or trim walk code points through CodePointAt and SafeCut, so a well-formed
 * surrogate pair is never split, while a lone surrogate passes through as a single unit. Long
 * loops pass their index to YieldEvery, and the in-place replacers yield on every 4096th
 * replacement. The search helpers use 1-based positions with 0 or -1 for "not found", and
 * StrippedSpacesBeforePunctuation builds on NextValidCharIsPunctuation.
 */
#include "text/string_cleanup.h"

#include <unicode/uchar.h>

#include <cstring>

#include "platform/nls.h"
#include "services/my_kpsmall.h"
#include "text/bare_assemb.h"
#include "text/code_pages.h"

namespace cv {

namespace {

// High surrogates lie in D800..DBFF and low ones in DC00..DFFF; only a high unit followed by a low
// one forms a pair.
inline bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at index i (0-based) and its length in units.
char32_t CodePointAt(std::u16string_view s, std::size_t i, std::size_t* len) {
  if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) {
    *len = 2;
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
  }
  *len = 1;
  // A lone or reversed surrogate is returned as its own unit with length 1, so callers always
  // advance by at least one.
  return s[i];
}

// Uses ICU's White_Space property, which is wider than the set of units at or below U+0020.
bool IsWhite(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }
// True for any code point in a general category starting with P (connector, dash, open, close,
// quote and other punctuation).
bool IsPunct(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0; }
bool IsLetterOrDigit(char32_t c) {
  // Letters are judged by ICU's Alphabetic property; digits only by category Nd, so other numerals
  // such as Roman numerals count as neither.
  return u_isalpha(static_cast<UChar32>(c)) || u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// Yields once every 4096 steps.
inline void YieldEvery(std::size_t i) {
  // Fires at i = 4095, 8191 and so on, so loops shorter than 4096 units never yield.
  if ((i & 4095) == 4095) MyYieldProcess();
}

// Largest cut at or below n that does not split a pair.
std::size_t SafeCut(std::u16string_view s, std::size_t n) {
  if (n >= s.size()) return s.size();
  // A cut between a high and a low surrogate moves back one unit: for a pair at units 3 and 4
  // (0-based) and n = 4, the cut becomes 3.
  if (n > 0 && IsHigh(s[n - 1]) && IsLow(s[n])) return n - 1;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Removing characters

string StrippedOfSingleAmpersands(std::u16string_view s) {
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      // Example: "&&&x" yields "&x", because the first two units collapse to one "&" and the
      // third, single one is dropped.
      if (i + 1 < s.size() && s[i + 1] == u'&') {
        r += u'&';
        ++i;
      }
      continue;
    }
    r += s[i];
  }
  return r;
}

string StrippedDoubleSpaces(std::u16string_view s) {
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    YieldEvery(i);
    // Compares with the previous input unit rather than the output, so a run of any length
    // collapses to its first space.
    if (s[i] == u' ' && i > 0 && s[i - 1] == u' ') continue;
    r += s[i];
  }
  return r;
}

string StrippedOfChar(std::u16string_view s, WideChar c) {
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    YieldEvery(i);
    if (s[i] != c) r += s[i];
  }
  return r;
}

string StrippedOfChars(std::u16string_view s, std::u16string_view chars) {
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    YieldEvery(i);
    // Matches unit by unit, so a surrogate half listed in chars removes that half wherever it
    // appears.
    if (chars.find(s[i]) == std::u16string_view::npos) r += s[i];
  }
  return r;
}

string StrippedOfCommas(std::u16string_view s) { return StrippedOfChar(s, u','); }

string StrippedSpacesBeforePunctuation(std::u16string_view s) {
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Index i + 2 is the 1-based position of the unit after the space, so the look-ahead starts
    // just past it and skips further spaces on its way.
    if (s[i] == u' ' && NextValidCharIsPunctuation(static_cast<Integer>(i + 2), s)) continue;
    r += s[i];
  }
  return r;
}

string StrippedMultipleLineEnds(std::u16string_view s, Integer max_line_ends) {
  if (max_line_ends < 1) max_line_ends = 1;
  // Example: max_line_ends = 2 gives keep = 3, so "\r\n\r\n\r\n" (five units after the first CR)
  // keeps its last three, "\n\r\n", giving "\r\n\r\n".
  const std::size_t keep = 2 * static_cast<std::size_t>(max_line_ends) - 1;
  string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    YieldEvery(i);
    if (s[i] != u'\r') {
      r += s[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < s.size() && (s[end] == u'\r' || s[end] == u'\n')) ++end;
    // Counts the CR and LF units that follow the CR that starts the run; a lone LF with no CR
    // before it is copied unchanged by the branch above.
    const std::size_t after = end - (i + 1);
    r += u'\r';
    r.append(s.substr(end - std::min(after, keep), std::min(after, keep)));
    i = end;
  }
  return r;
}

string StripWhiteSpaceAndCRLFW(std::u16string_view s, Integer count) {
  if (count <= 0) return {};
  std::size_t n = std::min(s.size(), static_cast<std::size_t>(count));
  // A NUL inside the first count units ends the text early, as it would for a C string.
  if (const auto nul = s.substr(0, n).find(u'\0'); nul != std::u16string_view::npos) n = nul;
  n = SafeCut(s, n);
  string r;
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] <= 0x20) {
      // Only the first unit of a run emits a space: "a\r\n b" becomes "a b".
      if (i == 0 || s[i - 1] > 0x20) r += u' ';
      continue;
    }
    r += s[i];
  }
  return r;
}

string WideTrimSpaceOnly(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e) {
    std::size_t len;
    const char32_t c = CodePointAt(s, b, &len);
    if (!IsWhite(c)) break;
    b += len;
  }
  while (e > b) {
    std::size_t start = e - 1;
    // Steps back over a whole pair so that trailing white space outside the BMP is tested as one
    // code point.
    if (IsLow(s[start]) && start > b && IsHigh(s[start - 1])) --start;
    std::size_t len;
    if (!IsWhite(CodePointAt(s, start, &len))) break;
    e = start;
  }
  return string(s.substr(b, e - b));
}

string RemovedInitialChar(std::u16string_view s, WideChar c) {
  if (!s.empty() && s[0] == c) return string(s.substr(1));
  return string(s);
}

string DoubleQuotesRemoved(std::u16string_view s) { return StrippedOfChar(WideTrimSpaceOnly(s), u'"'); }

// ---------------------------------------------------------------------------
// Adding and reshaping

string DoubleQuotesAdded(std::u16string_view s) { return u"\"" + WideTrimSpaceOnly(s) + u"\""; }

string StringWithACheckMarkAtEnd(std::u16string_view s) {
  if (s.find(u'\u2713') != std::u16string_view::npos) return string(s);
  return string(s) + u" \u2713";
}

string InterspersedWithSpaces(std::u16string_view s) {
  string r;
  // Each unit needs at most one extra unit for its space, so twice the size is enough and the
  // result always ends with a space.
  r.reserve(s.size() * 2);
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len;
    CodePointAt(s, i, &len);
    r.append(s.substr(i, len));
    r += u' ';
    i += len;
  }
  return r;
}

string BackwardsStr(std::u16string_view s) {
  // Filled right to left: each code point is copied into the slot mirroring its position, keeping
  // a pair's two units in order. Example: "a", a pair, "b" gives out = 3, 1, 0, so the result is
  // "b", the pair, "a".
  string r(s.size(), u'\0');
  std::size_t out = s.size();
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len;
    CodePointAt(s, i, &len);
    out -= len;
    for (std::size_t k = 0; k < len; ++k) r[out + k] = s[i + k];
    i += len;
  }
  return r;
}

string FirstXCharactersOfString(std::u16string_view s, Integer n, bool add_ellipsis) {
  if (n >= 0 && s.size() <= static_cast<std::size_t>(n)) return string(s);
  // A negative n skips the early return above and cuts to nothing here as well.
  const std::size_t cut = n <= 0 ? 0 : SafeCut(s, static_cast<std::size_t>(n));
  string r(s.substr(0, cut));
  if (add_ellipsis) r += u'\u2026';
  return r;
}

string StringInNCharacterChunks(std::u16string_view s, std::u16string_view line_prefix, WideChar separator,
                                Integer n) {
  string r;
  std::size_t line_start = 0;
  const std::size_t min_len = n < 0 ? 0 : static_cast<std::size_t>(n);
  std::size_t search = 0;
  while (true) {
    const std::size_t sep = s.find(separator, search);
    if (sep == std::u16string_view::npos) break;
    // A separator closer to the line start than n units does not end the line; the search simply
    // moves on to the next one.
    if (sep - line_start >= min_len) {
      r += line_prefix;
      r.append(s.substr(line_start, sep + 1 - line_start));
      r += u"\r\n";
      line_start = sep + 1;
    }
    search = sep + 1;
  }
  r += line_prefix;
  r.append(s.substr(line_start));
  return r;
}

// ---------------------------------------------------------------------------
// Replacing

Integer Replace1With2In(WideChar find, WideChar replacement, string& s) {
  Integer count = 0;
  for (auto& c : s)
    if (c == find) {
      c = replacement;
      // Counts replacements rather than units scanned, so a long text with few matches never
      // yields.
      if ((++count & 4095) == 0) MyYieldProcess();
    }
  return count;
}

Integer Replace1With2In(AnsiChar find, AnsiChar replacement, AnsiString& s) {
  Integer count = 0;
  for (auto& c : s)
    if (c == find) {
      c = replacement;
      if ((++count & 4095) == 0) MyYieldProcess();
    }
  return count;
}

Integer Replace2With4In(WideChar find1, WideChar find2, WideChar replacement1, WideChar replacement2, string& s) {
  // The two passes run in sequence, so a unit made by replacement1 that equals find2 is replaced
  // again in the second pass.
  return Replace1With2In(find1, replacement1, s) + Replace1With2In(find2, replacement2, s);
}

TStringAndIntegerRec ReplaceAnyOfTheseWithChar(std::u16string_view s, std::u16string_view find,
                                                WideChar replacement) {
  TStringAndIntegerRec r{string(s), 0};
  for (auto& c : r.s)
    if (find.find(c) != std::u16string_view::npos) {
      c = replacement;
      ++r.i;
    }
  return r;
}

void ReplaceEachOfTheseWithEachOfChar(WideChar* buf, std::u16string_view find, std::u16string_view replacements) {
  // An empty buffer is returned from at once, before its length is counted.
  if (buf == nullptr || buf[0] == 0) return;
  std::size_t len = 0;
  while (buf[len] != 0) ++len;
  // Surplus units in the longer of find and replacements are ignored; the pairs are applied one
  // call at a time in their order.
  const std::size_t n = std::min(find.size(), replacements.size());
  for (std::size_t i = 0; i < n; ++i)
    ReplaceChar1ByChar2(buf, find[i], replacements[i], static_cast<Integer>(len));
}

AnsiString AnsiStringReplace(std::string_view s, std::string_view pattern, std::string_view replacement,
                             Byte flags) {
  // Checked before folding, so an empty pattern can never match at every position.
  if (s.empty() || pattern.empty()) return AnsiString(s);
  const bool ignore_case = flags & arf_ignore_case;
  // One rule for both: each byte upper-cased as its character in the ANSI
  // code page, when that keeps it one byte; so the positions of the folded
  // text are those of the text.
  auto fold = [&](std::string_view in) {
    AnsiString out(in);
    if (!ignore_case) return out;
    // Bytes of 0x80 and above go through the ANSI code page; a byte that is not one whole
    // character there, or whose upper case needs other than one byte, is left as it is.
    const Cardinal cp = GetACP();
    for (auto& b : out) {
      const auto u = static_cast<unsigned char>(b);
      if (u < 0x80) {
        if (u >= 'a' && u <= 'z') b = static_cast<char>(u - 32);
        continue;
      }
      string w;
      if (!MultiByteToWide(cp, std::string_view(&b, 1), w) || w.size() != 1) continue;
      const string up = UnicodeUpperCase(w);
      AnsiString back;
      if (WideToMultiByte(cp, up, back) && back.size() == 1) b = back[0];
    }
    return out;
  };
  const AnsiString folded_text = fold(s);
  const AnsiString folded_pattern = fold(pattern);
  AnsiString r;
  std::size_t from = 0;
  while (true) {
    // Matching runs on the folded copies while the copied text is taken from s, so the original
    // case outside the matches is kept.
    const std::size_t at = folded_text.find(folded_pattern, from);
    if (at == AnsiString::npos) break;
    r.append(s.substr(from, at - from));
    r.append(replacement);
    // The folded pattern has as many bytes as the pattern, so this skips exactly the matched bytes
    // in s.
    from = at + pattern.size();
    if (!(flags & arf_replace_all)) break;
  }
  r.append(s.substr(from));
  return r;
}

// ---------------------------------------------------------------------------
// File names

string AcceptableFilename(std::u16string_view s) {
  string r(s);
  for (auto& c : r) {
    switch (c) {
      case u'<': c = u'('; break;
      case u'>': c = u')'; break;
      // The dot is also replaced, so any extension in s is lost: "a.txt" becomes "a_txt".
      case u'"': case u'\'': case u'*': case u'.': case u'/': case u':': case u'?': case u'\\': case u'|':
        c = u'_';
        break;
      default: break;
    }
  }
  return r;
}

namespace {
// Index of the extension's dot in the last path part, or npos.
std::size_t ExtensionDot(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return dot;
  const std::size_t delim = name.find_last_of(u"\\/:");
  // A dot before the last path delimiter lies in a folder name: "C:\a.b\c" has no extension.
  if (delim != std::u16string_view::npos && delim > dot) return std::u16string_view::npos;
  return dot;
}
}  // namespace

void EnsureFileHasExtension(string& file_name, std::u16string_view extension) {
  if (ExtensionDot(file_name) != std::u16string_view::npos) return;
  // "x" with "txt" and with ".txt" both give "x.txt"; an empty extension leaves the name
  // unchanged.
  if (!extension.empty() && extension[0] != u'.') file_name += u'.';
  file_name += extension;
}

string FilenameWithInsertion(std::u16string_view file_name, std::u16string_view insertion, bool before_extension) {
  const std::size_t dot = before_extension ? ExtensionDot(file_name) : std::u16string_view::npos;
  // With before_extension false or no extension found, the insertion is simply appended.
  if (dot == std::u16string_view::npos) return string(file_name) + string(insertion);
  return string(file_name.substr(0, dot)) + string(insertion) + string(file_name.substr(dot));
}

// ---------------------------------------------------------------------------
// Searching

namespace {
// Units at or below U+0020 and white-space units count as invisible; a surrogate half is tested by
// itself.
bool IsVisible(char16_t c) { return c > 0x20 && !IsWhite(c); }
}  // namespace

Integer NextOrLastNonSpaceCharPos(Integer pos, std::u16string_view s, bool backwards) {
  const auto len = static_cast<Integer>(s.size());
  if (backwards) {
    // pos is 1-based and excluded; a pos beyond the text starts from the last character.
    for (Integer i = std::min(pos - 1, len); i >= 1; --i)
      if (IsVisible(s[static_cast<std::size_t>(i - 1)])) return i;
  } else {
    // Starts just after pos, and never before position 1 even for a negative pos.
    for (Integer i = std::max(pos + 1, 1); i <= len; ++i)
      if (IsVisible(s[static_cast<std::size_t>(i - 1)])) return i;
  }
  return -1;
}

WideChar NextOrLastNonSpaceChar(Integer pos, std::u16string_view s, bool backwards) {
  const Integer p = NextOrLastNonSpaceCharPos(pos, s, backwards);
  // Gives NUL when no visible character exists in that direction.
  return p < 1 ? u'\0' : s[static_cast<std::size_t>(p - 1)];
}

bool NextValidCharIsPunctuation(Integer pos, std::u16string_view s) {
  for (Integer i = std::max(pos, 1); i <= static_cast<Integer>(s.size()); ++i) {
    std::size_t len;
    const char32_t c = CodePointAt(s, static_cast<std::size_t>(i - 1), &len);
    // A letter or digit ends the look-ahead with false even where it is also visible; white space
    // and control units are stepped over.
    if (IsLetterOrDigit(c)) return false;
    if (c > 0x20 && !IsWhite(c)) return IsPunct(c);
    // Together with the loop's own increment this steps past a whole surrogate pair.
    i += static_cast<Integer>(len) - 1;
  }
  return false;
}

Integer BeginningOfSameLine(std::u16string_view s, Integer pos) {
  if (pos < 1) return -1;
  for (Integer i = std::min(pos, static_cast<Integer>(s.size())); i >= 1; --i) {
    const char16_t c = s[static_cast<std::size_t>(i - 1)];
    // Returns the position of the line-end unit itself, not the one after it; a pos beyond the
    // text is clamped to its last character.
    if (c == u'\r' || c == u'\n') return i;
  }
  return -1;
}

// 0 means "not found": (0, 5) gives 5 and (3, 7) gives 3; when one value is negative the smaller
// one wins.
Integer NearerOfTwo(Integer a, Integer b) {
  if (a > 0 && b > 0) return std::min(a, b);
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

Integer PosExNearer(std::u16string_view s, std::u16string_view first, std::u16string_view second, Integer start) {
  auto pos_ex = [&](std::u16string_view sub) -> Integer {
    // start is 1-based; an empty needle or a start outside the text counts as not found, so two
    // misses give 0.
    if (sub.empty() || start < 1 || static_cast<std::size_t>(start) > s.size()) return 0;
    const std::size_t at = s.find(sub, static_cast<std::size_t>(start - 1));
    return at == std::u16string_view::npos ? 0 : static_cast<Integer>(at + 1);
  };
  return NearerOfTwo(pos_ex(first), pos_ex(second));
}

namespace {
template <typename C>
const C* Nearer(const C* s, const C* first, const C* second) {
  // A null needle or an empty one counts as not found; null comes back when neither occurs.
  if (s == nullptr) return nullptr;
  const std::basic_string_view<C> text(s);
  auto find = [&](const C* sub) -> const C* {
    if (sub == nullptr || *sub == 0) return nullptr;
    const std::size_t at = text.find(std::basic_string_view<C>(sub));
    return at == std::basic_string_view<C>::npos ? nullptr : s + at;
  };
  const C* a = find(first);
  const C* b = find(second);
  // Of two matches, the earlier one in the text wins.
  if (a && b) return a < b ? a : b;
  return a ? a : b;
}
}  // namespace

const char* StrPosNearerA(const char* s, const char* first, const char* second) { return Nearer(s, first, second); }
const WideChar* StrPosNearerW(const WideChar* s, const WideChar* first, const WideChar* second) {
  return Nearer(s, first, second);
}

const char* FirstCharInBufferNotInQuotes(const char* buf, char c) {
  // Asking for a quote character would always land inside or at the edge of a quoted stretch, so
  // it is refused.
  if (buf == nullptr || c == '"' || c == '\'') return nullptr;
  char quote = 0;
  for (const char* p = buf; *p; ++p) {
    if (quote) {
      // Reading p[-1] stays inside the buffer, since a quote is opened only after at least one
      // unit. Example: in a "x,y", z with c = ',' the comma after the closing quote is found.
      if (*p == quote && p[-1] != '\\') quote = 0;
      continue;
    }
    if (*p == '"' || *p == '\'') {
      quote = *p;
      continue;
    }
    if (*p == c) return p;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Measuring

TSize TextSizeOfString(TCanvas* canvas, std::u16string_view s) {
  TSize size{0, 0};
  // The size is reset to 0 by 0 on failure, so callers need not look at a result code.
  if (!GetTextExtentW(canvas, s.data(), static_cast<Integer>(s.size()), size)) return TSize{0, 0};
  return size;
}

Integer TextWidthOfWideString(TCanvas* canvas, std::u16string_view s) { return TextSizeOfString(canvas, s).cx; }

// A direct wrapper around My4Checksum over length bytes of buf.
Integer CheckSumOfABufferful(const void* buf, Integer length) { return My4Checksum(buf, length); }

}  // namespace cv
