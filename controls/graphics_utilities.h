// Drawing and icon routines shared by the styled controls and the tools:
// the sizes stored in icon files, the characters a font covers, banded
// gradients, font height and size mapping, bitmap copies, and pictures
// saved as SVG (the metafiles of the window system).
//
// Icon file (little-endian):
//   file   := reserved:u16 type:u16 count:u16 entry{count} image-data...
//   entry  := w:u8 h:u8 colours:u8 reserved:u8 planes:u16 bitcount:u16
//             bytes:u32 offset:u32                    -- 16 bytes
// w or h 0 means 256.  type 1 is an icon (2 a cursor).  Only the header and
// the entry table are read, never more entries than the count and the file
// hold; for an entry whose bitcount is 0, the first bytes of its image tell
// the bit count (a bitmap or PNG header), as icon tools read it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/my_types_mini.h"
#include "lists/typed/typed_lists_records.h"
#include "platform/canvas.h"

namespace cv {

struct TIconDirEntry {
  Byte w = 0;
  Byte h = 0;
  Byte colours = 0;
  Byte reserved = 0;
  Word planes = 0;
  Word bitcount = 0;
  Cardinal bytes = 0;
  Cardinal offset = 0;
};
constexpr std::size_t kIconHeaderSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;

// The header's entries as far as the count and the bytes reach; false when
// the bytes are not an icon file's header (too short, type not 1).
bool ReadIconDirectory(std::string_view bytes, std::vector<TIconDirEntry>& entries);
// The sizes of `sizes` that the icon file holds at `bitcount` bits per
// pixel, one per matching entry in file order (256 matches a width byte 0).
// Empty for a missing file or one that is not an icon.
std::vector<Integer> IconsizesInAnIconfile(const std::string& fileName, Integer bitcount,
                                           const std::vector<Integer>& sizes);
bool DimensionIsInArrayOfValidIconSizes(Integer n, const std::vector<Integer>& sizes);

// The UTF-16 code units the canvas's current font covers (Basic
// Multilingual Plane), ascending; the caller owns the list.
std::unique_ptr<TCardinalList> CharNums16BitViewableInFont(TCanvas& canvas);

// Fills rect with steps + 1 bands from fromColour to toColour, left to
// right (horizontal) or top to bottom.  Both axes are taken in ascending
// order; nothing is drawn for a rectangle of no height.  clNone on one side
// fills the whole rectangle with the other colour.
void MyDrawGradient(TCanvas& canvas, TColor fromColour, TColor toColour, Integer steps, TRect rect, bool horizontal);

// Point sizes and font heights in tenths of a millimetre.
Integer MapFontHeight(Integer points);
Integer MapFontSize(Integer height);

// A picture of the bitmap as an SVG canvas (the caller owns it; null when
// the Cairo canvas is not available), and the same saved to fileName.
std::unique_ptr<TCanvas> ConvertBitmapToWindowsMetafile(const TBitmap& bitmap);
bool ConvertBitmapToWindowsMetafileAndSave(const TBitmap& bitmap, const std::string& fileName);

TRect RectCentredOnPoint(TPoint p, Integer halfWidth, Integer halfHeight);
TRect ShrinkRect(const TRect& rect, Integer n);
// False when the canvas keeps no pixels.
bool CopyARegionOfCanvasToABitmap(Integer x, Integer y, Integer width, Integer height, TBitmap& bitmap,
                                  TCanvas& canvas);
void CopyABitmapToARegionOfCanvas(const TRect& rect, const TBitmap& bitmap, TCanvas& canvas);
// Point i of an n-pointed crown around centre; odd points stand out by a
// fifth.  An n of 0 or less gives the centre.
TPoint CrownPos(Integer i, Integer n, Integer r, TPoint centre);
// A triangle of height h and width w under (pointing down) or over p, its
// flat side through p: down, the corners are (p.X - w div 2, p.Y),
// (p.X + w div 2, p.Y) and (p.X, p.Y + h); up, (p.X - w div 2, p.Y + h),
// (p.X + w div 2, p.Y + h) and (p.X, p.Y).  Filled with the canvas's brush,
// outlined in penColour.
void DrawATriangle(TCanvas& canvas, TColor penColour, TPoint p, Integer h, Integer w, bool pointingDown);

}  // namespace cv
