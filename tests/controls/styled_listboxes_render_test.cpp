// A styled column list box under its header, rendered by the headless host
// through the Cairo canvas to a PNG (kept in the build folder), with pixels
// checked at known places: the selected row in the selection colour, other
// rows and the space below them in the background colour, the header in the
// style's colour with white dividers, the red-outlined sort triangle on the
// sorted column only, a number right-aligned and a text from the left, a
// long text cut before its column's end.  Skipped when the Cairo canvas
// library cannot be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "controls/styled_listboxes.h"
#include "controls/tms_stylable_form.h"
#include "painting/style_colour_tables.h"
#include "painting/tms_colour_roles.h"
#include "platform/canvas_library.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/header_control.h"
#include "tests/render_probes.h"

namespace cv {
namespace {

using testing_support::Argb;
using testing_support::Hex;
using testing_support::Dark;

TEST(StyledListboxRender, ColumnListboxToPng) {
  constexpr Integer W = 400, H = 220, HeaderH = 20;
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(W, H);
  if (!canvas) GTEST_SKIP() << CairoCanvasLoadError();
  canvas->ColourResolver = ResolveCanvasColour;
  GlobalTMSStyle = 0;

  TWinControl form(nullptr);
  form.SetBounds(0, 0, W, H);
  form.SetColor(0x808080);
  auto* header = new THeaderControl(&form);
  header->SetParent(&form);
  header->SetBounds(0, 0, W, HeaderH);
  auto* box = new TStyledColumnListbox(&form);
  box->SetParent(&form);
  box->SetBounds(0, HeaderH, W, H - HeaderH);
  box->SetMeasureCanvas(canvas.get());
  box->MySetItemHeight();
  box->SetHeaderControl(header);
  auto lines = std::make_shared<TStringList>();
  lines->Add(u"the cat sat on\tmat\t1234");
  lines->Add(u"a long long long long long long long left context\tnode\t7");
  lines->Add(u"where the dog\tran\t12a");
  box->SetStringData({lines}, 3, 0);
  box->DefineHeaders({{u"Left", 0}, {u"Node", 0}, {u"Right", 0}}, true);
  box->SetItemIndex(1);
  box->SetOnSortTheColumn([](TStyledColumnListbox&, Integer, bool) { return true; });
  header->Perform(WM_LBUTTONDOWN, 0, PointToLParam(330, 10));
  header->Perform(WM_LBUTTONUP, 0, PointToLParam(330, 10));
  ASSERT_EQ(box->CurrentSortColumn(), 2);

  THeadlessHost::Render(form, *canvas);
  ASSERT_NO_FATAL_FAILURE(testing_support::ExpectSavedAsPng(*canvas, "styled_column_listbox.png"));

  TBitmap bmp;
  ASSERT_TRUE(canvas->CopyToBitmap(TRect{0, 0, W, H}, bmp));
  const Integer ih = box->ItemHeight();
  ASSERT_GT(ih, 10);
  // Three rows, no scroll bar: sections of 133, 133 and 134.
  ASSERT_EQ(header->Sections()[1].Left(), 133);
  ASSERT_EQ(header->Sections()[2].Left(), 266);
  const TColor back = GetABaseTMSBackgroundColour(0);
  const TColor selection = GetABaseTMSHighlightBackgroundColour(0);
  const TColor heading = GetABaseTMSScrollDarkBackgroundColour(0);
  auto row_y = [&](Integer row) { return HeaderH + row * ih; };
  const testing_support::TPixelProbe probes[] = {
      {"selected row, past its node", 250, row_y(1) + 1, selection},
      {"selected row, bottom line", 250, row_y(2) - 1, selection},
      {"row above, past its node", 250, row_y(0) + 1, back},
      {"row below, past its node", 250, row_y(2) + 1, back},
      {"below the last row", 200, row_y(3) + 5, back},
      {"bottom of the box", 10, H - 1, back},
      {"header, left of its text", 4, 10, heading},
      {"header divider of section 0", 132, 10, 0xFFFFFF},
      {"header divider of section 1", 265, 10, 0xFFFFFF},
  };
  testing_support::ExpectPixels(bmp, probes);

  // The sort triangle: red outline in the sorted (last) section only.
  int red_sorted = 0, red_elsewhere = 0;
  for (Integer y = 0; y < HeaderH; ++y)
    for (Integer x = 0; x < W; ++x) {
      const std::uint32_t px = bmp.Pixel(x, y);
      const bool red = ((px >> 16) & 0xFF) > 0xC0 && ((px >> 8) & 0xFF) < 0x60 && (px & 0xFF) < 0x60;
      if (!red) continue;
      (x >= 266 ? red_sorted : red_elsewhere)++;
    }
  EXPECT_GT(red_sorted, 5);
  EXPECT_EQ(red_elsewhere, 0);

  // Dark text pixels of one row within a column: the smallest and largest x.
  auto dark_span = [&](Integer row, Integer from, Integer to) {
    Integer lo = -1, hi = -1;
    for (Integer y = row_y(row); y < row_y(row + 1); ++y)
      for (Integer x = from; x < to; ++x)
        if (Dark(bmp.Pixel(x, y))) {
          if (lo < 0 || x < lo) lo = x;
          hi = std::max(hi, x);
        }
    return std::pair<Integer, Integer>{lo, hi};
  };
  // 1234 ends near the column's right (two spaces, an "M" and a scroll
  // bar's width before the edge); 12a starts one space in.
  const auto number = dark_span(0, 266, W);
  ASSERT_GE(number.first, 0);
  EXPECT_GT(number.first, 266 + 40);
  EXPECT_LT(number.second, W - 16 - 10);
  EXPECT_GT(number.second, W - 16 - 50);
  const auto text = dark_span(2, 266, W);
  ASSERT_GE(text.first, 0);
  EXPECT_LT(text.first, 266 + 10);
  EXPECT_LT(text.second, 266 + 50);
  // The left context of row 0 starts one space in.
  const auto left = dark_span(0, 0, 133);
  EXPECT_GE(left.first, 1);
  EXPECT_LT(left.first, 8);
  // The long context of the selected row stops before its column's end.
  for (Integer y = row_y(1); y < row_y(2); ++y)
    for (Integer x = 128; x < 132; ++x)
      EXPECT_EQ(Hex(bmp.Pixel(x, y)), Hex(Argb(selection))) << "long text at " << x << "," << y;
}

}  // namespace
}  // namespace cv
