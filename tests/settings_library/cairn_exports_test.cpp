// The get/set exports of libCairn7, in one process.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cairn_test_support.h"
#include "settings_library/cairn7.h"

namespace {

using cvtest::RegionBytes;

// Each test works on the fixture's region_. RegionBytes gives its raw bytes, which the tests
// compare whole or read at fixed offsets.
class CairnExports : public cvtest::RegionTest {};

// Maps a null result to "<null>", so a getter that returns null fails visibly instead of being
// taken for an empty text or building a string from a null pointer.
std::u16string Text(const char16_t* p) { return p == nullptr ? u"<null>" : std::u16string(p); }

// For every scalar setter: a new value returns true, the same value again returns false, and the
// getter returns it. The value also sits at a fixed offset of the 92512-byte region in its own
// width, where any process mapping the region can read it.
TEST_F(CairnExports, ScalarSettersReportAChangeOnceAndEveryProcessSeesTheBytes) {
  struct Case {
    const char* name;
    std::function<bool()> set;
    std::function<long long()> get;
    long long expected;
    std::size_t offset, size;
  };
  const Case cases[] = {
      {"AutoSaveMinutes", [] { return SetAutoSaveMinutes(10); }, [] { return GetAutoSaveMinutes(); }, 10, 92400, 4},
      {"IgnoreTagsSpan", [] { return SetIgnoreTagsSpan(-2); }, [] { return GetIgnoreTagsSpan(); }, -2, 92456, 2},
      {"TempOne32char", [] { return SetTempOne32char(0x1F600); }, [] { return GetTempOne32char(); }, 0x1F600, 92392, 4},
      {"ShellWnd", [] { return SetShellWnd(0xCAFE); }, [] { return GetShellWnd(); }, 0xCAFE, 92368, 4},
      {"AskRunConc", [] { return SetAskWhetherToSaveRunConcData(1); }, [] { return GetAskWhetherToSaveRunConcData(); }, 1, 92504, 1},
      {"TMSOfficeStyle", [] { return SetTMSOfficeStyle(9); }, [] { return GetTMSOfficeStyle(); }, 9, 36524, 1},
      {"ConcEntriesWanted", [] { return SetConcSaveRecEntriesWantedPerSw(77); }, [] { return GetConcSaveRecEntriesWantedPerSW(); }, 77, 47192 + 648, 4},
      {"ToolsOpen[tt_kwic]", [] { return SetToolsOpen(1, 3); }, [] { return GetToolsOpen(1); }, 3, 14468 + 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.set());
    EXPECT_FALSE(c.set());
    EXPECT_EQ(c.get(), c.expected);
    const auto bytes = RegionBytes(region_);
    // The size is checked inside the loop, so a wrong size stops the case before memcpy reads at
    // an offset near the end.
    ASSERT_EQ(bytes.size(), 92512u);
    long long stored = 0;
    std::memcpy(&stored, &bytes[c.offset], c.size);
    // 2-byte fields are signed: -2 is stored as 0xFFFE, which the copy reads as 65534 until it is
    // narrowed to int16_t.
    if (c.size == 2) stored = static_cast<int16_t>(stored);
    EXPECT_EQ(stored, c.expected);
  }
}

// Texts longer than the field are cut to 260 units. Setting the same long text again matches the
// stored cut copy, so it is no change.
TEST_F(CairnExports, OverLongTextIsCutAndARepeatIsNoChange) {
  const std::u16string long_text(300, u'x');
  EXPECT_TRUE(SetTempPathFolder(long_text.c_str()));
  EXPECT_EQ(Text(GetTempPathFolder()), std::u16string(260, u'x'));
  EXPECT_FALSE(SetTempPathFolder(long_text.c_str()));
  // A surrogate pair that would straddle the cut is left out whole.
  const std::u16string pair_at_end = std::u16string(259, u'y') + u"\U0001F600";
  EXPECT_TRUE(SetTempPathFolder(pair_at_end.c_str()));
  // 259 units plus a two-unit pair make 261. A cut at 260 would keep only the high surrogate, so
  // the pair is dropped and 259 units remain.
  EXPECT_EQ(Text(GetTempPathFolder()), std::u16string(259, u'y'));
  // The end-of-text header holds 80 characters.
  EXPECT_TRUE(SetEndOfTextHeader(long_text.c_str()));
  EXPECT_EQ(Text(GetEndOfTextHeader()).size(), 80u);
  // The repeat matches the stored 80 units, so it is no change.
  EXPECT_FALSE(SetEndOfTextHeader(long_text.c_str()));
}

// Trailing separators, doubled slashes, "." and ".." are resolved before the text is stored and
// compared. So "/data//old/../corpus/." names the same folder as "/data/corpus" and is no change.
TEST_F(CairnExports, FoldersAreNormalisedBeforeTheyAreCompared) {
  EXPECT_TRUE(SetDefaultFolder(3, u"/data/corpus/"));
  EXPECT_EQ(Text(GetDefaultFolder(3)), u"/data/corpus");
  EXPECT_FALSE(SetDefaultFolder(3, u"/data//old/../corpus/."));
  EXPECT_TRUE(SetInstructionsFolder(u"/srv/x/"));
  // "/srv/x" equals the stored normalised form of "/srv/x/", so the second call reports no change.
  EXPECT_FALSE(SetInstructionsFolder(u"/srv/x"));
  EXPECT_EQ(Text(GetInstructionsFolder()), u"/srv/x");
  // Three characters or fewer are stored as given.
  EXPECT_TRUE(SetLastOpenedFolder(0, u"ab/"));
  EXPECT_EQ(Text(GetLastOpenedFolder(0)), u"ab/");
}

// A name ending in a known extension goes to a fixed GetLastUsedFile entry instead of the slot
// given. .kdb goes to entry 2 and leaves slot 0 empty; .tokens goes to entry 23.
TEST_F(CairnExports, LastFileNamesFollowTheirExtension) {
  EXPECT_TRUE(SetLastMainToolFileName(0, u"/r/keys.kdb"));
  EXPECT_EQ(Text(GetLastUsedFile(2)), u"/r/keys.kdb");
  EXPECT_EQ(Text(GetLastMainToolFileName(0)), u"");
  EXPECT_TRUE(SetLastMainToolFileName(12, u"/r/idx.tokens"));  // any slot: it is not stored there
  EXPECT_EQ(Text(GetLastUsedFile(23)), u"/r/idx.tokens");
  EXPECT_TRUE(SetLastMainToolFileName(9, u"/r/a.KDB"));  // extensions are case-sensitive
  EXPECT_EQ(Text(GetLastMainToolFileName(9)), u"/r/a.KDB");
  // With .lst and slot 10 the setter refuses. Entry 0 of the last-used files is empty and cannot
  // be set.
  EXPECT_FALSE(SetLastMainToolFileName(10, u"/r/a.lst"));
  EXPECT_EQ(GetLastUsedFile(0), nullptr);
  EXPECT_FALSE(SetLastUsedFile(0, u"x"));
}

// The default is *.*. An empty text is stored as ".", and a longer list is cut to 10 units, so
// "*.txt;*.xml;*.htm" keeps only "*.txt;*.xm".
TEST_F(CairnExports, DefaultTextSpecs) {
  EXPECT_EQ(Text(GetDefaultTextSpecs()), u"*.*");
  EXPECT_TRUE(SetDefaultTextSpecs(u""));
  EXPECT_EQ(Text(GetDefaultTextSpecs()), u".");
  EXPECT_TRUE(SetDefaultTextSpecs(u"*.txt;*.xml;*.htm"));
  EXPECT_EQ(Text(GetDefaultTextSpecs()), u"*.txt;*.xm");
}

// Every setter given an index outside its range refuses and leaves every byte
// of the shared record as it was.
TEST_F(CairnExports, OutOfRangeSettersChangeNothing) {
  // Starts from the defaults so the region holds a known state. The zeroed records give the
  // pointer-taking setters something to read, so only the index decides the result.
  SetAllDefaults();
  TMatchListSettingsRec match{};
  TStoplistSettingsRec stop{};
  TLemmaListSettingsRec lemma{};
  TSelectTextFile_RecW select{};
  TText_segment_rec marker{};
  // Each entry names its call for SCOPED_TRACE. Setters with two or three indices have each index
  // pushed out of range on its own, with the others valid. SetNewChoiceOfTextFiles returns
  // nothing, so its lambda returns false and only the unchanged bytes are checked.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"SetToolsOpen 18", [] { return SetToolsOpen(18, 1); }},
      {"SetKeyPressMode 255", [] { return SetKeyPressMode(255, 2); }},
      {"SetActiveMainToolWindow 18", [] { return SetActiveMainToolWindow(18, 5); }},
      {"SetActiveChildToolWindow 200", [] { return SetActiveChildToolWindow(200, 5); }},
      {"SetLemmaMatchStopFilename slot 4", [] { return SetLemmaMatchStopFilename(4, 0, u"f"); }},
      {"SetLemmaMatchStopFilename kind 4", [] { return SetLemmaMatchStopFilename(0, 4, u"f"); }},
      {"SetLemmaMatchStopWanted -1", [] { return SetLemmaMatchStopWanted(-1, 0, 1); }},
      {"SetRelationMatchWanted 4", [] { return SetRelationMatchWanted(4, 1); }},
      {"SetMatchListSettings 4", [&] { return SetMatchListSettings(4, &match); }},
      {"SetMatchListBasis 4", [] { return SetMatchListBasis(4, 1); }},
      {"SetStopListSettings -1", [&] { return SetStopListSettings(-1, &stop); }},
      {"SetLemmaListSettings 4", [&] { return SetLemmaListSettings(4, &lemma); }},
      {"SetUseUserFilter slot 4", [] { return SetUseUserFilter(1, 4); }},
      {"SetNewChoiceOfTextFiles 4", [] { SetNewChoiceOfTextFiles(4, 1); return false; }},
      {"SetRemoveDuplicatesAutomatically 3", [] { return SetRemoveDuplicatesAutomatically(3, 1); }},
      {"SetWizardStartsAutomatically 3", [] { return SetWizardStartsAutomatically(3, 1); }},
      {"SetZipAllResults 3", [] { return SetZipAllResults(3, 1); }},
      {"SetOutputResultsCase 3", [] { return SetOutputResultsCase(3, 1); }},
      {"SetFastMinimalProcessing 4", [] { return SetFastMinimalProcessing(4, 1); }},
      {"SetMenuItemChecked 225", [] { return SetMenuItemChecked(225, 1); }},
      {"ToggleMenuItem -1", [] { return ToggleMenuItem(-1); }},
      {"SetPopupMenuTagInUse -1", [] { return SetPopupMenuTagInUse(-1, 1); }},
      {"SetCarryoutProcedureTagBoolean 225", [] { return SetCarryoutProcedureTagBoolean(225, 0); }},
      {"SetMenuShortcut 225", [] { return SetMenuShortcut(225, 1, 7); }},
      {"SetWordHandlingColour style 13", [] { return SetWordHandlingColour(13, 1, 0, 5); }},
      {"SetWordHandlingColour kind 21", [] { return SetWordHandlingColour(0, 21, 0, 5); }},
      {"SetWordHandlingColour which 4", [] { return SetWordHandlingColour(0, 1, 4, 5); }},
      {"SetWordHandlingTypeface style 13", [] { return SetWordHandlingTypeface(13, 1, 8); }},
      {"SetDefaultColumnsVisible row 3", [] { return SetDefaultColumnsVisible(3, 0, 0); }},
      {"SetDefaultColumnsVisible column 21", [] { return SetDefaultColumnsVisible(0, 21, 0); }},
      {"SetDefaultColumnsVisible row -1", [] { return SetDefaultColumnsVisible(-1, 0, 0); }},
      {"SetTextSelectAtAllString 0", [&] { return SetTextSelectAtAllString(0, &select); }},
      {"SetTextSelectAtAllString 29", [&] { return SetTextSelectAtAllString(29, &select); }},
      {"SetTextSelectWithinContext -5", [&] { return SetTextSelectWithinContext(-5, &select); }},
      {"SetChosenTextFiles 10", [] { return SetChosenTextFiles(10, u"f", 1); }},
      {"SetDefaultFolder 10", [] { return SetDefaultFolder(10, u"/x/y/z"); }},
      {"SetLastOpenedFolder -1", [] { return SetLastOpenedFolder(-1, u"/x/y/z"); }},
      {"SetLastMainToolFileName 10", [] { return SetLastMainToolFileName(10, u"a.lst"); }},
      {"SetBaseHeadingsWidth 3", [] { return SetBaseHeadingsWidth(3, 9); }},
      {"SetStandardTextMarkers 13", [&] { return SetStandardTextMarkers(13, &marker); }},
      {"SetStandardTextMarkers 22", [&] { return SetStandardTextMarkers(22, &marker); }},
      {"ResetToDefaultColours 13", [] { return ResetToDefaultColours(13); }},
      {"SetLastUsedFile 0", [] { return SetLastUsedFile(0, u"x"); }},
  };
  // A refusal alone is not enough: the whole region is copied before the call and compared byte
  // for byte after it.
  for (const auto& [name, set] : cases) {
    SCOPED_TRACE(name);
    const auto before = RegionBytes(region_);
    EXPECT_FALSE(set());
    EXPECT_TRUE(RegionBytes(region_) == before);
  }
}

