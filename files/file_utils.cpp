/*
 * Builds the file utilities on FileFacts for existence and attributes, CopyAFile and
 * WriteFileAtomically for rewrites, and Ask for questions to the user. Text files are decoded by
 * their byte-order mark into the Enc they had and encoded back from it, so a round trip keeps the
 * encoding. The batch counter is process-wide state that ForcedToBeNewFile only raises and
 * SetBatchFileStartNumberTo resets.
 */
#include "files/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <numeric>
#include <vector>

#include "files/file_names.h"
#include "files/file_ops.h"
#include "files/file_resource_strings.h"
#include "services/my_kpsmall.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/process.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "text/code_pages.h"

namespace cv {

using namespace files_text;

string my_temp_path;

namespace {

// Never negative: the setter clamps to zero, and ForcedToBeNewFile stops at INT_MAX before
// incrementing.
Integer g_batch_number = 0;

int Ask(std::u16string_view text, std::u16string_view caption, unsigned flags) {
  return MessageBoxW(text, caption, flags);
}

// Replaces the extension, so "r.txt" and "r.csv" in one folder share the backup "r.bak".
string BakName(const string& name) { return ChangeFileExt(name, u".bak"); }

// The text of a file's bytes and the encoding they were in.
enum class Enc { kUtf16LE, kUtf16BE, kUtf8Signed, kAnsi };

// Tests FF FE, then FE FF, then EF BB BF, setting enc to what it found; unmarked bytes are read in
// the ANSI code page. A UTF-16 body of odd length loses its last byte to the halving: FF FE 41 00
// 42 gives just "A".
string DecodeWithBom(std::string_view b, Enc& enc) {
  auto u16 = [&](std::size_t from, bool big) {
    string s((b.size() - from) / 2, u'\0');
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto b0 = static_cast<unsigned char>(b[from + 2 * i]);
      const auto b1 = static_cast<unsigned char>(b[from + 2 * i + 1]);
      s[i] = static_cast<char16_t>(big ? (b0 << 8) | b1 : (b1 << 8) | b0);
    }
    return s;
  };
  if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') {
    enc = Enc::kUtf16LE;
    return u16(2, false);
  }
  if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') {
    enc = Enc::kUtf16BE;
    return u16(2, true);
  }
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
    enc = Enc::kUtf8Signed;
    return Utf8ToUtf16(b.substr(3));
  }
  enc = Enc::kAnsi;
  return MultiByteToWide(CP_ACP, b);
}

std::string Utf16LEWithBom(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  out.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

std::string Encode(std::u16string_view text, Enc enc) {
  switch (enc) {
    case Enc::kUtf16LE: return Utf16LEWithBom(text);
    case Enc::kUtf16BE: {
      std::string out = "\xFE\xFF";
      for (char16_t c : text) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
      }
      return out;
    }
    case Enc::kUtf8Signed: return "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    case Enc::kAnsi: break;
  }
  return WideToMultiByte(CP_ACP, text);
}

// Reads before backing up, so a missing or unreadable file fails with no ".bak" made. pos counts
// from 1: pos 3 on "abcd" inserts at index 2, pos 0 or less at the start, pos 99 at the end.
bool InsertIntoFile(const string& name, std::u16string_view text, bool backup, Integer pos, bool as_utf16) {
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return false;
  if (backup && !CopyAFileWithBackup(name)) return false;
  Enc enc;
  string s = DecodeWithBom(bytes, enc);
  const std::size_t at = pos < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(pos) - 1, s.size());
  s.insert(at, text);
  return WriteFileAtomically(name, Encode(s, as_utf16 ? Enc::kUtf16LE : enc));
}

// Noon keeps the date when a daylight-saving shift of an hour moves the time, and tm_isdst -1 lets
// mktime decide whether daylight saving applies.
struct tm LocalNoon(Integer year, Integer month, Integer day) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Existence and status

bool IsNetworkPath(std::u16string_view name) {
  // Forward slashes and backslashes both count, in any mix.
  return name.size() >= 2 && (name[0] == u'/' || name[0] == u'\\') && (name[1] == u'/' || name[1] == u'\\');
}

bool DriveAndFileExist(const string& name) { return DriveAndFileExist(name, true, true); }

bool DriveAndFileExist(const string& name, bool checkUNC, bool valueIfUNC) {
  // For a file only its folder part is tested, so "//srv/f.txt" is a network name and "f.txt" is
  // not.
  if (!checkUNC && IsNetworkPath(ExtractFilePath(name))) return valueIfUNC;
  const TFileFacts f = FileFacts(name);
  // FileFacts follows links, so a link to a file counts, as does any non-folder entry such as a
  // device.
  return f.exists && !f.is_dir;
}

