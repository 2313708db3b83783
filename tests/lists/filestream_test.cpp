// Pointer and short strings in streams, checksums against od, the zip
// naming rules, and zip members against Info-ZIP's zip/unzip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "lists/my_filestream.h"
#include "lists/pointer_utils.h"
#include "lists/zip/zip_archive.h"
#include "lists/zip_utils.h"
#include "platform/coding.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "test_support.h"

namespace cv {
namespace {

using testing_support::Hex;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::Shell;
using testing_support::Unhex;
using testing_support::WriteFile;

// Writes each stream form of a pointer or short string, checks the exact bytes, then reads them
// back in the same order. Each write and its read must agree on the count width. The wide and
// 8-bit counted forms and StreamWritePchar put a four-byte little-endian count first.
// StreamWritePAnsichar puts a two-byte count, and WriteShortString a single length byte.
TEST(PointerStringTest, GoldenImagesAndRoundTrip) {
  TMemoryStream m;
  ASSERT_TRUE(WriteUnknownLengthPointer(m, nullptr, true));
  ASSERT_TRUE(WriteUnknownLengthPointer(m, u"ab", true));
  ASSERT_TRUE(WriteUnknownLengthPointer(m, "ab", false));
  ASSERT_TRUE(StreamWritePchar(m, u"\u00e9"));
  ASSERT_TRUE(StreamWritePAnsichar(m, "xyz"));
  ASSERT_TRUE(WriteShortString(m, "hi"));
  // Traced: the null pointer is the count 0; wide "ab" is the count 2 then the units 61 00 62 00;
  // 8-bit "ab" is the count 2 then 61 62; "xyz" is 03 00 then three bytes; "hi" is 02 then two
  // bytes.
  EXPECT_EQ(Hex(m.Bytes()),
            "00 00 00 00 "
            "02 00 00 00 61 00 62 00 "
            "02 00 00 00 61 62 "
            "01 00 00 00 e9 00 "
            "03 00 78 79 7a "
            "02 68 69");
  // The readers start at the current position, which the writes left at the end, so the stream is
  // rewound first.
  m.SetPosition(0);
  // The null pointer written first, with its count of 0, reads back as a pointer whose view is an
  // empty text.
  auto* empty = static_cast<char16_t*>(ReadUnknownLengthPointer(m, true));
  EXPECT_EQ(PcharView(empty), u"");
  DeletePChar(empty);
  auto* w = static_cast<char16_t*>(ReadUnknownLengthPointer(m, true));
  EXPECT_EQ(PcharView(w), u"ab");
  // The global counter is checked after the second read and before DeletePChar releases that text.
  EXPECT_EQ(temp_pointer_chars_allocated, 2);
  DeletePChar(w);
  auto* a = static_cast<char*>(ReadUnknownLengthPointer(m, false));
  EXPECT_EQ(PAnsicharView(a), "ab");
  DeletePAnsichar(a);
  char16_t* p = StreamReadPchar(m);
  EXPECT_EQ(PcharView(p), u"\u00e9");
  DeletePChar(p);
  char* q = StreamReadPAnsichar(m);
  EXPECT_EQ(PAnsicharView(q), "xyz");
  DeletePAnsichar(q);
  EXPECT_EQ(ReadShortString(m), "hi");
  // Nothing left over shows that every reader took exactly the bytes its writer produced.
  EXPECT_EQ(m.Remaining(), 0);
}

// Each writer returns false for a text whose count the matching reader would refuse, instead of
// writing a cut or wrapped count.
TEST(PointerStringTest, WritersRefuseWhatCannotBeReadBack) {
  TMemoryStream m;
  const std::string s256(256, 'x'), s65536(65536, 'y');
  const string w50001(50001, u'z');
  EXPECT_FALSE(WriteShortString(m, s256));
  EXPECT_FALSE(StreamWritePAnsichar(m, s65536.c_str()));
  EXPECT_FALSE(WriteUnknownLengthPointer(m, w50001.c_str(), true));
  EXPECT_FALSE(StreamWritePchar(m, w50001.c_str()));
  // Size 0 shows that a refused write leaves no partial count or bytes in the stream.
  EXPECT_EQ(m.Size(), 0);
  // 255 and 65535 are the largest lengths a one-byte and a two-byte count can hold, so these are
  // accepted.
  EXPECT_TRUE(WriteShortString(m, std::string(255, 'x')));
  EXPECT_TRUE(StreamWritePAnsichar(m, std::string(65535, 'y').c_str()));
}

// Each image goes through one of four readers and must raise EFileReadError with exactly the given
// message. The cases are a wide count of 50001 (51 c3 as little-endian), a count that reads as -1,
// and counts larger than the bytes that follow.
TEST(PointerStringTest, BadCountsRaiseTheFileReadError) {
  struct Case {
    const char* hex;
    int form;  // 0 wide counted, 1 8-bit counted, 2 StreamReadPchar, 3 StreamReadPAnsichar
    const char* message;
  } cases[] = {
      {"51 c3 00 00", 0, "file read error : ReadUnknownLengthPointer 50001"},
      {"ff ff ff ff", 1, "file read error : ReadUnknownLengthPointer -1"},
      {"02 00 00 00 61 00", 0, "file read error : ReadUnknownLengthPointer 2"},
      {"03 00 00 00 61 62", 1, "file read error : ReadUnknownLengthPointer 3"},
      {"ff ff ff 7f", 2, "file read error : StreamReadPchar"},
      {"ff ff ff ff", 2, "file read error : StreamReadPchar"},
      {"05 00 61 62", 3, "file read error : StreamReadPAnsichar"},
  };
  for (const auto& c : cases) {
    // The stream is built over the decoded bytes, so every case starts reading at its first count.
    TBytesStream m(Unhex(c.hex));
    try {
      void* p = c.form == 0   ? ReadUnknownLengthPointer(m, true)
                : c.form == 1 ? ReadUnknownLengthPointer(m, false)
                : c.form == 2 ? static_cast<void*>(StreamReadPchar(m))
                              : static_cast<void*>(StreamReadPAnsichar(m));
      // This is reached only when the reader returned instead of throwing, and the returned
      // pointer is shown in the failure.
      ADD_FAILURE() << c.hex << " read as " << p;
    } catch (const EFileReadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The length byte 5 is followed by only two bytes, and this short read raises EReadError rather
  // than the file read error.
  TBytesStream short_string(Unhex("05 61 62"));
  EXPECT_THROW(ReadShortString(short_string), EReadError);
}

// ---------------------------------------------------------------------------
// Checksums

std::uint32_t OdSum(const std::string& path, std::size_t size) {
  // od pads a last partial word with zeros, so only whole words are given it.
  const std::string out = Shell("head -c " + std::to_string(size / 4 * 4) + " " + path +
                                " | od -An -v -t u4 | awk '{for(i=1;i<=NF;i++)s=(s+$i)%4294967296} END{printf \"%.0f\", s}'");
  // awk reduces its running total modulo 4294967296 after each word and prints it without
  // decimals, so the value fits 32 bits before the cast.
  return static_cast<std::uint32_t>(std::stoull(out));
}

// Compares CheckSumOfAFile with a sum computed by od over the same file's whole 32-bit
// little-endian words.
TEST(ChecksumTest, AgreesWithOdOnFilesOfEverySize) {
  ScratchDir dir;
  // The fixed seed keeps the file contents the same from run to run.
  std::mt19937 rng(3);
  // The sizes cover an empty file, a file shorter than one word, tails of two and three bytes, an
  // exact multiple of four and a large file with a two-byte tail.
  for (std::size_t size : {0u, 3u, 6u, 7u, 4096u, (3u << 20) + 2u}) {
    std::string bytes(size, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    WriteFile(dir.Path("f"), bytes);
    EXPECT_EQ(static_cast<std::uint32_t>(CheckSumOfAFile(dir.UPath("f"))), OdSum(dir.Path("f"), size)) << size;
  }
  WriteFile(dir.Path("six"), Unhex("01 02 03 04 05 06"));
  // Only the whole word 01 02 03 04 counts, read little-endian as 0x04030201, and the trailing 05
  // 06 adds nothing.
  EXPECT_EQ(CheckSumOfAFile(dir.UPath("six")), 0x04030201);
  // A file that cannot be opened gives 0 rather than an exception.
  EXPECT_EQ(CheckSumOfAFile(dir.UPath("missing")), 0);
  WriteFile(dir.Path("six\xFF"), Unhex("01 02 03 04 05 06"));  // a name that is not UTF-8
  // FromSysPath carries the raw name bytes through, so the same file is found and gives the same
  // sum.
  EXPECT_EQ(CheckSumOfAFile(FromSysPath(dir.Path("six\xFF"))), 0x04030201);
  TMyCheckSumFileStream f(dir.UPath("six"), fmOpenRead);
  f.SetPosition(1);
  // GetChecksum needs the stream at position 0, and here it raises EReadError after one byte was
  // skipped.
  EXPECT_THROW(f.GetChecksum(), EReadError);
}

// ---------------------------------------------------------------------------
// Zip naming rules

TEST(ZipNamingTest, ExtensionsNumbersAndSplitPoints) {
  // Expected answers for each name: ".zip" in any case is a zip with no number (-1), and digits
  // after it give the number. Letters after it still make a zip but give -1. A ".zip" that only
  // names a folder within the path, or "zip" without a dot, is not a zip.
  struct Ext {
    const char16_t* name;
    bool zip;
    Integer number;
  } exts[] = {
      {u"a.zip", true, -1},    {u"A.ZIP", true, -1},  {u"x.zip7", true, 7},       {u"x.zip12", true, 12},
      {u"x.zipab", true, -1},  {u"x.zi", false, -1},  {u"c:\\d.zip\\f.txt", false, -1},
      {u"zip", false, -1},
  };
  for (const auto& e : exts) {
    EXPECT_EQ(IsAZipFile(e.name), e.zip) << Utf16ToUtf8(e.name);
    EXPECT_EQ(ZipFilePlusNumber(e.name), e.number) << Utf16ToUtf8(e.name);
  }
  // With an empty marker the name splits after ".zip" followed by either separator, and the case
  // of the name is kept. A marker such as ".cvz\\" splits there instead. A name with no archive in
  // it gives two empty parts.
  struct Split {
    const char16_t *name, *marker, *full, *within;
  } splits[] = {
      {u"c:\\a\\texts.zip\\one.txt", u"", u"c:\\a\\texts.zip", u"one.txt"},
      {u"d:\\t\\b.ZIP\\sub\\f.txt", u"", u"d:\\t\\b.ZIP", u"sub\\f.txt"},
      {u"/home/u/b.zip/sub/f.txt", u"", u"/home/u/b.zip", u"sub/f.txt"},
      {u"c:\\a\\b.cvz\\one.txt", u".cvz\\", u"c:\\a\\b.cvz", u"one.txt"},
      {u"c:\\a\\b.txt", u"", u"", u""},
  };
  for (const auto& s : splits) {
    EXPECT_EQ(ZipFileFullFileName(s.name, s.marker), s.full) << Utf16ToUtf8(s.name);
    EXPECT_EQ(ZipFileWantedFileNameWithin(s.name, s.marker), s.within) << Utf16ToUtf8(s.name);
  }
  EXPECT_TRUE(IsWithinAZipFile(u"c:\\x.zip\\a.txt", u""));
  // The marker passed in takes the place of ".zip" plus separator, so "|" after the archive name
  // is recognised.
  EXPECT_TRUE(IsWithinAZipFile(u"c:\\x.cvz|a.txt", u"|"));
  EXPECT_FALSE(IsWithinAZipFile(u"c:\\x.txt", u""));
  ScratchDir dir;  // a real file is never "within a zip", whatever its name
  std::filesystem::create_directory(dir.Path("real.zip"));
  WriteFile(dir.Path("real.zip/b.txt"), "x");
  // This path exists on disk, so the check answers false even though a folder in it ends in
  // ".zip".
  EXPECT_FALSE(IsWithinAZipFile(dir.UPath("real.zip/b.txt"), u""));
  // Rejected names: parent steps anywhere, absolute paths with either separator, a drive letter,
  // and the empty name.
  for (auto bad : {u"../x", u"a/../../x", u"/etc/passwd", u"\\x", u"c:\\x", u""})
    EXPECT_FALSE(IsSafeZipMemberName(bad)) << Utf16ToUtf8(bad);
  // Two dots inside a file name are not a parent step, so this name is accepted.
  EXPECT_TRUE(IsSafeZipMemberName(u"sub/a..b.txt"));
}

// ---------------------------------------------------------------------------
// Zip members, against Info-ZIP

class ZipMembersTest : public ::testing::Test {
 protected:
  // Builds the sources under src: a plain text file, a UTF-16 file with its little-endian
  // byte-order mark (ff fe), and a large file of 20000 lines holding an accented UTF-8 letter.
  // Info-ZIP then zips them into t.zip. Running zip from inside src keeps the stored names
  // relative, and -z takes the archive comment from standard input.
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path("src/sub"));
    WriteFile(dir_.Path("src/one.txt"), "plain text\nsecond line\n");
    std::string utf16("\xff\xfe");
    PutUtf16(utf16, u"wide \u03b1\u03b2 text");
    WriteFile(dir_.Path("src/sub/wide.txt"), utf16);
    std::string big;
    // The large member is well over the 1000-byte cap used later, so the cap refusal can be
    // checked.
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + " caf\xc3\xa9\n";
    WriteFile(dir_.Path("src/sub/big.txt"), big);
    Shell("cd " + dir_.Path("src") + " && echo 'my comment' | zip -q -r -z ../t.zip one.txt sub");
  }
  ScratchDir dir_;
};

// The reader's comment, its member names in order and the bytes of each member must match what
// zipinfo and unzip report for the same archive.
TEST_F(ZipMembersTest, NamesCommentAndBytesMatchInfoZip) {
  TZipArchiveReader zip(dir_.UPath("t.zip"));
  EXPECT_EQ(zip.Comment(), u"my comment");
  const std::string listing = Shell("zipinfo -1 " + dir_.Path("t.zip"));
  std::string mine;
  // Members are numbered from 1 to MemberCount, and each name is ended with a newline to match the
  // output of zipinfo -1.
  for (Integer n = 1; n <= zip.MemberCount(); ++n) mine += Utf16ToUtf8(zip.MemberName(n)) + "\n";
  EXPECT_EQ(mine, listing);
  for (Integer n = 1; n <= zip.MemberCount(); ++n) {
    const std::string name = Utf16ToUtf8(zip.MemberName(n));
    std::string bytes;
    // The cap of 1 << 30 is far above any member here, so every read must succeed.
    ASSERT_TRUE(zip.ReadMember(n, 1 << 30, bytes));
    EXPECT_EQ(bytes, Shell("unzip -p " + dir_.Path("t.zip") + " '" + name + "'")) << name;
  }
  // Numbers outside 1..MemberCount give an empty name rather than an exception.
  EXPECT_EQ(zip.MemberName(0), u"");
  EXPECT_EQ(zip.MemberName(zip.MemberCount() + 1), u"");
  std::string capped;
  // The lookup finds the member stored as sub/big.txt from a name written with a backslash.
  const Integer big = zip.IndexOfName(u"sub\\big.txt");
  ASSERT_GT(big, 0);
  EXPECT_FALSE(zip.ReadMember(big, 1000, capped));  // over the cap: refused, not cut
  // The refused read leaves the output empty rather than holding a partial member.
  EXPECT_TRUE(capped.empty());
}

// A member whose bytes do not match the checksum of its directory entry is
// damage, whether it is read whole or in blocks, stored or deflated.
TEST_F(ZipMembersTest, ChecksumMismatchIsDamage) {
  // "-0" makes zip store the member and "-9" makes it deflate the member, so both read paths are
  // checked.
  for (const char* level : {"-0", "-9"}) {
    const std::string archive = dir_.Path(std::string("crc") + level + ".zip");
    Shell("cd " + dir_.Path("src") + " && zip -q " + level + " " + archive + " one.txt");
    std::string bytes = ReadFile(archive);
    // The member's entry in the central directory is found by its signature bytes.
    const std::size_t entry = bytes.find("PK\x01\x02");
    ASSERT_NE(entry, std::string::npos);
    // XOR with 0x5A changes the stored value, so it cannot match the member's bytes.
    bytes[entry + 16] = static_cast<char>(bytes[entry + 16] ^ 0x5A);  // the entry's CRC-32
    WriteFile(archive, bytes);
    TZipArchiveReader zip(Utf8ToUtf16(archive));
    // The sentinel shows that a failed read leaves the caller's string as it was.
    std::string out = "untouched";
    EXPECT_THROW(zip.ReadMember(1, 1 << 20, out), EZipError) << level;
    EXPECT_EQ(out, "untouched") << level;
    // The block reader must raise the same error even though its callback accepts every block.
    EXPECT_THROW(zip.ReadMemberInBlocks(1, 1 << 20, [](std::string_view) { return true; }), EZipError) << level;
  }
}

// Reads members as text by "archive/member" path or by number. Either separator and a member name
// in another case both find the member. The UTF-16 member comes back without its byte-order mark.
// A ".." step or an absent member gives an empty text.
TEST_F(ZipMembersTest, MembersAsText) {
  const string zip = dir_.UPath("t.zip");
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip + u"/one.txt"), u"plain text\nsecond line\n");
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip + u"\\SUB\\wide.txt"), u"wide \u03b1\u03b2 text");
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip + u"/sub/../one.txt"), u"");
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip + u"/nothing.txt"), u"");
  TZipArchiveReader reader(zip);
  const Integer wide = reader.IndexOfName(u"sub/wide.txt");
  // Reading by number gives the same text as reading by path.
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip, wide), u"wide \u03b1\u03b2 text");
  // Member 0 is outside the numbering, so the text is empty.
  EXPECT_EQ(ContentsOfFileWithinZipFile(zip, 0), u"");
  // An archive that is absent or not a zip raises EZipError, unlike an absent member, which only
  // gives an empty text.
  EXPECT_THROW(ContentsOfFileWithinZipFile(dir_.UPath("missing.zip"), 1), EZipError);
  WriteFile(dir_.Path("fake.zip"), "not a zip at all");
  EXPECT_THROW(ContentsOfFileWithinZipFile(dir_.UPath("fake.zip"), 1), EZipError);
}

