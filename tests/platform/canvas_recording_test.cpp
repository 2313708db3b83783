// The canvas interface through the recording canvas: fixed metrics, text
// placement by alignment mode, DrawText ellipses and the two measuring
// routines of the text layer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/process.h"

namespace cv {
namespace {

// The recording canvas gives every code point 8 pixels, or 9 when bold, and a fixed height of 16.
// Combining marks and the zero-width joiner add nothing, so Arabic with a fatha is two letters, 16
// pixels.
TEST(RecordingCanvas, WidthsCountCodePointsAndSkipMarks) {
  struct Case {
    const char16_t* text;
    bool bold;
    Integer width;
  };
  const Case cases[] = {
      {u"", false, 0},
      {u"abc", false, 24},
      {u"abc", true, 27},
      {u"e\u0301", false, 8},            // combining acute: no width of its own
      {u"\U0001D49C", false, 8},         // one code point, two units
      {u"a\u200Db", false, 16},          // joiner is zero wide
      {u"\u0628\u064E\u0627", false, 16},  // Arabic with a fatha
      {u"\u05E9\u05C1", false, 8},       // Hebrew shin with its dot
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    canvas.Font.Style = c.bold ? FontStyleBit(fsBold) : 0;
    const TSize sz = canvas.TextExtent(c.text);
    EXPECT_EQ(sz.cx, c.width) << std::u16string_view(c.text).size();
    EXPECT_EQ(sz.cy, 16);
  }
}

// dx holds the cumulative width after each UTF-16 unit, and the low surrogate repeats its pair's
// total (16, 16). fit counts units and stays at 1 until the whole pair fits, then jumps to 3 at
// 16; a mark moves with its base in the same way.
TEST(RecordingCanvas, ExtentExNeverCutsInsideACodePoint) {
  struct Case {
    const char16_t* text;
    Integer max_extent;
    Integer fit;
    std::vector<Integer> dx;
  };
  const Case cases[] = {
      {u"abcd", 20, 2, {8, 16, 24, 32}},
      {u"abcd", 0, 0, {8, 16, 24, 32}},
      {u"a\U0001D49Cb", 8, 1, {8, 16, 16, 24}},
      {u"a\U0001D49Cb", 15, 1, {8, 16, 16, 24}},
      {u"a\U0001D49Cb", 16, 3, {8, 16, 16, 24}},
      {u"ae\u0301x", 16, 3, {8, 16, 16, 24}},  // the mark stays with its base
      {u"ae\u0301x", 15, 1, {8, 16, 16, 24}},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    Integer fit = -1;
    std::vector<Integer> dx;
    TSize size;
    ASSERT_TRUE(canvas.TextExtentEx(c.text, c.max_extent, &fit, &dx, &size));
    EXPECT_EQ(fit, c.fit) << c.max_extent;
    EXPECT_EQ(dx, c.dx);
  }
  TRecordingCanvas canvas;
  Integer fit = 0;
  // A negative max_extent fails the call.
  EXPECT_FALSE(canvas.TextExtentEx(u"ab", -1, &fit, nullptr, nullptr));
}

// With TA_RIGHT the 32-pixel text ends at x, so it starts at 100 - 32 = 68. TA_CENTER gives 100 -
// 16 = 84. SetTextAlign returns the previous mode.
TEST(RecordingCanvas, TextIsPlacedByTheAlignMode) {
  TRecordingCanvas canvas;
  const TRect clip = Rect(0, 0, 200, 20);
  canvas.ExtTextOut(100, 2, ETO_CLIPPED, &clip, u"abcd");
  canvas.SetTextAlign(TA_RIGHT);
  canvas.ExtTextOut(100, 2, ETO_CLIPPED | ETO_RTLREADING, &clip, u"abcd");
  EXPECT_EQ(canvas.SetTextAlign(TA_CENTER), TA_RIGHT);
  canvas.ExtTextOut(100, 2, 0, nullptr, u"abcd");
  const std::vector<TCanvasOp> ops = canvas.TextOps();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].left, 100);
  EXPECT_EQ(ops[1].left, 68);
  EXPECT_EQ(ops[2].left, 84);
  EXPECT_TRUE(ops[0].clipped);
  EXPECT_EQ(ops[1].options, ETO_CLIPPED | ETO_RTLREADING);
  EXPECT_EQ(ops[1].align, TA_RIGHT);
  EXPECT_FALSE(ops[2].clipped);
  // With Recording off, FillRect adds no operation, so the count stays at 3.
  canvas.Recording = false;
  canvas.FillRect(clip);
  EXPECT_EQ(canvas.Ops.size(), 3u);
}

