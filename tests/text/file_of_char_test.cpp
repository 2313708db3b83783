/*
 * Checks the two text-file append helpers: AddToFileOfChar writes UTF-16 units after a byte-order
 * mark, and AnsiAppendToTextFile adds lines that end in CR LF. Each test makes its own ScratchDir.
 * A TFaultyFileSystem either makes one named call fail with a chosen errno or limits how many
 * bytes each write moves.
 */
#include "text/file_of_char.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/classes.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;
using testing_support::TFaultyFileSystem;

// A write or close that fails is reported, never taken for success.
// Names that are not UTF-8 are the system's own bytes.
TEST(FileOfChar, NamesThatAreNotUtf8AreTheSystemsBytes) {
  ScratchDir dir;
  const std::string raw = dir.Path("\xFF\xC3.txt");
  // The file does not exist yet, so the result is the FF FE mark followed by the little-endian
  // units of "ab", six bytes in all.
  AddToFileOfChar(FromSysPath(raw), u"ab");
  EXPECT_EQ(ReadFile(raw), std::string("\xFF\xFE" "a\0b\0", 6));
  // The file must exist and be empty before the ANSI append, which then writes one byte per
  // character and CR LF, with no mark.
  WriteFile(dir.Path("\x80.txt"), "");
  TStringList lines;
  lines.Add(u"x");
  AnsiAppendToTextFile(FromSysPath(dir.Path("\x80.txt")), lines);
  EXPECT_EQ(ReadFile(dir.Path("\x80.txt")), "x\r\n");
}

TEST(FileOfChar, FailuresRaise) {
  const struct {
    const char* call;
    int err;
  } cases[] = {{"Open", EACCES}, {"FileStatus", EIO}, {"Write", ENOSPC}, {"Close", EDQUOT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    ScratchDir dir;
    WriteFile(dir.Path("ansi.txt"), "top\r\n");
    TStringList lines;
    lines.Add(u"x");
    TFaultyFileSystem faulty;
    faulty.Fail(c.call, c.err);
    try {
      AddToFileOfChar(dir.UPath("uni.txt"), u"ab");
      ADD_FAILURE() << "no error";
    } catch (const EOSError& e) {
      EXPECT_EQ(e.code(), c.err);
    }
    // The ANSI append's failure is asserted only for Open, Write and Close.
    if (std::string(c.call) != "FileStatus") {
      EXPECT_THROW(AnsiAppendToTextFile(dir.UPath("ansi.txt"), lines), EOSError);
    }
  }
}

TEST(FileOfChar, AppendsAfterTheLastWholeUnit) {
  ScratchDir dir;
  // Five bytes: the mark, one whole unit 'a' and a dangling half unit. The append must write over
  // the half unit, which gives six bytes with 'c' in its place.
  WriteFile(dir.Path("odd.txt"), std::string("\xFF\xFE" "a\0b", 5));
  TFaultyFileSystem faulty;
  faulty.SetMaxTransfer(1);  // every write goes out a byte at a time
  // Each unit takes two one-byte writes here, so the expected content also shows that short writes
  // are carried on until every byte is out.
  AddToFileOfChar(dir.UPath("odd.txt"), u"c");
  EXPECT_EQ(ReadFile(dir.Path("odd.txt")), std::string("\xFF\xFE" "a\0c\0", 6));
}

}  // namespace
}  // namespace cv
