/*
 * Converts colours between RGB and a 0..240 HLS scale, sorts colour lists by those values, and
 * builds the text shown for a colour row. A listbox and a combo-style box both draw their rows
 * straight from the colour list in use, kept by TColourListInUse as either the shared
 * MyColourArray or the control's own copy; their item lists hold only placeholders and are
 * resynced to that list's length. The combo can own a caption label, created on the first caption,
 * that it places beside itself and keeps in step when its font, enabled state, visibility, bounds
 * or parent change.
 */
#include "controls/colour_listboxes_and_combos.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

#include "painting/style_colour_tables.h"
#include "painting/tms_colour_roles.h"
#include "platform/canvas_recording.h"
#include "platform/control_host.h"

namespace cv {

namespace {

// The window system's HLS scale.
constexpr Integer kHLSMax = 240;
constexpr Integer kRGBMax = 255;
// The hue given to greys (cmax equal to cmin): 160.
constexpr Integer kUndefinedHue = kHLSMax * 2 / 3;

// The three accessors read red from the low byte, green from the next and blue from the third.
Integer RedOf(TColor c) { return c & 0xFF; }
Integer GreenOf(TColor c) { return (c >> 8) & 0xFF; }
Integer BlueOf(TColor c) { return (c >> 16) & 0xFF; }
TColor RGBColour(Integer r, Integer g, Integer b) {
  auto clamp = [](Integer v) { return std::clamp<Integer>(v, 0, kRGBMax); };
  // Each channel is clamped to 0..255 first, so rounding overshoot can't spill into the
  // neighbouring byte.
  return static_cast<TColor>(clamp(r) | (clamp(g) << 8) | (clamp(b) << 16));
}

// The hue is wrapped once into 0..240, then read piecewise: a rising ramp below 40, flat at n2
// below 120, falling below 160, n1 after; adding 20 rounds the division by 40. With n1 0, n2 240
// and hue 20: (240 * 20 + 20) / 40 = 120.
Integer HueToRGB(Integer n1, Integer n2, Integer hue) {
  if (hue < 0) hue += kHLSMax;
  if (hue > kHLSMax) hue -= kHLSMax;
  if (hue < kHLSMax / 6) return n1 + (((n2 - n1) * hue + kHLSMax / 12) / (kHLSMax / 6));
  if (hue < kHLSMax / 2) return n2;
  if (hue < kHLSMax * 2 / 3) return n1 + (((n2 - n1) * (kHLSMax * 2 / 3 - hue) + kHLSMax / 12) / (kHLSMax / 6));
  return n1;
}


}  // namespace

// ---------------------------------------------------------------------------
// Colour arithmetic

void ColorRGBToHLS(TColor rgb, Word& hue, Word& luminance, Word& saturation) {
  // The colour is resolved through ResolveCanvasColour before its bytes are read.
  const TColor c = ResolveCanvasColour(rgb);
  const Integer r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  const Integer cmax = std::max({r, g, b});
  const Integer cmin = std::min({r, g, b});
  // Rounded to the 0..240 scale: white gives (510 * 240 + 255) / 510 = 240, pure red (255 * 240 +
  // 255) / 510 = 120.
  const Integer l = ((cmax + cmin) * kHLSMax + kRGBMax) / (2 * kRGBMax);
  Integer h = kUndefinedHue;
  Integer s = 0;
  // A grey skips this and keeps hue 160 and saturation 0.
  if (cmax != cmin) {
    const Integer sum = cmax + cmin;
    const Integer diff = cmax - cmin;
    if (l <= kHLSMax / 2)
      s = (diff * kHLSMax + sum / 2) / sum;
    else
      s = (diff * kHLSMax + (2 * kRGBMax - sum) / 2) / (2 * kRGBMax - sum);
    // Distances of each channel from the maximum, scaled to 40 and rounded; pure red gives rd 0,
    // gd 40, bd 40, so h = 0.
    const Integer rd = ((cmax - r) * (kHLSMax / 6) + diff / 2) / diff;
    const Integer gd = ((cmax - g) * (kHLSMax / 6) + diff / 2) / diff;
    const Integer bd = ((cmax - b) * (kHLSMax / 6) + diff / 2) / diff;
    if (r == cmax)
      h = bd - gd;
    else if (g == cmax)
      h = kHLSMax / 3 + rd - bd;
    else
      h = 2 * kHLSMax / 3 + gd - rd;
    // Wrapped into 0..240: red 255, green 0, blue 128 gives gd 40, bd 20, h -20, stored as 220.
    if (h < 0) h += kHLSMax;
    if (h > kHLSMax) h -= kHLSMax;
  }
  hue = static_cast<Word>(h);
  luminance = static_cast<Word>(l);
  saturation = static_cast<Word>(s);
}

TColor ColorHLSToRGB(Word hue, Word luminance, Word saturation) {
  // Inputs above 240 are clamped to 240.
  const Integer h = std::min<Integer>(hue, kHLSMax);
  const Integer l = std::min<Integer>(luminance, kHLSMax);
  const Integer s = std::min<Integer>(saturation, kHLSMax);
  if (s == 0) {
    // Grey: luminance 120 gives (120 * 255 + 120) / 240 = 128 for all three channels.
    const Integer v = (l * kRGBMax + kHLSMax / 2) / kHLSMax;
    return RGBColour(v, v, v);
  }
  // For hue 0, luminance 120, saturation 240: m2 = 240, m1 = 0; red reads hue 80 (240, scaled to
  // 255), green hue 0 (0), blue hue -80 wrapped to 160 (0), giving pure red back.
  const Integer m2 = l <= kHLSMax / 2 ? (l * (kHLSMax + s) + kHLSMax / 2) / kHLSMax
                                      : l + s - (l * s + kHLSMax / 2) / kHLSMax;
  const Integer m1 = 2 * l - m2;
  const Integer r = (HueToRGB(m1, m2, h + kHLSMax / 3) * kRGBMax + kHLSMax / 2) / kHLSMax;
  const Integer g = (HueToRGB(m1, m2, h) * kRGBMax + kHLSMax / 2) / kHLSMax;
  const Integer b = (HueToRGB(m1, m2, h - kHLSMax / 3) * kRGBMax + kHLSMax / 2) / kHLSMax;
  return RGBColour(r, g, b);
}

// clNone is returned unchanged; any other colour gets luminance raised by the amount.
TColor GetHighLightColor(TColor colour, Integer luminance) {
  if (colour == clNone) return colour;
  Word h = 0, l = 0, s = 0;
  ColorRGBToHLS(colour, h, l, s);
  Integer nl = l + luminance;
  // Past the top of the scale the colour is darkened by the same amount instead: luminance 230
  // plus 19 would be 249, so 211 is used.
  if (nl > kHLSMax) nl = l - luminance;
  return ColorHLSToRGB(h, static_cast<Word>(std::clamp<Integer>(nl, 0, kHLSMax)), s);
}

// Sorts the inclusive range l..r, clamped to the list; an empty range or a single entry is left
// alone.
void SortColorArray(TIdentMapEntries& colours, Integer l, Integer r, TColorArraySortType sort_type, bool reverse) {
  const Integer n = static_cast<Integer>(colours.size());
  l = std::max<Integer>(l, 0);
  r = std::min<Integer>(r, n - 1);
  if (l >= r) return;
  struct Keyed {
    Integer k1, k2, k3;
    TIdentMapEntry e;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(r - l + 1));
  for (Integer i = l; i <= r; ++i) {
    const TIdentMapEntry& e = colours[static_cast<std::size_t>(i)];
    const TColor c = ResolveCanvasColour(e.Value);
    Word h = 0, lum = 0, sat = 0;
    ColorRGBToHLS(c, h, lum, sat);
    Keyed k{0, 0, 0, e};
    // For single-key sorts k2 and k3 stay 0, so only k1 orders; stCombo orders by hue, then
    // luminance, then saturation.
    switch (sort_type) {
      case stHue: k.k1 = h; break;
      case stSaturation: k.k1 = sat; break;
      case stLuminance: k.k1 = lum; break;
      case stRed: k.k1 = RedOf(c); break;
      case stGreen: k.k1 = GreenOf(c); break;
      case stBlue: k.k1 = BlueOf(c); break;
      case stCombo:
        k.k1 = h;
        k.k2 = lum;
        k.k3 = sat;
        break;
    }
    keyed.push_back(std::move(k));
  }
  // Stable, so entries with equal keys keep their order in either direction.
  std::stable_sort(keyed.begin(), keyed.end(), [reverse](const Keyed& a, const Keyed& b) {
    const auto ka = std::tie(a.k1, a.k2, a.k3);
    const auto kb = std::tie(b.k1, b.k2, b.k3);
    return reverse ? kb < ka : ka < kb;
  });
  // The sorted entries are written back into the same slots l..r.
  for (Integer i = l; i <= r; ++i) colours[static_cast<std::size_t>(i)] = std::move(keyed[static_cast<std::size_t>(i - l)].e);
}

// Pieces are joined by single spaces in the order index, hex, name; with no flags set the text is
// empty.
string ColourRowText(Integer index, const TIdentMapEntry& entry, TShowHexOrDescription show) {
  string text;
  auto add = [&text](const string& piece) {
    if (!text.empty()) text += u' ';
    text += piece;
  };
  char buf[32];
  if ((show & ShowBit(ts_index)) != 0) {
    // One-based and zero-padded to at least three digits: index 4 gives "005".
    std::snprintf(buf, sizeof buf, "%.3d", index + 1);
    add(string(buf, buf + std::char_traits<char>::length(buf)));
  }
  if ((show & ShowBit(ts_hex)) != 0) {
    // Eight lowercase hex digits of the stored value: 0xFF gives "000000ff".
    std::snprintf(buf, sizeof buf, "%.8x", static_cast<unsigned>(entry.Value));
    add(string(buf, buf + std::char_traits<char>::length(buf)));
  }
  if ((show & ShowBit(ts_description)) != 0) add(entry.Name);
  return text;
}

namespace {

// First entry whose value matches exactly, or -1, which leaves the control with no selection.
Integer IndexOfColour(const TIdentMapEntries& list, TColor colour) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Value == colour) return static_cast<Integer>(i);
  return -1;
}

