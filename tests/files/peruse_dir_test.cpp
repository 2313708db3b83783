/*
 * Tests the directory walk: a TPeruseDir holds the masks and switches, ProcessAllSubDirectories
 * reports each folder found through OnFoundDir, and each folder's files are then gathered by
 * TFolderful::FillList or HandleAllFilesIn into a TMySearchRecList. Results are checked against
 * find and zipinfo, and against scratch trees with links, a pipe, hidden files, archives, names
 * that are not UTF-8, and TFaultyFileSystem failing the per-file status call. Further tests cover
 * the sort orders, Find, saving and reloading folder lists, stopping a walk, and renames that must
 * not replace an existing file.
 */
#include "files/peruse_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "lists/zip/zip_archive.h"
#include "platform/utf.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using testing_support::Shell;

// Splits text at '\n' into a set: empty lines are dropped, repeated lines merged, and a last line
// with no newline still counts; "a\n\nb" gives {a, b}.
std::set<std::string> LinesOf(const std::string& text) {
  std::set<std::string> s;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    if (nl > at) s.insert(text.substr(at, nl - at));
    at = nl + 1;
  }
  return s;
}

// Every accepted file below root (the root included), as the tools collect
// them: each reported folder listed in turn.
std::set<std::string> Walk(TPeruseDir& w, const std::string& root, std::vector<std::string>* order = nullptr) {
  // The root is listed first; the callback appends each further folder as the walk reports it, and
  // the folders are then listed one by one, so files come out folder by folder in each list's own
  // order.
  std::vector<string> folders{Utf8ToUtf16(root)};
  w.OnFoundDir = [&](const string& d) { folders.push_back(d); };
  w.ProcessAllSubDirectories(Utf8ToUtf16(root));
  std::set<std::string> found;
  for (const string& f : folders) {
    TFolderful folder(f);
    folder.FillList(w);
    for (Integer i = 0; i < folder.Count(); ++i) {
      found.insert(Utf16ToUtf8(folder.fGetAFullname(i)));
      if (order) order->push_back(Utf16ToUtf8(folder.fGetAShortName(i)));
    }
  }
  return found;
}

class Walker : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  void Touch(const std::string& leaf, const std::string& text = "x") {
    fs::create_directories(fs::path(dir_ + "/" + leaf).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next step.
    std::ofstream(dir_ + "/" + leaf) << text;
  }
  testing_support::ScratchDir scratch_{"cv_walk_"};
  std::string dir_ = scratch_.path();
};

TEST(WalkerOnARealTree, FindsWhatFindFinds) {
  const std::string root = "/usr/share/doc";
  if (!fs::exists(root)) GTEST_SKIP() << root << " missing";
  TPeruseDir w(u"*.GZ;copyright", u"*", u"", u"", u"", false, false, false, false, false);
  const std::set<std::string> ours = Walk(w, root);
  // The find expression mirrors the walk: entries below the root whose names begin with '.' are
  // pruned, and regular files or links to regular files count if their names match either mask
  // without case.
  const std::set<std::string> theirs = LinesOf(Shell(
      "find " + root +
      " -mindepth 1 -name '.*' -prune -o \\( -type f -o \\( -type l -xtype f \\) \\) "
      "\\( -iname '*.gz' -o -iname copyright \\) -print"));
  // Without this, a nearly empty tree would make the comparison below pass trivially.
  EXPECT_GT(theirs.size(), 100u);
  EXPECT_EQ(ours, theirs);
}

