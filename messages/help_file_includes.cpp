/*
 * Reads a help map file whole, up to 16 MiB, and decodes it as UTF-8 when it is valid UTF-8 or
 * else as Latin-1. It then scans the lines for the first one whose digits after "=" equal the
 * given number, and returns that line's leading name.
 */
#include "messages/help_file_includes.h"

#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

namespace {

// Help map files are small; a larger one is not a help map.
constexpr std::size_t kMaxMapBytes = 16u << 20;

}  // namespace

string NameFromNumber(Integer number, const string& mapfile, bool* ok) {
  if (ok) *ok = false;
  std::string bytes;
  // A failed read leaves ok false. Once the file is read, ok is true even when no line matches.
  if (FileSystem().ReadWholeFile(SysPath(mapfile), bytes, kMaxMapBytes) != 0) return string();
  if (ok) *ok = true;
  const string text = IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : Latin1ToUtf16(bytes);
  std::size_t start = 0;
  // The <= test lets a final line with no line break be examined. A "\r\n" pair yields an empty
  // line in between, which is skipped because it has no "=".
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == string::npos) end = text.size();
    const string line = Trim(std::u16string_view(text).substr(start, end - start));
    start = end + 1;
    const std::size_t eq = line.find(u'=');
    if (eq == string::npos) continue;
    std::size_t p = eq + 1;
    while (p < line.size() && line[p] == u' ') ++p;
    std::size_t q = p;
    long long value = 0;
    bool too_big = false;
    while (q < line.size() && line[q] >= u'0' && line[q] <= u'9') {
      value = value * 10 + (line[q] - u'0');
      // A number past 0x7FFFFFFF marks the line as too big, and that line is skipped even if it
      // looks like a match.
      if (value > 0x7FFFFFFF) {
        too_big = true;
        value = 0;
      }
      ++q;
    }
    // q == p means no digits followed the "=", so the line is skipped.
    if (q == p || too_big || value != number) continue;
    // The name ends at the first blank or control character, or at the "=".
    std::size_t n = 0;
    while (n < line.size() && line[n] > u' ' && line[n] != u'=') ++n;
    return line.substr(0, n);
  }
  return string();
}

}  // namespace cv
