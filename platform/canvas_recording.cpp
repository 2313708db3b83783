/*
 * Implements the recording canvas: text is measured from fixed per-code-point widths chosen by ICU
 * character properties, and each drawing call, while Recording is true, appends a TCanvasOp to Ops
 * instead of painting. Push snapshots the font, brush, pen, text alignment and background mode at
 * the time of the call, and each drawing method then fills in its own coordinates, text or shape.
 * TextOps filters the log down to the text calls.
 */
#include "platform/canvas_recording.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace cv {

TRecordingCanvas::TRecordingCanvas(Integer width, Integer height) : size_{width, height} {}

// With the defaults, U+0301 (a combining acute accent) is 0 wide and a bold 'A' is 9.
Integer TRecordingCanvas::CodePointWidth(char32_t c) const {
  const auto cp = static_cast<UChar32>(c);
  const int8_t cat = u_charType(cp);
  if (cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK || cat == U_FORMAT_CHAR ||
      u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
    return 0;
  return CharWidth + ((Font.Style & FontStyleBit(fsBold)) != 0 ? BoldExtra : 0);
}

TSize TRecordingCanvas::TextExtent(std::u16string_view s) {
  Integer w = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    UChar32 c;
    // A surrogate pair is decoded as one code point and advances i by two, so it is counted once.
    U16_NEXT(s.data(), i, s.size(), c);
    // ASCII letters and digits are the common case: no property look-ups.
    if (c >= 0x20 && c < 0x7F)
      w += CharWidth + ((Font.Style & FontStyleBit(fsBold)) != 0 ? BoldExtra : 0);
    else
      w += CodePointWidth(static_cast<char32_t>(c));
  }
  return TSize{w, Ascent + Descent};
}

// fit counts UTF-16 units, and every unit of a code point gets the same cumulative width in dx.
// With the defaults, "ab" and max_extent 12 give fit 1, dx {8, 16} and size {16, 16}. A negative
// max_extent returns false and leaves all outputs untouched.
bool TRecordingCanvas::TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit,
                                    std::vector<Integer>* dx, TSize* size) {
  if (max_extent < 0) return false;
  Integer w = 0;
  Integer n = 0;
  bool fitting = true;
  if (dx != nullptr) dx->assign(s.size(), 0);
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    const Integer cw = CodePointWidth(static_cast<char32_t>(c));
    w += cw;
    if (dx != nullptr)
      for (std::size_t k = start; k < i; ++k) (*dx)[k] = w;
    // A zero-width code point stays with what it follows.
    if (fitting && w <= max_extent)
      n = static_cast<Integer>(i);
    else
      fitting = false;
  }
  if (fit != nullptr) *fit = n;
  if (size != nullptr) *size = TSize{w, Ascent + Descent};
  return true;
}

// The returned reference points into Ops and lasts only until the next append, so callers fill it
// in at once.
TCanvasOp& TRecordingCanvas::Push(TCanvasOpKind kind) {
  TCanvasOp& op = Ops.emplace_back();
  op.kind = kind;
  op.font = Font;
  op.brush = Brush;
  op.pen = Pen;
  op.align = GetTextAlign();
  op.bk_mode = GetBkMode();
  return op;
}

void TRecordingCanvas::ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) {
  if (!Recording) return;
  TCanvasOp& op = Push(TCanvasOpKind::text);
  op.x = x;
  op.y = y;
  op.options = options;
  op.text.assign(s);
  op.width = TextExtent(s).cx;
  const Cardinal align = GetTextAlign();
  // A width of 40 at x 100 gives left 80 when centred, 60 when right-aligned, and 100 otherwise.
  op.left = (align & TA_CENTER) == TA_CENTER ? x - op.width / 2 : (align & TA_RIGHT) != 0 ? x - op.width : x;
  // Without a clip, rect stays default and clipped stays false; with one, the rectangle is kept
  // even when ETO_CLIPPED is absent.
  if (clip != nullptr) {
    op.rect = *clip;
    op.clipped = (options & ETO_CLIPPED) != 0;
  }
}

// Always clipped to r and placed at x whatever the alignment, with the background mode taken from
// the brush instead of the state Push copied.
void TRecordingCanvas::TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) {
  if (!Recording) return;
  TCanvasOp& op = Push(TCanvasOpKind::text);
  op.x = x;
  op.y = y;
  op.left = x;
  op.options = ETO_CLIPPED;
  op.text.assign(s);
  op.width = TextExtent(s).cx;
  op.rect = r;
  op.clipped = true;
  op.bk_mode = Brush.Style == bsClear ? TRANSPARENT : OPAQUE;
}

void TRecordingCanvas::FillRect(const TRect& r) {
  if (Recording) Push(TCanvasOpKind::fill_rect).rect = r;
}
void TRecordingCanvas::Rectangle(const TRect& r) {
  if (Recording) Push(TCanvasOpKind::rectangle).rect = r;
}
void TRecordingCanvas::Ellipse(const TRect& r) {
  if (Recording) Push(TCanvasOpKind::ellipse).rect = r;
}
void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) {
  if (Recording) Push(TCanvasOpKind::polygon).points = points;
}
void TRecordingCanvas::Line(Integer x1, Integer y1, Integer x2, Integer y2) {
  if (Recording) Push(TCanvasOpKind::line).points = {TPoint{x1, y1}, TPoint{x2, y2}};
}
// Only the destination rectangle is logged, not the bitmap's pixels.
void TRecordingCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap) {
  if (Recording) Push(TCanvasOpKind::bitmap).rect = dest;
}

// Copies the text ops out in the order they were logged.
std::vector<TCanvasOp> TRecordingCanvas::TextOps() const {
  std::vector<TCanvasOp> out;
  for (const TCanvasOp& op : Ops)
    if (op.kind == TCanvasOpKind::text) out.push_back(op);
  return out;
}

}  // namespace cv