TEST_F(Walker, OrderHiddenFilesAndExcludedFolders) {
  Touch("b.txt");
  Touch("A.htm");
  Touch("a.TXT");
  Touch(".hidden.txt");
  Touch("._mac.txt");
  Touch("old.bak.txt");
  Touch("x.bak");
  Touch("data/temp/t.txt");
  Touch("data/temp/deeper/u.txt");
  Touch("data/temporary/v.txt");
  Touch(".svn/w.txt");
  ASSERT_EQ(symlink("..", (dir_ + "/data/loop").c_str()), 0);  // would never end if followed
  ASSERT_EQ(symlink((dir_ + "/b.txt").c_str(), (dir_ + "/linked.txt").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ + "/pipe.txt").c_str(), 0600), 0);

  // The empty mask after the final ';' adds no files, as the expected order shows.
  TPeruseDir w(u"*.txt;*.htm;", u"*", u"", u"temp", u".bak", true, false, false, false, false);
  std::vector<std::string> order;
  TMySearchRecList top;
  EXPECT_TRUE(w.HandleAllFilesIn(Utf8ToUtf16(dir_), &top));
  for (Integer i = 0; i < top.Count(); ++i) order.push_back(Utf16ToUtf8(top.GetAMySearchRec(i).ShortName));
  // Masks in the order given, names by upper-cased name; "._" files, hidden
  // and special files are left out; the link to a file is a file.
  EXPECT_EQ(order, (std::vector<std::string>{"a.TXT", "b.txt", "linked.txt", "old.bak.txt", "A.htm"}));

  const std::set<std::string> all = Walk(w, dir_);
  EXPECT_EQ(all.count(dir_ + "/data/temporary/v.txt"), 1u);
  // "temp" excludes data/temp and everything under it but not data/temporary, so only a whole
  // folder name matches the exclusion.
  EXPECT_EQ(all.count(dir_ + "/data/temp/t.txt"), 0u);
  EXPECT_EQ(all.count(dir_ + "/data/temp/deeper/u.txt"), 0u);
  EXPECT_EQ(all.count(dir_ + "/.svn/w.txt"), 0u);
  // The loop link, the excluded temp and the hidden .svn are not counted.
  EXPECT_EQ(w.SubDirsFound(), 2);  // data, data/temporary

  TPeruseDir hidden(u"*.txt", u"*", u"", u"", u"", false, false, false, true, true);
  TMySearchRecList with;
  hidden.HandleAllFilesIn(Utf8ToUtf16(dir_), &with);
  // Seven: a.TXT, b.txt, linked.txt, old.bak.txt, .hidden.txt, ._mac.txt and pipe.txt, once the
  // last two switches are on; A.htm fails the one mask.
  EXPECT_EQ(with.Count(), 7);  // now also .hidden.txt, ._mac.txt and the pipe
}

TEST_F(Walker, ZipMembersAgreeWithZipinfoAndBadArchivesHideNothing) {
  if (Shell("command -v zip zipinfo python3").empty()) GTEST_SKIP() << "zip, zipinfo or python3 missing";
  Touch("src/a.txt", "alpha");
  Touch("src/sub/B.TXT", "beta");
  Touch("src/c.dat", "gamma");
  Touch("plain.txt");
  Shell("cd '" + dir_ + "/src' && zip -q -r ../good.zip . && cd .. && zip -q other.zip plain.txt");
  // bad.zip is text that no zip reader can open.
  std::ofstream(dir_ + "/bad.zip") << "PK\x03\x04 this is not really an archive";
  Shell("python3 -c \"import zipfile; z=zipfile.ZipFile('" + dir_ +
        "/evil.zip','w'); z.writestr('../escape.txt','x'); z.writestr('/abs.txt','x'); z.writestr('ok.txt','x')\"");

  // The third string is the mask for archive members; members are named as the archive's path,
  // '/', and the member's own name.
  TPeruseDir w(u"*.txt", u"", u"*.txt", u"", u"", false, true, false, false, false);
  int problems = 0;
  w.OnZipProblem = [&](void* sender) {
    EXPECT_EQ(sender, &w);
    ++problems;
  };
  TMySearchRecList list;
  EXPECT_TRUE(w.HandleAllFilesIn(Utf8ToUtf16(dir_), &list));
  // evil.zip is reported as a problem but still yields ok.txt: only its unsafe members are
  // dropped.
  EXPECT_EQ(problems, 2);  // the damaged archive and the one with unsafe names

  std::set<std::string> ours;
  for (Integer i = 0; i < list.Count(); ++i) {
    const TMySearchRec r = list.GetAMySearchRec(i);
    if (r.Number_Within_Zip > 0) ours.insert(Utf16ToUtf8(r.ShortName));
  }
  std::set<std::string> theirs;
  for (const char* z : {"evil.zip", "good.zip", "other.zip"}) {
    for (const std::string& m : LinesOf(Shell("zipinfo -1 '" + dir_ + "/" + z + "'"))) {
      std::string low = m;
      std::transform(low.begin(), low.end(), low.begin(), ::tolower);
      // Unsafe means absolute or containing "..", the same rule the walk must apply for the two
      // sets to match.
      const bool unsafe = m[0] == '/' || m.find("..") != std::string::npos;
      if (low.size() > 4 && low.compare(low.size() - 4, 4, ".txt") == 0 && !unsafe)
        theirs.insert(dir_ + "/" + z + "/" + m);
    }
  }
  EXPECT_EQ(ours, theirs);
  // Three of the four archives: bad.zip cannot be opened and is not counted.
  EXPECT_EQ(w.ZipsExamined(), 3);
  // Four members: a.txt and sub/B.TXT from good.zip, plain.txt from other.zip, ok.txt from
  // evil.zip. B.TXT passes because the member mask ignores case.
  EXPECT_EQ(w.TotalFilesInZips(), static_cast<Integer>(theirs.size()));
  // Zip members come first; the ordinary file is still listed after the bad archive.
  EXPECT_EQ(list.GetAMySearchRec(list.Count() - 1).ShortName, u"plain.txt");
  EXPECT_EQ(list.GetAMySearchRec(0).Number_Within_Zip > 0, true);

  // An empty member mask opens and counts the archives but takes nothing.
  TPeruseDir none(u"*.txt", u"", u"", u"", u"", false, true, false, false, false);
  TMySearchRecList only_files;
  none.HandleAllFilesIn(Utf8ToUtf16(dir_), &only_files);
  // Only the plain file: "*.txt" matches none of the archives themselves.
  EXPECT_EQ(only_files.Count(), 1);
  EXPECT_EQ(none.ZipsExamined(), 3);
  // Archives listed like any other file.
  TPeruseDir as_files(u"*.zip", u"", u"", u"", u"", false, false, true, false, false);
  TMySearchRecList zips;
  as_files.HandleAllFilesIn(Utf8ToUtf16(dir_), &zips);
  // All four archives are listed, bad.zip among them, since none is opened.
  EXPECT_EQ(zips.Count(), 4);
  // Zero marks an ordinary file rather than an archive member.
  EXPECT_EQ(zips.GetAMySearchRec(0).Number_Within_Zip, 0);
}

