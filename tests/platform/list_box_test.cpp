// The list boxes and the header control: items and flags, selection (single
// and multiple), sorting, scrolling by keys, wheel and TopIndex, hit
// testing with fixed and variable rows, owner drawing, the check list box,
// and the header's sections, clicks, edge drags and resize notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas_recording.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/header_control.h"
#include "platform/list_box.h"

namespace cv {
namespace {

// Copies each char of the decimal digits into the control's string type. Digits are ASCII, so a
// char-by-char copy keeps them intact.
string Num(int i) {
  std::string s = std::to_string(i);
  return string(s.begin(), s.end());
}

void Fill(TCustomListBox& box, int n) {
  for (int i = 0; i < n; ++i) box.AddItem(u"item " + Num(i));
}

void Click(TControl& c, Integer x, Integer y) {
  c.Perform(WM_LBUTTONDOWN, 0, PointToLParam(x, y));
  c.Perform(WM_LBUTTONUP, 0, PointToLParam(x, y));
}

// The delta is cast to a signed 16-bit value, then to its unsigned bit pattern, and shifted into
// the high word of wParam. For example, -120 arrives as 0xFF88 in the high half.
void Wheel(TControl& c, Integer delta) {
  c.Perform(WM_MOUSEWHEEL, static_cast<std::uintptr_t>(static_cast<Word>(static_cast<SmallInt>(delta))) << 16, 0);
}

TEST(ListBox, SingleSelectionFollowsItemIndex) {
  TListBox box(nullptr);
  Fill(box, 5);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.SelCount(), 0);
  box.SetItemIndex(3);
  EXPECT_TRUE(box.Selected(3));
  EXPECT_EQ(box.SelCount(), 1);
  box.SetSelected(1, true);
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_FALSE(box.Selected(3));
  for (Integer bad : {-2, -1, 5, 1000}) {
    EXPECT_FALSE(box.Selected(bad)) << bad;
    box.SetSelected(bad, true);  // ignored
  }
  EXPECT_EQ(box.ItemIndex(), 1);
  // An ItemIndex past the end clears both the current item and the selection.
  box.SetItemIndex(99);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.SelCount(), 0);
}

TEST(ListBox, MultiSelectKeepsFlagsPerItemThroughEdits) {
  TListBox box(nullptr);
  box.SetMultiSelect(true);
  Fill(box, 6);
  // Items 1 and 4 are selected. Deleting item 0 moves them to 0 and 3; inserting at 0 moves them
  // back to 1 and 4.
  box.SetSelected(1, true);
  box.SetSelected(4, true);
  EXPECT_EQ(box.SelCount(), 2);
  box.DeleteItem(0);  // flags move with their items
  EXPECT_TRUE(box.Selected(0));
  EXPECT_TRUE(box.Selected(3));
  EXPECT_FALSE(box.Selected(1));
  box.InsertItem(0, u"new");
  EXPECT_TRUE(box.Selected(1));
  EXPECT_TRUE(box.Selected(4));
  box.DeleteItem(100);  // ignored
  EXPECT_EQ(box.Count(), 6);
  // A change of the items behind the box's back keeps flags by position.
  box.Items().Clear();
  EXPECT_EQ(box.SelCount(), 0);
  EXPECT_FALSE(box.Selected(0));
}

TEST(ListBox, SortingCarriesFlagsObjectsAndCurrentItem) {
  TCheckListBox box(nullptr);
  int a = 0, b = 0, c = 0;
  box.AddItem(u"pear", &a);
  box.AddItem(u"apple", &b);
  box.AddItem(u"fig", &c);
  box.SetChecked(0, true);  // pear
  box.SetItemIndex(2);      // fig
  // Sorting gives apple, fig, pear. Pear's check and object move with it to 2, apple's object
  // moves to 0, and the current item follows fig to 1.
  box.SetSorted(true);
  ASSERT_EQ(box.Count(), 3);
  EXPECT_EQ(box.Items()[0], u"apple");
  EXPECT_EQ(box.Items()[2], u"pear");
  EXPECT_EQ(box.Items().Objects(0), &b);
  EXPECT_EQ(box.Items().Objects(2), &a);
  EXPECT_TRUE(box.Checked(2));
  EXPECT_FALSE(box.Checked(0));
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_EQ(box.Items()[box.ItemIndex()], u"fig");
  // New items go to their sorted place, the current item follows.
  EXPECT_EQ(box.AddItem(u"banana"), 1);
  EXPECT_EQ(box.Items()[box.ItemIndex()], u"fig");
  // Banana lands at 1, which pushes fig to 2 and the checked pear to 3.
  EXPECT_TRUE(box.Checked(3));
}

