// Graphics utilities: icon sizes (against icotool on real icon files, and on
// damaged ones), font coverage (against fc-query), gradients, font size
// mapping, copies and geometry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "controls/graphics_utilities.h"
#include "platform/canvas_library.h"
#include "platform/canvas_recording.h"
#include "platform/coding.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

// Fixtures live in the source tree, so the tests find them wherever the build directory is.
const std::string kFixtures = std::string(CV_SOURCE_DIR_VALUE) + "/tests/controls/fixtures/";

// Builds an icon file in the standard ICO layout. It writes a 6-byte header (reserved 0, type,
// count), then one 16-byte directory entry for each {width, height, bitcount} triple, then `data`
// filler bytes standing for image data. The count is written as given, not taken from
// entries.size(), so a header can claim more or fewer entries than follow. A width or height byte
// of 0 is how the format writes 256.
std::string IconFile(Word type, Word count, const std::vector<std::vector<int>>& entries, std::size_t data = 0) {
  std::string out;
  PutFixed16(out, 0);
  PutFixed16(out, type);
  PutFixed16(out, count);
  for (const std::vector<int>& e : entries) {  // w, h, bitcount
    PutFixed8(out, static_cast<std::uint8_t>(e[0]));
    PutFixed8(out, static_cast<std::uint8_t>(e[1]));
    PutFixed8(out, 0);
    PutFixed8(out, 0);
    PutFixed16(out, 1);
    PutFixed16(out, static_cast<std::uint16_t>(e[2]));
    PutFixed32(out, 0);
    PutFixed32(out, 0);
  }
  out.append(data, '\x55');
  return out;
}

// Each fixture row is file, width, height and depth. Rows of one file and depth are gathered in
// order, so each expected vector keeps the order of the listing.
TEST(IconSizes, AgreeWithIcotoolOnRealIcons) {
  std::ifstream in(kFixtures + "icon_sizes.tsv");
  std::map<std::pair<std::string, int>, std::vector<Integer>> expected;  // (file, depth) -> widths in order
  std::string file;
  int w, h, depth;
  while (in >> file >> w >> h >> depth) expected[{file, depth}].push_back(w);
  // At least five groups must load, so a missing or empty fixture fails here instead of passing
  // with nothing compared.
  ASSERT_GE(expected.size(), 5u);
  const std::vector<Integer> all = {16, 24, 32, 48, 64, 128, 256};
  for (const auto& [key, widths] : expected)
    EXPECT_EQ(IconsizesInAnIconfile(kFixtures + key.first, key.second, all), widths) << key.first << " " << key.second;
  // No size at all is reported for this file at depth 24, even with every size allowed.
  EXPECT_TRUE(IconsizesInAnIconfile(kFixtures + "idle_large.ico", 24, all).empty());
}