bool DriveAndFolderExist(const string& dir) { return DriveAndFolderExist(dir, true, true); }

bool DriveAndFolderExist(const string& dir, bool checkUNC, bool valueIfUNC) {
  if (!checkUNC && IsNetworkPath(dir)) return valueIfUNC;
  const TFileFacts f = FileFacts(dir);
  return f.exists && f.is_dir;
}

TCVFilestatus GetFileStatusOfAFile(const string& name, bool checkUNC) {
  if (!checkUNC && IsNetworkPath(ExtractFilePath(name))) return fs_unknown;
  // Every name that is not an existing file, a folder included, is reported as fs_moved.
  return DriveAndFileExist(name) ? fs_exists : fs_moved;
}

Integer FileGetAttr(const string& name) {
  const TFileFacts f = FileFacts(name);
  if (!f.exists) return -1;
  Integer a = 0;
  // Read-only only when none of owner, group and others may write: 0444 sets it, 0644 does not.
  if ((f.mode & 0222) == 0) a |= faReadOnly;
  // The trailing delimiter is dropped first, so "/a/.cfg/" is hidden like "/a/.cfg".
  const string leaf = ExtractFileName(ExcludeTrailingPathDelimiter(name));
  if (!leaf.empty() && leaf[0] == u'.' && leaf != u"." && leaf != u"..") a |= faHidden;
  // is_dir and mode describe the followed entry, so a link to a regular file gets faArchive.
  if (f.is_dir)
    a |= faDirectory;
  else if (S_ISREG(f.mode))
    a |= faArchive;
  else
    a |= faSysFile;
  return a;
}

bool ReadOnlyFileW(const string& name) {
  const Integer a = FileGetAttr(name);
  return a >= 0 && (a & faReadOnly) != 0;
}

bool ReadOnlyFolderW(const string& dir) {
  const Integer a = FileGetAttr(ExcludeTrailingPathDelimiter(dir));
  return a >= 0 && (a & faDirectory) != 0 && (a & faReadOnly) != 0;
}

bool IsDirectoryWriteable(const string& dir) {
  const std::string d = SysPath(dir);
  if (d.empty()) return false;
  TFileSystem& fs = FileSystem();
  TFileHandle probe;
  int err = probe.Open(fs, d, ofReadWrite | ofAnonymous, 0600);
  if (err == 0) return true;
  // Only these three errors are taken to mean anonymous files are unsupported; any other, such as
  // a permission error, answers false.
  if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL) return false;
  // A file system without anonymous files: a uniquely named one, removed at once.
  int fd = -1;
  std::string made;
  // The fallback creates a real named file, so it is unlinked at once, with its handle kept in
  // probe.
  if (fs.MakeTemporary((d.back() == '/' ? d : d + "/") + ".cv_chk_", fd, made) != 0) return false;
  probe = TFileHandle(fs, fd);
  fs.Unlink(made);
  return true;
}

Int64 FileSize(const string& name) {
  const TFileFacts f = FileFacts(name);
  return f.exists && !f.is_dir ? f.size : -1;
}

bool sIsADirectory(const string& name) { return FileFacts(name).is_dir; }

bool FileNameHasWildCards(std::u16string_view name) {
  return name.find(u'*') != std::u16string_view::npos || name.find(u'?') != std::u16string_view::npos;
}

// ---------------------------------------------------------------------------
// Questions, backups, disk space

