// The typed record lists and the string lists with data: sorted inserts,
// lookups over freed slots, stream forms (exact bytes, round trips, refused
// counts) and the string lists' counting rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "lists/typed/typed_lists.h"
#include "lists/typed/typed_lists_records.h"
#include "lists/typed/typed_lists_strings.h"
#include "platform/coding.h"
#include "platform/sys_path.h"
#include "tests/test_support.h"

namespace cv {
namespace {

// Collects GetAValue for every index below Count, so freed slots appear as whatever the getter
// returns for them.
std::vector<Integer> Values(const T1LongintList& l) {
  std::vector<Integer> v;
  for (Integer i = 0; i < l.Count(); ++i) v.push_back(l.GetAValue(i));
  return v;
}

// ---------------------------------------------------------------------------
// Sorted inserts keep the order against std::sort of the same keys, for
// every list that has one, with duplicates and with nil slots left by
// FindAndFree.

TEST(SortedInsert, AgreesWithSortedOrderIncludingDuplicates) {
  // The keys hold duplicates (7 three times, 50 twice), negatives, zero and -2147483647, so the
  // sorted insert is checked at the edge of the signed range.
  const std::vector<Integer> keys = {50, 7, 7, -3, 99, 0, 50, 12, 7, 100000, -2147483647, 13};
  T1LongintList ints;
  TCVInt64List bigs;
  TCardinalAndFreqList cfs;
  // The chained assignment turns on sorting for all three lists before any key is added.
  ints.sorted = bigs.sorted = cfs.sorted = true;
  for (Integer k : keys) {
    ints.AddOne(k);
    // Multiplying in 64 bits moves the keys far beyond the 32-bit range, and -2147483647 *
    // 1000000007 still fits in Int64.
    bigs.AddOne(static_cast<Int64>(k) * 1000000007LL);
    // k + 5 wraps for large negatives: -2147483647 + 5 becomes 2147483654 as a Cardinal, so it
    // sorts above 100005 in the unsigned list.
    cfs.AddOneOrIncFreq(TCardinalAndFreq{static_cast<Cardinal>(k + 5), 1});
  }
  std::vector<Integer> want = keys;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Values(ints), want);
  ASSERT_EQ(bigs.Count(), static_cast<Integer>(want.size()));
  for (Integer i = 0; i < bigs.Count(); ++i)
    EXPECT_EQ(bigs.GetAValue(i), static_cast<Int64>(want[static_cast<std::size_t>(i)]) * 1000000007LL);
  // The cardinal list keeps one entry per key (as unsigned), counting repeats.
  std::set<Cardinal> distinct;
  // The set gives the distinct keys in unsigned order, the order the list must keep.
  for (Integer k : keys) distinct.insert(static_cast<Cardinal>(k + 5));
  ASSERT_EQ(cfs.Count(), static_cast<Integer>(distinct.size()));
  Integer i = 0;
  for (Cardinal c : distinct) {
    EXPECT_EQ(cfs.GetACardAndFreq(i).c, c);
    // Each entry's frequency is the number of repeats of its key; for example 7 + 5 = 12 must have
    // f = 3.
    EXPECT_EQ(cfs.GetACardAndFreq(i).f,
              static_cast<Integer>(std::count(keys.begin(), keys.end(), static_cast<Integer>(c - 5))));
    ++i;
  }
}

TEST(SortedInsert, FindPassesOverFreedSlots) {
  T1LongintList l;
  l.sorted = true;
  // The values are the even numbers 0 to 78, so value k * 2 sits at index k.
  for (Integer k = 0; k < 40; ++k) l.AddOne(k * 2);
  // FindAndFree returns the index of the freed value, and here frees indexes 10 to 29.
  for (Integer k = 10; k < 30; ++k) EXPECT_EQ(l.FindAndFree(k * 2), k);
  // A freed slot stays in place and reads as kMissing.
  EXPECT_EQ(l.GetAValue(15), TMultiLongintList::kMissing);
  // Freed values are no longer found, and the values after them keep their original indexes
  // because freeing does not shift entries.
  for (Integer k = 0; k < 40; ++k) EXPECT_EQ(l.Find(k * 2), (k >= 10 && k < 30) ? -1 : k) << k;
  EXPECT_EQ(l.Find(5), -1);
  // An insert among the freed slots still lands in order once packed.
  l.AddOne(41);
  l.Pack();
  const std::vector<Integer> v = Values(l);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  EXPECT_NE(std::find(v.begin(), v.end(), 41), v.end());
}

TEST(SortedInsert, UnsortedListsAppend) {
  T1LongintList l;
  for (Integer k : {5, 1, 3}) l.AddOne(k);
  // Without sorted, AddOne keeps the order of the calls.
  EXPECT_EQ(Values(l), (std::vector<Integer>{5, 1, 3}));
  EXPECT_EQ(l.FindAndFree(1), 1);
  // The copy leaves out the freed slot, and the unique_ptr takes ownership of it.
  std::unique_ptr<T1LongintList> copy(l.GetACopyOfSelf());
  EXPECT_EQ(Values(*copy), (std::vector<Integer>{5, 3}));
}

TEST(ActiveLongintList, CurrentEntryFollowsFrees) {
  TCVActiveLongintList l;
  // An empty list has no current entry and answers -1.
  EXPECT_EQ(l.CurrentItemValue(), -1);
  l.AddOneAndSetCountCurrent(10);
  l.AddOneAndSetCountCurrent(20);
  // AddOneAndSetCountCurrent returns the new count and makes the added entry current.
  EXPECT_EQ(l.AddOneAndSetCountCurrent(30), 3);
  EXPECT_EQ(l.CurrentItemValue(), 30);
  // Freeing the current entry at index 2 moves the current entry back to index 1.
  l.FindAndFree(30);
  EXPECT_EQ(l.fcurrentItem, 1);
  EXPECT_EQ(l.CurrentItemValue(), 20);
  l.fcurrentItem = 0;
  l.FindAndFree(10);
  // Freeing index 0 while it is current wraps to the last slot, index 2, freed earlier, so the
  // current value is -1.
  EXPECT_EQ(l.fcurrentItem, 2);  // wrapped to the last slot, which is freed
  EXPECT_EQ(l.CurrentItemValue(), -1);
  l.Clear();
  EXPECT_EQ(l.fcurrentItem, -1);
}

TEST(RecordLists, GettersOutsideTheListAndNilSlots) {
  TCardinalList c;
  c.AddOne(4);
  c.AddOne(9);
  // FreeAndNilOne leaves an empty slot at index 0 without shifting 9.
  c.FreeAndNilOne(0);
  // An empty slot and an index past the end both read as 0.
  EXPECT_EQ(c.GetAValue(0), 0u);
  EXPECT_EQ(c.GetAValue(5), 0u);
  EXPECT_EQ(c.IndexOf(9), 1);
  EXPECT_EQ(c.IndexOf(0), -1);  // a nil slot does not read as 0

  T3LongintList t;
  t.AddOne(T3_longint_rec{1, 2, 3});
  EXPECT_EQ(t.GetAValue(0).long2, 3);
  // Reading past the end gives a record whose fields are kMissing.
  EXPECT_EQ(t.GetAValue(1).long0, TMultiLongintList::kMissing);
  t.SetAValue(7, T3_longint_rec{9, 9, 9});  // ignored
  t.SetAValue(0, T3_longint_rec{4, 5, 6});
  EXPECT_EQ(t.GetAValue(0).long0, 4);

  TStringColumnAndColourList s;
  s.AddOne(TStringTrueColumnAndColourRec{3, 0xFF, u"x"});
  // An index of -1 is outside the list, and the later GetString(1) past the end gives an empty
  // text.
  s.SetString(-1, u"no");
  s.SetBackgroundColour(0, 0x00FF00);
  EXPECT_EQ(s.IndexOfTrueColumn(3), 0);
  EXPECT_EQ(s.GetBackgroundColour(0), 0x00FF00);
  EXPECT_EQ(s.GetString(1), u"");
}

// Searches by either field, then sorts on the single value. The order -1.0, 0.5, 2.5, 7.0 puts
// integer 2 first, 2.5 at index 2 and integer 3 at index 3.
TEST(RecordLists, SortsAndLookups) {
  TIntegerAndSingleList l;
  for (auto [n, s] : std::vector<std::pair<Integer, Single>>{{1, 2.5f}, {2, -1.0f}, {3, 7.0f}, {4, 0.5f}})
    l.AddOne(TIntegerAndSingleRec{n, s});
  EXPECT_EQ(l.IndexOfSingle(7.0f), 2);
  l.SortAscendingDefault();
  // SortAscendingDefault also sets sorted, which Find relies on.
  EXPECT_TRUE(l.sorted);
  EXPECT_EQ(l.GetOne(0).int_, 2);
  EXPECT_EQ(l.Find(2.5f), 2);
  EXPECT_EQ(l.Find(3.0f), -1);
  EXPECT_EQ(l.IndexOfInteger(3), 3);

  TWordFreqAndSourceNumList w;
  // An empty list gives 0, but with one entry of -4 the answer is -4, so the highest starts from
  // the entries and not from zero.
  EXPECT_EQ(w.HighestFrequency(), 0);
  w.AddOne(TWordFreqAndSourceNum{u"a", -4, 0});
  EXPECT_EQ(w.HighestFrequency(), -4);
  w.AddOne(TWordFreqAndSourceNum{u"b", 9, 1});
  // GetNext steps through the entries in order, then returns an empty record once they run out.
  EXPECT_EQ(w.GetNext().w, u"a");
  EXPECT_EQ(w.GetNext().w, u"b");
  EXPECT_EQ(w.GetNext().w, u"");
  w.Clear();
  // Clear also resets the GetNext position.
  EXPECT_EQ(w.this_, 0);

  TIntegerAnd3CardinalsList t;
  t.AddOne(TIntegerAnd3CardinalsRec{5, {1, 1, 1}});
  t.AddOne(TIntegerAnd3CardinalsRec{2, {2, 2, 2}});
  t.SetAFreq(9, 100);
  t.SortAscendingDefault();
  // Sorting on the integer puts 2 first, and its cardinals move with it.
  EXPECT_EQ(t.GetAValue(0).value.card1, 2u);
}

// ---------------------------------------------------------------------------
// Stream forms

template <class L>
std::string Saved(L& l) {
  // Saves into a fresh memory stream, requires success and returns the bytes written.
  TMemoryStream m;
  EXPECT_TRUE(l.SaveToStream(m));
  return std::string(m.Bytes());
}

// This form is the entry count, then for each entry its two integers, then each string as a
// four-byte length and its UTF-16 units. An empty string is the length 0 with no units.
TEST(StreamForms, ExactBytes) {
  T2StringsAnd2IntegersList l;
  l.AddOne(T2StringsAnd2IntegersRec{1, -2, u"ab", u""});
  std::string want;
  PutFixed32(want, 1);
  PutFixed32(want, 1);
  // -2 is written as its 32-bit two's complement.
  PutFixed32(want, static_cast<std::uint32_t>(-2));
  PutFixed32(want, 2);
  PutUtf16(want, u"ab");
  PutFixed32(want, 0);
  EXPECT_EQ(Saved(l), want);

  TWordFreqAndSourceNumList w;
  w.sorted = true;
  w.AddOne(TWordFreqAndSourceNum{u"z", 3, 4});
  want.clear();
  PutFixed32(want, 1);
  // A single byte of 1 follows the count, matching sorted = true set above, before the frequency
  // 3, the source number 4 and the string.
  want.push_back('\1');
  PutFixed32(want, 3);
  PutFixed32(want, 4);
  PutFixed32(want, 1);
  PutUtf16(want, u"z");
  EXPECT_EQ(Saved(w), want);

  TSingleHolder s(1.5f);
  TMemoryStream m;
  ASSERT_TRUE(s.SaveToStream(m));
  // 1.5 as an IEEE single is 0x3FC00000, written little-endian.
  EXPECT_EQ(m.Bytes(), std::string("\x00\x00\xC0\x3F", 4));
}

// Three lists are saved back to back into one stream and read in the same order, so each reader
// must stop exactly at the end of its own list.
TEST(StreamForms, RoundTrips) {
  T3LongintAndSingleList a;
  a.AddOne(T3LongintAndSingleRec{{1, 2, 3}, 0.25f});
  a.AddOne(T3LongintAndSingleRec{{-1, -2, -3}, -8.0f});
  TStringColumnAndColourList b;
  b.AddOne(TStringTrueColumnAndColourRec{7, 0x123456, u"t\u00e9xt"});
  TCVInt64List c;
  c.AddOne(-5000000000LL);

  TMemoryStream m;
  ASSERT_TRUE(a.SaveToStream(m));
  ASSERT_TRUE(b.SaveToStream(m));
  ASSERT_TRUE(c.SaveToStream(m));
  m.SetPosition(0);
  T3LongintAndSingleList a2;
  TStringColumnAndColourList b2;
  TCVInt64List c2;
  ASSERT_TRUE(a2.ReadFromStream(m));
  ASSERT_TRUE(b2.ReadFromStream(m));
  ASSERT_TRUE(c2.ReadFromStream(m));
  EXPECT_EQ(a2.GetOne(1).t3.long2, -3);
  EXPECT_EQ(a2.GetOne(0).s, 0.25f);
  EXPECT_EQ(b2.GetOne(0).s, u"t\u00e9xt");
  EXPECT_EQ(b2.GetOne(0).background_colour, 0x123456);
  EXPECT_EQ(c2.GetAValue(0), -5000000000LL);
}

TEST(StreamForms, ImpossibleCountsAndLengthsAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string huge_count;
  // A count of 1000 is followed by only four bytes.
  PutFixed32(huge_count, 1000);
  PutFixed32(huge_count, 0);  // one entry's worth at most
  std::string negative;
  // 0xFFFFFFFF reads as a count of -1.
  PutFixed32(negative, 0xFFFFFFFFu);
  std::string bad_string;
  // One entry with the integers 1 and 2, then a first string whose length has no bytes after it.
  PutFixed32(bad_string, 1);
  PutFixed32(bad_string, 1);
  PutFixed32(bad_string, 2);
  PutFixed32(bad_string, 0x7FFFFFFF);  // s1 length
  for (const Case& c : std::vector<Case>{{"count", huge_count}, {"negative", negative}, {"string", bad_string}}) {
    TBytesStream m(c.bytes);
    T2StringsAnd2IntegersList l;
    EXPECT_THROW(l.ReadFromStream(m), EFileReadError) << c.name;
  }
  // Fixed-size entries: a count needing more bytes than remain.
  std::string cut;
  // A count of 2 and the sorted byte are followed by one four-byte Cardinal (5) and then three
  // bytes, short of the second entry.
  PutFixed32(cut, 2);
  cut.push_back('\1');
  PutFixed32(cut, 5);
  cut += std::string("\1\0\0", 3);
  TBytesStream m(cut);
  TCardinalList l;
  EXPECT_THROW(l.ReadFromStream(m), EFileReadError);
  // A stream without even a count: false.
  TBytesStream empty(std::string("\1\0", 2));
  // Two bytes cannot hold the count, so the reader returns false rather than throwing.
  EXPECT_FALSE(TCardinalList().ReadFromStream(empty));
}

TEST(StreamForms, PointerListsDoNotStream) {
  TDoublePointerList l;
  int x = 0;
  l.AddOne(T2_Pointer{&x, nullptr});
  EXPECT_EQ(l.GetADoublePointer(0).p1, &x);
  TMemoryStream m;
  // The pointers can be stored and read back, but saving them to a stream is refused.
  EXPECT_FALSE(l.SaveToStream(m));
}

TEST(StreamForms, SmallintListWithoutCount) {
  TSmallintList l;
  for (SmallInt v : {SmallInt(-1), SmallInt(300), SmallInt(0)}) l.AddOne(v);
  TMemoryStream m;
  ASSERT_TRUE(l.SaveToStream(m));
  // No count is written, only two little-endian bytes per value: -1 is ff ff, 300 is 2c 01 and 0
  // is 00 00.
  EXPECT_EQ(m.Bytes(), std::string("\xFF\xFF\x2C\x01\x00\x00", 6));
  m.SetPosition(0);
  TSmallintList r;
  // The caller supplies the count: 4 asks for more values than the stream holds and -1 is not a
  // count, so both give false.
  EXPECT_FALSE(r.ReadFromStream(4, m));
  EXPECT_FALSE(r.ReadFromStream(-1, m));
  // The refused reads add nothing, and the read of 3 that follows still finds every value.
  EXPECT_EQ(r.Count(), 0);
  ASSERT_TRUE(r.ReadFromStream(3, m));
  EXPECT_EQ(r.GetAValue(0), -1);
  EXPECT_EQ(r.GetAValue(1), 300);
}

TEST(StreamForms, MySaveStringList) {
  for (bool objects : {false, true}) {
    TMySaveStringList l(objects);
    l.AddOne(u"alpha", 7);
    l.AddOne(u"", -3);
    TMemoryStream m;
    ASSERT_TRUE(l.SaveToStream(m));
    // 4 for the count, 4 plus 10 for "alpha" in UTF-16, 4 for the empty string, and 4 per entry
    // when the values are saved: 22 bytes without them, 30 with them.
    EXPECT_EQ(m.Size(), 4 + 4 + 10 + 4 + (objects ? 8 : 0));
    m.SetPosition(0);
    TMySaveStringList r(objects);
    // The stale entry must be gone after loading, since the count read is 2.
    r.AddOne(u"stale", 1);
    ASSERT_TRUE(r.LoadFromStream(m));
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Strings(0), u"alpha");
    // Without saved values, the loaded entry's value is 0.
    EXPECT_EQ(r.GetOne(1), objects ? -3 : 0);
  }
  // Too long for the reader: nothing written.
  TMySaveStringList l;
  // One unit over global_string_safety_limit is more than the reader accepts, so nothing is
  // written.
  l.AddOne(string(static_cast<std::size_t>(global_string_safety_limit) + 1, u'x'), 0);
  TMemoryStream m;
  EXPECT_FALSE(l.SaveToStream(m));
  EXPECT_EQ(m.Size(), 0);
  // A count larger than the bytes that follow.
  std::string bytes;
  // The count claims three strings, but only one empty string follows.
  PutFixed32(bytes, 3);
  PutFixed32(bytes, 0);
  TBytesStream s(bytes);
  EXPECT_THROW(TMySaveStringList().LoadFromStream(s), EFileReadError);
}

