// How the progress bar looks: the gauge's pieces as rectangles and colours,
// the gradient bands that fill them, its caption, and the painting of all of
// it on a canvas.
//
// Geometry of a horizontal bar of client size W x H (a vertical bar is the
// same along the other axis, its fill growing from the bottom):
//   outline      (0, 0, W, H): rounded (corner 6) or square
//   size         W - 2
//   zone k       x from 1 + round(size * a_k / 100) to 1 + round(size * b_k / 100),
//                y from 1 to H - 1, for the zones [0, Level1Perc),
//                [Level1Perc, Level2Perc) and [Level2Perc, 100]
//   fill         y from 2 to H - 2; x from 2 to round(position * size / 100)
//                (smooth and stacked), or 7-pixel blocks 2 pixels apart from
//                x = 2 (blocks)
//   cover        (infinite) the inside (1, 1, W - 1, H - 1) in the background
//                colour, except x from h - 10 to h + 12, h the bouncing place
// Percentages are held to 0 .. 100 and Level1Perc <= Level2Perc, so no zone
// or fill is ever of negative length.  The corners outside a rounded outline
// are not painted at all: what lies below shows through (transparency by
// alpha, never by a key colour).
#pragma once

#include <vector>

#include "platform/canvas.h"
#include "platform/geometry.h"
#include "platform/sysutils.h"
#include "platform/types.h"

namespace cv {

enum TProgressOrientation : Byte { poHorizontal, poVertical };

// A copy of the bar's properties that painting works from.
struct TCVGaugeSettings {
  TColor Level0Color = 0x00FF00;
  TColor Level0ColorTo = 0xE1FFE1;
  TColor Level1Color = 0x00FFFF;
  TColor Level1ColorTo = 0xCAFFFF;
  TColor Level2Color = 0x53A9FF;
  TColor Level2ColorTo = 0xA8D3FF;
  TColor Level3Color = 0x0000FF;
  TColor Level3ColorTo = 0xCACAFF;
  Integer Level1Perc = 70;
  Integer Level2Perc = 90;
  TColor BorderColor = 0x808080;
  TColor Level0BkColor = 0x1FFFFFFF;
  TColor Level1BkColor = 0x1FFFFFFF;
  TColor Level2BkColor = 0x1FFFFFFF;
  Boolean ShowBorder = true;
  Boolean Stacked = false;
  Boolean ShowPercentage = true;
  Boolean ShowPosition = true;
  TCanvasFont Font;
  Boolean CompletionSmooth = false;
  Boolean ShowAsFloat = true;
  Boolean ShowGradient = true;
  Integer Steps = 8;
  Single Value = 0;
  Single FloatPosition = 0;
  Integer Max = 100;
  TColor BackgroundColor = 0xFFFFFF;
  TProgressOrientation Orientation = poHorizontal;
  Boolean Rounded = true;
  Boolean ParentColor = false;
  string Format;
  Boolean Infinite = false;
  Integer InfinitePos = 0;
};

enum class TGaugePieceKind : Byte { zone, fill, cover };

// One painted rectangle of the gauge, in client coordinates.  A fill is
// painted with its colour pair (gradient across the bar's thickness when
// `gradient`); a zone or cover with `color` alone.
struct TGaugePiece {
  TGaugePieceKind kind = TGaugePieceKind::fill;
  TRect rect;
  TColor color = 0;
  TColor color_to = 0;
  bool gradient = false;
  friend bool operator==(const TGaugePiece&, const TGaugePiece&) = default;
};

struct TGaugeLayout {
  TRect outline;
  bool rounded = false;
  TColor outline_brush = 0;
  TColor outline_pen = 0;
  std::vector<TGaugePiece> pieces;  // in painting order, none empty
};

// The level (0 to 3) whose colours fill a bar that is not stacked.
Integer GaugeFillLevel(Single position, Integer level1_perc, Integer level2_perc);

// The pieces of the gauge for a client area of `client` pixels.
TGaugeLayout LayoutGauge(const TCVGaugeSettings& settings, TSize client);

// One band of a gradient: `offset` and `length` along the gradient's
// direction from the start of its rectangle, and its colour.
struct TGradientBand {
  Integer offset = 0;
  Integer length = 0;
  TColor color = 0;
  friend bool operator==(const TGradientBand&, const TGradientBand&) = default;
};

// The bands of a gradient from `c1` to `c2` over `length` pixels in `steps`
// bands (at least 1): band i starts at round(i * length / steps) and is
// trunc(length / steps) + 1 long, cut at the end; its colour moves each
// channel from c1 by round(i * (c2 - c1) / steps).  System colours are
// resolved first.
std::vector<TGradientBand> GradientBands(Integer length, TColor c1, TColor c2, Integer steps);

// The caption: the Format (when set and accepted) with the value and Max;
// else the rounded position and "%" when ShowPercentage; else the value as
// "%n" when ShowAsFloat; else the rounded value with thousands separators.
string GaugeCaption(const TCVGaugeSettings& settings, const TFormatSettings& fs);

// The layout's pieces composed in order into one bitmap that covers `box`,
// the smallest rectangle holding them all (empty when there are none);
// pixels no piece covers are fully transparent.  Colours go through
// `resolver` (system colours), ResolveCanvasColour when it is null.  The
// pixels are those that filling each piece's rectangles in turn would give.
TBitmap ComposeGaugePieces(const TGaugeLayout& layout, const TCVGaugeSettings& settings, TRect& box,
                           TColor (*resolver)(TColor) = nullptr);

// Paints the gauge onto `canvas` in client coordinates (0, 0) to `client`:
// the outline, then the pieces as one bitmap (one drawing call instead of
// one per gradient band and block), then the caption.
void DrawGauge(TCanvas& canvas, const TCVGaugeSettings& settings, TSize client);

// The outline of a rounded rectangle with corner size 6, as a polygon.
std::vector<TPoint> RoundedOutline(const TRect& r);

}  // namespace cv
