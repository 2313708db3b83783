/*
 * Reads the icon sizes an icon file holds at a given bit count, lists the UTF-16 code units a
 * canvas font covers, and draws banded gradients, triangles and crown points. It also maps font
 * heights and sizes, and copies pixels between bitmaps and canvases. The icon path reads the
 * 6-byte header, then exactly the entry table it announces, and parses the table with
 * ReadIconDirectory. For entries whose table bit count is 0, ImageBitCount reads only the first
 * bytes at the image's offset. The functions share no state.
 */
#include "controls/graphics_utilities.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_library.h"
#include "platform/coding.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace cv {

namespace {

// Bits per pixel from the image header at offset: a bitmap header
// (biBitCount at byte 14) or a PNG header (bit depth times channels).
Integer ImageBitCount(TFileHandle& file, Cardinal offset) {
  std::uint8_t head[32];
  std::size_t got = 0;
  // A failed or short read gives 0, which matches only a requested bit count of 0; offset 14 needs
  // at least 16 bytes.
  if (file.fs().ReadFull(file.get(), head, sizeof head, offset, got) != 0 || got < 16) return 0;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::equal(kPng, kPng + 8, head)) {
    // The PNG bit depth and colour type sit at bytes 24 and 25, so 26 bytes are needed.
    if (got < 26) return 0;
    const Integer depth = head[24];
    // Bit depth times the channel count of the PNG colour type; an unknown type gives 0.
    switch (head[25]) {
      case 0: return depth;
      case 2: return depth * 3;
      case 3: return depth;
      case 4: return depth * 2;
      case 6: return depth * 4;
      default: return 0;
    }
  }
  return DecodeFixed16(head + 14);
}

}  // namespace

bool ReadIconDirectory(std::string_view bytes, std::vector<TIconDirEntry>& entries) {
  entries.clear();
  Cursor in(bytes);
  std::uint16_t reserved = 0, type = 0, count = 0;
  // The reserved word is not checked; any type other than 1, a cursor's 2 among them, fails.
  if (!in.GetFixed16(reserved) || !in.GetFixed16(type) || !in.GetFixed16(count) || type != 1) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    TIconDirEntry e;
    std::uint32_t bytes_field = 0, offset = 0;
    if (!in.GetFixed8(e.w) || !in.GetFixed8(e.h) || !in.GetFixed8(e.colours) || !in.GetFixed8(e.reserved) ||
        !in.GetFixed16(e.planes) || !in.GetFixed16(e.bitcount) || !in.GetFixed32(bytes_field) ||
        !in.GetFixed32(offset))
      break;  // the file ends inside the table: the entries so far
    e.bytes = bytes_field;
    e.offset = offset;
    entries.push_back(e);
  }
  // A table cut short still succeeds with the entries read so far.
  return true;
}

std::vector<Integer> IconsizesInAnIconfile(const std::string& fileName, Integer bitcount,
                                           const std::vector<Integer>& sizes) {
  std::vector<Integer> result;
  TFileHandle file;
  if (file.Open(fileName, ofRead) != 0) return result;
  // The header first, then exactly the table it announces (at most 65535
  // entries of 16 bytes): the image data is never read.
  std::string header(kIconHeaderSize, '\0');
  std::size_t got = 0;
  if (file.fs().ReadFull(file.get(), header.data(), header.size(), 0, got) != 0 || got != header.size())
    return result;
  const std::size_t count = DecodeFixed16(reinterpret_cast<const std::uint8_t*>(header.data()) + 4);
  // Header plus count 16-byte entries from offset 0: a count of 3 reads 6 + 48 = 54 bytes.
  std::string table(kIconHeaderSize + count * kIconDirEntrySize, '\0');
  if (file.fs().ReadFull(file.get(), table.data(), table.size(), 0, got) != 0) return result;
  // A file shorter than its table keeps only the bytes read, so ReadIconDirectory stops at the
  // last whole entry.
  table.resize(got);
  std::vector<TIconDirEntry> entries;
  if (!ReadIconDirectory(table, entries)) return result;
  for (const TIconDirEntry& e : entries) {
    Integer bits = e.bitcount;
    // Many icon files leave the bit count of the table 0: then the image's
    // own header says it (a few bytes at its offset, nothing more).
    if (bits == 0) bits = ImageBitCount(file, e.offset);
    if (bits != bitcount) continue;
    for (Integer s : sizes)
      if ((s == 256 && e.w == 0) || (s != 256 && e.w == s)) {
        result.push_back(s);
        break;
      }
  }
  return result;
}

