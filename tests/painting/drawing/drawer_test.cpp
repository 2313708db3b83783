// The word-chunk painter on the recording canvas (every code point 8 pixels,
// marks and joiners 0, lines 16 high): cutting, direction runs, search hits,
// paragraphs, single lines and concordance lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "painting/drawing/rtl_and_ltr_painting.h"
#include "platform/canvas_recording.h"
#include "platform/utf.h"

namespace cv {
namespace {

constexpr Cardinal kEnglish = 0x0409;
constexpr Cardinal kArabic = 0x0401;
constexpr Cardinal kHebrew = 0x040D;

std::vector<string> Texts(const TWordChunkList& list) {
  std::vector<string> out;
  for (Integer i = 0; i < list.Count(); ++i) out.push_back(list.GetAWordChunk(i).w);
  return out;
}

TSearch_word_format_rec SearchWord(const string& text, TMySearchFlags flags = kDefaultSearchFlags) {
  TSearch_word_format_rec r;
  r.typed_in_text = text;
  r.search_text = text;
  r.flags = flags;
  return r;
}

TExtraFontRec Range(Integer on, Integer off, TColor background) {
  TExtraFontRec e{};
  e.basics.switch_on_at_char = on;
  e.basics.switch_off_at_char = off;
  e.basics.colour_rec = TMyCanvasColourRec{{0x000000, 0xFFFFFF, background, background}};
  return e;
}

TEST(WordChunks, CuttingFollowsDirectionClassesAndCodePoints) {
  struct Case {
    const char16_t* text;
    Cardinal lcid;
    std::vector<string> chunks;
  };
  const Case cases[] = {
      {u"word 1,000.50 next", kEnglish, {u"word", u" ", u"1,000.50", u" ", u"next"}},
      {u"12,a", kEnglish, {u"12", u",", u"a"}},
      {u"a\u200Db c", kEnglish, {u"a\u200Db", u" ", u"c"}},  // the joiner stays inside
      {u"\U0001D400\U0001D401 x", kEnglish, {u"\U0001D400\U0001D401", u" ", u"x"}},
      // Arabic with diacritics (fatha, shadda, kasra) stays one word.
      {u"\u0643\u064E\u062A\u0651\u064E\u0628\u064E \u0628\u0650", kArabic,
       {u"\u0643\u064E\u062A\u0651\u064E\u0628\u064E", u" ", u"\u0628\u0650"}},
      // A combining mark after a Latin letter in a right-to-left line.
      {u"\u05E9\u05DC\u05D5\u05DD cafe\u0301", kHebrew, {u"\u05E9\u05DC\u05D5\u05DD", u" ", u"cafe\u0301"}},
      {u"   ", kEnglish, {}},
      {u"", kEnglish, {}},
      // A line ending in two spaces or a format character loses no text.
      {u"ab\u202C", kEnglish, {u"ab", u"\u202C"}},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    TWordChunkList list(BogStandardColoursAndTypeface(), false, u' ');
    const string text = c.text;
    EXPECT_EQ(list.LoadFrom(text, static_cast<Integer>(text.size()), 0, nullptr, canvas, c.lcid,
                            BaseDirectionOfLCID(c.lcid), false),
              -1);
    EXPECT_EQ(Texts(list), c.chunks) << text.size();
    Integer width = 0;
    for (Integer i = 0; i < list.Count(); ++i) width += list.GetAWordChunk(i).pixel_width;
    EXPECT_EQ(width, canvas.TextWidth(text.substr(text.find_first_not_of(u' ') == string::npos
                                                      ? text.size()
                                                      : text.find_first_not_of(u' '))));
  }
  TWordChunkList list(BogStandardColoursAndTypeface(), false, u' ');
  EXPECT_EQ(list.GetAWordChunk(5).w, u"");
  EXPECT_EQ(list.GetAWordChunk(-1).pixel_width, 0);
}

TEST(WordChunks, LeftToRightRunsInRightToLeftLinesAreReversed) {
  TRecordingCanvas canvas;
  // Arabic, then "New York" (word, space, word), then Arabic.
  const string line = u"\u0645\u062F\u064A\u0646\u0629 New York \u0643\u0628\u064A\u0631\u0629";
  TWordChunkList list(BogStandardColoursAndTypeface(), false, u' ');
  list.LoadFrom(line, static_cast<Integer>(line.size()), 0, nullptr, canvas, kArabic, bdRightToLeft, false);
  ASSERT_EQ(Texts(list), (std::vector<string>{u"\u0645\u062F\u064A\u0646\u0629", u" ", u"New", u" ", u"York", u" ",
                                             u"\u0643\u0628\u064A\u0631\u0629"}));
  EXPECT_TRUE(list.has_odd_directions);
  ReorderAnyLTRSinRTLSequences(list, 0, list.Count() - 1);
  // The run New, space, York, space: the trailing space stays, the rest turn.
  EXPECT_EQ(Texts(list), (std::vector<string>{u"\u0645\u062F\u064A\u0646\u0629", u" ", u"York", u" ", u"New", u" ",
                                             u"\u0643\u0628\u064A\u0631\u0629"}));

  // A single word and its space: a run of two, left alone.
  const string one = u"\u0645\u062F\u064A\u0646\u0629 Paris \u0643\u0628\u064A\u0631\u0629";
  TWordChunkList list2(BogStandardColoursAndTypeface(), false, u' ');
  list2.LoadFrom(one, static_cast<Integer>(one.size()), 0, nullptr, canvas, kArabic, bdRightToLeft, false);
  const std::vector<string> before = Texts(list2);
  ReorderAnyLTRSinRTLSequences(list2, 0, list2.Count() - 1);
  EXPECT_EQ(Texts(list2), before);

  // Painted right to left, the phrase reads left to right: New left of York.
  TMyTextDrawer drawer;
  TRecordingCanvas paint;
  drawer.DrawAChunkofText(line, paint, Rect(0, 0, 400, 40), kArabic, default_aligned, false, false, false, false);
  Integer new_left = -1, york_left = -1, first_arabic_left = -1;
  for (const TCanvasOp& op : paint.TextOps()) {
    EXPECT_EQ(op.options, 132u);
    EXPECT_EQ(op.align, TA_RIGHT);
    if (op.text == u"New") new_left = op.left;
    if (op.text == u"York") york_left = op.left;
    if (op.text == u"\u0645\u062F\u064A\u0646\u0629") first_arabic_left = op.left;
  }
  EXPECT_LT(new_left, york_left);
  EXPECT_GT(first_arabic_left, york_left);
  EXPECT_EQ(first_arabic_left + 40, 400);  // the first word ends at the right edge
}

TEST(SearchHits, BoundsCaseAndEmptyWords) {
  struct Case {
    const char16_t* word;
    TMySearchFlags flags;
    const char16_t* text;
    std::vector<std::pair<Integer, Integer>> hits;  // (start, end) from 1, end past the hit
  };
  const TMySearchFlags bounded = kDefaultSearchFlags;
  const TMySearchFlags open_end{myLeftBounded};
  const TMySearchFlags exact{myLeftBounded, myRightBounded, myCaseIsSensitive};
  const Case cases[] = {
      {u"cat", bounded, u"a cat sat", {{3, 6}}},
      {u"cat", bounded, u"cat", {{1, 4}}},
      {u"cat", bounded, u"the cat.", {{5, 8}}},
      {u"cat", bounded, u"cats", {}},
      {u"cat", bounded, u"cat2", {}},
      {u"cat", bounded, u"bobcat", {}},
      {u"cat", bounded, u"CAT Cat", {{1, 4}, {5, 8}}},
      {u"cat", exact, u"CAT cat", {{5, 8}}},
      {u"cat", open_end, u"cats", {{1, 4}}},
      {u"a", bounded, u"x a b", {{3, 4}}},
      {u"cafe", bounded, u"cafe\u0301", {}},  // the accent belongs to the word
      {u"\u00E9t\u00E9", bounded, u"L'\u00C9T\u00C9 vient", {{3, 6}}},
      {u"\U0001D400", bounded, u"x \U0001D400 y", {{3, 5}}},
      {u"", bounded, u"anything", {}},  // an empty word finds nothing and ends
  };
  for (const Case& c : cases) {
    TSearchWordItems items;
    items.AddOneSW(SearchWord(c.word, c.flags));
    const std::vector<Int64> hits = FindBoundedSWPositionsInString(items, c.text);
    std::vector<std::pair<Integer, Integer>> got;
    for (Int64 h : hits) got.emplace_back(LoInt64(h), HiInt64(h));
    EXPECT_EQ(got, c.hits) << std::u16string_view(c.text).size();
  }
}

TEST(Paragraphs, HitsHighlightedThroughTheDrawersOwnList) {
  // A chunk takes the last range that starts at or before its middle and
  // covers it; the look-up stops at the first range starting after the
  // middle, so the hits must be in order of start.  Sorted by end instead,
  // "york" (ends first, starts later) would hide "new york city" from "new".
  struct Case {
    std::vector<const char16_t*> words;
    std::vector<string> highlighted;
  };
  const Case cases[] = {
      {{u"new york", u"york city"}, {u"new", u"york", u"city"}},
      {{u"york", u"new york city"}, {u"new", u"york", u"city"}},
      {{u"york"}, {u"york"}},
  };
  for (const Case& c : cases) {
    TMyTextDrawer drawer;
    for (const char16_t* w : c.words) drawer.AddASearch(SearchWord(w));
    // A caller's list, set for concordance lines: painting a paragraph must
    // neither clear nor use it.
    TExtraFontList callers;
    callers.AddOne(Range(0, 2, 0x00FF00));
    drawer.SetExtraFontList(&callers);
    TRecordingCanvas canvas;
    const string text = u"in new york city now";
    drawer.DrawAChunkofText(text, canvas, Rect(0, 0, 500, 40), kEnglish, default_aligned, false, false, false, false);
    EXPECT_EQ(callers.Count(), 1);
    const TColor search_bg = drawer.search_colours_and_style.colourset[tct_background];
    std::vector<string> got;
    for (const TCanvasOp& op : canvas.TextOps()) {
      if (op.text == u" ") continue;
      const bool bold = (op.font.Style & FontStyleBit(fsBold)) != 0;
      EXPECT_EQ(op.brush.Color == search_bg, bold) << Utf16ToUtf8(op.text);
      if (op.brush.Color == search_bg) got.push_back(op.text);
    }
    EXPECT_EQ(got, c.highlighted) << Utf16ToUtf8(c.words[0]);
  }
}

TEST(Paragraphs, HeightCountsPaintedLinesWhereverTheRectangleIs) {
  struct Case {
    const char16_t* text;
    TRect r;
    bool wrapped;
    Integer height;
    std::size_t lines;
    TCVAlignment align = default_aligned;
  };
  // Each line is 16 + 2 high; a 100-wide rectangle holds 10 letters after a
  // margin of one M on each side when wrapped.
  const Case cases[] = {
      {u"", Rect(0, 0, 100, 100), true, 0, 0},
      {u"   ", Rect(0, 0, 100, 100), true, 18, 0},
      {u"one two", Rect(0, 0, 100, 100), true, 18, 1},
      {u"one two", Rect(0, 0, 100, 100), false, 18, 1},
      {u"aaa bbb ccc ddd", Rect(0, 0, 100, 100), true, 36, 2},
      {u"aaa bbb ccc ddd", Rect(0, 0, 100, 100), false, 18, 1},
      // The same paragraph far down a page: the loop compares heights, not
      // the rectangle's bottom coordinate.
      {u"aaa bbb ccc ddd", Rect(0, 900, 100, 1000), true, 36, 2},
      // Only two lines fit in a rectangle 36 high.
      {u"aa bb cc dd ee ff gg hh ii", Rect(0, 0, 64, 36), true, 36, 2},
      {u"aa bb cc dd ee ff gg hh ii", Rect(0, 900, 64, 936), true, 36, 2},
      // A centred line that ends the text is one line, not two.
      {u"one two", Rect(0, 0, 100, 100), true, 18, 1, centre_aligned},
      {u"aaa bbb ccc ddd", Rect(0, 0, 100, 100), true, 36, 2, centre_aligned},
  };
  for (const Case& c : cases) {
    TMyTextDrawer drawer;
    TRecordingCanvas canvas;
    EXPECT_EQ(drawer.DrawAChunkofText(c.text, canvas, c.r, kEnglish, c.align, false, false, c.wrapped, false),
              c.height)
        << std::u16string_view(c.text).size() << " " << c.r.Top;
    std::vector<Integer> ys;
    for (const TCanvasOp& op : canvas.TextOps())
      if (ys.empty() || ys.back() != op.y) ys.push_back(op.y);
    EXPECT_EQ(ys.size(), c.lines);
    if (!ys.empty()) {
      EXPECT_EQ(ys[0], c.r.Top);
    }
  }
}

TEST(Paragraphs, OverLongWordsAreShortenedBetweenCodePoints) {
  TMyTextDrawer drawer;
  TRecordingCanvas canvas;
  const string word = u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405\U0001D406\U0001D407";
  drawer.DrawAChunkofText(word, canvas, Rect(0, 0, 40, 20), kEnglish, default_aligned, false, false, false, false);
  const std::vector<TCanvasOp> ops = canvas.TextOps();
  ASSERT_EQ(ops.size(), 1u);
  const string& drawn = ops[0].text;
  EXPECT_NE(drawn.find(u'\u2026'), string::npos);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] >= 0xD800 && drawn[i] <= 0xDBFF) {
      ASSERT_LT(i + 1, drawn.size());
      EXPECT_TRUE(drawn[i + 1] >= 0xDC00 && drawn[i + 1] <= 0xDFFF);
      ++i;
    } else {
      EXPECT_FALSE(drawn[i] >= 0xDC00 && drawn[i] <= 0xDFFF) << i;
    }
  }
}

