// The recording canvas: fixed metrics and a log of every drawing call.
//
// Metrics are exact and font-independent, so layout logic can be tested to
// the pixel: every code point is CharWidth pixels wide (plus BoldExtra when
// the font is bold), except combining marks, format characters (joiners,
// direction marks) and other default-ignorable code points, which are 0
// wide.  A line is LineHeight pixels high (Ascent above the baseline).
// Nothing is rasterised: CopyToBitmap and SaveToFile answer false.
#pragma once

#include <vector>

#include "platform/canvas.h"

namespace cv {

enum class TCanvasOpKind : Byte { text, fill_rect, rectangle, ellipse, polygon, line, bitmap };

struct TCanvasOp {
  TCanvasOpKind kind = TCanvasOpKind::text;
  Integer x = 0;             // text: the x given (see align)
  Integer y = 0;
  Integer left = 0;          // text: the left end of the text as placed
  Integer width = 0;         // text: its measured width
  Cardinal options = 0;      // ExtTextOut options
  Cardinal align = TA_LEFT;  // text-align mode at the call
  Integer bk_mode = OPAQUE;  // background mode at the call
  bool clipped = false;
  TRect rect;                // clip rectangle, or the shape's rectangle
  string text;
  TCanvasFont font;
  TCanvasBrush brush;
  TCanvasPen pen;
  std::vector<TPoint> points;
};

class TRecordingCanvas : public TCanvas {
 public:
  explicit TRecordingCanvas(Integer width = 1000, Integer height = 1000);

  Integer CharWidth = 8;
  Integer BoldExtra = 1;
  Integer Ascent = 12;
  Integer Descent = 4;
  bool Recording = true;
  std::vector<TUnicodeRange> Coverage{{0x20, 0x5F}};
  std::vector<TCanvasOp> Ops;

  // Width of one code point in the current font.
  Integer CodePointWidth(char32_t c) const;

  TSize TextExtent(std::u16string_view s) override;
  TCanvasTextMetrics TextMetrics() override { return {Ascent, Descent}; }
  bool TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                    TSize* size) override;
  void ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) override;
  void TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) override;
  void FillRect(const TRect& r) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void Line(Integer x1, Integer y1, Integer x2, Integer y2) override;
  bool CopyToBitmap(const TRect& src, TBitmap& out) override { return false; }
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap) override;
  std::vector<TUnicodeRange> FontUnicodeRanges() override { return Coverage; }
  TSize Size() const override { return size_; }
  bool SaveToFile(const std::string& path) override { return false; }

  // The text calls only, in order.
  std::vector<TCanvasOp> TextOps() const;

 private:
  TCanvasOp& Push(TCanvasOpKind kind);
  TSize size_;
};

}  // namespace cv