// DT_RIGHT puts the 48-pixel text at 100 - 48 = 52; DT_CENTER puts it at 10 + (90 - 48) / 2 = 31.
// The path case fills exactly 120 pixels: five letters make 40, the ellipsis 8 and the nine units
// of \name.txt 72. At a width of 4, the ellipsis is drawn alone even though its 8 pixels do not
// fit. DrawText returns the line height, 16.
TEST(RecordingCanvas, DrawTextShortensWithEllipses) {
  struct Case {
    const char16_t* text;
    TRect r;
    Cardinal format;
    const char16_t* drawn;
    Integer left;
  };
  const Case cases[] = {
      {u"abcdef", Rect(10, 0, 100, 16), DT_LEFT, u"abcdef", 10},
      {u"abcdef", Rect(10, 0, 100, 16), DT_RIGHT, u"abcdef", 52},
      {u"abcdef", Rect(10, 0, 100, 16), DT_CENTER, u"abcdef", 31},
      {u"abcdefghij", Rect(0, 0, 40, 16), DT_END_ELLIPSIS, u"abcd\u2026", 0},
      {u"abcdefghij", Rect(0, 0, 40, 16), DT_LEFT, u"abcdefghij", 0},  // no ellipsis asked: clipped
      {u"ab\U0001D49Ccdef", Rect(0, 0, 32, 16), DT_END_ELLIPSIS, u"ab\U0001D49C\u2026", 0},
      {u"abe\u0301cdef", Rect(0, 0, 32, 16), DT_END_ELLIPSIS, u"abe\u0301\u2026", 0},
      {u"c:\\folder\\sub\\name.txt", Rect(0, 0, 120, 16), DT_PATH_ELLIPSIS, u"c:\\fo\u2026\\name.txt", 0},
      {u"abcdefghij", Rect(0, 0, 4, 16), DT_END_ELLIPSIS, u"\u2026", 0},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    EXPECT_EQ(canvas.DrawText(c.text, c.r, c.format), 16);
    const std::vector<TCanvasOp> ops = canvas.TextOps();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, c.drawn);
    EXPECT_EQ(ops[0].left, c.left);
    EXPECT_EQ(ops[0].rect, c.r);
  }
  TRecordingCanvas canvas;
  EXPECT_EQ(canvas.DrawText(u"", Rect(0, 0, 10, 10), DT_LEFT), 0);
  EXPECT_TRUE(canvas.Ops.empty());
}

// A count of 3 measures "hel" as 24 by 16. A count of zero or below, or a null canvas, returns
// false and sets the size to zero.
TEST(CanvasMeasuring, GetTextExtentWAndTheReplaceableSlot) {
  TRecordingCanvas canvas;
  const char16_t text[] = u"hello";
  TSize size{99, 99};
  EXPECT_TRUE(GetTextExtentW(&canvas, text, 3, size));
  EXPECT_EQ(size, (TSize{24, 16}));
  for (Integer count : {0, -1}) {
    size = TSize{99, 99};
    EXPECT_FALSE(GetTextExtentW(&canvas, text, count, size));
    EXPECT_EQ(size, (TSize{0, 0}));
  }
  size = TSize{99, 99};
  EXPECT_FALSE(GetTextExtentW(nullptr, text, 3, size));
  EXPECT_EQ(size, (TSize{0, 0}));

  Integer fit = 0;
  Integer dx[5] = {};
  // The function pointer is checked before it is called, since it is a slot that can be replaced.
  // At 20 pixels, two letters fit (16), and the fifth cumulative width is 5 × 8 = 40.
  ASSERT_NE(MyGetTextExtentExPointW, nullptr);
  EXPECT_TRUE(MyGetTextExtentExPointW(&canvas, text, 5, 20, &fit, dx, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[4], 40);
  EXPECT_FALSE(MyGetTextExtentExPointW(&canvas, text, -1, 20, &fit, dx, &size));

  // The slot is swapped for a lambda and then restored, so tests that run later still get the
  // original routine.
  const TGetTextExtentExPointW saved = MyGetTextExtentExPointW;
  MyGetTextExtentExPointW = [](TCanvas*, const WideChar*, Integer, Integer, Integer* f, Integer*, TSize*) {
    *f = 77;
    return true;
  };
  EXPECT_TRUE(MyGetTextExtentExPointW(&canvas, text, 5, 20, &fit, nullptr, nullptr));
  EXPECT_EQ(fit, 77);
  MyGetTextExtentExPointW = saved;
}

TEST(CanvasColours, SystemColoursResolve) {
  // A colour with high byte 0xFF resolves to GetSysColor of its low index; any other value is
  // returned unchanged.
  EXPECT_EQ(ResolveCanvasColour(0x123456), 0x123456);
  EXPECT_EQ(ResolveCanvasColour(static_cast<TColor>(0xFF000005)), GetSysColor(5));
  EXPECT_EQ(ResolveCanvasColour(static_cast<TColor>(0xFF00000F)), GetSysColor(15));
}

}  // namespace
}  // namespace cv
