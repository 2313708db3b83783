// Image lists as PNG strips: strips made by ImageMagick read pixel for pixel
// as ImageMagick reads them back, strips written here read by ImageMagick,
// and damaged or unsuitable files refused with the list left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/image_list/image_list.h"
#include "platform/image_list/menus.h"
#include "tests/test_support.h"

namespace cv {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::Shell;
using testing_support::WriteFile;

const char* kConvert = "/usr/bin/convert";

bool HaveImageMagick() { return !Shell(std::string(kConvert) + " -version 2>/dev/null").empty(); }

// Pixel (x, y) of a PNG as ImageMagick reads it, as 0xAARRGGBB.
std::uint32_t OraclePixel(const std::string& file, int x, int y) {
  const std::string out = Shell(std::string(kConvert) + " '" + file + "' -crop 1x1+" + std::to_string(x) + "+" +
                                    std::to_string(y) + " -depth 8 txt:- | tail -n 1",
                                true);
  const std::size_t hash = out.find('#');
  if (hash == std::string::npos) return 0;
  std::string hex;
  for (std::size_t i = hash + 1; i < out.size() && std::isxdigit(static_cast<unsigned char>(out[i])); ++i)
    hex.push_back(out[i]);
  if (hex.size() == 6) hex += "FF";  // no alpha channel: opaque
  if (hex.size() != 8) return 0;
  const std::uint32_t rgba = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  return (rgba >> 8) | (rgba << 24);  // RRGGBBAA -> AARRGGBB
}

TBitmap Solid(Integer w, Integer h, std::uint32_t pixel) {
  TBitmap b;
  b.SetSize(w, h);
  for (auto& p : b.Pixels) p = pixel;
  return b;
}

// Rewrites the CRC of the chunk whose data starts at `data` with `length`.
void FixChunkCrc(std::string& png, std::size_t type_at, std::size_t length) {
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + type_at), static_cast<uInt>(length + 4));
  for (int i = 0; i < 4; ++i) png[type_at + 4 + length + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
}

void PutBigEndian32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

TEST(ImageList, ReadsImageMagickStripsAsImageMagickDoes) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  ScratchDir dir;
  const std::string strip = dir.Path("strip.png");
  // Three 4 x 3 images: opaque red, half-transparent green, a blue-white
  // gradient; 8-bit RGBA, and the same as a palette image.
  Shell(std::string(kConvert) +
        " -size 4x3 xc:'rgba(255,0,0,1)' xc:'rgba(0,255,0,0.5)' gradient:blue-white +append PNG32:'" + strip + "'");
  const std::string palette = dir.Path("palette.png");
  Shell(std::string(kConvert) + " '" + strip + "' -alpha off PNG8:'" + palette + "'");
  for (const std::string& file : {strip, palette}) {
    SCOPED_TRACE(file);
    TImageList list(nullptr, 4, 3);
    ASSERT_TRUE(list.LoadFromPngStrip(file));
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      TBitmap b;
      ASSERT_TRUE(list.GetBitmap(i, b));
      EXPECT_EQ(b.Width, 4);
      EXPECT_EQ(b.Height, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; x += 3) EXPECT_EQ(b.Pixel(x, y), OraclePixel(file, i * 4 + x, y)) << i << " " << x << "," << y;
    }
  }
}

TEST(ImageList, WrittenStripsReadBackHereAndInImageMagick) {
  ScratchDir dir;
  TImageList list(nullptr, 5, 2);
  EXPECT_EQ(list.Add(Solid(5, 2, 0xFF102030u)), 0);
  EXPECT_EQ(list.Add(Solid(5, 2, 0x80FF0000u)), 1);
  EXPECT_EQ(list.Add(Solid(4, 2, 0xFF000000u)), -1);  // wrong size
  const std::string file = dir.Path("out.png");
  ASSERT_TRUE(list.SaveToPngStrip(file));
  TImageList back(nullptr, 5, 2);
  ASSERT_TRUE(back.LoadFromPngStrip(file));
  ASSERT_EQ(back.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    TBitmap a, b;
    list.GetBitmap(i, a);
    back.GetBitmap(i, b);
    EXPECT_EQ(a.Pixels, b.Pixels);
  }
  if (HaveImageMagick()) {
    EXPECT_EQ(Shell("/usr/bin/identify -format '%w %h' '" + file + "'", true), "10 2");
    EXPECT_EQ(OraclePixel(file, 7, 1), 0x80FF0000u);
    EXPECT_EQ(OraclePixel(file, 0, 0), 0xFF102030u);
  }
  TImageList empty(nullptr, 5, 2);
  EXPECT_FALSE(empty.SaveToPngStrip(dir.Path("empty.png")));
}

