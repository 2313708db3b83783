// The Cairo canvas on a context someone else owns (a toolkit's paint
// callback): what it paints lands on that context, translated as the
// context is, pixel for pixel as the image canvas paints it; it lets the
// context go on request, measures without one, copies no pixels out of
// another's surface and saves no file.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/canvas_library.h"

namespace cv {
namespace {

void Scene(TCanvas& c) {
  c.Brush.Color = 0x0000FF;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect{2, 3, 22, 13});
  c.Pen.Color = 0xFF0000;
  c.Line(0, 20, 39, 20);
  c.Font.PixelSize = 14;
  c.Font.Color = 0x008000;
  c.SetBkMode(TRANSPARENT);
  c.TextOut(4, 14, u"Ag");
}

TEST(CairoContextCanvas, PaintsOnTheGivenContextAsTheImageCanvasDoes) {
  std::unique_ptr<TCanvas> image = CreateImageCanvas(40, 30);
  if (!image) GTEST_SKIP() << CairoCanvasLoadError();
  std::unique_ptr<TCanvas> canvas = CreateContextCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(SetCanvasCairoContext(*image, nullptr, 0, 0));  // not a context canvas

  // The toolkit's surface: larger, with the view at (10, 5).
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 40);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, 10, 5);
  ASSERT_TRUE(SetCanvasCairoContext(*canvas, cr, 40, 30));
  EXPECT_EQ(canvas->Size(), (TSize{40, 30}));
  Scene(*canvas);
  Scene(*image);
  TBitmap dummy;
  EXPECT_FALSE(canvas->CopyToBitmap(TRect{0, 0, 4, 4}, dummy));
  EXPECT_FALSE(canvas->SaveToFile("/nonexistent/never.png"));
  ASSERT_TRUE(SetCanvasCairoContext(*canvas, nullptr, 0, 0));
  // Let go: the caller's context is its own again.
  cairo_destroy(cr);

  TBitmap want;
  ASSERT_TRUE(image->CopyToBitmap(TRect{0, 0, 40, 30}, want));
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int differing = 0, inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      std::uint32_t v;
      std::memcpy(&v, data + y * stride + x * 4, 4);
      v &= 0xFFFFFF;
      const bool inside = x >= 10 && x < 50 && y >= 5 && y < 35;
      const std::uint32_t expect = inside ? (want.Pixel(x - 10, y - 5) & 0xFFFFFF) : 0xFFFFFF;
      if (v != expect) ++differing;
      if (inside && v != 0xFFFFFF) ++inked;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 200);  // the rectangle alone is 200 pixels
  cairo_surface_destroy(surface);

  // Without a context it still measures, as the image canvas does.
  canvas->Font.PixelSize = 20;
  image->Font.PixelSize = 20;
  EXPECT_EQ(canvas->TextExtent(u"Measured"), image->TextExtent(u"Measured"));
  EXPECT_EQ(canvas->Size(), (TSize{1, 1}));
}

}  // namespace
}  // namespace cv
