/*
 * Tests the tab-field and string-list helpers. They cover reading and parsing fields after tabs,
 * sorting lists by a field (checked against GNU sort), splitting and joining text, list upkeep,
 * custom sorting and the list classes. The helpers Lines, Fill, Obj and ObjValue turn a list into
 * a comparable vector and carry plain integers through each line's object pointer. Every sort goes
 * through SetSortDescendingAndSort, which sets the shared sort_descending flag. Each test that
 * sorts sets that flag back to false before it ends, so later sorts start in ascending order.
 */
#include "text/string_lists/tab_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sysutils.h"
#include "platform/utf.h"
#include "stored/wdef_vocabulary.h"

namespace cv {
namespace {

// Copies only the strings, in list order, so a whole list can be checked with one EXPECT_EQ; the
// objects are not compared.
std::vector<std::u16string> Lines(const TStringList& list) {
  std::vector<std::u16string> v;
  for (Integer i = 0; i < list.Count(); ++i) v.push_back(list[i]);
  return v;
}

// Clearing first lets one list be reused with exactly the given lines; the lines added here carry
// no objects.
void Fill(TStringList& list, std::initializer_list<const char16_t*> lines) {
  list.Clear();
  for (auto* l : lines) list.Add(l);
}

// The integer goes through intptr_t both ways, so the sign survives the round trip: Obj(-4) reads
// back as -4 through ObjValue, as the pointer-format test needs.
void* Obj(Integer v) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(v)); }
Integer ObjValue(const TStringList& list, Integer i) {
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(list.Objects(i)));
}

// ---------------------------------------------------------------------------
// Tab fields

TEST(TabFields, Fields) {
  // The count says how many tabs to pass: 2 on "a\tb\tc" gives "c", 3 asks past the last field and
  // gives "". Left out, it picks "b". 0 gives "" rather than the first field.
  EXPECT_EQ(AfterTabPart(u"a\tb\tc", 2), u"c");
  EXPECT_EQ(AfterTabPart(u"a\tb\tc", 3), u"");
  EXPECT_EQ(AfterTabPart(u"a\tb\tc"), u"b");
  EXPECT_EQ(AfterTabPart(u"a\tb\tc", 0), u"");
  // With no tab there is no pre-tab part, so the result is empty rather than the whole line.
  EXPECT_EQ(PreTabPart(u"abc"), u"");
  EXPECT_EQ(PreTabPart(u"ab\tc"), u"ab");
  // A thousands comma is accepted (1,234 gives 1234). A field that is not a number, a missing
  // field, and a value too large for Integer all give -1.
  EXPECT_EQ(AfterTabIntegerOf(u"x\t1,234"), 1234);
  EXPECT_EQ(AfterTabIntegerOf(u"x\tnone"), -1);
  EXPECT_EQ(AfterTabIntegerOf(u"x"), -1);
  EXPECT_EQ(AfterTabIntegerOf(u"x\t99999999999"), -1);
  // The float form also answers -1 when the text is no number or, as 1e300 is, too large for a
  // float.
  EXPECT_FLOAT_EQ(AfterTabFloatOf(u"x\t2.5", 1), 2.5f);
  EXPECT_FLOAT_EQ(AfterTabFloatOf(u"x\tabc", 1), -1.0f);
  EXPECT_FLOAT_EQ(AfterTabFloatOf(u"x\t1e300", 1), -1.0f);
  // Without a tab the whole line is taken as the path. PreTabFilenameOf keeps only the name after
  // the last folder.
  EXPECT_EQ(PreTabPathAndFilenameOf(u"/data/a.txt\t12"), u"/data/a.txt");
  EXPECT_EQ(PreTabPathAndFilenameOf(u"/data/a.txt"), u"/data/a.txt");
  EXPECT_EQ(PreTabFilenameOf(u"/data/a.txt\t12"), u"a.txt");
  // No leading tab is written when the first part is empty.
  EXPECT_EQ(AddWithTab(u"a", u"b"), u"a\tb");
  EXPECT_EQ(AddWithTab(u"", u"b"), u"b");
  TStringList list;
  Fill(list, {u"/a\t1", u"/b\t2", u"/a\t3", u"/A\t4"});
  // Expected 2 is the later of the two exact "/a" lines. Neither the first match at 0 nor the "/A"
  // at 3 is returned.
  EXPECT_EQ(IndexOfPreTabFnameOnly(list, u"/a"), 2);
  EXPECT_EQ(IndexOfPreTabFnameOnly(list, u"/c"), -1);
}

