/*
 * Works out the folders a tool uses from the Linux environment: $HOME and user-dirs.dirs give the
 * documents folder, $XDG_DATA_DIRS the machine-wide data folder, and the volume holding the
 * program its root. ProgramFileName, which a setter can override, feeds ProgramFolder, ProgramRoot
 * and RunningFromUSBStick, and that last one decides where FilenameForSettingsFolderInfo looks for
 * the pointer file that Get_Ini_Folder reads. ForceFolders creates missing folders parents first.
 */
#include "controls/user_and_system_utils.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "controls/drive_utils.h"
#include "core/my_types_mini.h"
#include "files/file_names.h"
#include "files/file_ops.h"
#include "files/file_utils.h"
#include "files/ini_file_base.h"
#include "files/wingenok_paths.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

namespace {

// A function-local static is built on first use, so a call made during another unit's static
// initialisation still finds it; empty means no override.
string& ProgramFileOverride() {
  static string name;
  return name;
}

// An environment variable as a path; "" when unset or empty.
string EnvPath(const char* var) {
  const char* v = std::getenv(var);
  return v != nullptr ? FromSysPath(v) : string();
}

// The value of one line `KEY="value"` of user-dirs.dirs, with a leading
// $HOME expanded; "" when the line is not that key or the value is neither
// absolute nor under $HOME.
string UserDirsValue(std::string_view line, std::string_view key, const string& home) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // substr clamps to the line's length, so a line shorter than the key fails here; a longer key
  // such as XDG_DOCUMENTS_DIRX passes this test and is then rejected by the '=' check.
  if (line.substr(0, key.size()) != key) return {};
  line.remove_prefix(key.size());
  if (line.empty() || line.front() != '=') return {};
  line.remove_prefix(1);
  // The value needs its opening quote and at least one more character; for
  // XDG_DOCUMENTS_DIR="$HOME/Docs", v becomes $HOME/Docs.
  if (line.size() < 2 || line.front() != '"') return {};
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return {};
  std::string_view v = line.substr(1, close - 1);
  // With home "/home/u": "$HOME/Docs" gives "/home/u/Docs", a bare "$HOME" gives "/home/u", and
  // "$HOMEX" is rejected because the rest does not start with '/'.
  if (v.substr(0, 5) == "$HOME") {
    if (home.empty()) return {};
    v.remove_prefix(5);
    if (!v.empty() && v.front() != '/') return {};
    return ExcludeTrailingPathDelimiter(home + FromSysPath(v));
  }
  if (v.empty() || v.front() != '/') return {};
  return ExcludeTrailingPathDelimiter(FromSysPath(v));
}

// XDG_DOCUMENTS_DIR of user-dirs.dirs, or "".
string XdgDocumentsDir(const string& home) {
  string config = EnvPath("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as unset, as the XDG base directory rules require
  // absolute paths.
  if (config.empty() || config[0] != u'/') {
    if (home.empty()) return {};
    config = home + u"/.config";
  }
  std::string text;
  // The read is capped at 64 << 10 = 65536 bytes; a missing, unreadable or larger file gives "".
  if (!ReadWholeFile(IncludeTrailingPathDelimiter(config) + u"user-dirs.dirs", text, 64 << 10)) return {};
  std::string_view rest = text;
  string found;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    const std::string_view line = rest.substr(0, eol);
    // Without a final newline the remainder is the last line, and rest becomes empty so the loop
    // ends.
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    // The last entry of the key counts, as the shell reads the file.
    if (string v = UserDirsValue(line, "XDG_DOCUMENTS_DIR", home); !v.empty()) found = std::move(v);
  }
  return found;
}

string RootOfVolume(const TMountInfo& m) {
  if (m.mount_point.empty()) return u"/";
  return IncludeTrailingPathDelimiter(m.mount_point);
}

}  // namespace

string ProgramFileName() {
  const string& o = ProgramFileOverride();
  return o.empty() ? ExecutablePath() : o;
}

void SetProgramFileName(const string& name) { ProgramFileOverride() = name; }

string ProgramFolder() { return ExtractFilePath(ProgramFileName()); }

