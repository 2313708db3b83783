/*
 * Works out user folders on a POSIX system from environment variables, the password database and
 * the XDG user-dirs file, and returns them as UTF-16 strings through FromSysPath. The 8-bit
 * helpers do the lookups and trimming, and the exported functions convert their results.
 * DocumentsFolder feeds CvaneBaseFolder, which falls back to HomeFolder when no documents folder
 * is set. NormaliseFolder only rewrites paths and never checks that they exist.
 */
#include "settings_library/folders.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "core/my_types_mini.h"
#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

std::string CurrentFolder() {
  std::string here;
  // When the current folder can't be read, "/" is used as the base for relative paths.
  return FileSystem().CurrentFolder(here) == 0 ? here : std::string("/");
}

std::string HomeFolder8() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // HOME wins even when it is stale; the effective user's password entry is consulted only when
  // HOME is unset or empty.
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return {};
}

std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(const std::string& path, const std::string& home) {
  std::string text;
  if (FileSystem().ReadWholeFile(path, text, 1 << 20) != 0) return {};
  std::istringstream in(text);
  std::string line, result;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
    std::string v = line.substr(i + key.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    // Only a quote at both ends is stripped; a value like "$HOME/x with one quote keeps it and
    // then fails the absolute-path test.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      // substr(5) drops the five characters of "$HOME", so "$HOME/Documents" with home "/home/a"
      // gives "/home/a/Documents".
      v = home + v.substr(5);
    }
    if (v.empty() || v.front() != '/') continue;  // only absolute paths are valid
    result = v;  // the last assignment wins, as in a shell
  }
  return result;
}

}  // namespace

string NormaliseFolder(std::u16string_view folder) {
  // Inputs of three or fewer code units, such as "/" or "a/.", are returned as they are, without
  // normalising.
  if (folder.size() <= 3) return string(folder);
  std::string path = SysPath(folder);
  if (path.front() != '/') path = CurrentFolder() + "/" + path;
  std::vector<std::string> parts;
  std::size_t i = 0;
  // Running to i == size takes the last segment too: "/a/./b/../c" splits into "", "a", ".", "b",
  // "..", "c" and leaves "/a/c". A ".." at the root is dropped.
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  // Every segment cancelled, as in "/a/..", leaves the root.
  if (out.empty()) out = "/";
  return FromSysPath(out);
}

string HomeFolder() { return FromSysPath(StripTrailingSlashes(HomeFolder8())); }

string DocumentsFolder() {
  const std::string home = HomeFolder8();
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') {
    if (home.empty()) return {};
    config = home + "/.config";
  }
  std::string docs = StripTrailingSlashes(DocumentsFromUserDirs(config + "/user-dirs.dirs", home));
  // A documents folder equal to home counts as none, so CvaneBaseFolder uses home instead.
  if (docs.empty() || docs == StripTrailingSlashes(home)) return {};
  return FromSysPath(docs);
}

string TempFilesFolder() {
  std::string t = Env("TMPDIR");
  if (t.empty()) t = "/tmp";
  return FromSysPath(StripTrailingSlashes(t));
}

string CvaneBaseFolder() {
  string base = DocumentsFolder();
  if (base.empty()) base = HomeFolder();
  if (base.empty()) return {};
  return base + u"/cvane" + Latin1ToUtf16(std::to_string(CVMajorVersion));
}

string ExtractFileExt(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  const std::size_t slash = name.rfind(u'/');
  // A dot before the last slash belongs to a folder name, so "x.d/file" has no extension.
  if (slash != std::u16string_view::npos && slash > dot) return {};
  return string(name.substr(dot));
}

}  // namespace cv