// An archive whose own name is not UTF-8 is opened by its bytes: its
// members are listed under the escaped name and read through it.
TEST_F(Walker, ArchivesWhoseNamesAreNotUtf8AreOpened) {
  if (Shell("command -v python3").empty()) GTEST_SKIP() << "python3 missing";
  const char* const names[] = {"\xFF.zip", "caf\xC3\xA9\xE2\x82.zip"};
  for (const char* n : names)
    Shell("python3 -c 'import os, sys, zipfile\n"
          "with open(os.fsencode(sys.argv[1]), \"wb\") as f, zipfile.ZipFile(f, \"w\") as z:\n"
          "    z.writestr(\"in.txt\", \"alpha beta\")' '" +
          dir_ + "/" + n + "'");
  TPeruseDir w(u"*.txt", u"", u"*.txt", u"", u"", false, true, false, false, false);
  int problems = 0;
  w.OnZipProblem = [&](void*) { ++problems; };
  TMySearchRecList list;
  w.HandleAllFilesIn(Utf8ToUtf16(dir_), &list);
  EXPECT_EQ(problems, 0);
  EXPECT_EQ(w.ZipsExamined(), 2);
  // One member from each archive, with no problem reported.
  EXPECT_EQ(list.Count(), 2);
  std::set<string> listed;
  for (Integer i = 0; i < list.Count(); ++i) listed.insert(list.GetAMySearchRec(i).ShortName);
  for (const char* n : names) {
    // The name comes from the raw bytes; TZipArchiveReader must open the archive from that same
    // string, so the escaped form has to lead back to the original bytes.
    const string archive = FromSysPath(dir_ + "/" + n);
    EXPECT_EQ(listed.count(archive + u"/in.txt"), 1u) << n;
    const TZipArchiveReader zip(archive);
    std::string bytes;
    // 1 << 10 caps the read at 1024 bytes, more than the ten the member holds.
    ASSERT_TRUE(zip.ReadMember(zip.IndexOfName(u"in.txt"), 1 << 10, bytes)) << n;
    EXPECT_EQ(bytes, "alpha beta");
  }
}

TEST_F(Walker, LargeFilesAndStopping) {
  Touch("big.txt");
  fs::resize_file(dir_ + "/big.txt", (Int64(3) << 30));  // sparse: 3 GiB
  TPeruseDir w(u"*.txt", u"*", u"", u"", u"", false, false, false, false, false);
  TMySearchRecList list;
  w.HandleAllFilesIn(Utf8ToUtf16(dir_), &list);
  ASSERT_EQ(list.Count(), 1);
  // A size beyond the 32-bit range is held at INT32_MAX.
  EXPECT_EQ(list.GetAMySearchRec(0).Size, INT32_MAX);

  Touch("s1/a/x.txt");
  Touch("s2/x.txt");
  std::vector<string> seen;
  w.OnFoundDir = [&](const string& d) {
    seen.push_back(d);
    // Turning processing off inside the first report stops the walk there, so a single folder is
    // seen.
    w.SetPeruse_Processing_Files(false);
  };
  w.ProcessAllSubDirectories(Utf8ToUtf16(dir_));
  EXPECT_EQ(seen.size(), 1u);
  // With processing still off, nothing more is added and the call reports false.
  EXPECT_FALSE(w.HandleAllFilesIn(Utf8ToUtf16(dir_), &list));
  EXPECT_EQ(list.Count(), 1);
}

