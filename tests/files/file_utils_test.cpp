/*
 * Tests the file helpers: sniffing the content type of buffers and files, existence and attribute
 * checks, questions asked through a replaceable message-box handler, generating new names, file
 * dates, UTF-16 text files, sorting file lists, and behaviour on a full or read-only disk. Fixture
 * tests each work in their own scratch folder, writing files with WriteFileAtomically and reading
 * them back raw. Questions go to Answer, which records each one and returns queued replies in
 * order. TearDown removes the handler so that no test inherits another's replies.
 */
#include "files/file_utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "files/file_ops.h"
#include "platform/nls.h"
#include "platform/process.h"
#include "platform/utf.h"
#include "tests/files/small_tmpfs.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// A command's one-line answer.
std::string Shell(const std::string& cmd) { return testing_support::Shell(cmd, true); }

class FileUtils : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  void TearDown() override { SetMessageBoxHandler(nullptr); }
  // Joins the leaf to the scratch folder with a slash and converts the result to UTF-16, the form
  // the helpers take.
  string Name(const std::string& leaf) const { return Utf8ToUtf16(dir_ + "/" + leaf); }
  // An ASSERT inside a void helper ends only the helper, so the calling test goes on after a
  // failed write.
  void Put(const std::string& leaf, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomically(Name(leaf), bytes)); }
  // A failed read gives an empty string, the same as an empty file.
  std::string Get(const std::string& leaf) {
    std::string b;
    ReadWholeFile(Name(leaf), b);
    return b;
  }
  testing_support::ScratchDir scratch_{"cv_fu_"};
  std::string dir_ = scratch_.path();
};

// The answers a test gives to the questions, in order, and what was asked.
std::vector<int> g_answers;
std::vector<std::string> g_asked;
// Pops the front reply. Once none are left it returns 2, the value of kCancel, so a test that
// queues nothing sees every question cancelled.
int Answer(std::u16string_view text, std::u16string_view, Cardinal) {
  g_asked.push_back(Utf16ToUtf8(text));
  if (g_answers.empty()) return 2;  // Cancel / nothing
  const int a = g_answers.front();
  g_answers.erase(g_answers.begin());
  return a;
}
// Clearing g_asked here means a test sees only the questions asked since its latest call to
// Answers.
void Answers(std::vector<int> a) {
  g_answers = std::move(a);
  g_asked.clear();
  SetMessageBoxHandler(Answer);
}
// The values the handler hands back. The tests below treat kYes and kOK as consent, and kNo and
// kCancel as refusal.
constexpr int kYes = 6, kNo = 7, kOK = 1, kCancel = 2;

