/*
 * Maps Windows locale identifiers to BCP 47 tags through one constant table kept in strictly
 * ascending LCID order. The order is checked at compile time, which lets LCIDTag find an
 * identifier by binary search, and LCIDTable hands the whole table out as a read-only view for
 * callers that list the languages.
 */
#include "text/lcid_consts.h"

#include <algorithm>
#include <array>

namespace cv {

namespace {

// Entries must stay sorted by LCID with no value twice: the static_assert below refuses to compile
// otherwise, and LCIDTag's binary search would miss entries if the order were broken. The tags are
// string literals, so they live for the whole program.
constexpr TLCIDTableEntry kTable[] = {
    {0x0401, "ar-SA"}, {0x0402, "bg-BG"}, {0x0403, "ca-ES"}, {0x0404, "zh-TW"}, {0x0405, "cs-CZ"},
    {0x0406, "da-DK"}, {0x0407, "de-DE"}, {0x0408, "el-GR"}, {0x0409, "en-US"}, {0x040B, "fi-FI"},
    {0x040C, "fr-FR"}, {0x040D, "he-IL"}, {0x040E, "hu-HU"}, {0x040F, "is-IS"}, {0x0410, "it-IT"},
    {0x0411, "ja-JP"}, {0x0412, "ko-KR"}, {0x0413, "nl-NL"}, {0x0414, "nb-NO"}, {0x0415, "pl-PL"},
    {0x0416, "pt-BR"}, {0x0417, "rm-CH"}, {0x0418, "ro-RO"}, {0x0419, "ru-RU"}, {0x041A, "hr-HR"},
    {0x041B, "sk-SK"}, {0x041C, "sq-AL"}, {0x041D, "sv-SE"}, {0x041E, "th-TH"}, {0x041F, "tr-TR"},
    {0x0420, "ur-PK"}, {0x0421, "id-ID"}, {0x0422, "uk-UA"}, {0x0423, "be-BY"}, {0x0424, "sl-SI"},
    {0x0425, "et-EE"}, {0x0426, "lv-LV"}, {0x0427, "lt-LT"}, {0x0429, "fa-IR"}, {0x042A, "vi-VN"},
    {0x042B, "hy-AM"}, {0x042C, "az-Latn-AZ"}, {0x042D, "eu-ES"}, {0x042F, "mk-MK"}, {0x0432, "tn-ZA"},
    {0x0434, "xh-ZA"}, {0x0435, "zu-ZA"}, {0x0436, "af-ZA"}, {0x0437, "ka-GE"}, {0x0438, "fo-FO"},
    {0x0439, "hi-IN"}, {0x043A, "mt-MT"}, {0x043E, "ms-MY"}, {0x043F, "kk-KZ"}, {0x0440, "ky-KG"},
    {0x0441, "sw-KE"}, {0x0443, "uz-Latn-UZ"}, {0x0444, "tt-RU"}, {0x0445, "bn-IN"}, {0x0446, "pa-IN"},
    {0x0447, "gu-IN"}, {0x0448, "or-IN"}, {0x0449, "ta-IN"}, {0x044A, "te-IN"}, {0x044B, "kn-IN"},
    {0x044C, "ml-IN"}, {0x044D, "as-IN"}, {0x044E, "mr-IN"}, {0x0450, "mn-MN"}, {0x0452, "cy-GB"},
    {0x0453, "km-KH"}, {0x0454, "lo-LA"}, {0x0456, "gl-ES"}, {0x0457, "kok-IN"}, {0x045A, "syr-SY"},
    {0x045B, "si-LK"}, {0x045E, "am-ET"}, {0x0461, "ne-NP"}, {0x0462, "fy-NL"}, {0x0463, "ps-AF"},
    {0x0464, "fil-PH"}, {0x0465, "dv-MV"}, {0x046A, "yo-NG"}, {0x046E, "lb-LU"}, {0x046F, "kl-GL"},
    {0x0470, "ig-NG"}, {0x047E, "br-FR"}, {0x0481, "mi-NZ"}, {0x0482, "oc-FR"}, {0x0483, "co-FR"},
    {0x0485, "sah-RU"}, {0x0487, "rw-RW"}, {0x0488, "wo-SN"}, {0x0491, "gd-GB"},
    {0x0801, "ar-IQ"}, {0x0804, "zh-CN"}, {0x0807, "de-CH"}, {0x0809, "en-GB"}, {0x080A, "es-MX"},
    {0x080C, "fr-BE"}, {0x0810, "it-CH"}, {0x0813, "nl-BE"}, {0x0814, "nn-NO"}, {0x0816, "pt-PT"},
    {0x081A, "sr-Latn-CS"}, {0x081D, "sv-FI"}, {0x082C, "az-Cyrl-AZ"}, {0x083E, "ms-BN"},
    {0x0843, "uz-Cyrl-UZ"}, {0x0C01, "ar-EG"}, {0x0C04, "zh-HK"}, {0x0C07, "de-AT"}, {0x0C09, "en-AU"},
    {0x0C0A, "es-ES"}, {0x0C0C, "fr-CA"}, {0x0C1A, "sr-Cyrl-CS"}, {0x1001, "ar-LY"}, {0x1004, "zh-SG"},
    {0x1007, "de-LU"}, {0x1009, "en-CA"}, {0x100A, "es-GT"}, {0x100C, "fr-CH"}, {0x101A, "hr-BA"},
    {0x1401, "ar-DZ"}, {0x1404, "zh-MO"}, {0x1407, "de-LI"}, {0x1409, "en-NZ"}, {0x140A, "es-CR"},
    {0x140C, "fr-LU"}, {0x141A, "bs-Latn-BA"}, {0x1801, "ar-MA"}, {0x1809, "en-IE"}, {0x180A, "es-PA"},
    {0x180C, "fr-MC"}, {0x1C01, "ar-TN"}, {0x1C09, "en-ZA"}, {0x1C0A, "es-DO"}, {0x2001, "ar-OM"},
    {0x2009, "en-JM"}, {0x200A, "es-VE"}, {0x2401, "ar-YE"}, {0x240A, "es-CO"}, {0x2801, "ar-SY"},
    {0x2809, "en-BZ"}, {0x280A, "es-PE"}, {0x2C01, "ar-JO"}, {0x2C09, "en-TT"}, {0x2C0A, "es-AR"},
    {0x3001, "ar-LB"}, {0x3009, "en-ZW"}, {0x300A, "es-EC"}, {0x3401, "ar-KW"}, {0x3409, "en-PH"},
    {0x340A, "es-CL"}, {0x3801, "ar-AE"}, {0x380A, "es-UY"}, {0x3C01, "ar-BH"}, {0x3C0A, "es-PY"},
    {0x4001, "ar-QA"}, {0x4009, "en-IN"}, {0x400A, "es-BO"}, {0x4409, "en-MY"}, {0x440A, "es-SV"},
    {0x4809, "en-SG"}, {0x480A, "es-HN"}, {0x4C0A, "es-NI"}, {0x500A, "es-PR"}, {0x540A, "es-US"},
};

// Compares with >= rather than >, so a repeated LCID fails the check as well as one out of order.
constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].lcid >= kTable[i].lcid) return false;
  return true;
}
static_assert(Ascending(), "the LCID table must be ascending");

}  // namespace

// The span views the static array itself, so it stays valid for the life of the program and
// nothing is copied.
std::span<const TLCIDTableEntry> LCIDTable() { return kTable; }

const char* LCIDTag(LCID lcid) {
  // lower_bound returns the first entry whose LCID is not below the one sought: for 0x0409 that is
  // the en-US entry, while for 0x040A, which the table lacks, it lands on 0x040B.
  const auto it = std::lower_bound(std::begin(kTable), std::end(kTable), lcid,
                                   [](const TLCIDTableEntry& e, LCID v) { return e.lcid < v; });
  // Past the end or on a different LCID the identifier is not in the table, so nullptr is returned
  // rather than a neighbour's tag.
  return it != std::end(kTable) && it->lcid == lcid ? it->tag : nullptr;
}

}  // namespace cv