TColor ColourAt(const TIdentMapEntries& list, Integer index) {
  // Out-of-range indexes give colour 0 here and an empty name below.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return 0;
  return list[static_cast<std::size_t>(index)].Value;
}

string NameAt(const TIdentMapEntries& list, Integer index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return string();
  return list[static_cast<std::size_t>(index)].Name;
}

}  // namespace

// ---------------------------------------------------------------------------
// TColourListInUse

bool TColourListInUse::SetUseSharedArray(bool b) {
  // Reports whether anything changed, so callers refresh only then; switching off copies the
  // shared list into the own array as it stands, switching on leaves the own array untouched.
  if (b == fUsesSharedArray) return false;
  fUsesSharedArray = b;
  if (!b) fOwnArray = MyColourArray;
  return true;
}

void TColourListInUse::Sort(TColorArraySortType method) {
  // Sorts the whole list in use.
  TIdentMapEntries& list = fUsesSharedArray ? MyColourArray : fOwnArray;
  SortColorArray(list, 0, static_cast<Integer>(list.size()) - 1, method);
}

// ---------------------------------------------------------------------------
// TColourSharingListbox

TColourSharingListbox::TColourSharingListbox(TComponent* owner) : TCustomListBox(owner) {
  // Default size 80 x 70.
  TControl::SetBounds(Left(), Top(), 80, 70);
  SetStyle(lbOwnerDrawFixed);
  SetColor(fBackgroundColour);
}