bool DimensionIsInArrayOfValidIconSizes(Integer n, const std::vector<Integer>& sizes) {
  return std::find(sizes.begin(), sizes.end(), n) != sizes.end();
}

std::unique_ptr<TCardinalList> CharNums16BitViewableInFont(TCanvas& canvas) {
  auto list = std::make_unique<TCardinalList>();
  std::vector<Cardinal> codes;
  for (const TUnicodeRange& r : canvas.FontUnicodeRanges()) {
    // Ranges starting above the Basic Multilingual Plane are skipped.
    if (r.count == 0 || r.low > 0xFFFF) continue;
    // The last code is clipped at 0xFFFF: low 0xFFF0 with count 0x20 ends at 0xFFFF, not 0x1000F.
    const std::uint32_t last = std::min<std::uint32_t>(r.low + std::min<std::uint32_t>(r.count, 0xFFFF) - 1, 0xFFFF);
    for (std::uint32_t c = r.low; c <= last; ++c) codes.push_back(c);
  }
  std::sort(codes.begin(), codes.end());
  // Inserting at Count() appends, so the list keeps the sorted order.
  for (Cardinal c : codes) list->InsertOne(list->Count(), c);
  return list;
}

void MyDrawGradient(TCanvas& canvas, TColor fromColour, TColor toColour, Integer steps, TRect rect, bool horizontal) {
  // The test runs before the swap, so only a zero height draws nothing.
  if (rect.Top == rect.Bottom) return;
  if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
  if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
  // A negative colour is a system colour whose low byte indexes GetSysColor; every result but
  // clNone is cut to 24 bits.
  auto plain = [](TColor c) { return c == clNone ? c : (c < 0 ? GetSysColor(c & 0xFF) : c) & 0xFFFFFF; };
  const TColor from = plain(fromColour), to = plain(toColour);
  auto fill = [&](TColor c, const TRect& r) {
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
  };
  if (from == clNone || to == clNone) {
    const TColor c = from == clNone ? to : from;
    if (c != clNone) fill(c, rect);
    return;
  }
  const Integer extent = horizontal ? rect.Width() - 1 : rect.Height() - 1;
  // Steps are kept between 1 and the extent, so no band is narrower than about one pixel.
  steps = std::max<Integer>(1, std::min(steps, extent));
  // Width 101 and 10 steps give extent 100 and bands 10.0 apart; k runs 0 to 10, so the last band
  // is 1 pixel at the far edge.
  const double band = static_cast<double>(extent) / steps;
  double delta[3];
  for (int ch = 0; ch < 3; ++ch)
    delta[ch] = (static_cast<double>((to >> (8 * ch)) & 0xFF) - ((from >> (8 * ch)) & 0xFF)) / steps;
  for (Integer k = 0; k <= steps; ++k) {
    TColor c = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const long v = ((from >> (8 * ch)) & 0xFF) + std::lround(k * delta[ch]);
      c |= static_cast<TColor>(std::clamp<long>(v, 0, 255)) << (8 * ch);
    }
    const Integer offset = static_cast<Integer>(k * band);
    // One pixel thicker than the spacing, so truncated offsets leave no gaps; the min calls clip
    // the last band to the rectangle.
    const Integer thick = static_cast<Integer>(band + 1);
    TRect r = rect;
    if (horizontal) {
      r.Left = rect.Left + offset;
      r.Right = std::min(rect.Right, r.Left + thick);
    } else {
      r.Top = rect.Top + offset;
      r.Bottom = std::min(rect.Bottom, r.Top + thick);
    }
    fill(c, r);
  }
}

// The height is negative: 12 points give -trunc(42.33) = -42.
Integer MapFontHeight(Integer points) { return -static_cast<Integer>(std::trunc(points * 254.0 / 72.0)); }
// Truncation: a height of 42 gives 11, so converting back does not always return the same point
// size.
Integer MapFontSize(Integer height) { return static_cast<Integer>(std::trunc(height * 72.0 / 254.0)); }

