// Writes the seeds of the text, settings, list, stored-data and other
// harnesses with the project's own writers (the string list in each
// encoding, the ini class's UpdateFile, the typed and base lists' and the
// stream strings' stream forms, the folder lists, the results-file header
// and batch zip, the chosen-file record, the settings guard's undo log as a
// writer leaves it, the image lists' PNG strips); the older record layouts, which nothing writes any more,
// icon files, and the help map, mount table and mask inputs, whose writers
// are outside the project, are written as those writers do.  Run from the
// fuzz build:
//   build/fuzz/bin/make_fuzz_seeds fuzz
// Each seed starts with the option byte its harness reads, where it has one.
// The seeds come out the same byte for byte each time.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "files/ini_file_base.h"
#include "files/peruse_dir.h"
#include "lists/my_filestream.h"
#include "lists/typed/typed_lists.h"
#include "lists/typed/typed_lists_records.h"
#include "lists/typed/typed_lists_strings.h"
#include "lists/useful_classes_base.h"
#include "lists/zip/zip_archive.h"
#include "platform/classes.h"
#include "platform/coding.h"
#include "platform/image_list/image_list.h"
#include "platform/utf.h"
#include "settings_library/record_guard.h"
#include "settings_library/shared_region.h"
#include "stored/convert_old_record_types.h"
#include "stored/wdef.h"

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

// ---------------------------------------------------------------------------
// Base lists, stream strings, file lists, results-file headers, older
// records, icon files, comparison and clean-up texts, the settings guard.

// A list entry written as one counted string (as fuzz_list_readers reads
// the string lists).
class TStringEntry : public cv::TUsefulBaseListObject {
 public:
  explicit TStringEntry(std::u16string_view text = {}) : s(text) {}
  cv::string s;
  bool ReadFromStream(cv::TStream& st) override {
    s = cv::ReadAString(st);
    return true;
  }
  bool SaveToStream(cv::TStream& st) override { return cv::WriteAString(st, s); }
};

void Must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "make_fuzz_seeds: %s refused\n", what);
    std::exit(1);
  }
}

// UTF-16LE code units, as the harnesses that take raw text read them.
std::string Units(std::u16string_view s) {
  std::string out;
  cv::PutUtf16(out, s);
  return out;
}

// The byte image of a stored record type, zeroed before its fields are set.
template <class T>
std::string Image(const T& rec) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}
template <class T>
T Zeroed() {
  static_assert(std::is_trivially_copyable_v<T>);
  T rec;
  std::memset(static_cast<void*>(&rec), 0, sizeof rec);
  return rec;
}

// The older language record at the start of older settings: a language,
// code page 1252 and its name, a short string (length byte first).
std::string OldLanguageImage(std::uint32_t lcid, std::string_view name) {
  auto lang = Zeroed<cv::Tfixed_lang_details_rec_old>();
  lang.lcid = lcid;
  lang.win_codepage = 1252;
  lang.nome[0] = static_cast<cv::Byte>(name.size());  // names here are short
  std::memcpy(lang.nome + 1, name.data(), name.size());
  return Image(lang);
}

// A fixed-size record image filled field by field at the offsets its layout
// gives.
struct TImage {
  std::string b;
  explicit TImage(std::size_t n) : b(n, '\0') {}
  void U8(std::size_t at, std::uint8_t v) { b[at] = static_cast<char>(v); }
  void U16(std::size_t at, std::uint16_t v) { cv::EncodeFixed16(reinterpret_cast<std::uint8_t*>(&b[at]), v); }
  void U32(std::size_t at, std::uint32_t v) { cv::EncodeFixed32(reinterpret_cast<std::uint8_t*>(&b[at]), v); }
  void F32(std::size_t at, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(at, bits);
  }
  void F64(std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    cv::EncodeFixed64(reinterpret_cast<std::uint8_t*>(&b[at]), bits);
  }
  void Short(std::size_t at, std::string_view s) {  // length byte, 8-bit characters
    U8(at, static_cast<std::uint8_t>(s.size()));
    b.replace(at + 1, s.size(), s);
  }
  void Wide(std::size_t at, std::u16string_view s) { b.replace(at, 2 * s.size(), Units(s)); }
};