TColourSharingListbox::~TColourSharingListbox() = default;

void TColourSharingListbox::CreateWnd() {
  // The style is set again after the base creation, the parent's font taken, and the rows synced
  // to the list.
  TCustomListBox::CreateWnd();
  SetStyle(lbOwnerDrawFixed);
  if (Parent() != nullptr) SetFont(Parent()->Font());
  SyncCount();
}

void TColourSharingListbox::SyncCount() {
  // One row per entry of the list in use; rows that stay keep their flags.
  const Integer wanted = static_cast<Integer>(ColoursInUse().size());
  // Nothing to do when the counts match, so no update bracket is opened.
  if (Count() == wanted) return;
  Items().BeginUpdate();
  while (Count() > wanted) DeleteItem(Count() - 1);
  while (Count() < wanted) AddItem(string());
  Items().EndUpdate();
}

void TColourSharingListbox::Refresh() {
  SyncCount();
  Invalidate();
}

void TColourSharingListbox::SetUseSharedArray(bool b) {
  if (colours_.SetUseSharedArray(b)) Refresh();
}

// An out-of-range index gives 0.
TColor TColourSharingListbox::GetAColour(Integer index) const { return ColourAt(ColoursInUse(), index); }

void TColourSharingListbox::SetASelected(TColor colour) {
  // Synced first so the found index is in range of the rows.
  SyncCount();
  SetItemIndex(IndexOfColour(ColoursInUse(), colour));
}

string TColourSharingListbox::SelectedColourName() const { return NameAt(ColoursInUse(), ItemIndex()); }

void TColourSharingListbox::SortTheColours(TColorArraySortType method) {
  colours_.Sort(method);
  Refresh();
}

