// The canvas: where the runtime paints text, shapes and bitmaps.
//
// This is the interface the painting code is written against; it stands in
// for the window system's device context and the VCL canvas around it.  Two
// implementations exist:
//   TRecordingCanvas (platform/canvas_recording.h)  fixed metrics, every call
//       recorded: exact tests of layout logic, and measuring without a display;
//   the Cairo and Pango canvas (libCV7CairoCanvas.so, loaded on demand through
//       platform/canvas_library.h): real fonts, PNG and SVG surfaces.
// Nothing in the runtime links the Cairo library, so a program without a
// display or without the library still works (painting is then unavailable,
// measuring falls back to the recording canvas).
//
// Conventions, as the window system's:
//   - coordinates are integer device pixels, y grows downwards; a TRect holds
//     Left/Top inclusive and Right/Bottom exclusive;
//   - texts are UTF-16; a width is the advance of the whole text as one run
//     (kerning and ligatures inside it included), in pixels, rounded to the
//     nearest;
//   - ExtTextOut places text by the text-align mode: x is the left end
//     (TA_LEFT), the right end (TA_RIGHT) or the middle (TA_CENTER); y is the
//     top of the text cell;
//   - colours are $BBGGRR; negative values are system colours, resolved with
//     MyColourToRGB-like rules by ResolveCanvasColour below.
// The canvas owns no thread and is used from one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

// Font styles: bit n is member n (the order of the typeface sets).
enum TFontStyle : Byte { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Byte;
constexpr TFontStyles FontStyleBit(TFontStyle s) { return static_cast<TFontStyles>(1u << s); }

struct TCanvasFont {
  AnsiString Name = "DejaVu Sans";  // family, UTF-8
  Integer PixelSize = 13;           // em size in pixels (9.75 pt at 96 dpi)
  TFontStyles Style = 0;
  TColor Color = 0;                 // text colour
  Integer Orientation = 0;          // rotation, tenths of a degree, anticlockwise
  friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
  // Points at 96 dots per inch, as the platform's Font.Size.
  Integer Size() const { return (PixelSize * 72 + 48) / 96; }
  void SetSize(Integer points) { PixelSize = (points * 96 + 36) / 72; }
};

enum TBrushStyle : Byte { bsSolid, bsClear };
struct TCanvasBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TCanvasBrush&, const TCanvasBrush&) = default;
};

struct TCanvasPen {
  TColor Color = 0;
  Integer Width = 1;
  friend bool operator==(const TCanvasPen&, const TCanvasPen&) = default;
};

// Text-align modes (SetTextAlign).
constexpr Cardinal TA_LEFT = 0;
constexpr Cardinal TA_RIGHT = 2;
constexpr Cardinal TA_CENTER = 6;
// Background modes (SetBkMode).
constexpr Integer TRANSPARENT = 1;
constexpr Integer OPAQUE = 2;
// ExtTextOut options.
constexpr Cardinal ETO_OPAQUE = 2;
constexpr Cardinal ETO_CLIPPED = 4;
constexpr Cardinal ETO_RTLREADING = 0x80;
// DrawText formats.
constexpr Cardinal DT_LEFT = 0;
constexpr Cardinal DT_CENTER = 1;
constexpr Cardinal DT_RIGHT = 2;
constexpr Cardinal DT_VCENTER = 4;
constexpr Cardinal DT_SINGLELINE = 0x20;
constexpr Cardinal DT_NOPREFIX = 0x800;
constexpr Cardinal DT_PATH_ELLIPSIS = 0x4000;
constexpr Cardinal DT_END_ELLIPSIS = 0x8000;
constexpr Cardinal DT_RTLREADING = 0x20000;

// A bitmap of 32-bit pixels 0xAARRGGBB, rows top to bottom.
struct TBitmap {
  Integer Width = 0;
  Integer Height = 0;
  std::vector<std::uint32_t> Pixels;
  void SetSize(Integer w, Integer h) {
    Width = w < 0 ? 0 : w;
    Height = h < 0 ? 0 : h;
    Pixels.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0xFFFFFFFFu);
  }
  std::uint32_t Pixel(Integer x, Integer y) const {
    return (x < 0 || y < 0 || x >= Width || y >= Height) ? 0 : Pixels[static_cast<std::size_t>(y) * Width + x];
  }
};

// One range of a font's Unicode coverage: `count` code points from `low`.
struct TUnicodeRange {
  std::uint32_t low = 0;
  std::uint32_t count = 0;
  friend bool operator==(const TUnicodeRange&, const TUnicodeRange&) = default;
};

struct TCanvasTextMetrics {
  Integer Ascent = 0;
  Integer Descent = 0;
  Integer Height() const { return Ascent + Descent; }
};