TEST(SingleLines, FirstLineOnlyPlacedByAlignmentAndDirection) {
  struct Case {
    const char16_t* text;
    Cardinal lcid;
    TCVAlignment align;
    std::vector<std::pair<string, Integer>> words;  // painted, with their left ends
  };
  const string a = u"\u05D0\u05D1\u05D2", b = u"\u05D3\u05D4";
  const TRect R = Rect(0, 50, 100, 150);
  const Case cases[] = {
      // No wrapping: ddd would start at 96 and does not fit in 100.
      {u"aaa bbb ccc ddd", kEnglish, default_aligned, {{u"aaa", 0}, {u"bbb", 32}, {u"ccc", 64}}},
      {u"one two", kEnglish, right_aligned, {{u"one", 43}, {u"two", 75}}},  // ends at 99
      {u"one two", kEnglish, centre_aligned, {{u"one", 22}, {u"two", 54}}},
      // Right to left from the right edge: the first word ends at 100.
      {u"\u05D0\u05D1\u05D2 \u05D3\u05D4", kHebrew, default_aligned, {{a, 76}, {b, 52}}},
  };
  for (const Case& c : cases) {
    TMyTextDrawer drawer;
    TRecordingCanvas canvas;
    drawer.ParseAndPaintOneLine(c.text, canvas, R, c.align, false, false, c.lcid);
    std::vector<std::pair<string, Integer>> got;
    for (const TCanvasOp& op : canvas.TextOps()) {
      EXPECT_EQ(op.y, R.Top);
      EXPECT_EQ(op.options, GetMyTextFlags(BaseDirectionOfLCID(c.lcid)));
      if (op.text != u" ") got.emplace_back(op.text, op.left);
    }
    EXPECT_EQ(got, c.words) << Utf16ToUtf8(c.text) << " " << static_cast<int>(c.align);
  }

  // A line painted after a concordance line carries none of that line's
  // ranges (the list given then may be gone by now) nor the paragraph hits
  // left in the drawer's own list.
  TMyTextDrawer drawer;
  drawer.AddASearch(SearchWord(u"two"));
  TRecordingCanvas canvas;
  drawer.DrawAChunkofText(u"one two", canvas, R, kEnglish, default_aligned, false, false, false, false);
  TExtraFontList ranges;
  ranges.AddOne(Range(0, 6, 0x0000FF));
  drawer.DrawConcText(u"one two", 4, 3, canvas, kEnglish, &ranges, R, false, false, pra_screen);
  canvas.Ops.clear();
  drawer.ParseAndPaintOneLine(u"one two", canvas, R, default_aligned, false, false, kEnglish);
  const TColor search_bg = drawer.search_colours_and_style.colourset[tct_background];
  ASSERT_EQ(canvas.TextOps().size(), 3u);
  for (const TCanvasOp& op : canvas.TextOps()) {
    EXPECT_FALSE(op.bk_mode == OPAQUE && (op.brush.Color == 0x0000FF || op.brush.Color == search_bg))
        << Utf16ToUtf8(op.text);
    EXPECT_EQ(op.font.Style & FontStyleBit(fsBold), 0) << Utf16ToUtf8(op.text);
  }
  EXPECT_EQ(ranges.Count(), 1);
}

