/*
 * Shared helpers that keep no state of their own. Concordance lines are split into left context,
 * hit and right context by scanning out from a 1-based position to the nearest separators.
 * Time-line periods become a middle date, with a start and end widened to the plot basis.
 * Relationship scores are checked against the enabled thresholds, and DOS timestamps are decoded.
 * The index files sharing one base name are backed up through temporary copies or deleted. The
 * file-system kind comes from the volume's type number, and for FUSE from the mount table, while
 * fixed-width copies zero-fill their targets; CopyAnsiStringToGlobalArrchar writes into the shared
 * Global_arrchar255.
 */
#include "stored/wdef_utilities.h"

#include <unistd.h>

#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "core/logging_utilities.h"
#include "core/my_types_mini.h"
#include "files/file_names.h"
#include "stored/wdef_vocabulary.h"
#include "files/file_utils.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "text/bare_assemb.h"

namespace cv {

// ---------------------------------------------------------------------------
// Concordance lines

namespace {
// u_isUWhiteSpace is ICU's White_Space property test, so tabs and line breaks also end a word, not
// only the ASCII space.
bool IsWordSeparator(char16_t c) { return c == u' ' || c == u'<' || c == u'>' || u_isUWhiteSpace(c); }
}  // namespace

Integer EndOfSameWord(Integer pos, std::u16string_view line, bool backwards) {
  const auto len = static_cast<Integer>(line.size());
  if (backwards) {
    // When pos lies more than one past the end, the first i is already beyond len and pos itself
    // is returned without reading the line.
    for (Integer i = pos - 1; i >= 1; --i)
      if (i > len || IsWordSeparator(line[static_cast<std::size_t>(i - 1)])) return i + 1;
  } else {
    // The max with 1 keeps a zero or negative pos from reading before the first character.
    for (Integer i = std::max(pos + 1, 1); i <= len; ++i)
      if (IsWordSeparator(line[static_cast<std::size_t>(i - 1)])) return i - 1;
  }
  // Also reached when the loop never runs, e.g. backwards from pos 1 or forwards from a pos at or
  // past the last character.
  return -1;
}

// Example: "the cat sat" with pos 6 goes back to the space at 4, so a = 5, then forward to the
// space at 8, so b = 7; left is "the ", hit "cat", right " sat".
TThreeSectionsOFConcLine LineInThreeSections(std::u16string_view line, Integer pos) {
  const auto len = static_cast<Integer>(line.size());
  Integer a = EndOfSameWord(pos, line, true);
  // No separator before pos means the word starts the line; likewise no separator after it means
  // the word runs to the end.
  if (a == -1) a = 1;
  Integer b = EndOfSameWord(a, line, false);
  if (b == -1) b = len;
  // The clamps keep every substr in range; an empty line gives a = 1, b = 0 and three empty
  // sections, and b = a - 1 gives an empty hit.
  a = std::clamp(a, 1, len + 1);
  b = std::clamp(b, a - 1, len);
  TThreeSectionsOFConcLine r;
  // a and b are 1-based, so a - 1 is the 0-based offset of the hit and b the offset just after it.
  r.left_context = string(line.substr(0, static_cast<std::size_t>(a - 1)));
  r.coloured_hit = string(line.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)));
  r.right_context = string(line.substr(static_cast<std::size_t>(b)));
  return r;
}

// ---------------------------------------------------------------------------
// Time lines

namespace {
// Rounded down to a multiple of unit, towards minus infinity.
Integer FloorTo(Integer year, Integer unit) {
  // Division truncates towards zero: -1234 / 10 gives -123 with remainder -4, so q drops to -124
  // and the result is -1240.
  Integer q = year / unit;
  if (year % unit != 0 && year < 0) --q;
  return q * unit;
}

double MiddleOfPeriod(Integer period, const TTimeLineDataRec& data) {
  // The max guards against zero periods; e.g. start 0, finish 100, 4 periods gives a width of 25.
  const double width = (data.finish_date - data.start_date) / std::max<Cardinal>(data.periods, 1);
  // Period 1 maps to the first half-width; with width 25, period 2 gives 0 + 3 * 25 / 2 = 37.5.
  return data.start_date + (2.0 * period - 1) * width / 2;
}
}  // namespace

