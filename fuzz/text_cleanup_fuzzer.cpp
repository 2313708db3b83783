// The text clean-up routines on arbitrary UTF-16 and 8-bit input: no crash,
// no read out of bounds, and what they promise about their output: no
// surrogate pair cut in two by cutting or reversing, reversing well-formed
// text twice gives it back, line ends and spaces squeezed stay squeezed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/string_cleanup.h"

namespace {

// True when every surrogate of s is half of a pair.
bool WellFormed(const std::u16string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (s[i] >= 0xD800 && s[i] <= 0xDFFF) return false;
  }
  return true;
}

bool EndsInsidePair(const std::u16string& cut, const std::u16string& whole) {
  return !cut.empty() && cut.size() < whole.size() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF &&
         whole[cut.size()] >= 0xDC00 && whole[cut.size()] <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const int n = data[0];
  std::u16string s;
  for (size_t i = 1; i + 1 < size; i += 2) s += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  using namespace cv;
  // (Reversing text with unpaired surrogates may bring a low and a high one
  // together as a pair, so only well-formed text must come back whole.)
  if (WellFormed(s) && BackwardsStr(BackwardsStr(s)) != s) std::abort();
  const string first = FirstXCharactersOfString(s, n, false);
  if (first.size() > s.size() || EndsInsidePair(first, s)) std::abort();
  const string squeezed = StrippedDoubleSpaces(s);
  if (StrippedDoubleSpaces(squeezed) != squeezed) std::abort();
  const string ends = StrippedMultipleLineEnds(s, n % 4);
  if (StrippedMultipleLineEnds(ends, n % 4) != ends) std::abort();
  StripWhiteSpaceAndCRLFW(s, n);
  WideTrimSpaceOnly(s);
  InterspersedWithSpaces(s);
  StringInNCharacterChunks(s, u">", u' ', n % 16);
  StrippedSpacesBeforePunctuation(s);
  StrippedOfSingleAmpersands(s);
  AcceptableFilename(s);
  for (Integer pos = -1; pos <= static_cast<Integer>(s.size()) + 1; pos += 7) {
    NextOrLastNonSpaceCharPos(pos, s, n & 1);
    NextValidCharIsPunctuation(pos, s);
    BeginningOfSameLine(s, pos);
    PosExNearer(s, u"a", u"\r", pos);
  }
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size();
  AnsiStringReplace(bytes.substr(split), bytes.substr(0, split % 5), "x", static_cast<Byte>(n & 3));
  const std::string terminated = bytes.substr(0, bytes.find('\0'));
  FirstCharInBufferNotInQuotes(terminated.c_str(), static_cast<char>(n));
  return 0;
}