TEST(ListBox, ScrollingByTopIndexKeysAndWheel) {
  TListBox box(nullptr);
  box.SetBounds(0, 0, 100, 160);
  box.SetItemHeight(16);
  Fill(box, 100);
  // 160 pixels of 16-pixel rows show 10 rows, so the last top that still fills the box is 100 - 10
  // = 90. The scroll bar narrows the client area.
  EXPECT_EQ(box.VisibleRowCount(), 10);
  EXPECT_EQ(box.MaxTopIndex(), 90);
  EXPECT_TRUE(box.ScrollBarShowing());
  EXPECT_EQ(box.ClientRect().Width(), 100 - TCustomListBox::ScrollBarWidth());

  struct Step {
    const char* what;
    std::function<void()> act;
    Integer top, index;
  };
  // One wheel notch moves three rows and a quarter notch moves one. Down with no current item
  // picks row 0; End picks 99 at the bottom of the view. Page Up and Page Down move the current
  // row by 9, one less than a page. The top only moves when the current row leaves the view, as
  // when Down to 10 shifts the top to 1.
  const std::vector<Step> steps = {
      {"top past the end", [&] { box.SetTopIndex(500); }, 90, -1},
      {"top below 0", [&] { box.SetTopIndex(-4); }, 0, -1},
      {"wheel one notch down", [&] { Wheel(box, -120); }, 3, -1},
      {"wheel two notches up", [&] { Wheel(box, 240); }, 0, -1},
      {"wheel part notch", [&] { Wheel(box, -30); }, 1, -1},
      {"down with none current", [&] { box.Perform(WM_KEYDOWN, VK_DOWN); }, 0, 0},
      {"end", [&] { box.Perform(WM_KEYDOWN, VK_END); }, 90, 99},
      {"up", [&] { box.Perform(WM_KEYDOWN, VK_UP); }, 90, 98},
      {"page up", [&] { box.Perform(WM_KEYDOWN, VK_PRIOR); }, 89, 89},
      {"home", [&] { box.Perform(WM_KEYDOWN, VK_HOME); }, 0, 0},
      {"page down", [&] { box.Perform(WM_KEYDOWN, VK_NEXT); }, 0, 9},
      {"down into view", [&] { box.Perform(WM_KEYDOWN, VK_DOWN); }, 1, 10},
      {"item index far below", [&] { box.SetItemIndex(50); }, 41, 50},
      {"item index above", [&] { box.SetItemIndex(5); }, 5, 5},
      {"taller box", [&] { box.SetHeight(16 * 200); }, 0, 5},
  };
  // SetItemIndex(50) scrolls just far enough to make 50 the bottom row, giving top 41 = 50 - 9. An
  // item above the view becomes the top row. A box 3200 high holds all 100 rows, so the top
  // returns to 0 and the bar disappears.
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(box.TopIndex(), s.top) << s.what;
    EXPECT_EQ(box.ItemIndex(), s.index) << s.what;
  }
  EXPECT_FALSE(box.ScrollBarShowing());
}