TEST_F(FileUtils, ContentTypesOfSmallBuffers) {
  // Local bit values for the expected sets, where 0 means nothing was recognised.
  constexpr TFileContentsSet k8 = 0x01, kU8 = 0x02, k16 = 0x04, kWord = 0x08, kStg = 0x10, kZip = 0x20,
                             kRev = 0x40;
  // quick is the result with the last argument false, and thorough the result with it true. The
  // table shows that the quick pass trusts leading marks and otherwise reports 8-bit. The thorough
  // pass also checks UTF-8 validity and looks for unmarked UTF-16. So a valid UTF-8 sequence gives
  // k8 quick but kU8 thorough, and the 22 bytes of little-endian "Hello world" give k16 thorough,
  // while the same bytes shifted by one give k8.
  struct Case {
    std::string bytes;
    TFileContentsSet quick, thorough;
  } cases[] = {
      {"abc", 0, 0},
      {"PK\x03\x04rest", kZip, kZip},
      {std::string("\xD0\xCF\x11\xE0", 4), kStg, kStg},
      {std::string("\xDB\xA5\x2D\x00xx", 6), kWord, kWord},
      {"\xEF\xBB\xBFplain", k8 | kU8, kU8},
      {"caf\xC3\xA9 au lait", k8, kU8},
      {"caf\xE9 au lait", k8, k8},
      {"caf\xC3 au lait", k8, k8},          // a lead byte without its continuation
      {"caf\xED\xA0\x80 x", k8, k8},        // an encoded surrogate is not UTF-8
      {std::string("ab\0\xC3\xA9", 5), k8, k8},  // only the bytes before the first NUL count
      {std::string("\xFF\xFE" "a\0b\0", 6), k16, k16},
      {std::string("\xFE\xFF\0a\0b", 6), kRev, kRev},
      {std::string("\xFF\xFE" "a\0b", 5), k16, k8},  // odd size: never UTF-16
      {std::string("H\0e\0l\0l\0o\0 \0w\0o\0r\0l\0d\0", 22), k8, k16},
      {std::string("\0H\0e\0l\0l\0o\0 \0w\0o\0r\0l\0d", 22), k8, k8},
      {"Bush hid the facts", k8, k8},
      {"this app can break", k8, k8},
      {std::string("\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0", 12), k8, k8},  // binary words
  };
  // Each case is checked on the buffer and again on a file holding the same bytes, so both entry
  // points must agree.
  for (const Case& c : cases) {
    EXPECT_EQ(FileBufferType(c.bytes.data(), c.bytes.size(), false), c.quick) << c.bytes;
    EXPECT_EQ(FileBufferType(c.bytes.data(), c.bytes.size(), true), c.thorough) << c.bytes;
    Put("c.bin", c.bytes);
    EXPECT_EQ(FileContentsType(Name("c.bin"), false), c.quick) << c.bytes;
    EXPECT_EQ(FileContentsType(Name("c.bin"), true), c.thorough) << c.bytes;
  }
  // A missing file gives the empty set rather than an error.
  EXPECT_EQ(FileContentsType(Name("missing"), true), 0);
  EXPECT_EQ(FileContentsComparison(0x40, 0x01), 1);
  EXPECT_EQ(FileContentsComparison(0, 0), 0);
  // A mark alone, 2 bytes, does not count as Unicode, but a mark followed by one unit does.
  EXPECT_FALSE(StringIsInUnicode("\xFF\xFE", 2));
  EXPECT_TRUE(StringIsInUnicode("\xFF\xFEx\0", 4));
}

// Agreement with `file --mime-encoding` on real texts converted with iconv.
TEST_F(FileUtils, ContentTypesAgreeWithFileOnRealTexts) {
  if (Shell("command -v file && command -v iconv").empty()) GTEST_SKIP() << "file or iconv missing";
  std::vector<std::string> sources;
  for (const char* s : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0"})
    if (fs::exists(s)) sources.push_back(s);
  const std::string non_ascii =
      Shell("grep -lP '[^\\x00-\\x7F]' /usr/share/doc/*/copyright 2>/dev/null | head -12");
  std::size_t at = 0;
  // Splits the answer at newlines, and the last name may have none, which the npos check handles.
  while (at < non_ascii.size()) {
    const std::size_t nl = non_ascii.find('\n', at);
    const std::string f = non_ascii.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!f.empty() && Shell("iconv -f UTF-8 -t UTF-8 '" + f + "' >/dev/null 2>&1 && echo ok") == "ok")
      sources.push_back(f);
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  // Two texts are the minimum that can reach the final check of at least 8 * 2 comparisons.
  ASSERT_GE(sources.size(), 2u);

  struct Form {
    const char* suffix;
    const char* make;  // shell text: %s is the source, output to stdout
  } forms[] = {
      {"u8", "cat '%s'"},
      {"u8sig", "printf '\\357\\273\\277'; cat '%s'"},
      {"u16", "iconv -f UTF-8 -t UTF-16 '%s'"},
      {"u16le", "printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE '%s'"},
      {"u16be", "printf '\\376\\377'; iconv -f UTF-8 -t UTF-16BE '%s'"},
      {"cp1252", "iconv -c -f UTF-8 -t CP1252 '%s'"},
      {"latin2", "iconv -c -f UTF-8 -t ISO-8859-2 '%s'"},
      {"cp1251", "iconv -c -f UTF-8 -t CP1251 '%s'"},
  };
  int compared = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (const Form& f : forms) {
      const std::string out = dir_ + "/t" + std::to_string(i) + "." + f.suffix;
      char cmd[1024];
      // The source path replaces %s, and a command longer than 1024 bytes is cut short.
      std::snprintf(cmd, sizeof cmd, f.make, sources[i].c_str());
      Shell(std::string("(") + cmd + ") > '" + out + "' 2>/dev/null");
      const std::string enc = Shell("file -b --mime-encoding '" + out + "'");
      TFileContentsSet want;
      // Maps file's verdict to the single bit the thorough check must give. Any other verdict
      // skips the form and is not counted.
      if (enc == "utf-8")
        want = FileContentsBit(_UTF8);
      else if (enc == "us-ascii" || enc == "iso-8859-1" || enc == "unknown-8bit")
        want = FileContentsBit(_8_bit);
      else if (enc == "utf-16le")
        want = FileContentsBit(_16_bit);
      else if (enc == "utf-16be")
        want = FileContentsBit(_16_bit_reversed);
      else
        continue;  // "binary" and the like say nothing about text
      EXPECT_EQ(FileContentsType(Utf8ToUtf16(out), true), want) << out << " file says " << enc;
      ++compared;
    }
    // Without byte-order marks `file` gives up; little-endian is still
    // recognised, big-endian is not taken for little-endian.
    const std::string le = dir_ + "/bare" + std::to_string(i) + ".u16le";
    const std::string be = dir_ + "/bare" + std::to_string(i) + ".u16be";
    Shell("iconv -f UTF-8 -t UTF-16LE '" + sources[i] + "' > '" + le + "'");
    Shell("iconv -f UTF-8 -t UTF-16BE '" + sources[i] + "' > '" + be + "'");
    EXPECT_EQ(FileContentsType(Utf8ToUtf16(le), true), FileContentsBit(_16_bit)) << le;
    EXPECT_TRUE(TextFileInUnicode(Utf8ToUtf16(le))) << le;
    EXPECT_FALSE(InFileContents(FileContentsType(Utf8ToUtf16(be), true), _16_bit)) << be;
  }
  EXPECT_GE(compared, 8 * 2);
}