TEST(ConcordanceLines, CentredHitAndNoStaleHighlights) {
  TMyTextDrawer drawer;
  drawer.AddASearch(SearchWord(u"the"));
  TRecordingCanvas canvas;
  // A paragraph first fills the drawer's own list with hits.
  drawer.DrawAChunkofText(u"the the the", canvas, Rect(0, 0, 500, 40), kEnglish, default_aligned, false, false, false,
                          false);
  canvas.Ops.clear();
  canvas.Font.Style = FontStyleBit(fsBold);  // as the last painted hit left it
  const string line = u"left context HIT right context";
  const TRect R = Rect(0, 0, 600, 40);
  const TRect grown = drawer.DrawConcText(line, 13, 3, canvas, kEnglish, nullptr, R, false, false, pra_screen);
  EXPECT_EQ(grown, R);
  EXPECT_TRUE(drawer.text_fits_within_Rect);
  const TColor search_bg = drawer.search_colours_and_style.colourset[tct_background];
  bool saw_hit = false;
  for (const TCanvasOp& op : canvas.TextOps()) {
    EXPECT_NE(op.brush.Color == search_bg && op.bk_mode == OPAQUE, true) << "stale highlight";
    if (op.text == u"HIT") {
      saw_hit = true;
      EXPECT_EQ(op.left, 300);  // starts at the centre
      EXPECT_EQ(op.y, 12);      // (40 - 16) / 2
    }
    if (op.text == u"context" && op.left < 300) {
      EXPECT_EQ(op.left + 56 + 8, 300);
    }
  }
  EXPECT_TRUE(saw_hit);

  // With a list given, its ranges colour the hit.
  TExtraFontList hits;
  hits.AddOne(Range(13, 15, 0x0000FF));
  canvas.Ops.clear();
  drawer.DrawConcText(line, 13, 3, canvas, kEnglish, &hits, R, false, true, pra_screen);
  bool coloured = false;
  for (const TCanvasOp& op : canvas.TextOps())
    if (op.text == u" HIT ") {
      coloured = op.brush.Color == 0x0000FF && op.bk_mode == OPAQUE;
      EXPECT_EQ(op.width, 40);
    }
  EXPECT_TRUE(coloured);
}

