#include "platform/canvas.h"

#include <algorithm>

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

// The largest i < n whose width(i) is within avail, or n when none is.  A
// text's width grows with its length, so the cuts are searched by halves:
// a few measurements instead of one per character.  A guess (when not 0)
// and its neighbour are measured first, since the answer is usually there.
template <class Width>
std::size_t LongestFitting(std::size_t n, Integer avail, Width width, std::size_t guess = 0) {
  std::size_t lo = 0, hi = n;  // the answer is in [lo, hi), or none
  if (n == 0) return n;
  if (guess > 0 && guess < n) {
    if (width(guess) <= avail) {
      lo = guess;
      if (guess + 1 >= n || width(guess + 1) > avail) return guess;
      hi = n;
      lo = guess + 1;
    } else {
      hi = guess;
      if (width(guess - 1) <= avail) return guess - 1;
      hi = guess - 1;
    }
  }
  if (lo == 0 && width(0) > avail) return n;
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (width(mid) <= avail) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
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
      auto shortened = [&](std::size_t k) {
        string t(s.substr(0, cuts[k]));
        t.push_back(kEllipsis);
        t.append(tail);
        return t;
      };
      // Cuts up to the separator; the longest that fits.
      const std::size_t n = static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), sep) - cuts.begin());
      const std::size_t k = LongestFitting(n, avail, [&](std::size_t i) { return TextWidth(shortened(i)); });
      if (k < n) {
        p.text = shortened(k);
        done = true;
      }
    }
    if (!done) {
      auto shortened = [&](std::size_t k) {
        string t(s.substr(0, cuts[k]));
        t.push_back(kEllipsis);
        return t;
      };
      // The longest that fits, or the ellipsis alone.  The guess: the last
      // cut whose prefix, measured in one go, leaves room for the ellipsis.
      std::size_t guess = 0;
      std::vector<Integer> dx;
      Integer fit = 0;
      if (TextExtentEx(s, avail, &fit, &dx, nullptr) && dx.size() == s.size()) {
        const Integer room = avail - TextWidth(std::u16string_view(&kEllipsis, 1));
        while (guess + 1 < cuts.size() && dx[cuts[guess + 1] - 1] <= room) ++guess;
      }
      const std::size_t k =
          LongestFitting(cuts.size(), avail, [&](std::size_t i) { return TextWidth(shortened(i)); }, guess);
      p.text = shortened(k < cuts.size() ? k : 0);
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
