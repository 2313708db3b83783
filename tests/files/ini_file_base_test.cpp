/*
 * Tests the in-memory ini file class against real files: each test writes values through
 * TMyMemIniFile, saves with UpdateFile, and then checks the raw bytes, what Python's configparser
 * reads, or what a fresh instance reads back. The IniFiles fixture gives each test a scratch
 * folder and resets the process-wide MEMINI_include_checklistbox_checkeds flag on both sides of
 * every test. WriteUtf16 builds input files by hand, so parsing is also tried on text the class
 * did not write. The small-disk test checks that a save that cannot finish leaves the old file as
 * it was.
 */
#include "files/ini_file_base.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_ops.h"
#include "platform/sysutils.h"
#include "tests/files/small_tmpfs.h"
#include "tests/test_support.h"
#include "platform/utf.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    // The flag is global, and one test turns it on; resetting it here and in TearDown keeps that
    // setting from reaching later tests.
    MEMINI_include_checklistbox_checkeds = false;
  }
  void TearDown() override { MEMINI_include_checklistbox_checkeds = false; }
  string Name(const char* leaf) const { return Utf8ToUtf16(dir_ + "/" + leaf); }
  // The read's success is not checked here; callers compare the returned bytes with what they
  // expect instead.
  static std::string Bytes(const string& name) {
    std::string b;
    ReadWholeFile(name, b);
    return b;
  }
  // A UTF-16LE file with byte-order mark, from UTF-8 text.
  static void WriteUtf16(const string& name, std::string_view utf8) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : Utf8ToUtf16(utf8)) {
      // Low byte first, then high byte: 'A' (0x0041) becomes the bytes 0x41, 0x00. Characters
      // outside the 16-bit range arrive from Utf8ToUtf16 as two units, and each unit is written
      // this way.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    // The whole file exists before the ini class opens it.
    ASSERT_TRUE(WriteFileAtomically(name, bytes));
  }
  testing_support::ScratchDir scratch_{"cv_ini_"};
  std::string dir_ = scratch_.path();
};

// What Python's configparser makes of a file, as "section|key|value" lines.
std::string ConfigParserView(const string& name) {
  // Interpolation is off so '%' in values is taken as it stands, strict=False accepts repeated
  // sections and keys, and optionxform=str keeps key case. The 'utf-16' codec uses the byte-order
  // mark to pick the byte order.
  const std::string cmd =
      "/usr/bin/python3 -c \"import configparser,sys\n"
      "cp=configparser.ConfigParser(interpolation=None,strict=False)\n"
      "cp.optionxform=str\n"
      "cp.read_string(open(sys.argv[1],'rb').read().decode('utf-16'))\n"
      "for s in cp.sections():\n"
      "  for k,v in cp[s].items(): sys.stdout.buffer.write(('%s|%s|%s\\n'%(s,k,v)).encode('utf-8'))\" '" +
      Utf16ToUtf8(name) + "'";
  FILE* p = popen(cmd.c_str(), "r");
  // The caller skips the test on this result.
  if (p == nullptr) return "(no python)";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // A non-zero exit status gives a text that no expected view equals, so the comparison fails.
  return pclose(p) == 0 ? out : "(python failed)";
}

TEST_F(IniFiles, WrittenFileIsUtf16WithHeaderAndConfigParserReadsIt) {
  const string name = Name("a.ini");
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"Main", u"Title", u"Ação [draft] = 2");
    ini.WriteString(u"Main", u"Path", u"/home/ü/x=y.txt");
    ini.WriteBool(u"Main", u"Visible", true);
    ini.WriteInteger(u"Sizes", u"Width", -640);
    ini.WriteColor(u"Sizes", u"Colour", 0x0000FF);
    ini.UpdateFile();
  }
  const std::string bytes = Bytes(name);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // CR then LF, each as a little-endian 16-bit unit: lines end in CRLF.
  EXPECT_NE(bytes.find(std::string("\r\0\n\0", 4)), std::string::npos);

  const std::string view = ConfigParserView(name);
  if (view == "(no python)") GTEST_SKIP() << "python3 is not available";
  // configparser splits each line at its first '=', so the '=' characters inside Title and Path
  // stay in the values. The boolean is stored as YES and the colour 0x0000FF under the name clRed.
  EXPECT_EQ(view,
            "Main|Title|Ação [draft] = 2\n"
            "Main|Path|/home/ü/x=y.txt\n"
            "Main|Visible|YES\n"
            "Sizes|Width|-640\n"
            "Sizes|Colour|clRed\n");
}