// A field that holds no date is a failure the Try form reports; the plain
// form falls back to the current date and time.
TEST(TabFields, Dates) {
  // Dates are day/month/year, so 03/02/1999 is the third of February. The field number 2 reads the
  // third field. The failures are text, 31 February, a missing field and hour 25.
  TDateTime d = 0;
  ASSERT_TRUE(TryAfterTabDateOf(u"f\t25/12/2020 10:30:15", 1, d));
  EXPECT_DOUBLE_EQ(d, EncodeDate(2020, 12, 25) + EncodeTime(10, 30, 15, 0));
  ASSERT_TRUE(TryAfterTabDateOf(u"f\t1\t03/02/1999", 2, d));
  EXPECT_DOUBLE_EQ(d, EncodeDate(1999, 2, 3));
  EXPECT_FALSE(TryAfterTabDateOf(u"f\tsoon", 1, d));
  EXPECT_FALSE(TryAfterTabDateOf(u"f\t31/02/2020", 1, d));
  EXPECT_FALSE(TryAfterTabDateOf(u"f", 1, d));
  EXPECT_FALSE(TryAfterTabDateOf(u"f\t25/12/2020 25:00", 1, d));
  // The fallback time is taken inside the call, so it can only be checked to lie between two
  // readings of Now().
  const TDateTime before = Now();
  const TDateTime got = AfterTabDateOf(u"f\tsoon");
  EXPECT_GE(got, before);
  EXPECT_LE(got, Now());
}

// ---------------------------------------------------------------------------
// Tab-field sorts against GNU sort on real data: UnicodeData.txt with its
// fields separated by tabs.  The keys of the sorted lines must come in the
// same order (lines with equal keys may come in any order).

std::vector<std::string> UnicodeDataLines(std::size_t max_lines) {
  // The file's fields are separated by ';'. Each ';' becomes a tab so the same lines feed the
  // tab-field compares and sort's tab separator. A missing file gives no lines, and the test then
  // skips.
  std::ifstream in("/usr/share/unicode/UnicodeData.txt");
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && std::getline(in, line)) {
    for (char& c : line)
      if (c == ';') c = '\t';
    lines.push_back(line);
  }
  return lines;
}

// Writes the lines to a mkstemp file and pipes them through sort with LC_ALL=C, so keys compare
// byte by byte. The tab separator is made by printf inside the shell command. fgets reads at most
// 4096 bytes at a time, so pieces gather in cur until the newline and a long line stays one line.
// If the temporary file cannot be made, the result is empty and the size assertion fails.
std::vector<std::string> GnuSorted(const std::vector<std::string>& lines, const std::string& keys) {
  char name[] = "/tmp/cv_tab_sort_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  FILE* f = fdopen(fd, "w");
  for (const auto& l : lines) std::fprintf(f, "%s\n", l.c_str());
  std::fclose(f);
  std::vector<std::string> out;
  const std::string cmd = "LC_ALL=C sort -t\"$(printf '\\t')\" " + keys + " " + name;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::string cur;
    while (std::fgets(buf, sizeof buf, p)) {
      cur += buf;
      if (!cur.empty() && cur.back() == '\n') {
        cur.pop_back();
        out.push_back(cur);
        cur.clear();
      }
    }
    pclose(p);
  }
  std::remove(name);
  return out;
}

// Returns field n (0-based): each pass steps just past the next tab. The last field has no tab
// after it, so find gives npos and substr takes the rest of the line.
std::string FieldOf(const std::string& line, int n) {
  std::size_t start = 0;
  for (int k = 0; k < n; ++k) start = line.find('\t', start) + 1;
  return line.substr(start, line.find('\t', start) - start);
}