TEST(ListBox, ScrollBarPagesAndDragsItsThumb) {
  TListBox box(nullptr);
  box.SetBounds(0, 0, 100, 160);
  box.SetItemHeight(16);
  Fill(box, 100);
  int clicks = 0, changes = 0;
  box.OnClick = [&](TControl&, Integer, Integer) { ++clicks; };
  box.OnSelectionChange = [&](TCustomListBox&) { ++changes; };
  // 10 of 100 rows show: a thumb of 16 on a track of 160, at the top.
  EXPECT_EQ(box.ScrollThumbRect(), (TRect{86, 0, 98, 16}));
  auto move = [&](Integer y) { box.Perform(WM_MOUSEMOVE, 0, PointToLParam(90, y)); };
  struct Step {
    const char* what;
    std::function<void()> act;
    Integer top;
  };
  // The thumb travels 160 - 16 = 144 pixels, mapped onto tops 0 to 90. Grabbed 5 below its top and
  // moved to 77, the thumb's top is at 72, half the travel, which gives 45. At 41 it is at 36, a
  // quarter: 22.5, which rounds to 23.
  const std::vector<Step> steps = {
      {"press below the thumb: a page down", [&] { Click(box, 90, 100); }, 10},
      {"press above the thumb: a page up", [&] { Click(box, 90, 2); }, 0},
      {"take the thumb 5 down its top", [&] { box.Perform(WM_LBUTTONDOWN, 0, PointToLParam(90, 5)); }, 0},
      {"drag it half way", [&] { move(5 + 72); }, 45},
      {"drag it past the end", [&] { move(1000); }, 90},
      {"drag it above the start", [&] { move(-50); }, 0},
      {"drop it at a quarter", [&] { move(5 + 36); box.Perform(WM_LBUTTONUP, 0, PointToLParam(90, 41)); }, 23},
      {"moves after the drop do nothing", [&] { move(150); }, 23},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(box.TopIndex(), s.top) << s.what;
  }
  // Neither track presses nor thumb drags change the current item or raise OnClick or
  // OnSelectionChange.
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(changes, 0);
  // Without a bar the right edge is a row like the rest.
  TListBox few(nullptr);
  few.SetBounds(0, 0, 100, 160);
  Fill(few, 3);
  EXPECT_EQ(few.ScrollThumbRect(), (TRect{0, 0, 0, 0}));
  Click(few, 95, 20);
  EXPECT_EQ(few.ItemIndex(), 1);
}

TEST(ListBox, ItemAtPosAndItemRectWithFixedAndVariableRows) {
  TListBox box(nullptr);
  box.SetBounds(0, 0, 120, 100);
  box.SetItemHeight(10);
  Fill(box, 30);
  box.SetTopIndex(5);
  // With 10-pixel rows and top 5, y 35 is three rows down, so item 8, and a negative x or y is
  // outside. ItemRect(8) starts at (8 - 5) x 10 = 30; an item above the top gets an empty
  // rectangle.
  EXPECT_EQ(box.ItemAtPos({3, 0}), 5);
  EXPECT_EQ(box.ItemAtPos({3, 35}), 8);
  EXPECT_EQ(box.ItemAtPos({3, -1}), -1);
  EXPECT_EQ(box.ItemAtPos({-1, 5}), -1);
  EXPECT_EQ(box.ItemRect(8).Top, 30);
  EXPECT_EQ(box.ItemRect(4), (TRect{0, 0, 0, 0}));

  // Variable rows: 10, 20, 30, 10, 20, 30, ...
  box.SetStyle(lbOwnerDrawVariable);
  box.OnMeasureItem = [](TWinControl&, Integer i, Integer& h) { h = 10 * (i % 3 + 1); };
  box.SetTopIndex(0);
  struct Case {
    Integer y, item;
  };
  // Row spans add up as 0-9 item 0, 10-29 item 1, 30-59 item 2, 60-69 item 3, 70-89 item 4 and
  // 90-119 item 5. So y 99 falls in item 5, and item 4's rectangle runs from 70 to 90.
  for (const Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 1}, Case{30, 2}, Case{59, 2}, Case{60, 3},
                       Case{99, 5}})
    EXPECT_EQ(box.ItemAtPos({5, c.y}), c.item) << c.y;
  EXPECT_EQ(box.ItemRect(4), (TRect{0, 70, box.ClientRect().Width(), 90}));
  // The last top that still fills the box: rows 26..29 are 30+10+20+30 high.
  EXPECT_EQ(box.MaxTopIndex(), 26);
  // Selecting the last item scrolls no further than the last full top, 26.
  box.SetItemIndex(29);
  EXPECT_EQ(box.TopIndex(), 26);
  // Empty box.
  TListBox empty(nullptr);
  EXPECT_EQ(empty.ItemAtPos({1, 1}), -1);
  // With the second argument false, a point past the items gives 0 here instead of -1.
  EXPECT_EQ(empty.ItemAtPos({1, 1}, false), 0);
  EXPECT_EQ(empty.VisibleRowCount(), 0);
}

