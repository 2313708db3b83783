/*
 * Supplies locale facts by LCID: currency symbol, English and local language names, country, code
 * pages and the set of sibling locales. Each public getter goes through the LocaleInfoReader
 * function pointer, which defaults to DefaultLocaleInfo. DefaultLocaleInfo turns the LCID into a
 * locale name and either passes the request to GetLocaleInfo or builds the answer from ICU data,
 * adjusted so that names and symbols read the way Windows gives them. The list helpers walk a
 * caller-supplied span of LCIDs and keep those with the same primary language.
 */
#include "text/string_lists/locale_utilities.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include "platform/nls.h"
#include "platform/sysutils.h"

namespace cv {

namespace {

// The name is first expanded with likely subtags, so "zh-TW" yields a script even though it names
// none.
std::string Subtag(const std::string& name, int32_t (*get)(const char*, char*, int32_t, UErrorCode*)) {
  char full[ULOC_FULLNAME_CAPACITY] = {};
  char part[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(name.c_str(), full, sizeof full, &status);
  get(U_SUCCESS(status) ? full : name.c_str(), part, sizeof part, &status);
  return U_SUCCESS(status) ? part : "";
}

// The English word for the script of a language Windows offers in more
// than one ("Simplified", "Latin"); empty for any other language.
string ScriptWord(const std::string& name) {
  const std::string lang = Subtag(name, uloc_getLanguage);
  // Only these languages get a script word; every other language gives an empty string without the
  // script being looked up.
  if (lang != "zh" && lang != "az" && lang != "uz" && lang != "pa" && lang != "bs" && lang != "sr") return {};
  const std::string script = Subtag(name, uloc_getScript);
  // Example: "zh-TW" expands to zh_Hant_TW, giving "Traditional".
  return script == "Hans"   ? u"Simplified"
         : script == "Hant" ? u"Traditional"
         : script == "Latn" ? u"Latin"
         : script == "Cyrl" ? u"Cyrillic"
         : script == "Guru" ? u"Gurmukhi"
         : script == "Arab" ? u"Arabic"
                            : u"";
}

// Windows' English name of a country where it differs from CLDR's.
string EnglishCountry(LCID lcid, const std::string& name) {
  if (Subtag(name, uloc_getCountry) == "KR") return u"Korea";
  return GetLocaleInfo(lcid, LOCALE_SENGCOUNTRY);
}

// Windows names the script of the languages it offers in more than one.
string EnglishLanguageName(LCID lcid, const std::string& name) {
  string language = GetLocaleInfo(lcid, LOCALE_SENGLANGUAGE);
  const string script = ScriptWord(name);
  if (!script.empty()) language += u" (" + script + u")";
  return language;
}

// The full name in the user-interface language: "English (United Kingdom)",
// "Chinese (Simplified, China)".  With an English interface it is built as
// Windows builds it; otherwise it is ICU's display name.
string LocalLanguageName(LCID lcid, const std::string& name) {
  const std::string ui = LocaleNameFromLCID(0);
  // Any interface locale whose name does not start with "en" takes GetLocaleInfo's
  // LOCALE_SLANGUAGE text unchanged.
  if (ui.rfind("en", 0) != 0) return GetLocaleInfo(lcid, LOCALE_SLANGUAGE);
  string qualifiers = ScriptWord(name);
  const string country = EnglishCountry(lcid, name);
  // The script word comes first and the country after it, joined by ", ", as in "Chinese
  // (Simplified, China)".
  if (!country.empty()) qualifiers += (qualifiers.empty() ? u"" : u", ") + country;
  string language = GetLocaleInfo(lcid, LOCALE_SENGLANGUAGE);
  if (!qualifiers.empty()) language += u" (" + qualifiers + u")";
  return language;
}

// The currency's narrow symbol, as Windows mostly gives it ("$" for the Hong
// Kong dollar, "lei", "R"), unless the locale's symbol merely adds to it
// ("kr." beside "kr").
string CurrencySymbol(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(icu::Locale(name.c_str()), status);
  // With no symbols for the locale the result is empty, which LCIDAllCurrencyString then skips.
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString& s = symbols.getConstSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
  const string local(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<std::size_t>(s.length()));
  UChar code[4] = {};
  status = U_ZERO_ERROR;
  ucurr_forLocale(name.c_str(), code, 4, &status);
  if (U_FAILURE(status)) return local;
  UBool is_choice = false;
  int32_t len = 0;
  const UChar* narrow = ucurr_getName(code, name.c_str(), UCURR_NARROW_SYMBOL_NAME, &is_choice, &len, &status);
  if (U_FAILURE(status) || narrow == nullptr || len <= 0) return local;
  const string n(reinterpret_cast<const char16_t*>(narrow), static_cast<std::size_t>(len));
  // Example: a locale symbol "kr." starting with the narrow "kr" is kept; otherwise the narrow
  // symbol replaces it.
  return local.rfind(n, 0) == 0 ? local : n;
}

}  // namespace

string DefaultLocaleInfo(LCID lcid, Cardinal item) {
  const std::string name = LocaleNameFromLCID(lcid);
  // An LCID with no locale name gives an empty string for every item.
  if (name.empty()) return {};
  switch (item) {
    case LOCALE_SCURRENCY:
      return CurrencySymbol(name);
    case LOCALE_SENGLANGUAGE:
      return EnglishLanguageName(lcid, name);
    case LOCALE_SENGCOUNTRY:
      return EnglishCountry(lcid, name);
    case LOCALE_SLANGUAGE:
      return LocalLanguageName(lcid, name);
    default:
      return GetLocaleInfo(lcid, item);
  }
}

// Replacing this pointer changes every *FromLCID getter below at once.
TLocaleInfoReader LocaleInfoReader = DefaultLocaleInfo;

// True only for the primary-language values listed; all others give false.
bool LanguageHasCombiningCharacters(LCID lcid) {
  switch (PrimaryLanguageOf(lcid)) {
    case 0x01: case 0x1E: case 0x29: case 0x39: case 0x45: case 0x47: case 0x48: case 0x49: case 0x4A:
    case 0x4B: case 0x4C: case 0x51: case 0x53: case 0x54: case 0x5B: case 0x5E: case 0x61: case 0x63:
    case 0x6A:
      return true;
    default:
      return false;
  }
}

string CurrencyFromLCID(LCID lcid) { return LocaleInfoReader(lcid, LOCALE_SCURRENCY); }
string CountryFromLCID(LCID lcid) { return LocaleInfoReader(lcid, LOCALE_SENGCOUNTRY); }
string LocalLanguageNameFromLCID(LCID lcid) { return LocaleInfoReader(lcid, LOCALE_SLANGUAGE); }
string EnglishLanguageNameFromLCID(LCID lcid) { return LocaleInfoReader(lcid, LOCALE_SENGLANGUAGE); }

// A missing or non-numeric answer gives 0.
Integer DOSCodepageFromLCID(LCID lcid) { return StrToIntDef(LocaleInfoReader(lcid, LOCALE_IDEFAULTCODEPAGE), 0); }
Integer WindowsCodepageFromLCID(LCID lcid) {
  return StrToIntDef(LocaleInfoReader(lcid, LOCALE_IDEFAULTANSICODEPAGE), 0);
}

string LCIDAllCurrencyString(LCID lcid, std::span<const LCID> lcids) {
  string r;
  for (LCID other : lcids) {
    if (!SamePrimaryLanguageOf(lcid, other)) continue;
    const string symbol = CurrencyFromLCID(other);
    // The test searches the whole joined string, so a symbol already present, even inside a longer
    // one, is not added again.
    if (symbol.empty() || r.find(symbol) != string::npos) continue;
    if (!r.empty()) r += u',';
    r += symbol;
  }
  return r;
}

std::unique_ptr<TStringList> LCIDSubVarieties(LCID lcid, std::span<const LCID> lcids) {
  auto list = std::make_unique<TStringList>();
  // Sorted with duplicates ignored, so the list is in country order, not in the order of lcids.
  list->SetSorted(true);
  list->SetDuplicates(TDuplicates::dupIgnore);
  for (LCID other : lcids) {
    if (!SamePrimaryLanguageOf(lcid, other)) continue;
    const string country = CountryFromLCID(other);
    if (country.empty() || list->IndexOf(country) >= 0) continue;
    // Each entry's object holds the LCID it came from, stored in the pointer itself; the caller
    // owns the list.
    list->AddObject(country, reinterpret_cast<void*>(static_cast<std::uintptr_t>(other)));
  }
  return list;
}

namespace {
string WithoutParentheses(std::u16string_view s) {
  string r;
  for (char16_t c : s)
    if (c != u'(' && c != u')') r += c;
  return Trim(r);
}
}  // namespace

string SysLanguageVariantName(std::u16string_view name) {
  const std::size_t at = name.find(u" (");
  // Example: "Chinese (Simplified, China)" gives "Simplified, China"; a name without " (" is
  // returned whole with its parentheses removed.
  return WithoutParentheses(at == std::u16string_view::npos ? name : Trim(name.substr(at + 2)));
}

string ShortenedSysLanguageName(std::u16string_view name) {
  const std::size_t at = name.find(u" (");
  // Example: "English (United Kingdom)" gives "English".
  return string(at == std::u16string_view::npos ? name : name.substr(0, at));
}

}  // namespace cv
