#include "platform/nls_word_sort.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nls.h"

namespace cv {

namespace {

// ---------------------------------------------------------------------------
// Collators: ICU's locale tailoring (Turkish and Azeri excepted, below) with
// Windows' order of the ASCII symbols on top.

struct CollatorDeleter {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorDeleter>;

// Windows' order of the ASCII symbols (after the space and the white-space
// controls), each with its full-width twin; the micro sign is a letter of its
// own before mu; the vulgar fractions come just before the digits; the
// dotless i is i with a diacritic that weighs less than the dot of the
// capital dotted I.
constexpr char16_t kSymbolRules[] =
    u"&' '<<<'\u3000'<'\t'<'\n'<'\v'<'\f'<'\r'<'!'<<<'\uFF01'<'\"'<<<'\uFF02'<'#'<<<'\uFF03'<'$'<<<'\uFF04'<'%'<<<'\uFF05'<'&'<<<'\uFF06'<'('<<<'\uFF08'<')'<<<'\uFF09'<'*'<<<'\uFF0A'<','<<<'\uFF0C'<'.'<<<'\uFF0E'<'/'<<<'\uFF0F'<':'<<<'\uFF1A'<';'<<<'\uFF1B'<'?'<<<'\uFF1F'<'@'<<<'\uFF20'<'['<<<'\uFF3B'<'\\'<<<'\uFF3C'<']'<<<'\uFF3D'<'^'<<<'\uFF3E'<'_'<<<'\uFF3F'<'`'<<<'\uFF40'<'{'<<<'\uFF5B'<'|'<<<'\uFF5C'<'}'<<<'\uFF5D'<'~'<<<'\uFF5E'<'+'<<<'\uFF0B'<'<'<<<'\uFF1C'<'='<<<'\uFF1D'<'>'<<<'\uFF1E'"
    u"&[before 1]'\u03BC'<'\u00B5'"
    u"&[before 1]0<'\u00BC'<'\u00BD'<'\u00BE'"
    u"&i'\u0300'<<'\u0131'";
// In a string sort the apostrophe and the hyphens are symbols before the space.
constexpr char16_t kStringSortRules[] =
    u"&[before 1]' '<''<<<'\uFF07'<'-'<<<'\uFF0D'<'\u2010'<'\u2011'<'\u2012'<'\u2013'<'\u2014'<'\u2015'";
// Windows sorts the Turkish letters after their bases but keeps i and I
// together (ICU's Turkish tailoring parts them), so those two languages get
// only the letters.
constexpr char16_t kTurkicRules[] =
    u"&C<'\u00E7'<<<'\u00C7'&G<'\u011F'<<<'\u011E'&O<'\u00F6'<<<'\u00D6'&S<'\u015F'<<<'\u015E'&U<'\u00FC'<<<'\u00DC'";

constexpr Cardinal kCollatorFlags = NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT | SORT_DIGITSASNUMBERS;

// A collator with a table of its weights for ASCII.  Each ASCII character
// that has exactly one collation element (and starts no contraction) gets
// its rank among them (0 when ICU ignores it), so that texts made only of
// such characters can be compared without ICU; the others are marked slow.
struct WordSorter {
  CollatorPtr coll;
  Word language = 0;  // primary language of the LCID
  std::uint16_t rank[128] = {};
  bool slow[128] = {};
};

void BuildAsciiTable(WordSorter& w) {
  UCollator* coll = w.coll.get();
  UErrorCode status = U_ZERO_ERROR;
  USet* contractions = uset_openEmpty();
  ucol_getContractionsAndExpansions(coll, contractions, nullptr, true, &status);
  std::vector<std::pair<std::string, int>> keys;
  uint8_t empty_key[64];
  const int32_t empty_len = ucol_getSortKey(coll, nullptr, 0, empty_key, sizeof empty_key);
  for (int c = 0; c < 128; ++c) {
    const UChar u = static_cast<UChar>(c);
    UErrorCode st = U_ZERO_ERROR;
    UCollationElements* it = ucol_openElements(coll, &u, 1, &st);
    int elements = 0;
    if (U_SUCCESS(st)) {
      for (int32_t ce; (ce = ucol_next(it, &st)) != UCOL_NULLORDER && U_SUCCESS(st);)
        if (ce != 0) ++elements;
      ucol_closeElements(it);
    }
    if (elements > 1 || U_FAILURE(st)) w.slow[c] = true;
    uint8_t key[64];
    const int32_t len = ucol_getSortKey(coll, &u, 1, key, sizeof key);
    if (len <= 0 || len > static_cast<int32_t>(sizeof key)) {
      w.slow[c] = true;
      continue;
    }
    if (len == empty_len && std::memcmp(key, empty_key, static_cast<std::size_t>(len)) == 0) continue;  // rank 0
    keys.emplace_back(std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(len)), c);
  }
  // Slow: a character of a contraction (or prefix context) made only of
  // ASCII, which a plain ASCII text could meet.
  for (int32_t i = 0, n = uset_getItemCount(contractions); i < n; ++i) {
    UChar32 lo, hi;
    UChar str[32];
    UErrorCode st = U_ZERO_ERROR;
    const int32_t len = uset_getItem(contractions, i, &lo, &hi, str, 32, &st);
    if (U_FAILURE(st) || len < 2) continue;
    bool ascii = true;
    for (int32_t k = 0; k < len; ++k) ascii = ascii && str[k] < 128;
    if (ascii)
      for (int32_t k = 0; k < len; ++k) w.slow[str[k]] = true;
  }
  uset_close(contractions);
  std::sort(keys.begin(), keys.end());
  std::uint16_t r = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i == 0 || keys[i].first != keys[i - 1].first) ++r;
    w.rank[keys[i].second] = r;
  }
}

