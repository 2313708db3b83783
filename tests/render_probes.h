// Checking a control rendered through the Cairo canvas: the picture saved
// as a PNG in the build folder, and its pixels compared with the colours
// expected at known places.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/canvas.h"
#include "platform/types.h"

namespace cv::testing_support {

// A pixel as the bitmap holds it (0xAARRGGBB, opaque) from a colour (BGR).
inline std::uint32_t Argb(TColor bgr) {
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Eight hex digits, so that a failing comparison shows a readable pixel.
inline std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

// Near black: each of red, green and blue below 0x60 (text pixels).
inline bool Dark(std::uint32_t px) {
  return ((px >> 16) & 0xFF) < 0x60 && ((px >> 8) & 0xFF) < 0x60 && (px & 0xFF) < 0x60;
}

// Saves the canvas as FILE in the build folder ($CV_BUILD_DIR, else the
// current folder) and checks that what was written starts as a PNG.  Call
// through ASSERT_NO_FATAL_FAILURE.
inline void ExpectSavedAsPng(TCanvas& canvas, const std::string& file) {
  const char* build = std::getenv("CV_BUILD_DIR");
  const std::string png = std::string(build != nullptr ? build : ".") + "/" + file;
  ASSERT_TRUE(canvas.SaveToFile(png));
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The colour expected at one place of the picture.
struct TPixelProbe {
  const char* what;
  Integer x, y;
  TColor colour;
};

template <std::size_t N>
void ExpectPixels(const TBitmap& bmp, const TPixelProbe (&probes)[N]) {
  for (const TPixelProbe& p : probes)
    EXPECT_EQ(Hex(bmp.Pixel(p.x, p.y)), Hex(Argb(p.colour))) << p.what << " at " << p.x << "," << p.y;
}

}  // namespace cv::testing_support