TEST(ConcordanceLines, MeasuringGrowsTheRectangleAtMostEightLines) {
  TMyTextDrawer drawer;
  drawer.SetJustMeasuring(true);
  TRecordingCanvas canvas;
  string context;
  for (int i = 0; i < 200; ++i) context += u"word ";
  const string line = context + u"HIT " + context;
  const TRect R = Rect(0, 100, 200, 140);
  const TRect grown = drawer.DrawConcText(line, static_cast<Integer>(context.size()), 3, canvas, kEnglish, nullptr,
                                          R, false, false, pra_screen);
  EXPECT_FALSE(drawer.text_fits_within_Rect);
  EXPECT_GT(grown.Bottom, R.Bottom);
  EXPECT_LE(grown.Bottom - R.Bottom, 8 * 16);
  EXPECT_LT(grown.Top, R.Top);
  EXPECT_GE(grown.Top, R.Top - 8 * 16);
  EXPECT_TRUE(canvas.Ops.empty());  // measuring paints nothing
}

TEST(ConcordanceLines, RightToLeftContinuationEndsAtTheLeftMargin) {
  TMyTextDrawer drawer;
  TRecordingCanvas canvas;
  const string w = u"\u05D0\u05D1\u05D2";  // three Hebrew letters, 24 pixels
  string before;
  for (int i = 0; i < 12; ++i) before += w + u" ";
  const string line = before + u"\u05D4\u05D5 " + w;
  const TRect R = Rect(0, 0, 200, 200);
  drawer.DrawConcText(line, static_cast<Integer>(before.size()), 2, canvas, kHebrew, nullptr, R, false, false,
                      pra_screen);
  // The topmost line of the preceding context is the last one laid out; in
  // a right-to-left line it ends at the left margin (one space, 8 pixels).
  Integer top_y = 1000;
  for (const TCanvasOp& op : canvas.TextOps()) top_y = std::min(top_y, op.y);
  Integer leftmost = 1000;
  for (const TCanvasOp& op : canvas.TextOps())
    if (op.y == top_y) leftmost = std::min(leftmost, op.left);
  EXPECT_LT(top_y, 92);
  EXPECT_EQ(leftmost, 8);
}