const WordSorter* WordSortCollator(LCID lcid, Cardinal flags) {
  static std::map<std::pair<LCID, Cardinal>, std::unique_ptr<WordSorter>> cache;
  static const WordSorter* last = nullptr;
  static std::pair<LCID, Cardinal> last_key;
  flags &= kCollatorFlags;
  const auto key = std::make_pair(lcid, flags);
  if (last != nullptr && last_key == key) return last;
  if (auto it = cache.find(key); it != cache.end()) {
    last_key = key;
    last = it->second.get();
    return last;
  }

  std::u16string rules;
  const Word primary = PrimaryLangId(lcid);
  if (primary == LANG_TURKISH || primary == LANG_AZERI) {
    rules = kTurkicRules;
  } else {
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr base(ucol_open(LocaleNameFromLCID(lcid).c_str(), &status));
    if (U_SUCCESS(status) && base) {
      int32_t len = 0;
      const UChar* r = ucol_getRules(base.get(), &len);
      rules.assign(reinterpret_cast<const char16_t*>(r), static_cast<std::size_t>(len));
    }
  }
  rules += kSymbolRules;
  if (flags & SORT_STRINGSORT) rules += kStringSortRules;

  UErrorCode status = U_ZERO_ERROR;
  UParseError perr;
  auto w = std::make_unique<WordSorter>();
  w->language = primary;
  w->coll.reset(ucol_openRules(reinterpret_cast<const UChar*>(rules.data()), static_cast<int32_t>(rules.size()),
                               UCOL_ON, (flags & NORM_IGNORENONSPACE) ? UCOL_PRIMARY : UCOL_SECONDARY, &perr,
                               &status));
  if (U_FAILURE(status)) w->coll.reset();
  if (w->coll && (flags & NORM_IGNORESYMBOLS)) {
    ucol_setAttribute(w->coll.get(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    ucol_setMaxVariable(w->coll.get(), UCOL_REORDER_CODE_CURRENCY, &status);
  }
  if (w->coll && (flags & SORT_DIGITSASNUMBERS))
    ucol_setAttribute(w->coll.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  if (U_FAILURE(status)) w->coll.reset();
  if (w->coll) {
    BuildAsciiTable(*w);
    // Runs of digits compare by value: no table.
    if (flags & SORT_DIGITSASNUMBERS)
      for (int c = '0'; c <= '9'; ++c) w->slow[c] = true;
  }
  const WordSorter* raw = w->coll ? w.get() : nullptr;
  cache.emplace(key, std::move(w));
  last_key = key;
  last = raw;
  return raw;
}

// ---------------------------------------------------------------------------
// Characters

// The hyphens and apostrophes of a word sort, with their weights (a heavier
// one makes the string greater); 0 for any other character.  The full-width
// forms weigh as their ASCII twins and are told apart by width.
int SpecialWeight(char32_t c) {
  switch (c) {
    case u'\'': case 0xFF07: return 1;
    case u'-': case 0xFF0D: return 2;
    case 0x2010: return 3;
    case 0x2011: return 4;
    case 0x2012: return 5;
    case 0x2013: return 6;
    case 0x2014: return 7;
    case 0x2015: return 8;
    default: return 0;
  }
}

bool IsSmallKana(char32_t c) {
  switch (c) {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
      return true;
    default:
      return (c >= 0xFF67 && c <= 0xFF6F) || (c >= 0x31F0 && c <= 0x31FF);
  }
}

bool IsSymbolLike(char32_t c) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_P_MASK | U_GC_S_MASK | U_GC_Z_MASK | U_GC_CC_MASK)) != 0;
}

