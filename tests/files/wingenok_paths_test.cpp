/*
 * Tests the path helpers: the stored-name macros $userdir and $user_drive in both directions,
 * string pieces of paths, mount table parsing and volume queries, folder listings, pruning of
 * empty folders, and deleting every file of one extension after a confirmation. The Folders
 * fixture gives each test its own scratch directory and helpers that create files and folders
 * beneath it. Message boxes go to Answer, which records "caption: text" and returns a preset
 * answer. TearDown clears that handler so later tests do not inherit it.
 */
#include "files/wingenok_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_ops.h"
#include "services/wingenok.h"
#include "platform/process.h"
#include "platform/utf.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

class Folders : public ::testing::Test {
 protected:
  // Stops the test before anything is written if the scratch directory could not be made, since
  // every helper builds its paths from dir_.
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  void TearDown() override { SetMessageBoxHandler(nullptr); }
  void Touch(const std::string& leaf) {
    // Parent folders are created first, so a nested leaf such as "sub/c.tmp" needs only one call;
    // the file gets one byte so it is not empty.
    fs::create_directories(fs::path(dir_ + "/" + leaf).parent_path());
    std::ofstream(dir_ + "/" + leaf) << "x";
  }
  void MkDir(const std::string& leaf) { fs::create_directories(dir_ + "/" + leaf); }
  // An empty leaf gives dir_ itself, with no trailing slash, so N() names the scratch root.
  string N(const std::string& leaf = "") const { return Utf8ToUtf16(leaf.empty() ? dir_ : dir_ + "/" + leaf); }
  testing_support::ScratchDir scratch_{"cv_paths_"};
  // Members initialise in declaration order, so dir_ reads the path only after scratch_ has been
  // constructed above it.
  std::string dir_ = scratch_.path();
};

// Every message box shown through Answer appends one entry here; AnswerWith clears it, so indexes
// count only messages since that call.
std::vector<std::string> g_asked;
// Returned by Answer to every box; the deletion test treats 2 as Cancel and 1 as confirming.
int g_answer = 2;
int Answer(std::u16string_view text, std::u16string_view caption, Cardinal) {
  g_asked.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
  return g_answer;
}
void AnswerWith(int a) {
  g_answer = a;
  g_asked.clear();
  SetMessageBoxHandler(Answer);
}

std::string Lines(const TStringList& l) { return Utf16ToUtf8(l.Text()); }

