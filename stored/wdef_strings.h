// Stored forms of the short strings that users type into the settings: the
// marker that selects texts by their content, the pairs of tag delimiters,
// and separators or replacement texts that may hold line breaks and tabs.
//
// Text-selection marker (TSelectTextFile_RecW, 496 bytes, little-endian; the
// 8-bit twin TSelectTextFile_RecA, 252 bytes, is that of older settings):
//   seekStart:unit{81} seek_wilds:unit{81} seekEnd:unit{81} pad{2}   -- W: unit = uint16
//   length_of_seek:int32 ato_necessario:uint8 contains_wildcard:uint8 pad{2}
//   A: seekStart:byte{81} seek_wilds:byte{81} seekEnd:byte{81} pad{1}
//      length_of_seek:int32 ato_necessario:uint8 contains_wildcard:uint8 pad{2}
// Each text array holds at most 80 characters and a terminating zero.  The
// marker is split round its wildcards: seekStart is the text before the
// first wildcard, seek_wilds the wildcard codes in order (27 to 31, see
// kTagWildcards), seekEnd every later character that is not a wildcard.  So
// "a*b?c" is stored as "a", {29, 28}, "bc" and reads back as "a*?bc".
//
// Tag delimiters (TIgnore_tag_type) as text: the pairs "open*close" joined by
// commas ("<*>,[*]").
//
// Encoded user strings: "*", "?" and "#" inside the text become the codes 29,
// 28 and 27, "<Enter>" a CR LF pair and "<Tab>" a tab (the two names are the
// catalogue's texts, so they follow the user's language).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "search/words/search_types.h"
#include "settings_format/settings_enums.h"
#include "settings_format/sub_records.h"

namespace cv {

// The 8-bit twin of TSelectTextFile_RecW (settings_format/sub_records.h).
struct TSelectTextFile_RecA {
  AnsiChar seekStart[81] = {};
  AnsiChar seek_wilds[81] = {};
  AnsiChar seekEnd[81] = {};
  Byte pad_243 = 0;
  Integer length_of_seek = 0;
  Byte ato_necessario = 0;  // text_select_type
  Byte contains_wildcard = 0;
  Byte pad_250[2] = {};
};
static_assert(sizeof(TSelectTextFile_RecA) == 252);
static_assert(offsetof(TSelectTextFile_RecA, seek_wilds) == 81);
static_assert(offsetof(TSelectTextFile_RecA, seekEnd) == 162);
static_assert(offsetof(TSelectTextFile_RecA, length_of_seek) == 244);
static_assert(offsetof(TSelectTextFile_RecA, ato_necessario) == 248);
static_assert(offsetof(TSelectTextFile_RecA, contains_wildcard) == 249);

constexpr std::size_t kSelectTextFileRecWSize = 496;
constexpr std::size_t kSelectTextFileRecASize = 252;
// The most characters of one part of a marker.
constexpr std::size_t kSelectTextPartMax = 80;

// The tag wildcards, in the order they are converted.
enum tag_wildcards_type : Byte { not_type, any_letter_type, asterisk_type, question_type, hash_type };
struct tag_conversion_type {
  WideChar original_char;
  WideChar replacement_char;
};
extern const std::array<tag_conversion_type, 5> kTagWildcards;

// Byte images.  Writers fill the padding with zeros; readers need exactly the
// record's size and leave the record untouched otherwise.  The text arrays
// are taken as stored: a reader of the texts stops at the first zero or at
// the end of the array, whichever comes first.
std::string EncodeSelectTextFileRecW(const TSelectTextFile_RecW& rec);
bool DecodeSelectTextFileRecW(std::string_view bytes, TSelectTextFile_RecW& rec);
std::string EncodeSelectTextFileRecA(const TSelectTextFile_RecA& rec);
bool DecodeSelectTextFileRecA(std::string_view bytes, TSelectTextFile_RecA& rec);

// The marker's record: see the top.  Parts are cut to 80 units, one fewer
// when the 80th would be the first half of a surrogate pair.
// ato_necessario stays incluir_and.
TSelectTextFile_RecW StringToTSelectTextFile_RecW(std::u16string_view s);
// seekStart, each wildcard code as its character (codes without one are
// dropped), seekEnd.
string TSelectTextFile_RecWToString(const TSelectTextFile_RecW& rec);

// Keeps the characters that are neither "*" nor at or below U+0020, cuts
// them at commas, and gives each non-empty piece a pair: its first character
// opens, its last closes.  Pieces fill pairs 0 to 5; a seventh and later
// piece overwrite pair 5.
TIgnore_tag_type StringToIgnoreTag_Type(std::u16string_view s);
// "open*close" for each pair whose two characters are both set, joined by ",".
string IgnoreTag_TypeToString(const TIgnore_tag_type& arr);

// The stored form of a user string: "*", "?", "#" become 29, 28, 27 except
// as the first or last character or beside a double quote; then "<Enter>"
// becomes CR LF and "<Tab>" a tab.
string EncodedCRLFTAB(std::u16string_view s);
// The reverse, for display.
string EncodedCRLFTABToReadableStr(std::u16string_view s);

// s without its first and last character when it begins and ends with a
// double quote; otherwise s.
string CutOutsideQuotes(std::u16string_view s);
// s without any c.
string ChrClearedFromString(WideChar c, std::u16string_view s);
// s with sub removed until it no longer occurs (an empty sub removes nothing).
string SubStrClearedFromString(std::u16string_view sub, std::u16string_view s);

}  // namespace cv