TEST_F(FileUtils, ExistenceAndAttributes) {
  Put("a.txt", "x");
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0755), 0);
  EXPECT_TRUE(DriveAndFileExist(Name("a.txt")));
  EXPECT_FALSE(DriveAndFileExist(Name("sub")));
  EXPECT_TRUE(DriveAndFolderExist(Name("sub")));
  EXPECT_FALSE(DriveAndFolderExist(Name("a.txt")));
  EXPECT_FALSE(DriveAndFileExist(Name("A.TXT")));  // names are case-sensitive
  // The same share-style name counts as existing or not according to the third argument alone, and
  // its status is fs_unknown.
  EXPECT_TRUE(DriveAndFileExist(u"//server/share/a.txt", false, true));
  EXPECT_FALSE(DriveAndFileExist(u"//server/share/a.txt", false, false));
  EXPECT_EQ(GetFileStatusOfAFile(u"//server/share/a.txt", false), fs_unknown);
  EXPECT_EQ(GetFileStatusOfAFile(Name("a.txt"), false), fs_exists);
  // A missing file checked with the second argument true is reported as moved.
  EXPECT_EQ(GetFileStatusOfAFile(Name("gone.txt"), true), fs_moved);
  EXPECT_EQ(FileSize(Name("a.txt")), 1);
  // FileSize gives -1 for a missing file.
  EXPECT_EQ(FileSize(Name("gone.txt")), -1);
  EXPECT_TRUE(sIsADirectory(Name("sub")));
  EXPECT_TRUE(FileNameHasWildCards(u"a?.txt"));
  EXPECT_FALSE(FileNameHasWildCards(u"a.txt"));
  // Mode 0444 gives read-only plus archive, and below, a leading dot gives hidden plus archive.
  chmod((dir_ + "/a.txt").c_str(), 0444);
  EXPECT_TRUE(ReadOnlyFileW(Name("a.txt")));
  EXPECT_EQ(FileGetAttr(Name("a.txt")), faReadOnly | faArchive);
  chmod((dir_ + "/a.txt").c_str(), 0644);
  EXPECT_FALSE(ReadOnlyFileW(Name("a.txt")));
  Put(".hidden", "x");
  EXPECT_EQ(FileGetAttr(Name(".hidden")), faHidden | faArchive);
  // No name in the folder matters to the test, not even chk.tmp.
  Put("chk.tmp", "x");
  // The writability probe must neither fail because chk.tmp exists nor overwrite it, as the Get
  // that follows shows.
  EXPECT_TRUE(IsDirectoryWriteable(Utf8ToUtf16(dir_)));
  EXPECT_FALSE(IsDirectoryWriteable(Name("nonexistent")));
  EXPECT_EQ(Get("chk.tmp"), "x");
}