// Letters Windows spells out (beside the compatibility ligatures), except
// where a language has them as letters of its own: "æ" in Danish,
// Norwegian, Icelandic and Faroese, "þ" in Icelandic.
const char16_t* Expansion(char32_t c, Word language) {
  const bool ae_is_letter = language == 0x06 || language == 0x14 || language == 0x0F || language == 0x38;
  if ((c == 0x00E6 || c == 0x00C6) && ae_is_letter) return nullptr;
  if ((c == 0x00FE || c == 0x00DE) && language == 0x0F) return nullptr;
  switch (c) {
    case 0x00DF: return u"ss";
    case 0x1E9E: return u"SS";
    case 0x00E6: return u"ae";
    case 0x00C6: return u"AE";
    case 0x0153: return u"oe";
    case 0x0152: return u"OE";
    case 0x00FE: return u"th";
    case 0x00DE: return u"TH";
    default: return nullptr;
  }
}

const UNormalizer2* Nfkd() {
  static const UNormalizer2* n = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* r = unorm2_getNFKDInstance(&status);
    return U_SUCCESS(status) ? r : nullptr;
  }();
  return n;
}

// The compatibility decomposition of c, empty when it has none.
std::u16string Decomposition(char32_t c) {
  const UNormalizer2* n = Nfkd();
  if (n == nullptr) return {};
  UChar buf[32];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t len = unorm2_getDecomposition(n, static_cast<UChar32>(c), buf, 32, &status);
  if (U_FAILURE(status) || len <= 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<std::size_t>(len));
}

char32_t FirstCodePoint(std::u16string_view s) {
  if (s.empty()) return 0;
  UChar32 c;
  std::size_t i = 0;
  U16_NEXT(s.data(), i, s.size(), c);
  return static_cast<char32_t>(c);
}