TEST(ListBox, MouseSelectsOrTogglesAndReports) {
  TListBox box(nullptr);
  box.SetBounds(0, 0, 100, 100);
  box.SetItemHeight(10);
  Fill(box, 5);
  int changes = 0, clicks = 0;
  box.OnSelectionChange = [&](TCustomListBox&) { ++changes; };
  box.OnClick = [&](TControl&, Integer, Integer) { ++clicks; };
  // With 10-pixel rows, y 25 is item 2. The press at 80 lies below the five rows, so it changes
  // nothing yet still raises OnClick. That gives two clicks and one change.
  Click(box, 5, 25);
  EXPECT_EQ(box.ItemIndex(), 2);
  Click(box, 5, 80);  // below the last row: nothing
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 2);
  box.SetMultiSelect(true);
  // In multi-select a click toggles its row: 0 and 4 join 2, and a second click on 0 drops it
  // again.
  Click(box, 5, 5);
  Click(box, 5, 45);
  EXPECT_TRUE(box.Selected(0));
  EXPECT_TRUE(box.Selected(2));
  EXPECT_TRUE(box.Selected(4));
  Click(box, 5, 5);
  EXPECT_FALSE(box.Selected(0));
  EXPECT_EQ(box.SelCount(), 2);
  box.SetEnabled(false);
  Click(box, 5, 5);
  EXPECT_FALSE(box.Selected(0));
}

TEST(ListBox, PaintsVisibleRowsThroughOwnerDrawing) {
  TListBox box(nullptr);
  box.SetBounds(0, 0, 100, 45);
  box.SetItemHeight(10);
  box.SetColor(0x123456);
  Fill(box, 20);
  box.SetTopIndex(3);
  // Top 3 with 10-pixel rows in a 45-pixel box shows rows 3 to 7. Row 4 is current and is the
  // second row drawn, hence the selection text colour on texts[1].
  box.SetItemIndex(4);
  TRecordingCanvas canvas(100, 45);

  // Standard style: the box draws its rows, the handler is not asked.
  int asked = 0;
  box.OnDrawItem = [&](TWinControl&, Integer, const TRect&, TOwnerDrawState) { ++asked; };
  box.PaintTo(canvas);
  EXPECT_EQ(asked, 0);
  std::vector<TCanvasOp> texts = canvas.TextOps();
  ASSERT_EQ(texts.size(), 5u);  // rows 3..7, the last cut by the bottom
  EXPECT_EQ(texts[0].text, u"item 3");
  EXPECT_EQ(texts[1].font.Color, box.SelectionTextColor());

  // Owner drawing: the handler gets each row with its state.
  struct Call {
    Integer index;
    TRect rect;
    TOwnerDrawState state;
  };
  std::vector<Call> calls;
  box.OnDrawItem = [&](TWinControl& c, Integer i, const TRect& r, TOwnerDrawState s) {
    calls.push_back({i, r, s});
    EXPECT_EQ(&c, &box);
  };
  box.SetStyle(lbOwnerDrawFixed);
  canvas.Ops.clear();
  box.PaintTo(canvas);
  ASSERT_EQ(calls.size(), 5u);
  const Integer w = box.ClientRect().Width();
  EXPECT_EQ(calls[0].index, 3);
  // Rectangles are relative to the client area, so the first shown row starts at 0 and row 7 spans
  // 40 to 50, past the 45-pixel bottom. The current row is selected and focused; the row after it
  // has no state.
  EXPECT_EQ(calls[0].rect, (TRect{0, 0, w, 10}));
  EXPECT_EQ(calls[1].state, odSelected | odFocused);
  EXPECT_EQ(calls[2].state, 0);
  EXPECT_EQ(calls[4].rect, (TRect{0, 40, w, 50}));

  // Few rows: the rest of the box is filled with its colour.
  box.Clear();
  Fill(box, 2);
  canvas.Ops.clear();
  box.PaintTo(canvas);
  // Two rows fill 0 to 20, so the strip from 20 to 45, across the full width, must be filled with
  // the box colour.
  bool filled_below = false;
  for (const TCanvasOp& op : canvas.Ops)
    if (op.kind == TCanvasOpKind::fill_rect && op.rect == TRect{0, 20, 100, 45} && op.brush.Color == 0x123456)
      filled_below = true;
  EXPECT_TRUE(filled_below);
}