TDateTimeDetailsRec JulianDateDetails(Integer period, const TTimeLineDataRec& data) {
  TDateTimeDetailsRec r;
  // Start and end begin as copies of the middle date; only the fields the basis widens are changed
  // below.
  r.period_mid = JulianDateToYearMonthDayRemovingConst(MiddleOfPeriod(period, data));
  r.period_start = r.period_mid;
  r.period_end = r.period_mid;
  // Only the year is widened; start and end keep the middle date's month and day, so a middle year
  // of 1987 by decades gives years 1980 to 1989.
  auto widen_years = [&](Integer unit) {
    r.period_start.year = FloorTo(r.period_mid.year, unit);
    r.period_end.year = r.period_start.year + unit - 1;
  };
  switch (data.basis) {
    case tlpb_millennia: widen_years(1000); break;
    case tlpb_centuries: widen_years(100); break;
    case tlpb_decades: widen_years(10); break;
    // The day stays that of the middle date.
    case tlpb_years:
      r.period_start.month = 1;
      r.period_end.month = 12;
      break;
    // Weeks share the month widening, so a week's start and end are the first and last days of the
    // middle date's month.
    case tlpb_months:
    case tlpb_weeks:
      r.period_start.day = 1;
      r.period_end.day = DaysInAMonth(r.period_mid.year, r.period_mid.month);
      break;
    // Days, hours and any other basis leave start and end equal to the middle date.
    default:
      break;
  }
  return r;
}

string JulianDateStrFromTimelineData(Integer period, const TTimeLineDataRec& data, bool abbreviated) {
  // The same middle date as JulianDateDetails, so a period's label matches its details.
  return JulianToStringRemovingConst(MiddleOfPeriod(period, data), data.basis, abbreviated);
}

TDateTime LastModTimeAndDateToDateTime(Word time, Word date) {
  // DOS dates count years from 1980 in the top seven bits, then four bits of month and five of
  // day.
  const Word year = static_cast<Word>(1980 + (date >> 9));
  const Word month = (date >> 5) & 0x0F;
  const Word day = date & 0x1F;
  // The time packs five bits of hour, six of minute and five of seconds halved, so 13:45:20 is (13
  // << 11) | (45 << 5) | 10 and odd seconds cannot be stored.
  const Word hour = time >> 11;
  const Word minute = (time >> 5) & 0x3F;
  const Word second = static_cast<Word>((time & 0x1F) * 2);
  TDateTime d, t;
  // TryEncodeDate and TryEncodeTime refuse fields such as month 0 or hour 25, which an unset or
  // corrupt entry can hold.
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, 0, t)) return 0;
  return d + t;
}

// ---------------------------------------------------------------------------
// Concgram relationships

bool PassesRelationshipThresholdTests(const TConcgramMutualChecks& checks, const TRelationshipScores& scores) {
  // Finds whether any procedure is switched on; with none, everything passes.
  bool any = false;
  for (int i = 0; i < kMutualInfoStatsCount; ++i) any = any || checks.proc_settings[i].do_it;
  if (!any) return true;
  for (int i = 0; i < kMutualInfoStatsCount; ++i) {
    const auto& p = checks.proc_settings[i];
    if (!p.do_it) continue;
    // A score equal to its threshold passes.
    const bool passes = scores[static_cast<std::size_t>(i)] >= p.threshold;
    // All-procedures mode: every enabled test must pass, and reaching the end returns true through
    // the final test_all_procedures check.
    if (checks.test_all_procedures) {
      if (!passes) return false;
      continue;
    }
    // Otherwise one passing enabled test is enough; without test_all_words the first enabled test
    // decides alone, e.g. failing Dice but passing MI gives false, while with test_all_words the
    // loop goes on to MI and gives true.
    if (passes) return true;
    if (!checks.test_all_words) return false;
  }
  // Only the any-mode with test_all_words arrives here after every enabled test failed, so this
  // gives false; all-procedures mode gives true.
  return checks.test_all_procedures != 0;
}

// Comparison is strict: with divisions {10, 20, 30}, v = 15 gives 1, v = 20 gives 2 and v = 30
// gives -1.
Integer CorrectDivision(Int64 v, std::span<const Int64> divisions) {
  for (std::size_t i = 0; i < divisions.size(); ++i)
    if (divisions[i] > v) return static_cast<Integer>(i);
  return -1;
}

// ---------------------------------------------------------------------------
// Index files

const std::array<const char16_t*, 7> kIndexFileExtensions = {
    u".markup", u".types", u".tokens", u".base_pairs", u".base_index", u".base_index_cg", u".stats"};