bool AllLetters(std::u16string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size();) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    if (!u_isalpha(c) && !(U_GET_GC_MASK(c) & U_GC_M_MASK)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// One string, prepared for the four levels.

struct Special {
  std::size_t pos;
  int weight;
  int width;
};

struct Prepared {
  std::u16string text;            // levels 1 and 2 (ICU)
  std::vector<std::uint32_t> dia;  // level 2 extras, one per counted character
  std::vector<std::uint32_t> cw;   // level 3
  std::vector<Special> specials;   // level 4
};

void AddCounted(char32_t c, Cardinal flags, Prepared& p) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  if (mask & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_CF_MASK)) return;
  if ((flags & NORM_IGNORESYMBOLS) && IsSymbolLike(c)) return;
  const auto dt = static_cast<UDecompositionType>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE));
  char32_t base = c;
  std::uint32_t width = 1, variant = 0;
  if (dt == U_DT_WIDE || dt == U_DT_NARROW) {
    width = dt == U_DT_WIDE ? 2 : 0;
    base = FirstCodePoint(Decomposition(c));
  } else if (dt != U_DT_NONE && dt != U_DT_CANONICAL) {
    variant = 1;
  }
  const UScriptCode script = [&] {
    UErrorCode st = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(base), &st);
  }();
  const std::uint32_t kana = script == USCRIPT_HIRAGANA ? 1 : 0;
  // The final sigma counts as a case form of sigma.
  const std::uint32_t upper =
      (u_isUUppercase(static_cast<UChar32>(c)) || u_istitle(static_cast<UChar32>(c)) || c == 0x03C2) ? 1 : 0;

  // Small kana weigh less than large ones on the diacritic level.
  std::uint32_t dia = (kana || script == USCRIPT_KATAKANA) && !IsSmallKana(base) ? 1 : 0;
  if (u_charType(static_cast<UChar32>(base)) == U_DECIMAL_DIGIT_NUMBER) {
    const char32_t zero = base - static_cast<char32_t>(u_charDigitValue(static_cast<UChar32>(base)));
    if (zero != u'0') dia = 2 + zero;
  }
  p.dia.push_back(dia);

  std::uint32_t cw = variant << 8;
  if (!(flags & NORM_IGNOREWIDTH)) cw |= width << 2;
  if (!(flags & NORM_IGNOREKANATYPE)) cw |= kana << 1;
  if (!(flags & NORM_IGNORECASE)) cw |= upper;
  p.cw.push_back(cw);
}

void Prepare(std::u16string_view s, Cardinal flags, Word language, Prepared& p) {
  const bool word_sort = !(flags & SORT_STRINGSORT);
  p.text.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    UChar32 c32;
    U16_NEXT(s.data(), i, s.size(), c32);
    const auto c = static_cast<char32_t>(c32);
    if (word_sort) {
      if (const int w = SpecialWeight(c)) {
        if (!(flags & NORM_IGNORESYMBOLS))
          p.specials.push_back({at, w, (flags & NORM_IGNOREWIDTH) ? 0 : (c >= 0xFF00 ? 1 : 0)});
        continue;
      }
    }
    std::u16string expanded;
    bool variant = false;
    if (const char16_t* e = Expansion(c, language)) {
      expanded = e;
    } else if (c >= 0xC0) {
      // Ligatures and letter-like symbols ("ﬁ", "™") are their letters; all
      // but the plain ligatures keep a variant mark on the case level.
      const auto dt = u_getIntPropertyValue(c32, UCHAR_DECOMPOSITION_TYPE);
      if (dt != U_DT_NONE && dt != U_DT_CANONICAL && dt != U_DT_WIDE && dt != U_DT_NARROW) {
        std::u16string d = Decomposition(c);
        if (AllLetters(d)) {
          expanded = std::move(d);
          variant = dt != U_DT_COMPAT;
        }
      }
    }
    if (expanded.empty()) {
      p.text.append(s.substr(at, i - at));
      AddCounted(c, flags, p);
      continue;
    }
    p.text += expanded;
    for (std::size_t j = 0; j < expanded.size();) {
      UChar32 e;
      U16_NEXT(expanded.data(), j, expanded.size(), e);
      const std::size_t before = p.cw.size();
      AddCounted(static_cast<char32_t>(e), flags, p);
      if (variant && p.cw.size() > before) p.cw.back() |= 1u << 8;
    }
  }
}