// Each case is checked both ways: stored from the real name, then the real name back from the
// stored form.
TEST(StoredNames, MacrosRoundTrip) {
  // Paths on the root volume, away from every mount point.
  const string base = u"/cv-no-such/corpus/";
  struct Case {
    const char16_t* fname;
    const char16_t* stored;
  } cases[] = {
      {u"/cv-no-such/corpus/a/b.txt", u"$userdir/a/b.txt"},
      {u"/cv-no-such/other/x.txt", u"$user_drive/cv-no-such/other/x.txt"},
      {u"/cv-no-such/corpus/", u"$user_drive/cv-no-such/corpus/"},
      {u"/proc/on-another-volume.txt", u"/proc/on-another-volume.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertedUserFolderInFilename(base, c.fname, true), c.stored) << Utf16ToUtf8(c.fname);
    EXPECT_EQ(ConvertedFilenameFromUserDirFName(base, c.stored), c.fname) << Utf16ToUtf8(c.stored);
  }
  EXPECT_EQ(ConvertedFilenameFromUserDirFName(u"/cv-no-such/work", u"$userdir/a/b.txt"), u"/cv-no-such/work/a/b.txt");
  // Names stored by the Windows tools.
  EXPECT_EQ(ConvertedFilenameFromUserDirFName(u"/cv-no-such/work/", u"$userdir\\a\\b.txt"), u"/cv-no-such/work/a/b.txt");
  // Backslashes from stored names become slashes, and the macro's text is replaced by the volume
  // root.
  EXPECT_EQ(ConvertedFilenameFromUserDirFName(u"/cv-no-such/work/", u"$user_drive\\x\\y.txt"), u"/x/y.txt");
  // With no separator after the macro, the rest is still joined under the root, giving "/z.txt".
  EXPECT_EQ(ConvertedFilenameFromUserDirFName(u"/cv-no-such/work/", u"$user_drivez.txt"), u"/z.txt");
  EXPECT_EQ(ConvertedFilenameFromUserDirFName(u"/w/", u"/plain.txt"), u"/plain.txt");
  // The program's base is the home folder.
  const string home = ProgramBaseFolder();
  // Converting to the macro form and back must give the original name unchanged.
  EXPECT_EQ(ConvertedAppFolderInFilename(ConvertedAppFolderInFilename(home + u"q/r.txt", true), false), home + u"q/r.txt");
  EXPECT_EQ(ConvertedAppFolderInFilename(home + u"q/r.txt", true), u"$userdir/q/r.txt");
  TStringList l;
  l.Add(home + u"s.txt");
  CheckUserDirConstFolder(l, true);
  EXPECT_EQ(l[0], u"$userdir/s.txt");
  const string drive = ProgramDrive();
  EXPECT_EQ(ConvertedFilenameIfUserDrive(ConvertedFilenameIfUserDrive(home + u"t.txt", true), false), home + u"t.txt");
  EXPECT_EQ(ConvertedFilenameIfUserDrive(u"$user_drive/t.txt", false), drive + u"/t.txt");
}

TEST(PathPieces, Table) {
  EXPECT_EQ(FileFilterWithinFilterText(u""), u"*.*");
  EXPECT_EQ(FileFilterWithinFilterText(u"Plain text files (*.txt)"), u"*.txt");
  // With no "(...)" pair in the right order, the whole text comes back unchanged.
  EXPECT_EQ(FileFilterWithinFilterText(u") odd (x"), u") odd (x");
  EXPECT_EQ(PathDelimiterCount(u"/a/b/c.txt"), 3);
  // The name is cut before the Xth delimiter: "/a/b/c.txt" with 3 keeps "/a/b", with 2 keeps "/a",
  // and 4 is past the last delimiter, so the result is empty.
  EXPECT_EQ(NameUpToXPathDelimiters(u"/a/b/c.txt", 3), u"/a/b");
  EXPECT_EQ(NameUpToXPathDelimiters(u"/a/b/c.txt", 2), u"/a");
  EXPECT_EQ(NameUpToXPathDelimiters(u"/a/b/c.txt", 4), u"");
  // Only the leaf is kept, and characters such as ?, *, <, >, |, quotes, brackets, ^, +, = and
  // control characters are dropped.
  EXPECT_EQ(CleanedUpFilename(u"/x/y/a?b*.txt"), u"ab.txt");
  EXPECT_EQ(CleanedUpFilename(u"C:\\x\\<q>|\"[1]^+=.txt\x01"), u"q1.txt");
  EXPECT_EQ(RemoveDotsFromFilename(u"a.b.c"), u"abc");
  EXPECT_EQ(NewSubFolderFrom(u"/base/sub/deeper/f.txt", u"/base"), u"sub/deeper/");
  EXPECT_EQ(NewSubFolderFrom(u"/base/f.txt", u"/base/"), u"");
  EXPECT_EQ(ExpandFileName(u"/a/./b/../c//d/"), u"/a/c/d/");
  EXPECT_EQ(ExpandFileName(u"/../.."), u"/");
  EXPECT_EQ(NormalisedPath(u"/a/b/../c/"), u"/a/c");
  EXPECT_EQ(NormalisedPath(u"ab"), u"ab");
  EXPECT_TRUE(FolderProposedIsOriginalFolder(u"/a/b/x.txt", u"/a/./b/y.txt"));
  EXPECT_FALSE(FolderProposedIsOriginalFolder(u"/a/b/x.txt", u"/a/B/y.txt"));
  EXPECT_FALSE(FolderProposedIsOriginalFolder(u"", u"/a/y.txt"));
  maxpathwidechar buf;
  EXPECT_TRUE(NormalisedPathW(u"/a/b/", buf));
  EXPECT_EQ(FixedText(buf), u"/a/b");
  EXPECT_FALSE(NormalisedPathW(u"/" + string(300, u'x'), buf));  // refused, not cut
  EXPECT_EQ(FixedText(buf), u"");
}

TEST(Volumes, MountTableAndQueries) {
  // The "garbage line" entry and the "/short" entry have no " - " separator and fields after it,
  // so both are dropped, leaving four entries; "\040" decodes to a space.
  const std::string text =
      "22 1 0:21 / /proc rw - proc proc rw\n"
      "29 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 29 8:17 / /media/my\\040stick rw master:3 - vfat /dev/sdb1 rw\n"
      "garbage line\n"
      "31 29 0:40 / /mnt/share rw - cifs //server/share rw\n"
      "32 29 0:41 / /short\n";
  const std::vector<TMountInfo> m = ParseMountInfo(text);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[2].mount_point, u"/media/my stick");
  EXPECT_EQ(m[2].fs_type, u"vfat");
  EXPECT_EQ(m[3].source, u"//server/share");
  // The cifs entry with a "//server/share" source counts as remote; the local ext4 root does not.
  EXPECT_TRUE(IsRemoteVolume(m[3]));
  EXPECT_FALSE(IsRemoteVolume(m[1]));

  EXPECT_TRUE(IsMountRoot(u"/"));
  EXPECT_TRUE(IsMountRoot(u"/proc"));
  EXPECT_FALSE(IsMountRoot(u"/proc/self"));
  EXPECT_GE(NumberOfDrives(), 1);
  EXPECT_TRUE(ValidDrive(u"/"));
  // /proc is a mount root, yet it is not accepted as a drive.
  EXPECT_FALSE(ValidDrive(u"/proc"));
  EXPECT_NE(DriveBits, 0u);
  const string best = DriveWithMostFreeSpace();
  if (!best.empty()) {
    EXPECT_EQ(best.back(), u'/');
  }
  // The count and the list must agree on whether any network drive exists.
  EXPECT_EQ(NumberOfNetworkDrives() == 0, AllNetworkDrives().empty());
  const string id = VolumeID(u"/");
  ASSERT_GE(id.size(), 2u);
  EXPECT_EQ(id.front(), u'[');
  EXPECT_EQ(id.back(), u']');
  EXPECT_EQ(NetworkVolume(u"/"), id);
}

