#include "platform/canvas.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "platform/process.h"

namespace cv {

TColor ResolveCanvasColour(TColor c) { return c < 0 ? GetSysColor(c & 0xFF) : c; }

namespace {

constexpr char16_t kEllipsis = u'\u2026';

// Code-unit offsets where a text may be cut: after whole code points, never
// before a combining mark or a joiner (so a base keeps its marks).
std::vector<std::size_t> CutPoints(std::u16string_view s) {
  std::vector<std::size_t> cuts;
  cuts.push_back(0);
  std::size_t i = 0;
  while (i < s.size()) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    if (i < s.size()) {
      std::size_t j = i;
      UChar32 next;
      U16_NEXT(s.data(), j, s.size(), next);
      const int8_t cat = u_charType(next);
      if (cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK || cat == U_COMBINING_SPACING_MARK ||
          next == 0x200D || c == 0x200D)
        continue;
    }
    cuts.push_back(i);
  }
  return cuts;
}

bool IsPath(std::u16string_view s) {
  return s.find(u":\\") != std::u16string_view::npos || s.find(u"\\\\") != std::u16string_view::npos ||
         s.find(u'/') != std::u16string_view::npos;
}

}  // namespace

TCanvas::DrawTextPlacement TCanvas::PlaceDrawText(std::u16string_view s, const TRect& r, Cardinal format) {
  DrawTextPlacement p;
  p.text.assign(s);
  const Integer avail = r.Width();
  Integer w = TextWidth(p.text);
  if (w > avail && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0) {
    const std::vector<std::size_t> cuts = CutPoints(s);
    bool done = false;
    if ((format & DT_PATH_ELLIPSIS) != 0 && IsPath(s)) {
      // Keep the last component whole; take characters off the end of what
      // goes before it.
      const std::size_t sep = s.find_last_of(u"\\/");
      const std::u16string_view tail = s.substr(sep);
      for (std::size_t k = cuts.size(); k-- > 0;) {
        if (cuts[k] > sep) continue;
        string t(s.substr(0, cuts[k]));
        t.push_back(kEllipsis);
        t.append(tail);
        if (TextWidth(t) <= avail) {
          p.text = std::move(t);
          done = true;
          break;
        }
      }
    }
    if (!done) {
      string best(1, kEllipsis);
      for (std::size_t k = cuts.size(); k-- > 0;) {
        string t(s.substr(0, cuts[k]));
        t.push_back(kEllipsis);
        if (TextWidth(t) <= avail || k == 0) {
          best = std::move(t);
          break;
        }
      }
      p.text = std::move(best);
    }
    w = TextWidth(p.text);
  }
  if ((format & DT_CENTER) != 0)
    p.x = r.Left + (avail - w) / 2;
  else if ((format & DT_RIGHT) != 0)
    p.x = r.Right - w;
  else
    p.x = r.Left;
  const Integer h = TextMetrics().Height();
  p.y = (format & DT_VCENTER) != 0 ? r.Top + (r.Height() - h) / 2 : r.Top;
  return p;
}

Integer TCanvas::DrawText(std::u16string_view s, const TRect& r, Cardinal format) {
  if (s.empty()) return 0;
  const DrawTextPlacement p = PlaceDrawText(s, r, format);
  const Cardinal old_align = SetTextAlign(TA_LEFT);
  const Integer old_mode = SetBkMode(Brush.Style == bsClear ? TRANSPARENT : GetBkMode());
  ExtTextOut(p.x, p.y, ETO_CLIPPED | ((format & DT_RTLREADING) != 0 ? ETO_RTLREADING : 0), &r, p.text);
  SetBkMode(old_mode);
  SetTextAlign(old_align);
  return TextMetrics().Height();
}

bool GetTextExtentW(TCanvas* canvas, const WideChar* text, Integer count, TSize& size) {
  size = TSize{};
  if (canvas == nullptr || text == nullptr || count <= 0) return false;
  size = canvas->TextExtent(std::u16string_view(text, static_cast<std::size_t>(count)));
  return true;
}

namespace {
bool CanvasTextExtentExPoint(TCanvas* canvas, const WideChar* text, Integer count, Integer max_extent, Integer* fit,
                             Integer* dx, TSize* size) {
  if (canvas == nullptr || count < 0 || (text == nullptr && count > 0)) return false;
  std::vector<Integer> widths;
  TSize sz;
  Integer n = 0;
  if (!canvas->TextExtentEx(std::u16string_view(text, static_cast<std::size_t>(count)), max_extent, &n,
                            dx != nullptr ? &widths : nullptr, &sz))
    return false;
  if (fit != nullptr) *fit = n;
  if (dx != nullptr)
    for (std::size_t i = 0; i < widths.size() && i < static_cast<std::size_t>(count); ++i) dx[i] = widths[i];
  if (size != nullptr) *size = sz;
  return true;
}
}  // namespace

TGetTextExtentExPointW MyGetTextExtentExPointW = &CanvasTextExtentExPoint;

}  // namespace cv