TEST(TabFieldsOracle, SortsAgreeWithGnuSort) {
  // CV_TAB_SORT_LINES raises or lowers the default of 20,000 lines, for example for the
  // million-line run.
  std::size_t size = 20000;
  if (const char* e = std::getenv("CV_TAB_SORT_LINES")) size = std::strtoul(e, nullptr, 10);
  auto lines = UnicodeDataLines(size);
  // Fewer than 1000 lines means UnicodeData.txt is absent or cut short, so the test skips instead
  // of failing.
  if (lines.size() < 1000) GTEST_SKIP() << "no UnicodeData.txt (apt-get install unicode-data)";
  // Repeat the data up to the size asked for (the full-size run of the
  // script asks for a million lines).
  for (std::size_t i = 0; lines.size() < size; ++i) lines.push_back(lines[i]);
  // Each case pairs one of our compare functions and a direction with the matching sort keys, for
  // example -k4,4nr for field 3 descending. It also gives the field to compare and whether that
  // field is read as a number.
  struct Case {
    const char* name;
    TStringListSortCompare compare;
    bool descending;
    std::string gnu_keys;
    int field;      // the key field (0-based)
    bool numeric;
  } const cases[] = {
      {"combining class ascending", StringListCompareStringsIntegerAfterTab3, false, "-k4,4n", 3, true},
      {"combining class descending", StringListCompareStringsIntegerAfterTab3, true, "-k4,4nr", 3, true},
      {"code point as a file name", StringListCompareStringsFilenamePreTab, false, "-k1,1", 0, false},
      {"code point descending", StringListCompareStringsFilenamePreTab, true, "-k1,1r", 0, false},
  };
  // A fresh list is built from the unsorted lines for each case, so no case sorts the output of
  // another.
  for (const auto& c : cases) {
    TStringList list;
    for (const auto& l : lines) list.Add(Utf8ToUtf16(l));
    SetSortDescendingAndSort(c.descending, list, c.compare);
    // The sort leaves sort_descending set. Resetting it keeps the next case and later tests
    // ascending.
    sort_descending = false;
    const auto gnu = GnuSorted(lines, c.gnu_keys);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(gnu.size(), lines.size()) << c.name;
    for (std::size_t i = 0; i < gnu.size(); ++i) {
      const std::string ours = FieldOf(Utf16ToUtf8(list[static_cast<Integer>(i)]), c.field);
      const std::string theirs = FieldOf(gnu[i], c.field);
      if (c.numeric)
        ASSERT_EQ(std::stol(ours), std::stol(theirs)) << c.name << " line " << i;
      else
        ASSERT_EQ(ours, theirs) << c.name << " line " << i;
    }
  }
}

TEST(TabFields, DateAndFloatSorts) {
  TStringList list;
  Fill(list, {u"a\t02/01/2000", u"b\t01/01/2000", u"c\t03/01/1999"});
  // The false flag still leaves the 2000 dates before the 1999 one.
  SetSortDescendingAndSort(false, list, StringListCompareStringsDateAfterTab);
  // CompareDates puts the later date first.
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a\t02/01/2000", u"b\t01/01/2000", u"c\t03/01/1999"}));
  // Descending reverses that order, so the earliest date, 03/01/1999, comes first.
  SetSortDescendingAndSort(true, list, StringListCompareStringsDateAfterTab);
  EXPECT_EQ(list[0], u"c\t03/01/1999");
  // The key is the third field compared as a number: -1.25 < 2.5 < 10. A text compare would place
  // "10" before "2.5".
  Fill(list, {u"a\t1\t2.5", u"b\t1\t-1.25", u"c\t1\t10"});
  SetSortDescendingAndSort(false, list, StringListCompareStringsFloatAfterTab2);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"b\t1\t-1.25", u"a\t1\t2.5", u"c\t1\t10"}));
  // Resets the shared flag left set by the sorts above.
  sort_descending = false;
}

// ---------------------------------------------------------------------------
// Splitting and joining