// ---------------------------------------------------------------------------
// String lists with data

TEST(StringLists, SetTextStr) {
  // Lines split at "\r\n", "\n" or "\r", and each "text\tnumber" line gives a string and its
  // value. A line without a tab, with a tab at its start, or with text after the tab that is not a
  // number is kept whole with the value -1.
  TStringListWithALongint l;
  l.SetTextStr(u"the\t12\r\nof\n\tstarts\rx\tnotanumber\r\ny\t-4");
  struct Want {
    const char16_t* s;
    Integer v;
  };
  const Want want[] = {{u"the", 12}, {u"of", -1}, {u"\tstarts", -1}, {u"x\tnotanumber", -1}, {u"y", -4}};
  ASSERT_EQ(l.Count(), 5);
  for (Integer i = 0; i < 5; ++i) {
    EXPECT_EQ(l.Strings(i), want[i].s);
    EXPECT_EQ(l.GetOne(i), want[i].v);
  }
  // HighestFrequency gives the largest value, 12 from "the".
  EXPECT_EQ(l.HighestFrequency(), 12);
  // SortOnFreq orders from the highest value down, so "the" (12) comes first and "y" (-4) last.
  l.SortOnFreq();
  EXPECT_EQ(l.Strings(0), u"the");
  EXPECT_EQ(l.GetOne(4), -4);
}

