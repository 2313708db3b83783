// The colour list box and combo: the shared and own colour lists, selection
// by colour, sorting, the rows as drawn (on the recording canvas), the
// combo's caption label, and the colour arithmetic under them.
#include "controls/colour_listboxes_and_combos.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "painting/colour_utils.h"
#include "painting/style_colour_tables.h"
#include "painting/tms_colour_roles.h"
#include "platform/canvas_recording.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/utf.h"

namespace cv {
namespace {

// Every test starts from the freshly built shared list and leaves it so.
class ColourControls : public ::testing::Test {
 protected:
  void SetUp() override { BuildMyColourArray(); }
  void TearDown() override {
    BuildMyColourArray();
    BuiltInHeadlessHost().SetPixelsPerInch(96);
  }
};

std::vector<TColor> Values(const TIdentMapEntries& list) {
  std::vector<TColor> v;
  for (const TIdentMapEntry& e : list) v.push_back(e.Value);
  return v;
}

// The operations both controls offer, checked alike.
template <class Control>
void CheckSelectionByColour(Control& c, const char* what) {
  const TIdentMapEntries& list = c.ColoursInUse();
  ASSERT_GT(list.size(), 5u) << what;
  const TIdentMapEntry& fifth = list[4];
  c.SetASelected(fifth.Value);
  EXPECT_EQ(c.ItemIndex(), 4) << what;
  EXPECT_EQ(c.GetASelected(), fifth.Value) << what;
  EXPECT_EQ(c.GetSelected(), fifth.Value) << what;
  EXPECT_EQ(c.SelectedColourName(), fifth.Name) << what;

  // A colour not in the list clears the selection.
  c.SetASelected(0x123457);
  EXPECT_EQ(c.ItemIndex(), -1) << what;
  EXPECT_EQ(c.GetASelected(), 0) << what;
  EXPECT_EQ(c.SelectedColourName(), u"") << what;
  c.SetSelected(list[0].Value);
  EXPECT_EQ(c.ItemIndex(), 0) << what;
  c.SetSelected(clNone);
  EXPECT_EQ(c.ItemIndex(), -1) << what;

  // Out of range answers 0.
  const Integer n = static_cast<Integer>(list.size());
  for (Integer i : {-1, n, n + 1, INT_MAX, INT_MIN}) EXPECT_EQ(c.GetAColour(i), 0) << what << " index " << i;
  EXPECT_EQ(c.GetAColour(n - 1), list.back().Value) << what;
}

TEST_F(ColourControls, SelectionByColourOnBoth) {
  TColourSharingListbox box(nullptr);
  TColourSharingCombo combo(nullptr);
  CheckSelectionByColour(box, "list box");
  CheckSelectionByColour(combo, "combo");
  box.SetUseSharedArray(false);
  combo.SetUseSharedArray(false);
  CheckSelectionByColour(box, "list box, own list");
  CheckSelectionByColour(combo, "combo, own list");
}

TEST_F(ColourControls, OwnListSortedAloneSharedListSortedForAll) {
  const std::vector<TColor> original = Values(MyColourArray);
  TColourSharingListbox own(nullptr), shared(nullptr);
  TColourSharingCombo combo(nullptr), own_combo(nullptr);
  own.SetUseSharedArray(false);
  own_combo.SetUseSharedArray(false);
  own.SortTheColours(stRed);

  // The own list is sorted by red; the shared one and every other control
  // keep the old order.
  const TIdentMapEntries& sorted = own.ColoursInUse();
  ASSERT_EQ(sorted.size(), original.size());
  for (std::size_t i = 1; i < sorted.size(); ++i)
    EXPECT_LE(sorted[i - 1].Value & 0xFF, sorted[i].Value & 0xFF) << i;
  EXPECT_NE(Values(sorted), original);
  EXPECT_EQ(Values(MyColourArray), original);
  EXPECT_FALSE(shared.Sorted());
  for (Integer i = 0; i < static_cast<Integer>(original.size()); ++i) {
    EXPECT_EQ(shared.GetAColour(i), original[i]);
    EXPECT_EQ(combo.GetAColour(i), original[i]);
    EXPECT_EQ(own_combo.GetAColour(i), original[i]);
  }

  // Sorting through a control on the shared list reorders it for all.
  combo.SortTheColours(stHue);
  EXPECT_NE(Values(MyColourArray), original);
  EXPECT_TRUE(shared.Sorted());
  for (Integer i = 0; i < static_cast<Integer>(original.size()); ++i) {
    EXPECT_EQ(shared.GetAColour(i), MyColourArray[i].Value);
    EXPECT_EQ(combo.GetAColour(i), MyColourArray[i].Value);
    EXPECT_EQ(own_combo.GetAColour(i), original[i]);
  }
  // Switching back to the shared list shows its new order.
  own.SetUseSharedArray(true);
  EXPECT_EQ(Values(own.ColoursInUse()), Values(MyColourArray));
  // Setting the same value again changes nothing: the own copy is kept.
  own_combo.SetUseSharedArray(false);
  EXPECT_EQ(own_combo.GetAColour(0), original[0]);
}

TEST_F(ColourControls, SortedIsFalseForAnEmptyOrUnsortedList) {
  TColourSharingListbox box(nullptr);
  EXPECT_FALSE(box.Sorted());
  ClearMyColourArray();
  EXPECT_FALSE(box.Sorted());
  BuildMyColourArray();
  box.SortTheColours(stHue);
  EXPECT_TRUE(box.Sorted());
}

// The rows follow the list in use, not the shared list: a control with its
// own list keeps its rows when the shared list shrinks, and one on the
// shared list follows it down (and never reads past its end).
TEST_F(ColourControls, RowsCountTheListInUse) {
  const std::size_t full = MyColourArray.size();
  TWinControl form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* own = new TColourSharingListbox(&form);
  auto* shared = new TColourSharingListbox(&form);
  auto* own_combo = new TColourSharingCombo(&form);
  auto* shared_combo = new TColourSharingCombo(&form);
  for (TControl* c : std::vector<TControl*>{own, shared, own_combo, shared_combo}) c->SetParent(&form);
  form.Font().SetPixelSize(15);
  form.HandleNeeded();
  // The window takes the parent's font.
  for (TControl* c : std::vector<TControl*>{own, shared, own_combo, shared_combo})
    EXPECT_EQ(c->Font().PixelSize(), 15);
  EXPECT_EQ(static_cast<std::size_t>(own->Count()), full);
  EXPECT_EQ(static_cast<std::size_t>(own_combo->Items().Count()), full);
  own->SetUseSharedArray(false);
  own_combo->SetUseSharedArray(false);
  shared->SetItemIndex(static_cast<Integer>(full) - 1);

  MyColourArray.resize(10);
  TRecordingCanvas canvas(400, 300);
  THeadlessHost::Render(form, canvas);  // painting brings the rows up to date
  EXPECT_EQ(static_cast<std::size_t>(own->Count()), full);
  EXPECT_EQ(shared->Count(), 10);
  EXPECT_EQ(shared->ItemIndex(), -1);
  EXPECT_EQ(shared->GetASelected(), 0);
  own_combo->Refresh();
  shared_combo->Refresh();
  EXPECT_EQ(static_cast<std::size_t>(own_combo->Items().Count()), full);
  EXPECT_EQ(shared_combo->Items().Count(), 10);
  own_combo->SetASelected(own_combo->ColoursInUse().back().Value);
  EXPECT_EQ(own_combo->ItemIndex(), static_cast<Integer>(full) - 1);

  ClearMyColourArray();
  shared->Refresh();
  EXPECT_EQ(shared->Count(), 0);
  EXPECT_EQ(shared->GetAColour(0), 0);
  THeadlessHost::Render(form, canvas);
}

TEST(ColourRowText, ShowSets) {
  const TIdentMapEntry entry{0x00A5FF, u"Orange"};
  struct Case {
    Integer index;
    TShowHexOrDescription show;
    const char* text;
  } const cases[] = {
      {0, 0, ""},
      {0, ShowBit(ts_index), "001"},
      {41, ShowBit(ts_index), "042"},
      {1233, ShowBit(ts_index), "1234"},
      {0, ShowBit(ts_hex), "0000a5ff"},
      {0, ShowBit(ts_description), "Orange"},
      {6, ShowBit(ts_index) | ShowBit(ts_hex), "007 0000a5ff"},
      {6, ShowBit(ts_index) | ShowBit(ts_description), "007 Orange"},
      {6, ShowBit(ts_hex) | ShowBit(ts_description), "0000a5ff Orange"},
      {99, ShowBit(ts_index) | ShowBit(ts_hex) | ShowBit(ts_description), "100 0000a5ff Orange"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf16ToUtf8(ColourRowText(c.index, entry, c.show)), c.text) << int(c.show) << " " << c.index;
  EXPECT_EQ(Utf16ToUtf8(ColourRowText(0, TIdentMapEntry{static_cast<TColor>(0xFF00000F), u"x"}, ShowBit(ts_hex))),
            "ff00000f");
}

// Rows drawn on the recording canvas (every character 8 wide, lines 16
// high): with m = 8, the swatch from x = 8, inset by 1, 64 wide (the width
// of "99999999", less than a quarter of the client width), the text at
// 8 + 64 + 8, one pixel below the row's top, drawn transparently.
TEST_F(ColourControls, ListBoxRowsAsDrawn) {
  TColourSharingListbox box(nullptr);
  box.SetBounds(0, 0, 300, 80);
  box.SetItemHeight(16);
  box.HandleNeeded();
  box.SetShowText(ShowBit(ts_index) | ShowBit(ts_hex) | ShowBit(ts_description));
  box.SetItemIndex(2);
  box.SetDefaultColour(MyColourArray[3].Value);
  TRecordingCanvas canvas(300, 80);
  THeadlessHost::Render(box, canvas);

  const Integer rows = 80 / 16;
  std::vector<std::vector<const TCanvasOp*>> per_row(static_cast<std::size_t>(rows));
  for (const TCanvasOp& op : canvas.Ops) {
    const Integer top = op.kind == TCanvasOpKind::text ? op.y - 1 : op.rect.Top;
    const Integer row = top / 16;
    const bool in_rows = op.kind == TCanvasOpKind::text ||
                         ((op.kind == TCanvasOpKind::fill_rect || op.kind == TCanvasOpKind::ellipse) &&
                          op.rect.Right <= 284 && op.rect.Height() <= 16);
    if (row >= 0 && row < rows && in_rows) per_row[static_cast<std::size_t>(row)].push_back(&op);
  }
  for (Integer i = 0; i < rows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const auto& ops = per_row[static_cast<std::size_t>(i)];
    const bool selected = i == 2;
    const TIdentMapEntry& e = MyColourArray[static_cast<std::size_t>(i)];
    // The row filled first (after the erase of the whole client area), in
    // the (selection) background.
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0]->kind, TCanvasOpKind::fill_rect);
    EXPECT_EQ(ops[0]->rect, (TRect{0, i * 16, 284, i * 16 + 16}));
    EXPECT_EQ(ops[0]->brush.Color, selected ? 0x000000 : 0xFFFFFF);
    const TCanvasOp* swatch = nullptr;
    const TCanvasOp* text = nullptr;
    const TCanvasOp* marker = nullptr;
    for (const TCanvasOp* op : ops) {
      if (op->kind == TCanvasOpKind::fill_rect && op != ops[0]) swatch = op;
      if (op->kind == TCanvasOpKind::text) text = op;
      if (op->kind == TCanvasOpKind::ellipse) marker = op;
    }
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->rect, (TRect{8, i * 16 + 1, 72, i * 16 + 15}));
    EXPECT_EQ(swatch->brush.Color, e.Value);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x, 80);
    EXPECT_EQ(text->y, i * 16 + 1);
    EXPECT_EQ(text->bk_mode, TRANSPARENT);
    EXPECT_EQ(text->text, ColourRowText(i, e, box.ShowText()));
    EXPECT_EQ(text->font.Color, selected ? 0xFFFFFF : 0x000000);
    // Only the default colour's row has the marker: an m-wide circle at the
    // left, vertically centred, in a lighter shade of the selection colour.
    if (i == 3) {
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->rect, (TRect{0, i * 16 + 4, 8, i * 16 + 12}));
      EXPECT_EQ(marker->brush.Color, GetHighLightColor(0x000000, 19));
    } else {
      EXPECT_EQ(marker, nullptr);
    }
  }
}

