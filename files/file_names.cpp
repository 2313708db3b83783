/*
 * Splits UTF-16 names at the last '/' and compares them ignoring case; each routine returns a new
 * string and shares no state.
 */
#include "files/file_names.h"

#include "platform/nls.h"

namespace cv {

string ExtractFilePath(std::u16string_view name) {
  const std::size_t p = name.rfind(PathDelim);
  return p == std::u16string_view::npos ? string() : string(name.substr(0, p + 1));
}

string ExtractFileDir(std::u16string_view name) {
  const std::size_t p = name.rfind(PathDelim);
  if (p == std::u16string_view::npos) return string();
  // For "/x" the delimiter is at 0, so the root "/" is kept; "/a/b" gives "/a" and "a" gives "".
  return string(name.substr(0, p == 0 ? 1 : p));
}

string ExtractFileName(std::u16string_view name) {
  const std::size_t p = name.rfind(PathDelim);
  return string(p == std::u16string_view::npos ? name : name.substr(p + 1));
}

string ExtractFileExt(std::u16string_view name) {
  const std::size_t slash = name.rfind(PathDelim);
  const std::size_t dot = name.rfind(u'.');
  // A dot before the last delimiter belongs to a folder: "/a.d/f" has no extension, while "/a/.rc"
  // gives ".rc".
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
    return string();
  return string(name.substr(dot));
}

string ChangeFileExt(std::u16string_view name, std::u16string_view ext) {
  // Cuts by the old extension's length, so "/d/r.txt" with ".bak" becomes "/d/r.bak", and "/d/r"
  // becomes "/d/r.bak" too.
  const std::size_t cut = name.size() - ExtractFileExt(name).size();
  string out(name.substr(0, cut));
  out += ext;
  return out;
}

string IncludeTrailingPathDelimiter(std::u16string_view s) {
  string out(s);
  if (out.empty() || out.back() != PathDelim) out += PathDelim;
  return out;
}

string ExcludeTrailingPathDelimiter(std::u16string_view s) {
  string out(s);
  if (out.size() > 1 && out.back() == PathDelim) out.pop_back();
  return out;
}

string UpperName(std::u16string_view s) { return UnicodeUpperCase(s); }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Names of different lengths answer false before either is upper-cased.
  return a.size() == b.size() && UpperName(a) == UpperName(b);
}

bool StartsWithIgnoringCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && SameNameIgnoringCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace cv