TEST_F(FileUtils, QuestionsAndBackups) {
  // No handler is set yet, and a file that does not exist needs no question.
  EXPECT_TRUE(OKToOverwrite(Name("new.txt")));
  Put("a.txt", "old");
  Answers({kNo});
  EXPECT_FALSE(OKToOverwrite(Name("a.txt")));
  ASSERT_EQ(g_asked.size(), 1u);
  // The question holds the full path in UTF-8.
  EXPECT_EQ(g_asked[0], "Overwrite " + dir_ + "/a.txt?");
  Answers({kYes});
  // Saying Yes copies the old contents to the same name with .bak in place of the extension.
  EXPECT_TRUE(OKToOverwriteWithBackup(Name("a.txt")));
  EXPECT_EQ(Get("a.bak"), "old");
  // Cancel keeps the file and OK deletes it.
  Answers({kCancel});
  EXPECT_FALSE(OKToDeleteFile(Name("a.txt")));
  EXPECT_EQ(Get("a.txt"), "old");
  Answers({kOK});
  EXPECT_TRUE(OKToDeleteFile(Name("a.txt")));
  EXPECT_FALSE(DriveAndFileExist(Name("a.txt")));
  Answers({});
  // With no replies queued, asking for zero bytes raises no question and an empty path fails
  // silently. UINT64_MAX bytes raises one question, which the default reply cancels.
  EXPECT_TRUE(ProceedIfLittleDiskSpace(Utf8ToUtf16(dir_), 0));
  EXPECT_FALSE(ProceedIfLittleDiskSpace(u"", 0));
  EXPECT_FALSE(ProceedIfLittleDiskSpace(Utf8ToUtf16(dir_), UINT64_MAX));  // asked, Cancel
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_NE(g_asked[0].find("Mb space left on " + dir_), std::string::npos);
}

TEST_F(FileUtils, NewFileNames) {
  // A negative start number is raised to 0.
  SetBatchFileStartNumberTo(-5);
  EXPECT_EQ(GetBatchFileStartNumber(), 0);
  Put("report.txt", "");
  Put("report_001.txt", "");
  string name = Name("report.txt");
  // When report_001.txt is also taken, the next number is added after the first rather than
  // replacing it. The counter is not reset between calls, so the later names get _003 and _004,
  // and a name given without an extension comes back with a trailing dot.
  EXPECT_TRUE(ForcedToBeNewFile(name));
  EXPECT_EQ(name, Name("report_001_002.txt"));
  Put("noext.", "");
  name = Name("noext");
  EXPECT_TRUE(ForcedToBeNewFile(name));
  EXPECT_EQ(name, Name("noext_003."));
  // A dot in a folder name is not an extension.
  ASSERT_EQ(mkdir((dir_ + "/v1.2").c_str(), 0755), 0);
  Put("v1.2/notes.", "");
  name = Name("v1.2/notes");
  EXPECT_TRUE(ForcedToBeNewFile(name));
  EXPECT_EQ(name, Name("v1.2/notes_004."));
}

TEST_F(FileUtils, CopiesAndDates) {
  Put("a.txt", "content");
  // The date is given as day.month.year text, and the checks below show the time is set to 12:00
  // local.
  EXPECT_TRUE(SetFileDate(Name("a.txt"), u"25.12.2010"));
  EXPECT_TRUE(CopyFileRetainingDate(Name("a.txt"), Name("b.txt")));
  EXPECT_EQ(Get("b.txt"), "content");
  EXPECT_EQ(FileFacts(Name("b.txt")).mtime_sec, FileFacts(Name("a.txt")).mtime_sec);
  struct tm t;
  const time_t when = FileFacts(Name("a.txt")).mtime_sec;
  localtime_r(&when, &t);
  // Read back in local time, the day is the one given and the hour is 12.
  EXPECT_EQ(t.tm_year + 1900, 2010);
  EXPECT_EQ(t.tm_mon + 1, 12);
  EXPECT_EQ(t.tm_mday, 25);
  EXPECT_EQ(t.tm_hour, 12);
  struct DateCase {
    Integer d, m, y;
    bool ok;
  } dates[] = {{31, 2, 2010, false}, {1, 1, 1979, false}, {1, 1, 2107, false}, {29, 2, 2012, true},
               {29, 2, 2100, false}, {0, 1, 2000, false}, {1, 13, 2000, false}};
  // 2100 is rejected because it is a century year not divisible by 400, so it has no 29 February.
  // Years 1979 and 2107 fall outside the accepted range, while 2012 is a leap year and passes.
  for (const DateCase& c : dates) EXPECT_EQ(SetFileDate(Name("a.txt"), c.d, c.m, c.y), c.ok) << c.d << "." << c.m << "." << c.y;
  // Trailing junk after the date, and a non-numeric day among separate parts, both fail.
  EXPECT_FALSE(SetFileDate(Name("a.txt"), u"2010-12-25x"));
  EXPECT_FALSE(SetFileDate(Name("a.txt"), u"xx", u"12", u"2010"));
  EXPECT_FALSE(SetFileDate(Name("missing"), 1, 1, 2000));
  // Copying the date of a missing file fails.
  EXPECT_FALSE(CopyDateOfFile(Name("missing"), Name("a.txt")));
  // Copying onto itself, also through another name of the same file.
  ASSERT_EQ(link((dir_ + "/a.txt").c_str(), (dir_ + "/hard.txt").c_str()), 0);
  // A hard link names the same file, so copying onto hard.txt is refused just as copying onto
  // a.txt itself is, and the content stays whole.
  EXPECT_FALSE(CopyFileRetainingDate(Name("a.txt"), Name("a.txt")));
  EXPECT_FALSE(CopyFileRetainingDate(Name("a.txt"), Name("hard.txt")));
  EXPECT_EQ(Get("a.txt"), "content");
}

