/*
 * Tests the file-copy, whole-file write and whole-file read helpers in scratch folders.
 * TFaultyFileSystem is used to fail one named call at a time. One test checks that every failure
 * leaves the old target intact with no leftover file. Another covers keeping the source's mode,
 * refusing self-copies and folders, and writing through symlinks. The last covers size limits on
 * reads, failed reads, and the file-facts, same-file and write-time helpers.
 */
#include "files/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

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

// Returns the permission, set-id and sticky bits only, or 0 when stat fails.
unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Counts every entry, hidden ones included, because directory_iterator skips only . and ..
std::size_t EntriesIn(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// Whichever call fails, a copy or a whole-file write leaves the old target
// as it was, and no temporary behind.
TEST(FileOps, FailuresLeaveTheTargetAsItWas) {
  const struct {
    const char* call;
    int err;
    bool copy;
  } cases[] = {
      {"Open", EACCES, true},      {"Read", EIO, true},          {"MakeTemporary", ENOSPC, true},
      {"Write", ENOSPC, true},     {"Sync", EIO, true},          {"Rename", EXDEV, true},
      {"MakeTemporary", EROFS, false}, {"Write", EDQUOT, false}, {"ChangeMode", EPERM, false},
      {"Close", EIO, false},       {"Rename", EBUSY, false},
  };
  // Each case gets a fresh folder holding only source and target, so a third entry after the call
  // would be a leftover temporary file.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.copy ? " (copy)" : " (write)"));
    ScratchDir dir;
    WriteFile(dir.Path("source"), std::string(200000, 's'));
    WriteFile(dir.Path("target"), "old");
    {
      TFaultyFileSystem faulty;
      // With no count, Fail fails every call of that name while faulty lives. The scope closes
      // before the checks, so they run on the real file system.
      faulty.Fail(c.call, c.err);
      if (c.copy)
        EXPECT_FALSE(CopyAFile(dir.UPath("source"), dir.UPath("target")));
      else
        EXPECT_FALSE(WriteFileAtomically(dir.UPath("target"), "new"));
    }
    EXPECT_EQ(ReadFile(dir.Path("target")), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
  }
}

TEST(FileOps, CopiesKeepTheSourceModeAndWriteThroughLinks) {
  ScratchDir dir;
  WriteFile(dir.Path("source"), "abc");
  ::chmod(dir.Path("source").c_str(), 0751);
  ASSERT_TRUE(CopyAFile(dir.UPath("source"), dir.UPath("copy")));
  EXPECT_EQ(ReadFile(dir.Path("copy")), "abc");
  EXPECT_EQ(ModeOf(dir.Path("copy")), 0751u);
  // Both refusals must leave the source's contents untouched.
  EXPECT_FALSE(CopyAFile(dir.UPath("source"), dir.UPath("source")));  // onto itself
  EXPECT_FALSE(CopyAFile(dir.UPath(""), dir.UPath("x")));            // a folder
  EXPECT_EQ(ReadFile(dir.Path("source")), "abc");

  // A link stays a link; the file it names gets the content.
  WriteFile(dir.Path("real.ini"), "old");
  fs::create_symlink("real.ini", dir.Path("link.ini"));
  ASSERT_TRUE(WriteFileAtomically(dir.UPath("link.ini"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.ini")));
  EXPECT_EQ(ReadFile(dir.Path("real.ini")), "new");
  ASSERT_TRUE(CopyAFile(dir.UPath("source"), dir.UPath("link.ini")));
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.ini")));
  EXPECT_EQ(ReadFile(dir.Path("real.ini")), "abc");

  // A folder is never replaced.
  fs::create_directory(dir.Path("sub"));
  EXPECT_FALSE(WriteFileAtomically(dir.UPath("sub"), "x"));
  EXPECT_FALSE(CopyAFile(dir.UPath("source"), dir.UPath("sub")));
  EXPECT_TRUE(fs::is_directory(dir.Path("sub")));
}

TEST(FileOps, ReadWholeFileAndFacts) {
  ScratchDir dir;
  WriteFile(dir.Path("f"), "12345");
  std::string out;
  EXPECT_TRUE(ReadWholeFile(dir.UPath("f"), out));
  EXPECT_EQ(out, "12345");
  // A limit of 4, below the file's 5 bytes, makes the read fail.
  EXPECT_FALSE(ReadWholeFile(dir.UPath("f"), out, 4));
  EXPECT_FALSE(ReadWholeFile(dir.UPath(""), out));
  {
    TFaultyFileSystem faulty;
    faulty.Fail("Read", EIO);
    EXPECT_FALSE(ReadWholeFile(dir.UPath("f"), out));
  }
  // Failed reads leave out holding the last good result.
  EXPECT_EQ(out, "12345");
  fs::create_symlink("f", dir.Path("l"));
  EXPECT_TRUE(FileFacts(dir.UPath("l"), true).is_symlink);
  // Without the flag the link is followed, so the size is that of f, 5 bytes.
  EXPECT_EQ(FileFacts(dir.UPath("l")).size, 5);
  EXPECT_TRUE(IsSameFile(dir.UPath("l"), dir.UPath("f")));
  // Sets both seconds and nanoseconds, and only the seconds are read back.
  EXPECT_TRUE(SetFileWriteTime(dir.UPath("f"), 1000000000, 5));
  EXPECT_EQ(FileFacts(dir.UPath("f")).mtime_sec, 1000000000);
}

}  // namespace
}  // namespace cv