TEST_F(ColourControls, SwatchIsAtMostAQuarterOfTheClientWidth) {
  TColourSharingListbox box(nullptr);
  box.SetBounds(0, 0, 116, 32);  // client 100 wide with the scroll bar
  box.SetItemHeight(16);
  box.HandleNeeded();
  TRecordingCanvas canvas(116, 32);
  THeadlessHost::Render(box, canvas);
  bool seen = false;
  for (const TCanvasOp& op : canvas.Ops)
    if (op.kind == TCanvasOpKind::fill_rect && op.rect.Left == 8 && op.rect.Top == 1) {
      EXPECT_EQ(op.rect.Right, 8 + 25);
      seen = true;
    }
  EXPECT_TRUE(seen);
}

TEST_F(ColourControls, ComboRowFrames) {
  TColourSharingCombo combo(nullptr);
  TRecordingCanvas canvas(300, 100);
  combo.SetMeasureCanvas(&canvas);
  combo.HandleNeeded();
  struct Case {
    const char16_t* name;
    TOwnerDrawState state;
    TColor frame;  // -1: the colour itself
  } const cases[] = {
      {u"White", 0, 0x000000},       {u"White", odSelected, 0x000000}, {u"Silver", 0, -1},
      {u"Pink", odSelected, 0x000000}, {u"Navy", 0, -1},               {u"Navy", odSelected, 0xFFFFFF},
      {u"Black", 0, -1},             {u"Maroon", odSelected, 0xFFFFFF}, {u"Gray", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    const TColor colour = ColourOfAMyColourArrayName(c.name, MyColourArray);
    combo.SetASelected(colour);
    const Integer index = combo.ItemIndex();
    ASSERT_GE(index, 0);
    canvas.Ops.clear();
    canvas.Brush.Color = 0x00FFFF;
    const TRect row{10, 20, 210, 36};
    combo.DrawItem(index, row, c.state);
    ASSERT_GE(canvas.Ops.size(), 3u);
    EXPECT_EQ(canvas.Ops[0].kind, TCanvasOpKind::fill_rect);
    EXPECT_EQ(canvas.Ops[0].rect, row);
    EXPECT_EQ(canvas.Ops[0].brush.Color, 0x00FFFF);
    EXPECT_EQ(canvas.Ops[1].kind, TCanvasOpKind::rectangle);
    EXPECT_EQ(canvas.Ops[1].rect, (TRect{11, 21, 25, 35}));
    EXPECT_EQ(canvas.Ops[1].brush.Color, colour);
    EXPECT_EQ(canvas.Ops[1].pen.Color, c.frame == -1 ? colour : c.frame);
    const TCanvasOp& text = canvas.Ops.back();
    EXPECT_EQ(text.kind, TCanvasOpKind::text);
    EXPECT_EQ(text.text, c.name);
    EXPECT_EQ(text.left, 25 + 5);
    EXPECT_EQ(text.y, 20);  // (16 - 16) / 2: vertically centred
  }
}

// The label "Colour" is 48 x 16 on the recording canvas; the combo sits at
// (100, 50), 145 x 22; the margin is 4.
TEST_F(ColourControls, ComboLabelPlacement) {
  TWinControl form(nullptr);
  form.SetBounds(0, 0, 400, 200);
  TRecordingCanvas canvas(400, 200);
  auto* combo = new TColourSharingCombo(&form);
  combo->SetMeasureCanvas(&canvas);
  combo->SetParent(&form);
  combo->SetBounds(100, 50, 145, 22);
  EXPECT_EQ(combo->Label(), nullptr);
  combo->SetLabelCaption(u"Colour");
  TComboCaptionLabel* label = combo->Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), &form);
  EXPECT_EQ(label->FocusControl(), combo);
  EXPECT_EQ(label->Width(), 48);
  EXPECT_EQ(label->Height(), 16);
  EXPECT_EQ(combo->LabelMargin(), 4);
  struct Case {
    TLabelPosition position;
    Integer x, y;
  } const cases[] = {
      {lpLeftTop, 100 - 48 - 4, 50},         {lpLeftCenter, 48, 50 + 3},    {lpLeftBottom, 48, 50 + 22 - 16},
      {lpTopLeft, 100, 50 - 16 - 4},         {lpBottomLeft, 100, 50 + 22 + 4}, {lpLeftTopLeft, 100, 50},
      {lpLeftCenterLeft, 100, 53},           {lpLeftBottomLeft, 100, 56},   {lpTopCenter, 100 + (145 - 48) / 2, 30},
      {lpBottomCenter, 100 + 48, 76},
  };
  for (const Case& c : cases) {
    combo->SetLabelPosition(c.position);
    EXPECT_EQ(label->Left(), c.x) << int(c.position);
    EXPECT_EQ(label->Top(), c.y) << int(c.position);
  }
  // Margin, bounds and label font move the label.
  combo->SetLabelPosition(lpLeftTop);
  combo->SetLabelMargin(10);
  EXPECT_EQ(label->Left(), 100 - 48 - 10);
  combo->SetBounds(200, 80, 145, 22);
  EXPECT_EQ(label->Left(), 200 - 48 - 10);
  EXPECT_EQ(label->Top(), 80);
  combo->LabelFont().SetStyle(FontStyleBit(fsBold));  // one more pixel a character
  EXPECT_EQ(label->Width(), 54);
  EXPECT_EQ(label->Left(), 200 - 54 - 10);
  // The label follows the combo's font until a font of its own is set.
  combo->Font().SetPixelSize(20);
  EXPECT_EQ(label->Font().PixelSize(), 20);
  TFont own;
  own.SetPixelSize(9);
  combo->SetLabelFont(own);
  EXPECT_FALSE(combo->ParentFont());
  combo->Font().SetPixelSize(30);
  EXPECT_EQ(label->Font().PixelSize(), 9);
  // A new caption resizes and moves it.
  combo->SetLabelCaption(u"Ink");
  EXPECT_EQ(label->Width(), 24);
  EXPECT_EQ(label->Left(), 200 - 24 - 10);
}