TEST(TabFields, Splitting) {
  // CRLF splits, and each line is trimmed (" b " becomes "b"). A final break still yields a last,
  // empty line.
  EXPECT_EQ(Lines(*StringListFromString(u"a\r\n b \r\n")), (std::vector<std::u16string>{u"a", u"b", u""}));
  // With ';' as the separator, an empty field between two separators is kept.
  EXPECT_EQ(Lines(*StringListFromString(u"a;;b", u';')), (std::vector<std::u16string>{u"a", u"", u"b"}));
  // The array form does not trim, so " y" keeps its space.
  EXPECT_EQ(StringArrayFromString(u',', u"x, y"), (std::vector<string>{u"x", u" y"}));
  TStringList list;
  // This form keeps the quote characters and still splits at the comma inside them. The trailing
  // comma adds an empty fourth item, and the return is the item count.
  EXPECT_EQ(StringToStringListAllowDoubleQuotes(u',', u"a,\"b,c\",", list), 4);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"\"b", u"c\"", u""}));
  EXPECT_EQ(StringToStringListAllowDoubleQuotes(u',', u"", list), 0);
  // This form honours quotes and strips them. An unclosed quote returns -2, but the pieces read so
  // far stay in the list.
  EXPECT_EQ(StringToStringList(u',', u"a,\"b c\",d", list), 3);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"b c", u"d"}));
  EXPECT_EQ(StringToStringList(u',', u"a,\"b", list), -2);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(StringToStringList(u',', u"", list), 0);
  // Items are trimmed, and a trailing comma adds no empty item.
  EXPECT_EQ(Lines(*CommaSeparatedStrings(u"a, b, c")), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(Lines(*CommaSeparatedStrings(u"a,")), (std::vector<std::u16string>{u"a"}));
  Fill(list, {u"ab", u"cd", u"ef"});
  // With arguments 0 and 3, the three-item list shows "ab,cd" followed by " etc.". Without them
  // every item is joined.
  EXPECT_EQ(StringListToString(u',', list, 0, 3), u"ab,cd etc.");
  EXPECT_EQ(StringListToString(u',', list), u"ab,cd,ef");
  Fill(list, {u"ab", u"", u"ef"});
  EXPECT_EQ(StringListToString(u'/', list, 1), u"ef");
  Fill(list, {u"a\tb", u"", u"c"});
  // Each non-empty line becomes its own list of tab fields; the empty middle line gives none, so
  // three lines yield two lists.
  const auto arrays = ArrayOfStringlists(list);
  ASSERT_EQ(arrays.size(), 2u);
  EXPECT_EQ(Lines(*arrays[0]), (std::vector<std::u16string>{u"a", u"b"}));
  // The separator is added only when there is already text to follow.
  EXPECT_EQ(AddToListWithSeparatorIfNeeded(u"", u"a", u", "), u"a");
  EXPECT_EQ(AddToListWithSeparatorIfNeeded(u"a", u"b", u", "), u"a, b");
  Fill(list, {u"/x/one", u"c:\\two", u"three"});
  // The last name of each path, with either slash, is joined by '+'. The second argument bounds
  // how many: 1 gives "one+two" and 9 gives all three.
  EXPECT_EQ(FolderNamesAsText(list, 1), u"one+two");
  EXPECT_EQ(FolderNamesAsText(list, 9), u"one+two+three");
  // Each column mark becomes a vertical tab.
  EXPECT_EQ(FromColumnedWidestringToVerticalTabbed(u"a|b|c", u'|'), u"a\vb\vc");
}

// The whole mark is passed over, whatever its length.
TEST(TabFields, HalvesSplitAtMark) {
  // The last case shows an empty mark: no split, the whole text is the before half.
  struct Case {
    const char16_t *text, *mark, *before, *after;
  } const cases[] = {
      {u"key=value", u"=", u"key", u"value"},
      {u"key::value", u"::", u"key", u"value"},
      {u"a --> b --> c", u" --> ", u"a", u"b --> c"},
      {u"no mark", u"::", u"no mark", u""},
      {u"ends::", u"::", u"ends", u""},
      {u"text", u"", u"text", u""},
  };
  for (const auto& c : cases) {
    // Only the first mark splits: in the third case "b --> c" stays whole after it.
    const auto h = StringHalvesSplitAtMark(c.text, c.mark);
    EXPECT_EQ(h.before, c.before) << Utf16ToUtf8(c.text);
    EXPECT_EQ(h.after, c.after) << Utf16ToUtf8(c.text);
  }
}

