// Named Windows locale identifiers (LCIDs) and the table of every LCID the
// suite offers as a text language, with its BCP 47 tag.
//
// The tags are those Windows gives (LOCALE_SNAME); ICU maps each of these
// LCIDs to the same language, script and region (checked by the tests).
#pragma once

#include <span>

#include "platform/types.h"

namespace cv {

constexpr LCID LCID_ARABIC_SAUDI_ARABIA = 0x0401;
constexpr LCID LCID_CHINESE_TAIWAN = 0x0404;
constexpr LCID LCID_CHINESE_PRC = 0x0804;
constexpr LCID LCID_GERMAN_GERMANY = 0x0407;
constexpr LCID LCID_GREEK = 0x0408;
constexpr LCID LCID_ENGLISH_US = 0x0409;
constexpr LCID LCID_ENGLISH_UK = 0x0809;
constexpr LCID LCID_SPANISH_MODERN = 0x0C0A;
constexpr LCID LCID_FRENCH_FRANCE = 0x040C;
constexpr LCID LCID_HEBREW = 0x040D;
constexpr LCID LCID_ITALIAN = 0x0410;
constexpr LCID LCID_JAPANESE = 0x0411;
constexpr LCID LCID_KOREAN = 0x0412;
constexpr LCID LCID_DUTCH = 0x0413;
constexpr LCID LCID_POLISH = 0x0415;
constexpr LCID LCID_PORTUGUESE_BRAZIL = 0x0416;
constexpr LCID LCID_PORTUGUESE_PORTUGAL = 0x0816;
constexpr LCID LCID_RUSSIAN = 0x0419;
constexpr LCID LCID_THAI = 0x041E;
constexpr LCID LCID_TURKISH = 0x041F;
constexpr LCID LCID_URDU = 0x0420;
constexpr LCID LCID_FARSI = 0x0429;
constexpr LCID LCID_VIETNAMESE = 0x042A;
constexpr LCID LCID_GEORGIAN = 0x0437;
constexpr LCID LCID_HINDI = 0x0439;
constexpr LCID LCID_TAMIL = 0x0449;
constexpr LCID LCID_SYRIAC = 0x045A;
constexpr LCID LCID_PASHTO = 0x0463;
constexpr LCID LCID_DIVEHI = 0x0465;

struct TLCIDTableEntry {
  LCID lcid;
  const char* tag;  // BCP 47, as Windows names the locale
};

// Ascending by LCID.
std::span<const TLCIDTableEntry> LCIDTable();
// The tag of an LCID of the table; nullptr for any other.
const char* LCIDTag(LCID lcid);

}  // namespace cv