// Judged only from MyColourArray: false when it is empty, true when there is no web list to
// compare with, else true when its first entry differs from the web list's first in value or name.
bool TColourSharingListbox::Sorted() const {
  if (MyColourArray.empty()) return false;
  const TIdentMapEntries& web = WebNamedColours();
  if (web.empty()) return true;
  return !(MyColourArray.front().Value == web.front().Value && MyColourArray.front().Name == web.front().Name);
}

void TColourSharingListbox::SetComponentStyle(int style) {
  fTextColour = GetABaseTMSTextColour(style);
  fBackgroundColour = GetABaseTMSBackgroundColour(style);
  fSelectedText = GetABaseTMSHighlightedTextColour(style);
  fSelectedBackgound = GetABaseTMSHighlightBackgroundColour(style);
  // The control's own colour follows the style's background, so area outside the rows matches.
  SetColor(fBackgroundColour);
  Invalidate();
}

void TColourSharingListbox::SetTextColour(TColor c) {
  fTextColour = c;
  Invalidate();
}

void TColourSharingListbox::SetBackgroundColour(TColor c) {
  fBackgroundColour = c;
  // Kept in step with the control's colour for the same reason as in SetComponentStyle.
  SetColor(c);
  Invalidate();
}

void TColourSharingListbox::SetSelectedTextColour(TColor c) {
  fSelectedText = c;
  Invalidate();
}

void TColourSharingListbox::SetSelectedBackgroundColour(TColor c) {
  fSelectedBackgound = c;
  Invalidate();
}

void TColourSharingListbox::SetShowText(TShowHexOrDescription show) {
  // An unchanged setting repaints nothing.
  if (show == fShowText) return;
  fShowText = show;
  Refresh();
}

void TColourSharingListbox::CorrectForScreenResolucao(Single aFontScale) {
  const Integer ppi = ScreenPixelsPerInch();
  // Recomputed only when the scale or the screen's pixels per inch changed; the row height becomes
  // 16 scaled by both.
  if (aFontScale == fCurrentFontScale && ppi == fCurrentScreenResolution) return;
  fCurrentFontScale = aFontScale;
  fCurrentScreenResolution = ppi;
  SetItemHeight(ScreenScaled(16, aFontScale));
  Invalidate();
}

void TColourSharingListbox::Paint(TCanvas& canvas) {
  // Rows are resynced on every paint, so a list changed elsewhere is still drawn with the right
  // number of rows.
  SyncCount();
  TCustomListBox::Paint(canvas);
}

void TColourSharingListbox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  // A user handler draws only when one is set and the style is not lbStandard; otherwise the
  // colour row is drawn here.
  if (OnDrawItem && Style() != lbStandard) {
    TCustomListBox::DrawItem(index, rect, state);
    return;
  }
  DrawColourItem(index, rect, state);
}

// A row: filled with the background (the selection colours when selected or
// focused); with m the width of "M", the default colour's marker, a circle
// m wide at the left in a lighter shade of the selection background; the
// swatch from m on, inset by 1, as wide as "99999999" but at most a quarter
// of the client width; and the row's text m past the swatch, one pixel
// below the top, drawn transparently.
void TColourSharingListbox::DrawColourItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& c = Canvas();
  const bool selected = (state & (odSelected | odFocused)) != 0;
  c.Brush.Style = bsSolid;
  c.Brush.Color = selected ? fSelectedBackgound : fBackgroundColour;
  c.FillRect(rect);
  c.Font.Color = selected ? fSelectedText : fTextColour;
  const TIdentMapEntries& list = ColoursInUse();
  // Rows past the end of the list are left filled with the background only.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  const TIdentMapEntry& entry = list[static_cast<std::size_t>(index)];
  const Integer m = c.TextWidth(u"M");
  if (entry.Value == fDefaultColour) {
    const Integer top = rect.Top + (rect.Height() - m) / 2;
    // A shade 19 steps lighter than the selection background, used for both fill and outline.
    const TColor shade = GetHighLightColor(fSelectedBackgound, 19);
    c.Brush.Color = shade;
    c.Pen.Color = shade;
    c.Ellipse(TRect{rect.Left, top, rect.Left + m, top + m});
  }
  const Integer swatch_width = std::min(c.TextWidth(u"99999999"), ClientRect().Width() / 4);
  const TRect swatch{rect.Left + m, rect.Top + 1, rect.Left + m + swatch_width, rect.Bottom - 1};
  c.Brush.Color = entry.Value;
  c.FillRect(swatch);
  // The old background mode and a solid brush are restored so later drawing on this canvas is
  // unaffected.
  const Integer old_mode = c.SetBkMode(TRANSPARENT);
  c.Brush.Style = bsClear;
  c.TextOut(swatch.Right + m, rect.Top + 1, ColourRowText(index, entry, fShowText));
  c.Brush.Style = bsSolid;
  c.SetBkMode(old_mode);
}

