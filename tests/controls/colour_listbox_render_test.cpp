// A colour list box rendered by the headless host through the Cairo canvas
// to a PNG, with each row's swatch, the selected row's background and the
// default colour's marker checked at their pixels.  Skipped when the Cairo
// canvas library cannot be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/colour_listboxes_and_combos.h"
#include "painting/colour_utils.h"
#include "platform/canvas_library.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "tests/render_probes.h"

namespace cv {
namespace {

using testing_support::Argb;
using testing_support::Hex;

TEST(ColourListboxRender, RowsToPng) {
  constexpr Integer kW = 240, kH = 160, kRow = 20;
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(kW, kH);
  if (!canvas) GTEST_SKIP() << CairoCanvasLoadError();
  canvas->ColourResolver = ResolveCanvasColour;
  BuildMyColourArray();

  TColourSharingListbox box(nullptr);
  box.SetBounds(0, 0, kW, kH);
  box.Font().SetName("DejaVu Sans");
  box.SetItemHeight(kRow);
  box.SetShowText(ShowBit(ts_index) | ShowBit(ts_description));
  box.HandleNeeded();
  const Integer selected = 2;
  const Integer with_default = 5;
  box.SetItemIndex(selected);
  box.SetDefaultColour(box.GetAColour(with_default));
  THeadlessHost::Render(box, *canvas);

  ASSERT_NO_FATAL_FAILURE(testing_support::ExpectSavedAsPng(*canvas, "colour_listbox.png"));

  // Where the rows put things, measured in the box's font as it drew.
  canvas->Font = box.Font().Data();
  const Integer m = canvas->TextWidth(u"M");
  const Integer client = box.ClientRect().Width();
  const Integer swatch_right = m + std::min(canvas->TextWidth(u"99999999"), client / 4);
  ASSERT_GT(swatch_right - m, 4);

  TBitmap bmp;
  ASSERT_TRUE(canvas->CopyToBitmap(TRect{0, 0, kW, kH}, bmp));
  for (Integer i = 0; i < kH / kRow; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Integer top = i * kRow;
    const TColor background = i == selected ? box.SelectedBackgroundColour() : box.BackgroundColour();
    // The swatch: its middle and its corners inside the inset.
    for (const auto& [x, y] : {std::pair{(m + swatch_right) / 2, top + kRow / 2}, std::pair{m, top + 1},
                               std::pair{swatch_right - 1, top + kRow - 2}})
      EXPECT_EQ(Hex(bmp.Pixel(x, y)), Hex(Argb(box.GetAColour(i)))) << x << "," << y;
    // The inset line above the swatch and the row's far right are the
    // row's background.
    EXPECT_EQ(Hex(bmp.Pixel((m + swatch_right) / 2, top)), Hex(Argb(background)));
    EXPECT_EQ(Hex(bmp.Pixel(client - 2, top + kRow / 2)), Hex(Argb(background)));
    // The marker square: the default colour's row has a circle in a lighter
    // shade of the selection background; other rows show the background.
    const TColor at_marker = i == with_default ? GetHighLightColor(box.SelectedBackgroundColour()) : background;
    EXPECT_EQ(Hex(bmp.Pixel(m / 2, top + kRow / 2)), Hex(Argb(at_marker)));
  }
  // Text is drawn after the swatch: dark pixels on white rows, light ones on
  // the selected row.
  int dark = 0, light_on_selected = 0;
  for (Integer y = 0; y < kH; ++y)
    for (Integer x = swatch_right + m; x < client; ++x) {
      const std::uint32_t px = bmp.Pixel(x, y);
      const int g = (px >> 8) & 0xFF;
      if (y / kRow == selected) {
        if (g > 0xA0) ++light_on_selected;
      } else if (g < 0x60) {
        ++dark;
      }
    }
  EXPECT_GT(dark, 50);
  EXPECT_GT(light_on_selected, 10);
  ClearMyColourArray();
}

}  // namespace
}  // namespace cv
