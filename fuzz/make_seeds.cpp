// Writes the seeds of the text, settings and typed-list harnesses with the
// project's own writers (the string list in each encoding, the ini class's
// UpdateFile, the typed lists' stream forms); the help map, mount table and
// mask inputs, whose writers are outside the project, are written as those
// writers do.  Run from the fuzz build:
//   build/fuzz/bin/make_fuzz_seeds fuzz
// Each seed starts with the option byte its harness reads, where it has one.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/ini_file_base.h"
#include "lists/typed/typed_lists.h"
#include "lists/typed/typed_lists_records.h"
#include "lists/typed/typed_lists_strings.h"
#include "platform/classes.h"
#include "platform/utf.h"

namespace {

std::string g_root;

void Put(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string dir = g_root + "/" + folder;
  for (std::size_t at = 0; at != std::string::npos;) {
    at = dir.find('/', at + 1);
    ::mkdir(dir.substr(0, at).c_str(), 0755);
  }
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
    std::exit(1);
  }
}

std::string Bytes(cv::TMemoryStream& m) { return std::string(m.Bytes()); }

std::string ReadAll(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

void TextFiles() {
  cv::TStringList l;
  l.SetText(u"The cat sat on the mat.\r\nCaf\u00e9 \u00fcber \u0418\u0432\u0430\u043d\n\u65e5\u672c \U0001F600\r\n\r\nlast");
  const struct {
    const char* name;
    cv::TTextEncoding enc;
    char pick;
  } forms[] = {{"utf16le", cv::TTextEncoding::teUTF16LE, 0},   {"utf16be", cv::TTextEncoding::teUTF16BE, 1},
               {"utf8", cv::TTextEncoding::teUTF8, 2},         {"utf8_nobom", cv::TTextEncoding::teUTF8NoBOM, 3},
               {"utf16le_convert", cv::TTextEncoding::teUTF16LE, char(0x80)}};
  for (const auto& f : forms) {
    cv::TMemoryStream m;
    l.SaveToStream(m, f.enc);
    Put("text_seeds/text_files", f.name, std::string(1, f.pick) + Bytes(m));
  }
  cv::TStringList ansi;
  ansi.SetText(u"plain ASCII text\r\nwith two lines\r\n");
  cv::TMemoryStream m;
  ansi.SaveToStream(m, cv::TTextEncoding::teAnsi);
  Put("text_seeds/text_files", "ansi_convert", std::string(1, char(0xC4)) + Bytes(m));
}

void IniFiles(const std::string& scratch) {
  const std::string path = scratch + "/seed.ini";
  {
    cv::TMyMemIniFile ini(cv::Utf8ToUtf16(path));
    ini.WriteString(u"General", u"Name", u"Caf\u00e9 corpus");
    ini.WriteInteger(u"General", u"Count", -42);
    ini.WriteFloat(u"General", u"Ratio", 2.5);
    ini.WriteBool(u"General", u"Shown", true);
    ini.WriteColor(u"Colours", u"Back", 0x0000FF);
    ini.WriteColor(u"Colours", u"Fore", 0x123456);
    cv::TStringList recent;
    recent.Add(u"/home/u/a.txt");
    recent.Add(u"/home/u/b c.txt");
    ini.WriteMultiString(u"Recent", recent);
    ini.UpdateFile();
  }
  Put("text_seeds/ini_file", "written_utf16", ReadAll(path));
  cv::TStringList lines;
  lines.LoadFromFile(cv::Utf8ToUtf16(path));
  cv::TMemoryStream m;
  lines.SaveToStream(m, cv::TTextEncoding::teUTF8);
  Put("text_seeds/ini_file", "written_utf8", Bytes(m));
  std::remove(path.c_str());
  std::remove((path + ".Backup").c_str());
}

template <class L>
void Stream(L& l, char pick, const char* name) {
  cv::TMemoryStream m;
  if (!l.SaveToStream(m)) std::exit(1);
  Put("typed_lists_seeds", name, std::string(1, pick) + Bytes(m));
}

void TypedLists() {
  cv::T2StringsAnd2IntegersList a;
  a.AddOne({3, -1, u"one", u"t\u00e9o"});
  Stream(a, 0, "strings_and_integers");
  cv::TStringColumnAndColourList b;
  b.AddOne({2, 0xFF00, u"column"});
  Stream(b, 1, "column_and_colour");
  cv::TWordFreqAndSourceNumList c;
  c.AddOne({u"word", 7, 2});
  c.AddOne({u"\u00e9t\u00e9", 1, 0});
  Stream(c, 2, "word_freq_source");
  cv::T3LongintAndSingleList d;
  d.AddOne({{1, 2, 3}, 0.25f});
  Stream(d, 3, "three_and_single");
  cv::TCVInt64List e;
  e.AddOne(-5);
  e.AddOne(int64_t{1} << 40);
  Stream(e, 4, "int64s");
  cv::TCardinalAndFreqList f;
  f.AddOne({65, 3});
  Stream(f, 5, "cardinal_and_freq");
  cv::T5LongintList g;
  g.AddOne({1, 2, 3, 4, 5});
  Stream(g, 6, "five_longints");
  cv::TCardinalList h;
  h.AddOne(7);
  h.AddOne(0xFFFFFFFFu);
  Stream(h, 8, "cardinals");
  cv::TIntegerAndSingleList i;
  i.AddOne({4, 1.5f});
  Stream(i, 9, "integer_and_single");
  cv::T2LongintAndSingleList j;
  j.AddOne({{8, 9}, -0.5f});
  Stream(j, 10, "two_and_single");
  cv::TIntegerAnd3CardinalsList k;
  k.AddOne({5, {1, 2, 3}});
  Stream(k, 11, "integer_and_three");
  cv::TMySaveStringList s(false);
  s.Add(u"first");
  s.Add(u"second \u00e9");
  cv::TMemoryStream m;
  if (!s.SaveToStream(m)) std::exit(1);
  Put("typed_lists_seeds", "save_string_list", std::string(1, 13) + Bytes(m));
  Put("typed_lists_seeds", "search_words_text", std::string(1, 12) + "cat*, *dog -> ==Mouse==\n; a comment\nbird\n");
  Put("typed_lists_seeds", "search_words_counts", std::string(1, char(12 + 14 * 9)) + "cat=3, dog=x\nfish= 12\n=5\n");
}

// The kernel's mountinfo lines (proc(5)), escapes and optional fields too.
void MountTables() {
  Put("text_seeds/mount_table", "mountinfo",
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
      "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
      "40 22 8:17 / /media/usb\\040stick rw,relatime shared:20 master:1 - vfat /dev/sdb1 rw,fmask=0022\n"
      "41 22 0:45 / /mnt/share rw,relatime - cifs //server/share rw,vers=3.0\n"
      "42 22 0:46 / /mnt/nfs rw - nfs4 server:/export rw\n");
  Put("text_seeds/mount_table", "short_lines", "1 2 3\n\n  \n5 6 0:1 / /x rw -\n7 8 0:1 / /y rw - t\n");
}

void HelpMaps() {
  const std::string n1234("\xD2\x04\0\0", 4);
  Put("text_seeds/help_map", "map_utf8", n1234 + "Topic_one = 1234\r\nTopic_two=42\nCaf\xC3\xA9_topic = 7\n");
  Put("text_seeds/help_map", "map_8bit", n1234 + "  Caf\xE9 topic = 1234  \rOther=99999999999\n=1234\n");
}

void Masks() {
  Put("text_seeds/mask_matcher", "ascii", std::string(1, 0) + "*.txt; *.htm;;a?c*.*|Report.TXT");
  Put("text_seeds/mask_matcher", "star_dot_star", std::string(1, 0) + "*.*|noextension");
  std::string wide(1, char(0x80));
  for (char16_t c : std::u16string(u"*.TXT;\u00c9*|\u00e9t\u00e9.txt")) {
    wide += static_cast<char>(c & 0xFF);
    wide += static_cast<char>(c >> 8);
  }
  Put("text_seeds/mask_matcher", "utf16", wide);
}

// The image TMyStreamMemList writes: its total, then each item's length and
// bytes.
void MemmapImages() {
  auto le32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  Put("text_seeds/memmap_list", "empty", le32(4));
  Put("text_seeds/memmap_list", "two_items", le32(4 + 4 + 3 + 4 + 5) + le32(3) + "one" + le32(5) + "three");
  Put("text_seeds/memmap_list", "slack_after", le32(4 + 4 + 2) + le32(2) + "ab" + "unused tail");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FUZZ_SOURCE_FOLDER\n");
    return 2;
  }
  g_root = argv[1];
  char scratch[] = "/tmp/cv_seeds_XXXXXX";
  if (!::mkdtemp(scratch)) return 1;
  TextFiles();
  IniFiles(scratch);
  TypedLists();
  MountTables();
  HelpMaps();
  Masks();
  MemmapImages();
  ::rmdir(scratch);
  return 0;
}