// ---------------------------------------------------------------------------
// TCustomColorBox

TCustomColorBox::TCustomColorBox(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  TControl::SetBounds(Left(), Top(), 145, 22);
  // Key-down messages reach KeyDown with WParam as the key code.
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) { KeyDown(static_cast<Cardinal>(m.WParam)); });
}

TCustomColorBox::~TCustomColorBox() = default;

void TCustomColorBox::CreateWnd() {
  TWinControl::CreateWnd();
  // The list is filled when the window is created.
  PopulateList();
}

Integer TCustomColorBox::ItemIndex() const {
  // A stored index that no longer fits the items, after the list shrank, reads as -1.
  return item_index_ >= 0 && item_index_ < items_.Count() ? item_index_ : -1;
}

void TCustomColorBox::SetItemIndex(Integer index) {
  item_index_ = index >= 0 && index < items_.Count() ? index : -1;
  Invalidate();
}

void TCustomColorBox::SetItemHeight(Integer h) {
  // At least 1.
  item_height_ = std::max<Integer>(h, 1);
  Invalidate();
}

void TCustomColorBox::PopulateList() {
  const Integer keep = item_index_;
  items_.BeginUpdate();
  items_.Clear();
  // Without OnGetColors the list stays empty; afterwards the old selection is kept only if still
  // in range.
  if (OnGetColors) OnGetColors(*this, items_);
  items_.EndUpdate();
  item_index_ = keep >= 0 && keep < items_.Count() ? keep : -1;
  Invalidate();
}

void TCustomColorBox::UserSelect(Integer index) {
  // Ignored when disabled; OnChange fires after every accepted call, even one that selects the
  // same index.
  if (!Enabled()) return;
  SetItemIndex(index);
  if (OnChange) OnChange(*this);
}

void TCustomColorBox::KeyDown(Cardinal key) {
  const Integer count = items_.Count();
  const Integer current = ItemIndex();
  Integer next = current;
  // With 5 items and no selection (-1): Down gives 0, Up stays -1, Home 0, End 4. With no items
  // End gives -1, equal to current, so nothing fires; other keys are ignored.
  switch (key) {
    case VK_DOWN: next = current + 1 < count ? current + 1 : current; break;
    case VK_UP: next = current > 0 ? current - 1 : current; break;
    case VK_HOME: next = count > 0 ? 0 : -1; break;
    case VK_END: next = count - 1; break;
    default: return;
  }
  if (next != current) UserSelect(next);
}

TCanvas& TCustomColorBox::Canvas() {
  // While Paint runs this is the target canvas; otherwise the measuring canvas if one was set,
  // else a non-recording canvas created once and owned by the box, so measuring works before any
  // paint.
  if (paint_canvas_ != nullptr) return *paint_canvas_;
  if (measure_canvas_ != nullptr) return *measure_canvas_;
  if (!own_measure_canvas_) {
    auto rec = std::make_unique<TRecordingCanvas>();
    rec->Recording = false;
    own_measure_canvas_ = std::move(rec);
  }
  return *own_measure_canvas_;
}

void TCustomColorBox::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = EffectiveColor();
  canvas.Pen.Color = 0x808080;
  canvas.Rectangle(r);
  // The drop button is a square of the smaller client side at the right edge.
  const Integer b = std::min(r.Height(), r.Width());
  const TRect button{r.Right - b, r.Top, r.Right, r.Bottom};
  const Integer index = ItemIndex();
  // The selected row is drawn only when there is one and more than 4 pixels remain left of the
  // button.
  if (index >= 0 && button.Left - 2 > r.Left + 2) {
    const TCanvasFont old_font = canvas.Font;
    canvas.Font = Font().Data();
    canvas.Brush.Color = EffectiveColor();
    if (!Enabled()) canvas.Font.Color = 0x808080;
    // DrawItem draws through Canvas(), so the target is swapped in for the call and the previous
    // pointer and font restored after.
    TCanvas* const was = std::exchange(paint_canvas_, &canvas);
    DrawItem(index, TRect{r.Left + 2, r.Top + 2, button.Left - 1, r.Bottom - 2}, 0);
    paint_canvas_ = was;
    canvas.Font = old_font;
  }
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBtnFace;
  canvas.Pen.Color = 0x808080;
  canvas.Rectangle(button);
  const Integer cx = (button.Left + button.Right) / 2;
  const Integer cy = (button.Top + button.Bottom) / 2;
  canvas.Brush.Color = Enabled() ? 0 : 0x808080;
  canvas.Pen.Color = canvas.Brush.Color;
  // A small downward arrow, 6 pixels wide and 3 high, centred in the button.
  canvas.Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
}

void TCustomColorBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& c = Canvas();
  // Filled with whatever brush the caller left on the canvas.
  c.FillRect(rect);
  if (index < 0 || index >= items_.Count()) return;
  const Integer old_mode = c.SetBkMode(TRANSPARENT);
  c.DrawText(items_.Strings(index), rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  c.SetBkMode(old_mode);
}

// ---------------------------------------------------------------------------
// TComboCaptionLabel

TComboCaptionLabel::TComboCaptionLabel(TComponent* owner, TCustomColorBox& box) : TGraphicControl(owner), box_(box) {
  // The label takes its parent's colour.
  SetParentColor(true);
}

void TComboCaptionLabel::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TComboCaptionLabel::AdjustSize() {
  // Measured on the box's canvas with the label's font, which is then put back; the label is sized
  // to exactly its text.
  TCanvas& c = box_.Canvas();
  const TCanvasFont old = c.Font;
  c.Font = Font().Data();
  const TSize size = c.TextExtent(Text());
  c.Font = old;
  TControl::SetBounds(Left(), Top(), size.cx, size.cy);
}

void TComboCaptionLabel::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  // A transparent label paints only its text over what is beneath it.
  if (!transparent_) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = EffectiveColor();
    canvas.FillRect(r);
  }
  canvas.Font = Font().Data();
  if (!Enabled()) canvas.Font.Color = 0x808080;
  const Integer old_mode = canvas.SetBkMode(TRANSPARENT);
  canvas.TextOut(0, 0, Text());
  canvas.SetBkMode(old_mode);
}

// ---------------------------------------------------------------------------
// TColourSharingCombo

TColourSharingCombo::TColourSharingCombo(TComponent* owner) : TCustomColorBox(owner) {
  OnGetColors = [this](TCustomColorBox&, TStringList& items) { FillColours(items); };
  // The label font starts as a copy of the combo's font; each later change to it reaches the label
  // through LabelFontChanged.
  FLabelFont.Assign(Font());
  FLabelFont.OnChange = [this] { LabelFontChanged(); };
  // Installs a handler that first runs the handler it replaced, or DefaultHandler when there was
  // none, then the extra step; the replaced handler is kept in a shared pointer because it is
  // returned only after the new lambda is built.
  auto chain = [this](Cardinal msg, std::function<void()> extra) {
    auto previous = std::make_shared<TMessageHandler>();
    *previous = SetMessageHandler(msg, [this, previous, extra](TMessage& m) {
      if (*previous)
        (*previous)(m);
      else
        DefaultHandler(m);
      extra();
    });
  };
  chain(CM_FONTCHANGED, [this] {
    // Only while the label follows the combo's font.
    if (FParentFnt) {
      FLabelFont.Assign(Font());
      // Assign notifies only on a difference; the label may lag otherwise.
      if (FLabel != nullptr && !(FLabel->Font().Data() == FLabelFont.Data())) LabelFontChanged();
    }
  });
  chain(CM_ENABLEDCHANGED, [this] { UpdateLabelEnabled(); });
  chain(CM_VISIBLECHANGED, [this] {
    if (FLabel != nullptr) FLabel->SetVisible(Visible());
  });
}

TColourSharingCombo::~TColourSharingCombo() {
  // OnChange is unhooked and FLabel cleared and detached from free notification before the label
  // is deleted, so deleting it calls nothing back into this combo.
  FLabelFont.OnChange = nullptr;
  if (FLabel != nullptr) {
    TComboCaptionLabel* label = std::exchange(FLabel, nullptr);
    label->RemoveFreeNotification(this);
    delete label;
  }
}

void TColourSharingCombo::CreateWnd() {
  // The parent's font is taken before the base CreateWnd fills the list.
  if (Parent() != nullptr) SetFont(Parent()->Font());
  TCustomColorBox::CreateWnd();
}

void TColourSharingCombo::FillColours(TStringList& items) {
  // One placeholder per entry of the list in use: the rows are drawn from
  // the list itself.
  for (std::size_t i = 0; i < ColoursInUse().size(); ++i) items.Add(string());
}

void TColourSharingCombo::EnsureItems() {
  // Repopulated only when the item count no longer matches the list in use.
  if (static_cast<std::size_t>(Items().Count()) != ColoursInUse().size()) PopulateList();
}

void TColourSharingCombo::Refresh() {
  PopulateList();
  Invalidate();
}