TEST(TabFields, ColourMarkup) {
  // Each <#hex> marker starts a new item and is removed from the text. The hex value is stored as
  // the object of the item that follows, 0xFF at index 1 here.
  const auto list = StringlistFromStringWithHexColourWords(u"plain <#FF0000>red more <#00FF00>green");
  EXPECT_EQ(Lines(*list), (std::vector<std::u16string>{u"plain ", u"red more ", u"green"}));
  const auto coloured = StringlistFromStringWithHexColourWords(u"say <#FF> hello");
  EXPECT_EQ(Lines(*coloured), (std::vector<std::u16string>{u"say ", u" ", u"hello"}));
  EXPECT_EQ(ObjValue(*coloured, 1), 0xFF);
  // Bad hex digits throw EConvertError. A "<#" with no closing '>' is left in the text unchanged.
  EXPECT_THROW(StringlistFromStringWithHexColourWords(u"<#zz> x"), EConvertError);
  EXPECT_EQ(Lines(*StringlistFromStringWithHexColourWords(u"no colour <# here")),
            (std::vector<std::u16string>{u"no colour <# here"}));
}

// ---------------------------------------------------------------------------
// List maintenance

// The (line, object) pairs are reversed; the objects, which may hold
// frequencies or objects an owning list frees, stay with their lines.
TEST(TabFields, ReverseKeepsObjectsWithTheirLines) {
  // The objects stand for frequencies, which must follow their words when the order is reversed.
  TStringList list;
  list.AddObject(u"the", Obj(120));
  list.AddObject(u"of", Obj(75));
  list.AddObject(u"and", Obj(60));
  ReverseAStringList(list);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"and", u"of", u"the"}));
  EXPECT_EQ(ObjValue(list, 0), 60);
  EXPECT_EQ(ObjValue(list, 1), 75);
  EXPECT_EQ(ObjValue(list, 2), 120);
  // A one-item list keeps its only pair unchanged.
  TStringList one;
  one.AddObject(u"x", Obj(5));
  ReverseAStringList(one);
  EXPECT_EQ(ObjValue(one, 0), 5);
  // An owning list still frees each object once (ASan would see a double free
  // or a leak).
  {
    // The block scope destroys the owning list at its closing brace, so the deleter runs for each
    // object after the reversal.
    TStringList owning;
    owning.SetOwnsObjects(true);
    owning.SetObjectDeleter([](void* p) { delete static_cast<int*>(p); });
    owning.AddObject(u"a", new int(1));
    owning.AddObject(u"b", new int(2));
    ReverseAStringList(owning);
    // The object of "b", 2, now sits at index 0: the pointers moved with their lines and were not
    // freed.
    EXPECT_EQ(*static_cast<int*>(owning.Objects(0)), 2);
  }
}