bool OKToOverwrite(const string& name) {
  if (!DriveAndFileExist(name)) return true;
  return Ask(Format(_CVOverwriteXQ, {name}), kConfirmCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool OKToOverwriteWithBackup(const string& name) {
  if (!DriveAndFileExist(name)) return true;
  if (Ask(Format(_CVOverwriteXWithBackupQ, {name}), kConfirmCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  return CopyAFileWithBackup(name);
}

bool OKToDeleteFile(const string& name) {
  if (!DriveAndFileExist(name)) return true;
  if (Ask(Format(_CVDeleteXQ, {name}), _CVConfirmation, MB_OKCANCEL | MB_ICONQUESTION) != files_text::IDOK) return false;
  // A failed unlink is thrown with the system's message rather than returned as false.
  if (const int e = FileSystem().Unlink(SysPath(name))) throw EOSError(e, Utf16ToUtf8(SysErrorMessage(e)));
  return true;
}

bool CopyAFileWithBackup(const string& name) { return CopyAFile(name, BakName(name)); }

bool ProceedIfLittleDiskSpace(const string& path, UInt64 needed) {
  if (path.empty()) return false;
  // The nearest existing folder of path tells the volume.
  string probe = path;
  UInt64 free_bytes = 0;
  // Walks up until FreeSpace succeeds: "/mnt/new/sub/f" is tried, then "/mnt/new/sub", "/mnt/new"
  // and so on; reaching "/" or an empty folder part proceeds without asking.
  while (FileSystem().FreeSpace(SysPath(probe), free_bytes) != 0) {
    const string up = ExtractFileDir(ExcludeTrailingPathDelimiter(probe));
    if (up.empty() || up == probe) return true;
    probe = up;
  }
  if (free_bytes >= needed) return true;
  const string text = Format(_CVOnlyMbSpaceOnDriveDProceed,
                             {static_cast<long long>(free_bytes / 1048576), path});
  return Ask(text, _CVConfirmation, MB_OKCANCEL | MB_ICONQUESTION) == files_text::IDOK;
}

// ---------------------------------------------------------------------------
// Names, copies and dates

void SetBatchFileStartNumberTo(Integer n) { g_batch_number = std::max(n, 0); }

Integer GetBatchFileStartNumber() { return g_batch_number; }

bool ForcedToBeNewFile(string& name) {
  const std::size_t folder_len = ExtractFilePath(name).size();
  if (ExtractFileExt(name).empty()) name += u'.';
  const string ext = ExtractFileExt(name);
  while (FileFacts(name).exists) {
    MyYieldProcess();
    // Checked before the increment, so the counter never overflows.
    if (g_batch_number == INT_MAX) return false;
    const std::size_t dot = name.rfind(u'.');
    // Cuts only at a dot inside the file name; folder_len keeps a dotted folder name whole. With
    // the counter at 0, an existing "/d/r.txt" becomes "/d/r_001.txt".
    if (dot != string::npos && dot >= folder_len) name.resize(dot);
    ++g_batch_number;
    string digits = IntToStr(g_batch_number);
    // Padded to three digits only: 7 gives "007", 1234 stays "1234".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), u'0');
    name += u"_" + digits + ext;
  }
  return true;
}

bool CopyDateOfFile(const string& source, const string& target) {
  const TFileFacts s = FileFacts(source);
  // Both must be existing non-folders; the last-write time is copied with its nanoseconds.
  if (!s.exists || s.is_dir || !DriveAndFileExist(target)) return false;
  return SetFileWriteTime(target, s.mtime_sec, s.mtime_nsec);
}

bool CopyFileRetainingDate(const string& source, const string& target) {
  if (!DriveAndFileExist(source)) return false;
  // A failed copy skips the date; a failed date after a good copy still returns false.
  return CopyAFile(source, target) && CopyDateOfFile(source, target);
}

bool SetFileDate(const string& name, const TYearMonthDay& ymd) {
  if (ymd.year < 1980 || ymd.year > 2106 || !YearMonthDayExists(ymd)) return false;
  if (!DriveAndFileExist(name)) return false;
  struct tm t = LocalNoon(ymd.year, ymd.month, ymd.day);
  const time_t when = ::mktime(&t);
  // mktime normalises the fields and returns -1 when the time cannot be represented.
  if (when == static_cast<time_t>(-1)) return false;
  return SetFileWriteTime(name, when, 0);
}

bool SetFileDate(const string& name, Integer day, Integer month, Integer year) {
  return SetFileDate(name, TYearMonthDay{year, month, day});
}

bool SetFileDate(const string& name, std::u16string_view day, std::u16string_view month,
                 std::u16string_view year) {
  Integer d, m, y;
  if (!TryStrToInt(day, d) || !TryStrToInt(month, m) || !TryStrToInt(year, y)) return false;
  return SetFileDate(name, d, m, y);
}

bool SetFileDate(const string& name, std::u16string_view date) {
  // Fixed positions with unchecked separators: "31.12.2024" and "31/12/2024" both give day 31,
  // month 12, year 2024.
  if (date.size() != 10) return false;
  return SetFileDate(name, date.substr(0, 2), date.substr(3, 2), date.substr(6, 4));
}

// ---------------------------------------------------------------------------
// Text files

void TPossiblyDodgyTextStringlist::LoadFromFile(const string& file_name) {
  TFileStream stream(file_name, fmOpenRead | fmShareDenyNone);
  SignedUTF8 = false;
  // Only three bytes are peeked for SignedUTF8, and the stream is rewound so LoadFromStream still
  // sees the mark.
  if (stream.Size() > 2) {
    unsigned char head[3] = {0, 0, 0};
    stream.ReadBuffer(head, 3);
    SignedUTF8 = head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    stream.SetPosition(0);
  }
  LoadFromStream(stream);
}

void TPossiblyDodgyTextStringlist::SetTextStr(std::u16string_view text) {
  if (LineBreak.empty() || LineBreak == u"\r\n") {
    SetText(text);
    return;
  }
  BeginUpdate();
  Clear();
  // The loop ends when i reaches the end, so with LineBreak "|" the text "a|b|" gives "a" and "b",
  // and empty text gives no lines.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = text.find(LineBreak, i);
    if (at == std::u16string_view::npos) {
      Add(string(text.substr(i)));
      break;
    }
    Add(string(text.substr(i, at - i)));
    i = at + LineBreak.size();
  }
  EndUpdate();
}

string TextFileContents(const string& name) {
  if (!DriveAndFileExist(name)) return string();
  TPossiblyDodgyTextStringlist list;
  try {
    list.LoadFromFile(name);
  } catch (const std::exception&) {
    // A load error yields an empty result, just as a missing file does.
    return string();
  }
  return list.Text();
}

bool SavedTextAsStream(std::u16string_view text, const string& name) {
  // Empty text returns before any write, leaving an existing file as it was.
  if (text.empty()) return false;
  return WriteFileAtomically(name, Utf16LEWithBom(text));
}

bool ConvertATextFileAnsiToUTF16(const string& name, LCID locale) {
  if (!DriveAndFileExist(name)) return false;
  // A file already UTF-16 by mark or content is left untouched and counts as success.
  if (TextFileInUnicode(name)) return true;
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return false;
  // A UTF-16 mark too short for the content test (an empty or one-byte text
  // after it) is UTF-16 all the same: taken as 8-bit it would come back as
  // the text "\u00FF\u00FE", growing at each conversion.
  if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) return true;
  string text;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    text = Utf8ToUtf16(std::string_view(bytes).substr(3));
  else
    text = MultiByteToWide(CodePageOfLCIDOrACP(locale), bytes);
  return WriteFileAtomically(name, Utf16LEWithBom(text));
}

bool InsertIntoFileA(const string& name, std::u16string_view text, bool backup, Integer pos) {
  return InsertIntoFile(name, text, backup, pos, false);
}

bool InsertIntoFileW(const string& name, std::u16string_view text, bool backup, Integer pos) {
  return InsertIntoFile(name, text, backup, pos, true);
}

void SortListOfFiles(TStringList& list, bool byAccessTime, bool ascending) {
  const Integer n = list.Count();
  struct Entry {
    string s;
    void* obj;
    string leaf;
    Int64 atime_sec;
    long atime_nsec;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    Entry e{list[i], list.Objects(i), ExtractFileName(list[i]), 0, 0};
    if (byAccessTime) {
      const TFileFacts f = FileFacts(e.s);
      e.atime_sec = f.atime_sec;
      e.atime_nsec = f.atime_nsec;
    }
    entries.push_back(std::move(e));
  }
  // Equal keys are neither less nor greater either way, so stable_sort keeps their original order;
  // a missing file has access time 0 and sorts first when ascending.
  auto less = [&](const Entry& a, const Entry& b) {
    int c;
    if (byAccessTime) {
      c = a.atime_sec != b.atime_sec ? (a.atime_sec < b.atime_sec ? -1 : 1)
                                     : (a.atime_nsec < b.atime_nsec ? -1 : (a.atime_nsec > b.atime_nsec));
    } else {
      c = CompareText(a.leaf, b.leaf);
      if (c == 0) c = CompareText(a.s, b.s);
    }
    return ascending ? c < 0 : c > 0;
  };
  std::stable_sort(entries.begin(), entries.end(), less);
  // Unsorted first, so entries are re-added in the computed order instead of being sorted again.
  list.SetSorted(false);
  const bool owns = list.OwnsObjects();
  // Ownership is off around Clear so the objects survive for re-adding, then restored.
  list.SetOwnsObjects(false);
  list.Clear();
  for (Entry& e : entries) list.AddObject(e.s, e.obj);
  list.SetOwnsObjects(owns);
}

}  // namespace cv
