/*
 * Exercises the helpers of stored/wdef_utilities. It covers token-type marker bits, splitting a
 * concordance line around its hit word, time-line period arithmetic, decoding packed DOS dates,
 * relationship-score thresholds, backing up index files under injected write faults, path and
 * file-system classification, reading direction, and fixed-width string copies. Two tests check
 * the code against outside data, Unicode's PropList.txt and the output of zipinfo, and skip
 * themselves when that data or tool is not installed. DosTimesOf, Slurp and FilesIn are local
 * helpers that read archives, files and directories back for comparison.
 */
#include "stored/wdef_utilities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/faulty_file_system.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "tests/test_support.h"

namespace cv {
namespace {

// ---------------------------------------------------------------------------
// Token types

TEST(WdefUtilities, TokenTypeBits) {
  // The cases imply the layout: the top four bits mark text end (0x80000000), paragraph or heading
  // end (0x40000000), sentence end (0x20000000) and punctuation end (0x10000000). The low 28 bits
  // are the type. A value is unmarked only when none of those four bits is set.
  struct Case {
    Cardinal value;
    bool text_end, para_end, sent_end, punct_end, unmarked;
    Integer type;
  } const cases[] = {
      {0x80000005u, true, false, false, false, false, 5},
      {0x00000005u, false, false, false, false, true, 5},
      {0x40000007u, false, true, false, false, false, 7},
      {0x20000000u, false, false, true, false, false, 0},
      {0x1FFFFFFFu, false, false, false, true, false, 0x0FFFFFFF},
      {0xF0000001u, true, true, true, true, false, 1},
      {0x0FFFFFFFu, false, false, false, false, true, 0x0FFFFFFF},
  };
  for (const auto& c : cases) {
    const auto t = static_cast<TTypeRec>(c.value);
    // Each failure message prints the raw value in hex so the failing case can be found.
    EXPECT_EQ(TypeRecIsTextEnd(t), c.text_end) << std::hex << c.value;
    EXPECT_EQ(TypeRecIsParaHeadEnd(t), c.para_end) << std::hex << c.value;
    EXPECT_EQ(TypeRecIsSentEnd(t), c.sent_end) << std::hex << c.value;
    EXPECT_EQ(TypeRecIsPunctEnd(t), c.punct_end) << std::hex << c.value;
    EXPECT_EQ(TypeRecIsUnmarked(t), c.unmarked) << std::hex << c.value;
    EXPECT_EQ(TypeRecWithoutTextMarker(t), c.type) << std::hex << c.value;
  }
}

// ---------------------------------------------------------------------------
// Concordance lines

TEST(WdefUtilities, LineInThreeSections) {
  struct Case {
    const char16_t* line;
    Integer pos;
    const char16_t *left, *hit, *right;
  } const cases[] = {
      {u"the cat sat", 6, u"the ", u"cat", u" sat"},
      {u"the cat sat", 1, u"", u"the", u" cat sat"},
      {u"the cat sat", 10, u"the cat ", u"sat", u""},
      {u"a <b>c</b> d", 7, u"a <b>", u"c", u"</b> d"},
      {u"word", 2, u"", u"word", u""},
      {u"", 1, u"", u"", u""},
      {u"x\u3000y", 3, u"x\u3000", u"y", u""},
  };
  for (const auto& c : cases) {
    const auto r = LineInThreeSections(c.line, c.pos);
    EXPECT_EQ(r.left_context, c.left) << Utf16ToUtf8(c.line) << " " << c.pos;
    EXPECT_EQ(r.coloured_hit, c.hit) << Utf16ToUtf8(c.line) << " " << c.pos;
    EXPECT_EQ(r.right_context, c.right) << Utf16ToUtf8(c.line) << " " << c.pos;
  }
  // Inside a word with no separator the result is -1, whichever way the flag is set.
  EXPECT_EQ(EndOfSameWord(1, u"abc", true), -1);
  EXPECT_EQ(EndOfSameWord(3, u"abc", false), -1);
  EXPECT_EQ(EndOfSameWord(9, u"ab cd", true), 9);  // beyond the end counts as a separator
}

// The word separators are exactly the space, "<", ">" and the White_Space
// characters of Unicode's PropList.txt.
TEST(WdefUtilities, WordSeparatorsFollowPropList) {
  // The file is read from the distribution's fixed path, and the test is skipped rather than
  // failed when it is absent.
  std::ifstream in("/usr/share/unicode/PropList.txt");
  if (!in) GTEST_SKIP() << "no PropList.txt (apt-get install unicode-data)";
  // Only the Basic Multilingual Plane is checked, because each test text holds a single char16_t.
  std::vector<bool> white(0x10000, false);
  std::string line;
  int ranges = 0;
  while (std::getline(in, line)) {
    // A White_Space line holds either one code point ("0020 ; White_Space") or a range
    // ("0009..000D ; White_Space"), each followed by a comment.
    if (line.find("; White_Space") == std::string::npos) continue;
    const auto dots = line.find("..");
    // The low end is the hex text up to the first '.', ' ' or ';'. For "0009..000D ; White_Space"
    // lo is 0x9 and hi is read from "000D".
    const unsigned lo = std::stoul(line.substr(0, line.find_first_of(". ;")), nullptr, 16);
    // The dots must come before the ';', so that a ".." inside the trailing comment is not taken
    // for a range.
    const unsigned hi = dots != std::string::npos && dots < line.find(';')
                            ? std::stoul(line.substr(dots + 2, line.find_first_of(" ;", dots) - dots - 2), nullptr, 16)
                            : lo;
    // Ranges that reach past 0xFFFF are cut off at the BMP.
    for (unsigned c = lo; c <= hi && c < 0x10000; ++c) white[c] = true;
    ++ranges;
  }
  // This guards against a file that opened but parsed into almost nothing, which would make the
  // check below pass without testing anything.
  ASSERT_GT(ranges, 5);
  // The angle brackets are separators too, as the test's header states.
  white[u'<'] = white[u'>'] = true;
  // Starting at 1 leaves out NUL.
  for (unsigned c = 1; c < 0x10000; ++c) {
    // Lone surrogates cannot stand as a character on their own, so they are skipped.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string text = {u'a', static_cast<char16_t>(c), u'b'};
    // In "a?b", a return of 1 from position 1 is read as '?' ending the word. That must happen
    // exactly for the characters marked white.
    EXPECT_EQ(EndOfSameWord(1, text, false) == 1, static_cast<bool>(white[c])) << std::hex << c;
  }
}

// ---------------------------------------------------------------------------
// Time lines

TTimeLineDataRec OnePeriod(TYearMonthDay from, TYearMonthDay to, TTimeLinePlotbase basis) {
  // Builds time-line data for one period running between two calendar dates, converted with the
  // same Julian conversion the code under test uses.
  TTimeLineDataRec d;
  d.basis = basis;
  d.start_date = YearMonthDayToJulianAddingConst(from);
  d.finish_date = YearMonthDayToJulianAddingConst(to);
  d.periods = 1;
  return d;
}

// For decade, century and millennium bases only years are compared. Leap years show in the day
// checks: February 2000 ends on day 29 and February 2001 on day 28.
TEST(WdefUtilities, PeriodDetails) {
  // For negative years the period start is rounded down. For -1234 the decades give
  // floor(-1234/10)*10 = -1240, and the period ends at -1240+9 = -1231. A year already on a
  // boundary, such as -1240, stays in its own period.
  struct Case {
    TYearMonthDay from, to;
    TTimeLinePlotbase basis;
    Integer start_year, end_year, start_month, end_month, start_day, end_day;
  } const cases[] = {
      {{1990, 1, 1}, {1999, 12, 31}, tlpb_decades, 1990, 1999, 6, 6, 1, 1},
      {{1990, 1, 1}, {1999, 12, 31}, tlpb_centuries, 1900, 1999, 6, 6, 1, 1},
      {{1990, 1, 1}, {1999, 12, 31}, tlpb_millennia, 1000, 1999, 6, 6, 1, 1},
      {{1995, 1, 1}, {1995, 12, 31}, tlpb_years, 1995, 1995, 1, 12, 2, 2},
      {{2000, 2, 10}, {2000, 2, 20}, tlpb_months, 2000, 2000, 2, 2, 1, 29},
      {{2001, 2, 10}, {2001, 2, 20}, tlpb_weeks, 2001, 2001, 2, 2, 1, 28},
      // Before year 1 the years round down, not towards zero.
      {{-1234, 6, 15}, {-1234, 6, 15}, tlpb_decades, -1240, -1231, 6, 6, 15, 15},
      {{-1234, 6, 15}, {-1234, 6, 15}, tlpb_centuries, -1300, -1201, 6, 6, 15, 15},
      {{-1234, 6, 15}, {-1234, 6, 15}, tlpb_millennia, -2000, -1001, 6, 6, 15, 15},
      {{-1240, 6, 15}, {-1240, 6, 15}, tlpb_decades, -1240, -1231, 6, 6, 15, 15},
  };
  for (const auto& c : cases) {
    const auto r = JulianDateDetails(1, OnePeriod(c.from, c.to, c.basis));
    const std::string what = std::to_string(c.from.year) + " basis " + std::to_string(c.basis);
    EXPECT_EQ(r.period_start.year, c.start_year) << what;
    EXPECT_EQ(r.period_end.year, c.end_year) << what;
    // Months and days mean something only for bases finer than a decade.
    if (c.basis != tlpb_decades && c.basis != tlpb_centuries && c.basis != tlpb_millennia) {
      EXPECT_EQ(r.period_start.month, c.start_month) << what;
      EXPECT_EQ(r.period_end.month, c.end_month) << what;
      EXPECT_EQ(r.period_start.day, c.start_day) << what;
      EXPECT_EQ(r.period_end.day, c.end_day) << what;
    }
  }
  // Two periods: the second's middle is three quarters of the way.
  auto d = OnePeriod({2000, 1, 1}, {2004, 1, 1}, tlpb_years);
  d.periods = 2;
  EXPECT_EQ(JulianDateDetails(2, d).period_mid.year, 2003);
  // Only a non-empty label is required here; its format is not fixed by this test.
  EXPECT_FALSE(JulianDateStrFromTimelineData(1, d, false).empty());
  // No periods counts as one.
  d.periods = 0;
  EXPECT_EQ(JulianDateDetails(1, d).period_mid.year, 2002);
}

// ---------------------------------------------------------------------------
// DOS dates and times

TEST(WdefUtilities, DosDateAndTime) {
  // The DOS date packs year-1980 into bits 9-15, the month into 5-8 and the day into 0-4. The time
  // packs the hour into 11-15, the minute into 5-10 and seconds/2 into 0-4, so 26 seconds is
  // stored as 13.
  const Word date = static_cast<Word>(((2021 - 1980) << 9) | (3 << 5) | 14);
  const Word time = static_cast<Word>((15 << 11) | (9 << 5) | (26 / 2));
  EXPECT_DOUBLE_EQ(LastModTimeAndDateToDateTime(time, date), EncodeDate(2021, 3, 14) + EncodeTime(15, 9, 26, 0));
  // Every out-of-range field is expected to make the whole result 0 rather than a rolled-over
  // date.
  struct Bad {
    Word time, date;
  } const bad[] = {
      {0, 0},                                                   // month 0, day 0
      {0, static_cast<Word>((41 << 9) | (13 << 5) | 1)},        // month 13
      {0, static_cast<Word>((41 << 9) | (2 << 5) | 30)},        // 30 February
      {0, static_cast<Word>((41 << 9) | (1 << 5) | 0)},         // day 0
      {static_cast<Word>(24 << 11), static_cast<Word>((41 << 9) | (1 << 5) | 1)},  // hour 24
      {static_cast<Word>(60 << 5), static_cast<Word>((41 << 9) | (1 << 5) | 1)},   // minute 60
      {static_cast<Word>(30), static_cast<Word>((41 << 9) | (1 << 5) | 1)},        // second 60
  };
  for (const auto& b : bad) EXPECT_EQ(LastModTimeAndDateToDateTime(b.time, b.date), 0) << b.time << " " << b.date;
}

// The raw DOS time and date of each member of a zip archive, read from the
// central directory.
std::map<std::string, std::pair<Word, Word>> DosTimesOf(const std::string& path) {
  // Reads the whole archive into memory. A file that cannot be read gives an empty map, because no
  // end record is found.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string z = ss.str();
  std::map<std::string, std::pair<Word, Word>> r;
  // Zip fields are little-endian, so the low byte comes first.
  auto u16 = [&](std::size_t at) { return static_cast<Word>(static_cast<unsigned char>(z[at]) | static_cast<unsigned char>(z[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<Cardinal>(u16(at)) | static_cast<Cardinal>(u16(at + 2)) << 16; };
  // The end-of-central-directory record is at least 22 bytes long. The last signature in the file
  // is used.
  const std::size_t eocd = z.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos || eocd + 22 > z.size()) return r;
  // In the end record, offset 16 holds where the central directory starts and offset 10 holds the
  // total number of entries.
  std::size_t at = u32(eocd + 16);
  for (Word n = u16(eocd + 10); n > 0 && at + 46 <= z.size(); --n) {
    // The walk stops at the first record without the central-header signature, so a damaged
    // archive gives a partial map.
    if (z.compare(at, 4, std::string("PK\x01\x02", 4)) != 0) break;
    // Each central header has a fixed 46-byte part, with the name, extra and comment lengths at
    // offsets 28, 30 and 32.
    const Word name_len = u16(at + 28), extra_len = u16(at + 30), comment_len = u16(at + 32);
    if (at + 46 + name_len > z.size()) break;
    // The pair holds the modification time (offset 12) and then the date (offset 14), the order
    // LastModTimeAndDateToDateTime takes.
    r[z.substr(at + 46, name_len)] = {u16(at + 12), u16(at + 14)};
    // The variable-length name, extra field and comment are skipped to reach the next header.
    at += 46 + name_len + extra_len + comment_len;
  }
  return r;
}

// DOS dates against zipinfo -T on archives of real files whose times span
// the range a DOS date can hold.
TEST(WdefUtilities, DosDatesAgreeWithZipinfo) {
  if (std::system("command -v zip >/dev/null && command -v zipinfo >/dev/null") != 0)
    GTEST_SKIP() << "no zip / zipinfo (apt-get install zip unzip)";
  testing_support::ScratchDir dir("cv_dos_dates");
  const std::string src = "/usr/share/common-licenses";
  const char* names[] = {"GPL-3", "Apache-2.0", "MPL-2.0", "Artistic", "BSD", "GFDL-1.3", "LGPL-2.1"};
  // Each copied file takes the next of these seven timestamps, in turn.
  const std::time_t times[] = {315532800 + 86400, 631152000 + 3723, 946684799, 1234567890, 1700000001,
                               2000000000, 4102444799 - 86400 * 365 * 5};
  int n = 0;
  for (const char* name : names) {
    const std::string from = src + "/" + name;
    const std::string to = dir.path() + "/" + name;
    // Licence texts missing on this host are skipped, so n counts only the files actually copied.
    if (std::system(("cp '" + from + "' '" + to + "' 2>/dev/null").c_str()) != 0) continue;
    struct utimbuf t = {times[n % 7], times[n % 7]};
    // Sets both the access time and the modification time; zip stores the modification time.
    utime(to.c_str(), &t);
    ++n;
  }
  if (n == 0) GTEST_SKIP() << "no licence texts";
  const std::string zip = dir.path() + "/real.zip";
  // Because of the ';', zip's own status (it complains about missing names) is ignored. Only "test
  // -s", a non-empty archive, decides success.
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && zip -q -X real.zip " +
                         "GPL-3 Apache-2.0 MPL-2.0 Artistic BSD GFDL-1.3 LGPL-2.1 2>/dev/null; test -s real.zip")
                            .c_str()),
            0);
  const auto dos = DosTimesOf(zip);
  // Every copied file must appear exactly once in the central directory.
  ASSERT_EQ(static_cast<int>(dos.size()), n);
  FILE* p = popen(("zipinfo -T '" + zip + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[1024];
  int compared = 0;
  while (std::fgets(buf, sizeof buf, p)) {
    std::istringstream line(buf);
    std::vector<std::string> f;
    for (std::string w; line >> w;) f.push_back(w);
    // Header and trailer lines have fewer fields or a last field that is not a member name, so
    // they are skipped. On member lines zipinfo -T puts the name last and the timestamp just
    // before it.
    if (f.size() < 8 || dos.count(f.back()) == 0) continue;
    const std::string& stamp = f[f.size() - 2];  // yyyymmdd.hhmmss
    const auto [time, date] = dos.at(f.back());
    const TDateTime got = LastModTimeAndDateToDateTime(time, date);
    // In the FormatDateTime pattern "nn" is minutes, so the text lines up with zipinfo's hhmmss.
    const std::string ours = Utf16ToUtf8(FormatDateTime(u"yyyymmdd.hhnnss", got));
    EXPECT_EQ(ours, stamp) << f.back();
    ++compared;
  }
  pclose(p);
  // Each member must have been compared, so a change in zipinfo's line layout cannot silently skip
  // them all.
  EXPECT_EQ(compared, n);
}

// ---------------------------------------------------------------------------
// Relationship thresholds

TEST(WdefUtilities, RelationshipThresholds) {
  // Builds a check set with only the listed measures enabled, each with its own threshold.
  auto checks = [](std::initializer_list<std::pair<int, Single>> on, bool all_procedures, bool all_words) {
    TConcgramMutualChecks c{};
    for (auto [m, t] : on) {
      c.proc_settings[m].do_it = 1;
      c.proc_settings[m].threshold = t;
    }
    c.test_all_procedures = all_procedures;
    c.test_all_words = all_words;
    return c;
  };
  // Dice 0.2 fails its 0.5 threshold, MI 5 passes 3, and T-score 1 fails 2.
  TRelationshipScores scores{};
  scores[MI_Dice] = 0.2f;   // fails 0.5
  scores[MI_MI] = 5;        // passes 3
  scores[MI_T_Score] = 1;   // fails 2
  struct Case {
    TConcgramMutualChecks c;
    bool want;
    const char* what;
  } const cases[] = {
      {checks({}, false, false), true, "no measure"},
      {checks({{MI_Dice, 0.5f}, {MI_MI, 3}}, false, false), false, "first fails, stop"},
      {checks({{MI_Dice, 0.5f}, {MI_MI, 3}}, false, true), true, "first fails, try the next"},
      {checks({{MI_MI, 3}, {MI_T_Score, 2}}, false, false), true, "the first in measure order passes"},
      {checks({{MI_Dice, 0.5f}, {MI_T_Score, 2}}, false, true), false, "none passes"},
      {checks({{MI_Dice, 0.5f}, {MI_MI, 3}}, true, false), false, "all must pass"},
      {checks({{MI_MI, 3}}, true, false), true, "the only one passes"},
      {checks({{MI_MI, 5}}, false, false), true, "equal to the threshold passes"},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesRelationshipThresholdTests(c.c, scores), c.want) << c.what;
  const Int64 divisions[] = {10, 20, 30};
  // A value below the first boundary is slot 0. A value equal to a boundary goes into the next
  // slot (10 gives 1). A value at or past the last boundary, or any value with no boundaries,
  // gives -1.
  EXPECT_EQ(CorrectDivision(5, divisions), 0);
  EXPECT_EQ(CorrectDivision(10, divisions), 1);
  EXPECT_EQ(CorrectDivision(30, divisions), -1);
  EXPECT_EQ(CorrectDivision(-5, std::span<const Int64>()), -1);
}

// ---------------------------------------------------------------------------
// Index files

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts entries with ls -A, so hidden files such as a stray temporary are counted too. It returns
// 0 if the pipe cannot be opened.
int FilesIn(const std::string& dir) {
  int n = 0;
  if (FILE* p = popen(("ls -A '" + dir + "' | wc -l").c_str(), "r")) {
    std::fscanf(p, "%d", &n);
    pclose(p);
  }
  return n;
}

// A failed copy leaves the good backup as it was, and no temporary behind.
TEST(WdefUtilities, BackupNeverDestroysAGoodBackup) {
  // Both index files are current, and an older backup exists only for .types.
  testing_support::ScratchDir dir("cv_index_backup");
  const std::string base = dir.path() + "/corpus";
  std::ofstream(base + ".types") << "new types";
  std::ofstream(base + ".stats") << "new stats";
  std::ofstream(base + ".types_bak") << "good old types";
  const int files_before = FilesIn(dir.path());
  {
    // The fault is scoped to this block, so later calls run against the real file system.
    testing_support::TFaultyFileSystem fs;
    fs.Fail("Write", ENOSPC);
    // A failed backup returns 0.
    EXPECT_EQ(TryToBackupIndexFiles(Utf8ToUtf16(base + ".types")), 0);
  }
  EXPECT_EQ(Slurp(base + ".types_bak"), "good old types");
  // An unchanged file count shows that no temporary copy was left behind.
  EXPECT_EQ(FilesIn(dir.path()), files_before);
  {
    testing_support::TFaultyFileSystem fs;
    fs.Fail("Sync", EIO);
    EXPECT_EQ(TryToBackupIndexFiles(Utf8ToUtf16(base + ".types")), 0);
  }
  EXPECT_EQ(Slurp(base + ".types_bak"), "good old types");
  EXPECT_EQ(FilesIn(dir.path()), files_before);
  // Any extension on the path names the same index. The test expects 2 here, with both index files
  // then holding fresh backups.
  EXPECT_EQ(TryToBackupIndexFiles(Utf8ToUtf16(base + ".anything")), 2);
  EXPECT_EQ(Slurp(base + ".types_bak"), "new types");
  EXPECT_EQ(Slurp(base + ".stats_bak"), "new stats");
  // Deleting removes the index files themselves but keeps their backups.
  TryToDeleteIndexFiles(Utf8ToUtf16(base));
  EXPECT_FALSE(std::ifstream(base + ".types").good());
  EXPECT_FALSE(std::ifstream(base + ".stats").good());
  EXPECT_TRUE(std::ifstream(base + ".types_bak").good());
}

// ---------------------------------------------------------------------------
// Paths, file systems, languages

TEST(WdefUtilities, CorrectedPathname) {
  // Surrounding spaces are trimmed, and a bare or relative drive letter gets a backslash. Paths
  // without a drive, and the empty path, come back unchanged.
  EXPECT_EQ(CorrectedPathname(u" D: "), u"D:\\");
  EXPECT_EQ(CorrectedPathname(u"D:\\data"), u"D:\\data");
  EXPECT_EQ(CorrectedPathname(u"D:data"), u"D:\\data");
  EXPECT_EQ(CorrectedPathname(u"data"), u"data");
  EXPECT_EQ(CorrectedPathname(u""), u"");
}

// Classifies by the file-system type number plus, for FUSE, the subtype name. The same FUSE number
// gives fuse_ssh or other_fuse depending on that name.
TEST(WdefUtilities, NetworkFileSystems) {
  struct Case {
    long type;
    const char* fuse;
    TFileSystemKind want;
  } const cases[] = {
      {0x6969, "", TFileSystemKind::nfs},
      {0x517B, "", TFileSystemKind::smb},
      {static_cast<long>(0xFF534D42), "", TFileSystemKind::smb},
      {static_cast<long>(0xFE534D42), "", TFileSystemKind::smb},
      {0x65735546, "fuse.sshfs", TFileSystemKind::fuse_ssh},
      {0x65735546, "fuse.gvfsd-fuse", TFileSystemKind::other_fuse},
      {0xEF53, "", TFileSystemKind::local},    // ext4
      {0x01021994, "", TFileSystemKind::local},  // tmpfs
  };
  for (const auto& c : cases) EXPECT_EQ(FileSystemKindOf(c.type, c.fuse), c.want) << std::hex << c.type;
  EXPECT_EQ(FileSystemKindOfPath("/proc"), TFileSystemKind::local);
  // A path that does not exist is expected to be classed as local rather than reported as an
  // error.
  EXPECT_EQ(FileSystemKindOfPath("/no/such/path"), TFileSystemKind::local);
  (void)Network_Copy();  // answers for wherever the test runs from
}

TEST(WdefUtilities, ReadingDirection) {
  for (LCID rtl : {0x0401u, 0x040Du, 0x0429u, 0x0463u, 0x0420u /* Urdu */, 0x045Au /* Syriac */,
                   0x0465u /* Divehi */, 0x043Du /* Yiddish */, 0x0C01u})
    EXPECT_EQ(BiDiModeFromLCID(rtl), bdRightToLeft) << std::hex << rtl;
  // The last value shows that an identifier outside the right-to-left set falls back to
  // left-to-right.
  for (LCID ltr : {0x0409u, 0x0411u, 0x041Fu, 0x0419u, 0x7777u})
    EXPECT_EQ(BiDiModeFromLCID(ltr), bdLeftToRight) << std::hex << ltr;
  EXPECT_TRUE(BiDiModeFromCharset(177));
  EXPECT_TRUE(BiDiModeFromCharset(178));
  EXPECT_FALSE(BiDiModeFromCharset(0));
  // The primary language is the low part of the identifier: 0x0C0A gives 0x0A, so 0x0409 and
  // 0x0809 share 0x09.
  EXPECT_EQ(PrimaryLanguage(0x0C0A), 0x0Au);
  EXPECT_TRUE(SamePrimaryLanguage(0x0409, 0x0809));
  EXPECT_FALSE(SamePrimaryLanguage(0x0409, 0x0407));
  EXPECT_TRUE(IsOKColour(0, false));
  EXPECT_FALSE(IsOKColour(0, true));
  EXPECT_FALSE(IsOKColour(0x1FFFFFFF, false));
  EXPECT_TRUE(IsOKColour(0xFF, true));
}

// ---------------------------------------------------------------------------
// Fixed-width copies and small utilities

TEST(WdefUtilities, FixedWidthCopies) {
  // Eleven slots: ten characters and a terminator.
  WideChar ten[11];
  StringToTenWidechar(u"abcdefghijkl", ten);
  EXPECT_EQ(TenWideCharTostring(ten), u"abcdefghij");
  EXPECT_EQ(ten[10], 0);
  // ten[9] being 0 shows that the slots after a short string are cleared, not left holding the
  // previous text.
  StringToTenWidechar(u"abc", ten);
  EXPECT_EQ(TenWideCharTostring(ten), u"abc");
  EXPECT_EQ(ten[9], 0);
  // A pair that would be cut in two is left out whole.
  StringToTenWidechar(u"abcdefghi\U0001F600", ten);
  EXPECT_EQ(TenWideCharTostring(ten), u"abcdefghi");
  WideChar thirty[31];
  StringToThirtyWideChar(std::u16string(40, u'x'), thirty);
  EXPECT_EQ(std::u16string(thirty), std::u16string(30, u'x'));
  Tfixed_character_format_rec32 rec{};
  // Font names are cut to 100 units.
  SetARecFontname(rec, std::u16string(120, u'F'));
  EXPECT_EQ(std::u16string(rec.fontname), std::u16string(100, u'F'));
  SetARecFontname(rec, u"Arial");
  EXPECT_EQ(std::u16string(rec.fontname), u"Arial");
  // After the 120-character name, index 6 must be zero again, so the old tail is cleared past
  // "Arial"'s terminator.
  EXPECT_EQ(rec.fontname[6], 0);
  // The ANSI copy is cut to 255 characters.
  EXPECT_STREQ(CopyAnsiStringToGlobalArrchar(std::string(300, 'a')), std::string(255, 'a').c_str());
  EXPECT_STREQ(CopyAnsiStringToGlobalArrchar("ab"), "ab");
  const bool none[] = {false, false}, first[] = {true, false}, some[] = {false, true, true, false};
  // Both searches return 0 when nothing is chosen, the same as a hit at index 0.
  EXPECT_EQ(FirstChosenInArrayOfBoolean(none), 0);
  EXPECT_EQ(FirstChosenInArrayOfBoolean(first), 0);
  EXPECT_EQ(FirstChosenInArrayOfBoolean(some), 1);
  EXPECT_EQ(LastChosenInArrayOfBoolean(some), 2);
  EXPECT_EQ(LastChosenInArrayOfBoolean(none), 0);
  // The comparison is unsigned, so 0xFFFFFFFF stays the largest.
  EXPECT_EQ(MaxCardinal(0xFFFFFFFFu, 1), 0xFFFFFFFFu);
  EXPECT_EQ(MinCardinal(0xFFFFFFFFu, 1), 1u);
  Integer a = 1, b = 2;
  ExchangeTwoIntegers(a, b);
  EXPECT_EQ(a, 2);
  string s1 = u"x", s2 = u"y";
  ExchangeTwoStrings(s1, s2);
  EXPECT_EQ(s1, u"y");
  const Integer values[] = {3, 5, 7};
  // A value found in the array comes back as itself, and one not found gives -1.
  EXPECT_EQ(ExportValueFromExportArray(values, 5), 5);
  EXPECT_EQ(ExportValueFromExportArray(values, 4), -1);
  // With the flag off the value is passed through; with it on, it is looked up and 4 gives -1.
  EXPECT_EQ(ExportColOrRowValue(4, false, values), 4);
  EXPECT_EQ(ExportColOrRowValue(4, true, values), -1);
}

}  // namespace
}  // namespace cv