// Builds a record with only the name, date, size and attributes set.
TMySearchRec Rec(const char16_t* name, TDateTime date, Integer size, Integer attr = 0x20) {
  TMySearchRec r;
  r.ShortName = name;
  r.DateTime = date;
  r.Size = size;
  r.Attr = attr;
  return r;
}

TEST(SearchRecLists, SortFindAndStore) {
  TFolderful f(u"/x");
  EXPECT_EQ(f.DirName(), u"/x/");
  TMySearchRecList& l = *f.ListOfFiles();
  l.AddRec(Rec(u"b.htm", 3, 30));
  l.AddRec(Rec(u"A.txt", 1, 10));
  l.AddRec(Rec(u"c.txt", 2, -5));
  l.AddRec(Rec(u"d.htm", 2, 20));
  auto names = [&] {
    std::string s;
    for (Integer i = 0; i < l.Count(); ++i) s += static_cast<char>(l.GetAMySearchRec(i).ShortName[0]);
    return s;
  };
  struct Case {
    TMySearchRecSort sort;
    const char* order;
  } cases[] = {{sr_sort_by_name, "Abcd"}, {sr_sort_by_date, "bcdA"}, {sr_sort_by_size, "cAdb"},
               {sr_sort_by_extension, "dbcA"}};
  for (const Case& c : cases) {
    f.fSetSort(c.sort);
    EXPECT_EQ(names(), c.order) << c.sort;
    EXPECT_EQ(f.CurrentSort(), c.sort);
    for (Integer i = 0; i < l.Count(); ++i) EXPECT_EQ(l.Find(l.GetAMySearchRec(i)), i) << c.sort;
    EXPECT_EQ(l.Find(Rec(u"a.txt", 1, 10)), -1);  // names are compared case-sensitively
  }
  // An index out of range gives -1 here and an empty name below, rather than failing.
  EXPECT_EQ(f.GetAFileSize(99), -1);
  // After the extension sort, index 0 is d.htm; the full name is the folder name with its trailing
  // '/' and the short name.
  EXPECT_EQ(f.fGetAFullname(0), u"/x/d.htm");
  EXPECT_EQ(f.fGetAShortName(-1), u"");

  f.set_dirnum(7);
  f.SetStarts(-1);
  TMemoryStream ms;
  f.SaveToStream(ms);
  // Two copies in one stream: each ReadFromStream has to stop exactly at the end of its own
  // folder, or the second round reads garbage.
  f.SaveToStream(ms);  // folders follow one another
  ms.SetPosition(0);
  for (int round = 0; round < 2; ++round) {
    // The stored folder name replaces "/other".
    TFolderful back(u"/other");
    back.ReadFromStream(ms);
    EXPECT_EQ(back.DirName(), u"/x/");
    EXPECT_EQ(back.dirnum(), 7);
    EXPECT_EQ(back.Starts(), -1);
    EXPECT_EQ(back.CurrentSort(), sr_sort_by_extension);
    ASSERT_EQ(back.Count(), 4);
    for (Integer i = 0; i < 4; ++i) EXPECT_EQ(back.fGetAShortName(i), f.fGetAShortName(i));
    EXPECT_EQ(back.fGetASearchRec(2).Size, -5);
    EXPECT_EQ(back.ListOfFiles()->Find(f.fGetASearchRec(3)), 3);  // a scan: the list's order is unknown
  }

  // Damaged copies: shortened, an impossible count, an impossible length.
  const std::string good(ms.Bytes().substr(0, ms.Size() / 2));
  std::vector<std::string> bad;
  bad.push_back(good.substr(0, good.size() - 3));
  std::string huge_count = good;
  const std::size_t count_at = 1 + 12 + 4 + 2 * 3;
  huge_count[count_at + 3] = '\x10';
  bad.push_back(huge_count);
  std::string huge_len = good;
  huge_len[13 + 3] = '\x7F';
  bad.push_back(huge_len);
  std::string bad_sort = good;
  bad_sort[0] = '\x09';
  bad.push_back(bad_sort);
  for (const std::string& b : bad) {
    TBytesStream s(b);
    TFolderful back(u"/y");
    EXPECT_ANY_THROW(back.ReadFromStream(s));
    // A failed read leaves the folder's name as it was before the read.
    EXPECT_EQ(back.DirName(), u"/y/");
  }
  f.Clear();
  EXPECT_EQ(f.Count(), 0);
  EXPECT_TRUE(f.Empty());
  EXPECT_EQ(f.fGetAShortName(0), u"");
}