TEST(StringLists, AddOrIncOneCountsOne) {
  TStringListWithALongint l;
  EXPECT_EQ(l.AddOrIncOne(u"a", 10), 0);
  // "A" matches "a" at index 0, and the value goes from 10 to 11, one more rather than 10 more.
  EXPECT_EQ(l.AddOrIncOne(u"A", 10), 0);  // the list ignores case by default
  EXPECT_EQ(l.GetOne(0), 11);
  l.SetCaseSensitive(true);
  // Once case counts, "A" is a new entry at index 1.
  EXPECT_EQ(l.AddOrIncOne(u"A", 10), 1);

  TStringListWithLongintList ll;
  EXPECT_EQ(ll.AddOrIncOne(u"w", 5), 1);
  EXPECT_EQ(ll.AddOrIncOne(u"w", 5), 1);
  // The result stays 1 when the value 5 is given again and becomes 2 with the new value 6.
  EXPECT_EQ(ll.AddOrIncOne(u"w", 6), 2);

  TStringListWith2LongintList two;
  two.AddOrIncOne(u"p", T2_longint_rec{1, 1});
  // The second add of "p" raises long0 from 1 to 2, not by 50.
  two.AddOrIncOne(u"p", T2_longint_rec{50, 50});
  two.AddOrIncOne(u"q", T2_longint_rec{1, 3});
  // Raises field 1 of entry 1, "q", from 3 to 4.
  two.IncOne(1, 1);
  two.AddToOneFreq(0, 5, 2);  // no such field: nothing
  two.IncOne(9, 0);           // no such entry: nothing
  EXPECT_EQ(two.GetOne(0).long0, 2);
  EXPECT_EQ(two.GetOne(1).long1, 4);
  EXPECT_EQ(two.Repeateds(0), 1);
  EXPECT_EQ(two.Repeateds(1), 1);
}