// Out-of-range getters return 0 or null. GetBaseHeadingsWidth is the exception: index 7 gives 2.
TEST_F(CairnExports, OutOfRangeGettersGiveZeros) {
  SetAllDefaults();
  EXPECT_EQ(GetToolsOpen(18), 0);
  EXPECT_EQ(GetActiveMainToolWindow(18), 0u);
  EXPECT_EQ(GetDefaultFolder(10), nullptr);
  EXPECT_EQ(GetLastOpenedFolder(-1), nullptr);
  EXPECT_EQ(GetLastMainToolFileName(10), nullptr);
  EXPECT_EQ(GetLemmaMatchStopFilename(0, 4), nullptr);
  EXPECT_EQ(GetMenuShortcut(225, 1), 0);
  EXPECT_EQ(GetMenuItemChecked(-1), 0);
  EXPECT_EQ(GetCarryoutProcedureTagBoolean(225), 0);
  EXPECT_EQ(GetZipAllResults(3), 0);
  EXPECT_EQ(GetWordHandlingColour(13, 0, 0), 0);
  EXPECT_EQ(GetBaseHeadingsWidth(7), 2);
  auto all_zero = [](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
      if (b[i] != 0) return false;
    return true;
  };
  TSelectTextFile_RecW select;
  // Filling with 0xAB first makes any byte the getter leaves alone show up, so only a getter that
  // clears the whole record passes all_zero.
  std::memset(static_cast<void*>(&select), 0xAB, sizeof select);  // every byte, padding too
  GetTextSelectAtAllString(29, &select);
  EXPECT_TRUE(all_zero(&select, sizeof select));
  TFilenameWideStringAndInteger chosen;
  std::memset(static_cast<void*>(&chosen), 0xAB, sizeof chosen);
  GetChosenTextFiles(10, &chosen);
  EXPECT_TRUE(all_zero(&chosen, sizeof chosen));
  TMyCanvasColourRecAndTypeface entry;
  std::memset(&entry, 0xAB, sizeof entry);
  GetWordHandlingColourRecAndTypeface(0, 21, &entry);
  EXPECT_TRUE(all_zero(&entry, sizeof entry));
  // One byte per column: 21 columns, since column 21 is refused by the setter. Row 4 is out of
  // range, so all 21 must come back 0.
  uint8_t row[21];
  std::memset(row, 0xAB, sizeof row);
  GetDefaultColumnsVisible(4, row);
  EXPECT_TRUE(all_zero(row, sizeof row));
}