TEST(CheckListBox, BoxClickAndSpaceToggleChecked) {
  TCheckListBox box(nullptr);
  box.SetBounds(0, 0, 100, 100);
  box.SetItemHeight(16);
  Fill(box, 3);
  int checks = 0;
  box.OnClickCheck = [&](TCheckListBox&) { ++checks; };
  // With 16-pixel rows, y 20 is item 1. At x 5 the click hits the item's check box and toggles it
  // without making the item current. At x 50 the click selects the item and leaves the check
  // alone.
  Click(box, 5, 20);  // in the box of item 1
  EXPECT_TRUE(box.Checked(1));
  EXPECT_EQ(box.ItemIndex(), -1);
  Click(box, 50, 20);  // on the text: selects
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_TRUE(box.Checked(1));
  // Space toggles the current item's check. Only the box click and Space count toward
  // OnClickCheck.
  box.Perform(WM_KEYDOWN, VK_SPACE);
  EXPECT_FALSE(box.Checked(1));
  box.Perform(WM_KEYDOWN, VK_DOWN);  // the inherited keys still work
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(box.Checked(-1));
  EXPECT_FALSE(box.Checked(3));
  box.SetChecked(7, true);  // ignored
  TRecordingCanvas canvas(100, 100);
  box.SetChecked(0, true);
  box.PaintTo(canvas);
  int ticks = 0;
  for (const TCanvasOp& op : canvas.Ops)
    if (op.kind == TCanvasOpKind::line) ++ticks;
  EXPECT_EQ(ticks, 2);  // one tick of two strokes
}

TEST(HeaderControl, SectionsLieSideBySide) {
  THeaderControl h(nullptr);
  h.SetBounds(0, 0, 300, 20);
  // Widths 50, 80, 0 and 40 give running edges; the zero-width section sits at 130 and takes no
  // room.
  for (Integer w : {50, 80, 0, 40}) h.Sections().Add().SetWidth(w);
  struct Case {
    Integer index, left, right;
  };
  for (const Case c : {Case{0, 0, 50}, Case{1, 50, 130}, Case{2, 130, 130}, Case{3, 130, 170}}) {
    EXPECT_EQ(h.Sections()[c.index].Left(), c.left) << c.index;
    EXPECT_EQ(h.Sections()[c.index].Right(), c.right) << c.index;
  }
  // Here the left field holds the expected section. A right edge belongs to the next section.
  // Section 2, with zero width, is never hit, so 130 is section 3, and 170, the end of the last
  // section, is outside.
  for (const Case c : {Case{0, 0, 0}, Case{49, 0, 0}, Case{50, 1, 0}, Case{130, 3, 0}, Case{170, -1, 0},
                       Case{-1, -1, 0}})
    EXPECT_EQ(h.SectionAtPos(c.index), c.left) << c.index;
  // A negative width is clamped to 0. Deleting section 0 renumbers the rest, and with three left,
  // index 3 gives null.
  h.Sections()[0].SetWidth(-5);
  EXPECT_EQ(h.Sections()[0].Width(), 0);
  h.Sections().Delete(0);
  EXPECT_EQ(h.Sections()[0].Index(), 0);
  EXPECT_EQ(h.Sections()[0].Width(), 80);
  EXPECT_EQ(h.Sections().Items(3), nullptr);
}