TEST(StringLists, SortedDuplicatesDoNotLeakOrReplace) {
  TStringListWithASingle l;
  l.SetSorted(true);
  // AddOne returns the sorted index, so "a" goes in at 0 ahead of "b".
  EXPECT_EQ(l.AddOne(u"b", 1.0f), 0);
  EXPECT_EQ(l.AddOne(u"a", 2.0f), 0);
  // The duplicate "b" returns the index of the entry already there, and its value stays 1.0.
  EXPECT_EQ(l.AddOne(u"b", 9.0f), 1);  // kept with its value
  EXPECT_EQ(l.GetOne(1), 1.0f);
  // ReverseTheSort turns the ascending order round, so "b" comes first.
  l.ReverseTheSort();
  EXPECT_EQ(l.Strings(0), u"b");
  l.ReduceTo(1);
  EXPECT_EQ(l.Count(), 1);
}

TEST(StringLists, Sorts) {
  TStringListWithFreqPointers f;
  f.AddOne(u"b", 2);
  f.AddOne(u"c", 5);
  f.AddOne(u"a", 2);
  f.AddOrIncOne(u"a", 100);
  f.AddOrIncOne(u"b", 100);
  // "a" and "b" end with equal counts below the 5 of "c"; the tie comes out "a" before "b", even
  // though "b" was added first.
  f.SortOnFreq();
  EXPECT_EQ(f.Strings(0), u"c");
  EXPECT_EQ(f.Strings(1), u"a");
  EXPECT_EQ(f.Strings(2), u"b");

  TStringListWithIntAndSingle s;
  s.AddOne(u"x", TIntegerAndSingleRec{2, 1.0f});
  s.AddOne(u"y", TIntegerAndSingleRec{1, 5.0f});
  s.AddOne(u"z", TIntegerAndSingleRec{2, 0.5f});
  // Ascending on the integer puts "y" (1) first, and "z" comes ahead of "x" although both hold 2.
  s.SortOnInt(true);
  EXPECT_EQ(s.Strings(0), u"y");
  EXPECT_EQ(s.Strings(1), u"z");
  // Descending on the single value puts "y" (5.0) first.
  s.SortOnSingle(false);
  EXPECT_EQ(s.Strings(0), u"y");
  s.SortOnStrings(false);
  EXPECT_EQ(s.Strings(0), u"z");

  TStringListWithStringAndMeanAndSD_rec m;
  m.AddOne(u"p", TStringAndMeanAndSD_rec{{1.0f, 2.0f}, u"e"});
  m.AddOne(u"q", TStringAndMeanAndSD_rec{{1.0f, 1.0f}, u""});
  // The two means tie at 1.0, and "q" comes first with the smaller second value.
  m.SortOnMeans();
  EXPECT_EQ(m.Strings(0), u"q");
  // The extra strings move with their entries during the sort.
  EXPECT_EQ(m.GetOne(1).extra, u"e");
}