TEST(ImageList, RefusesUnsuitableOrDamagedStripsAndKeepsItsImages) {
  TImageList source(nullptr, 4, 4);
  for (int i = 0; i < 3; ++i) source.Add(Solid(4, 4, 0xFF000000u | static_cast<std::uint32_t>(i * 40)));
  std::string good;
  ASSERT_TRUE(source.SaveToPngStripBytes(good));
  // IHDR: signature (8), length (4), "IHDR" at 12, width at 16, height at 20.
  auto with_header = [&](std::uint32_t w, std::uint32_t h) {
    std::string s = good;
    PutBigEndian32(s, 16, w);
    PutBigEndian32(s, 20, h);
    FixChunkCrc(s, 12, 13);
    return s;
  };
  // A chunk put in after IHDR (at 33), with its CRC.
  auto with_chunk = [&](const std::string& type, const std::string& data, std::uint32_t declared) {
    std::string chunk(4, '\0');
    PutBigEndian32(chunk, 0, declared);
    chunk += type + data + std::string(4, '\0');
    FixChunkCrc(chunk, 4, data.size());
    std::string s = good;
    s.insert(33, chunk);
    return s;
  };
  std::string flipped = good;
  flipped[flipped.size() - 20] ^= 0x55;  // inside the image data: its CRC fails
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a......................"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"damaged data", flipped},
      {"another height", with_header(12, 5)},
      {"not whole images", with_header(13, 4)},
      {"more images than a list holds", with_header(4u * 100000u, 4)},
      {"absurd width", with_header(0x7FFFFFFFu, 4)},
      {"chunk longer than the file", with_chunk("tEXt", "Comment\0x", 0x7FFFFFF0u)},
      {"chunk length past 2^31", with_chunk("tEXt", "Comment\0x", 0xFFFFFFF0u)},
      {"no IHDR first", good.substr(0, 8) + good.substr(33)},
      {"no IEND", good.substr(0, good.size() - 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TImageList list(nullptr, 4, 4);
    list.Add(Solid(4, 4, 0xFFABCDEFu));
    EXPECT_FALSE(list.LoadFromPngStripBytes(c.bytes));
    ASSERT_EQ(list.Count(), 1);
    TBitmap b;
    list.GetBitmap(0, b);
    EXPECT_EQ(b.Pixel(2, 2), 0xFFABCDEFu);
  }
  // Chunks an image list does not need are passed over, whatever they hold.
  for (const std::string type : {"tEXt", "zTXt", "iCCP", "prIv"}) {
    TImageList list(nullptr, 4, 4);
    EXPECT_TRUE(list.LoadFromPngStripBytes(with_chunk(type, std::string(300, 'x'), 300))) << type;
    EXPECT_EQ(list.Count(), 3);
  }
  TImageList list(nullptr, 4, 4);
  EXPECT_TRUE(list.LoadFromPngStripBytes(good));
  EXPECT_EQ(list.Count(), 3);

  // More pixels in all than a strip may hold, though few images.
  TImageList big(nullptr, 1024, 1024);
  std::string huge = good;
  PutBigEndian32(huge, 16, 1024u * 17u);
  PutBigEndian32(huge, 20, 1024u);
  FixChunkCrc(huge, 12, 13);
  EXPECT_FALSE(big.LoadFromPngStripBytes(huge));
}

TEST(ImageList, ReadsOnlyRegularFiles) {
  ScratchDir dir;
  TImageList list(nullptr, 4, 4);
  EXPECT_FALSE(list.LoadFromPngStrip(dir.Path("missing.png")));
  const std::string fifo = dir.Path("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(list.LoadFromPngStrip(fifo));  // returns at once, no reader waits
  EXPECT_FALSE(list.LoadFromPngStrip(dir.path()));
}

TEST(ImageList, SizeAndIndices) {
  TImageList list;
  EXPECT_EQ(list.Width(), 16);
  EXPECT_FALSE(list.SetSize(0, 16));
  EXPECT_FALSE(list.SetSize(16, TCustomImageList::kMaxSide + 1));
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  EXPECT_TRUE(list.SetSize(8, 8));
  EXPECT_EQ(list.Add(Solid(8, 8, 1)), 0);
  TBitmap b = Solid(1, 1, 7);
  EXPECT_FALSE(list.GetBitmap(-1, b));
  EXPECT_FALSE(list.GetBitmap(1, b));
  EXPECT_EQ(b.Width, 1);
  EXPECT_EQ(changes, 2);
}

TEST(Menus, ItemsBelongToTheirParentAndTheMenuForgetsAFreedImageList) {
  TMainMenu menu;
  auto* file = new TMenuItem();
  auto* open = new TMenuItem();
  auto* sub = new TMenuItem();
  EXPECT_TRUE(menu.Items().Add(file));
  EXPECT_TRUE(file->Add(open));
  EXPECT_TRUE(open->Add(sub));
  EXPECT_FALSE(sub->Add(file));  // no cycles
  EXPECT_FALSE(sub->Add(sub));
  EXPECT_FALSE(file->Add(nullptr));
  delete open;  // leaves its parent, takes its sub-item with it
  EXPECT_EQ(file->Count(), 0);
  {
    TImageList images;
    menu.SetImages(&images);
    EXPECT_EQ(menu.Images(), &images);
  }
  EXPECT_EQ(menu.Images(), nullptr);
  TMenuItem line;
  line.SetCaption(u"-");
  EXPECT_TRUE(line.IsLine());
}

}  // namespace
}  // namespace cv