TEST(HeaderControl, ClicksDragsAndResizeNotices) {
  THeaderControl h(nullptr);
  h.SetBounds(0, 0, 300, 20);
  for (int i = 0; i < 3; ++i) h.Sections().Add().SetWidth(100);
  std::vector<Integer> clicked, resized;
  int resizes = 0;
  h.OnSectionClick = [&](THeaderControl&, THeaderSection& s) { clicked.push_back(s.Index()); };
  h.OnSectionResize = [&](THeaderControl&, THeaderSection& s) { resized.push_back(s.Width()); };
  h.OnResize = [&](THeaderControl&) { ++resizes; };

  Click(h, 150, 5);
  Click(h, 10, 5);
  // Pressed on one section and released on another: no click.
  h.Perform(WM_LBUTTONDOWN, 0, PointToLParam(20, 5));
  h.Perform(WM_LBUTTONUP, 0, PointToLParam(250, 5));
  EXPECT_EQ(clicked, (std::vector<Integer>{1, 0}));

  // Dragging the first section's edge from 99 to 139 and on to 200.
  h.Perform(WM_LBUTTONDOWN, 0, PointToLParam(99, 5));
  // Pressing at 99, just inside the first section's right edge at 100, grabs that edge. Each move
  // sets the width to the pointer x plus one (140, then 201) and raises OnSectionResize. The next
  // section's left edge follows.
  h.Perform(WM_MOUSEMOVE, 0, PointToLParam(139, 5));
  h.Perform(WM_MOUSEMOVE, 0, PointToLParam(200, 5));
  h.Perform(WM_LBUTTONUP, 0, PointToLParam(200, 5));
  EXPECT_EQ(resized, (std::vector<Integer>{140, 201}));
  EXPECT_EQ(h.Sections()[1].Left(), 201);
  EXPECT_EQ(clicked.size(), 2u);  // a drag is no click
  // Only the change from 300 to 400 wide raises OnResize.
  h.SetBounds(0, 0, 400, 20);
  h.SetBounds(0, 0, 400, 20);  // same size: no notice
  EXPECT_EQ(resizes, 1);
  // No handlers: nothing happens.
  h.OnSectionClick = nullptr;
  Click(h, 10, 5);
  h.SectionClick(7);
}

TEST(HeaderControl, OwnerDrawnSectionsAskTheHandler) {
  THeaderControl h(nullptr);
  h.SetBounds(0, 0, 200, 20);
  h.Sections().Add().SetText(u"plain");
  THeaderSection& owned = h.Sections().Add();
  owned.SetStyle(hsOwnerDraw);
  owned.SetText(u"mine");
  std::vector<TRect> rects;
  // The canvas is available while the handler runs and is cleared again once painting ends.
  h.OnDrawSection = [&](THeaderControl& hc, THeaderSection& s, const TRect& r, bool) {
    ASSERT_NE(hc.Canvas(), nullptr);
    EXPECT_EQ(s.Text(), u"mine");
    rects.push_back(r);
  };
  TRecordingCanvas canvas(200, 20);
  h.PaintTo(canvas);
  // Only the owner-drawn section reaches the handler. Its rectangle, 50 to 100, shows the plain
  // section before it is 50 wide without a width ever being set.
  EXPECT_EQ(rects, (std::vector<TRect>{TRect{50, 0, 100, 20}}));
  EXPECT_EQ(h.Canvas(), nullptr);
  bool plain_text = false;
  for (const TCanvasOp& op : canvas.TextOps())
    if (op.text == u"plain") plain_text = true;
  EXPECT_TRUE(plain_text);
}

}  // namespace
}  // namespace cv