TEST_F(FileUtils, TextFiles) {
  // An empty text creates no file at all.
  EXPECT_FALSE(SavedTextAsStream(u"", Name("t.txt")));
  EXPECT_FALSE(DriveAndFileExist(Name("t.txt")));
  EXPECT_TRUE(SavedTextAsStream(u"Aé", Name("t.txt")));
  // Saved as UTF-16LE with a mark, and reading it back adds CR LF after the last line.
  EXPECT_EQ(Get("t.txt"), std::string("\xFF\xFE" "A\0\xE9\0", 6));
  EXPECT_EQ(TextFileContents(Name("t.txt")), u"Aé\r\n");
  EXPECT_EQ(TextFileContents(Name("missing")), u"");

  Put("sig.txt", "\xEF\xBB\xBFna\xC3\xAFve");
  TPossiblyDodgyTextStringlist list;
  // Loading recognises the UTF-8 signature, sets SignedUTF8, and leaves the mark out of the text.
  list.LoadFromFile(Name("sig.txt"));
  EXPECT_TRUE(list.SignedUTF8);
  EXPECT_EQ(list.Text(), u"naïve\r\n");
  // A UTF-8-signed file is decoded as UTF-8, not in the locale's code page.
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Name("sig.txt"), 0x0419));
  EXPECT_EQ(Get("sig.txt"), std::string("\xFF\xFEn\0a\0\xEF\0v\0e\0", 12));
  Put("ru.txt", "\xCF\xF0\xE8");  // "При" in cp1251
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Name("ru.txt"), 0x0419));
  EXPECT_EQ(Get("ru.txt"), std::string("\xFF\xFE\x1F\x04\x40\x04\x38\x04", 8));
  // A missing file fails.
  EXPECT_FALSE(ConvertATextFileAnsiToUTF16(Name("missing"), 0x0419));
  // Converting again changes nothing, also for the short files whose mark
  // the content test cannot see: an empty text, one byte after a mark.
  Put("empty.txt", "");
  Put("odd.txt", std::string("\xFF\xFE" "a", 3));
  Put("be.txt", "\xFE\xFF");
  // The bytes expected after each of two rounds. An empty file gains only the mark, and files that
  // already start with a mark of either byte order are left as they are, even the odd-sized one.
  const struct {
    const char* name;
    std::string after;
  } again[] = {{"empty.txt", "\xFF\xFE"},
               {"odd.txt", std::string("\xFF\xFE" "a", 3)},
               {"be.txt", "\xFE\xFF"},
               {"ru.txt", std::string("\xFF\xFE\x1F\x04\x40\x04\x38\x04", 8)}};
  for (const auto& c : again)
    for (int round = 0; round < 2; ++round) {
      // The argument differs from the one used to make ru.txt, so ru.txt staying unchanged shows
      // an already converted file is not decoded again.
      EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Name(c.name), 0x0409)) << c.name;
      EXPECT_EQ(Get(c.name), c.after) << c.name << " round " << round;
    }

  Put("ins.txt", "\xEF\xBB\xBF" "abc");
  // Position 2 puts the text before the second character, counting from 1 past the mark. The file
  // stays signed UTF-8, and the old contents are kept as ins.bak.
  EXPECT_TRUE(InsertIntoFileA(Name("ins.txt"), u"ü", true, 2));
  EXPECT_EQ(Get("ins.txt"), "\xEF\xBB\xBF" "a\xC3\xBC" "bc");
  EXPECT_EQ(Get("ins.bak"), "\xEF\xBB\xBF" "abc");
  // The file is rewritten as UTF-16LE with a mark, and a position past the end, 99, appends the
  // text.
  EXPECT_TRUE(InsertIntoFileW(Name("ins.txt"), u"!", false, 99));
  EXPECT_EQ(Get("ins.txt"), std::string("\xFF\xFE" "a\0\xFC\0b\0c\0!\0", 12));
  EXPECT_FALSE(InsertIntoFileW(Name("missing"), u"!", false, 1));
}

