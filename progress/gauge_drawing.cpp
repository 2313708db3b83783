/*
 * Lays out and paints a progress gauge. LayoutGauge turns the settings and the client size into a
 * list of rectangular pieces: zone backgrounds, fill segments and, for an infinite bar, the covers
 * that leave only a moving window visible. Each piece is worked out along and across the bar and
 * then mapped to client coordinates, so vertical bars share the horizontal logic.
 * ComposeGaugePieces paints the pieces, with gradients from GradientBands, into one bitmap over
 * their bounding box. DrawGauge draws the outline, then that bitmap, then the caption from
 * GaugeCaption.
 */
#include "progress/gauge_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "progress/progress_format.h"

namespace cv {

namespace {

// The same value as clNone; a zone whose background has this value is not painted.
constexpr TColor kNoColour = 0x1FFFFFFF;

// Round half to even, kept inside the Integer range; NaN gives 0.
Integer RoundInt(double x) {
  // NaN is the only value that is not equal to itself.
  if (!(x == x)) return 0;
  // The clamp comes before the cast so that a huge or infinite value cannot overflow the Integer
  // conversion.
  x = std::clamp(x, -2147483648.0, 2147483647.0);
  return static_cast<Integer>(Round(x));
}

// The bar as seen along its length: `along` from its start (the left end,
// or the bottom of a vertical bar), `across` over its thickness.
struct Frame {
  bool vertical;
  Integer length;
  Integer thickness;
  // Horizontal: a..b is x and t..u is y. Vertical: `along` runs upwards from the bottom, so with
  // length 100, a=2 and b=30 the rows are 70..98, and `across` becomes x.
  TRect Map(Integer a, Integer b, Integer t, Integer u) const {
    if (!vertical) return TRect{a, t, b, u};
    return TRect{t, length - b, u, length - a};
  }
};

void AddPiece(TGaugeLayout& layout, const Frame& f, TGaugePieceKind kind, Integer a, Integer b, Integer t, Integer u,
              TColor color, TColor color_to, bool gradient) {
  // Empty or inverted spans are dropped, so callers can pass ends computed for a tiny bar without
  // checking them.
  if (b <= a || u <= t) return;
  layout.pieces.push_back(TGaugePiece{kind, f.Map(a, b, t, u), color, color_to, gradient});
}

struct ColourPair {
  TColor color;
  TColor color_to;
};

// Any level above 2 takes the level-3 colours.
ColourPair LevelColours(const TCVGaugeSettings& s, Integer level) {
  switch (level) {
    case 0:
      return {s.Level0Color, s.Level0ColorTo};
    case 1:
      return {s.Level1Color, s.Level1ColorTo};
    case 2:
      return {s.Level2Color, s.Level2ColorTo};
    default:
      return {s.Level3Color, s.Level3ColorTo};
  }
}

TColor Rgb(TColor c) { return ResolveCanvasColour(c) & 0xFFFFFF; }

}  // namespace

// With level1 30 and level2 70: position 20 gives 0, 50 gives 1, 80 gives 2 and 100 gives 3. Level
// 3 is reached only by a full bar.
Integer GaugeFillLevel(Single position, Integer level1_perc, Integer level2_perc) {
  if (position < static_cast<Single>(level1_perc)) return 0;
  if (position < static_cast<Single>(level2_perc)) return 1;
  if (position >= 100) return 3;
  return 2;
}

TGaugeLayout LayoutGauge(const TCVGaugeSettings& settings, TSize client) {
  TGaugeLayout layout;
  // A negative client size counts as zero.
  const Integer w = std::max(client.cx, 0);
  const Integer h = std::max(client.cy, 0);
  layout.outline = TRect{0, 0, w, h};
  layout.rounded = settings.Rounded;
  layout.outline_brush = settings.BackgroundColor;
  // Without a border the pen takes the background colour, so the outline blends into the fill.
  layout.outline_pen = settings.ShowBorder ? settings.BorderColor : settings.BackgroundColor;
  const Frame f{settings.Orientation == poVertical, settings.Orientation == poVertical ? h : w,
                settings.Orientation == poVertical ? w : h};
  // A bar with no length or thickness keeps its outline but gets no pieces.
  if (f.length <= 0 || f.thickness <= 0) return layout;

  // An infinite bar is full and all of it in the level-0 colours.
  double position = settings.FloatPosition;
  Integer level1 = settings.Level1Perc;
  Integer level2 = settings.Level2Perc;
  if (settings.Infinite) {
    position = 100;
    // Level bounds of 101 keep GaugeFillLevel(100, 101, 101) at 0, since 100 < 101.
    level1 = 101;
    level2 = 101;
  }
  // A NaN position counts as 0.
  if (!(position == position)) position = 0;
  position = std::clamp(position, 0.0, 100.0);
  // Zone bounds held in order inside 0 .. 100.
  const Integer p1 = std::clamp(level1, 0, 100);
  // p2 is clamped from p1 upward, so the zones always run in order: 0 <= p1 <= p2 <= 100.
  const Integer p2 = std::clamp(level2, p1, 100);

  // The inner span excludes the one-pixel outline at each end. With length 102, size is 100 and
  // at(30) is 30.
  const Integer size = std::max(f.length - 2, 0);
  auto at = [size](double percent) { return RoundInt(size * percent / 100.0); };

  // Zone backgrounds, inside the outline.
  const TColor zone_colours[3] = {settings.Level0BkColor, settings.Level1BkColor, settings.Level2BkColor};
  if (zone_colours[0] != kNoColour || zone_colours[1] != kNoColour || zone_colours[2] != kNoColour) {
    const Integer bounds[4] = {0, at(p1), at(p2), size};
    for (int k = 0; k < 3; ++k) {
      if (zone_colours[k] == kNoColour) continue;
      // Zones start at 1 on both axes so that they sit inside the outline's pixels.
      AddPiece(layout, f, TGaugePieceKind::zone, 1 + bounds[k], 1 + bounds[k + 1], 1, f.thickness - 1, zone_colours[k],
               zone_colours[k], false);
    }
  }

  // Fills are inset two pixels from each side, one pixel clear of the outline.
  const Integer t = 2;
  const Integer u = f.thickness - 2;
  const bool gradient = settings.ShowGradient;
  if (position != 0) {
    if (settings.Stacked) {
      const ColourPair c0 = LevelColours(settings, 0);
      // In a stacked bar each level paints its own part in its own colours. Each later part starts
      // at max(previous end, 2) so that it never begins before the fill start.
      const Integer e0 = at(std::min<double>(position, p1));
      AddPiece(layout, f, TGaugePieceKind::fill, 2, e0, t, u, c0.color, c0.color_to, gradient);
      if (position > p1) {
        const ColourPair c1 = LevelColours(settings, 1);
        const Integer e1 = at(std::min<double>(position, p2));
        AddPiece(layout, f, TGaugePieceKind::fill, std::max(e0, 2), e1, t, u, c1.color, c1.color_to, gradient);
        if (position > p2) {
          const ColourPair c2 = LevelColours(settings, 2);
          // A full bar goes exactly to size, with no rounding left over.
          const Integer e2 = position >= 100 ? size : at(position);
          AddPiece(layout, f, TGaugePieceKind::fill, std::max(e1, 2), e2, t, u, c2.color, c2.color_to, gradient);
        }
      }
    } else {
      const ColourPair c = LevelColours(settings, GaugeFillLevel(static_cast<Single>(position), level1, level2));
      if (settings.CompletionSmooth) {
        AddPiece(layout, f, TGaugePieceKind::fill, 2, at(position), t, u, c.color, c.color_to, gradient);
      } else {
        // A bar made of blocks draws each block 7 pixels long, with a pitch of 9. For n = 40: four
        // full blocks start at 2, 11, 20 and 29, and the remainder of 4 gives a last block from 38
        // to 41. A remainder of 2 or less draws nothing, and when n is under 10 there is a single
        // block of n - 1 pixels.
        const Integer n = at(position);
        if (n < 10) {
          if (n > 1) AddPiece(layout, f, TGaugePieceKind::fill, 2, 2 + n - 1, t, u, c.color, c.color_to, gradient);
        } else {
          Integer start = 2;
          const Integer full = n / 9;
          for (Integer k = 0; k < full; ++k) {
            AddPiece(layout, f, TGaugePieceKind::fill, start, start + 7, t, u, c.color, c.color_to, gradient);
            start += 9;
          }
          if (n % 9 > 2)
            AddPiece(layout, f, TGaugePieceKind::fill, start, start + n % 9 - 1, t, u, c.color, c.color_to, gradient);
        }
      }
    }
  }

  if (settings.Infinite) {
    const Integer place = std::clamp(settings.InfinitePos, 0, 100);
    // The background covers leave a window from hpos - 10 to hpos + 12. With length 102 and
    // InfinitePos 50, hpos is 49 and the covers take 1..39 and 61..101. Because they are added
    // after the fill, they are painted over it.
    const Integer hpos = f.length < 5 ? 0 : RoundInt(place / 100.0 * (size - 2));
    const Integer inner_end = f.length - 1;
    AddPiece(layout, f, TGaugePieceKind::cover, 1, std::min(hpos - 10, inner_end), 1, f.thickness - 1,
             settings.BackgroundColor, settings.BackgroundColor, false);
    AddPiece(layout, f, TGaugePieceKind::cover, std::max(hpos + 12, 1), inner_end, 1, f.thickness - 1,
             settings.BackgroundColor, settings.BackgroundColor, false);
  }
  return layout;
}

std::vector<TGradientBand> GradientBands(Integer length, TColor c1, TColor c2, Integer steps) {
  std::vector<TGradientBand> bands;
  if (length <= 0) return bands;
  // A step count below 1 counts as 1.
  const Integer s = std::max(steps, 1);
  const TColor a = Rgb(c1);
  const TColor b = Rgb(c2);
  auto colour = [&](Int64 i) {
    auto delta = [&](int shift) {
      const double d = static_cast<double>(((b >> shift) & 0xFF) - ((a >> shift) & 0xFF));
      return static_cast<TColor>(Round(static_cast<double>(i) * d / s));
    };
    // Each channel stays between its two end values, so the signed per-channel deltas never carry
    // into the next channel. Band i is at i/s of the way from c1 to c2, so the last band stops
    // short of c2.
    return static_cast<TColor>(a + delta(0) + 256 * delta(8) + 65536 * delta(16));
  };
  auto start = [&](Int64 i) { return static_cast<Integer>(Round(static_cast<double>(i) * length / s)); };
  if (s <= length) {
    // Bands overlap by a pixel and each later band paints over the one before. With length 12 and
    // 4 steps, the bands start at 0, 3, 6 and 9 and are 4, 4, 4 and 3 pixels long.
    const Integer band_length = length / s + 1;
    for (Integer i = 0; i < s; ++i) {
      const Integer off = start(i);
      bands.push_back(TGradientBand{off, std::min(band_length, length - off), colour(i)});
    }
    return bands;
  }
  // More bands than pixels: every band is one pixel long and later bands
  // paint over earlier ones, so each pixel shows the last band that starts
  // on it.  Found by bisection instead of painting every band.
  for (Integer p = 0; p < length; ++p) {
    // start(i) never decreases as i grows, which makes the bisection valid. With length 2 and 5
    // steps the starts are 0, 0, 1, 1 and 2, so pixel 0 shows band 1 and pixel 1 shows band 3.
    Int64 lo = 0, hi = s - 1;  // the largest i with start(i) <= p
    while (lo < hi) {
      const Int64 mid = lo + (hi - lo + 1) / 2;
      if (start(mid) <= p)
        lo = mid;
      else
        hi = mid - 1;
    }
    bands.push_back(TGradientBand{p, 1, colour(lo)});
  }
  return bands;
}

string GaugeCaption(const TCVGaugeSettings& settings, const TFormatSettings& fs) {
  const double value = settings.Value;
  // A Format text that FormatProgressText rejects falls through to the fixed captions below.
  if (!settings.Format.empty()) {
    string text;
    if (FormatProgressText(settings.Format, value, static_cast<double>(settings.Max), fs, text)) return text;
  }
  if (settings.ShowPercentage) return IntToStr(RoundInt(settings.FloatPosition)) + u"%";
  if (settings.ShowAsFloat) return Format(u"%n", {FmtArg(value)}, fs);
  // Infinities, NaN and values past 9e18 in magnitude skip the rounded integer form and go to
  // FloatToStr.
  if (std::isfinite(value) && std::fabs(value) < 9e18)
    return FormatFloat(u"#,##0", static_cast<double>(Round(value)), fs);
  return FloatToStr(value, fs);
}

std::vector<TPoint> RoundedOutline(const TRect& r) {
  // Right and Bottom are exclusive, so the polygon's points are the last pixels inside the
  // rectangle.
  const Integer l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  if (r.Width() < 8 || r.Height() < 8) return {{l, t}, {rr, t}, {rr, b}, {l, b}};
  // Corner size 6: a quarter circle of radius 3 through three points.
  return {{l + 3, t},     {rr - 3, t},     {rr - 1, t + 1}, {rr, t + 3},     {rr, b - 3},     {rr - 1, b - 1},
          {rr - 3, b},     {l + 3, b},      {l + 1, b - 1},  {l, b - 3},      {l, t + 3},      {l + 1, t + 1}};
}

namespace {

std::uint32_t Argb(TColor c, TColor (*resolver)(TColor)) {
  // A TColor is $BBGGRR; the result swaps red and blue into opaque 0xAARRGGBB, so $0000FF becomes
  // 0xFFFF0000. Negative colours are resolved first.
  const TColor rgb = (c < 0 ? (resolver != nullptr ? resolver(c) : ResolveCanvasColour(c)) : c) & 0xFFFFFF;
  return 0xFF000000u | (static_cast<std::uint32_t>(rgb & 0xFF) << 16) | (static_cast<std::uint32_t>(rgb) & 0xFF00u) |
         ((static_cast<std::uint32_t>(rgb) >> 16) & 0xFFu);
}

// Fills r (in client coordinates, already inside the box) in the bitmap.
void FillBox(TBitmap& bmp, const TRect& box, const TRect& r, std::uint32_t argb) {
  // The piece is clipped to the box and moved into bitmap coordinates; the rows are Width pixels
  // apart.
  const Integer l = std::max(r.Left, box.Left) - box.Left, rr = std::min(r.Right, box.Right) - box.Left;
  const Integer t = std::max(r.Top, box.Top) - box.Top, b = std::min(r.Bottom, box.Bottom) - box.Top;
  for (Integer y = t; y < b; ++y) {
    std::uint32_t* row = bmp.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bmp.Width);
    std::fill(row + l, row + rr, argb);
  }
}

}  // namespace