TEST(TabFields, RandomReduce) {
  TStringList list;
  for (int i = 0; i < 50; ++i) list.Add(IntToStr(i));
  // A negative or too large target leaves the list alone. A target of 10 leaves exactly ten lines
  // and 0 empties it. Which lines survive is random, so only counts are checked.
  RandomReduceStringlist(list, -1);  // nothing, and no endless loop
  EXPECT_EQ(list.Count(), 50);
  RandomReduceStringlist(list, 60);
  EXPECT_EQ(list.Count(), 50);
  RandomReduceStringlist(list, 10);
  EXPECT_EQ(list.Count(), 10);
  RandomReduceStringlist(list, 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TabFields, TrimAndRemove) {
  TStringList list;
  Fill(list, {u" a ", u"", u"", u"b", u"  ", u"c", u" last "});
  bool ok = false;
  std::vector<Integer> reports;
  // With false, empty and space-only lines go. Expected: " a " loses only its leading space, "
  // last " keeps both spaces, and ok is set true. The callback receives progress reports.
  TrimAStringlist(list, false, [&](Integer p) { reports.push_back(p); }, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a ", u"b", u"c", u" last "}));
  EXPECT_FALSE(reports.empty());
  Fill(list, {u"a", u"", u"", u"b", u" ", u"c", u"z"});
  // With true, only a repeated empty line is dropped: one "" and the " " line remain.
  TrimAStringlist(list, true, nullptr, ok);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"", u"b", u" ", u"c", u"z"}));
  Fill(list, {u"keep", u"drop1", u"keep2", u"drop2"});
  // rfind at position 0 is a starts-with test, so "drop1" and "drop2" go. A null list on the next
  // line is accepted and changes nothing.
  StringListRemoveLinesMeetingCondition(&list, [](const string& s) { return s.rfind(u"drop", 0) == 0; });
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"keep", u"keep2"}));
  StringListRemoveLinesMeetingCondition(nullptr, [](const string&) { return true; });
  // For each line the callback fills the record: chuck drops the line, and convert_it with
  // converted replaces it. The result is a new list, so "keep" is dropped and "keep2" becomes
  // "keep2!".
  const auto converted = StringListRemovingAnyLines(list, [](const string& s, TConvertedStringAnd2BooleansRec& r) {
    r.chuck = s == u"keep";
    r.convert_it = true;
    r.converted = s + u"!";
  });
  EXPECT_EQ(Lines(*converted), (std::vector<std::u16string>{u"keep2!"}));
}

TEST(TabFields, ForceItemsToInclude) {
  TStringList list;
  // The value is placed in numeric order among the items. 3 goes between 1 and 5, 9 is appended,
  // and an existing 5 is not added twice. A non-numeric item throws EConvertError.
  Fill(list, {u"1", u"5"});
  ForceItemsToInclude(list, 3);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"1", u"3", u"5"}));
  Fill(list, {u"1", u"5"});
  ForceItemsToInclude(list, 9);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"1", u"5", u"9"}));
  Fill(list, {u"1", u"5"});
  ForceItemsToInclude(list, 5);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"1", u"5"}));
  Fill(list, {u"1", u"x"});
  EXPECT_THROW(ForceItemsToInclude(list, 3), EConvertError);
}

TEST(TabFields, PointersAndRequirements) {
  TStringList list;
  // The float's bit pattern is stored in the pointer slot. The format call reads it back as a
  // single and appends it after the separator with two decimals.
  float f = 2.5f;
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  list.AddObject(u"x", reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits)));
  FormatStringListWithPOintersAsSingles(list, u"\t");
  EXPECT_EQ(list[0], u"x\t2.50");
  list.Clear();
  list.AddObject(u"a", Obj(3));
  list.AddObject(u"b", Obj(-4));
  // Each line is followed by its object printed through the format, and the pieces are joined with
  // nothing between them.
  EXPECT_EQ(StringListAsStringWithPointersFormattedAs(list, u"=%d;"), u"a=3;b=-4;");
  // The zero-initialised record switches every measure off; only Dice and T score are turned on,
  // and each threshold prints with three decimals.
  TConcgramMutualChecks checks{};
  checks.proc_settings[MI_Dice].do_it = 1;
  checks.proc_settings[MI_Dice].threshold = 0.5f;
  checks.proc_settings[MI_T_Score].do_it = 1;
  checks.proc_settings[MI_T_Score].threshold = 2;
  EXPECT_EQ(RelationshipRequirements(checks), MutualInfoChoices(MI_Dice) + u" 0.500," + MutualInfoChoices(MI_T_Score) + u" 2.000");
  // With every measure off the text is empty.
  EXPECT_EQ(RelationshipRequirements(TConcgramMutualChecks{}), u"");
  // The ß has no one-unit capital, so it stays as it is while the other letters are upper-cased.
  EXPECT_EQ(OutputConvertedStr(upper_case_output, u"stra\u00DFe"), u"STRA\u00DFE");
  EXPECT_EQ(OutputConvertedStr(lower_case_output, u"ABC"), u"abc");
  EXPECT_EQ(OutputConvertedStr(as_it_comes_output, u"aBc"), u"aBc");
}

// ---------------------------------------------------------------------------
// Custom sort

