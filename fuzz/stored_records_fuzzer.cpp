// Arbitrary bytes as the stored records (the two text-selection records and
// both extra-font forms): each must read, write back byte for byte but for
// padding and Booleans, and read again the same.  The same bytes as UTF-16
// go through the string forms of markers, tag pairs and encoded strings.
// Tag pairs must round-trip for any text.  The other two must round-trip for
// what a user can type: an encoded string must read back as typed when the
// text holds no unit below U+0020 (CR LF, tab and the wildcard codes stay as
// they are and read back as names and characters), and a marker's string
// form must give the same record back when the text also holds no double
// quote (a control unit counts as a wildcard without a character, and a
// quoted wildcard is kept as a bare character that reads back as a
// wildcard).
#include <cstddef>
#include <cstdint>
#include <string>

#include "stored/wdef_lists.h"
#include "stored/wdef_strings.h"

namespace {

void Records(std::string_view b) {
  cv::TSelectTextFile_RecW w;
  if (b.size() >= cv::kSelectTextFileRecWSize && cv::DecodeSelectTextFileRecW(b.substr(0, 496), w)) {
    const std::string out = cv::EncodeSelectTextFileRecW(w);
    cv::TSelectTextFile_RecW back;
    if (!cv::DecodeSelectTextFileRecW(out, back) || cv::EncodeSelectTextFileRecW(back) != out) __builtin_trap();
    cv::TSelectTextFile_RecWToString(w);
  }
  cv::TSelectTextFile_RecA a;
  if (b.size() >= cv::kSelectTextFileRecASize && cv::DecodeSelectTextFileRecA(b.substr(0, 252), a)) {
    const std::string out = cv::EncodeSelectTextFileRecA(a);
    cv::TSelectTextFile_RecA back;
    if (!cv::DecodeSelectTextFileRecA(out, back) || cv::EncodeSelectTextFileRecA(back) != out) __builtin_trap();
  }
  cv::TExtraFontRec e;
  if (b.size() >= cv::kExtraFontRecSize && cv::DecodeExtraFontRec(b.substr(0, 72), e)) {
    std::string out;
    cv::PutExtraFontRec(out, e);
    cv::TExtraFontRec back;
    std::string again;
    if (!cv::DecodeExtraFontRec(out, back)) __builtin_trap();
    cv::PutExtraFontRec(again, back);
    if (again != out) __builtin_trap();
  }
  if (b.size() >= cv::kExtraFontRecOldSize && cv::DecodeExtraFontRecOld(b.substr(0, 28), e)) {
    std::string out;
    cv::PutExtraFontRecOld(out, e.basics);
    if (out.size() != cv::kExtraFontRecOldSize || out.substr(0, 25) != b.substr(0, 25)) __builtin_trap();
  }
}

void Texts(std::string_view b) {
  std::u16string s(b.size() / 2, u'\0');
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(static_cast<std::uint8_t>(b[2 * i]) | (static_cast<std::uint8_t>(b[2 * i + 1]) << 8));

  bool controls = false;
  bool quotes = false;
  for (char16_t c : s) {
    controls |= c < 0x20;
    quotes |= c == u'"';
  }

  const cv::TSelectTextFile_RecW r = cv::StringToTSelectTextFile_RecW(s);
  for (const auto* part : {r.seekStart, r.seek_wilds, r.seekEnd})
    if (part[80] != 0) __builtin_trap();
  // The string form: each wildcard is its bare character again, the first of
  // its kind, so it converts back to the same code in the same place.
  const std::u16string text = cv::TSelectTextFile_RecWToString(r);
  const cv::TSelectTextFile_RecW again = cv::StringToTSelectTextFile_RecW(text);
  if (!controls && !quotes && cv::EncodeSelectTextFileRecW(again) != cv::EncodeSelectTextFileRecW(r)) __builtin_trap();

  const cv::TIgnore_tag_type tags = cv::StringToIgnoreTag_Type(s);
  if (cv::StringToIgnoreTag_Type(cv::IgnoreTag_TypeToString(tags)) != tags) __builtin_trap();

  const std::u16string readable = cv::EncodedCRLFTABToReadableStr(cv::EncodedCRLFTAB(s));
  if (!controls && readable != s) __builtin_trap();
  (void)cv::CutOutsideQuotes(s);
  if (!s.empty()) {
    const std::u16string cleared = cv::SubStrClearedFromString(s.substr(0, 1 + s.size() % 3), s);
    if (cleared.size() > s.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view b(reinterpret_cast<const char*>(data), size);
  Records(b);
  Texts(b);
  return 0;
}