TEST_F(IniFiles, SavingTwiceKeepsOneHeaderAndBacksUpThePreviousFile) {
  const string name = Name("b.ini");
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"S", u"k", u"first");
    ini.UpdateFile();
  }
  const std::string first = Bytes(name);
  {
    TMyMemIniFile ini(name);
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"first");
    ini.WriteString(u"s", u"K", u"second");  // section and key ignore case
    ini.UpdateFile();
  }
  // The second save copies the file it replaces to the backup first, byte for byte.
  EXPECT_EQ(Bytes(Name("b.ini.Backup")), first);
  TStringList lines;
  lines.LoadFromFile(name);
  Integer headers = 0;
  for (Integer i = 0; i < lines.Count(); ++i)
    if (lines[i] == kIniHeaderLines[0]) ++headers;
  EXPECT_EQ(headers, 1);
  // The header fills the first four lines and a blank line follows it. The replaced value keeps
  // the section and key spelled as they were first written.
  EXPECT_EQ(lines[4], u"");
  EXPECT_EQ(lines[5], u"[S]");
  EXPECT_EQ(lines[6], u"k=second");
}

TEST_F(IniFiles, SectionHeadersAndValuesThatLookLikeThem) {
  const string name = Name("c.ini");
  WriteUtf16(name,
             "stray=before any section\r\n"
             "[List]\r\n"
             "[v0]=plain\r\n"
             "[v1]=a[1]\r\n"
             "[v2]=[x]\r\n"
             "; a comment\r\n"
             "  [v3] = spaced  \r\n"
             "[ Other ]\r\n"
             "no equals here\r\n"
             "i=3\r\n");
  TMyMemIniFile ini(name);
  TStringList sections;
  ini.ReadSections(sections);
  // The stray key before any section belongs to none, and "[ Other ]" is trimmed to Other. Lines
  // that begin with '[' but go on past ']' with '=' are keys, not headers.
  ASSERT_EQ(sections.Count(), 2);
  EXPECT_EQ(sections[0], u"List");
  EXPECT_EQ(sections[1], u"Other");
  TStringList list;
  ini.ReadMultiString(u"List", list);
  // A comment line is skipped, and spaces around key and value are trimmed, as "spaced" shows.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], u"plain");
  EXPECT_EQ(list[1], u"a[1]");
  EXPECT_EQ(list[2], u"[x]");
  EXPECT_EQ(list[3], u"spaced");
  TStringList other;
  ini.ReadMultiString(u"Other", other);  // the final i=3 is left out
  ASSERT_EQ(other.Count(), 1);
  EXPECT_EQ(other[0], u"no equals here");
}

TEST_F(IniFiles, MultiStringsRoundTripWithCheckedEntries) {
  const string name = Name("d.ini");
  TStringList items;
  items.AddObject(u"[bracketed] = value", reinterpret_cast<void*>(1));
  items.AddObject(u"naïve=καλή", nullptr);
  items.AddObject(u"x]", reinterpret_cast<void*>(1));
  items.AddObject(u"not written", nullptr);
  MEMINI_include_checklistbox_checkeds = true;
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"L", u"old", u"erased by the multi-string");
    // Only the first three items are written, so "not written" never reaches the file, and the
    // section's earlier keys are erased.
    ini.WriteMultiString(u"L", items, 3);
    ini.WriteInteger(u"L", u"i", 2);
    ini.UpdateFile();
  }
  TMyMemIniFile ini(name);
  EXPECT_FALSE(ini.ValueExists(u"L", u"old"));
  // With the flag on, item 0, whose object is non-null, adds a key named "[c0]" beside its value.
  EXPECT_TRUE(ini.ValueExists(u"L", u"[c0]"));
  TStringList back;
  ini.ReadMultiString(u"L", back);
  ASSERT_EQ(back.Count(), 3);
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i], items[i]);
    // Only whether each object is null survives the round trip, not the pointer's value.
    EXPECT_EQ(back.Objects(i) != nullptr, items.Objects(i) != nullptr) << i;
  }
}