TEST_F(Folders, ListingKeepsCaseSkipsHiddenAndDoesNotFollowLinks) {
  MkDir("Beta/Gamma");
  MkDir("alpha");
  MkDir(".svn/inner");
  Touch("Beta/file.TXT");
  Touch("alpha/x.txt");
  Touch(".hidden.txt");
  // A link back up the tree would make an endless walk if followed.
  ASSERT_EQ(symlink(dir_.c_str(), (dir_ + "/Beta/Gamma/loop").c_str()), 0);
  auto subs = ListOfSubFolders(N(), true);
  // The root comes first, then the subfolders sorted without regard to case but spelled as on
  // disk; .svn is skipped, and the loop link is not entered.
  EXPECT_EQ(Lines(*subs), dir_ + "\r\n" + dir_ + "/alpha\r\n" + dir_ + "/Beta\r\n" + dir_ + "/Beta/Gamma\r\n");
  EXPECT_EQ(ListOfSubFolders(N(), false)->Count(), 1);

  auto files = ListOfAllFilesIn(N("Beta"), u"*.txt");
  EXPECT_EQ(Lines(*files), dir_ + "/Beta/file.TXT\r\n");
  EXPECT_EQ(ListOfAllFilesIn(N(), u"*.txt")->Count(), 0);  // hidden files are left out

  Touch("alpha/x.bak");
  Touch("alpha/x.b");
  Touch("alpha/y.bak");
  // ".b*" matches x.b and x.bak; y.bak is left out because only names sharing the base "x" are
  // listed.
  EXPECT_EQ(Lines(*ListOfAllFilesMatchingExt(N("alpha/x.txt"), u".b*", false)),
            dir_ + "/alpha/x.b\r\n" + dir_ + "/alpha/x.bak\r\n");
  EXPECT_EQ(ListOfAllFilesMatchingExt(N("alpha/x.txt"), u".*", true)->Count(), 3);
}

