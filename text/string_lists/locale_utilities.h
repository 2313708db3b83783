// What the tools ask about a text's language, by Windows locale identifier
// (LCID): combining characters, whether it can only be handled as Unicode,
// its country, currency, names and code pages, and its regional varieties.
//
// Locale information is read through a replaceable reader (LocaleInfoReader),
// which at start-up reads the platform's locale data (GetLocaleInfoW's
// items; the currency symbol from ICU).  A locale nobody knows gives empty
// texts and code page 0; nothing is raised.
#pragma once

#include <memory>
#include <span>

#include "core/language_rules.h"
#include "platform/classes.h"
#include "platform/types.h"

namespace cv {

constexpr Cardinal LOCALE_SCURRENCY = 0x0014;

using TLocaleInfoReader = string (*)(LCID lcid, Cardinal item);
extern TLocaleInfoReader LocaleInfoReader;
// The start-up reader.
string DefaultLocaleInfo(LCID lcid, Cardinal item);

inline Cardinal PrimaryLanguageOf(LCID lcid) { return lcid & 0x3FF; }
inline bool SamePrimaryLanguageOf(LCID a, LCID b) { return PrimaryLanguageOf(a) == PrimaryLanguageOf(b); }

bool LanguageHasCombiningCharacters(LCID lcid);
// LanguageRequiresUnicode(lcid): core/language_rules.h.

string CurrencyFromLCID(LCID lcid);
string CountryFromLCID(LCID lcid);
// The full name in the user-interface language: "English (United Kingdom)".
string LocalLanguageNameFromLCID(LCID lcid);
string EnglishLanguageNameFromLCID(LCID lcid);
Integer DOSCodepageFromLCID(LCID lcid);
Integer WindowsCodepageFromLCID(LCID lcid);

// The currency symbols of the LCIDs of `lcids` that share lcid's primary
// language, in order, joined with ","; a symbol already in the text is not
// added again.
string LCIDAllCurrencyString(LCID lcid, std::span<const LCID> lcids);
// A new sorted list of the countries of those LCIDs, each once, with the
// first LCID found for it in the object slot.
std::unique_ptr<TStringList> LCIDSubVarieties(LCID lcid, std::span<const LCID> lcids);

// "English (United Kingdom)" gives "United Kingdom"; a name without " ("
// is returned whole (trimmed, without parentheses).
string SysLanguageVariantName(std::u16string_view name);
// "English (United Kingdom)" gives "English"; a name without " (" whole.
string ShortenedSysLanguageName(std::u16string_view name);

}  // namespace cv