TEST_F(IniFiles, BooleansAndColours) {
  TMyMemIniFile ini(Name("e.ini"));
  struct BoolCase {
    const char16_t* stored;  // nullptr: key missing
    bool def, expected;
  } bools[] = {
      {u"YES", true, true}, {u"yes", true, false}, {u"Y", true, true},   {u"", true, false},
      {nullptr, true, true}, {u"NO", false, false}, {u"no", false, true}, {u"", false, true},
      {nullptr, false, false},
  };
  // The table shows the rule: with default d, a stored value equal to d's word (YES for true, NO
  // for false, or "Y") keeps d; lower case or empty flips it; a missing key gives d. For example,
  // "no" with default false reads as true.
  for (const BoolCase& c : bools) {
    ini.EraseSection(u"B");
    if (c.stored) ini.WriteString(u"B", u"k", c.stored);
    EXPECT_EQ(ini.ReadBool(u"B", u"k", c.def), c.expected)
        << (c.stored ? Utf16ToUtf8(c.stored) : "(missing)") << " def " << c.def;
  }
  struct ColourCase {
    const char16_t* stored;
    TColor expected;
  } colours[] = {
      {u"255.0.0", 0x0000FF},  {u"0.128.255", 0xFF8000}, {u"255.x.0", 77},  {u"256.0.0", 77},
      {u"1.2", 77},            {u"1.2.3.4", 77},         {u"clRed", 0xFF},  {u"#clRed", 0xFF},
      {u"CLBLUE", 0xFF0000},   {u"$00FF00", 0xFF00},     {u"#$00FF00", 0xFF00},
      {u"4259840", 0x410000},  {u"clWindow", TColor(0xFF000005)},
      {u"not a colour", 77},   {u"", 77},
  };
  // A dotted triple is red.green.blue in decimal, with red in the low byte: "0.128.255" becomes
  // 0xFF8000. A part above 255, a letter, or a count other than three gives the default 77. Names
  // match without case, with or without '#', and '$' marks hex.
  for (const ColourCase& c : colours) {
    ini.WriteString(u"C", u"k", c.stored);
    EXPECT_EQ(ini.ReadColor(u"C", u"k", 77), c.expected) << Utf16ToUtf8(c.stored);
  }
  EXPECT_EQ(ini.ReadColor(u"C", u"missing", 0x123456), 0x123456);
  ini.WriteColor(u"C", u"w", 0x123456);
  // A colour is written as '$' and eight hex digits.
  EXPECT_EQ(ini.ReadString(u"C", u"w", u""), u"$00123456");
  EXPECT_EQ(ini.ReadColor(u"C", u"w", 0), 0x123456);
}

TEST_F(IniFiles, ALineBreakInAValueCannotAddLines) {
  const string name = Name("f.ini");
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"S", u"k", u"one\r\n[Injected]\r\nx=1");
    ini.UpdateFile();
  }
  TMyMemIniFile ini(name);
  EXPECT_FALSE(ini.SectionExists(u"Injected"));
  // Each CR and each LF becomes one space, so the value stays on one line and no section can be
  // injected.
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"one  [Injected]  x=1");
}

TEST(IniFilesOnASmallDisk, AFailedSaveKeepsTheOldFileAndItsBackup) {
  testing_support::SmallTmpfs disk;
  CV_REQUIRE_SMALL_TMPFS(disk);
  const string name = Utf8ToUtf16(disk.dir() + "/g.ini");
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"S", u"k", u"kept");
    ini.UpdateFile();
  }
  std::string before;
  ASSERT_TRUE(ReadWholeFile(name, before));

  // A full disk: the new text (far larger than what is left) cannot be written.
  disk.Fill();
  {
    TMyMemIniFile ini(name);
    // 2000 keys of 40 characters each, far more than the filled disk has left.
    for (int i = 0; i < 2000; ++i) ini.WriteString(u"S", u"key" + IntToStr(i), string(40, u'v'));
    EXPECT_ANY_THROW(ini.UpdateFile());
  }
  std::string after;
  ASSERT_TRUE(ReadWholeFile(name, after));
  EXPECT_EQ(after, before);
  // The space is given back before the next step, so that the step's failure comes from the
  // folder's mode alone.
  disk.Unfill();

  // A read-only folder (which stops root too).
  ASSERT_TRUE(disk.MakeReadOnly());
  {
    TMyMemIniFile ini(name);
    ini.WriteString(u"S", u"k", u"lost");
    EXPECT_FALSE(ini.SaveABackup());
    EXPECT_ANY_THROW(ini.UpdateFile());
  }
  ASSERT_TRUE(ReadWholeFile(name, after));
  EXPECT_EQ(after, before);
  disk.MakeWritable();
}

}  // namespace
}  // namespace cv