TBitmap ComposeGaugePieces(const TGaugeLayout& layout, const TCVGaugeSettings& settings, TRect& box,
                           TColor (*resolver)(TColor)) {
  TBitmap bmp;
  box = TRect{};
  if (layout.pieces.empty()) return bmp;
  box = layout.pieces.front().rect;
  for (const TGaugePiece& p : layout.pieces) {
    box.Left = std::min(box.Left, p.rect.Left);
    box.Top = std::min(box.Top, p.rect.Top);
    box.Right = std::max(box.Right, p.rect.Right);
    box.Bottom = std::max(box.Bottom, p.rect.Bottom);
  }
  bmp.SetSize(box.Width(), box.Height());
  // Pixels covered by no piece stay 0, which is alpha 0.
  std::fill(bmp.Pixels.begin(), bmp.Pixels.end(), 0u);
  const bool vertical = settings.Orientation == poVertical;
  for (const TGaugePiece& p : layout.pieces) {
    // Pieces are painted in list order, so covers added last overwrite the fill beneath them.
    if (p.kind != TGaugePieceKind::fill || !p.gradient) {
      FillBox(bmp, box, p.rect, Argb(p.color, resolver));
      continue;
    }
    // Across the bar's thickness: the first half from ColorTo to Color,
    // the second from Color to ColorTo, each in Steps bands.
    const Integer thick = vertical ? p.rect.Width() : p.rect.Height();
    // With a thickness of 9, half is 4: rows 0..4 run from ColorTo to Color and rows 4..9 from
    // Color to ColorTo.
    const Integer half = thick / 2;
    const Integer starts[2] = {0, half};
    const Integer lengths[2] = {half, thick - half};
    const TColor from[2] = {p.color_to, p.color};
    const TColor to[2] = {p.color, p.color_to};
    for (int k = 0; k < 2; ++k) {
      for (const TGradientBand& band : GradientBands(lengths[k], from[k], to[k], settings.Steps)) {
        const Integer o = starts[k] + band.offset;
        const TRect r = vertical ? TRect{p.rect.Left + o, p.rect.Top, p.rect.Left + o + band.length, p.rect.Bottom}
                                 : TRect{p.rect.Left, p.rect.Top + o, p.rect.Right, p.rect.Top + o + band.length};
        FillBox(bmp, box, r, Argb(band.color, resolver));
      }
    }
  }
  return bmp;
}