namespace {

// Copies from to to through a temporary beside to, renamed over it only
// when the whole file is written.  0 or an errno.
int SafeCopy(const std::string& from, const std::string& to) {
  TFileSystem& fs = FileSystem();
  TFileHandle in;
  if (int e = in.Open(fs, from, ofRead)) return e;
  TReplacement out(to, fs);
  if (int e = out.Error()) return e;
  // One 1 MiB buffer is reused; each read names its offset explicitly instead of relying on a file
  // position.
  std::vector<char> buf(1 << 20);
  for (Int64 offset = 0;;) {
    std::size_t got = 0;
    if (int e = fs.ReadFull(in.get(), buf.data(), buf.size(), offset, got)) return e;
    if (got == 0) break;
    if (int e = fs.WriteAll(out.fd(), buf.data(), got)) return e;
    offset += static_cast<Int64>(got);
    // A short read means the end was reached, saving one more read; a zero read also ends the loop
    // for files whose size is an exact multiple of the buffer.
    if (got < buf.size()) break;
  }
  // The result of Commit is the copy's result, so a failure to put the new file in place is
  // reported like a read or write error.
  return out.Commit();
}

}  // namespace

Integer TryToBackupIndexFiles(const string& name) {
  if (keeping_log) AddToLogFile(Format(u"Trying to backup index files for %s", {name}));
  Integer copied = 0;
  for (const char16_t* ext : kIndexFileExtensions) {
    const string source = ChangeFileExt(name, ext);
    if (!DriveAndFileExist(source)) continue;
    // The suffix goes after the extension, so "x.types" is backed up as "x.types_bak".
    const string backup = source + u"_bak";
    if (keeping_log) AddToLogFile(Format(u"Trying to copy %s to %s", {source, backup}));
    // A failed copy is neither counted nor logged, and the remaining extensions are still tried.
    if (SafeCopy(SysPath(source), SysPath(backup)) == 0) ++copied;
  }
  return copied;
}

void TryToDeleteIndexFiles(const string& name) {
  for (const char16_t* ext : kIndexFileExtensions) {
    const string file = ChangeFileExt(name, ext);
    if (!DriveAndFileExist(file)) continue;
    if (keeping_log) AddToLogFile(Format(u"Trying to delete %s", {file}));
    // The result of Unlink is ignored, so a file that cannot be removed is left in place silently.
    FileSystem().Unlink(SysPath(file));
  }
}

// ---------------------------------------------------------------------------
// Paths and environment

string CorrectedPathname(std::u16string_view path) {
  // Index 1 is read only when the size is at least 2, so short strings pass through trimmed and
  // unchanged.
  string r = Trim(path);
  if (r.size() == 2 && r[1] == u':') return r + u'\\';
  // An already backslashed "C:\data" and paths without a drive letter are left as they are.
  if (r.size() > 2 && r[1] == u':' && r[2] != u'\\') r.insert(2, 1, u'\\');
  return r;
}

TFileSystemKind FileSystemKindOf(long f_type, std::string_view fuse_type) {
  // Masked to 32 bits because a signed f_type can hold a sign-extended value, which would then
  // miss cases such as 0xFF534D42.
  switch (static_cast<unsigned long>(f_type) & 0xFFFFFFFFul) {
    case 0x6969: return TFileSystemKind::nfs;                              // NFS
    case 0x517B: case 0xFF534D42: case 0xFE534D42: return TFileSystemKind::smb;  // SMB, CIFS, SMB2
    // The FUSE type number alone cannot tell sshfs from other FUSE mounts, so the mount's type
    // name decides.
    case 0x65735546:                                                        // FUSE
      return fuse_type == "fuse.sshfs" ? TFileSystemKind::fuse_ssh : TFileSystemKind::other_fuse;
    default: return TFileSystemKind::local;
  }
}

namespace {
// The type name of the mount holding path, from /proc/self/mountinfo (the
// longest mount point that is a prefix of the resolved path).
std::string MountTypeOf(const std::string& path) {
  std::string resolved;
  // When the path cannot be resolved it is matched as given, so symbolic links may then point to
  // the wrong mount.
  if (FileSystem().RealPath(path, resolved) != 0) resolved = path;
  std::string table;
  // An unreadable table yields an empty type, which FileSystemKindOf classes as other_fuse.
  if (FileSystem().ReadWholeFile("/proc/self/mountinfo", table, 16 << 20) != 0) return {};
  std::istringstream in(table);
  std::string line, best_type;
  std::size_t best = 0;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string id, parent, devs, root, mount_point;
    // The fifth field of each mountinfo line is the mount point.
    f >> id >> parent >> devs >> root >> mount_point;
    // The file-system type is the first field after the " - " separator, since the optional fields
    // before it vary in number.
    const auto dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    // The boundary test stops "/home" from matching "/homeless", and the root matches every
    // absolute path.
    const bool prefix = resolved.compare(0, mount_point.size(), mount_point) == 0 &&
                        (resolved.size() == mount_point.size() || mount_point == "/" ||
                         resolved[mount_point.size()] == '/');
    // The >= lets a later entry of the same length win, i.e. a mount stacked on the same point
    // later in the table.
    if (prefix && mount_point.size() >= best) {
      best = mount_point.size();
      best_type = type;
    }
  }
  return best_type;
}
}  // namespace