TEST_F(ColourControls, ComboMakesRoomForItsLabelWhenAligned) {
  TWinControl form(nullptr);
  TRecordingCanvas canvas(400, 200);
  struct Case {
    TLabelPosition position;
    TAlign align;
    TRect bounds;
  } const cases[] = {
      {lpLeftTop, alNone, {0, 0, 145, 22}},      {lpLeftTop, alTop, {52, 0, 145, 22}},
      {lpLeftCenter, alBottom, {52, 0, 145, 22}}, {lpLeftBottom, alClient, {52, 0, 145, 22}},
      {lpLeftTop, alLeft, {0, 0, 145, 22}},      {lpTopLeft, alTop, {0, 16, 197, 38}},
      {lpTopCenter, alLeft, {0, 16, 197, 38}},   {lpTopCenter, alRight, {0, 16, 197, 38}},
      {lpTopLeft, alClient, {0, 16, 197, 38}},   {lpTopLeft, alBottom, {0, 0, 197, 22}},
      {lpBottomLeft, alTop, {0, 0, 197, 22}},    {lpLeftTopLeft, alClient, {0, 0, 197, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.align));
    TColourSharingCombo combo(nullptr);
    combo.SetMeasureCanvas(&canvas);
    combo.SetParent(&form);
    combo.SetLabelCaption(u"Colour");
    combo.SetLabelPosition(c.position);
    combo.SetAlign(c.align);
    // The bounds asked for are (0, 0, 197, 22); a left label takes 48 + 4.
    combo.SetBounds(0, 0, 197, 22);
    EXPECT_EQ(combo.Left(), c.bounds.Left);
    EXPECT_EQ(combo.Top(), c.bounds.Top);
    EXPECT_EQ(combo.Width(), c.bounds.Left == 52 ? 145 : 197);
  }
}