void ListReaders() {
  const char* folder = "lists_seeds/list_readers";
  {
    cv::TUsefulBaseListSorts l(cv::TUsefulBaseListObjectClass::Of<TStringEntry>());
    for (const char16_t* s : {u"alpha", u"", u"caf\u00e9 \u0416\u0443\u043a", u"\U0001F600 \u65e5\u672c"})
      l.Add(new TStringEntry(s));
    cv::TMemoryStream m;
    Must(l.SaveToStream(m), "string list");
    Put(folder, "strings", std::string(1, char(0x80)) + Bytes(m));
  }
  {
    cv::TUsefulBaseListSorts l(cv::TUsefulBaseListObjectClass::Of<TStringEntry>());
    l.sorted = true;
    cv::TMemoryStream m;
    Must(l.SaveToStream(m), "empty sorted list");
    Put(folder, "strings_empty_sorted", std::string(1, char(0x80)) + Bytes(m));
  }
  const struct {
    cv::TMultiLongintSize size;
    const char* name;
    std::vector<std::vector<cv::Integer>> rows;
  } tuples[] = {
      {cv::tml_1, "one_integer", {{7}, {-3}, {0x7FFFFFFF}}},
      {cv::tml_3, "three_integers", {{2, 1, 9}, {2, 1, 3}, {-1, 0, 0}, {2, 0, 5}}},
      {cv::tml_6, "six_integers", {{1, 2, 3, 4, 5, 6}, {-6, -5, -4, -3, -2, -1}}},
  };
  for (const auto& t : tuples) {
    cv::TMultiLongintList l(t.size);
    for (const auto& row : t.rows) l.AddOne(row);
    cv::TMemoryStream m;
    Must(l.SaveToStream(m), t.name);
    Put(folder, t.name, std::string(1, static_cast<char>(t.size)) + Bytes(m));
  }
}

// The reader fuzz_stream_strings applies at each step for order byte `order`
// (0 counted string, 1 wide and 2 8-bit counted pointer, 3 wide and 4 8-bit
// pointer string, 5 short string).
int StringReaderAt(std::uint8_t order, int step) {
  return ((order >> (step % 4 * 2)) & 3) ? (order + step) % 6 : 0;
}

