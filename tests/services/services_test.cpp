/*
 * Checks the service and platform helpers one behaviour at a time: the waiting loops and the yield
 * hook they call, the message box shown for a failed start, string, number and date formatting,
 * locale tables, binding a function from a shared library, and the work area taken from the
 * control host. Tests that replace process-wide state (AYieldProcessProc, the message box handler,
 * the ANSI code page, the control host) put the earlier value back before they end, so later tests
 * start from the usual state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <vector>

#include "services/dll_utils.h"
#include "services/general_runtime_filters.h"
#include "services/my_kpsmall.h"
#include "services/registry_utils.h"
#include "services/wingenok.h"
#include "platform/control_host.h"
#include "platform/nls.h"
#include "platform/process.h"
#include "platform/utf.h"

namespace cv {
namespace {

// Process CPU time, user plus system, in seconds. The microsecond parts are summed before the
// division, so a sum above a million still counts correctly. The wait tests use it to tell a
// sleeping wait from a busy one.
double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Each wait returns true only when it times out, so false here means each call found its condition
// already met. WaitedFor ends when the flag is clear, WaitTillDone when it is set, and
// EspereFuncao when the function returns false. All three together must take under 100 ms.
TEST(Waits, ReturnAtOnceWhenThereIsNothingToWaitFor) {
  int yields = 0;
  AYieldProcessProc = [&] { ++yields; };
  bool clear = false;
  bool set = true;
  const Int64 t0 = MonotonicMilliseconds();
  EXPECT_FALSE(WaitedFor(clear, 5));
  EXPECT_FALSE(WaitTillDone(set, 5));
  EXPECT_FALSE(EspereFuncao([] { return false; }, 5));
  EXPECT_LT(MonotonicMilliseconds() - t0, 100);
  AYieldProcessProc = nullptr;
}

// A timeout of 0 still waits a full second, checked as between 1000 and 2000 ms, while using under
// half a second of CPU. The yield hook must have run a nonzero multiple of three times.
TEST(Waits, TimeOutAfterAWholeSecondWithoutSpinning) {
  bool flag = true;
  int yields = 0;
  AYieldProcessProc = [&] { ++yields; };
  const double cpu0 = CpuSeconds();
  const Int64 t0 = MonotonicMilliseconds();
  EXPECT_TRUE(WaitedFor(flag, 0));
  const Int64 waited = MonotonicMilliseconds() - t0;
  EXPECT_GE(waited, 1000);
  EXPECT_LT(waited, 2000);
  EXPECT_LT(CpuSeconds() - cpu0, 0.5) << "the wait must sleep, not spin";
  EXPECT_GE(yields, 3);
  EXPECT_EQ(yields % 3, 0);
  AYieldProcessProc = nullptr;
}

// The hook runs inside the wait, so a change it makes to the watched flag ends the wait early and
// the call returns false rather than timing out. Here busy clears on the 7th call and done is set
// on the 4th. The last case has no hook; the predicate itself turns false on its third poll.
TEST(Waits, TheHookCanEndTheWait) {
  bool busy = true;
  int calls = 0;
  AYieldProcessProc = [&] {
    if (++calls == 7) busy = false;
  };
  EXPECT_FALSE(WaitedFor(busy, 10));
  bool done = false;
  calls = 0;
  AYieldProcessProc = [&] {
    if (++calls == 4) done = true;
  };
  EXPECT_FALSE(WaitTillDone(done, 10));
  int polls = 0;
  AYieldProcessProc = nullptr;
  EXPECT_FALSE(EspereFuncao([&] { return ++polls < 3; }, 10));
}

// Texts of every message box shown while CaptureBox is the handler. Each case clears it, so
// exactly one box per failed start can be counted.
std::vector<std::u16string> g_boxes;
// Answers IDOK without showing anything, so the test needs no user.
int CaptureBox(std::u16string_view text, std::u16string_view, Cardinal) {
  g_boxes.emplace_back(text);
  return IDOK;
}

TEST(CheckExec, ReportsFailedStarts) {
  const auto old = SetMessageBoxHandler(CaptureBox);
  const struct {
    Cardinal code;
    const char16_t* text;
  } cases[] = {
      {0, u"Not enough memory to run /x/a.xyz"}, {8, u"Not enough memory to run /x/a.xyz"},
      {2, u"Can't access /x/a.xyz"},             {5, u"Can't access /x/a.xyz"},
      {16, u"/x/a.xyz already running"},         {26, u"Sharing problem: /x/a.xyz"},
      {31, u"Can't handle files ending \".xyz\""}, {27, u"Can't handle files ending \".xyz\""},
      {11, u"Can't communicate with /x/a.xyz"},
  };
  for (const auto& c : cases) {
    g_boxes.clear();
    // CheckExec returns the code it was given unchanged and shows one box whose text depends on
    // the code. Several codes share a message, for example 0 and 8, or 27 and 31, which names only
    // the extension.
    EXPECT_EQ(CheckExec(c.code, u"/x/a.xyz"), c.code);
    ASSERT_EQ(g_boxes.size(), 1u) << c.code;
    EXPECT_EQ(g_boxes[0], c.text);
  }
  g_boxes.clear();
  // A code with no message, 42 here, shows no box at all.
  EXPECT_EQ(CheckExec(42, u"/x/a.xyz"), 42u);
  EXPECT_TRUE(g_boxes.empty());
  SetMessageBoxHandler(old);
}

TEST(SmallStrings, AmpersandsBooleansAttributes) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } amps[] = {
      {u"Save & quit", u"Save && quit"}, {u"Tom&", u"Tom&&"}, {u"Tom&&", u"Tom&&"},
      {u"A&&B", u"A&&B"}, {u"&", u"&&"}, {u"", u""}, {u"none", u"none"},
  };
  // A lone ampersand is doubled, and a pair already doubled is kept as it is, so "Tom&&" is
  // unchanged while "Tom&" becomes "Tom&&".
  for (const auto& a : amps) EXPECT_EQ(DoubleAnyAmpersands(a.in), a.out) << Utf16ToUtf8(a.in);

  EXPECT_EQ(BooleanToStr(true), u"true");
  EXPECT_EQ(BooleanToStr(false), u"false");
  // StrToBoolean ignores case but accepts only the word true; "yes" and the empty text give false.
  EXPECT_TRUE(StrToBoolean(u"TRUE"));
  EXPECT_TRUE(StrToBoolean(u"True"));
  EXPECT_FALSE(StrToBoolean(u"yes"));
  EXPECT_FALSE(StrToBoolean(u""));

  // Each set bit adds one letter, and the letters keep a fixed order rather than bit order: 0x13
  // gives rhd, and 0x37 puts a and s in between, giving rashd.
  EXPECT_EQ(AttributesToStr(0x01 | 0x02 | 0x10), u"rhd");
  EXPECT_EQ(AttributesToStr(0x37), u"rashd");
  EXPECT_EQ(AttributesToStr(0), u"");

  // Rightstr gives the last n units, the whole string when n exceeds its length, and empty for a
  // negative n.
  EXPECT_EQ(Rightstr(u"abcdef", 2), u"ef");
  EXPECT_EQ(Rightstr(u"ab", 5), u"ab");
  EXPECT_EQ(Rightstr(u"ab", -1), u"");
}

// Every digit must survive, past 2^24 and at both Int64 limits; INT64_MIN, which has no positive
// counterpart, must still print exactly.
TEST(Numbers, IntToDecStrIsExact) {
  TFormatSettings fs = InvariantFormatSettings();
  EXPECT_EQ(IntToDecStr(16777217, fs), u"16,777,217");  // not representable as a Single
  EXPECT_EQ(IntToDecStr(Integer{-1234567}, fs), u"-1,234,567");
  EXPECT_EQ(IntToDecStr(Integer{0}, fs), u"0");
  EXPECT_EQ(IntToDecStr(Integer{999}, fs), u"999");
  EXPECT_EQ(IntToDecStr(INT64_MAX, fs), u"9,223,372,036,854,775,807");
  EXPECT_EQ(IntToDecStr(INT64_MIN, fs), u"-9,223,372,036,854,775,808");
  // The separator comes from the settings passed in, so 1000 prints as 1.000 here.
  fs.ThousandSeparator = u'.';
  EXPECT_EQ(IntToDecStr(Integer{1000}, fs), u"1.000");

  fs = InvariantFormatSettings();
  // RealToDecStr rounds to two decimals, drops the zero before the point (0.5 gives .50) and
  // prints NaN as a single asterisk.
  EXPECT_EQ(RealToDecStr(1234567.891, fs), u"1,234,567.89");
  EXPECT_EQ(RealToDecStr(0.5, fs), u".50");
  EXPECT_EQ(RealToDecStr(NAN, fs), u"*");
  EXPECT_EQ(Int64ToSingle(3), 3.0f);
}

TEST(Numbers, DigitsOfAnyScript) {
  EXPECT_TRUE(IsOrdinaryNumberChar(u'7'));
  EXPECT_FALSE(IsOrdinaryNumberChar(u'\x0667'));
  EXPECT_TRUE(IsADigitChar(u'\x0667'));  // Arabic-Indic seven
  EXPECT_TRUE(IsADigitChar(u'\xFF13'));  // full-width three
  EXPECT_FALSE(IsADigitChar(u'x'));
}

// Two days and 30 seconds ago must give about 172830 seconds, not the 30 left once whole days are
// dropped. Two seconds of slack cover the time between the calls.
TEST(Time, ElapsedSecondsAreNotCutToADay) {
  const TDateTime two_days_ago = Now() - 2.0 - 30.0 / 86400.0;
  const Int64 s = SecondsElapsedSince(two_days_ago);
  EXPECT_NEAR(static_cast<double>(s), 2 * 86400 + 30, 2);
  // Only the fraction of a TDateTime counts: .5 of a day is 43200 s and .25 is 21600 s.
  EXPECT_EQ(TodaysTimeInSeconds(45000.5), 43200);
  EXPECT_EQ(TodaysTimeInSeconds(45000.25), 21600);
  EXPECT_EQ(TodayAsLongint(), static_cast<Integer>(std::floor(Date())));
  EXPECT_GT(Compilation_DateTime(), 40000.0);  // after 2009
  EXPECT_EQ(Compilation_Year().size(), 4u);
}

TEST(Buffers, StrLScanWAndByteSwap) {
  const char16_t text[] = u"abcabc";
  // StrLScanW returns a pointer to the first match within the first n units. It returns nullptr
  // when there is none, when n is 0 or when the text is null. With n of 2 only "ab" is searched.
  EXPECT_EQ(StrLScanW(text, u'c', 6), text + 2);
  EXPECT_EQ(StrLScanW(text, u'c', 2), nullptr);
  EXPECT_EQ(StrLScanW(text, u'a', 0), nullptr);  // nothing scanned, nothing found
  EXPECT_EQ(StrLScanW(nullptr, u'a', 3), nullptr);

  char16_t swap[] = u"\x0102\x4100";
  // Swaps the two bytes of every unit up to the terminator, which stays 0. A null pointer is
  // accepted.
  StrSwapByteOrder(swap);
  EXPECT_EQ(swap[0], 0x0201);
  EXPECT_EQ(swap[1], 0x0041);
  EXPECT_EQ(swap[2], 0);
  StrSwapByteOrder(nullptr);
}

TEST(Locale, CodePagesMeasurementsAndCase) {
  const struct {
    LCID lcid;
    Cardinal cp;
    bool metric;
  } cases[] = {
      {0x0409, 1252, false}, {0x0809, 1252, true}, {0x0407, 1252, true}, {0x0419, 1251, true},
      {0x041F, 1254, true},  {0x0405, 1250, true}, {0x0408, 1253, true}, {0x040D, 1255, true},
      {0x0401, 1256, true},  {0x0425, 1257, true}, {0x042A, 1258, true}, {0x041E, 874, true},
      {0x0411, 932, true},   {0x0804, 936, true},  {0x0412, 949, true},  {0x0404, 950, true},
  };
  // The two code page lookups must agree for every listed locale; in this table only 0x0409
  // reports non-metric measurements.
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageFromLocale(c.lcid), c.cp) << std::hex << c.lcid;
    EXPECT_EQ(LCIDToCodePage(c.lcid), c.cp) << std::hex << c.lcid;
    EXPECT_EQ(UserDefaultMeasurements(c.lcid), c.metric) << std::hex << c.lcid;
  }
  // An unknown locale falls back to the process's ANSI code page.
  const Cardinal acp = GetACP();
  EXPECT_EQ(CodePageFromLocale(0x7777), acp);
  // After SetACP the fallback follows the new value, so the ANSI code page is read on each call.
  // The old value is restored for later tests.
  SetACP(1250);
  EXPECT_EQ(CodePageFromLocale(0x7777), 1250u);
  SetACP(acp);

  EXPECT_EQ(Uppercase(0x041F, u"istanbul"), u"\x0130STANBUL");
  EXPECT_EQ(Lowercase(0x041F, u"ISPARTA"), u"\x0131sparta");
  EXPECT_EQ(Uppercase(0x0409, u"istanbul"), u"ISTANBUL");
  EXPECT_EQ(Uppercase(0x0409, std::u16string_view(u"ab\0cd", 5)), u"AB");  // up to the first null
  char16_t buf[] = u"\x00DF" u"iz";
  // UppercaseIt rewrites buf in place and applies the same dotted-capital rule for 0x042C as
  // Uppercase does for 0x041F.
  UppercaseIt(0x042C, buf);  // Azeri
  EXPECT_EQ(std::u16string(buf), u"\x00DF\x0130Z");  // sharp s keeps its length
  // Without a locale, Uppercase also leaves ß as one unit.
  EXPECT_EQ(Uppercase(u"stra\x00DF" u"e"), u"STRA\x00DF" u"E");
}

TEST(Library, BindsAFunctionByName) {
  // On success both the library handle and the function pointer are set. cos(0) is exactly 1, so
  // the call through the pointer can be compared with EXPECT_EQ.
  Tlibrary_rec rec = FindLibraryFunction(u"libm.so.6", "cos");
  ASSERT_NE(rec.Hinst, nullptr);
  ASSERT_NE(rec.FPointer, nullptr);
  EXPECT_EQ(reinterpret_cast<double (*)(double)>(rec.FPointer)(0.0), 1.0);
  // Closing returns true and clears both fields of the record.
  EXPECT_TRUE(CloseLibraryFunction(rec));
  EXPECT_EQ(rec.Hinst, nullptr);
  EXPECT_EQ(rec.FPointer, nullptr);

  // A missing function still leaves the library open, with Hinst set and FPointer null, so the
  // record must be closed. A missing library leaves Hinst null, and closing that record returns
  // false.
  rec = FindLibraryFunction(u"libm.so.6", "no_such_function");
  EXPECT_NE(rec.Hinst, nullptr);
  EXPECT_EQ(rec.FPointer, nullptr);
  CloseLibraryFunction(rec);
  rec = FindLibraryFunction(u"libno_such_library.so", "f");
  EXPECT_EQ(rec.Hinst, nullptr);
  EXPECT_FALSE(CloseLibraryFunction(rec));
}

// A lowercase single word gives nothing, while a single capitalised word gives its capital,
// non-ASCII included. A three-word name yields only two letters.
TEST(User, NameAndInitials) {
  EXPECT_FALSE(Registry_Current_User().empty());
  EXPECT_EQ(InitialsOf(u"john"), u"");
  EXPECT_EQ(InitialsOf(u"John Smith Jones"), u"JS");
  EXPECT_EQ(InitialsOf(u"\x00C9mile"), u"\x00C9");
}

TEST(LanguageStringlist, StartsUnicodeWithItsLanguage) {
  // The constructor stores the language it is given and turns on SaveUnicode.
  TLanguageStringlist list(0x0419);
  EXPECT_EQ(list.Language, 0x0419u);
  EXPECT_TRUE(list.SaveUnicode);
  list.Add(u"\u0441\u043B\u043E\u0432\u043E");
  EXPECT_EQ(list.Count(), 1);
}

TEST(Filters, DialogFileTypes) {
  EXPECT_EQ(WordList_Filetypes.mask_str, u"*.lst;*.tokens;*.mut");
  EXPECT_EQ(Keywords_Filetypes.display_str, u"KeyWords files");
  EXPECT_EQ(CVConcgram_Filetypes.mask_str, u"*.base_index");
  EXPECT_EQ(All_FileTypes.mask_str, u"*.*");
}

// Work_Area and CurrentWorkArea follow whichever host SetControlHost installed. CurrentWorkArea
// asks the host again on every call, as the later screen change shows. Passing nullptr returns to
// the built-in headless host.
TEST(WorkArea, ComesFromTheControlHost) {
  // At start-up the built-in headless host answered.
  EXPECT_EQ(Work_Area, BuiltInHeadlessHost().WorkArea());
  THeadlessHost host;
  host.SetWorkArea(TRect{-1280, 24, 0, 1024});
  SetControlHost(&host);
  EXPECT_EQ(CurrentWorkArea(), (TRect{-1280, 24, 0, 1024}));
  EXPECT_EQ(Work_Area, (TRect{-1280, 24, 0, 1024}));
  host.SetWorkArea(TRect{0, 0, 800, 600});  // the screen changed
  EXPECT_EQ(CurrentWorkArea(), (TRect{0, 0, 800, 600}));
  SetControlHost(nullptr);
  EXPECT_EQ(CurrentWorkArea(), BuiltInHeadlessHost().WorkArea());
}

}  // namespace
}  // namespace cv