TEST_F(FileUtils, SortingFileLists) {
  TStringList l;
  for (const char* s : {"/x/b/alpha.txt", "/x/a/Beta.txt", "/x/a/alpha.txt", "/x/c/ALPHA.TXT"}) l.Add(Utf8ToUtf16(s));
  // Sorting is by file name without regard to case, with ties broken by folder a, b, c. The third
  // argument picks ascending when true, and the second result is exactly the first reversed.
  SortListOfFiles(l, false, true);
  EXPECT_EQ(l.Text(), u"/x/a/alpha.txt\r\n/x/b/alpha.txt\r\n/x/c/ALPHA.TXT\r\n/x/a/Beta.txt\r\n");
  SortListOfFiles(l, false, false);
  EXPECT_EQ(l.Text(), u"/x/a/Beta.txt\r\n/x/c/ALPHA.TXT\r\n/x/b/alpha.txt\r\n/x/a/alpha.txt\r\n");
}

TEST(FileUtilsOnASmallDisk, FullAndReadOnlyDisksLoseNothing) {
  testing_support::SmallTmpfs disk;
  CV_REQUIRE_SMALL_TMPFS(disk);
  const string a = Utf8ToUtf16(disk.dir() + "/a.txt");
  const string big = Utf8ToUtf16(disk.dir() + "/big.txt");
  ASSERT_TRUE(WriteFileAtomically(a, "abc"));
  ASSERT_TRUE(WriteFileAtomically(big, std::string(100000, 'x')));
  // The disk is filled before the rewrites, so each needs space it cannot get.
  disk.Fill(1000);
  Answers({});  // every question answered with Cancel
  // Asking for 1 << 20 bytes, 1 MiB, on the full disk raises the question, and Cancel turns the
  // answer into false.
  EXPECT_FALSE(ProceedIfLittleDiskSpace(Utf8ToUtf16(disk.dir()), 1 << 20));
  // Nothing fits: each rewrite fails and the file stays as it was.
  EXPECT_FALSE(InsertIntoFileW(big, u"y", false, 1));
  EXPECT_FALSE(CopyAFile(big, a));
  EXPECT_FALSE(CopyAFileWithBackup(big));
  EXPECT_FALSE(SavedTextAsStream(string(100000, u'z'), a));
  std::string s;
  ASSERT_TRUE(ReadWholeFile(a, s));
  EXPECT_EQ(s, "abc");
  ASSERT_TRUE(ReadWholeFile(big, s));
  EXPECT_EQ(s, std::string(100000, 'x'));
  // The failed backup copy leaves no big.bak behind.
  EXPECT_FALSE(fs::exists(disk.dir() + "/big.bak"));
  disk.Unfill();
  // The disk is made read-only after unfilling, so these failures come from permissions rather
  // than space.
  ASSERT_TRUE(disk.MakeReadOnly());
  EXPECT_FALSE(IsDirectoryWriteable(Utf8ToUtf16(disk.dir())));
  EXPECT_FALSE(InsertIntoFileA(a, u"y", false, 1));
  EXPECT_FALSE(ConvertATextFileAnsiToUTF16(a, 0x0409));
  ASSERT_TRUE(ReadWholeFile(a, s));
  EXPECT_EQ(s, "abc");
  // Both are restored here because this plain TEST has no TearDown to do it.
  disk.MakeWritable();
  SetMessageBoxHandler(nullptr);
}

}  // namespace
}  // namespace cv