TEST_F(Folders, PruningEmptyFolders) {
  MkDir("keep/empty1/empty2");
  MkDir("gone/a/b");
  MkDir("only_hidden");
  Touch("keep/file.txt");
  Touch("only_hidden/.dotfile");
  EXPECT_TRUE(RemovedEmptyFolder(N("keep")));  // holds a file: left, and true
  EXPECT_TRUE(fs::exists(dir_ + "/keep"));
  // A folder that does not exist counts as already removed.
  EXPECT_TRUE(RemovedEmptyFolder(N("missing")));
  EXPECT_FALSE(RemovedEmptyFolder(N("only_hidden")));  // counts as empty, but removing fails
  EXPECT_TRUE(fs::exists(dir_ + "/only_hidden/.dotfile"));
  auto visited = RemoveAllEmptyFolders(N());
  // Every folder walked is listed, the removed ones among them.
  EXPECT_GE(visited->Count(), 7);
  EXPECT_FALSE(fs::exists(dir_ + "/gone"));
  EXPECT_FALSE(fs::exists(dir_ + "/keep/empty1"));
  EXPECT_TRUE(fs::exists(dir_ + "/keep/file.txt"));
  // A missing path under /proc also returns true without any attempt to delete.
  EXPECT_TRUE(RemovedEmptyFolder(u"/proc/self/fdinfo/no-such"));
  EXPECT_TRUE(FolderIsEmpty(N("only_hidden")));
  EXPECT_FALSE(FolderIsEmpty(N("keep")));
}

TEST_F(Folders, DeletingAllFilesOfOneKind) {
  Touch("a.tmp");
  Touch("b.tmp");
  Touch("keep.txt");
  Touch("sub/c.tmp");
  Touch("sub/.d.tmp");
  AnswerWith(2);  // Cancel
  // Cancel deletes nothing and returns 0; the count of 3 in the question is a.tmp, b.tmp and
  // sub/c.tmp, because the hidden .d.tmp is not counted.
  EXPECT_EQ(DeleteAllFilesOn(N(), u".tmp"), 0);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0], "Sure?: File(s) already found there.\rDelete all 3 .tmp files in " + dir_ + "?");
  EXPECT_TRUE(fs::exists(dir_ + "/a.tmp"));

  // The root and mount roots are refused, and so are patterns that climb.
  AnswerWith(1);
  // The extension may be given without its dot.
  EXPECT_EQ(DeleteAllFilesOn(u"/", u"tmp"), 0);
  EXPECT_EQ(g_asked.back(), "No Way!: Won't delete all files on /");
  EXPECT_EQ(DeleteAllFilesOn(u"/proc", u"tmp"), 0);
  // A pattern holding ".." is refused, so a.tmp in the parent folder survives.
  EXPECT_EQ(DeleteAllFilesOn(N("sub"), u"/../a.tmp"), 0);
  EXPECT_TRUE(fs::exists(dir_ + "/a.tmp"));

  MkDir("target");
  // The last flag moves the single match into target instead of deleting it, and the count
  // returned is 1.
  EXPECT_EQ(DeleteAllFilesOn(N("sub"), u"tmp", N("target"), false, false, true), 1);
  EXPECT_TRUE(fs::exists(dir_ + "/target/c.tmp"));
  EXPECT_FALSE(fs::exists(dir_ + "/sub/c.tmp"));
  EXPECT_EQ(g_asked.back(), "Sure?: File(s) already found there.\rDelete the one .tmp file in " + dir_ + "/sub?");

  EXPECT_EQ(DeleteAllFilesOn(N(), u"tmp"), 3);  // a, b, target/c; the hidden one stays
  EXPECT_TRUE(fs::exists(dir_ + "/keep.txt"));
  EXPECT_TRUE(fs::exists(dir_ + "/sub/.d.tmp"));
  EXPECT_FALSE(fs::exists(dir_ + "/target"));  // emptied, then removed
}

}  // namespace
}  // namespace cv