void TColourSharingCombo::SetUseSharedArray(bool b) {
  if (colours_.SetUseSharedArray(b)) Refresh();
}

TColor TColourSharingCombo::GetAColour(Integer index) const { return ColourAt(ColoursInUse(), index); }

void TColourSharingCombo::SetASelected(TColor colour) {
  EnsureItems();
  SetItemIndex(IndexOfColour(ColoursInUse(), colour));
}

string TColourSharingCombo::SelectedColourName() const { return NameAt(ColoursInUse(), ItemIndex()); }

void TColourSharingCombo::SortTheColours(TColorArraySortType method) {
  colours_.Sort(method);
  Refresh();
}

// A row: filled with the current brush; a square swatch as high as the row
// at its left, inset by 1, in the entry's colour, framed in black when any
// of its red, green or blue exceeds 192 (a light colour), else in white on a
// selected row and in its own colour otherwise; the name vertically centred
// 5 pixels past the swatch.
void TColourSharingCombo::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& c = Canvas();
  c.Brush.Style = bsSolid;
  c.FillRect(rect);
  const TIdentMapEntries& list = ColoursInUse();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  const TColor colour = list[static_cast<std::size_t>(index)].Value;
  // Kept because the swatch changes the brush; the name is then drawn with a clear brush over the
  // row fill.
  const TColor brush = c.Brush.Color;
  const TRect swatch{rect.Left + 1, rect.Top + 1, rect.Left + rect.Height() - 1, rect.Bottom - 1};
  const TColor rgb = ResolveCanvasColour(colour);
  // Red 200, green 50, blue 50 counts as light and gets a black frame; red 100, green 100, blue
  // 100 does not.
  const bool light = RedOf(rgb) > 192 || GreenOf(rgb) > 192 || BlueOf(rgb) > 192;
  c.Pen.Color = light ? 0x000000 : ((state & odSelected) != 0 ? 0xFFFFFF : colour);
  c.Brush.Color = colour;
  c.Rectangle(swatch);
  c.Brush.Color = brush;
  const Integer old_mode = c.SetBkMode(TRANSPARENT);
  c.Brush.Style = bsClear;
  c.DrawText(list[static_cast<std::size_t>(index)].Name, TRect{swatch.Right + 5, rect.Top, rect.Right, rect.Bottom},
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  c.Brush.Style = bsSolid;
  c.SetBkMode(old_mode);
}

// --- the caption label

string TColourSharingCombo::LabelCaption() const { return FLabel != nullptr ? FLabel->Text() : string(); }

void TColourSharingCombo::SetLabelCaption(std::u16string_view text) {
  // Created on the first caption with no owner, so only this combo deletes it; FreeNotification
  // lets Notification clear FLabel if it is destroyed elsewhere.
  if (FLabel == nullptr) {
    FLabel = new TComboCaptionLabel(nullptr, *this);
    FLabel->FreeNotification(this);
    FLabel->SetFocusControl(this);
    FLabel->SetFont(FLabelFont);
    FLabel->SetTransparent(FLabelTransparent);
    FLabel->SetVisible(Visible());
    if (Parent() != nullptr) FLabel->SetParent(Parent());
    UpdateLabelEnabled();
  }
  // Text, then size, then place: the position is worked out from the label's width and height.
  FLabel->SetText(text);
  FLabel->AdjustSize();
  UpdateLabelPosition();
}

void TColourSharingCombo::SetLabelMargin(Integer margin) {
  FLabelMargin = margin;
  UpdateLabelPosition();
}

void TColourSharingCombo::SetLabelPosition(TLabelPosition position) {
  FLabelPosition = position;
  UpdateLabelPosition();
}

void TColourSharingCombo::SetLabelTransparent(bool value) {
  FLabelTransparent = value;
  if (FLabel != nullptr) FLabel->SetTransparent(value);
  UpdateLabelPosition();
}

void TColourSharingCombo::SetLabelAlwaysEnabled(bool value) {
  // True forces the label enabled; false recomputes it from the combo's own enabled state.
  FlabelAlwaysEnabled = value;
  if (value && FLabel != nullptr) FLabel->SetEnabled(true);
  if (!value) UpdateLabelEnabled();
}

void TColourSharingCombo::SetLabelFont(const TFont& font) {
  // The label stops following the combo's font; Assign reaches the label through OnChange.
  FParentFnt = false;
  FLabelFont.Assign(font);
}

void TColourSharingCombo::SetParentFont(bool value) {
  FParentFnt = value;
  // Turning it on copies the combo's current font into the label font at once.
  if (value) FLabelFont.Assign(Font());
}