std::unique_ptr<TCanvas> ConvertBitmapToWindowsMetafile(const TBitmap& bitmap) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0) return nullptr;
  // CreateSvgCanvas can give null, and then null is returned undrawn.
  std::unique_ptr<TCanvas> svg = CreateSvgCanvas(bitmap.Width, bitmap.Height);
  if (svg) svg->DrawBitmap(Rect(0, 0, bitmap.Width, bitmap.Height), bitmap);
  return svg;
}

bool ConvertBitmapToWindowsMetafileAndSave(const TBitmap& bitmap, const std::string& fileName) {
  std::unique_ptr<TCanvas> svg = ConvertBitmapToWindowsMetafile(bitmap);
  // False when there is no canvas or the save fails.
  return svg != nullptr && svg->SaveToFile(fileName);
}

TRect RectCentredOnPoint(TPoint p, Integer halfWidth, Integer halfHeight) {
  // Each half-size is enlarged by 5 % and rounded: a halfWidth of 20 gives a rectangle 42 wide
  // around p.
  const float w = 1.05f * static_cast<float>(halfWidth), h = 1.05f * static_cast<float>(halfHeight);
  const Integer dx = static_cast<Integer>(std::lround(w)), dy = static_cast<Integer>(std::lround(h));
  return TRect{p.X - dx, p.Y - dy, p.X + dx, p.Y + dy};
}

void DrawATriangle(TCanvas& canvas, TColor penColour, TPoint p, Integer h, Integer w, bool pointingDown) {
  // Integer halving: a width of 7 gives a base of 6.
  const Integer half = w / 2;
  canvas.Pen.Color = penColour;
  if (pointingDown) {
    canvas.Polygon({TPoint{p.X - half, p.Y}, TPoint{p.X + half, p.Y}, TPoint{p.X, p.Y + h}});
  } else {
    canvas.Polygon({TPoint{p.X - half, p.Y + h}, TPoint{p.X + half, p.Y + h}, TPoint{p.X, p.Y}});
  }
}

TRect ShrinkRect(const TRect& rect, Integer n) {
  // A negative n grows the rectangle; a large n can leave it inverted.
  return TRect{rect.Left + n, rect.Top + n, rect.Right - n, rect.Bottom - n};
}

bool CopyARegionOfCanvasToABitmap(Integer x, Integer y, Integer width, Integer height, TBitmap& bitmap,
                                  TCanvas& canvas) {
  bitmap.SetSize(width, height);
  // Negative sizes give an empty source rectangle rather than an inverted one.
  return canvas.CopyToBitmap(Rect(x, y, x + std::max(width, 0), y + std::max(height, 0)), bitmap);
}

void CopyABitmapToARegionOfCanvas(const TRect& rect, const TBitmap& bitmap, TCanvas& canvas) {
  // From the bitmap's origin, one pixel to one pixel: the part that fits.
  TBitmap part;
  part.SetSize(std::min(rect.Width(), bitmap.Width), std::min(rect.Height(), bitmap.Height));
  for (Integer y = 0; y < part.Height; ++y)
    for (Integer x = 0; x < part.Width; ++x)
      part.Pixels[static_cast<std::size_t>(y) * part.Width + x] = bitmap.Pixel(x, y);
  canvas.DrawBitmap(Rect(rect.Left, rect.Top, rect.Left + part.Width, rect.Top + part.Height), part);
}

TPoint CrownPos(Integer i, Integer n, Integer r, TPoint centre) {
  if (n <= 0) return centre;
  // Point i lies at i times 360 / n degrees, converted to radians.
  const float angle = static_cast<float>(i) * (360.0f / static_cast<float>(n)) * static_cast<float>(M_PI) / 180.0f;
  const float radius = (i % 2 != 0) ? static_cast<float>(r) * 6.0f / 5.0f : static_cast<float>(r);
  // Sine gives X and cosine gives Y: with n 4 and r 10, point 0 is (X, Y + 10) and point 1 is (X +
  // 12, Y).
  return TPoint{centre.X + static_cast<Integer>(std::lround(std::sin(angle) * radius)),
                centre.Y + static_cast<Integer>(std::lround(std::cos(angle) * radius))};
}

}  // namespace cv
