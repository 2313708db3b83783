// The styled list controls on the recording canvas (every character 8
// pixels wide, lines 16 high): style colours, numbers right-aligned and
// other texts from the left, columns with and without a header, automatic
// and given column widths, click-to-sort with its triangle, the shared
// string sets, the tree view's table, the containers and the registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/styled_listboxes.h"
#include "controls/tms_stylable_form.h"
#include "painting/colour_utils.h"
#include "painting/style_colour_tables.h"
#include "painting/tms_colour_roles.h"
#include "platform/canvas_recording.h"
#include "platform/controls.h"
#include "platform/header_control.h"
#include "platform/sysutils.h"

namespace cv {
namespace {

// Sends a press and then a release at the same point. The sorting tests only see a sort after both
// messages, so a half click would leave the header unchanged.
void Click(TControl& c, Integer x, Integer y) {
  c.Perform(WM_LBUTTONDOWN, 0, PointToLParam(x, y));
  c.Perform(WM_LBUTTONUP, 0, PointToLParam(x, y));
}

// The returned list is shared, not copied, when handed to SetStringData.
// StringSetsAreSharedAndKept relies on this when it checks use_count.
std::shared_ptr<TStringList> Lines(std::initializer_list<const char16_t*> lines) {
  auto list = std::make_shared<TStringList>();
  for (const char16_t* s : lines) list->Add(s);
  return list;
}

// The left end of each text drawn, by text.
const TCanvasOp* TextOp(const TRecordingCanvas& canvas, std::u16string_view text) {
  // Returns the first text operation whose text matches exactly, or nullptr. Where a text repeats,
  // as "left" does in every fixture row, this is the one painted first, which is row 0.
  for (const TCanvasOp& op : canvas.Ops)
    if (op.kind == TCanvasOpKind::text && op.text == text) return &op;
  return nullptr;
}

// Reads the header's section widths in order. A header with no sections gives an empty vector,
// which the "none" case expects.
std::vector<Integer> Widths(const THeaderControl& h) {
  std::vector<Integer> w;
  for (Integer i = 0; i < h.Sections().Count(); ++i) w.push_back(h.Sections()[i].Width());
  return w;
}

// Covers a negative style and styles up to 13. Each box must take every one of its colours, and
// its control colour, from the style tables for the style it was given.
TEST(StyledListbox, StyleColoursForEveryStyle) {
  for (TTMSStyle s = -1; s <= 13; ++s) {
    TStyledListbox box(nullptr);
    box.SetComponentStyle(s);
    EXPECT_EQ(box._TextColour(), GetABaseTMSTextColour(s)) << s;
    EXPECT_EQ(box._BackgroundColour(), GetABaseTMSBackgroundColour(s)) << s;
    EXPECT_EQ(box.Color(), GetABaseTMSBackgroundColour(s)) << s;
    EXPECT_EQ(box._SelectedColour(), GetABaseTMSHighlightBackgroundColour(s)) << s;
    EXPECT_EQ(box._SelectedTextColour(), GetABaseTMSHighlightedTextColour(s)) << s;
  }
  // With no SetComponentStyle call, the box already carries style 0's selection colour.
  TStyledListbox fresh(nullptr);  // made in style 0
  EXPECT_EQ(fresh._SelectedColour(), GetABaseTMSHighlightBackgroundColour(0));
}

// Item height 16 puts rows at y = 0, 16, 32 and 48. The box's left of 30 does not show, because
// the canvas is in the box's own coordinates.
TEST(StyledListbox, NumbersRightAlignedOtherTextsFromTheLeft) {
  TStyledListbox box(nullptr);
  box.SetBounds(30, 0, 200, 100);
  box.SetItemHeight(16);
  // "12a" counts as text and "3.5" as a number. Only the numeric items are right-aligned.
  for (const char16_t* s : {u"1234", u"12a", u"3.5", u"C:\\some\\deep\\folder\\of\\files\\name.txt"}) box.AddItem(s);
  box.SetItemIndex(1);
  TRecordingCanvas canvas(200, 100);
  box.PaintTo(canvas);
  struct Case {
    const char16_t* text;
    Integer left, top;
  };
  // Right end one "M" (8) before the row's right edge (200).
  for (const Case c : {Case{u"1234", 200 - 32 - 8, 0}, Case{u"12a", 0, 16}, Case{u"3.5", 200 - 24 - 8, 32}}) {
    // Worked example: "1234" is 4 × 8 = 32 wide and must end at 200 − 8 = 192, so it starts at
    // 160. The text "12a" starts at 0, with no leading space in this plain box.
    const TCanvasOp* op = TextOp(canvas, c.text);
    ASSERT_NE(op, nullptr) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(op->left, c.left);
    EXPECT_EQ(op->y, c.top);
  }
  // The selected row in the selection colours.
  EXPECT_EQ(TextOp(canvas, u"12a")->font.Color, box._SelectedTextColour());
  // Rows that are not selected keep the normal text colour, so only row 1 switches colours.
  EXPECT_EQ(TextOp(canvas, u"1234")->font.Color, box._TextColour());
  // A long path is shortened in the middle to the row's width.
  const TCanvasOp* path = nullptr;
  for (const TCanvasOp& op : canvas.Ops)
    if (op.kind == TCanvasOpKind::text && op.y == 48) path = &op;
  ASSERT_NE(path, nullptr);
  EXPECT_LE(path->width, 200);
  // The ellipsis in the middle, together with the kept "\name.txt" tail (9 characters), shows the
  // cut comes out of the folders and not out of the file name.
  EXPECT_NE(path->text.find(u'\u2026'), string::npos);
  EXPECT_EQ(path->text.substr(path->text.size() - 9), u"\\name.txt");
}

TEST(StyledListboxOwnerDrawnFixed, HeightsFromTheFont) {
  TStyledListboxOwnerDrawnFixed box(nullptr);
  EXPECT_EQ(box.Style(), lbOwnerDrawFixed);
  // The fixed owner-drawn box starts at the font's 16-pixel line height times 5/4, which is 20.
  EXPECT_EQ(box.ItemHeight(), 16 * 5 / 4);
  ASSERT_TRUE(box.OnMeasureItem);
  Integer h = 0;
  box.OnMeasureItem(box, 0, h);
  // The measure handler uses a different factor: 16 × 1.2 = 19.2, rounded to 19.
  EXPECT_EQ(h, 19);  // round(16 × 1.2)
  // A handler draws instead of the box.
  box.SetBounds(0, 0, 100, 60);
  box.AddItem(u"x");
  int drawn = 0;
  // One item gives one call. Once a draw handler is set, the box itself draws no text, so "x" must
  // be absent.
  box.OnDrawItem = [&](TWinControl&, Integer, const TRect&, TOwnerDrawState) { ++drawn; };
  TRecordingCanvas canvas(100, 60);
  box.PaintTo(canvas);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(TextOp(canvas, u"x"), nullptr);
}

// A column box of 316 pixels (300 client pixels once a scroll bar shows)
// under a header of the same width.
struct ColumnFixture {
  // The header and the box are both made with the form as their owner and parented to it in the
  // constructor.
  TWinControl form{nullptr};
  THeaderControl* header = new THeaderControl(&form);
  TStyledColumnListbox* box = new TStyledColumnListbox(&form);
  // By default there are 40 rows in a 200-high box, which is more rows than fit, so a 16-pixel
  // scroll bar shows and leaves 300 client pixels. Passing 2 rows keeps the scroll bar away.
  ColumnFixture(Integer width = 316, Integer rows = 40) {
    form.SetBounds(0, 0, 400, 300);
    header->SetParent(&form);
    header->SetBounds(0, 0, width, 20);
    box->SetParent(&form);
    box->SetBounds(0, 20, width, 200);
    auto lines = std::make_shared<TStringList>();
    for (Integer i = 0; i < rows; ++i) lines->Add(u"left\tnode\t" + IntToStr(i));
    // The header is attached before SetStringData asks for three columns. The fixture therefore
    // leaves the header with three sections, and the resize and sort tests act on those.
    box->SetHeaderControl(header);
    box->SetStringData({lines}, 3, 0);
  }
};

// Three columns: the 300 client pixels split into 100 each. The last section is stretched to the
// box's full 316, giving 116.
TEST(StyledColumnListbox, AutomaticColumnWidths) {
  struct Case {
    const char* what;
    Integer width, rows, columns;
    std::vector<Integer> widths;
  };
  // The expected widths for four, two and one column are recorded as the box produces them. Only
  // the three-column cases follow the plain even split.
  const Case cases[] = {
      {"three columns, 300 client pixels beside a scroll bar", 316, 40, 3, {100, 100, 116}},
      {"three columns, no scroll bar", 300, 2, 3, {100, 100, 100}},
      {"four columns", 316, 40, 4, {100, 66, 66, 84}},
      {"two columns", 316, 40, 2, {200, 100}},
      {"one column", 316, 40, 1, {300}},
      {"none", 316, 40, 0, {}},
  };
  for (const Case& c : cases) {
    ColumnFixture f(c.width, c.rows);
    f.box->SetColumns(c.columns);
    EXPECT_EQ(Widths(*f.header), c.widths) << c.what;
    EXPECT_EQ(f.box->HeaderHeadings().size(), static_cast<std::size_t>(c.columns)) << c.what;
    // A fresh section's text is its index, here "0". It is centred and owner-drawn, which is how
    // the box paints its own headings.
    if (c.columns > 0) {
      EXPECT_EQ(f.header->Sections()[0].Text(), u"0") << c.what;
      EXPECT_EQ(f.header->Sections()[0].Alignment(), taCenter) << c.what;
      EXPECT_EQ(f.header->Sections()[0].Style(), hsOwnerDraw) << c.what;
    }
  }
  // Negative counts are none.
  ColumnFixture f;
  // A negative count is clamped to 0, leaving neither columns nor sections.
  f.box->SetColumns(-3);
  EXPECT_EQ(f.box->Columns(), 0);
  EXPECT_EQ(f.header->Sections().Count(), 0);
}

// Each share is a percentage of the 300 client pixels. Worked example: 20 % gives 60 and 30 %
// gives 90. The last defined column takes what remains of 300, here 150, regardless of its own
// share.
TEST(StyledColumnListbox, DefineHeadersWithGivenShares) {
  struct Case {
    const char* what;
    Integer columns;
    std::vector<THeadingDef> headings;
    std::vector<string> texts;
    std::vector<Integer> widths;
  };
  // Overflow is clamped so the remainder never goes below 0. With 150 % the first column gets the
  // whole 300 and the rest get 0. With 70 % and 70 % the columns get 210, then the remaining 90,
  // then 0.
  const Case cases[] = {
      {"fewer headings than columns: the rest keep their texts and widths",
       4,
       {{u"A", 50}, {u"B", 30}},
       {u"A", u"B", u"2", u"3"},
       {150, 150, 66, 84}},
      {"as many as columns", 3, {{u"A", 20}, {u"B", 30}, {u"C", 10}}, {u"A", u"B", u"C"}, {60, 90, 150}},
      {"shares past 100 per cent never go negative",
       3,
       {{u"A", 150}, {u"B", 80}, {u"C", 10}},
       {u"A", u"B", u"C"},
       {300, 0, 0}},
      {"shares adding up past 100", 3, {{u"A", 70}, {u"B", 70}, {u"C", 10}}, {u"A", u"B", u"C"}, {210, 90, 0}},
      {"negative shares are none", 3, {{u"A", -50}, {u"B", 40}, {u"C", 0}}, {u"A", u"B", u"C"}, {0, 120, 180}},
      {"more headings add columns", 2, {{u"A", 10}, {u"B", 10}, {u"C", 10}}, {u"A", u"B", u"C"}, {30, 30, 240}},
  };
  for (const Case& c : cases) {
    ColumnFixture f;
    f.box->SetColumns(c.columns);
    // Passing false turns autosizing off. The true call at the end shows that autosizing overrides
    // the shares with the even 100/100/116 split.
    f.box->DefineHeaders(c.headings, false);
    EXPECT_FALSE(f.box->AutosizingColumns()) << c.what;
    std::vector<string> texts;
    for (Integer i = 0; i < f.header->Sections().Count(); ++i) texts.push_back(f.header->Sections()[i].Text());
    EXPECT_EQ(texts, c.texts) << c.what;
    EXPECT_EQ(Widths(*f.header), c.widths) << c.what;
    for (Integer w : Widths(*f.header)) EXPECT_GE(w, 0) << c.what;
  }
  // Autosizing ignores the shares.
  ColumnFixture f;
  f.box->DefineHeaders({{u"A", 90}, {u"B", 5}, {u"C", 5}}, true);
  EXPECT_TRUE(f.box->AutosizingColumns());
  EXPECT_EQ(Widths(*f.header), (std::vector<Integer>{100, 100, 116}));
}

// After a manual resize, only the last column adapts. It is sized so its right edge meets the
// box's edge.
TEST(StyledColumnListbox, HeaderEventsResizeTheColumns) {
  ColumnFixture f;
  // The user drags the first divider: no more autosizing, the last column
  // reaches the box's edge.
  f.header->SectionResized(0, 150);
  EXPECT_FALSE(f.box->AutosizingColumns());
  // Worked example: 150 + 100 = 250, so the last column is 316 − 250 = 66.
  EXPECT_EQ(Widths(*f.header), (std::vector<Integer>{150, 100, 66}));
  // A resized header keeps the last column at the edge.
  f.box->SetWidth(400);
  f.header->SetWidth(400);
  // At a width of 400, the last column becomes 400 − 250 = 150. The first two keep their dragged
  // widths.
  EXPECT_EQ(Widths(*f.header), (std::vector<Integer>{150, 100, 150}));
  // Autosizing again follows the width.
  f.box->SetAutosizingColumns(true);
  f.header->SetWidth(316);
  // The box is still 400 wide, so autosizing splits 400 − 16 = 384 into 128 each. The last column
  // reaches 400, giving 144, even though the header was set back to 316.
  EXPECT_EQ(Widths(*f.header), (std::vector<Integer>{128, 128, 144}));
}

// Numbers sit at the right of their column and other pieces one space in. The number column's
// right edge depends on whether a header decides the widths.
TEST(StyledColumnListbox, ColumnsWithAndWithoutAHeader) {
  struct Case {
    const char* what;
    bool header;
    Integer box_left;
    std::vector<Integer> lefts;  // of "left", "node" and the number
  };
  // Without a header the columns share the client width less a scroll bar
  // (300 of 316) from x = 0, wherever the box stands.  Texts start one
  // space (8) in; numbers end two spaces and an "M" before the column's end.
  const Case cases[] = {
      {"no header, box at 0", false, 0, {8, 108, 200 + 100 - 16 - 16 - 8}},
      {"no header, box at 50", false, 50, {8, 108, 200 + 100 - 16 - 16 - 8}},
      // With a header: 100, 100 and 116, the last less a scroll bar.
      {"header", true, 0, {8, 108, 200 + 116 - 16 - 16 - 16 - 8}},
  };
  // Worked example without a header: "12" (16 wide) must end at 300 − 16 − 8 = 276. With a header,
  // the last column ends at 316 but loses the 16-pixel scroll bar first, so "12" ends at 278.
  for (const Case& c : cases) {
    TStyledColumnListbox box(nullptr);
    THeaderControl header(nullptr);
    header.SetBounds(0, 0, 316, 20);
    box.SetBounds(c.box_left, 20, 316, 200);
    if (c.header) box.SetHeaderControl(&header);
    auto lines = Lines({u"left\tnode\t12", u"x\ty"});
    for (int i = 0; i < 20; ++i) lines->Add(u"filler");  // a scroll bar shows
    box.SetStringData({lines}, 3, 0);
    TRecordingCanvas canvas(316, 200);
    box.PaintTo(canvas);
    const TCanvasOp* l = TextOp(canvas, u"left");
    const TCanvasOp* n = TextOp(canvas, u"node");
    const TCanvasOp* num = TextOp(canvas, u"12");
    ASSERT_TRUE(l && n && num) << c.what;
    EXPECT_EQ((std::vector<Integer>{l->left, n->left, num->left}), c.lefts) << c.what;
    EXPECT_EQ(l->y, 0) << c.what;
    // The box is detached from the header at the end of each pass, before either local goes out of
    // scope.
    box.SetHeaderControl(nullptr);
  }
}

// Only as many pieces are drawn as there are header sections. Here "c" is the third and last, so
// "d" and "e" are dropped.
TEST(StyledColumnListbox, PiecesBeyondTheHeaderAndLongTexts) {
  ColumnFixture f;
  f.box->SetStringData(
      {Lines({u"a\tb\tc\td\te", u"a very long left context that cannot fit in its column\tnode\t7"})}, 3, 0);
  TRecordingCanvas canvas(316, 200);
  f.box->PaintTo(canvas);
  EXPECT_NE(TextOp(canvas, u"c"), nullptr);
  EXPECT_EQ(TextOp(canvas, u"d"), nullptr);  // no section for it
  EXPECT_EQ(TextOp(canvas, u"e"), nullptr);
  // The long text ends in an ellipsis within its column (100 less two spaces).
  bool found = false;
  // The long text is row 1, so its y is one item height. It starts one space (8) in, and it must
  // fit in 100 − 16 = 84 pixels including the ellipsis.
  for (const TCanvasOp& op : canvas.TextOps())
    if (op.y == f.box->ItemHeight() && op.left == 8) {
      found = true;
      EXPECT_EQ(op.text.back(), u'\u2026');
      EXPECT_LE(op.width, f.header->Sections()[0].Width() - 16);
    }
  EXPECT_TRUE(found);
}

TEST(StyledColumnListbox, ConvertedTextsAndDrawHandlers) {
  ColumnFixture f(316, 3);
  // The converter is given the item's index and raw text and returns the text to split. A
  // "#<index>" piece is prefixed, so the stored pieces move one column right and row 2 shows "#2".
  f.box->SetOnConvertItemText([](TStyledColumnListbox&, Integer index, string& out, const string& text) {
    out = u"#" + IntToStr(index) + u"\t" + text;
  });
  TRecordingCanvas canvas(316, 200);
  f.box->PaintTo(canvas);
  EXPECT_NE(TextOp(canvas, u"#2"), nullptr);
  EXPECT_NE(TextOp(canvas, u"left"), nullptr);
  // A draw-item handler takes over the rows.
  std::vector<Integer> drawn;
  f.box->OnDrawItem = [&](TWinControl&, Integer i, const TRect&, TOwnerDrawState) { drawn.push_back(i); };
  // The recorded operations are cleared so that only the second paint is checked. During that
  // paint the handler gets all three row indices and the box draws no "left" itself.
  canvas.Ops.clear();
  f.box->PaintTo(canvas);
  EXPECT_EQ(drawn, (std::vector<Integer>{0, 1, 2}));
  EXPECT_EQ(TextOp(canvas, u"left"), nullptr);
}

// The sort state changes only when a handler exists and returns true. The handler is always asked
// with the column's current flag before any change.
TEST(StyledColumnListbox, HeaderClickSorting) {
  struct Case {
    const char* what;
    bool handler;
    bool answer;
    Integer sort_column;
    bool flag;
  };
  const Case cases[] = {
      {"no handler: nothing changes", false, false, -1, false},
      {"handler says no: nothing changes", true, false, -1, false},
      {"handler says yes: column 1 sorted, flag turned", true, true, 1, true},
  };
  for (const Case& c : cases) {
    ColumnFixture f;
    std::vector<std::pair<Integer, bool>> asked;
    if (c.handler)
      f.box->SetOnSortTheColumn([&](TStyledColumnListbox&, Integer col, bool flag) {
        asked.emplace_back(col, flag);
        return c.answer;
      });
    // x = 150 lies in the middle section, which spans 100..200.
    Click(*f.header, 150, 10);  // the middle section
    EXPECT_EQ(f.box->CurrentSortColumn(), c.sort_column) << c.what;
    EXPECT_EQ(f.box->ColumnSort(1), c.flag) << c.what;
    EXPECT_EQ(asked.size(), c.handler ? 1u : 0u) << c.what;
    if (c.handler) {
      EXPECT_EQ(asked[0], (std::pair<Integer, bool>{1, false})) << c.what;
    }
  }
  // Clicking again turns the flag back and is asked with the current flag.
  ColumnFixture f;
  std::vector<std::pair<Integer, bool>> asked;
  f.box->SetOnSortTheColumn([&](TStyledColumnListbox&, Integer col, bool flag) {
    asked.emplace_back(col, flag);
    return true;
  });
  // Worked sequence: the first click asks (1, false) and sets the flag; the second asks (1, true)
  // and clears it. Clicking column 0 asks (0, false), moves the current sort column to 0 and sets
  // its flag.
  Click(*f.header, 150, 10);
  Click(*f.header, 150, 10);
  Click(*f.header, 10, 10);
  EXPECT_EQ(asked, (std::vector<std::pair<Integer, bool>>{{1, false}, {1, true}, {0, false}}));
  EXPECT_EQ(f.box->CurrentSortColumn(), 0);
  EXPECT_FALSE(f.box->ColumnSort(1));
  EXPECT_TRUE(f.box->ColumnSort(0));
  // An index with no column reads as not sorted, with no failure.
  EXPECT_FALSE(f.box->ColumnSort(9));
}

TEST(StyledColumnListbox, SortTriangleAndSectionLook) {
  // The global style is set to 3 for the header colours checked below and put back at the end.
  const TTMSStyle saved = GlobalTMSStyle;
  GlobalTMSStyle = 3;
  ColumnFixture f;
  f.box->SetOnSortTheColumn([](TStyledColumnListbox&, Integer, bool) { return true; });
  struct Case {
    Integer clicks;
    bool up;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    ColumnFixture g;
    g.box->SetOnSortTheColumn([](TStyledColumnListbox&, Integer, bool) { return true; });
    // x = 250 lies in the last section (200..316). One click shows the up triangle and a second
    // click shows the down one.
    for (Integer i = 0; i < c.clicks; ++i) Click(*g.header, 250, 10);
    TRecordingCanvas canvas(316, 20);
    g.header->PaintTo(canvas);
    std::vector<const TCanvasOp*> polygons;
    for (const TCanvasOp& op : canvas.Ops)
      if (op.kind == TCanvasOpKind::polygon) polygons.push_back(&op);
    ASSERT_EQ(polygons.size(), 1u);
    const TCanvasOp& t = *polygons[0];
    // The triangle's outline is 0x0000FF. The render test finds this colour in the red channel of
    // the PNG.
    EXPECT_EQ(t.pen.Color, 0x0000FF);
    // "a" is 8 by 16: h = 9, apex at (right − 16, bottom − 14); the last
    // section spans 200..316.
    const Integer x = 316 - 16, y = 20 - 14;
    const std::vector<TPoint> up{{x - 4, y + 9}, {x + 4, y + 9}, {x, y}};
    const std::vector<TPoint> down{{x - 4, y}, {x + 4, y}, {x, y + 9}};
    EXPECT_EQ(t.points, c.up ? up : down) << c.clicks;
    // Sections in the style's dark scroll colour with a contrasting text.
    const TCanvasOp* heading = TextOp(canvas, u"1");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.Color, GetContrastingTextColour(GetABaseTMSScrollDarkBackgroundColour(3)));
    // The default heading "1" is centred in section 1. Worked example: 100 + (100 − 8) / 2 = 146.
    EXPECT_EQ(heading->left, 100 + (100 - 8) / 2);
    EXPECT_EQ(heading->y, 0);
    // Each section is followed by a white divider one pixel inside its right edge. For section 0
    // that is x = 199, from y = 1 to y = 19.
    bool divider = false;
    for (const TCanvasOp& op : canvas.Ops)
      if (op.kind == TCanvasOpKind::line && op.points.size() == 2 && op.points[0] == TPoint{199, 1} &&
          op.points[1] == TPoint{199, 19} && op.pen.Color == 0xFFFFFF)
        divider = true;
    EXPECT_TRUE(divider);
  }
  GlobalTMSStyle = saved;
}

// The box keeps shared pointers to the caller's lists but copies the current list into its items.
TEST(StyledColumnListbox, StringSetsAreSharedAndKept) {
  TStyledColumnListbox box(nullptr);
  box.SetBounds(0, 0, 300, 200);
  {
    auto a = Lines({u"a1", u"a2"});
    auto b = Lines({u"b1"});
    box.SetStringData({a, b}, 2, 0);
    EXPECT_EQ(box.Count(), 2);
    EXPECT_EQ(box.Columns(), 2);
    // The count of 2 shows the box holds one reference next to `a`. The later Add to `a` leaves
    // Count at 2 because the items were copied.
    EXPECT_EQ(a.use_count(), 2);  // shared, not copied
    a->Add(u"a3");                // the items are a copy
    EXPECT_EQ(box.Count(), 2);
  }
  // The caller's handles are gone; the box still holds the sets.
  box.SetCurrentStringSet(1);
  EXPECT_EQ(box.CurrentStringSet(), 1);
  ASSERT_EQ(box.Count(), 1);
  EXPECT_EQ(box.Items()[0], u"b1");

  struct Case {
    const char* what;
    TStyledColumnListbox::TStringSets data;
    Integer current;
  };
  // None of these can show a set: the index is past the end, negative, points to a null entry, or
  // there are no sets at all.
  const Case out_of_range[] = {
      {"past the end", {Lines({u"c"})}, 1},
      {"negative", {Lines({u"c"})}, -1},
      {"null entry", {nullptr}, 0},
      {"no sets", {}, 0},
  };
  for (const Case& c : out_of_range) {
    box.SetCurrentStringSet(0);
    // A rejected SetStringData empties the items but keeps the old sets and the old column count
    // of 2; the 5 is not taken. Switching back to set 0 then shows three items, because it is the
    // same list that got "a3".
    box.SetStringData(c.data, 5, c.current);
    EXPECT_EQ(box.Count(), 0) << c.what;
    EXPECT_EQ(box.CurrentStrings().size(), 2u) << c.what;
    EXPECT_EQ(box.Columns(), 2) << c.what;
    box.SetCurrentStringSet(0);
    EXPECT_EQ(box.Count(), 3) << c.what;
  }
  // Showing a set that is not there changes nothing.
  for (Integer bad : {-1, 2, 100}) {
    box.SetCurrentStringSet(bad);
    EXPECT_EQ(box.CurrentStringSet(), 0);
    EXPECT_EQ(box.Count(), 3);
  }
  // A null entry is accepted as long as the current index points at a real list. Switching to the
  // null entry is ignored.
  box.SetStringData({nullptr, Lines({u"z"})}, 2, 1);
  box.SetCurrentStringSet(0);  // null: ignored
  EXPECT_EQ(box.CurrentStringSet(), 1);
}

TEST(StyledColumnListbox, HeaderAndBoxMayGoInEitherOrder) {
  {
    auto* header = new THeaderControl(nullptr);
    TStyledColumnListbox box(nullptr);
    box.SetHeaderControl(header);
    box.SetColumns(3);
    // Deleting the header clears the box's pointer to it. Later column changes and GetColumnSize
    // work on the box alone.
    delete header;
    EXPECT_EQ(box.HeaderControl(), nullptr);
    box.SetColumns(2);  // no header to touch
    Integer left = -1, width = -1;
    box.GetColumnSize(1, left, width);
    EXPECT_GE(left, 0);
  }
  {
    THeaderControl header(nullptr);
    header.SetBounds(0, 0, 300, 20);
    auto* box = new TStyledColumnListbox(nullptr);
    box->SetHeaderControl(&header);
    box->SetColumns(3);
    box->SetOnSortTheColumn([](TStyledColumnListbox&, Integer, bool) { return true; });
    // Deleting the box clears the header's click handler. The click, resize and paint that follow
    // must not reach the deleted box.
    delete box;
    // The header's events no longer lead to the box.
    EXPECT_FALSE(header.OnSectionClick);
    Click(header, 10, 10);
    header.SetWidth(200);
    TRecordingCanvas canvas(300, 20);
    header.PaintTo(canvas);
  }
}

TEST(StyledColumnListbox, CorrectForScreenResolucaoTakesTheParentsFont) {
  ColumnFixture f;
  TFont big;
  big.SetPixelSize(26);
  f.form.SetFont(big);
  // The box takes the parent form's 26-pixel font. Its item height is 16 × 5/4 = 20 because the
  // recording canvas measures every line as 16, and the column widths stay as they were.
  f.box->CorrectForScreenResolucao(2.0f);
  EXPECT_EQ(f.box->Font().PixelSize(), 26);
  EXPECT_EQ(f.box->ItemHeight(), 20);  // the recording canvas's lines are 16 high whatever the size
  EXPECT_EQ(Widths(*f.header), (std::vector<Integer>{100, 100, 116}));
}

// Each export line holds a number, then the node's texts, separated by tabs and ending in CRLF.
// The first line holds the column captions.
TEST(MyAdvTreeView, AllStringsOfTreeviewNumbersTheNumberedNodes) {
  TMyAdvTreeView view(nullptr);
  view.Columns() = {u"Word", u"Freq"};
  TMyAdvTreeNode& a = view.Root().AddChild({u"a", u"5"});
  // A node added with false gets a space instead of a number and does not advance the count. Here
  // a2 is therefore numbered 2.
  a.AddChild({u"a1", u"2"}, false);
  a.AddChild({u"a2", u"3"});
  view.Root().AddChild({u"b", u"3"});
  TMyAdvTreeNode& c = view.Root().AddChild({u"c", u"1"});
  c.AddChild({u"hidden", u"1"});
  // The children of a collapsed node are left out, so "hidden" never appears.
  c.Expanded = false;
  string text;
  TMyAdvTreeView::AllStringsOfTreeview(view, text, nullptr);
  EXPECT_EQ(text, u"Word\tFreq\r\n1\ta\t5\r\n \ta1\t2\r\n2\ta2\t3\r\n3\tb\t3\r\n4\tc\t1\r\n");
  TMyAdvTreeView::AllStringsOfTreeview(
      view, text, [](TMyAdvTreeView&, const TMyAdvTreeNode& n, Integer col) { return n.Texts[col] + u"!"; });
  EXPECT_EQ(text, u"Word\tFreq\r\n1\ta!\t5!\r\n \ta1!\t2!\r\n2\ta2!\t3!\r\n3\tb!\t3!\r\n4\tc!\t1!\r\n");
  // Nodes with fewer texts than columns give empty cells.
  view.Clear();
  view.Root().AddChild({u"only"});
  TMyAdvTreeView::AllStringsOfTreeview(view, text, nullptr);
  // A node with fewer texts than columns is padded with empty cells. Here that leaves a trailing
  // tab before the CRLF.
  EXPECT_EQ(text, u"Word\tFreq\r\n1\tonly\t\r\n");
}

TEST(MyAdvTreeView, StyleComesFromTheGlobalStyle) {
  const TTMSStyle saved = GlobalTMSStyle;
  for (TTMSStyle g : {0, 5, 12}) {
    GlobalTMSStyle = g;
    TMyAdvTreeView view(nullptr);
    // A style different from the global one is passed, so the checks only pass if the global style
    // decides every colour.
    view.SetComponentStyle(g == 0 ? 7 : 0);  // the argument is not used
    EXPECT_EQ(view.BorderColor(), GetABaseTMSGradientBackgroundDarkColour(g));
    EXPECT_EQ(view.HeaderColorFrom(), GetABaseTMSGradientBackgroundLightColour(g));
    EXPECT_EQ(view.HeaderColorTo(), GetABaseTMSGradientBackgroundDarkColour(g));
    EXPECT_EQ(view.Color(), GetABaseTMSBackgroundColour(g));
    EXPECT_EQ(view.NodeFontColor(), GetABaseTMSTextColour(g));
    EXPECT_EQ(view.SelectedFontColor(), GetABaseTMSHighlightedTextColour(g));
    EXPECT_EQ(view.SelectedFillColor(), GetABaseTMSHighlightBackgroundColour(g));
  }
  GlobalTMSStyle = saved;
  // It paints its captions and nodes.
  TMyAdvTreeView view(nullptr);
  view.Columns() = {u"Word"};
  view.SetSelected(&view.Root().AddChild({u"n"}));
  TRecordingCanvas canvas(250, 200);
  view.PaintTo(canvas);
  ASSERT_NE(TextOp(canvas, u"n"), nullptr);
  // The selected node is painted in the view's selected font colour, and the column caption is
  // painted as well.
  EXPECT_EQ(TextOp(canvas, u"n")->font.Color, view.SelectedFontColor());
  EXPECT_NE(TextOp(canvas, u"Word"), nullptr);
}

TEST(StyledContainers, HoldControlsAndShowWhatIsBehind) {
  TWinControl form(nullptr);
  form.SetColor(0x112233);
  auto* group = new TTransparentContainingGroup(&form);
  group->SetParent(&form);
  auto* box = new TContainBox(&form);
  box->SetParent(&form);
  auto* inner = new TStyledListbox(&form);
  inner->SetParent(box);
  EXPECT_EQ(box->ControlCount(), 1);
  // The box shows the form's 0x112233 through its effective colour, while it still counts the
  // styled list box as its one child.
  EXPECT_EQ(box->EffectiveColor(), 0x112233);
  // The group erases nothing.
  TRecordingCanvas canvas(200, 50);
  // Painting the group records no operation at all, so whatever lies behind it stays visible.
  group->PaintTo(canvas);
  EXPECT_TRUE(canvas.Ops.empty());
}

TEST(StyledTMSComponents, RegisteredOnSamples) {
  // Registering twice must still leave exactly one entry per class, as the count_if below checks.
  RegisterStyledTMSComponents();
  RegisterStyledTMSComponents();
  TWinControl owner(nullptr);
  for (const char16_t* name : {u"TStyledListbox", u"TStyledListboxOwnerDrawnFixed", u"TStyledColumnListbox",
                               u"TMyAdvTreeView", u"TTransparentContainingGroup", u"TContainBox"}) {
    const auto& all = RegisteredComponentClasses();
    auto named = [&](const TComponentClassEntry& e) { return e.class_name == name; };
    const auto it = std::find_if(all.begin(), all.end(), named);
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->palette_page, u"Samples");
    EXPECT_EQ(std::count_if(all.begin(), all.end(), named), 1);
    // Each registered class can be created by name, and the new component gets the given owner.
    TComponent* made = CreateComponentOfClass(name, &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner(), &owner);
  }
  EXPECT_NE(dynamic_cast<TStyledColumnListbox*>(CreateComponentOfClass(u"TStyledColumnListbox", &owner)), nullptr);
  // The tree view made through the registry is reachable through ITMSStyle, the interface for
  // style-aware controls.
  EXPECT_NE(dynamic_cast<ITMSStyle*>(CreateComponentOfClass(u"TMyAdvTreeView", &owner)), nullptr);
}

}  // namespace
}  // namespace cv