TEST(TabFields, CustomSort) {
  // The comma list is trimmed and ordered longest first, so a longer term is tried before a
  // shorter one inside it. Each object is the term's place in the given list: alpha was second, so
  // 1.
  const auto order = CustomSortPreparedStringlist(u"beta, alpha");
  ASSERT_EQ(order->Count(), 2);
  EXPECT_EQ((*order)[0], u"alpha");  // longest first
  EXPECT_EQ(ObjValue(*order, 0), 1);
  // Each term found becomes a run of marks as long as the term: beta becomes four marks, alpha
  // five.
  EXPECT_EQ(NormalisedLineForCustomSort(u"x beta alpha", *order), u"x @@@@ AAAAA");
  TStringList lines;
  Fill(lines, {u"zeta", u"alpha one", u"beta two", u"Alpha"});
  const auto sorted = CustomLinesSorted(lines, *order);
  // Lines with the term listed first come first. "Alpha" matches alpha despite its case, and
  // "zeta", which has no term, goes last.
  EXPECT_EQ(Lines(*sorted), (std::vector<std::u16string>{u"beta two", u"alpha one", u"Alpha", u"zeta"}));
  EXPECT_EQ(ObjValue(*sorted, 0), 2);
}

// ---------------------------------------------------------------------------
// Classes

TEST(TabFields, NotifyStringlist) {
  std::vector<Integer> told;
  // The callback receives line counts while text is loaded.
  TNotifyStringlist list([&](Integer n) { told.push_back(n); });
  string text;
  for (int i = 0; i < 600; ++i) text += u"line\r\n";
  list.SetTextStr(text);
  EXPECT_EQ(list.Count(), 600);
  // For 600 lines it is told 255, then 511, then the final count.
  EXPECT_EQ(told, (std::vector<Integer>{255, 511, 600}));
  told.clear();
  // A lone CR and a lone LF each end a line.
  list.SetTextStr(u"a\rb\nc");
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  list.line_break = u"||";
  // Once line_break is set, only "||" splits, and the CRLF stays inside the second line.
  list.SetTextStr(u"a||b\r\nc");
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"a", u"b\r\nc"}));
}

TEST(TabFields, FilenamesStringlist) {
  // A unique temporary folder holds one real file so that existence checks have something to find.
  // It is removed at the end.
  char dir[] = "/tmp/cv_tab_files_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/real.txt";
  std::ofstream(file) << "x";
  const string f16 = Utf8ToUtf16(file);
  TFilenamesStringlist list;
  // Only the middle field of this line names a real file. FilenameInLine picks that field out of
  // the tabbed line.
  list.Add(u"/no/such\t" + f16 + u"\t3");
  list.Add(u"/no/such/file");
  list.Add(f16);
  EXPECT_TRUE(TFilenamesStringlist::IsAnExistingFilename(f16));
  EXPECT_FALSE(TFilenamesStringlist::IsAnExistingFilename(u""));
  EXPECT_EQ(TFilenamesStringlist::FilenameInLine(list[0]), f16);
  // The first line is reduced to the real file's name, and the line naming a missing file is
  // dropped.
  list.ReduceToExistingFilenames();
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{f16, f16}));
  // The one-byte file comes back with a CRLF added. A missing file gives "" rather than an error.
  EXPECT_EQ(GetTextFromFile(f16), u"x\r\n");
  EXPECT_EQ(GetTextFromFile(u"/no/such/file"), u"");
  std::remove(file.c_str());
  rmdir(dir);
}

TEST(TabFields, InsertedTextPositions) {
  TInsertedTextPositionList list;
  // Fields are read by position: the third value, 70 for the second row, is the hit start, and the
  // second value is hit_number.
  list.Add({1, 2, 30, 4});
  list.Add({5, 6, 70, 8});
  EXPECT_EQ(list.GetAHitStart(1), 70);
  TInsertedTextHolder* holder = nullptr;
  EXPECT_EQ(list.GetOne(0, &holder).hit_number, 2);
  ASSERT_NE(holder, nullptr);
  // Index 2 is past the two rows and throws EListError.
  EXPECT_THROW(list.GetOne(2), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace cv
