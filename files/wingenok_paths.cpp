/*
 * Maps Windows-style drive and path ideas onto Linux by reading the kernel's mount table for this
 * process. ParseMountInfo turns mountinfo text into records. MountedVolumes drops pseudo file
 * systems and keeps one entry per mount point, and VolumeOf picks the longest mount point above a
 * path; the drive queries, volume labels and stored-name macros all build on these. Stored names
 * swap the home folder or its volume for user_dir_const or user_drive_const, and back again. The
 * folder helpers list, empty and delete files, walking subfolders depth-first and skipping
 * dot-names and mount roots.
 */
#include "files/wingenok_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/dir_listing.h"
#include "files/file_names.h"
#include "files/file_ops.h"
#include "files/file_resource_strings.h"
#include "files/file_utils.h"
#include "services/my_kpsmall.h"
#include "services/wingenok.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/process.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "search/words/wide_masks.h"

namespace cv {

using namespace files_text;

namespace {

// ---------------------------------------------------------------------------
// Mount table

// "\040" and the other octal escapes of mountinfo fields.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a backslash followed by exactly three octal digits, the first 0 to 3, is decoded, so
    // the value stays within 0..255. For example, "a\040b" gives "a b". Any other backslash is
    // copied as it is.
    if (s[i] == '\\' && s.size() - i >= 4 && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      out.push_back(static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
      // Skips the three digits; the loop's ++i then steps past the last of them.
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Splits on single spaces only, so runs of blanks yield no empty fields and tabs stay inside a
// field. Blanks inside mountinfo paths are escaped as \040, so splitting before Unescape keeps
// such a path in one field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> f;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) f.push_back(line.substr(start, i - start));
  }
  return f;
}

// Exact, case-sensitive match of the whole type string. A fuse subtype counts only when it is
// listed in full, such as "fuse.gvfsd-fuse".
bool IsPseudoFs(std::string_view t) {
  static constexpr std::string_view kPseudo[] = {
      "proc",     "sysfs",     "cgroup",  "cgroup2",    "devpts",     "mqueue",   "debugfs",
      "tracefs",  "securityfs", "pstore", "bpf",        "configfs",   "fusectl",  "hugetlbfs",
      "autofs",   "binfmt_misc", "devtmpfs", "nsfs",    "rpc_pipefs", "efivarfs", "selinuxfs",
      "ramfs",    "tmpfs",     "squashfs", "overlay_dummy", "fuse.gvfsd-fuse", "fuse.portal"};
  return std::find(std::begin(kPseudo), std::end(kPseudo), t) != std::end(kPseudo);
}

std::vector<TMountInfo> AllMounts() {
  std::string text;
  // A failed read gives an empty table. Every caller rereads the file, so each result reflects the
  // mounts at the time of that call.
  if (!ReadWholeFile(u"/proc/self/mountinfo", text, 16 << 20)) return {};
  return ParseMountInfo(text);
}

UInt64 FreeBytes(const string& root, bool& ok) {
  UInt64 bytes = 0;
  // FreeSpace signals success with 0. ok carries that result out, so a volume with truly 0 free
  // bytes can be told apart from a failed query.
  ok = FileSystem().FreeSpace(SysPath(root), bytes) == 0;
  return ok ? bytes : 0;
}

// The whole disk of a partition source ("/dev/sdb1" -> "sdb").
std::string BlockDiskOf(const string& source) {
  const std::string s = SysPath(source);
  // Only /dev/ sources have a block disk. Network shares and pseudo sources get "", which
  // IsRemovableVolume and IsUSBVolume treat as not removable.
  if (s.rfind("/dev/", 0) != 0) return {};
  TFileSystem& fs = FileSystem();
  std::string dev;
  // Resolves links such as /dev/disk/by-uuid/... to the kernel device name; if that fails, the
  // name is used as given.
  if (fs.RealPath(s, dev) != 0) dev = s;
  dev = dev.substr(dev.rfind('/') + 1);
  // /sys/class/block/<part>/.. is the disk for a partition.
  const std::string cls = "/sys/class/block/" + dev;
  std::string target;
  if (fs.ReadLink(cls, target) != 0 || target.empty()) return dev;
  TFileStat st;
  // A partition has a "partition" attribute, and its link target ends in .../sdb/sdb1. Dropping
  // the last component and taking the one before it gives "sdb". For a whole disk the device name
  // itself is returned.
  if (fs.Status(cls + "/partition", st) == 0) {
    target = target.substr(0, target.rfind('/'));
    return target.substr(target.rfind('/') + 1);
  }
  return dev;
}

string Home() {
  // HOME is used only when it is absolute. Otherwise the effective user's password entry is tried,
  // and "/" is the last resort.
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') return FromSysPath(h);
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir) return FromSysPath(pw->pw_dir);
  return u"/";
}

// The drive of a name: its volume's mount point ("" for the root volume, so
// that drive + "/rest" is a path).  A network name "//server/share/..." has
// "//server/share".
string DriveOf(const string& name) {
  if (IsNetworkPath(name)) {
    // For "//srv/share/dir", the search from index 2 finds the slash after srv, then the one after
    // share, giving "//srv/share". With no slash after the share, substr to npos returns the whole
    // name.
    const std::size_t server_end = name.find_first_of(u"/\\", 2);
    if (server_end == string::npos) return name;
    const std::size_t share_end = name.find_first_of(u"/\\", server_end + 1);
    return name.substr(0, share_end);
  }
  string mp = VolumeOf(name).mount_point;
  // The root volume maps to "", so drive + "/rest" does not double the slash.
  if (mp == u"/") mp.clear();
  return mp;
}

// substr clamps to s's length, so an s shorter than p never matches.
bool StartsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

// Stored Windows names use '\'.
string NativeDelimiters(std::u16string_view s) {
  string out(s);
  std::replace(out.begin(), out.end(), u'\\', u'/');
  return out;
}

bool IsDelimiter(char16_t c) { return c == u'/' || c == u'\\'; }

void SubFoldersInto(const string& folder, TStringList& out, bool recurse) {
  std::vector<TDirEntry> entries;
  if (!ReadDirectory(folder, entries, TDirEntryKinds::kFoldersOnly)) return;
  for (const TDirEntry& e : entries) {
    // Keeps only folders and skips names starting with a dot, which covers ".", ".." and hidden
    // folders. The walk is depth-first, and each folder is added before its own subfolders.
    // RemoveAllEmptyFolders relies on that order when it walks backward.
    if (!e.is_dir || e.name[0] == u'.') continue;
    const string sub = IncludeTrailingPathDelimiter(folder) + e.name;
    out.Add(sub);
    MyYieldProcess();
    if (recurse) SubFoldersInto(sub, out, true);
  }
}

void FilesMatching(const string& folder, std::u16string_view mask, TStringList& out) {
  std::vector<TDirEntry> entries;
  if (!ReadDirectory(folder, entries)) return;
  const string prefix = IncludeTrailingPathDelimiter(folder);
  for (const TDirEntry& e : entries) {
    // Only regular, non-dot files whose names match mask are added, each with the folder prefix.
    // An unreadable folder adds nothing.
    if (!e.is_regular || e.name[0] == u'.') continue;
    if (MatchesMask(e.name, mask)) out.Add(prefix + e.name);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Volumes

std::vector<TMountInfo> ParseMountInfo(std::string_view text) {
  std::vector<TMountInfo> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? text.size() : nl + 1;
    const std::vector<std::string_view> f = Fields(line);
    // id parent major:minor root mount-point options [optional...] - type source super-options
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    // The optional fields from index 6 end at a lone "-", and the type and source are the two
    // fields after it. For example, in "25 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw" the dash is
    // at index 7, giving type ext4 and source /dev/sda1. A line with no dash, or without two
    // fields after it, is skipped.
    if (f.size() < 5 || dash + 2 >= f.size()) continue;
    TMountInfo m;
    m.mount_point = FromSysPath(Unescape(f[4]));
    m.fs_type = FromSysPath(Unescape(f[dash + 1]));
    m.source = FromSysPath(Unescape(f[dash + 2]));
    // Empty or relative mount points are dropped, so callers can treat every mount point as
    // absolute.
    if (m.mount_point.empty() || m.mount_point[0] != u'/') continue;
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<TMountInfo> MountedVolumes() {
  std::vector<TMountInfo> out;
  for (TMountInfo& m : AllMounts()) {
    // Pseudo types are dropped before the same-point check, so a pseudo mount over a real one does
    // not hide it.
    if (IsPseudoFs(SysPath(m.fs_type))) continue;
    // A later mount on the same point hides the earlier one.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const TMountInfo& o) { return o.mount_point == m.mount_point; }),
              out.end());
    // Erasing and then pushing moves the survivor to the end. The list is therefore ordered by the
    // last mount on each point.
    out.push_back(std::move(m));
  }
  return out;
}

TMountInfo VolumeOf(const string& path) {
  const string p = ExpandFileName(path);
  TMountInfo best;
  // Uses all mounts, pseudo ones included. For example, /home/u/x under "/" and "/home" picks
  // "/home". With >=, a later entry of equal length wins. If no mount point lies above the path, a
  // default record with an empty mount point is returned.
  for (const TMountInfo& m : AllMounts()) {
    const bool above = m.mount_point == u"/" || p == m.mount_point ||
                       StartsWith(p, IncludeTrailingPathDelimiter(m.mount_point));
    if (above && m.mount_point.size() >= best.mount_point.size()) best = m;
  }
  return best;
}

bool IsMountRoot(const string& path) {
  const string p = ExcludeTrailingPathDelimiter(ExpandFileName(path));
  if (p == u"/") return true;
  TFileStat here, up;
  const std::string sp = SysPath(p);
  // A mount root either sits on a different device than its parent, or it is the file system's own
  // root, where ".." has the same inode. The table lookup below also catches mounts that share the
  // parent's device.
  if (FileSystem().Status(sp, here) == 0 && FileSystem().Status(sp + "/..", up) == 0 &&
      (here.device != up.device || here.inode == up.inode))
    return true;
  for (const TMountInfo& m : AllMounts())
    if (m.mount_point == p) return true;
  return false;
}

bool IsRemoteVolume(const TMountInfo& m) {
  static constexpr std::u16string_view kRemote[] = {u"nfs", u"nfs4", u"cifs", u"smb3", u"smbfs", u"fuse.sshfs",
                                                    u"sshfs", u"9p", u"afs", u"ceph", u"glusterfs", u"davfs"};
  // Exact, case-sensitive match of the fs type against the list.
  return std::find(std::begin(kRemote), std::end(kRemote), m.fs_type) != std::end(kRemote);
}

bool IsRemovableVolume(const TMountInfo& m) {
  const std::string disk = BlockDiskOf(m.source);
  if (disk.empty()) return false;
  std::string flag;
  // A '1' in /sys/block/<disk>/removable marks removable media. If the flag is unset or
  // unreadable, a disk on a USB path still counts as removable.
  if (ReadWholeFile(FromSysPath("/sys/block/" + disk + "/removable"), flag, 64) && !flag.empty() &&
      flag[0] == '1')
    return true;
  return IsUSBVolume(m);
}

bool IsUSBVolume(const TMountInfo& m) {
  const std::string disk = BlockDiskOf(m.source);
  if (disk.empty()) return false;
  std::string resolved;
  if (FileSystem().RealPath("/sys/block/" + disk, resolved) != 0) return false;
  // A disk is taken as USB when its resolved sysfs path has "/usb" anywhere in it.
  return resolved.find("/usb") != std::string::npos;
}

bool ValidDrive(const string& root) {
  DriveBits = 0;
  const std::vector<TMountInfo> vols = MountedVolumes();
  // Rebuilt on each call with one bit per mounted volume, in mount order, for at most 32 volumes.
  for (std::size_t i = 0; i < vols.size() && i < 32; ++i) DriveBits |= 1u << i;
  const TMountInfo m = VolumeOf(root);
  // A path on no known volume, or on a pseudo file system, is not valid. Otherwise the drive is
  // valid whenever its free space can be read, whatever the amount.
  if (m.mount_point.empty() || IsPseudoFs(SysPath(m.fs_type))) return false;
  bool ok;
  FreeBytes(m.mount_point, ok);
  return ok;
}

bool ValidDriveW(const string& root) { return ValidDrive(root); }

bool Fixed_Drive(const string& root) {
  const TMountInfo m = VolumeOf(root);
  // A fixed drive is a real volume that is neither remote nor removable.
  return !m.mount_point.empty() && !IsPseudoFs(SysPath(m.fs_type)) && !IsRemoteVolume(m) && !IsRemovableVolume(m);
}

Integer NumberOfDrives() { return static_cast<Integer>(MountedVolumes().size()); }

Integer NumberOfNetworkDrives() {
  Integer n = 0;
  // The bool adds 0 or 1.
  for (const TMountInfo& m : MountedVolumes()) n += IsRemoteVolume(m);
  return n;
}

string AllNetworkDrives() {
  string out;
  for (const TMountInfo& m : MountedVolumes()) {
    if (!IsRemoteVolume(m)) continue;
    if (!out.empty()) out += u',';
    // Builds a comma-separated list of mount points, each with a trailing delimiter, such as
    // "/mnt/nfs/,/srv/share/".
    out += IncludeTrailingPathDelimiter(m.mount_point);
  }
  return out;
}

string DriveWithMostFreeSpace() {
  string best;
  UInt64 most = 0;
  for (const TMountInfo& m : MountedVolumes()) {
    if (IsRemoteVolume(m) || IsRemovableVolume(m)) continue;
    bool ok;
    const UInt64 free_bytes = FreeBytes(m.mount_point, ok);
    // The first readable volume is taken even with 0 free bytes. A later one replaces it only with
    // strictly more, so ties keep the earlier mount.
    if (ok && (best.empty() || free_bytes > most)) {
      best = IncludeTrailingPathDelimiter(m.mount_point);
      most = free_bytes;
    }
  }
  return best;
}

string VolumeID(const string& root) {
  const TMountInfo m = VolumeOf(root);
  string label;
  std::vector<TDirEntry> labels;
  std::string want;
  // The label is found by resolving each /dev/disk/by-label link and comparing it with the
  // resolved source; the first match wins. With no match, or an empty source, the result is "[]".
  if (!m.source.empty() && FileSystem().RealPath(SysPath(m.source), want) == 0 &&
      ReadDirectory(u"/dev/disk/by-label", labels)) {
    for (const TDirEntry& e : labels) {
      std::string got;
      if (FileSystem().RealPath("/dev/disk/by-label/" + e.raw, got) == 0 && got == want) {
        label = FromSysPath(Unescape(e.raw));
        // udev writes blanks and other characters as \x20 and so on.
        string clean;
        for (std::size_t i = 0; i < label.size(); ++i) {
          // Each "\x" followed by two characters has those two parsed as hexadecimal via the '$'
          // prefix, so "My\x20Disk" gives "My Disk". If they do not parse, the backslash is kept
          // as text. i += 3 plus the loop's ++i skips all four characters.
          if (label[i] == u'\\' && i + 3 < label.size() && label[i + 1] == u'x') {
            Integer v;
            if (TryStrToInt(u"$" + label.substr(i + 2, 2), v)) {
              clean += static_cast<char16_t>(v);
              i += 3;
              continue;
            }
          }
          clean += label[i];
        }
        label = clean;
        break;
      }
    }
  }
  // The label is upper-cased and bracketed, so "data" gives "[DATA]".
  return u"[" + UnicodeUpperCase(label) + u"]";
}

string NetworkVolume(const string& root) {
  const TMountInfo m = VolumeOf(root);
  // A remote volume is named by its upper-cased source, without brackets; any other volume gets
  // its bracketed label.
  if (IsRemoteVolume(m)) return UnicodeUpperCase(m.source);
  return VolumeID(root);
}

// ---------------------------------------------------------------------------
// Stored-name macros

string ProgramBaseFolder() { return IncludeTrailingPathDelimiter(Home()); }

// The drive of the home folder, which is "" when home is on the root volume.
string ProgramDrive() { return DriveOf(ProgramBaseFolder()); }

string ConvertedFilenameFromUserDirFName(const string& base, const string& fname) {
  // The folder macro is searched for anywhere in fname, and anything before it is dropped. What
  // follows it, minus one delimiter, is appended to base with '\' turned into '/'. For example,
  // user_dir_const + "\docs\a.txt" with base /home/u gives /home/u/docs/a.txt.
  std::size_t p = fname.find(user_dir_const);
  if (p != string::npos) {
    std::size_t rest = p + std::char_traits<char16_t>::length(user_dir_const);
    if (rest < fname.size() && IsDelimiter(fname[rest])) ++rest;
    return IncludeTrailingPathDelimiter(base) + NativeDelimiters(std::u16string_view(fname).substr(rest));
  }
  p = fname.find(user_drive_const);
  if (p != string::npos) {
    const string rest =
        NativeDelimiters(std::u16string_view(fname).substr(p + std::char_traits<char16_t>::length(user_drive_const)));
    const string drive = DriveOf(base);
    // The drive macro is replaced by base's drive, and a '/' is added when the rest lacks one.
    // With neither macro present, fname comes back unchanged.
    return !rest.empty() && rest[0] == u'/' ? drive + rest : drive + u"/" + rest;
  }
  return fname;
}

string ConvertedUserFolderInFilename(const string& base, const string& fname, bool to_macro) {
  if (!to_macro) return ConvertedFilenameFromUserDirFName(base, fname);
  const string b = IncludeTrailingPathDelimiter(base);
  // A name on another volume than base stays as it is.
  if (fname.empty() || DriveOf(fname) != DriveOf(b)) return fname;
  // Inside base, the macro replaces base minus its trailing delimiter, so /home/u/docs/a gives
  // user_dir_const + "/docs/a". base itself, and any other path on the same volume, gets the drive
  // macro plus the path below the drive.
  if (fname != b && StartsWith(fname, b)) return string(user_dir_const) + fname.substr(b.size() - 1);
  const string rest = fname.substr(DriveOf(fname).size());
  return !rest.empty() && rest[0] == u'/' ? user_drive_const + rest : user_drive_const + (u"/" + rest);
}

string ConvertedAppFolderInFilename(const string& fname, bool to_macro) {
  return ConvertedUserFolderInFilename(ProgramBaseFolder(), fname, to_macro);
}

string ConvertedFilenameIfUserDrive(const string& fname, bool to_macro) {
  const string drive = ProgramDrive();
  if (to_macro) {
    // Only absolute paths on the program drive are converted. When home is on the root volume the
    // drive is "", so any absolute path there becomes user_drive_const + the whole path.
    if (!fname.empty() && fname[0] == u'/' && DriveOf(fname) == drive)
      return user_drive_const + fname.substr(drive.size());
    return fname;
  }
  if (StartsWith(fname, user_drive_const))
    return drive + NativeDelimiters(std::u16string_view(fname).substr(std::char_traits<char16_t>::length(user_drive_const)));
  return fname;
}

void CheckUserDirConstFolder(TStringList& list, bool to_macro) {
  // Rewrites the list in place, one entry at a time.
  for (Integer i = 0; i < list.Count(); ++i) list.SetString(i, ConvertedAppFolderInFilename(list[i], to_macro));
}

// ---------------------------------------------------------------------------
// Path pieces

string FileFilterWithinFilterText(std::u16string_view s) {
  const std::size_t open = s.find(u'(');
  const std::size_t close = s.find(u')');
  // Takes the text between the first '(' and the first ')', so "Text files (*.txt)" gives "*.txt".
  // Without such a pair, the whole text is trimmed, and an empty result becomes "*.*".
  string out = (open != std::u16string_view::npos && close != std::u16string_view::npos && open < close)
                   ? Trim(s.substr(open + 1, close - open - 1))
                   : Trim(s);
  return out.empty() ? string(u"*.*") : out;
}

Integer PathDelimiterCount(std::u16string_view s) {
  // Counts only PathDelim, not the other separator.
  return static_cast<Integer>(std::count(s.begin(), s.end(), PathDelim));
}

string NameUpToXPathDelimiters(std::u16string_view s, Integer n) {
  if (n < 1) return string();
  Integer seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == PathDelim && ++seen == n) return string(s.substr(0, i));
  return string();
}

// Quotes the name only when the file exists.
string FormattedFNAsParameter(const string& s) { return DriveAndFileExist(s) ? u"\"" + s + u"\"" : s; }

string ExpandFileName(const string& path) {
  string full = path;
  // A relative path is joined to the current folder, or to "/" if that cannot be read. No symlinks
  // are resolved.
  if (full.empty() || full[0] != u'/') {
    std::string cwd;
    const string here = FileSystem().CurrentFolder(cwd) == 0 ? FromSysPath(cwd) : string(u"/");
    full = IncludeTrailingPathDelimiter(here) + full;
  }
  std::vector<std::u16string_view> parts;
  const std::u16string_view v(full);
  // Starts at 1 to skip the leading '/'. Using <= lets the last part be handled when the string
  // ends without a slash.
  std::size_t at = 1;
  while (at <= v.size()) {
    std::size_t next = v.find(u'/', at);
    if (next == std::u16string_view::npos) next = v.size();
    const std::u16string_view part = v.substr(at, next - at);
    // ".." pops the previous part but never rises above the root, while "." and empty parts
    // vanish. For example, "/a/./b/../c/" gives "/a/c/".
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    at = next + 1;
  }
  string out;
  for (const auto& p : parts) out += u"/" + string(p);
  if (out.empty()) out = u"/";
  // A trailing slash on the input is kept, except when the result is the root.
  if (path.size() > 1 && path.back() == u'/' && out != u"/") out += u'/';
  return out;
}

string GetLongPathNameW(const string& path) { return ExpandFileName(path); }

string NormalisedPath(const string& s) {
  // Strings of three characters or fewer are returned as they are, without being expanded.
  if (s.size() <= 3) return s;
  return ExcludeTrailingPathDelimiter(ExpandFileName(s));
}

bool NormalisedPathW(const string& s, maxpathwidechar& out) {
  const string n = NormalisedPath(s);
  // A path longer than 260 characters clears the output and returns false.
  if (n.size() > 260) {
    SetFixedText(out, u"");
    return false;
  }
  SetFixedText(out, n);
  return true;
}

string RemoveDotsFromFilename(std::u16string_view s) {
  string out;
  for (char16_t c : s)
    if (c != u'.') out += c;
  return out;
}

string CleanedUpFilename(std::u16string_view s) {
  // Keeps only the part after the last '/', '\' or ':', then drops control characters and those in
  // kBad. For example, "C:\dir\a?b.txt" gives "ab.txt".
  const std::size_t cut = s.find_last_of(u"/\\:");
  const std::u16string_view name = cut == std::u16string_view::npos ? s : s.substr(cut + 1);
  static constexpr std::u16string_view kBad = u"\\/:|<>^+=?[]\"*";
  string out;
  for (char16_t c : name)
    if (c >= 0x20 && kBad.find(c) == std::u16string_view::npos) out += c;
  return out;
}

string NewSubFolderFrom(const string& fname, const string& base) {
  const string folder = ExtractFilePath(fname);
  const std::size_t n = IncludeTrailingPathDelimiter(base).size();
  // Returns fname's folder part past the length of base plus a delimiter. It is "" when nothing
  // lies beyond base, or when the remainder is a single character.
  if (folder.size() <= n) return string();
  const string sub = folder.substr(n);
  return sub.size() == 1 ? string() : sub;
}

bool FolderProposedIsOriginalFolder(const string& a, const string& b) {
  // Both names are expanded first. If either is empty, the result is false.
  if (a.empty() || b.empty()) return false;
  return ExtractFilePath(ExpandFileName(a)) == ExtractFilePath(ExpandFileName(b));
}

// ---------------------------------------------------------------------------
// Folders

std::unique_ptr<TStringList> ListOfSubFolders(const string& folder, bool all_levels) {
  auto out = std::make_unique<TStringList>();
  out->Add(folder);
  // The folder comes first, exactly as passed. Its subfolders are added, depth-first, only when
  // all_levels is set.
  if (all_levels) SubFoldersInto(ExcludeTrailingPathDelimiter(folder), *out, true);
  return out;
}

bool FolderIsEmpty(const string& folder) {
  std::vector<TDirEntry> entries;
  // An unreadable folder counts as empty. Dot-names are ignored, so a folder holding only hidden
  // entries also counts as empty.
  if (!ReadDirectory(folder, entries)) return true;
  for (const TDirEntry& e : entries)
    if (e.name[0] != u'.') return false;
  return true;
}

bool RemovedEmptyFolder(const string& folder) {
  // Returns true when there is nothing to do, meaning the folder is missing or not empty. A mount
  // root is refused with false, and so is a failed removal.
  if (!DriveAndFolderExist(folder) || !FolderIsEmpty(folder)) return true;
  if (IsMountRoot(folder)) return false;
  return FileSystem().RemoveFolder(SysPath(ExcludeTrailingPathDelimiter(folder))) == 0;
}

std::unique_ptr<TStringList> RemoveAllEmptyFolders(const string& folder) {
  auto out = std::make_unique<TStringList>();
  const string top = ExcludeTrailingPathDelimiter(folder);
  out->Add(top);
  SubFoldersInto(top, *out, true);
  // Walks backward, so each folder is handled after all its subfolders, and a parent emptied by
  // removing its children can go too. The returned list holds every folder visited, whether
  // removed or not.
  for (Integer i = out->Count() - 1; i >= 0; --i) {
    MyYieldProcess();
    const string& f = (*out)[i];
    if (IsMountRoot(f)) continue;
    if (FolderIsEmpty(f)) RemovedEmptyFolder(f);
  }
  return out;
}

std::unique_ptr<TStringList> ListOfAllFilesIn(const string& folder, std::u16string_view mask) {
  auto out = std::make_unique<TStringList>();
  FilesMatching(folder, mask, *out);
  return out;
}

std::unique_ptr<TStringList> ListOfAllFilesMatchingExt(const string& fname, std::u16string_view ext,
                                                       bool include_self) {
  auto out = std::make_unique<TStringList>();
  const string mask = ChangeFileExt(ExtractFileName(fname), ext);
  TStringList found;
  FilesMatching(ExcludeTrailingPathDelimiter(ExtractFilePath(fname)), mask, found);
  const string self = ExtractFileName(fname);
  for (Integer i = 0; i < found.Count(); ++i)
    if (include_self || ExtractFileName(found[i]) != self) out->Add(found[i]);
  return out;
}

Integer DeleteAllFilesOn(const string& folder, std::u16string_view ext, const string& target,
                         bool remove_empty, bool include_subfolders, bool move_instead) {
  string pattern(ext);
  // A leading dot is dropped, so ".bak" becomes "bak".
  if (!pattern.empty() && pattern[0] == u'.') pattern.erase(0, 1);
  const string native = NativeDelimiters(pattern);
  // No pattern may lead out of the folders it is applied to.
  for (std::size_t at = 0; at <= native.size();) {
    std::size_t next = native.find(u'/', at);
    if (next == string::npos) next = native.size();
    // For example, "../x" or "a\..\b" stops the call here, returning 0 before any file is touched.
    if (native.compare(at, next - at, u"..") == 0) return 0;
    at = next + 1;
  }
  const bool path_pattern = !native.empty() && native[0] == u'/';
  // An empty folder, an empty pattern or a mount root is refused with a warning, and nothing is
  // deleted.
  if (folder.empty() || native.empty() || IsMountRoot(folder)) {
    MessageBoxW(kWontDeleteAllFilesOn + folder, kNoWay, MB_ICONWARNING);
    return 0;
  }
  const string top = ExcludeTrailingPathDelimiter(folder);
  TStringList folders;
  folders.Add(top);
  if (include_subfolders) {
    TStringList subs;
    SubFoldersInto(top, subs, true);
    // Deepest first: more delimiters first, the walk order among equals.
    std::vector<string> v;
    for (Integer i = 0; i < subs.Count(); ++i) v.push_back(subs[i]);
    std::stable_sort(v.begin(), v.end(), [](const string& a, const string& b) {
      return PathDelimiterCount(a) > PathDelimiterCount(b);
    });
    for (const string& s : v) folders.Add(s);
  }
  TStringList files;
  for (Integer i = 0; i < folders.Count(); ++i) {
    if (path_pattern) {
      const string full = folders[i] + native;
      // The folder part of folder + pattern is listed, with the file part used as the mask.
      FilesMatching(ExcludeTrailingPathDelimiter(ExtractFilePath(full)), ExtractFileName(full), files);
    } else {
      FilesMatching(folders[i], u"*." + native, files);
    }
  }
  // With no matches, 0 is returned without asking the user.
  if (files.Count() == 0) return 0;
  string text = string(_CVFileAlreadyExists) + u"\r";
  text += files.Count() == 1 ? Format(_CVDeleteThe1XFileInY, {u"." + pattern, folder})
                             : Format(_CVDeleteAllXFilesInY, {files.Count(), u"." + pattern, folder});
  // Nothing is deleted or moved unless the user answers OK.
  if (MessageBoxW(text, _CVSureQ, MB_OKCANCEL | MB_ICONQUESTION) != files_text::IDOK) return 0;
  Integer done = 0;
  for (Integer i = 0; i < files.Count(); ++i) {
    MyYieldProcess();
    const string& f = files[i];
    if (move_instead) {
      // Copies to target under the same name, then unlinks the original. A file counts only when
      // both steps succeed, and a failed copy leaves it in place.
      if (CopyAFile(f, IncludeTrailingPathDelimiter(target) + ExtractFileName(f)) &&
          FileSystem().Unlink(SysPath(f)) == 0)
        ++done;
    } else {
      // The first failed unlink throws, and files already deleted stay deleted.
      if (const int e = FileSystem().Unlink(SysPath(f))) throw EOSError(e, Utf16ToUtf8(SysErrorMessage(e)));
      ++done;
    }
  }
  if (remove_empty) {
    // Starts at 1, so the top folder is never removed. For path patterns, the folder holding the
    // matched files is the one checked.
    for (Integer i = 1; i < folders.Count(); ++i) {
      const string f = path_pattern ? ExtractFileDir(folders[i] + native) : folders[i];
      if (!IsMountRoot(f) && FolderIsEmpty(f)) RemovedEmptyFolder(f);
    }
  }
  return done;
}

Integer DeleteAllFilesOn(const string& folder, std::u16string_view ext) {
  // No target, empty folders removed, subfolders included, and files deleted rather than moved.
  return DeleteAllFilesOn(folder, ext, string(), true, true, false);
}

}  // namespace cv