// Records filled with a recognisable pattern come back unchanged, spare bytes
// included, except that the last unit of every fixed text is a terminator.
template <typename T>
void CheckRecordRoundTrip(bool (*set)(const T*), void (*get)(T*), std::vector<std::size_t> text_ends) {
  // rec is first the input and then, once the terminators are forced, the expected result.
  T rec;
  auto* b = reinterpret_cast<unsigned char*>(&rec);
  // The pattern i*7+1, wrapping at 256, gives neighbouring bytes different values. A field copied
  // to the wrong place, or a spare byte lost, then shows up in memcmp.
  for (std::size_t i = 0; i < sizeof rec; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
  // The first set changes the region; the same record again is no change.
  EXPECT_TRUE(set(&rec));
  EXPECT_FALSE(set(&rec));
  T back;
  get(&back);
  // The setter forces each fixed text's last char16_t to 0, so the expected copy has both bytes
  // before each end offset cleared. For an end of 160 those are bytes 158 and 159.
  for (std::size_t end : text_ends) b[end - 2] = b[end - 1] = 0;
  EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
  // The record read back must count as no change, so the getter and setter agree on every byte.
  EXPECT_FALSE(set(&back));
}

// Each end offset is the byte just past a fixed text in its record. TCharGramSettings has no fixed
// text, so its round trip must be exact.
TEST_F(CairnExports, RecordsRoundTripWithTerminatorsForced) {
  CheckRecordRoundTrip<TCVPrinter_rec>(SetPrinterInfo, GetPrinterInfo, {160, 320, 480, 736, 898});
  CheckRecordRoundTrip<TProxySettings>(SetProxySettings, GetProxySettings, {522, 584, 746, 908});
  CheckRecordRoundTrip<TConcSettingsRec32>(SetConcSaveRec, GetConcSaveRec, {162, 324, 486, 648});
  CheckRecordRoundTrip<TCharGramSettings>(SetCharGramSettings, GetCharGramSettings, {});
  CheckRecordRoundTrip<TMediaParseRec>(SetMediaMarkers, GetMediaMarkers, {524, 1046, 1108, 1134, 1156, 1288});
  CheckRecordRoundTrip<tProgressParams>(SetProgressParams, GetProgressParams, {430, 832});
}

TEST_F(CairnExports, ConcordanceFieldRules) {
  EXPECT_TRUE(SetConcSaveRecCollocMinLength(259));  // saturates: 255, not the low byte 3
  EXPECT_EQ(GetConcSaveRecCollocMinLength(), 255);
  // 300 saturates to the same 255 already stored, so it is no change.
  EXPECT_FALSE(SetConcSaveRecCollocMinLength(300));
  EXPECT_TRUE(SetConcSaveRecCollocMinLength(3));
  EXPECT_FALSE(SetConcSaveRecCollocMinLength(3));

  char16_t word[81] = u"house";
  EXPECT_TRUE(SetConcSaveRecSearchword(word));
  word[40] = u'z';  // after the terminator: still a change, all 81 units count
  EXPECT_TRUE(SetConcSaveRecSearchword(word));
  EXPECT_FALSE(SetConcSaveRecSearchword(word));
  char16_t back[81];
  GetConcSaveRecSearchword(back);
  // The getter returns all 81 units, the z past the terminator included.
  EXPECT_EQ(std::memcmp(back, word, sizeof word), 0);

  // The low 16 bits give to_left, 4. The high 16 bits, 0xFFFD, read as signed give to_right, -3.
  EXPECT_TRUE(SetConcSaveRecCollocHorizons(0xFFFD0004u));  // to_left 4, to_right -3
  TConcSettingsRec32 rec;
  GetConcSaveRec(&rec);
  EXPECT_EQ(rec.colloc_horizons.to_left, 4);
  EXPECT_EQ(rec.colloc_horizons.to_right, -3);
  // The record read back equals what is stored, so setting it is no change.
  EXPECT_FALSE(SetConcSaveRec(&rec));
}

TEST_F(CairnExports, ScratchVariantRefusesPointers) {
  // A variant is a type code plus 8 value bytes; the helper copies bits into the value as they
  // are.
  auto variant = [](uint16_t vt, int64_t bits) {
    TCairnVariant v{};
    v.vt = vt;
    std::memcpy(v.value, &bits, 8);
    return v;
  };
  const TCairnVariant i4 = variant(3, 5);
  double five = 5.0;
  int64_t five_bits;
  std::memcpy(&five_bits, &five, 8);
  EXPECT_TRUE(SetTempVariant(&i4));
  EXPECT_FALSE(SetTempVariant(&i4));
  const TCairnVariant r8 = variant(5, five_bits);
  EXPECT_FALSE(SetTempVariant(&r8));  // the same value as a double
  // Every type code in this list is refused. The later read still has type 3, so a refused value
  // never replaces the stored one.
  for (uint16_t vt : {8, 9, 13, 12, 0x4003, 0x2003, 0x100, 0x102}) {
    SCOPED_TRACE(vt);
    const TCairnVariant bad = variant(vt, 0x12345678);
    EXPECT_FALSE(SetTempVariant(&bad));
  }
  TCairnVariant back;
  GetTempVariant(&back);
  EXPECT_EQ(back.vt, 3);
}

TEST_F(CairnExports, SettersWithTheirOwnRules) {
  const int32_t colours[4] = {0x11, 0x22, 0x33, 0x44};
  // Setting the ranges also switches percentage colouring on. Up to 33 takes the first colour, 34
  // the second and 100 the fourth; anything above 100 gets 0.
  EXPECT_TRUE(SetPercentColourRanges(colours));
  EXPECT_EQ(GetShouldColourPercentages(), 1);
  EXPECT_EQ(GetAPercentageColour(33), 0x11);
  EXPECT_EQ(GetAPercentageColour(34), 0x22);
  EXPECT_EQ(GetAPercentageColour(100), 0x44);
  EXPECT_EQ(GetAPercentageColour(101), 0);

  EXPECT_FALSE(SetWordHandlingColour(0, 0, 0, 0x123));       // wh_normal_text
  EXPECT_FALSE(SetWordHandlingColour(0, 2, 0, 0x1FFFFFFF));  // no colour
  EXPECT_TRUE(SetWordHandlingColour(0, 2, 0, 0x123));
  EXPECT_EQ(GetWordHandlingColour(0, 2, 0), 0x123);

  // A maximum of 0 is stored as 2147483647.
  EXPECT_TRUE(SetTextSettingsMaxTexts(0));
  TTextsett_rec32 ts;
  GetTextSettings(&ts);
  EXPECT_EQ(ts.max_texts, 2147483647);
  ts.language_info.lcid = 0x0411;  // Japanese needs Unicode
  // SetTextSettings derives Language_Requires_Unicode from the lcid rather than taking it from the
  // record. The record read back is then no change.
  EXPECT_TRUE(SetTextSettings(&ts));
  GetTextSettings(&ts);
  EXPECT_EQ(ts.Language_Requires_Unicode, 1);
  EXPECT_FALSE(SetTextSettings(&ts));

  // Items 219, 220, 221 and 223 form a group; 222 unchecks them all.
  SetMenuItemChecked(220, 1);
  // Toggling an unchecked group item checks it and unchecks the member that was checked before.
  EXPECT_TRUE(ToggleOneMenuItemInGroup(219));
  EXPECT_EQ(GetMenuItemChecked(219), 1);
  EXPECT_EQ(GetMenuItemChecked(220), 0);
  EXPECT_TRUE(ToggleOneMenuItemInGroup(222));
  for (int tag : {219, 220, 221, 223}) EXPECT_EQ(GetMenuItemChecked(tag), 0);

  TSelectTextFile_RecW entry{};
  entry.length_of_seek = 3;
  EXPECT_TRUE(SetTextSelectAtAllString(5, &entry));
  EXPECT_FALSE(SetTextSelectAtAllString(5, &entry));
  // Entry 28 is accepted, while 0 and 29 are refused, as the out-of-range test shows.
  EXPECT_TRUE(SetTextSelectAtAllString(28, &entry));
  TSelectTextFile_RecW back;
  GetTextSelectAtAllString(28, &back);
  EXPECT_EQ(back.length_of_seek, 3);

  char16_t buf[8];
  EXPECT_TRUE(SetATempString(u"scratch text", 1));
  // The result is the full length, 12, while at most 7 units and a terminator fit in the 8-unit
  // buffer. A slot never set gives 0.
  EXPECT_EQ(GetATempString(1, buf, 8), 12);
  EXPECT_EQ(std::u16string(buf), u"scratch");
  EXPECT_EQ(GetATempString(2, buf, 8), 0);

  EXPECT_TRUE(SetChosenTextFiles(4, u"/t/a.txt", 2));
  EXPECT_FALSE(SetChosenTextFiles(4, u"/t/a.txt", 2));
  // The integer is part of the compared value, so the same name with 3 instead of 2 is a change.
  EXPECT_TRUE(SetChosenTextFiles(4, u"/t/a.txt", 3));
}

}  // namespace
