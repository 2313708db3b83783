// Small routines every tool uses on the shared data: the bits of a token-type
// value, concordance-line sections, time-line periods, DOS file times, the
// threshold test of concgram relationship measures, index-file backups, typed
// paths, network copies, language and reading-direction tests, and
// fixed-width copies and swaps.  None keeps state of its own (the index-file
// routines write to the log).
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "files/julian_date_routines.h"
#include "platform/types.h"
#include "settings_format/settings_enums.h"
#include "settings_format/sub_records.h"

namespace cv {

// ---------------------------------------------------------------------------
// Token-type value (32 bits): the low 28 bits are the type number, the top
// four mark what ends after the token.
//   bit 31 end of text  bit 30 end of paragraph or heading
//   bit 29 end of sentence  bit 28 punctuation follows

using TTypeRec = Integer;

constexpr Cardinal kTypeRecTextEnd = 0x80000000u;
constexpr Cardinal kTypeRecParaHeadEnd = 0x40000000u;
constexpr Cardinal kTypeRecSentEnd = 0x20000000u;
constexpr Cardinal kTypeRecPunctEnd = 0x10000000u;

constexpr bool TypeRecIsTextEnd(TTypeRec t) { return t < 0; }
constexpr bool TypeRecIsParaHeadEnd(TTypeRec t) { return static_cast<Cardinal>(t) & kTypeRecParaHeadEnd; }
constexpr bool TypeRecIsSentEnd(TTypeRec t) { return static_cast<Cardinal>(t) & kTypeRecSentEnd; }
constexpr bool TypeRecIsPunctEnd(TTypeRec t) { return static_cast<Cardinal>(t) & kTypeRecPunctEnd; }
constexpr TTypeRec TypeRecWithoutTextMarker(TTypeRec t) { return static_cast<TTypeRec>(static_cast<Cardinal>(t) & 0x0FFFFFFFu); }
constexpr bool TypeRecIsUnmarked(TTypeRec t) { return static_cast<Cardinal>(t) < 0x10000000u; }

// Sentinels of grid cells and settings: no value; ask for an empty cell.
constexpr Single kNoValueSingle = -999999;
constexpr Single kEmptyCellSingle = -999998;

// ---------------------------------------------------------------------------
// Concordance lines (positions 1-based)

// A separator is a space, "<", ">" or white space.  Backwards: for i from
// pos - 1 down to 1, the first i beyond the line's end or on a separator
// gives i + 1; forwards: for i from pos + 1 to the length, the first
// separator gives i - 1.  -1 when no separator is met.
Integer EndOfSameWord(Integer pos, std::u16string_view line, bool backwards);

struct TThreeSectionsOFConcLine {
  string left_context, coloured_hit, right_context;
};
TThreeSectionsOFConcLine LineInThreeSections(std::u16string_view line, Integer pos);

// ---------------------------------------------------------------------------
// Time lines

struct TTimeLineDataRec {
  TTimeLinePlotbase basis{};
  double start_date = 0, finish_date = 0;  // day numbers of the Julian model
  Cardinal wordcount_total = 0, hits_total = 0, periods = 0, max_hits = 0, max_wordcount = 0;
  Single hitsper1000 = 0, dispersion_value = 0;
  bool IsOverallOrLine1Data = false;
  std::vector<std::array<Cardinal, 2>> hitsandWCounts;
  string searchword;
};

struct TDateTimeDetailsRec {
  TYearMonthDay period_start, period_mid, period_end;
};

// Period p (from 1) of width (finish - start) / max(periods, 1): its middle
// date, and the start and end widened by the basis.  Years are rounded down
// (towards minus infinity, so -1234 is in the decade from -1240).
TDateTimeDetailsRec JulianDateDetails(Integer period, const TTimeLineDataRec& data);
string JulianDateStrFromTimelineData(Integer period, const TTimeLineDataRec& data, bool abbreviated);

// A DOS file date (high 16 bits: years since 1980, month, day) and time (low:
// hours, minutes, seconds / 2), as zip entries store them.  0 when either is
// not a real date or time.
TDateTime LastModTimeAndDateToDateTime(Word time, Word date);

// ---------------------------------------------------------------------------
// Concgram relationships

using TRelationshipScores = std::array<Single, kMutualInfoStatsCount>;
bool PassesRelationshipThresholdTests(const TConcgramMutualChecks& checks, const TRelationshipScores& scores);
// The index of the first element greater than v; -1 when none.
Integer CorrectDivision(Int64 v, std::span<const Int64> divisions);

// ---------------------------------------------------------------------------
// Index files: one name, the extensions below (in this order), each with a
// "_bak" backup.

extern const std::array<const char16_t*, 7> kIndexFileExtensions;

// Copies each index file that exists over its backup.  A copy goes to a
// temporary file beside the backup and is renamed over it only when whole,
// so a failed copy leaves the old backup as it was.  Returns how many files
// were backed up.
Integer TryToBackupIndexFiles(const string& name);
// Deletes each index file that exists; failures are ignored.
void TryToDeleteIndexFiles(const string& name);

// ---------------------------------------------------------------------------
// Paths and environment

// Trimmed; "C:" gives "C:\"; "C:data" gives "C:\data".
string CorrectedPathname(std::u16string_view path);

// Kinds of file system a program may run from.
enum class TFileSystemKind : Byte { local, nfs, smb, fuse_ssh, other_fuse };
// From statfs's f_type and, for FUSE, the mount's type name ("fuse.sshfs").
TFileSystemKind FileSystemKindOf(long f_type, std::string_view fuse_type);
// The kind of the file system holding path (local when it cannot be told).
TFileSystemKind FileSystemKindOfPath(const std::string& path);
// True when the program itself runs from a network file system (NFS,
// SMB/CIFS or FUSE-SSH).
bool Network_Copy();

inline Cardinal PrimaryLanguage(LCID lcid) { return lcid & 0x3FF; }
inline bool SamePrimaryLanguage(LCID a, LCID b) { return PrimaryLanguage(a) == PrimaryLanguage(b); }

enum TBiDiMode : Byte { bdLeftToRight, bdRightToLeft };
// Right to left for every language written right to left (Arabic, Hebrew,
// Farsi, Pashto, Urdu, Syriac, Divehi, Yiddish ...), from the locale's script.
TBiDiMode BiDiModeFromLCID(LCID lcid);
// The Hebrew (177) and Arabic (178) font character sets.
bool BiDiModeFromCharset(Integer charset);
bool IsOKColour(TColor colour, bool nonzero);

// ---------------------------------------------------------------------------
// Export choices

Integer ExportValueFromExportArray(std::span<const Integer> values, Integer v);
Integer ExportColOrRowValue(Integer v, bool use_array, std::span<const Integer> values);

// ---------------------------------------------------------------------------
// Fixed-width copies and small utilities

void SetARecFontname(Tfixed_character_format_rec32& rec, std::u16string_view name);
void StringToTenWidechar(std::u16string_view s, WideChar (&dest)[11]);
string TenWideCharTostring(const WideChar (&arr)[11]);
void StringToThirtyWideChar(std::u16string_view s, WideChar (&dest)[31]);
// Copies at most 255 bytes of s into Global_arrchar255 (wdef_vocabulary.h),
// zero-filled after them, and returns it.
char* CopyAnsiStringToGlobalArrchar(std::string_view s);
// The index of the first / last true element; 0 when none (callers that
// must tell "none" from index 0 test the element).
Integer FirstChosenInArrayOfBoolean(std::span<const bool> arr);
Integer LastChosenInArrayOfBoolean(std::span<const bool> arr);
inline Cardinal MaxCardinal(Cardinal a, Cardinal b) { return a > b ? a : b; }
inline Cardinal MinCardinal(Cardinal a, Cardinal b) { return a < b ? a : b; }
template <typename T>
void ExchangeTwo(T& a, T& b) {
  T t = std::move(a);
  a = std::move(b);
  b = std::move(t);
}
inline void ExchangeTwoIntegers(Integer& a, Integer& b) { ExchangeTwo(a, b); }
inline void ExchangeTwoStrings(string& a, string& b) { ExchangeTwo(a, b); }
inline void ExchangeTwoTTypeRecs(TTypeRec& a, TTypeRec& b) { ExchangeTwo(a, b); }
inline void ExchangeTwoPointers(void*& a, void*& b) { ExchangeTwo(a, b); }

}  // namespace cv