// OpenedAZipFileToTempDir writes the member as base/cvane7-<uid>/tempzip.txt and returns that
// path. An empty result means it refused.
TEST_F(ZipMembersTest, TempFileIsFreshPrivateAndNeverFollowsLinks) {
  const string zip = dir_.UPath("t.zip");
  const string base = dir_.UPath("tmp");
  std::filesystem::create_directory(dir_.Path("tmp"));
  TZipArchiveReader reader(zip);
  const Integer one = reader.IndexOfName(u"one.txt");
  const string path = OpenedAZipFileToTempDir(zip, one, base);
  ASSERT_FALSE(path.empty());
  // The folder name carries the user id, so each user gets a folder of their own.
  const std::string folder = dir_.Path("tmp/cvane7-" + std::to_string(::getuid()));
  EXPECT_EQ(Utf16ToUtf8(path), folder + "/tempzip.txt");
  // Under a base folder whose name is not UTF-8 too.
  std::filesystem::create_directory(dir_.Path("tmp\xFF"));
  const string odd = OpenedAZipFileToTempDir(zip, one, FromSysPath(dir_.Path("tmp\xFF")));
  // A base folder name that is not UTF-8 is carried through FromSysPath and SysPath, and the same
  // file name is used under it.
  EXPECT_EQ(SysPath(odd), dir_.Path("tmp\xFF/cvane7-" + std::to_string(::getuid())) + "/tempzip.txt");
  EXPECT_EQ(ReadFile(SysPath(odd)), ReadFile(folder + "/tempzip.txt"));
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  // lstat does not follow a link, so this checks the folder itself, which must allow only its
  // owner.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string want("\xff\xfe");
  PutUtf16(want, u"plain text\nsecond line\n");
  // The plain 8-bit member is written as a byte-order mark followed by its UTF-16 units.
  EXPECT_EQ(ReadFile(Utf16ToUtf8(path)), want);

  // A member that is not there: no path, and no stale text left behind.
  EXPECT_EQ(OpenedAZipFileToTempDir(zip, 99, base), u"");
  // The failed call deletes the file left by the earlier success.
  EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(path)));

  // A planted link is removed, not written through.
  WriteFile(dir_.Path("victim"), "precious");
  // A link is placed where the output file goes, pointing at a file outside the folder.
  ASSERT_EQ(::symlink(dir_.Path("victim").c_str(), (folder + "/tempzip.txt").c_str()), 0);
  ASSERT_FALSE(OpenedAZipFileToTempDir(zip, one, base).empty());
  EXPECT_EQ(ReadFile(dir_.Path("victim")), "precious");
  // The link is replaced by a regular file holding the member's text, and the file it pointed to
  // keeps its contents.
  EXPECT_EQ(ReadFile(folder + "/tempzip.txt"), want);

  // A folder that is a link, or open to others, is refused.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(dir_.Path("elsewhere"));
  // The whole folder is now a link to another directory, and the call must refuse it.
  ASSERT_EQ(::symlink(dir_.Path("elsewhere").c_str(), folder.c_str()), 0);
  EXPECT_EQ(OpenedAZipFileToTempDir(zip, one, base), u"");
  std::filesystem::remove(folder);
  ::mkdir(folder.c_str(), 0755);
  ::chmod(folder.c_str(), 0755);
  // mkdir's mode is reduced by the umask, so the chmod sets 0755 exactly; a folder that others can
  // read and enter is refused.
  EXPECT_EQ(OpenedAZipFileToTempDir(zip, one, base), u"");
}