TEST_F(Walker, RenamingNeverReplacesAFile) {
  Touch("a.txt", "a");
  Touch("b.txt", "b");
  TPeruseDir w(u"*.txt", u"", u"", u"", u"", false, false, false, false, false);
  TFolderful f(Utf8ToUtf16(dir_));
  f.FillList(w);
  ASSERT_EQ(f.Count(), 2);
  // The target exists, so the rename throws and the entry keeps its old name.
  EXPECT_THROW(f.fSetAFullName(0, Utf8ToUtf16(dir_ + "/b.txt")), EFileRenameError);
  EXPECT_EQ(f.fGetAShortName(0), u"a.txt");
  // A free name renames both the file on disk and the entry in the list.
  f.fSetAFullName(0, Utf8ToUtf16(dir_ + "/c.txt"));
  EXPECT_EQ(f.fGetAShortName(0), u"c.txt");
  EXPECT_TRUE(fs::exists(dir_ + "/c.txt"));
}

// Files that vanish, or fail, between the listing of their folder and the
// look at each of them: the walk passes over that one and loses nothing
// else.
using PeruseDirFaults = Walker;

TEST_F(PeruseDirFaults, AFileThatVanishesAfterTheListingIsPassedOver) {
  Touch("a.txt");
  Touch("b.txt");
  Touch("c.txt");
  Touch("sub/d.txt");
  const std::string a = dir_ + "/a.txt", b = dir_ + "/b.txt", c = dir_ + "/c.txt", d = dir_ + "/sub/d.txt";
  struct Case {
    // Files are looked at as a, b, c, then sub/d, so 4 is the subfolder's file.
    int nth;  // the file looked at that fails, in order
    int err;
    std::set<std::string> found;
  } cases[] = {
      {1, ENOENT, {b, c, d}},
      {2, ENOENT, {a, c, d}},
      {3, ENOENT, {a, b, d}},
      {4, ENOENT, {a, b, c}},  // the first of the subfolder
      {2, EACCES, {a, c, d}},
      {2, EIO, {a, c, d}},
  };
  for (const auto& k : cases) {
    testing_support::TFaultyFileSystem faulty;
    faulty.Fail("StatusAt", k.err, k.nth);
    TPeruseDir w(u"*.txt", u"*", u"", u"", u"", false, false, false, false, false);
    EXPECT_EQ(Walk(w, dir_), k.found) << k.nth << " " << k.err;
    // A failed look is not retried: four files, four calls, whatever fails.
    EXPECT_EQ(faulty.Calls("StatusAt"), 4) << "each file looked at once";
  }
  // Deleted for real while the walk is under way: b.txt takes c.txt away.
  TPeruseDir w(u"*.txt", u"*", u"", u"", u"", false, false, false, false, false);
  // Files are checked in name order, so c.txt is gone by the time the walk reaches it; returning
  // true keeps b.txt itself.
  w.OnCheckFileAcceptable = [&](const TMySearchRec& r, bool) {
    if (r.ShortName == u"b.txt") fs::remove(c);
    return true;
  };
  EXPECT_EQ(Walk(w, dir_), (std::set<std::string>{a, b, d}));
}

// A name that is not UTF-8 is listed as one that opens that same file.
TEST_F(PeruseDirFaults, NamesThatAreNotUtf8AreListedAsTheyAre) {
  const std::vector<std::string> names{"\xFF\xFE.txt", "caf\xC3\xA9\xE2\x82.txt", "\xC0\xAF.txt", "\xED\xA0\x80.txt"};
  // Each file holds its own name, so its contents tell which file a listed name opened.
  for (const auto& n : names) Touch(n, n);
  TPeruseDir w(u"*.txt", u"", u"", u"", u"", false, false, false, false, false);
  TFolderful f(Utf8ToUtf16(dir_));
  f.FillList(w);
  ASSERT_EQ(f.Count(), static_cast<Integer>(names.size()));
  std::set<std::string> contents;
  for (Integer i = 0; i < f.Count(); ++i) {
    // Opening each listed full name through SysPath must reach its own file; the contents set
    // below shows that every file was reached, none twice.
    std::ifstream in(SysPath(f.fGetAFullname(i)), std::ios::binary);
    contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    // Converting a listed name to the system form and back gives the same name.
    EXPECT_EQ(FromSysPath(SysPath(f.fGetAShortName(i))), f.fGetAShortName(i));
  }
  EXPECT_EQ(contents, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
}  // namespace cv
