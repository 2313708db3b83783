// Zip archives whose own names are not UTF-8: the reader and the writer name
// the file to the system by its bytes (SysPath), so an archive listed with
// such a name opens, and one written under it lands under exactly those
// bytes.  Python's zipfile, given the byte names, is the oracle on the other
// side.
#include <gtest/gtest.h>

#include <string>

#include "lists/zip/zip_archive.h"
#include "platform/sys_path.h"
#include "tests/test_support.h"

namespace cv {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::Shell;

// Byte names: a lone 0xFF, a cut sequence after a good one, a lone
// continuation byte, and plain UTF-8 for comparison.
const char* const kNames[] = {"\xFF.zip", "caf\xC3\xA9\xE2\x82.zip", "a\x80z.docx", "plain \xC3\xA9.zip"};

// A shell word holding any bytes but NUL.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TEST(ZipArchiveNames, ArchivesWhoseNamesAreNotUtf8OpenByTheirBytes) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  for (const char* raw : kNames) {
    const std::string path = dir.Path(raw);
    const string name = FromSysPath(path);
    ASSERT_EQ(SysPath(name), path);
    // Made by Python under the byte name, read by the reader.
    const std::string made = Shell("/usr/bin/python3 -c 'import os, sys, zipfile\n"
                                   "with open(os.fsencode(sys.argv[1]), \"wb\") as f, zipfile.ZipFile(f, \"w\") as z:\n"
                                   "    z.writestr(\"in/t.txt\", \"the cat sat\")\n"
                                   "print(\"ok\")' " +
                                       Quoted(path),
                                   true);
    ASSERT_EQ(made, "ok") << raw;
    {
      const TZipArchiveReader zip(name);
      ASSERT_EQ(zip.MemberCount(), 1) << raw;
      EXPECT_EQ(zip.MemberName(1), u"in/t.txt");
      std::string bytes;
      ASSERT_TRUE(zip.ReadMember(1, 1 << 10, bytes));
      EXPECT_EQ(bytes, "the cat sat");
    }
    // Written by the writer under the same name, read by Python from exactly
    // those bytes: the file is replaced, not made beside it.
    {
      TZipArchiveWriter w(name);
      w.AddMember(u"one.txt", "alpha beta");
      w.Commit();
    }
    EXPECT_EQ(Shell("/usr/bin/python3 -c 'import os, sys, zipfile\n"
                    "z = zipfile.ZipFile(open(os.fsencode(sys.argv[1]), \"rb\"))\n"
                    "print(z.namelist(), z.read(\"one.txt\").decode())' " +
                        Quoted(path),
                    true),
              "['one.txt'] alpha beta")
        << raw;
    EXPECT_FALSE(ReadFile(path).empty());
  }
  // Nothing else was made in the folder: one file per name.
  EXPECT_EQ(Shell("ls -A " + Quoted(dir.path()) + " | wc -l", true), std::to_string(std::size(kNames)));
  // A name whose escaped byte stands for a file that is not there is refused.
  EXPECT_THROW(TZipArchiveReader(FromSysPath(dir.Path("\xFE.zip"))), EZipError);
}

}  // namespace
}  // namespace cv
