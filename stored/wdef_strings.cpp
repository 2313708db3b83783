// Text-selection markers, tag delimiters and encoded user strings.
#include "stored/wdef_strings.h"

#include <cstring>

#include "platform/coding.h"
#include "platform/string_catalogue.h"
#include "search/words/search_parsing.h"
#include "stored/wdef_resource_strings.h"

namespace cv {

using namespace wdef_text;

// Typed wildcard characters and their codes, in the order of tag_wildcards_type; OriginalOfCode
// reads it from code to character.
const std::array<tag_conversion_type, 5> kTagWildcards{{
    {u'~', kCodeNot},
    {u'^', kCodeLetter},
    {u'*', kCodeStar},
    {u'?', kCodeOneChar},
    {u'#', kCodeNumber},
}};

namespace {

// The text of a fixed array: up to its first zero, never past its end.
template <class Char, std::size_t N>
std::basic_string_view<Char> FixedText(const Char (&a)[N]) {
  // Stops at the first zero or at N, so a decoded array with no zero is read to its end and no
  // further.
  std::size_t n = 0;
  while (n < N && a[n] != 0) ++n;
  return std::basic_string_view<Char>(a, n);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// At most `max` units of s, one fewer when the last would be the first half
// of a surrogate pair.
std::u16string_view CutKeepingPairs(std::u16string_view s, std::size_t max) {
  // With 90 units whose 80th is a high surrogate, 79 units are kept so the pair is not split.
  if (s.size() <= max) return s;
  std::size_t n = max;
  if (n > 0 && IsHighSurrogate(s[n - 1])) --n;
  return s.substr(0, n);
}

template <std::size_t N>
void CopyTerminated(std::u16string_view s, char16_t (&dst)[N]) {
  // Arrays of 81 units keep at least one zero after the 80 copied units.
  static_assert(N > kSelectTextPartMax);
  // The whole array is zeroed first, so every unit after the text is zero.
  std::fill(std::begin(dst), std::end(dst), u'\0');
  s = CutKeepingPairs(s, kSelectTextPartMax);
  std::copy(s.begin(), s.end(), dst);
}

// Unknown codes give 0, which TSelectTextFile_RecWToString drops.
WideChar OriginalOfCode(WideChar code) {
  for (const auto& row : kTagWildcards)
    if (row.replacement_char == code) return row.original_char;
  return 0;
}

string CatalogueEnter() { return CatalogueText(_CVEnter); }
string CatalogueTab() { return CatalogueText(_CVTab); }

// Every occurrence of from replaced by to, scanning left to right.
string ReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to) {
  // An empty from would match at every position; the text is returned unchanged instead.
  if (from.empty()) return string(s);
  string out;
  out.reserve(s.size());
  std::size_t at = 0;
  for (;;) {
    const std::size_t hit = s.find(from, at);
    if (hit == std::u16string_view::npos) break;
    out.append(s.substr(at, hit - at));
    out.append(to);
    // Scanning resumes after the match, so inserted text is never rescanned: ReplaceAll("aaa",
    // "aa", "a") gives "aa".
    at = hit + from.size();
  }
  out.append(s.substr(at));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Byte images

std::string EncodeSelectTextFileRecW(const TSelectTextFile_RecW& rec) {
  // Three arrays of 81 two-byte units make 486 bytes; 2 padding bytes put length_of_seek at 488,
  // the two flags at 492 and 493, and 2 more padding bytes end at 496.
  std::string out;
  out.reserve(kSelectTextFileRecWSize);
  // The view spans the whole array, zeros included, so the record always has its full size.
  PutUtf16(out, std::u16string_view(rec.seekStart, 81));
  PutUtf16(out, std::u16string_view(rec.seek_wilds, 81));
  PutUtf16(out, std::u16string_view(rec.seekEnd, 81));
  PutFixed16(out, 0);
  PutFixed32(out, static_cast<std::uint32_t>(rec.length_of_seek));
  PutFixed8(out, rec.ato_necessario);
  PutFixed8(out, rec.contains_wildcard);
  PutFixed16(out, 0);
  return out;
}

bool DecodeSelectTextFileRecW(std::string_view bytes, TSelectTextFile_RecW& rec) {
  // Any other size is rejected and rec is left untouched.
  if (bytes.size() != kSelectTextFileRecWSize) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  TSelectTextFile_RecW r;
  // Each array is 162 bytes, so the arrays start at 0, 162 and 324.
  DecodeUtf16(p, 81, r.seekStart);
  DecodeUtf16(p + 162, 81, r.seek_wilds);
  DecodeUtf16(p + 324, 81, r.seekEnd);
  r.length_of_seek = static_cast<Integer>(DecodeFixed32(p + 488));
  r.ato_necessario = p[492];
  r.contains_wildcard = p[493];
  rec = r;
  return true;
}

std::string EncodeSelectTextFileRecA(const TSelectTextFile_RecA& rec) {
  std::string out;
  out.reserve(kSelectTextFileRecASize);
  // 243 bytes of text plus 1 padding byte put length_of_seek at 244 and the flags at 248 and 249;
  // 2 padding bytes end at 252.
  out.append(rec.seekStart, 81);
  out.append(rec.seek_wilds, 81);
  out.append(rec.seekEnd, 81);
  PutFixed8(out, 0);
  PutFixed32(out, static_cast<std::uint32_t>(rec.length_of_seek));
  PutFixed8(out, rec.ato_necessario);
  PutFixed8(out, rec.contains_wildcard);
  PutFixed16(out, 0);
  return out;
}

bool DecodeSelectTextFileRecA(std::string_view bytes, TSelectTextFile_RecA& rec) {
  if (bytes.size() != kSelectTextFileRecASize) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  TSelectTextFile_RecA r;
  std::memcpy(r.seekStart, p, 81);
  std::memcpy(r.seek_wilds, p + 81, 81);
  std::memcpy(r.seekEnd, p + 162, 81);
  r.length_of_seek = static_cast<Integer>(DecodeFixed32(p + 244));
  r.ato_necessario = p[248];
  r.contains_wildcard = p[249];
  rec = r;
  return true;
}

// ---------------------------------------------------------------------------
// Text-selection markers

TSelectTextFile_RecW StringToTSelectTextFile_RecW(std::u16string_view s) {
  TSelectTextFile_RecW rec{};
  const string t = TagWildcardConverted(s);
  // An empty conversion returns the all-zero record, without setting ato_necessario to
  // incluir_and.
  if (t.empty()) return rec;
  string start, wilds, end;
  bool wild_seen = false;
  for (char16_t c : t) {
    // Every unit below U+0020 counts as a wildcard code. Wildcards after the first always go to
    // seek_wilds, so the position of later wildcards among the text is lost.
    if (c < 0x20) {
      wild_seen = true;
      wilds.push_back(c);
    } else if (wild_seen) {
      end.push_back(c);
    } else {
      start.push_back(c);
    }
  }
  rec.contains_wildcard = wild_seen ? 1 : 0;
  CopyTerminated(start, rec.seekStart);
  CopyTerminated(wilds, rec.seek_wilds);
  CopyTerminated(end, rec.seekEnd);
  // The length is that of seekStart after cutting, not of the whole marker.
  rec.length_of_seek = static_cast<Integer>(FixedText(rec.seekStart).size());
  rec.ato_necessario = incluir_and;
  return rec;
}

string TSelectTextFile_RecWToString(const TSelectTextFile_RecW& rec) {
  string out(FixedText(rec.seekStart));
  for (char16_t code : FixedText(rec.seek_wilds)) {
    const WideChar c = OriginalOfCode(code);
    if (c != 0) out.push_back(c);
  }
  out.append(FixedText(rec.seekEnd));
  return out;
}

// ---------------------------------------------------------------------------
// Tag delimiters

TIgnore_tag_type StringToIgnoreTag_Type(std::u16string_view s) {
  TIgnore_tag_type arr{};
  string kept;
  for (char16_t c : s)
    if (c != u'*' && c > 0x20) kept.push_back(c);
  if (kept.empty()) return arr;
  std::size_t pair = 0;
  std::size_t at = 0;
  // The <= lets the piece after the last comma be read; the loop ends when at passes the end.
  while (at <= kept.size()) {
    std::size_t comma = kept.find(u',', at);
    if (comma == string::npos) comma = kept.size();
    const std::u16string_view piece = std::u16string_view(kept).substr(at, comma - at);
    if (!piece.empty()) {
      // Opening characters fill slots 0 to 5 and closing ones slots 6 to 11; a one-character piece
      // opens and closes with the same character.
      arr[pair] = piece.front();
      arr[pair + 6] = piece.back();
      if (pair < 5) ++pair;
    }
    at = comma + 1;
  }
  return arr;
}

string IgnoreTag_TypeToString(const TIgnore_tag_type& arr) {
  string out;
  for (std::size_t i = 0; i < 6; ++i) {
    // A pair missing either character is left out of the text.
    if (arr[i] == 0 || arr[i + 6] == 0) continue;
    if (!out.empty()) out.push_back(u',');
    out.push_back(arr[i]);
    out.push_back(u'*');
    out.push_back(arr[i + 6]);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Encoded user strings

string EncodedCRLFTAB(std::u16string_view s) {
  string t(s);
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    WideChar code;
    switch (t[i]) {
      case u'*': code = kCodeStar; break;
      case u'?': code = kCodeOneChar; break;
      case u'#': code = kCodeNumber; break;
      default: continue;
    }
    // The first and last characters stay as typed; this also keeps the neighbour checks below
    // inside the string.
    if (i == 0 || i + 1 == n) continue;
    if (t[i - 1] == u'"' || t[i + 1] == u'"') continue;
    t[i] = code;
  }
  // Wildcards are encoded before the names are replaced, so characters inside the inserted CR LF
  // and tab are never encoded.
  t = ReplaceAll(t, CatalogueEnter(), u"\r\n");
  return ReplaceAll(t, CatalogueTab(), u"\t");
}

string EncodedCRLFTABToReadableStr(std::u16string_view s) {
  string t;
  t.reserve(s.size());
  for (char16_t c : s) {
    switch (c) {
      case kCodeStar: t.push_back(u'*'); break;
      case kCodeOneChar: t.push_back(u'?'); break;
      case kCodeNumber: t.push_back(u'#'); break;
      default: t.push_back(c);
    }
  }
  t = ReplaceAll(t, u"\r\n", CatalogueEnter());
  return ReplaceAll(t, u"\t", CatalogueTab());
}

string CutOutsideQuotes(std::u16string_view s) {
  if (!s.empty() && s.front() == u'"' && s.back() == u'"') {
    // A lone '"' passes both checks above; it gives an empty string.
    if (s.size() < 2) return string();
    return string(s.substr(1, s.size() - 2));
  }
  return string(s);
}

string ChrClearedFromString(WideChar c, std::u16string_view s) {
  string out;
  out.reserve(s.size());
  for (char16_t u : s)
    if (u != c) out.push_back(u);
  return out;
}

string SubStrClearedFromString(std::u16string_view sub, std::u16string_view s) {
  string out(s);
  if (sub.empty()) return out;
  // Each pass removes every occurrence; a removal may join two halves into a
  // new occurrence, which the next pass removes.  Each pass shortens the
  // text, so the loop ends.
  for (;;) {
    string next = ReplaceAll(out, sub, u"");
    // No shrink means no occurrence is left: removing "ab" from "aabb" gives "ab" and then "".
    if (next.size() == out.size()) return out;
    out.swap(next);
  }
}

}  // namespace cv