template <typename T>
int CompareSequences(const std::vector<T>& a, const std::vector<T>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareSpecials(const std::vector<Special>& a, const std::vector<Special>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The earlier place weighs more.
    if (a[i].pos != b[i].pos) return a[i].pos < b[i].pos ? 1 : -1;
    if (a[i].weight != b[i].weight) return a[i].weight < b[i].weight ? -1 : 1;
    if (a[i].width != b[i].width) return a[i].width < b[i].width ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Texts made only of table characters: the four levels in one pass each,
// with the same answers as the general way below.
bool AllFast(const WordSorter& w, std::u16string_view s) {
  for (char16_t c : s)
    if (c >= 128 || w.slow[c]) return false;
  return true;
}

bool AsciiSymbolLike(char16_t c) {
  return c < 0x20 || c == 0x7F || c == u' ' || (c > 0x20 && c < 0x7F && !((c >= u'0' && c <= u'9') ||
                                                                          ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')));
}

int CompareFast(const WordSorter& w, Cardinal flags, std::u16string_view a, std::u16string_view b) {
  const bool word_sort = !(flags & SORT_STRINGSORT);
  const bool ignore_symbols = flags & NORM_IGNORESYMBOLS;
  auto special = [&](char16_t c) { return word_sort && (c == u'\'' || c == u'-'); };
  auto counted = [&](char16_t c) { return !special(c) && !(ignore_symbols && AsciiSymbolLike(c)); };
  // 1: ranks of the characters ICU does not ignore.
  {
    std::size_t i = 0, j = 0;
    while (true) {
      while (i < a.size() && (special(a[i]) || w.rank[a[i]] == 0)) ++i;
      while (j < b.size() && (special(b[j]) || w.rank[b[j]] == 0)) ++j;
      if (i == a.size() || j == b.size()) {
        if (i != a.size()) return 1;
        if (j != b.size()) return -1;
        break;
      }
      if (w.rank[a[i]] != w.rank[b[j]]) return w.rank[a[i]] < w.rank[b[j]] ? -1 : 1;
      ++i, ++j;
    }
  }
  // 2 and 3: every counted character has diacritic weight 0 and the same
  // width; only the upper-case bit tells the case weights apart.
  const bool ignore_case = flags & NORM_IGNORECASE;
  std::size_t i = 0, j = 0, na = 0, nb = 0;
  int case_order = 0;
  while (true) {
    while (i < a.size() && !counted(a[i])) ++i;
    while (j < b.size() && !counted(b[j])) ++j;
    if (i == a.size() || j == b.size()) break;
    if (case_order == 0 && !ignore_case) {
      const bool ua = a[i] >= u'A' && a[i] <= u'Z', ub = b[j] >= u'A' && b[j] <= u'Z';
      if (ua != ub) case_order = ua ? 1 : -1;
    }
    ++i, ++j, ++na, ++nb;
  }
  for (; i < a.size(); ++i) na += counted(a[i]);
  for (; j < b.size(); ++j) nb += counted(b[j]);
  // Without NORM_IGNORENONSPACE the diacritic level (all 0) already puts the
  // shorter list first; with it, the case weights decide before the length.
  if (!(flags & NORM_IGNORENONSPACE) && na != nb) return na < nb ? -1 : 1;
  if (case_order != 0) return case_order;
  if (na != nb) return na < nb ? -1 : 1;
  // 4: the hyphens and apostrophes.
  if (!word_sort || ignore_symbols) return 0;
  i = j = 0;
  while (true) {
    while (i < a.size() && !special(a[i])) ++i;
    while (j < b.size() && !special(b[j])) ++j;
    if (i == a.size() || j == b.size()) {
      if (i != a.size()) return 1;
      if (j != b.size()) return -1;
      return 0;
    }
    if (i != j) return i < j ? 1 : -1;
    if (a[i] != b[j]) return a[i] == u'-' ? 1 : -1;
    ++i, ++j;
  }
}

int ToCstr(int sign) { return sign < 0 ? CSTR_LESS_THAN : sign > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL; }

}  // namespace

namespace {

// A byte string whose order (memcmp, shorter first) is the order of the four
// levels: ICU's sort key of the prepared text (levels 1 and 2, ending in a
// zero byte), then each list as entries 0x01 + big-endian value, ended by
// 0x00, so that a longer list with an equal start is the greater.  The
// hyphens and apostrophes store their place inverted (the earlier weighs
// more).
// ICU's sort key of a prepared text (levels 1 and 2), with its final zero.
// (Keys rather than ucol_strcoll: the two part ways on a combining mark after
// a character that NORM_IGNORESYMBOLS drops; the key drops the mark too, as
// the collation algorithm says, while strcoll weighs it.)
std::string IcuKey(const WordSorter& w, const std::u16string& prepared) {
  std::string key(64, '\0');
  const auto text = reinterpret_cast<const UChar*>(prepared.data());
  const auto len = static_cast<int32_t>(prepared.size());
  int32_t n = ucol_getSortKey(w.coll.get(), text, len, reinterpret_cast<uint8_t*>(key.data()),
                              static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(n));
    n = ucol_getSortKey(w.coll.get(), text, len, reinterpret_cast<uint8_t*>(key.data()), n);
  }
  key.resize(static_cast<std::size_t>(std::max(n, 0)));
  return key;
}

std::string SortKey(const WordSorter& w, Cardinal flags, std::u16string_view s) {
  Prepared p;
  Prepare(s, flags, w.language, p);
  std::string key = IcuKey(w, p.text);
  auto put32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>((v >> shift) & 0xFF);
  };
  auto put_list = [&](const std::vector<std::uint32_t>& list) {
    for (std::uint32_t v : list) {
      key += '\x01';
      put32(v);
    }
    key += '\0';
  };
  if (!(flags & NORM_IGNORENONSPACE)) put_list(p.dia);
  put_list(p.cw);
  for (const Special& sp : p.specials) {
    key += '\x01';
    put32(0xFFFFFFFFu - static_cast<std::uint32_t>(std::min<std::size_t>(sp.pos, 0xFFFFFFFEu)));
    key += static_cast<char>(sp.weight);
    key += static_cast<char>(sp.width);
  }
  key += '\0';
  return key;
}

// Keys of the texts met lately, for one locale and flag set at a time: a
// sort meets each text about log n times, and a key is made once.
struct KeyCache {
  LCID lcid = 0;
  Cardinal flags = 0;
  std::unordered_map<std::u16string, std::string> keys;
};

KeyCache& CacheFor(LCID lcid, Cardinal flags) {
  thread_local KeyCache cache;
  // Emptied for another locale or flag set, and before it holds too many
  // (never between the two look-ups of one comparison: the references the
  // look-ups give stay valid while nothing is erased).
  if (cache.lcid != lcid || cache.flags != flags || cache.keys.size() >= 200000) {
    cache.keys.clear();
    cache.lcid = lcid;
    cache.flags = flags;
  }
  return cache;
}

const std::string& CachedSortKey(KeyCache& cache, const WordSorter& w, Cardinal flags, std::u16string_view s) {
  auto [it, added] = cache.keys.try_emplace(std::u16string(s));
  if (added) it->second = SortKey(w, flags, s);
  return it->second;
}

}  // namespace

int WindowsWordSortCompare(LCID lcid, Cardinal flags, std::u16string_view a, std::u16string_view b) {
  const WordSorter* w = WordSortCollator(lcid, flags);
  if (w == nullptr) return ToCstr(a.compare(b));
  if (AllFast(*w, a) && AllFast(*w, b)) return ToCstr(CompareFast(*w, flags, a, b));
  KeyCache& cache = CacheFor(lcid, flags);
  const std::string& ka = CachedSortKey(cache, *w, flags, a);
  const std::string& kb = CachedSortKey(cache, *w, flags, b);
  return ToCstr(ka.compare(kb));
}

int WindowsWordSortCompareWithoutTable(LCID lcid, Cardinal flags, std::u16string_view a, std::u16string_view b) {
  const WordSorter* w = WordSortCollator(lcid, flags);
  if (w == nullptr) return ToCstr(a.compare(b));
  Prepared pa, pb;
  Prepare(a, flags, w->language, pa);
  Prepare(b, flags, w->language, pb);
  if (const int r = IcuKey(*w, pa.text).compare(IcuKey(*w, pb.text))) return ToCstr(r);
  if (!(flags & NORM_IGNORENONSPACE))
    if (const int d = CompareSequences(pa.dia, pb.dia)) return ToCstr(d);
  if (const int c = CompareSequences(pa.cw, pb.cw)) return ToCstr(c);
  return ToCstr(CompareSpecials(pa.specials, pb.specials));
}

}  // namespace cv
