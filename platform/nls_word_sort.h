// Comparison as Windows sorts words (CompareStringW), built on ICU.
//
// Windows does not collate the way ICU does at any one strength.  Its sort
// key has four levels, compared in turn over the whole string:
//
//   1. letters, digits and symbols (ICU's primary weights, with the ASCII
//      symbols in Windows' own order and the fractions among the symbols);
//   2. diacritics (ICU's secondary weights), plus two distinctions Windows
//      makes here and ICU makes later: small against large kana, and the
//      script of a decimal digit ("١" against "1");
//   3. one "case weight" a character: upper case, width (narrow < normal <
//      wide), kana type (katakana < hiragana) and the other compatibility
//      variants (superscripts, circled forms, no-break space), which no flag
//      removes;
//   4. in a word sort (no SORT_STRINGSORT), the hyphens and apostrophes, which
//      weigh nothing on the levels above: a string with one at an earlier
//      place, or with a heavier one at the same place, or with more of them,
//      is the greater.
//
// Before comparing, the letters Windows expands are expanded: "ß" is "ss",
// "æ" is "ae", "þ" is "th", and the compatibility ligatures ("ﬁ", "ĳ", "ǆ")
// are their letters, so that they equal the spelled-out forms on every level.
//
// Flags: NORM_IGNORECASE drops the upper-case part of level 3,
// NORM_IGNOREWIDTH the width part and NORM_IGNOREKANATYPE the kana part;
// NORM_IGNORENONSPACE drops level 2; NORM_IGNORESYMBOLS drops symbols,
// punctuation and spaces (hyphens and apostrophes too) from every level.
// SORT_DIGITSASNUMBERS compares runs of digits by value.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace cv {

// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN.  lcid is already
// resolved (no LOCALE_USER_DEFAULT).  Never fails: without a collator the
// code units are compared.
int WindowsWordSortCompare(LCID lcid, Cardinal flags, std::u16string_view a, std::u16string_view b);
// Texts of plain ASCII are compared through a table of the collator's
// weights; others through sort keys made once a text and kept for the
// texts met lately (a sort meets each text about log n times).  This is the
// same comparison without either (for the tests that hold the ways to one
// answer).
int WindowsWordSortCompareWithoutTable(LCID lcid, Cardinal flags, std::u16string_view a, std::u16string_view b);

}  // namespace cv
