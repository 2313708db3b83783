// The progress bar rendered by the headless host through the Cairo canvas:
// a PNG of a normal, a stacked, an infinite and a vertical bar (and one with
// gradient and caption), with pixels checked at known places.  Skipped when
// the Cairo canvas library cannot be loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas_library.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "progress/my_advprogressbar.h"
#include "tests/render_probes.h"

namespace cv {
namespace {

using testing_support::Argb;
using testing_support::Hex;
using testing_support::Dark;

TCVAdvProgressBar* Bar(TWinControl* panel, Integer l, Integer t, Integer w, Integer h) {
  auto* bar = new TCVAdvProgressBar(panel);
  bar->SetParent(panel);
  bar->SetBounds(l, t, w, h);
  bar->SetShowGradient(false);
  bar->SetShowPosition(false);
  return bar;
}

TEST(ProgressRender, BarsToPng) {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(300, 130);
  if (!canvas) GTEST_SKIP() << CairoCanvasLoadError();
  canvas->ColourResolver = ResolveCanvasColour;
  const TColor panel_colour = 0x336699;
  TWinControl panel(nullptr);
  panel.SetBounds(0, 0, 300, 130);
  panel.SetColor(panel_colour);

  TCVAdvProgressBar* normal = Bar(&panel, 10, 10, 102, 18);
  normal->SetFloatValue(50);
  TCVAdvProgressBar* stacked = Bar(&panel, 10, 40, 102, 18);
  stacked->SetStacked(true);
  stacked->SetFloatValue(95);
  TCVAdvProgressBar* infinite = Bar(&panel, 10, 70, 102, 18);
  infinite->SetCompletionSmooth(true);
  infinite->SetInfinite(true);
  TCVAdvProgressBar* vertical = Bar(&panel, 150, 10, 20, 102);
  vertical->SetOrientation(poVertical);
  vertical->SetCompletionSmooth(true);
  vertical->SetFloatValue(50);
  vertical->SetShowPosition(true);
  vertical->Font().SetName("DejaVu Sans");
  TCVAdvProgressBar* captioned = Bar(&panel, 190, 10, 102, 24);
  captioned->SetShowGradient(true);
  captioned->SetShowPosition(true);
  captioned->SetCompletionSmooth(true);
  captioned->Font().SetName("DejaVu Sans");
  captioned->SetFloatValue(50);

  THeadlessHost::Render(panel, *canvas);
  ASSERT_NO_FATAL_FAILURE(testing_support::ExpectSavedAsPng(*canvas, "progress_bars.png"));

  TBitmap bmp;
  ASSERT_TRUE(canvas->CopyToBitmap(TRect{0, 0, 300, 130}, bmp));
  const testing_support::TPixelProbe probes[] = {
      {"normal: first block", 15, 19, 0x00FF00},
      {"normal: gap between blocks", 20, 19, 0xFFFFFF},
      {"normal: last block", 58, 19, 0x00FF00},
      {"normal: beyond the fill", 70, 19, 0xFFFFFF},
      {"normal: top border", 60, 10, 0x808080},
      {"normal: bottom border", 60, 27, 0x808080},
      // The rounded corner is not painted: the panel shows through.
      {"normal: corner", 10, 10, panel_colour},
      {"normal: other corner", 111, 27, panel_colour},
      {"stacked: level 0", 40, 49, 0x00FF00},
      {"stacked: level 1", 90, 49, 0x00FFFF},
      {"stacked: level 2", 102, 49, 0x53A9FF},
      {"stacked: beyond", 108, 49, 0xFFFFFF},
      {"infinite: lit at the left end", 15, 79, 0x00FF00},
      {"infinite: dark beyond the window", 60, 79, 0xFFFFFF},
      {"vertical: fill at the bottom", 160, 90, 0x00FF00},
      {"vertical: empty at the top", 160, 30, 0xFFFFFF},
      {"gradient: first band of the first half", 200, 12, 0xE1FFE1},
      {"gradient: first band of the second half", 200, 22, 0x00FF00},
      {"gradient: last band of the first half", 200, 21, 0x1CFF1C},
      {"panel", 130, 100, panel_colour},
  };
  testing_support::ExpectPixels(bmp, probes);

  // No key colour anywhere, and the caption is drawn in the middle.
  int magenta = 0, dark = 0, dark_vertical = 0, dark_vertical_outside = 0;
  for (Integer y = 0; y < bmp.Height; ++y)
    for (Integer x = 0; x < bmp.Width; ++x) {
      const std::uint32_t px = bmp.Pixel(x, y);
      if ((px & 0xFFFFFF) == 0xFF00FF) ++magenta;
      const bool is_dark = Dark(px);
      if (is_dark && x >= 190 + 30 && x < 190 + 72 && y >= 10 && y < 34) ++dark;
      // The turned caption of the vertical bar stays in its middle.
      if (is_dark && x >= 150 && x < 170 && y >= 10 && y < 112) {
        if (y >= 36 && y < 86)
          ++dark_vertical;
        else
          ++dark_vertical_outside;
      }
    }
  EXPECT_EQ(magenta, 0);
  EXPECT_GT(dark, 10);
  EXPECT_GT(dark_vertical, 10);
  EXPECT_EQ(dark_vertical_outside, 0);
}

}  // namespace
}  // namespace cv
