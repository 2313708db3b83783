// The Classes layer: TList, the buffered file stream against a memory-stream
// model, TStringList's text forms and file encodings.
#include "platform/classes.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <random>

#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "test_support.h"

namespace cv {
namespace {

using testing_support::ReadFile;
using testing_support::Shell;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Compares the pointer values as integers, so TList::Sort can be checked against std::sort of the
// same numbers.
int CompareIntPtrs(void* a, void* b) {
  const auto x = reinterpret_cast<std::intptr_t>(a), y = reinterpret_cast<std::intptr_t>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Wraps a small integer as a pointer so TList items can be written as numbers.
void* P(std::intptr_t v) { return reinterpret_cast<void*>(v); }

TEST(TListTest, EditingOperationsAndBounds) {
  TList l;
  for (int i = 1; i <= 5; ++i) l.Add(P(i));
  l.Insert(0, P(9));       // 9 1 2 3 4 5
  l.Exchange(1, 5);        // 9 5 2 3 4 1
  l.Move(0, 5);            // 5 2 3 4 1 9
  l.Delete(1);             // 5 3 4 1 9
  l.SetItem(2, nullptr);   // 5 3 _ 1 9
  l.Pack();                // 5 3 1 9
  std::vector<std::intptr_t> got;
  for (int i = 0; i < l.Count(); ++i) got.push_back(reinterpret_cast<std::intptr_t>(l[i]));
  EXPECT_EQ(got, (std::vector<std::intptr_t>{5, 3, 1, 9}));
  EXPECT_EQ(l.IndexOf(P(1)), 2);
  EXPECT_EQ(l.IndexOf(P(77)), -1);
  // Reads and deletes take 0..Count-1 and Insert takes 0..Count; with four items left, index 4,
  // insert position 6, -1 and a move target of 4 are all out of range.
  EXPECT_THROW(l.Items(4), EListError);
  EXPECT_THROW(l.Insert(6, nullptr), EListError);
  EXPECT_THROW(l.Delete(-1), EListError);
  EXPECT_THROW(l.Move(0, 4), EListError);
}

TEST(TListTest, SortOrdersLikeStdSort) {
  std::mt19937 rng(7);
  // Random values with many repeats, an already sorted run and an all-equal run; the latter two
  // are the usual bad cases for a quicksort.
  std::vector<std::intptr_t> random(50000), sorted(100000), equal(100000, 42);
  for (auto& v : random) v = static_cast<std::intptr_t>(rng() % 1000);
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<std::intptr_t>(i);
  for (auto* in : {&random, &sorted, &equal}) {
    TList l;
    for (auto v : *in) l.Add(P(v));
    l.Sort(CompareIntPtrs);
    std::vector<std::intptr_t> want = *in;
    std::sort(want.begin(), want.end());
    // ASSERT stops at the first mismatch instead of reporting every following item.
    for (int i = 0; i < l.Count(); ++i) ASSERT_EQ(reinterpret_cast<std::intptr_t>(l[i]), want[static_cast<std::size_t>(i)]);
  }
}

// An organ-pipe input drives this quicksort to its worst case: every pass
// splits off one item.  Recursing into the smaller part keeps the stack
// shallow, so the sort runs on a 128 KiB stack where a depth of n would not.
TEST(TListTest, WorstCaseSortStaysWithinASmallStack) {
  struct Job {
    std::vector<std::intptr_t> out;
    static void* Run(void* p) {
      auto* job = static_cast<Job*>(p);
      TList l;
      const int n = 12000;
      // For n = 12000, items 0..5999 hold 0..5999 and items 6000..11999 hold 6000 down to 1.
      for (int i = 0; i < n; ++i) l.Add(P(i < n / 2 ? i : n - i));
      l.Sort(CompareIntPtrs);
      for (int i = 0; i < l.Count(); ++i) job->out.push_back(reinterpret_cast<std::intptr_t>(l[i]));
      return nullptr;
    }
  } job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The sort runs only on this thread, so this stack size is the limit under test.
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t t;
  ASSERT_EQ(pthread_create(&t, &attr, &Job::Run, &job), 0);
  // Joined before job.out is read, since the thread fills it.
  pthread_join(t, nullptr);
  ASSERT_EQ(job.out.size(), 12000u);
  EXPECT_TRUE(std::is_sorted(job.out.begin(), job.out.end()));
}

// Random reads, writes, seeks and truncations on a TFileStream must give the
// same results as on a TMemoryStream, whatever the buffering does.
TEST(TFileStreamTest, BehavesLikeMemoryStreamUnderRandomOperations) {
  ScratchDir dir;
  std::mt19937 rng(12345);
  for (int round = 0; round < 4; ++round) {
    TMemoryStream model;
    {
      // fmCreate starts each round with an empty file, matching the fresh model.
      TFileStream f(dir.UPath("f.bin"), fmCreate);
      for (int op = 0; op < 3000; ++op) {
        const int kind = static_cast<int>(rng() % 10);
        // Mostly small fields, sometimes more than a buffer.
        const Int64 len = rng() % 20 == 0 ? 70000 + rng() % 100000 : rng() % 40;
        if (kind < 4) {
          std::string bytes(static_cast<std::size_t>(len), '\0');
          for (auto& c : bytes) c = static_cast<char>(rng());
          // Both streams must report the same number of bytes written.
          ASSERT_EQ(f.Write(bytes.data(), len), model.Write(bytes.data(), len));
        } else if (kind < 8) {
          // The two buffers start with different fill bytes, so a read that reports more bytes
          // than it delivered shows up in the comparison.
          std::string a(static_cast<std::size_t>(len), 'x'), b(static_cast<std::size_t>(len), 'y');
          const Int64 na = f.Read(a.data(), len), nb = model.Read(b.data(), len);
          ASSERT_EQ(na, nb) << "op " << op;
          ASSERT_EQ(a.substr(0, static_cast<std::size_t>(na)), b.substr(0, static_cast<std::size_t>(nb)));
        } else if (kind < 9 || model.Size() == 0) {
          const Int64 to = static_cast<Int64>(rng() % (model.Size() + 10));
          ASSERT_EQ(f.Seek(to, TSeekOrigin::soBeginning), model.Seek(to, TSeekOrigin::soBeginning));
        } else {
          // SetSize only keeps or shrinks the size, to a random length in 0..Size.
          const Int64 n = static_cast<Int64>(rng() % (model.Size() + 1));
          f.SetSize(n);
          model.SetSize(n);
        }
        ASSERT_EQ(f.Size(), model.Size());
        ASSERT_EQ(f.Position(), model.Position());
      }
    }
    // The stream is closed at the end of its block, after which the file on disk must equal the
    // model's bytes.
    ASSERT_EQ(ReadFile(dir.Path("f.bin")), std::string(model.Bytes()));
  }
}

TEST(TFileStreamTest, OpenModesAndShortTransfers) {
  ScratchDir dir;
  // A missing file opened for reading and a file created in a missing folder raise different
  // exception types.
  EXPECT_THROW(TFileStream(dir.UPath("missing"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.UPath("no/such/dir/x"), fmCreate), EFCreateError);
  WriteFile(dir.Path("a"), "abc");
  TFileStream f(dir.UPath("a"), fmOpenRead | fmShareDenyWrite);
  char buf[8];
  // ReadBuffer needs exactly 4 bytes from a 3-byte file, so it throws where Read would return a
  // short count.
  EXPECT_THROW(f.ReadBuffer(buf, 4), EReadError);
  EXPECT_EQ(f.Write("z", 1), 0);  // read-only: nothing written
}

// Names that are not UTF-8 reach the system as their own bytes: a file
// made, replaced and read through such a name is the one the system lists
// under it, and no other file appears.
TEST(TFileStreamTest, NamesThatAreNotUtf8AreTheSystemsBytes) {
  ScratchDir dir;
  // Each name contains bytes that are not valid UTF-8.
  for (const char* raw : {"\xFF.txt", "caf\xC3\xA9\xE2\x82.txt", "\x80"}) {
    const string name = FromSysPath(dir.Path(raw));
    {
      TFileStream f(name, fmCreate);
      f.WriteBuffer("abc", 3);
    }
    EXPECT_EQ(ReadFile(dir.Path(raw)), "abc") << raw;
    TStringList l;
    l.Add(u"first");
    l.Add(u"second");
    l.SaveToFile(name, TTextEncoding::teUTF8NoBOM);  // a safe replacement
    EXPECT_EQ(ReadFile(dir.Path(raw)), "first\r\nsecond\r\n") << raw;
    TStringList back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.Count(), 2) << raw;
  }
  // Three names were used and three entries are listed, so neither the save nor the reload left
  // any other file behind.
  EXPECT_EQ(Shell("ls -A " + dir.path() + " | wc -l"), "3\n");
}

TEST(SaveFileAtomicallyTest, FailedWriterKeepsTheOldFile) {
  ScratchDir dir;
  WriteFile(dir.Path("keep"), "old");
  // The writer throws after writing part of its data; the exception must reach the caller and the
  // old contents must stay.
  EXPECT_THROW(SaveFileAtomically(dir.UPath("keep"),
                                  [](TStream& s) {
                                    s.WriteBuffer("partial", 7);
                                    throw EWriteError(u"disk full");
                                  }),
               EWriteError);
  EXPECT_EQ(ReadFile(dir.Path("keep")), "old");
  // Only 'keep' remains, so the partial output was not left beside it.
  EXPECT_EQ(Shell("ls " + dir.path() + " | wc -l"), "1\n");
}

// ---------------------------------------------------------------------------
// TStringList

std::vector<string> Lines(const TStringList& l) {
  // Copies the items into a vector so whole lists compare in one EXPECT_EQ.
  std::vector<string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

TEST(TStringListTest, TextSplitsOnEveryLineBreakKind) {
  TStringList l;
  // CR LF, LF and lone CR each end a line, and two CR LF in a row give one empty line; Text()
  // writes every line back ended by CR LF, the last included.
  l.SetText(u"a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(Lines(l), (std::vector<string>{u"a", u"b", u"c", u"d", u"", u"e"}));
  EXPECT_EQ(l.Text(), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  // A final line break adds no empty item.
  l.SetText(u"x\r\n");
  EXPECT_EQ(Lines(l), (std::vector<string>{u"x"}));
}

// One SetDelimitedText case: the input, the delimiter, the strict flag and the expected items.
struct DelimitedCase {
  const char16_t* text;
  WideChar delimiter;
  bool strict;
  std::vector<string> items;
};

TEST(TStringListTest, DelimitedTextParsesAsDelphi) {
  // Without StrictDelimiter, blanks also split items and are trimmed around them; quotes protect
  // delimiters, a doubled quote stands for one, a trailing delimiter adds an empty item, and empty
  // text gives no items.
  const DelimitedCase cases[] = {
      {u"a,b,c", u',', false, {u"a", u"b", u"c"}},
      {u"  a , b ,c  ", u',', false, {u"a", u"b", u"c"}},
      {u"a b", u',', false, {u"a", u"b"}},  // blanks separate too when not strict
      {u"a b;c", u';', true, {u"a b", u"c"}},
      {u"\"x, y\",\"q\"\"uote\"", u',', false, {u"x, y", u"q\"uote"}},
      {u"a,", u',', false, {u"a", u""}},
      {u"a,,b", u',', true, {u"a", u"", u"b"}},
      {u"", u',', false, {}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetDelimiter(c.delimiter);
    l.SetStrictDelimiter(c.strict);
    l.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(l), c.items) << Utf16ToUtf8(c.text);
  }
}

TEST(TStringListTest, CommaTextQuotesWhatNeedsItAndRoundTrips) {
  TStringList l;
  for (auto s : {u"plain", u"two words", u"with,comma", u"say \"hi\"", u""}) l.Add(s);
  // Items holding a blank, comma or quote are quoted with inner quotes doubled, and the empty last
  // item is written as nothing after the final comma.
  EXPECT_EQ(l.CommaText(), u"plain,\"two words\",\"with,comma\",\"say \"\"hi\"\"\",");
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_EQ(Lines(back), Lines(l));
  TStringList one;
  one.Add(u"");
  // A single empty item is written as "" because an empty CommaText would read back as an empty
  // list.
  EXPECT_EQ(one.CommaText(), u"\"\"");
}

TEST(TStringListTest, NamesAndValues) {
  TStringList l;
  l.Add(u"colour=red");
  l.Add(u"no separator");
  l.Add(u"size=10=ten");
  // Names splits at the first '=', so "size=10=ten" has value "10=ten"; a line without '=' has an
  // empty name and value.
  EXPECT_EQ(l.Names(0), u"colour");
  EXPECT_EQ(l.Names(1), u"");
  EXPECT_EQ(l.ValueFromIndex(1), u"");
  EXPECT_EQ(l.Values(u"SIZE"), u"10=ten");  // case-insensitive by default
  l.SetValue(u"colour", u"blue");
  EXPECT_EQ(l[0], u"colour=blue");
  // Setting an empty value removes the line.
  l.SetValue(u"colour", u"");
  EXPECT_EQ(l.IndexOfName(u"colour"), -1);
  // An unknown name is appended as name=value.
  l.SetValue(u"new", u"1");
  EXPECT_EQ(l[l.Count() - 1], u"new=1");
}

TEST(TStringListTest, SortedListsFindAndHonourDuplicates) {
  // Fixes the user locale so case-insensitive comparison gives the same order everywhere.
  SetUserDefaultLCID(LCID_EN_US);
  TStringList l;
  l.SetSorted(true);
  for (auto s : {u"pear", u"Apple", u"banana", u"apple", u"cherry"}) l.Add(s);
  // Case-insensitive by default: "apple" is a duplicate of "Apple".
  EXPECT_EQ(Lines(l), (std::vector<string>{u"Apple", u"banana", u"cherry", u"pear"}));
  Integer at = -1;
  EXPECT_TRUE(l.Find(u"CHERRY", at));
  EXPECT_EQ(at, 2);
  EXPECT_FALSE(l.Find(u"blueberry", at));
  // A failed Find leaves the insertion point in at: blueberry would go between banana and cherry,
  // at 2.
  EXPECT_EQ(at, 2);
  l.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(l.Add(u"PEAR"), EStringListError);
  l.SetDuplicates(TDuplicates::dupAccept);
  l.Add(u"PEAR");
  EXPECT_EQ(l.Count(), 5);
  // Insert at a chosen position is refused on a sorted list.
  EXPECT_THROW(l.Insert(0, u"x"), EStringListError);
  // Once case-sensitive, lookups match only the exact spelling.
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf(u"pear") >= 0, true);
  EXPECT_EQ(l.IndexOf(u"Pear"), -1);
}

TEST(TStringListTest, OwnedObjectsAreFreed) {
  // Static so the capture-free deleter lambda can count its calls.
  static int freed = 0;
  {
    // true makes the list own its objects, so Delete and the destructor both pass them to the
    // deleter.
    TStringList l(true);
    l.SetObjectDeleter([](void* p) {
      ++freed;
      delete static_cast<int*>(p);
    });
    l.AddObject(u"a", new int(1));
    l.AddObject(u"b", new int(2));
    l.AddObject(u"c", new int(3));
    l.Delete(0);
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(freed, 3);
}

// Files written in each encoding are what iconv reads, and read back whole.
TEST(TStringListTest, FileEncodingsAgreeWithIconv) {
  ScratchDir dir;
  TStringList l;
  l.Add(u"caf\u00e9 \u03b1\u03b2");
  l.Add(u"\u4e2d\u6587 \U0001F600");
  // The expected UTF-8 of both lines, each ended by CR LF, as iconv should print it.
  const std::string utf8 = "caf\xc3\xa9 \xce\xb1\xce\xb2\r\n\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80\r\n";
  struct Case {
    TTextEncoding enc;
    const char* iconv_from;
    std::string bom;
  } cases[] = {{TTextEncoding::teUTF16LE, "UTF-16LE", "\xff\xfe"},
               {TTextEncoding::teUTF16BE, "UTF-16BE", "\xfe\xff"},
               {TTextEncoding::teUTF8, "UTF-8", "\xef\xbb\xbf"},
               {TTextEncoding::teUTF8NoBOM, "UTF-8", ""}};
  for (const auto& c : cases) {
    // Each save replaces t.txt; its mark is removed before iconv, which is told the byte order
    // explicitly.
    l.SaveToFile(dir.UPath("t.txt"), c.enc);
    const std::string bytes = ReadFile(dir.Path("t.txt"));
    ASSERT_EQ(bytes.substr(0, c.bom.size()), c.bom);
    WriteFile(dir.Path("body"), bytes.substr(c.bom.size()));
    EXPECT_EQ(Shell(std::string("iconv -f ") + c.iconv_from + " -t UTF-8 " + dir.Path("body")), utf8);
    TStringList back;
    // Files with no mark are read back as UTF-8 explicitly, while marked ones are detected.
    back.LoadFromFile(dir.UPath("t.txt"), c.bom.empty() ? TTextEncoding::teUTF8NoBOM : TTextEncoding::teDetect);
    EXPECT_EQ(Lines(back), Lines(l));
  }
  // No mark: the ANSI code page (1252 unless set).
  WriteFile(dir.Path("ansi.txt"), "na\xefve\r\n\x80");
  TStringList ansi;
  ansi.LoadFromFile(dir.UPath("ansi.txt"));
  // With the default code page the bytes 0xEF and 0x80 become U+00EF and U+20AC, and the last line
  // needs no line break.
  EXPECT_EQ(Lines(ansi), (std::vector<string>{u"na\u00efve", u"\u20ac"}));
  EXPECT_EQ(ansi.Encoding(), TTextEncoding::teAnsi);
}

}  // namespace
}  // namespace cv