void DrawGauge(TCanvas& canvas, const TCVGaugeSettings& settings, TSize client) {
  const TGaugeLayout layout = LayoutGauge(settings, client);
  // An empty client area draws nothing at all.
  if (layout.outline.Width() <= 0 || layout.outline.Height() <= 0) return;
  const bool vertical = settings.Orientation == poVertical;

  canvas.Brush.Color = layout.outline_brush;
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = layout.outline_pen;
  canvas.Pen.Width = 1;
  // The outline with its brush fill goes first; the composed pieces are drawn over it.
  if (layout.rounded)
    canvas.Polygon(RoundedOutline(layout.outline));
  else
    canvas.Rectangle(layout.outline);

  TRect box;
  const TBitmap pieces = ComposeGaugePieces(layout, settings, box, canvas.ColourResolver);
  if (pieces.Width > 0 && pieces.Height > 0) canvas.DrawBitmap(box, pieces);

  if (!settings.ShowPosition) return;
  const string text = GaugeCaption(settings, DefaultFormatSettings());
  if (text.empty()) return;
  canvas.Font = settings.Font;
  canvas.Brush.Style = bsClear;
  // The background mode and text alignment are saved here and restored after the text is drawn.
  const Integer old_mode = canvas.SetBkMode(TRANSPARENT);
  const Cardinal old_align = canvas.SetTextAlign(TA_LEFT);
  const TSize ext = canvas.TextExtent(text);
  if (!vertical) {
    canvas.TextOut((client.cx - ext.cx) / 2, (client.cy - ext.cy) / 2, text);
  } else {
    // Turned a quarter anticlockwise: the text runs upwards from its origin.
    canvas.Font.Orientation = 900;
    // For a vertical bar the extent's cx is the text's length up the bar, so the origin is its
    // lower end. In a 20x200 client with a 60x14 extent, the text starts at (3, 130) and rises to
    // y 70.
    canvas.TextOut((client.cx - ext.cy) / 2, (client.cy + ext.cx) / 2, text);
  }
  canvas.SetTextAlign(old_align);
  canvas.SetBkMode(old_mode);
  canvas.Brush.Style = bsSolid;
}

}  // namespace cv