// The archive is written with TZipArchiveWriter and checked with Info-ZIP's unzip for its comment,
// its members and their sizes.
TEST(ZipWriterTest, WrittenArchivesReadBackWithUnzip) {
  ScratchDir dir;
  {
    TZipArchiveWriter w(dir.UPath("b.zip"));
    w.SetComment(u"CVane Batch file .cnc");
    w.AddMember(u"first.cnc", "one");
    // The backslash name is read back by unzip as sub/second.cnc.
    w.AddMember(u"sub\\second.cnc", std::string(100000, 'z'));
    // A member name with a parent step raises EZipError, and the writer can still commit the
    // members already added.
    EXPECT_THROW(w.AddMember(u"../evil", "x"), EZipError);
    w.Commit();
  }
  // unzip -z prints the archive comment as its last line.
  EXPECT_EQ(Shell("unzip -z " + dir.Path("b.zip") + " | tail -1"), "CVane Batch file .cnc\n");
  EXPECT_EQ(Shell("unzip -p " + dir.Path("b.zip") + " first.cnc"), "one");
  EXPECT_EQ(Shell("unzip -p " + dir.Path("b.zip") + " sub/second.cnc | wc -c"), "100000\n");
  {
    // The writer is destroyed without Commit, and the archive file must not exist afterwards.
    TZipArchiveWriter abandoned(dir.UPath("never.zip"));
    abandoned.AddMember(u"x", "y");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("never.zip")));
}

}  // namespace
}  // namespace cv