TEST_F(ColourControls, ComboLabelEnabling) {
  TWinControl form(nullptr);
  auto* combo = new TColourSharingCombo(&form);
  combo->SetParent(&form);
  combo->SetLabelCaption(u"Colour");
  TComboCaptionLabel* label = combo->Label();
  combo->SetEnabled(false);
  combo->Loaded();
  EXPECT_FALSE(label->Enabled());
  combo->SetLabelAlwaysEnabled(true);
  EXPECT_TRUE(label->Enabled());
  combo->Loaded();
  EXPECT_TRUE(label->Enabled());
  combo->SetLabelAlwaysEnabled(false);
  EXPECT_FALSE(label->Enabled());
  combo->SetEnabled(true);
  EXPECT_TRUE(label->Enabled());
  combo->SetVisible(false);
  EXPECT_FALSE(label->Visible());
  combo->SetLabelTransparent(true);
  EXPECT_TRUE(label->Transparent());
  // The label may go first (its parent's doing); the combo forgets it.
  delete label;
  EXPECT_EQ(combo->Label(), nullptr);
  combo->SetLabelCaption(u"Again");
  ASSERT_NE(combo->Label(), nullptr);
  EXPECT_EQ(combo->LabelCaption(), u"Again");
}

TEST_F(ColourControls, StyleAndScreenScaling) {
  TColourSharingListbox box(nullptr);
  for (int style : {0, 5, 12, 99}) {
    box.SetComponentStyle(style);
    EXPECT_EQ(box.TextColour(), GetABaseTMSTextColour(style));
    EXPECT_EQ(box.BackgroundColour(), GetABaseTMSBackgroundColour(style));
    EXPECT_EQ(box.SelectedTextColour(), GetABaseTMSHighlightedTextColour(style));
    EXPECT_EQ(box.SelectedBackgroundColour(), GetABaseTMSHighlightBackgroundColour(style));
  }
  EXPECT_EQ(box.Width(), 80);
  EXPECT_EQ(box.Height(), 70);
  EXPECT_EQ(box.ShowText(), ShowBit(ts_description));
  EXPECT_EQ(box.DefaultColour(), clNone);

  box.CorrectForScreenResolucao(1.5f);
  EXPECT_EQ(box.ItemHeight(), 24);
  box.SetItemHeight(5);
  box.CorrectForScreenResolucao(1.5f);  // nothing changed since: nothing done
  EXPECT_EQ(box.ItemHeight(), 5);
  BuiltInHeadlessHost().SetPixelsPerInch(120);
  box.CorrectForScreenResolucao(1.5f);
  EXPECT_EQ(box.ItemHeight(), 24);
  box.CorrectForScreenResolucao(1.25f);
  EXPECT_EQ(box.ItemHeight(), 20);
}

