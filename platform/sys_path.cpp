#include "platform/sys_path.h"

#include "platform/utf.h"

namespace cv {

namespace {

// A byte of a system name that is not UTF-8 is kept as the unpaired low
// surrogate U+DC80..U+DCFF, which no well-formed UTF-8 decodes to.
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t SequenceLength(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return n <= s.size() && IsValidUtf8(s.substr(0, n)) ? n : 0;
}

}  // namespace

// Names need not be UTF-8 on Linux: the bytes that are not are carried
// through UTF-16 one each, so every listed file can be opened again.
std::string SysPath(std::u16string_view name) {
  std::string out;
  std::size_t run = 0;  // start of the text not yet converted
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] <= 0xDFFF) {
      ++i;  // a pair
    } else if (IsEscapedByte(name[i])) {
      out += Utf16ToUtf8(name.substr(run, i - run));
      out += static_cast<char>(name[i] & 0xFF);
      run = i + 1;
    }
  }
  return run == 0 ? Utf16ToUtf8(name) : out + Utf16ToUtf8(name.substr(run));
}

string FromSysPath(std::string_view path) {
  if (IsValidUtf8(path)) return Utf8ToUtf16(path);
  string out;
  std::size_t i = 0;
  while (i < path.size()) {
    if (const std::size_t n = SequenceLength(path.substr(i))) {
      out += Utf8ToUtf16(path.substr(i, n));
      i += n;
    } else {
      out += static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(path[i++]));
    }
  }
  return out;
}

}  // namespace cv