// A search-word file whose name is not UTF-8 is read by its bytes.
TEST(StringLists, SearchWordFilesWithNamesThatAreNotUtf8) {
  testing_support::ScratchDir dir;
  testing_support::WriteFile(dir.Path("\xFF.txt"), "cat, dog\n");
  TSimpleSearchlist l;
  // The single line "cat, dog" gives two entries, found through the raw bytes of the name.
  EXPECT_TRUE(l.LoadFromFile(FromSysPath(dir.Path("\xFF.txt")), false));
  EXPECT_EQ(l.Count(), 2);
}

TEST(FreeFunctions, ExchangeAndConversions) {
  TSmallAndLongRec a{1, 2}, b{3, 4};
  // The whole records are exchanged, both the small field and the long field.
  ExchangeTwoSmallAndLongRecs(a, b);
  EXPECT_EQ(a.small, 3);
  EXPECT_EQ(b.long_, 2);
  // 0.75 is exact in binary, so the round trip through the scoring record must give it back
  // unchanged.
  const auto r = IntegerAndSingleForScoringRecToIntegerAndSingleRec(
      IntegerAndSingleRecToIntegerAndSingleForScoringRec(TIntegerAndSingleRec{7, 0.75f}));
  EXPECT_EQ(r.int_, 7);
  EXPECT_EQ(r.s, 0.75f);
}

}  // namespace
}  // namespace cv