void TColourSharingCombo::LabelFontChanged() {
  if (FLabel == nullptr) return;
  FLabel->SetFont(FLabelFont);
  FLabel->AdjustSize();
  UpdateLabelPosition();
}

void TColourSharingCombo::UpdateLabelEnabled() {
  if (FLabel != nullptr) FLabel->SetEnabled(Enabled() || FlabelAlwaysEnabled);
}

void TColourSharingCombo::Loaded() { UpdateLabelEnabled(); }

// Label places, with the combo at (L, T) sized W x H, the label w x h and
// the margin M:
//   lpLeftTop, lpLeftCenter, lpLeftBottom      x = L - w - M, and y = T,
//                                              T + (H - h) div 2, T + H - h;
//   lpLeftTopLeft, lpLeftCenterLeft,
//   lpLeftBottomLeft                           x = L, the same three y;
//   lpTopLeft, lpBottomLeft                    x = L, y = T - h - M or T + H + M;
//   lpTopCenter, lpBottomCenter                x = L + (W - w) div 2, the same y.
void TColourSharingCombo::UpdateLabelPosition() {
  if (FLabel == nullptr) return;
  const Integer L = Left(), T = Top(), W = Width(), H = Height();
  const Integer w = FLabel->Width(), h = FLabel->Height(), M = FLabelMargin;
  Integer x = L, y = T;
  // With the combo at (100, 50) sized 145 x 22, a 40 x 16 label and margin 3, lpLeftCenter puts it
  // at (57, 53) and lpBottomCenter at (152, 75).
  switch (FLabelPosition) {
    case lpLeftTop: x = L - w - M; y = T; break;
    case lpLeftCenter: x = L - w - M; y = T + (H - h) / 2; break;
    case lpLeftBottom: x = L - w - M; y = T + H - h; break;
    case lpLeftTopLeft: x = L; y = T; break;
    case lpLeftCenterLeft: x = L; y = T + (H - h) / 2; break;
    case lpLeftBottomLeft: x = L; y = T + H - h; break;
    case lpTopLeft: x = L; y = T - h - M; break;
    case lpBottomLeft: x = L; y = T + H + M; break;
    case lpTopCenter: x = L + (W - w) / 2; y = T - h - M; break;
    case lpBottomCenter: x = L + (W - w) / 2; y = T + H + M; break;
  }
  FLabel->SetBounds(x, y, w, h);
}

void TColourSharingCombo::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  if (FLabel != nullptr) {
    // With a left label under top, bottom or client alignment the combo is moved right and
    // narrowed by label width plus margin: width 145, label 40, margin 3 gives left + 43 and width
    // 102. A top label moves it down by the label's height alone, without the margin.
    const Integer room_x = FLabel->Width() + FLabelMargin;
    switch (FLabelPosition) {
      case lpLeftTop:
      case lpLeftCenter:
      case lpLeftBottom:
        if (align_ == alTop || align_ == alBottom || align_ == alClient) {
          left += room_x;
          width -= room_x;
        }
        break;
      case lpTopLeft:
      case lpTopCenter:
        if (align_ == alTop || align_ == alLeft || align_ == alRight || align_ == alClient) top += FLabel->Height();
        break;
      default:
        break;
    }
  }
  TControl::SetBounds(left, top, width, height);
  // The label is repositioned after every bounds change.
  UpdateLabelPosition();
}

void TColourSharingCombo::SetParent(TWinControl* parent) {
  TCustomColorBox::SetParent(parent);
  // The label follows the combo to its new parent, except while the combo is being destroyed.
  if (FLabel != nullptr && !Destroying()) {
    FLabel->SetParent(parent);
    UpdateLabelPosition();
  }
}

void TColourSharingCombo::Notification(TComponent* component, TOperation operation) {
  TCustomColorBox::Notification(component, operation);
  // A label destroyed elsewhere is forgotten so it is never touched again.
  if (operation == TOperation::opRemove && component == FLabel) FLabel = nullptr;
}

// ---------------------------------------------------------------------------

void RegisterColourListboxesAndCombos() {
  // Both controls are registered on the "Samples" page with factories that create them under the
  // given owner.
  RegisterComponents(u"Samples", u"TColourSharingListbox",
                     [](TComponent* owner) -> TComponent* { return new TColourSharingListbox(owner); });
  RegisterComponents(u"Samples", u"TColourSharingCombo",
                     [](TComponent* owner) -> TComponent* { return new TColourSharingCombo(owner); });
}

}  // namespace cv
