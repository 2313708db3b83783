/*
 * Reads one folder into TDirEntry records that keep the raw system name, its converted form and an
 * upper-cased key. Entries are sorted by that key, with the exact name breaking ties, so names
 * that differ only in case keep a fixed order.
 */
#include "files/dir_listing.h"

#include <algorithm>

#include "files/file_names.h"
#include "services/my_kpsmall.h"
#include "platform/nls.h"

namespace cv {

namespace {

// Most names are ASCII: upper-case those without a trip through ICU.
string UpperOf(const string& name) {
  string up(name);
  for (char16_t& c : up) {
    // At the first non-ASCII character the partial result is dropped and the whole original name
    // goes through UnicodeUpperCase.
    if (c >= 0x80) return UnicodeUpperCase(name);
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return up;
}

}  // namespace

bool ReadDirectory(const string& folder, std::vector<TDirEntry>& out, TDirEntryKinds kinds, TFileHandle* dir) {
  out.clear();
  // An empty folder name means the current directory.
  const std::string path = SysPath(folder.empty() ? string(u".") : folder);
  std::vector<TFolderItem> items;
  if (FileSystem().ListFolder(path, items, dir) != 0) return false;
  out.reserve(items.size());
  std::size_t seen = 0;
  for (TFolderItem& item : items) {
    // Links count as non-folders here, so kFoldersOnly skips them.
    if (kinds == TDirEntryKinds::kFoldersOnly && item.kind != TFileKind::fkFolder) continue;
    TDirEntry entry;
    entry.is_dir = item.kind == TFileKind::fkFolder;
    entry.is_link = item.kind == TFileKind::fkLink;
    entry.is_regular = item.kind == TFileKind::fkRegular;
    entry.raw = std::move(item.name);
    entry.name = FromSysPath(entry.raw);
    entry.upper = UpperOf(entry.name);
    out.push_back(std::move(entry));
    // Yields once every 512 kept entries so that long listings do not stall the caller.
    if (++seen % 512 == 0) MyYieldProcess();
  }
  // Example: "b", "A" and "a" have the keys B, A and A; "A" sorts before "a" by code unit, which
  // gives A, a, b.
  std::sort(out.begin(), out.end(), [](const TDirEntry& a, const TDirEntry& b) {
    return a.upper != b.upper ? a.upper < b.upper : a.name < b.name;
  });
  return true;
}

}  // namespace cv