// A system colour (negative, low byte the index) as plain $BBGGRR through
// the platform's system colours; other values pass unchanged.
TColor ResolveCanvasColour(TColor c);

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // Drawing state, read at each drawing call.  Colours may be system
  // colours; an implementation turns them into RGB with ColourResolver,
  // which the creator of the canvas sets (ResolveCanvasColour by default in
  // the runtime; an unset resolver paints system colours black).
  TCanvasFont Font;
  TCanvasBrush Brush;
  TCanvasPen Pen;

  // Previous values returned, as the window system does.
  Cardinal SetTextAlign(Cardinal mode) { return std::exchange(text_align_, mode); }
  Cardinal GetTextAlign() const { return text_align_; }
  Integer SetBkMode(Integer mode) { return std::exchange(bk_mode_, mode); }
  Integer GetBkMode() const { return bk_mode_; }

  // Measuring, in the current font.  An empty text measures 0 wide and one
  // line high.
  virtual TSize TextExtent(std::u16string_view s) = 0;
  Integer TextWidth(std::u16string_view s) { return TextExtent(s).cx; }
  Integer TextHeight(std::u16string_view s) { return TextExtent(s).cy; }
  virtual TCanvasTextMetrics TextMetrics() = 0;
  // GetTextExtentExPoint: how many leading code units of s fit in max_extent
  // pixels (`fit`, never inside a surrogate pair or before a combining mark),
  // and in `dx` the width of each prefix ending after unit i (size of s).
  // False for a negative max_extent.
  virtual bool TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                            TSize* size) = 0;

  // Text output.  `clip` applies with ETO_CLIPPED; ETO_OPAQUE, or the opaque
  // background mode, fills the text cell (or with ETO_OPAQUE the clip
  // rectangle) with the brush colour first.  ETO_RTLREADING lays the text
  // out right to left.
  virtual void ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) = 0;
  // The text at (x, y) from the left, clipped to r; the background as the
  // brush says (bsClear: none).
  virtual void TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) = 0;
  void TextOut(Integer x, Integer y, std::u16string_view s) { ExtTextOut(x, y, 0, nullptr, s); }
  // DrawText on one line inside r with DT_ formats (left, centre, right,
  // vertical centre, end and path ellipsis, right-to-left reading); returns
  // the height of the text drawn.  The caller's text is not changed.
  Integer DrawText(std::u16string_view s, const TRect& r, Cardinal format);

  // Shapes: filled with the brush (unless bsClear), outlined with the pen.
  virtual void FillRect(const TRect& r) = 0;
  virtual void Rectangle(const TRect& r) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  virtual void Line(Integer x1, Integer y1, Integer x2, Integer y2) = 0;

  // Bitmaps: copying a region out (false when the canvas keeps no pixels,
  // as the recording canvas) and drawing one in, scaled to `dest`.
  virtual bool CopyToBitmap(const TRect& src, TBitmap& out) = 0;
  virtual void DrawBitmap(const TRect& dest, const TBitmap& bitmap) = 0;

  // The Unicode coverage of the current font: ascending, disjoint ranges.
  virtual std::vector<TUnicodeRange> FontUnicodeRanges() = 0;

  // The canvas size in pixels.
  virtual TSize Size() const = 0;

  // Writes the painted surface: PNG for an image canvas, the SVG file for an
  // SVG canvas (after which nothing more is drawn).  The file is written in
  // full beside its place and renamed over it, never left half-written.
  // False when the canvas cannot (recording) or the write failed.
  virtual bool SaveToFile(const std::string& path) = 0;

 protected:
  Cardinal text_align_ = TA_LEFT;
  Integer bk_mode_ = OPAQUE;

 public:
  TColor (*ColourResolver)(TColor) = nullptr;

 protected:
  TColor RGBOf(TColor c) const {
    if (c >= 0) return c & 0xFFFFFF;
    return ColourResolver != nullptr ? (ColourResolver(c) & 0xFFFFFF) : 0;
  }

  // Where DrawText paints: the (possibly shortened) text, its x from the
  // left, and its y.
  struct DrawTextPlacement {
    string text;
    Integer x = 0;
    Integer y = 0;
  };
  DrawTextPlacement PlaceDrawText(std::u16string_view s, const TRect& r, Cardinal format);
};

// GetTextExtentW: width and height of the first `count` units of `text`;
// 0 by 0 for a count of 0 or below, a null canvas or text.  True when a size
// was measured.
bool GetTextExtentW(TCanvas* canvas, const WideChar* text, Integer count, TSize& size);

// The replaceable GetTextExtentExPointW slot: at start-up it measures on the
// canvas (TCanvas::TextExtentEx); tests and tools may put another routine in.
using TGetTextExtentExPointW = bool (*)(TCanvas* canvas, const WideChar* text, Integer count, Integer max_extent,
                                        Integer* fit, Integer* dx, TSize* size);
extern TGetTextExtentExPointW MyGetTextExtentExPointW;

}  // namespace cv