TFileSystemKind FileSystemKindOfPath(const std::string& path) {
  UInt64 volume_type = 0;
  // Any failure to read the volume type is reported as local.
  if (FileSystem().VolumeType(path, volume_type) != 0) return TFileSystemKind::local;
  const long type = static_cast<long>(volume_type);
  // The mount table is read only for the FUSE type number; other kinds pass an empty name.
  return FileSystemKindOf(type, static_cast<unsigned long>(type) == 0x65735546ul ? MountTypeOf(path) : "");
}

bool Network_Copy() {
  // /proc/self/exe names the running executable, so the test concerns where the program lives, not
  // where its data is; other_fuse and local give false.
  switch (FileSystemKindOfPath("/proc/self/exe")) {
    case TFileSystemKind::nfs:
    case TFileSystemKind::smb:
    case TFileSystemKind::fuse_ssh:
      return true;
    default:
      return false;
  }
}

TBiDiMode BiDiModeFromLCID(LCID lcid) {
  const std::string name = LocaleNameFromLCID(lcid);
  if (name.empty()) return bdLeftToRight;
  // ICU's uloc_isRightToLeft judges by the likely script of the locale, so a language name alone
  // is enough; an unknown LCID gives an empty name and left to right.
  return uloc_isRightToLeft(name.c_str()) ? bdRightToLeft : bdLeftToRight;
}

bool BiDiModeFromCharset(Integer charset) { return charset == 177 || charset == 178; }

// clNone is always rejected; black (0) is rejected only when nonzero is asked for.
bool IsOKColour(TColor colour, bool nonzero) { return colour != clNone && !(nonzero && colour == 0); }

// ---------------------------------------------------------------------------
// Export choices

Integer ExportValueFromExportArray(std::span<const Integer> values, Integer v) {
  // Returns v itself when it appears anywhere in values, else -1; order and duplicates make no
  // difference.
  return PositionInArrayOfInteger(values, v) >= 0 ? v : -1;
}

Integer ExportColOrRowValue(Integer v, bool use_array, std::span<const Integer> values) {
  // Without the array every value passes through unchanged.
  return use_array ? ExportValueFromExportArray(values, v) : v;
}

// ---------------------------------------------------------------------------
// Fixed-width copies

namespace {
template <std::size_t N>
void CopyFixed(std::u16string_view s, char16_t (&dest)[N]) {
  // Zero-filling the whole array and copying at most N - 1 units leaves the last element always
  // zero.
  std::fill(std::begin(dest), std::end(dest), u'\0');
  std::size_t n = std::min(s.size(), N - 1);
  // Never leave half a surrogate pair at the end.
  if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
  std::copy_n(s.data(), n, dest);
}
}  // namespace

void SetARecFontname(Tfixed_character_format_rec32& rec, std::u16string_view name) { CopyFixed(name, rec.fontname); }
void StringToTenWidechar(std::u16string_view s, WideChar (&dest)[11]) { CopyFixed(s, dest); }
string TenWideCharTostring(const WideChar (&arr)[11]) {
  const auto end = std::find(std::begin(arr), std::end(arr), u'\0');
  // Reads up to the first zero, or all 11 elements when none is zero.
  return string(std::begin(arr), end);
}
void StringToThirtyWideChar(std::u16string_view s, WideChar (&dest)[31]) { CopyFixed(s, dest); }

char* CopyAnsiStringToGlobalArrchar(std::string_view s) {
  // The array holds 256 bytes and at most 255 are copied, so the last byte always stays zero; each
  // call overwrites the text the previous caller received.
  Global_arrchar255.fill(0);
  std::memcpy(Global_arrchar255.data(), s.data(), std::min<std::size_t>(s.size(), 255));
  return Global_arrchar255.data();
}

Integer FirstChosenInArrayOfBoolean(std::span<const bool> arr) {
  for (std::size_t i = 0; i < arr.size(); ++i)
    if (arr[i]) return static_cast<Integer>(i);
  return 0;
}

// Scans from the end; like FirstChosenInArrayOfBoolean it gives 0 for an empty span.
Integer LastChosenInArrayOfBoolean(std::span<const bool> arr) {
  for (std::size_t i = arr.size(); i > 0; --i)
    if (arr[i - 1]) return static_cast<Integer>(i - 1);
  return 0;
}

}  // namespace cv