string ProgramRoot() {
  const string name = ProgramFileName();
  // With no program name there is no volume to ask, so the root is "/".
  if (name.empty()) return u"/";
  return RootOfVolume(VolumeOf(name));
}

string GetMyDocumentsFolder() {
  string home = EnvPath("HOME");
  if (!home.empty() && home[0] != u'/') home.clear();
  home = home.empty() ? home : ExcludeTrailingPathDelimiter(home);
  string docs = XdgDocumentsDir(home);
  // A home of "/" gives "/Documents" rather than "//Documents".
  if (docs.empty() && !home.empty()) docs = (home == u"/" ? string() : home) + u"/Documents";
  if (docs.empty()) throw EUserFolderError(kNoDocumentsFolder);
  return docs;
}

string GetMyDocumentsCVaneFolder() {
  return IncludeTrailingPathDelimiter(GetMyDocumentsFolder()) + u"cvane" + IntToStr(CVMajorVersion);
}

string GetUsersAppDataFolder() {
  string folder;
  const string dirs = EnvPath("XDG_DATA_DIRS");
  std::size_t start = 0;
  // Using <= lets the loop visit an empty entry after a trailing colon, and it stops at the first
  // absolute entry: "share:/opt/share/:/usr/share" gives "/opt/share", and an unset variable falls
  // back to /usr/share.
  while (start <= dirs.size() && folder.empty()) {
    std::size_t colon = dirs.find(u':', start);
    if (colon == string::npos) colon = dirs.size();
    const string entry = dirs.substr(start, colon - start);
    if (!entry.empty() && entry[0] == u'/') folder = ExcludeTrailingPathDelimiter(entry);
    start = colon + 1;
  }
  if (folder.empty()) folder = u"/usr/share";
  // Only the chosen folder is checked; when it is missing, later entries are not tried.
  if (!DriveAndFolderExist(folder)) throw EUserFolderError(kNoAppDataFolder);
  return folder;
}

bool RunningFromUSBStick() {
  const string name = ProgramFileName();
  if (name.empty()) return false;
  const TMountInfo volume = VolumeOf(name);
  // A program on a network volume is not on a stick here, whatever disk the
  // server keeps it on.
  if (IsRemoteVolume(volume)) return false;
  return GetBusType(RootOfVolume(volume)) == BusTypeUsb;
}

string FilenameForSettingsFolderInfo() {
  if (RunningFromUSBStick()) return ProgramFolder() + kSettingsPointerFile;
  return IncludeTrailingPathDelimiter(GetMyDocumentsCVaneFolder()) + kSettingsPointerFile;
}

string Get_Ini_Folder() {
  const string pointer = FilenameForSettingsFolderInfo();
  if (!DriveAndFileExist(pointer)) return {};
  // A pointer file holds one short entry; anything large is not one.
  if (FileFacts(pointer).size > (64 << 10)) return {};
  const TMemIniFile ini(pointer);
  string result = ini.ReadString(u"Settings", u"folder", u"");
  // The comparison is exact and case-sensitive, so "Self" is returned as stored.
  if (result == u"self") result = ProgramFolder();
  return result;
}

void ForceFolders(const string& folder) {
  const string f = ExcludeTrailingPathDelimiter(folder);
  // Ends the recursion at the root or an empty name.
  if (f.empty() || f == u"/") return;
  TFileStat st;
  const std::string sys = SysPath(f);
  int err = FileSystem().Status(sys, st);
  if (err == 0) {
    if (st.IsFolder()) return;
    throw EOSError(ENOTDIR, "Cannot create folder \"" + sys + "\". " + Utf16ToUtf8(SysErrorMessage(ENOTDIR)));
  }
  const string parent = ExtractFileDir(f);
  // The parent != f test stops the recursion when ExtractFileDir cannot shorten the name; parents
  // are made first so MakeFolder finds its parent in place.
  if (!parent.empty() && parent != f) ForceFolders(parent);
  err = FileSystem().MakeFolder(sys, 0777);
  // EEXIST is accepted because another process may create the folder between Status and
  // MakeFolder.
  if (err != 0 && err != EEXIST)
    throw EOSError(err, "Cannot create folder \"" + sys + "\". " + Utf16ToUtf8(SysErrorMessage(err)));
}

}  // namespace cv