TEST(ColourArithmetic, HLSAgainstPythonColorsys) {
  // Expected values: python3 colorsys.rgb_to_hls scaled to 240 (rounded);
  // the window system's integer rounding may differ by one.
  struct Case {
    TColor bgr;
    int h, l, s;
  } const cases[] = {
      {0x0000FF, 0, 120, 240},   // red
      {0x008000, 80, 60, 240},   // green
      {0x00A5FF, 26, 120, 240},  // orange
      {0x808000, 120, 60, 240},  // teal
      {0xCBC0FF, 233, 210, 240}, // pink
      {0x800000, 160, 60, 240},  // navy
      {0x800080, 200, 60, 240},  // purple
      {0x8CE6F0, 36, 179, 185},  // khaki
  };
  for (const Case& c : cases) {
    Word h = 0, l = 0, s = 0;
    ColorRGBToHLS(c.bgr, h, l, s);
    EXPECT_NEAR(h, c.h, 1) << std::hex << c.bgr;
    EXPECT_NEAR(l, c.l, 1) << std::hex << c.bgr;
    EXPECT_NEAR(s, c.s, 1) << std::hex << c.bgr;
    // And back within a step of each channel.
    const TColor back = ColorHLSToRGB(h, l, s);
    for (int shift : {0, 8, 16}) EXPECT_NEAR((back >> shift) & 0xFF, (c.bgr >> shift) & 0xFF, 2) << std::hex << c.bgr;
  }
  Word h = 0, l = 0, s = 0;
  ColorRGBToHLS(0x808080, h, l, s);
  EXPECT_EQ(h, 160);
  EXPECT_EQ(s, 0);
  // A lighter shade: 19 steps of 240 up; near white, down instead.
  EXPECT_EQ(GetHighLightColor(0x000000), 0x141414);
  EXPECT_EQ(GetHighLightColor(0xFFFFFF), 0xEBEBEB);
  EXPECT_EQ(GetHighLightColor(clNone), clNone);
  ColorRGBToHLS(GetHighLightColor(0x800000), h, l, s);
  EXPECT_NEAR(l, 60 + 19, 1);
}