void StreamStrings() {
  const std::u16string wide[] = {u"Stra\u00dfe", u"", u"\u0645\u0631\u062d\u0628\u0627", u"a\U0001F600b",
                                 u"line one\r\nline two"};
  const std::string narrow[] = {"plain", "", "caf\xE9", "tab\tand \"quote\"", "x"};
  for (std::uint8_t order : {std::uint8_t{0x00}, std::uint8_t{0x1B}, std::uint8_t{0x6D}, std::uint8_t{0xE4},
                             std::uint8_t{0xFF}}) {
    cv::TMemoryStream m;
    for (int step = 0; step < 5; ++step) {
      const std::u16string& w = wide[step];
      const std::string& n = narrow[step];
      switch (StringReaderAt(order, step)) {
        case 0: Must(cv::WriteAString(m, w), "WriteAString"); break;
        case 1: Must(cv::WriteUnknownLengthPointer(m, w.c_str(), true), "wide pointer"); break;
        case 2: Must(cv::WriteUnknownLengthPointer(m, n.c_str(), false), "8-bit pointer"); break;
        case 3: Must(cv::StreamWritePchar(m, w.c_str()), "StreamWritePchar"); break;
        case 4: Must(cv::StreamWritePAnsichar(m, n.c_str()), "StreamWritePAnsichar"); break;
        default: Must(cv::WriteShortString(m, n), "WriteShortString"); break;
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "order_%02x", order);
    Put("lists_seeds/stream_strings", name, std::string(1, static_cast<char>(order)) + Bytes(m));
  }
}

// The zip writer stamps the current time; the seeds carry a fixed one, so
// that they are made again byte for byte.  Sets the time and date of every
// entry of the central directory and of its local header.
void FixZipTimes(std::string& zip) {
  auto at = [&](std::size_t p) { return reinterpret_cast<std::uint8_t*>(&zip[p]); };
  const std::size_t eocd = zip.rfind(std::string("PK\5\6", 4));
  Must(eocd != std::string::npos && eocd + 22 <= zip.size(), "zip end record");
  const std::size_t entries = cv::DecodeFixed16(at(eocd + 10));
  std::size_t cd = cv::DecodeFixed32(at(eocd + 16));
  constexpr std::uint16_t kTime = (12 << 11) | (0 << 5), kDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
  for (std::size_t i = 0; i < entries; ++i) {
    Must(cd + 46 <= zip.size() && cv::DecodeFixed32(at(cd)) == 0x02014b50, "zip directory entry");
    cv::EncodeFixed16(at(cd + 12), kTime);
    cv::EncodeFixed16(at(cd + 14), kDate);
    const std::size_t local = cv::DecodeFixed32(at(cd + 42));
    Must(local + 30 <= zip.size() && cv::DecodeFixed32(at(local)) == 0x04034b50, "zip local header");
    cv::EncodeFixed16(at(local + 10), kTime);
    cv::EncodeFixed16(at(local + 12), kDate);
    cd += 46 + cv::DecodeFixed16(at(cd + 28)) + cv::DecodeFixed16(at(cd + 30)) + cv::DecodeFixed16(at(cd + 32));
  }
}

// A results file: the header the tools write, then a little content.
std::string ResultsFile(cv::tool_type tool, cv::TCorvaneList list, std::u16string_view content) {
  cv::TCheckSignature sig{};
  sig.screen_res = 96;
  sig.save_height = 768;
  sig.save_width = 1024;
  cv::TMemoryStream m;
  Must(cv::DiskSignatureISOKForToolAndList(sig, tool, list, m, cv::writing), "results header");
  Must(cv::WriteAString(m, content), "results content");
  return Bytes(m);
}

void HeaderRecognisers(const std::string& scratch) {
  const char* folder = "stored_seeds/headers";
  Put(folder, "word_list", ResultsFile(cv::tt_wordlist, cv::lt_word_list, u"the of and a to in"));
  Put(folder, "concordance", ResultsFile(cv::tt_kwic, cv::lt_concordance_list, u"the cat sat on the mat"));
  {
    // An earlier version of the keyword tool's file: the signature before
    // the current one.
    cv::TCheckSignature sig{};
    sig.signature = cv::CurrentSignature[cv::tt_keywords] - 1;
    cv::SetTypeOfData(sig, cv::CurrentListNames[cv::lt_keyword_list]);
    std::uint8_t bytes[cv::kCheckSignatureSize];
    cv::EncodeCheckSignature(sig, bytes);
    Put(folder, "older_keyword_list",
        std::string(reinterpret_cast<const char*>(bytes), sizeof bytes) + Units(u"keyword list body"));
  }
  {
    // The older generation's files began with the list name as a short
    // string in a 41-byte field.
    TImage old(41);
    old.Short(0, cv::OldListNames[cv::lt_concordance_list]);
    Put(folder, "old_generation", old.b + "old concordance body");
  }
  {
    const std::string path = scratch + "/batch.zip";
    cv::TZipArchiveWriter zip(cv::Utf8ToUtf16(path));
    zip.SetComment(cv::BatchZipComment(cv::lt_word_list));
    zip.AddMember(u"1.lst", ResultsFile(cv::tt_wordlist, cv::lt_word_list, u"first"));
    zip.AddMember(u"2.lst", ResultsFile(cv::tt_wordlist, cv::lt_word_list, u"second"));
    zip.Commit();
    std::string bytes = ReadAll(path);
    FixZipTimes(bytes);
    Put(folder, "batch_zip", bytes);
    std::remove(path.c_str());
  }
}

void FilesReaders() {
  const char* folder = "text_seeds/files_readers";
  auto folderful = [](const char16_t* dir, std::initializer_list<cv::TMySearchRec> recs, cv::Integer dirnum) {
    cv::TFolderful f(dir);
    for (const auto& r : recs) f.ListOfFiles()->AddRec(r);
    f.set_dirnum(dirnum);
    f.SetStarts(0);
    f.SetEnds(static_cast<cv::Integer>(recs.size()));
    f.fSetSort(cv::sr_sort_by_name);
    cv::TMemoryStream m;
    Must(f.SaveToStream(m), "folder");
    return Bytes(m);
  };
  const std::string texts =
      folderful(u"/home/u/corpus/", {{45000.5, 1234, 0x20, 0, u"a.txt"}, {45001.25, 99, 0x20, 0, u"Caf\u00e9.txt"},
                                     {44000.0, 70000, 0x20, 2, u"/home/u/corpus/b.zip/news/\u65e5.txt"}}, 1);
  Put(folder, "folder", texts);
  Put(folder, "two_folders", texts + folderful(u"/srv/texts/", {{40000.75, 0, 0x20, 0, u"empty.txt"}}, 2));
  Put(folder, "empty_folder", folderful(u"/tmp/", {}, 0));

  cv::TMyMemIniFile ini(u"");
  ini.WriteInteger(u"Files", u"c", 0x00FF80);
  ini.WriteBool(u"Files", u"b", false);
  cv::TStringList recent;
  recent.Add(u"/home/u/a.txt");
  recent.Add(u"/home/u/\u00e9t\u00e9.txt");
  ini.WriteMultiString(u"Recent", recent);
  ini.WriteString(u"Recent", u"b", u"True");
  cv::TStringList lines;
  ini.GetStrings(lines);
  cv::TMemoryStream m;
  lines.SaveToStream(m, cv::TTextEncoding::teUTF8NoBOM);
  Put(folder, "ini_utf8", Bytes(m));
  cv::TStringList text;
  text.SetText(u"A text file in UTF-16.\r\n\u0414\u0430, \u00e9t\u00e9.\r\n");
  cv::TMemoryStream t;
  text.SaveToStream(t, cv::TTextEncoding::teUTF16LE);
  Put(folder, "text_utf16", Bytes(t));
}

// Seeds of fuzz_old_records: the reader byte and the version byte the
// harness reads without CV_OLD_RECORD_READER, then the record.
void OldRecords() {
  const char* folder = "stored_seeds/old_records";
  enum Reader : char { chosen_file, extra_stats, lang_details, mutual_info, grid_headings, text_settings,
                       conc_settings, keywords };
  // Indices into the harness's versions {0, 3, 4, 5, 6, 7, 12, 18, 19, 20, -1}.
  constexpr char v0 = 0, v3 = 1, v5 = 3;
  auto put = [&](const char* name, Reader r, char version, const std::string& rec) {
    Put(folder, name, std::string{static_cast<char>(r), version} + rec);
  };
  {
    cv::TChosenFile_BaseRec rec;
    rec.FolderData = 2;
    rec.Zip_Num = 1;
    rec.Date = 45000.5;
    rec.Size = 123456789012;
    rec.Words = 2048;
    rec.Wanted = cv::cf_wanted;
    rec.KindOfFile = 1;
    rec.version = 3;
    rec.TextualDateAndTime = 2460000.5;
    rec.hits = 17;
    cv::TMemoryStream m;
    Must(cv::TChosenFileRecToStream(m, rec), "chosen file");
    put("chosen_file", chosen_file, v0, Bytes(m));
  }
  {
    // The 49-byte form before it: FolderData 0, Zip_Num (16-bit) 4, Date 6,
    // Size (32-bit) 14, Words 18, encrypted 22, Wanted 23, KindOfFile 24.
    TImage old(cv::kChosenFileOldStoredSize);
    old.U32(0, 4);
    old.U16(4, 0);
    old.F64(6, 36000.25);
    old.U32(14, 5000);
    old.U32(18, 812);
    old.U8(23, cv::cf_unwanted);
    old.U8(24, 2);
    put("chosen_file_old", chosen_file, v0, old.b);
  }
  {
    TImage extra(40);  // total_bytes (64-bit) 0, zips_added 8, version 12
    cv::EncodeFixed64(reinterpret_cast<std::uint8_t*>(&extra.b[0]), 1ull << 33);
    extra.U32(8, 3);
    extra.U32(12, 2);
    put("extra_stats", extra_stats, v0, extra.b);
  }
  {
    auto old = Zeroed<cv::Tfixed_lang_details_rec_old>();
    old.allow_middles_at_right = 1;
    old.lcid = 0x0416;
    old.old_win_font.charset_old = 0;
    old.old_win_font.fontsize_old = 10;
    std::memcpy(old.old_win_font.fontname_old, "\x05" "Arial", 6);
    old.win_codepage = 1252;
    old.dos_codepage = 850;
    std::memcpy(old.old_allowable_middle_letters, "'- ", 3);
    std::memcpy(old.nome, "\x0aPortugu\xEAs", 11);
    put("lang_details_old", lang_details, v0, Image(old));
  }
  {
    auto first = Zeroed<cv::Tfixed_lang_details_rec32old>();
    first.is_32_version = 1;
    first.lcid = 0x0419;
    first.old_win_font.fontsize_old = 12;
    std::memcpy(first.old_win_font.fontname_old, "\x0d" "Times New Rom", 14);
    first.win_codepage = 1251;
    first.allowable_middle_letters[0] = u'\'';
    first.allowable_middle_letters[1] = u'-';
    std::u16string_view name = u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439";
    std::copy(name.begin(), name.end(), first.nome);
    put("lang_details_first32", lang_details, v5, Image(first));
  }
  {
    cv::TMutual_info_settings32 now = Zeroed<cv::TMutual_info_settings32>();
    now.stop_at = 2;
    now.omit_numbers = 1;
    now.two_way = 1;
    now.MI_span = 5;
    now.MI_min_freq = 3;
    now.MI_max_percent = 12.5f;
    now.minima[cv::MI_MI] = 3.0f;
    cv::TMutual_info_settings_old old = Zeroed<cv::TMutual_info_settings_old>();
    const cv::TMutual_info_settings_old converted = cv::TMutual_info_settingsOldFrom32(now);
    // Field by field, so that the padding stays zero.
    old.stop_at = converted.stop_at;
    old.omit_left_right_matches = converted.omit_left_right_matches;
    old.omit_numbers = converted.omit_numbers;
    old.show_pairs_twice = converted.show_pairs_twice;
    old.recompute_total_tokens = converted.recompute_total_tokens;
    old.two_way = converted.two_way;
    old.span = converted.span;
    old.min_freq = converted.min_freq;
    old.min_mutual_info = converted.min_mutual_info;
    old.max_percent = converted.max_percent;
    put("mutual_info_old", mutual_info, v0, Image(old));
  }
  {
    // The 60-byte heading (the 40-byte one and five column Integers).
    TImage h(60);
    h.U8(0, 1);
    h.U8(2, 1);
    h.F32(3, 0.5f);
    h.U8(7, 2);
    h.U32(8, 0x000000FF);
    h.U32(12, 0x00FFFFFF);
    h.U8(18, 1);
    h.U8(19, 1);
    h.U16(20, 3);
    h.U16(22, 80);
    h.U8(31, 2);
    h.U32(32, 1200);
    h.U32(36, 77);
    for (int i = 0; i < 5; ++i) h.U32(40 + 4 * i, i * 10);
    put("grid_heading", grid_headings, v3, h.b);
  }
  {
    // The pre-32-bit text settings: the old language record, then tags and
    // markers at their places.
    TImage t(cv::kTextSettingsOldSize);
    const std::string lang = OldLanguageImage(0x0409, "English");
    t.b.replace(0, lang.size(), lang);
    t.U8(632, 1);
    t.U8(635, 1);
    t.U8(637, 1);
    t.Wide(638, u"<>[]");
    t.Wide(662 + 204, u"auto");  // the second standard marker
    put("text_settings_old", text_settings, v0, t.b);
  }
  {
    // The 1368-byte concordance settings (saved_concrec_version_number below
    // 3): search word, context word, counts, horizons, options.
    TImage c(cv::kConcSettingsOldSize);
    c.Wide(0, u"cat*");
    c.Wide(486, u"dog");
    c.U32(648, 100);
    c.U32(652, 42);
    c.U32(656, 42);
    c.U32(660, 90000);
    c.U16(1296, 5);
    c.U16(1298, 5);
    c.U16(1300, 25);
    c.U16(1302, 25);
    c.U8(1326, 1);
    c.U8(1328, 1);
    c.U16(1332, 1000);
    c.U16(1334, 2);
    c.U8(1355, 2);
    put("conc_settings_old", conc_settings, v0, c.b);
  }
  {
    // Version 4 keyword settings (1212 bytes).
    TImage k(cv::kKeywordSettingsV4Size);
    const std::string lang = OldLanguageImage(0x0407, "Deutsch");
    k.b.replace(0, lang.size(), lang);
    k.F32(632, 6.63f);
    k.U16(636, 3);
    k.U32(640, 500);
    k.U32(644, 120000);
    k.Short(652, "C:\\texts\\Sch\xF6ne.txt");
    k.Short(908, "C:\\wordlists\\bnc.lst");
    k.U8(1171, 1);
    k.U32(1176, 5);
    k.U32(1184, 4);
    put("keywords_v4", keywords, v0, k.b);
  }
}

// Icon files as the icon tools write them: the header, the entry table, and
// the images after it (a 16x16 bitmap and a 32x32 PNG whose table entry
// leaves the bit count 0).
struct TIconEntry {
  std::uint8_t w, h, colours, reserved;
  std::uint16_t planes, bitcount;
};
constexpr std::size_t kIconHeaderSize = 6, kIconDirEntrySize = 16;

void IconDirectories() {
  const char* folder = "controls_seeds/icon_directory";
  auto icon = [](std::uint16_t type, const std::vector<std::pair<TIconEntry, std::string>>& images) {
    std::string out;
    cv::PutFixed16(out, 0);
    cv::PutFixed16(out, type);
    cv::PutFixed16(out, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(kIconHeaderSize + kIconDirEntrySize * images.size());
    for (const auto& [e, data] : images) {
      cv::PutFixed8(out, e.w);
      cv::PutFixed8(out, e.h);
      cv::PutFixed8(out, e.colours);
      cv::PutFixed8(out, e.reserved);
      cv::PutFixed16(out, e.planes);
      cv::PutFixed16(out, e.bitcount);
      cv::PutFixed32(out, static_cast<std::uint32_t>(data.size()));
      cv::PutFixed32(out, offset);
      offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& image : images) out += image.second;
    return out;
  };
  // BITMAPINFOHEADER of a 16x16 32-bit icon image (height doubled for the
  // mask), then the pixels and the mask, left out here but for one row.
  std::string bmp;
  for (std::uint32_t v : {40u, 16u, 32u}) cv::PutFixed32(bmp, v);
  cv::PutFixed16(bmp, 1);
  cv::PutFixed16(bmp, 32);
  for (int i = 0; i < 6; ++i) cv::PutFixed32(bmp, 0);
  bmp.append(16 * 4, '\x80');
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0", 29);
  const TIconEntry e16{16, 16, 0, 0, 1, 32};
  const TIconEntry e32{32, 32, 0, 0, 1, 0};
  const TIconEntry e256{0, 0, 0, 0, 1, 32};
  Put(folder, "two_images", icon(1, {{e16, bmp}, {e32, png}}));
  Put(folder, "one_image", icon(1, {{e256, png}}));
  std::string cut = icon(1, {{e16, bmp}, {e32, png}, {e256, png}});
  cut.resize(kIconHeaderSize + kIconDirEntrySize + 7);  // ends inside the table
  Put(folder, "cut_table", cut);
  Put(folder, "cursor", icon(2, {{e16, bmp}}));
}

// PNG strips as image lists write them: lists of the two sizes the harness
// reads at (1 and 16 pixels square), of one image and of three, with opaque,
// clear and half-clear pixels.
void ImageLists() {
  const char* folder = "controls_seeds/image_list";
  auto strip = [](cv::Integer side, int images) {
    cv::TImageList list(nullptr, side, side);
    for (int i = 0; i < images; ++i) {
      cv::TBitmap b;
      b.SetSize(side, side);
      for (std::size_t k = 0; k < b.Pixels.size(); ++k)
        b.Pixels[k] = (k + static_cast<std::size_t>(i)) % 3 == 0   ? 0x00000000u
                      : (k + static_cast<std::size_t>(i)) % 3 == 1 ? 0xFF336699u
                                                                    : 0x80FFCC00u;
      list.Add(b);
    }
    std::string out;
    if (!list.SaveToPngStripBytes(out)) {
      std::fprintf(stderr, "cannot write an image strip\n");
      std::exit(1);
    }
    return out;
  };
  Put(folder, "one_1px", strip(1, 1));
  Put(folder, "three_16px", strip(16, 3));
}

// Pairs of words compared under a locale and flags (indices into the
// harness's tables); the harness splits the text where its first code unit
// says, so the first word starts with the first opening character that
// makes the split fall between the two words.
void WordSort() {
  const struct {
    const char* name;
    std::uint8_t lcid, flags;
    std::u16string a, b;
  } pairs[] = {
      {"english_hyphen", 0, 0, u"co-op", u"coop"},
      {"english_case", 0, 1, u"Apple", u"apple"},
      {"german_sharp_s", 1, 0, u"Stra\u00dfe", u"Strasse"},
      {"german_accents", 1, 2, u"M\u00fcller", u"Muller"},
      {"turkish_dotless_i", 2, 1, u"\u0131s\u0131k", u"ISIK"},
      {"japanese_kana", 3, 4, u"\u30ab\u30bf\u30ab\u30ca", u"\u304b\u305f\u304b\u306a"},
      {"czech_ch", 4, 0, u"chleba", u"hrad"},
      {"digits_as_numbers", 0, 6, u"file10.txt", u"file9.txt"},
  };
  const std::u16string openers = u"\"'([{\u00ab\u00bf\u00a1\u201c\u2018<*#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const auto& p : pairs) {
    const std::size_t total = p.a.size() + 1 + p.b.size();
    std::u16string text;
    for (char16_t c : openers)
      if (c % (total + 1) == p.a.size() + 1) {
        text = c + p.a + p.b;
        break;
      }
    Must(!text.empty(), p.name);
    Put("text_seeds/word_sort", p.name, std::string{static_cast<char>(p.lcid), static_cast<char>(p.flags)} + Units(text));
  }
}

// Texts for the clean-up routines: the first byte is the count they take
// (cut lengths, chunk sizes, line-end modes), then UTF-16LE text.
void TextCleanup() {
  const struct {
    const char* name;
    std::uint8_t n;
    std::u16string text;
  } texts[] = {
      {"english_spaces", 12, u"  The  cat ,  sat on  the mat .\r\n\r\n\r\nIt  was   &happy && fed ! "},
      {"french_punctuation", 5, u"Bonjour , \u00e7a va ? Oui ; tr\u00e8s bien !\n\n\nMerci."},
      {"russian_lines", 3, u"\u041f\u0440\u0438\u0432\u0435\u0442,\r\n\r\n\u043c\u0438\u0440 !\r\r\n\t\u0434\u0430"},
      {"arabic", 7, u"\u0645\u0631\u062d\u0628\u0627  \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u061f"},
      {"cjk_and_emoji", 4, u"\u65e5\u672c\u8a9e\u3001\U0001F600\U0001F600\u3002 \U00020BB7\u91ce\u5bb6"},
      {"file_name", 20, u"Report: \"Q1/Q2\" <draft>?*|.txt"},
  };
  for (const auto& t : texts)
    Put("text_seeds/text_cleanup", t.name, std::string(1, static_cast<char>(t.n)) + Units(t.text));
}

// The settings guard's companion as a writer killed half way through a
// write leaves it: its sequence number and undo-log length (8 bytes), then
// the log.  The record has the harness's size.
void RecordGuard() {
  constexpr std::size_t kRecord = 3 * 4096 - 8;
  const std::string name = "cv-seeds-guard-" + std::to_string(::getpid());
  cv::TMemoryMapFile map(name, kRecord, cv::RecordGuardAreaSize(kRecord), cv::PrepareRecordGuardArea);
  Must(map.IsOpen(), "settings region");
  auto* rec = static_cast<unsigned char*>(map.Base());
  auto* area = static_cast<unsigned char*>(map.CompanionBase());
  cv::UseRecordGuard(rec, kRecord, &map);
  auto capture = [&](const char* seed) {
    std::uint32_t used;
    std::memcpy(&used, area + 4, 4);
    Put("settings_seeds/record_guard", seed,
        std::string(reinterpret_cast<const char*>(area), 8) + std::string(reinterpret_cast<const char*>(area) + 64, used));
  };
  std::memset(rec, 0xA5, kRecord);
  {
    cv::TRecordWrite w(rec + 16, 4);  // one Integer field
    std::memset(rec + 16, 1, 4);
    capture("one_field");
  }
  {
    cv::TRecordWrite w(rec + 100, 2);
    std::memset(rec + 100, 2, 2);
    w.Also(rec + 1000, 204);  // a font record
    std::memset(rec + 1000, 3, 204);
    {
      cv::TRecordWrite inner(rec + kRecord - 5, 5);  // the record's last bytes
      std::memset(rec + kRecord - 5, 4, 5);
    }
    capture("nested_fields");
  }
  {
    cv::TRecordWrite w(rec + 4096 - 3, 10);  // across a page boundary
    std::memset(rec + 4096 - 3, 5, 10);
    capture("across_pages");
  }
  cv::UseRecordGuard(nullptr, 0, nullptr);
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
  ListReaders();
  StreamStrings();
  HeaderRecognisers(scratch);
  FilesReaders();
  OldRecords();
  IconDirectories();
  ImageLists();
  WordSort();
  TextCleanup();
  RecordGuard();
  ::rmdir(scratch);
  return 0;
}