TEST(IconSizes, EdgeCasesAndDamagedFiles) {
  testing_support::ScratchDir dir("cvicons");
  struct Case {
    std::string bytes;
    Integer bitcount;
    std::vector<Integer> sizes;
    std::vector<Integer> result;
  };
  // The third entry's 0 width is read as 256.
  const std::vector<std::vector<int>> three = {{16, 16, 32}, {32, 32, 32}, {0, 0, 32}};
  // In the first case 16, 24, 32 and 256 are asked for and 16, 32 and 256 come back, since no
  // entry is 24 wide. The cut table keeps the 6-byte header, the whole first entry and 5 bytes of
  // the second, so only 16 survives. A count of 65535 still yields just the three entries the file
  // holds.
  const Case cases[] = {
      {IconFile(1, 3, three), 32, {16, 24, 32, 256}, {16, 32, 256}},
      {IconFile(1, 3, three), 8, {16, 24, 32, 256}, {}},
      {IconFile(1, 1, {{16, 16, 32}}), 32, {256, 16}, {16}},   // 16 is not 256
      {IconFile(2, 3, three), 32, {16, 32, 256}, {}},          // a cursor file
      {IconFile(1, 3, three).substr(0, 6 + 16 + 5), 32, {16, 32, 256}, {16}},  // the table cut short
      {IconFile(1, 65535, three), 32, {16, 32, 256}, {16, 32, 256}},          // a count beyond the file
      {IconFile(1, 0, three), 32, {16, 32, 256}, {}},
      {std::string("\0\0\1", 3), 32, {16}, {}},
      {std::string(), 32, {16}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir.Path("icon" + std::to_string(n++) + ".ico");
    testing_support::WriteFile(path, c.bytes);
    EXPECT_EQ(IconsizesInAnIconfile(path, c.bitcount, c.sizes), c.result) << n;
  }
  // A file that does not exist also yields an empty list.
  EXPECT_TRUE(IconsizesInAnIconfile(dir.Path("missing.ico"), 32, {16}).empty());

  // Only the header and the table are read, never the image data.
  const std::string path = dir.Path("big.ico");
  // 4 << 20 bytes of filler follow a header and table of 6 + 2 * 16 = 38 bytes.
  testing_support::WriteFile(path, IconFile(1, 2, {{16, 16, 32}, {32, 32, 32}}, 4 << 20));
  testing_support::TFaultyFileSystem fs;
  fs.SetMaxTransfer(16);
  EXPECT_EQ(IconsizesInAnIconfile(path, 32, {16, 32}), (std::vector<Integer>{16, 32}));
  // With each transfer capped at 16 bytes, the 38 bytes take three reads. Reading the filler as
  // well would take over 260000, so a limit of eight leaves room without allowing it.
  EXPECT_LE(fs.Calls("PRead") + fs.Calls("Read"), 8);
  EXPECT_TRUE(DimensionIsInArrayOfValidIconSizes(32, {16, 32}));
  EXPECT_FALSE(DimensionIsInArrayOfValidIconSizes(24, {16, 32}));
}

TEST(FontCoverage, RangesBecomeCodesAndAgreeWithFcQuery) {
  TRecordingCanvas recording;
  // Each coverage pair is a first code and a count. 0x41 with 26 gives 0x41..0x5A and 0x20 with 1
  // gives 0x20. The five codes from 0x10000 lie beyond 16 bits and are dropped, leaving 27 codes
  // in ascending order even though 0x20 came last.
  recording.Coverage = {{0x41, 26}, {0x10000, 5}, {0x20, 1}};
  std::unique_ptr<TCardinalList> codes = CharNums16BitViewableInFont(recording);
  ASSERT_EQ(codes->Count(), 27);
  EXPECT_EQ(codes->GetAValue(0), 0x20u);
  EXPECT_EQ(codes->GetAValue(1), 0x41u);
  EXPECT_EQ(codes->GetAValue(26), 0x5Au);
  recording.Coverage.clear();
  EXPECT_EQ(CharNums16BitViewableInFont(recording)->Count(), 0);

  std::unique_ptr<TCanvas> cairo = CreateImageCanvas(10, 10);
  // Without the cairo library the real-font half is skipped, with the load error given as the
  // reason.
  if (!cairo) GTEST_SKIP() << CairoCanvasLoadError();
  cairo->Font.Name = "DejaVu Sans";
  std::ifstream in(kFixtures + "dejavu_sans_charset.txt");
  std::string token;
  std::vector<Cardinal> expected;
  // Tokens are single hex codes or lo-hi ranges as fc-query prints them. Codes above 0xFFFF are
  // cut off to match a 16-bit list.
  while (in >> token) {
    const std::size_t dash = token.find('-');
    const Cardinal lo = std::stoul(token.substr(0, dash), nullptr, 16);
    const Cardinal hi = dash == std::string::npos ? lo : std::stoul(token.substr(dash + 1), nullptr, 16);
    for (Cardinal c = lo; c <= hi && c <= 0xFFFF; ++c) expected.push_back(c);
  }
  // A charset this large proves the fixture was read before the lists are compared.
  ASSERT_GT(expected.size(), 5000u);
  codes = CharNums16BitViewableInFont(*cairo);
  std::vector<Cardinal> got;
  for (Integer i = 0; i < codes->Count(); ++i) got.push_back(codes->GetAValue(i));
  EXPECT_EQ(got, expected);
}

TEST(Gradients, BandsAndAxes) {
  struct Case {
    TRect rect;
    Integer steps;
    bool horizontal;
    std::vector<TRect> bands;
    TColor first, last;
  };
  std::vector<TRect> eleven;
  // Band k spans x from 10k to 10k + 11, clipped at 101, so each band overlaps the next by one
  // column: k = 0 is 0..11 and k = 10 is 100..101.
  for (int k = 0; k <= 10; ++k) eleven.push_back(Rect(10 * k, 0, std::min(10 * k + 11, 101), 20));
  // The reversed rectangle yields the same eleven bands. Zero steps draws the whole rectangle and
  // then its last column. A 3-pixel-high vertical gradient gives three bands although 5 steps are
  // asked for, and a rectangle of zero height draws nothing.
  const Case cases[] = {
      {Rect(0, 0, 101, 20), 10, true, eleven, 0x000000, 0xFFFFFF},
      // The same rectangle given right to left and bottom to top.
      {Rect(101, 20, 0, 0), 10, true, eleven, 0x000000, 0xFFFFFF},
      {Rect(0, 0, 101, 20), 0, true, {Rect(0, 0, 101, 20), Rect(100, 0, 101, 20)}, 0x000000, 0xFFFFFF},
      {Rect(0, 0, 30, 3), 5, false, {Rect(0, 0, 30, 2), Rect(0, 1, 30, 3), Rect(0, 2, 30, 3)}, 0x000000, 0xFFFFFF},
      {Rect(0, 5, 30, 5), 5, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    MyDrawGradient(canvas, 0x000000, 0xFFFFFF, c.steps, c.rect, c.horizontal);
    ASSERT_EQ(canvas.Ops.size(), c.bands.size()) << c.steps;
    for (std::size_t i = 0; i < c.bands.size(); ++i) EXPECT_EQ(canvas.Ops[i].rect, c.bands[i]) << i;
    if (!c.bands.empty()) {
      EXPECT_EQ(canvas.Ops.front().brush.Color, c.first);
      EXPECT_EQ(canvas.Ops.back().brush.Color, c.last);
    }
  }
  TRecordingCanvas canvas;
  // With clNone as the start colour a single band in the end colour is drawn.
  MyDrawGradient(canvas, clNone, 0x123456, 4, Rect(0, 0, 10, 10), true);
  ASSERT_EQ(canvas.Ops.size(), 1u);
  EXPECT_EQ(canvas.Ops[0].brush.Color, 0x123456);
}

TEST(GraphicsSums, FontSizesGeometryAndCopies) {
  // The two mappings are not exact inverses: 10 maps to -35, while 35 maps back to 9.
  EXPECT_EQ(MapFontHeight(10), -35);
  EXPECT_EQ(MapFontSize(35), 9);
  EXPECT_EQ(CrownPos(1, 4, 10, TPoint{0, 0}), (TPoint{12, 0}));
  EXPECT_EQ(CrownPos(0, 4, 10, TPoint{5, 5}), (TPoint{5, 15}));
  // With 0 as the second argument the point comes back as given.
  EXPECT_EQ(CrownPos(3, 0, 10, TPoint{5, 5}), (TPoint{5, 5}));
  // Each side reaches one pixel past the given half sizes: 100 - 11 = 89 and 100 + 11 = 111
  // across, 50 - 21 = 29 and 50 + 21 = 71 down.
  EXPECT_EQ(RectCentredOnPoint(TPoint{100, 50}, 10, 20), Rect(89, 29, 111, 71));
  EXPECT_EQ(ShrinkRect(Rect(0, 0, 10, 10), 2), Rect(2, 2, 8, 8));

  std::unique_ptr<TCanvas> image = CreateImageCanvas(40, 30);
  if (!image) GTEST_SKIP() << CairoCanvasLoadError();
  image->Brush.Color = 0x0000FF;
  image->FillRect(Rect(10, 10, 20, 20));
  TBitmap bmp;
  // The 20 by 20 region starts at (5, 5). So bitmap pixel (5, 5) is canvas (10, 10), the first
  // filled pixel, and bitmap (0, 0) is unfilled canvas.
  ASSERT_TRUE(CopyARegionOfCanvasToABitmap(5, 5, 20, 20, bmp, *image));
  EXPECT_EQ(bmp.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bmp.Pixel(5, 5), 0xFFFF0000u);
  // Pasted at (20, 0), bitmap (5, 5) lands on canvas (25, 5), and bitmap (4, 4), which is
  // unfilled, lands on (24, 4).
  CopyABitmapToARegionOfCanvas(Rect(20, 0, 40, 20), bmp, *image);
  TBitmap back;
  ASSERT_TRUE(CopyARegionOfCanvasToABitmap(0, 0, 40, 30, back, *image));
  EXPECT_EQ(back.Pixel(25, 5), 0xFFFF0000u);
  EXPECT_EQ(back.Pixel(24, 4), 0xFFFFFFFFu);

  testing_support::ScratchDir dir("cvsvg");
  const std::string svg = dir.Path("picture.svg");
  // Whatever its name says, the conversion writes SVG text; the root element and the 20-pixel
  // width of the bitmap are looked for.
  ASSERT_TRUE(ConvertBitmapToWindowsMetafileAndSave(bmp, svg));
  const std::string text = testing_support::ReadFile(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("width=\"20"), std::string::npos);
  TRecordingCanvas recording;
  // A recording canvas holds no pixels, so copying a region from it fails.
  EXPECT_FALSE(CopyARegionOfCanvasToABitmap(0, 0, 4, 4, bmp, recording));
}

}  // namespace
}  // namespace cv