TEST(ColourArithmetic, SortColorArrayIsStableAndKeyed) {
  TIdentMapEntries list = {{0x0000FF, u"r1"}, {0x00FF00, u"g"}, {0x0000FF, u"r2"}, {0xFF0000, u"b"},
                           {0x000080, u"r3"}, {0x000000, u"k"}};
  TIdentMapEntries by_red = list;
  SortColorArray(by_red, 0, 5, stRed);
  std::vector<std::string> names;
  for (const auto& e : by_red) names.push_back(Utf16ToUtf8(e.Name));
  EXPECT_EQ(names, (std::vector<std::string>{"g", "b", "k", "r3", "r1", "r2"}));
  TIdentMapEntries reversed = list;
  SortColorArray(reversed, 0, 5, stBlue, true);
  EXPECT_EQ(reversed[0].Name, u"b");
  // A part of the list, with the ends clamped.
  TIdentMapEntries part = list;
  SortColorArray(part, 3, 100, stRed);
  EXPECT_EQ(part[0].Name, u"r1");
  EXPECT_EQ(part[3].Name, u"b");
  EXPECT_EQ(part[4].Name, u"k");
  EXPECT_EQ(part[5].Name, u"r3");
  TIdentMapEntries empty;
  SortColorArray(empty, 0, -1, stCombo);
  SortColorArray(empty, -5, 5, stCombo);
  EXPECT_TRUE(empty.empty());
}

TEST(ColourControlsRegistration, OnTheSamplesPage) {
  RegisterColourListboxesAndCombos();
  RegisterColourListboxesAndCombos();
  int found = 0;
  for (const TComponentClassEntry& e : RegisteredComponentClasses())
    if (e.class_name == u"TColourSharingListbox" || e.class_name == u"TColourSharingCombo") {
      EXPECT_EQ(e.palette_page, u"Samples");
      ++found;
    }
  EXPECT_EQ(found, 2);
  TComponent owner(nullptr);
  EXPECT_NE(dynamic_cast<TColourSharingListbox*>(CreateComponentOfClass(u"TColourSharingListbox", &owner)), nullptr);
  EXPECT_NE(dynamic_cast<TColourSharingCombo*>(CreateComponentOfClass(u"TColourSharingCombo", &owner)), nullptr);
}

}  // namespace
}  // namespace cv
