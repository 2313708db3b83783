/*
 * Checks the file system layer. It covers replacing a file's contents through a temporary, and the
 * write, read and copy loops that must survive short transfers and report how far they got. It
 * also covers whole-file reads under a size limit, folder listing, status and link calls, checks
 * on open flags, and file streams. Failures come from TFaultyFileSystem: while it is in scope,
 * chosen calls fail with a chosen errno or each transfer is limited in size, and Clear removes the
 * failures set so far. Each test works inside its own ScratchDir.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/utf.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;
using testing_support::TFaultyFileSystem;

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& dir) {
  // Entries come from the directory iterator, which skips "." and "..", and they are sorted so
  // comparisons do not depend on listing order.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  // Keeps the permission and special bits. A file that cannot be stat'ed gives 0, so every mode
  // check on it fails.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Each failing step must return its errno and leave the old content, the old 0640 mode and no
// leftover temporary.
TEST(SafeReplacement, KeepsTheOldFileWhicheverStepFails) {
  const struct {
    const char* call;
    int err;
  } cases[] = {
      {"MakeTemporary", EACCES}, {"Write", ENOSPC}, {"ChangeMode", EPERM},
      {"Sync", EIO},             {"Close", EDQUOT}, {"Rename", EXDEV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    ScratchDir dir;
    const std::string target = dir.Path("list.txt");
    WriteFile(target, "old content");
    ::chmod(target.c_str(), 0640);
    {
      TFaultyFileSystem faulty;
      faulty.Fail(c.call, c.err);
      EXPECT_EQ(FileSystem().ReplaceFileContents(target, "new content"), c.err);
      // The call count shows the failing step was actually reached, so the checks below are not
      // passing by default.
      EXPECT_GE(faulty.Calls(c.call), 1);
    }
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.txt"}) << "the temporary is removed";
  }
}

TEST(SafeReplacement, ReplacesKeepingModeAndFollowingLinks) {
  ScratchDir dir;
  const std::string target = dir.Path("a.txt");
  WriteFile(target, "old");
  ::chmod(target.c_str(), 0604);
  ASSERT_EQ(FileSystem().ReplaceFileContents(target, "new and longer"), 0);
  EXPECT_EQ(ReadFile(target), "new and longer");
  EXPECT_EQ(ModeOf(target), 0604u);

  // A new file gets the mode a created file gets.
  const mode_t old_mask = ::umask(027);
  ASSERT_EQ(FileSystem().ReplaceFileContents(dir.Path("new.txt"), "x"), 0);
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(dir.Path("new.txt")), 0640u);

  // Through a link: the file it names changes, the link stays a link.
  fs::create_directory(dir.Path("real"));
  WriteFile(dir.Path("real/b.txt"), "old b");
  fs::create_symlink("real/b.txt", dir.Path("link.txt"));
  // The link is resolved, so the temporary is made beside the real file and renamed over it.
  // Afterwards "real" holds only b.txt.
  ASSERT_EQ(FileSystem().ReplaceFileContents(dir.Path("link.txt"), "new b"), 0);
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.txt")));
  EXPECT_EQ(ReadFile(dir.Path("real/b.txt")), "new b");
  EXPECT_EQ(Names(dir.Path("real")), std::vector<std::string>{"b.txt"});

  // A name as long as a name may be still leaves room for the temporary's,
  // which is cut between characters.
  std::string long_name;
  // 125 two-byte sequences plus ".t" make 252 bytes, close to the 255-byte name limit, so a
  // temporary name derived from this one has to be shortened.
  for (int i = 0; i < 125; ++i) long_name += "\xC3\xA9";
  long_name += ".t";
  WriteFile(dir.Path(long_name), "old");
  ASSERT_EQ(ReadFile(dir.Path(long_name)), "old");
  EXPECT_EQ(FileSystem().ReplaceFileContents(dir.Path(long_name), "y"), 0);
  EXPECT_EQ(ReadFile(dir.Path(long_name)), "y");
}

TEST(SafeReplacement, RefusesWhatIsNotARegularFile) {
  ScratchDir dir;
  fs::create_directory(dir.Path("folder"));
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("missing.txt", dir.Path("dangling"));
  fs::create_symlink("folder", dir.Path("to-folder"));
  const struct {
    std::string path;
    int err;
  } cases[] = {
      {dir.Path("folder"), EISDIR}, {dir.Path("to-folder"), EISDIR}, {dir.Path("fifo"), EPERM},
      {"/dev/null", EPERM},         {dir.Path("dangling"), ENOENT},  {"", ENOENT},
      {dir.Path("no-such/x.txt"), ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The error is found when the object is made, and Commit returns that same error without
    // touching anything. The final listing shows no temporary was left.
    TReplacement r(c.path);
    EXPECT_EQ(r.Error(), c.err);
    EXPECT_EQ(r.Commit(), c.err);
  }
  EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
  EXPECT_TRUE(fs::is_fifo(dir.Path("fifo")));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"dangling", "fifo", "folder", "to-folder"}));
}

TEST(SafeReplacement, AbandonedReplacementLeavesNoTrace) {
  ScratchDir dir;
  WriteFile(dir.Path("a"), "kept");
  {
    // While the replacement is open, its temporary sits beside the target in the folder;
    // destroying it without Commit deletes the temporary and keeps the target as it was.
    TReplacement r(dir.Path("a"));
    ASSERT_EQ(r.Error(), 0);
    EXPECT_EQ(FileSystem().WriteAll(r.fd(), "lost", 4), 0);
    EXPECT_EQ(Names(dir.path()).size(), 2u);
  }
  EXPECT_EQ(ReadFile(dir.Path("a")), "kept");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a"});
}

TEST(SafeReplacement, SaveToFileRaisesAndKeepsTheOldFile) {
  ScratchDir dir;
  // Only the way the file is created decides which exception SaveToFile throws: a failure to make
  // the temporary raises EFCreateError, and a failed write or sync raises EWriteError.
  const string name = dir.UPath("list.txt");
  WriteFile(dir.Path("list.txt"), "one\n");
  TStringList list;
  list.Add(u"two");
  {
    TFaultyFileSystem faulty;
    faulty.Fail("Sync", EIO);
    EXPECT_THROW(list.SaveToFile(name), EWriteError);
    faulty.Clear();
    faulty.Fail("MakeTemporary", EACCES);
    EXPECT_THROW(list.SaveToFile(name), EFCreateError);
    faulty.Clear();
    faulty.Fail("Write", ENOSPC);
    EXPECT_THROW(list.SaveToFile(name), EWriteError);
  }
  EXPECT_EQ(ReadFile(dir.Path("list.txt")), "one\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.txt"});
  list.SaveToFile(name);
  TStringList back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.Text(), list.Text());
}

TEST(FileSystemLoops, WriteAllAndReadFullSurviveShortTransfers) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<char>(i * 7));
  TFaultyFileSystem faulty;
  // Each call now moves at most 3 bytes, so WriteAll and ReadFull must loop about 3,334 times to
  // move the 10,000 bytes.
  faulty.SetMaxTransfer(3);
  TFileHandle h;
  ASSERT_EQ(h.Open(dir.Path("f"), ofReadWrite | ofCreate), 0);
  std::size_t written = 0;
  EXPECT_EQ(FileSystem().WriteAll(h.get(), bytes.data(), bytes.size(), -1, &written), 0);
  EXPECT_EQ(written, bytes.size());
  std::string back(bytes.size() + 5, '\0');
  std::size_t got = 0;
  // The buffer is 5 bytes larger than the file, and the read stops at the end of the file with
  // `got` at 10,000 and no error.
  EXPECT_EQ(FileSystem().ReadFull(h.get(), back.data(), back.size(), 0, got), 0);
  EXPECT_EQ(got, bytes.size());
  back.resize(got);
  EXPECT_EQ(back, bytes);

  // A failure part way says how far it got.
  faulty.Fail("Write", ENOSPC, 4);
  EXPECT_EQ(FileSystem().WriteAll(h.get(), bytes.data(), bytes.size(), 0, &written), ENOSPC);
  EXPECT_EQ(written, 9u);
}

// A range of one file copied to another, to a pipe, and to a file opened
// for appending (which the kernel's copy refuses, so the bytes go through
// the loop); a file that ends too soon, and a failing read, are reported.
TEST(FileSystemLoops, CopyRangeCopiesTheRangeOnly) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 3000000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  WriteFile(dir.Path("in"), bytes);
  TFileHandle in;
  ASSERT_EQ(in.Open(dir.Path("in"), ofRead), 0);
  const Int64 from = 12345;
  const std::size_t n = 2500000;
  // The copy is checked into a plain file and into one opened for appending; both must hold "head
  // " followed by exactly the 2,500,000 bytes starting at offset 12345.
  for (unsigned flags : {ofWrite | ofCreate, ofWrite | ofCreate | ofAppend}) {
    SCOPED_TRACE(flags);
    fs::remove(dir.Path("out"));
    TFileHandle out;
    ASSERT_EQ(out.Open(dir.Path("out"), flags), 0);
    ASSERT_EQ(FileSystem().WriteAll(out.get(), "head ", 5), 0);
    EXPECT_EQ(FileSystem().CopyRange(in.get(), from, n, out.get()), 0);
    EXPECT_EQ(ReadFile(dir.Path("out")), "head " + bytes.substr(from, n));
  }
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  EXPECT_EQ(FileSystem().CopyRange(in.get(), 26, 1000, p[1]), 0);
  std::string piped(2000, '\0');
  // Exactly 1,000 bytes arrive, even though 2,000 were asked for.
  EXPECT_EQ(::read(p[0], piped.data(), piped.size()), 1000);
  EXPECT_EQ(piped.substr(0, 1000), bytes.substr(26, 1000));
  ::close(p[0]);
  ::close(p[1]);

  TFileHandle out;
  ASSERT_EQ(out.Open(dir.Path("short"), ofWrite | ofCreate), 0);
  // The range starts 10 bytes before the end and asks for 20, so the source runs out and the copy
  // reports EIO.
  EXPECT_EQ(FileSystem().CopyRange(in.get(), static_cast<Int64>(bytes.size()) - 10, 20, out.get()), EIO);
  TFaultyFileSystem faulty;
  faulty.Fail("PRead", EIO);
  EXPECT_EQ(FileSystem().CopyRange(in.get(), 0, 10, out.get()), EIO);
  faulty.Clear();
  faulty.Fail("Write", ENOSPC);
  EXPECT_EQ(FileSystem().CopyRange(in.get(), 0, 10, out.get()), ENOSPC);
}

// The limit includes its own value: a 10-byte file reads with max 10 but fails with EFBIG at 9. On
// any failure the output string is left as it was.
TEST(FileSystemLoops, ReadWholeFile) {
  ScratchDir dir;
  WriteFile(dir.Path("f"), "0123456789");
  std::string out = "untouched";
  const struct {
    std::string path;
    Int64 max;
    int err;
    std::string out;
  } cases[] = {
      {dir.Path("f"), 10, 0, "0123456789"},    {dir.Path("f"), 9, EFBIG, "untouched"},
      {dir.path(), 100, EISDIR, "untouched"},  {dir.Path("none"), 100, ENOENT, "untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    out = "untouched";
    EXPECT_EQ(FileSystem().ReadWholeFile(c.path, out, c.max), c.err);
    EXPECT_EQ(out, c.out);
  }
  // A file that says it is empty is read to its end.
  EXPECT_EQ(FileSystem().ReadWholeFile("/proc/self/stat", out, 1 << 20), 0);
  EXPECT_FALSE(out.empty());
  // The limit still applies to a file whose reported size is zero.
  EXPECT_EQ(FileSystem().ReadWholeFile("/proc/self/stat", out, 3), EFBIG);
}

// MakeFolder on an existing folder gives EEXIST. The listing reports a link as a link without
// following it, and `kept` holds the folder open for the relative StatusAt calls below.
TEST(FileSystemNames, ListStatusLinksAndFolders) {
  ScratchDir dir;
  auto& f = FileSystem();
  EXPECT_EQ(f.MakeFolder(dir.Path("sub"), 0700), 0);
  EXPECT_EQ(f.MakeFolder(dir.Path("sub"), 0700), EEXIST);
  WriteFile(dir.Path("file"), "abc");
  fs::create_symlink("sub", dir.Path("link"));
  std::vector<TFolderItem> items;
  TFileHandle kept;
  ASSERT_EQ(f.ListFolder(dir.path(), items, &kept), 0);
  std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.name < b.name; });
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "file");
  EXPECT_EQ(items[0].kind, TFileKind::fkRegular);
  EXPECT_EQ(items[1].kind, TFileKind::fkLink);
  EXPECT_EQ(items[2].kind, TFileKind::fkFolder);
  TFileStat st;
  // The last argument follows the link, so the link reports as a folder. Status with false reports
  // the link itself.
  ASSERT_EQ(f.StatusAt(kept.get(), "link", st, true), 0);
  EXPECT_TRUE(st.IsFolder());
  ASSERT_EQ(f.StatusAt(kept.get(), "file", st, false), 0);
  EXPECT_EQ(st.size, 3);
  EXPECT_EQ(f.Status(dir.Path("link"), st, false), 0);
  EXPECT_TRUE(st.IsLink());
  std::string target;
  EXPECT_EQ(f.ReadLink(dir.Path("link"), target), 0);
  EXPECT_EQ(target, "sub");
  // A failed listing also leaves `items` empty.
  EXPECT_EQ(f.ListFolder(dir.Path("file"), items, nullptr), ENOTDIR);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(f.Rename(dir.Path("file"), dir.Path("sub/file")), 0);
  // RemoveFolder refuses a folder that still holds a file.
  EXPECT_EQ(f.RemoveFolder(dir.Path("sub")), ENOTEMPTY);
  EXPECT_EQ(f.Unlink(dir.Path("sub/file")), 0);
  EXPECT_EQ(f.RemoveFolder(dir.Path("sub")), 0);
  EXPECT_EQ(f.Status(dir.Path("sub"), st), ENOENT);
}

TEST(FileSystemNames, RefusesFlagsItDoesNotKnowAndTellsVolumeTypes) {
  ScratchDir dir;
  TFileHandle h;
  // System constants passed by mistake fail instead of meaning other flags.
  for (unsigned flags : {unsigned(O_CREAT | O_WRONLY), unsigned(O_RDONLY | O_CLOEXEC), unsigned(O_TRUNC),
                         unsigned(O_EXCL), unsigned(O_APPEND), unsigned(O_NOFOLLOW), unsigned(O_DIRECTORY),
                         unsigned(O_NONBLOCK), unsigned(O_TMPFILE), 0x3u}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(h.Open(dir.Path("f"), flags), EINVAL);
    EXPECT_FALSE(h.IsOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("f")));
  UInt64 type = 0;
  ASSERT_EQ(FileSystem().VolumeType("/proc/self", type), 0);
  EXPECT_EQ(type, 0x9FA0u);  // procfs
  EXPECT_EQ(FileSystem().VolumeType(dir.Path("none"), type), ENOENT);
}

// Opening a pipe nobody writes to returns at once; the descriptor then reads
// as any other.
TEST(FileSystemNames, OpenWithoutWaiting) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  TFileHandle h;
  // ofNoWait returns at once even though no writer has opened the pipe.
  ASSERT_EQ(h.Open(dir.Path("fifo"), ofRead | ofNoWait), 0);
  TFileStat st;
  ASSERT_EQ(FileSystem().FileStatus(h.get(), st), 0);
  EXPECT_FALSE(st.IsRegular());
  WriteFile(dir.Path("f"), "abc");
  ASSERT_EQ(h.Open(dir.Path("f"), ofRead | ofNoWait), 0);
  char buf[8];
  std::size_t got = 0;
  // Asking for 8 bytes from a 3-byte file returns the 3 with no error.
  EXPECT_EQ(FileSystem().ReadFull(h.get(), buf, sizeof buf, -1, got), 0);
  EXPECT_EQ(std::string(buf, got), "abc");
}

TEST(FileStreamOnFileSystem, OpenReadAndWriteFailures) {
  ScratchDir dir;
  // An empty name from UPath means the scratch folder itself.
  EXPECT_THROW(TFileStream(dir.UPath(""), fmOpenRead), EFOpenError);  // a folder
  EXPECT_THROW(TFileStream(dir.UPath("none"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.UPath("no/such"), fmCreate), EFCreateError);
  WriteFile(dir.Path("f"), std::string(100000, 'a'));
  TFaultyFileSystem faulty;
  {
    TFileStream s(dir.UPath("f"), fmOpenRead);
    faulty.Fail("PRead", EIO);
    char buf[16];
    // A failing read makes Read return 0 bytes instead of throwing.
    EXPECT_EQ(s.Read(buf, sizeof buf), 0);
  }
  faulty.Clear();
  {
    TFileStream s(dir.UPath("g"), fmCreate);
    faulty.Fail("Write", ENOSPC);
    const std::string big(1 << 20, 'b');
    // Write reports 0 bytes written. The small WriteBuffer that follows does not throw, and the
    // failure comes out as EWriteError from Flush.
    EXPECT_EQ(s.Write(big.data(), static_cast<Int64>(big.size())), 0);
    s.WriteBuffer("xy", 2);
    EXPECT_THROW(s.Flush(), EWriteError);
  }
}

}  // namespace
}  // namespace cv