TEST(SmallRoutines, FlagsCentresNumbersAndTypefaces) {
  EXPECT_EQ(GetMyTextFlags(bdRightToLeft), 132u);
  EXPECT_EQ(GetMyTextFlags(bdLeftToRight), 4u);
  EXPECT_EQ(ComputedRectDeadCentre(Rect(10, 20, 110, 40), 16), (TPoint{60, 20}));
  EXPECT_EQ(ComputedRectDeadCentre(Rect(10, 20, 110, 60), 16), (TPoint{60, 32}));
  struct NumberCase {
    const char16_t* s;
    bool number;
  };
  for (const NumberCase& c : {NumberCase{u"12%", true}, {u"1.2.3", true}, {u"12a", false}, {u"", true},
                              {u"-3.5e2", true}, {u"\u0661\u0662", true}, {u"1 2", false}})
    EXPECT_EQ(IsANumber(c.s), c.number) << std::u16string_view(c.s).size();
  EXPECT_EQ(TypeFaceToFontStyles(TypefaceBit(tf_bold) | TypefaceBit(tf_strikeout)),
            FontStyleBit(fsBold) | FontStyleBit(fsStrikeOut));
  EXPECT_EQ(LargerOfTwoTypeFaces(0, TypefaceBit(tf_italics)), TypefaceBit(tf_italics));
  EXPECT_EQ(BaseDirectionOfLCID(0x0429), bdRightToLeft);
  EXPECT_EQ(BaseDirectionOfLCID(0x0463), bdRightToLeft);
  EXPECT_EQ(BaseDirectionOfLCID(0x0809), bdLeftToRight);
  TRecordingCanvas canvas;
  EXPECT_THROW(TryToSetFontStyle(canvas, 0x10), std::runtime_error);
  TPoint p{100, 0};
  TransparentPutAString(bdRightToLeft, Rect(0, 0, 200, 20), canvas, p, u"ab ", false);
  EXPECT_EQ(p.X, 76);
  const std::vector<TCanvasOp> ops = canvas.TextOps();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].text, u"ab");
  EXPECT_EQ(ops[0].left, 84);
  EXPECT_EQ(ops[1].text, u" ");

  // Ellipses: a path keeps its file name, other text its start; the
  // caller's text is not changed.
  struct EllipsisCase {
    const char16_t* text;
    const char16_t* drawn;
  };
  for (const EllipsisCase& c : {EllipsisCase{u"c:\\data\\corpus\\long_name.txt", u"c:\u2026\\long_name.txt"},
                                {u"a rather long line of text", u"a rather long li\u2026"},
                                {u"short", u"short"}}) {
    TRecordingCanvas ec;
    const string text = c.text;
    EXPECT_EQ(EllipsisOutputALine(ec, text, Rect(0, 0, 500, 20), 136), 16);
    ASSERT_EQ(ec.TextOps().size(), 1u);
    EXPECT_EQ(ec.TextOps()[0].text, c.drawn);
    EXPECT_EQ(text, c.text);
  }
  TRecordingCanvas fc;
  PutStringAsFilename(Rect(0, 0, 100, 20), fc, u"a.txt");
  ASSERT_EQ(fc.Ops.size(), 2u);
  EXPECT_EQ(fc.Ops[0].kind, TCanvasOpKind::fill_rect);
  EXPECT_EQ(fc.Ops[1].left, 100 - 4 - 40);
}

}  // namespace
}  // namespace cv
