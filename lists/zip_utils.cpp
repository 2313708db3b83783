// Naming rules for files inside zip archives.
#include "lists/zip_utils.h"

#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {

string global_current_zip_ext_slash;

namespace {

// ASCII lower case: positions in the result are positions in the name.
string LowerAscii(std::u16string_view s) {
  // Only 'A' to 'Z' are shifted, by 32, so accented and other non-ASCII letters keep their case
  // and the copy has exactly the same length.
  string out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

// Delphi's ExtractFileExt: from the last '.' after the last path delimiter.
std::u16string_view Extension(std::u16string_view name) {
  // The last of '.', '\\', '/' or ':' decides: "a.zip\\b" ends on '\\' and so has no extension,
  // while "dir\\b.txt" gives ".txt".
  const std::size_t dot = name.find_last_of(u".\\/:");
  if (dot == std::u16string_view::npos || name[dot] != u'.') return {};
  return name.substr(dot);
}

// Position of the split character, or npos.
std::size_t SplitPoint(std::u16string_view name, std::u16string_view marker) {
  const string lower = LowerAscii(name);
  std::size_t best = std::u16string_view::npos;
  // The earlier of the two tags wins, and the result is the index of the slash after "zip". For
  // "c:\\a.ZIP\\b.txt" the tag is found at 4, giving 8.
  for (std::u16string_view tag : {std::u16string_view(u".zip\\"), std::u16string_view(u".zip/")}) {
    const std::size_t p = lower.find(tag);
    if (p != string::npos && (best == std::u16string_view::npos || p + 4 < best)) best = p + 4;
  }
  if (best != std::u16string_view::npos) return best;
  // The marker is used only when no ".zip" tag is present, and it is matched case-sensitively
  // against the original name. The result is the index of its last character.
  if (!marker.empty()) {
    const std::size_t p = name.find(marker);
    if (p != std::u16string_view::npos) return p + marker.size() - 1;
  }
  return std::u16string_view::npos;
}

bool FileExists(std::u16string_view name) {
  TFileStat st;
  // An empty name, a failed status call or anything that is not a regular file all count as
  // absent.
  return !name.empty() && FileSystem().Status(SysPath(name), st) == 0 && st.IsRegular();
}

}  // namespace

bool IsAZipFile(std::u16string_view name) {
  // Only the first four characters of the extension are compared, so ".ZIP", ".zip3" and ".zip+2"
  // all qualify.
  return LowerAscii(Extension(name).substr(0, 4)) == u".zip";
}

Integer ZipFilePlusNumber(std::u16string_view name) {
  const std::u16string_view ext = Extension(name);
  // The number is whatever follows the first four characters of the extension. ".zip12" gives 12,
  // ".zip-3" gives -3, and a bare ".zip" gives -1.
  if (ext.size() < 5) return -1;
  std::u16string_view digits = ext.substr(4);
  bool negative = false;
  if (digits[0] == u'+' || digits[0] == u'-') {
    negative = digits[0] == u'-';
    digits.remove_prefix(1);
  }
  // A limit of ten digits keeps v far inside Int64 until the 32-bit range check below.
  if (digits.empty() || digits.size() > 10) return -1;
  Int64 v = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  if (negative) v = -v;
  if (v > 0x7FFFFFFF || v < -0x7FFFFFFFLL - 1) return -1;
  return static_cast<Integer>(v);
}

bool IsWithinAZipFile(std::u16string_view name, std::u16string_view marker) {
  // A name that exists on disk as a regular file is never treated as a path inside an archive,
  // even when it contains ".zip/".
  if (FileExists(name)) return false;
  const string lower = LowerAscii(name);
  if (lower.find(u".zip\\") != string::npos || lower.find(u".zip/") != string::npos) return true;
  // The marker is looked for in the lowered name.
  return !marker.empty() && lower.find(marker) != string::npos;
}

string ZipFileFullFileName(std::u16string_view name, std::u16string_view marker) {
  const std::size_t p = SplitPoint(name, marker);
  // "c:\\a.zip\\b.txt" splits at 8 and gives "c:\\a.zip". When there is no split point the result
  // is empty.
  return p == std::u16string_view::npos ? string() : string(name.substr(0, p));
}

string ZipFileWantedFileNameWithin(std::u16string_view name, std::u16string_view marker) {
  const std::size_t p = SplitPoint(name, marker);
  // For the same name this gives "b.txt", the text after the split character. When there is no
  // split point the result is empty.
  return p == std::u16string_view::npos ? string() : string(name.substr(p + 1));
}

}  // namespace cv
