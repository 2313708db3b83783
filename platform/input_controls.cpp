/*
 * Paints and drives the input controls through shared helpers in the anonymous namespace.
 * PaintMark draws box or circle marks, PaintCaption draws one clipped line of text,
 * PaintGroupFrame and GroupItemRect lay out group rows of kItemHeight, and PaintField with
 * PaintEditButton draws edit fields. Each constructor sets a default size and installs message
 * handlers that change state through the setters, which call Invalidate. Typed characters go
 * through KeyChar, and backspace removes a whole surrogate pair through WithoutLastCodePoint.
 */
#include "platform/input_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/sysutils.h"

namespace cv {

namespace {

constexpr TColor kFrameColour = 0x808080;
constexpr TColor kGreyText = 0x808080;
constexpr Integer kMarkSize = 13;
constexpr Integer kItemHeight = 20;

// A box or circle of kMarkSize at the left of r, vertically centred, with its
// mark when `on`.
void PaintMark(TCanvas& canvas, const TRect& r, bool round, bool on, bool enabled) {
  // Centres the mark in the row: for a row 20 high, (20 - 13) / 2 = 3, so the box starts at r.Top
  // + 3. The max with 0 keeps a row shorter than 13 from moving the box above r.Top.
  const Integer top = r.Top + std::max(0, (r.Height() - kMarkSize) / 2);
  const TRect box{r.Left + 1, top, r.Left + 1 + kMarkSize, top + kMarkSize};
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = enabled ? clWindow : clBtnFace;
  canvas.Pen.Color = kFrameColour;
  if (round) {
    canvas.Ellipse(box);
  } else {
    canvas.Rectangle(box);
  }
  if (!on) return;
  // The pen takes the fill colour so the inner mark has no outline of another colour; disabled
  // marks are grey.
  canvas.Brush.Color = enabled ? 0 : kGreyText;
  canvas.Pen.Color = canvas.Brush.Color;
  // Inset by 3 on each side, so a 13-pixel box gets a 7-pixel mark.
  const TRect inner{box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3};
  if (round) {
    canvas.Ellipse(inner);
  } else {
    canvas.FillRect(inner);
  }
}

void PaintCaption(TCanvas& canvas, const TControl& c, const TRect& r, std::u16string_view text) {
  canvas.Font = c.Font().Data();
  if (!c.Enabled()) canvas.Font.Color = kGreyText;
  // A clear brush keeps the text from painting a background over the frame or the field; the brush
  // is set back to solid afterwards.
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  canvas.Brush.Style = bsSolid;
}

// The box and caption of a group; returns the area of its items.
TRect PaintGroupFrame(TCanvas& canvas, const TControl& c) {
  const TRect r = c.ClientRect();
  canvas.Brush.Color = c.EffectiveColor();
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = kFrameColour;
  // The frame starts 7 pixels down, so the caption band from r.Top to r.Top + 15 sits across its
  // top edge.
  canvas.Rectangle(TRect{r.Left, r.Top + 7, r.Right, r.Bottom});
  if (!c.Text().empty()) PaintCaption(canvas, c, TRect{r.Left + 8, r.Top, r.Right - 8, r.Top + 15}, c.Text());
  // The item area starts 18 pixels down, the same offset GroupItemRect uses for row 0.
  return TRect{r.Left + 8, r.Top + 18, r.Right - 8, r.Bottom - 4};
}

TRect GroupItemRect(const TControl& c, Integer index) {
  const TRect r = c.ClientRect();
  // Row index 2 starts at r.Top + 18 + 40 = r.Top + 58. The index is not checked, so indices past
  // the items give rows further down.
  const Integer top = r.Top + 18 + index * kItemHeight;
  return TRect{r.Left + 8, top, r.Right - 8, top + kItemHeight};
}

// The sunken field of an edit, filled with the window colour.
void PaintField(TCanvas& canvas, const TControl& c) {
  const TRect r = c.ClientRect();
  // A disabled field is filled with clBtnFace instead of the control's colour.
  canvas.Brush.Color = c.Enabled() ? c.EffectiveColor() : clBtnFace;
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = kFrameColour;
  canvas.Rectangle(r);
}

// A button at the right end of an edit showing `glyph`; returns the text
// area left of it.
TRect PaintEditButton(TCanvas& canvas, const TControl& c, std::u16string_view glyph) {
  const TRect r = c.ClientRect();
  // The button is a square with side min(height, width): a 121 x 22 spin edit gets a 22 x 22
  // button from x 99 to 121.
  const Integer b = std::min(r.Height(), r.Width());
  const TRect button{r.Right - b, r.Top, r.Right, r.Bottom};
  canvas.Brush.Color = clBtnFace;
  canvas.Pen.Color = kFrameColour;
  canvas.Rectangle(button);
  canvas.Font = c.Font().Data();
  canvas.Brush.Style = bsClear;
  canvas.DrawText(glyph, button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
  // For the 121 x 22 case this returns {3, 1, 98, 21}: 3 pixels in on the left, 1 pixel off each
  // edge and 1 pixel short of the button.
  return TRect{r.Left + 3, r.Top + 1, button.Left - 1, r.Bottom - 1};
}

string WithoutLastCodePoint(string t) {
  if (t.empty()) return t;
  std::size_t cut = t.size() - 1;
  // A low surrogate preceded by a high surrogate is removed together with it: "a" followed by the
  // pair D83D DE00 has size 3, so cut becomes 1 and only "a" remains. A lone surrogate is removed
  // alone.
  if (cut > 0 && t[cut] >= 0xDC00 && t[cut] <= 0xDFFF && t[cut - 1] >= 0xD800 && t[cut - 1] <= 0xDBFF) --cut;
  t.resize(cut);
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 97, 17);
  // A click toggles only an enabled box, but DefaultHandler still runs in either case.
  auto toggle = [this](TMessage& m) {
    if (Enabled()) SetChecked(!checked_);
    DefaultHandler(m);
  };
  SetMessageHandler(WM_LBUTTONUP, toggle);
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) {
    // Only an enabled control reacts to space, which toggles the box and fires OnClick directly.
    // This handler never calls DefaultHandler, so other keys get no further handling.
    if (m.WParam == VK_SPACE && Enabled()) {
      SetChecked(!checked_);
      if (OnClick) OnClick(*this, 0, 0);
    }
  });
}

void TCustomCheckBox::SetChecked(bool value) {
  // An unchanged value returns early, so no repaint is made.
  if (value == checked_) return;
  checked_ = value;
  Invalidate();
}

void TCustomCheckBox::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  PaintMark(canvas, r, false, checked_, Enabled());
  // The caption starts 5 pixels right of the mark, at r.Left + 18.
  PaintCaption(canvas, *this, TRect{r.Left + kMarkSize + 5, r.Top, r.Right, r.Bottom}, Text());
}

// ---------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 113, 17);
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) {
    // A click only checks, so clicking a checked button again leaves it checked.
    if (Enabled()) SetChecked(true);
    DefaultHandler(m);
  });
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) {
    if (m.WParam == VK_SPACE && Enabled()) {
      SetChecked(true);
      if (OnClick) OnClick(*this, 0, 0);
    }
  });
}

void TRadioButton::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  if (value && Parent() != nullptr) {
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
      if (other != nullptr && other != this) other->SetChecked(false);
    }
  }
  Invalidate();
}

void TRadioButton::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  PaintMark(canvas, r, true, checked_, Enabled());
  PaintCaption(canvas, *this, TRect{r.Left + kMarkSize + 5, r.Top, r.Right, r.Bottom}, Text());
}

// ---------------------------------------------------------------------------
// TRadioGroup

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 185, 105);
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) {
    if (Enabled()) {
      const TPoint p = LParamToPoint(m.LParam);
      // Each row rectangle is tested against the click, so a click outside every row changes
      // nothing.
      for (Integer i = 0; i < items_.Count(); ++i)
        if (ItemRect(i).Contains(p.X, p.Y)) SetItemIndex(i);
    }
    DefaultHandler(m);
  });
}

Integer TRadioGroup::ItemIndex() const {
  // The index is checked again on read because the items can shrink after the choice: with 3 items
  // and index 2, deleting one item makes this return -1.
  return item_index_ >= 0 && item_index_ < items_.Count() ? item_index_ : -1;
}

void TRadioGroup::SetItemIndex(Integer index) {
  // SetItemIndex(5) with 3 items stores -1, and the control repaints even when the index did not
  // change.
  item_index_ = index >= 0 && index < items_.Count() ? index : -1;
  Invalidate();
}

TRect TRadioGroup::ItemRect(Integer index) const { return GroupItemRect(*this, index); }

void TRadioGroup::Paint(TCanvas& canvas) {
  PaintGroupFrame(canvas, *this);
  // The chosen index is read once; -1 matches no row, so every mark is drawn empty.
  const Integer chosen = ItemIndex();
  for (Integer i = 0; i < items_.Count(); ++i) {
    const TRect r = ItemRect(i);
    PaintMark(canvas, r, true, i == chosen, Enabled());
    PaintCaption(canvas, *this, TRect{r.Left + kMarkSize + 5, r.Top, r.Right, r.Bottom}, items_[i]);
  }
}

// ---------------------------------------------------------------------------
// TCheckGroup

TCheckGroup::TCheckGroup(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 185, 105);
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) {
    if (Enabled()) {
      const TPoint p = LParamToPoint(m.LParam);
      for (Integer i = 0; i < items_.Count(); ++i)
        if (ItemRect(i).Contains(p.X, p.Y)) SetChecked(i, !Checked(i));
    }
    DefaultHandler(m);
  });
}

bool TCheckGroup::Checked(Integer index) const {
  if (index < 0 || index >= items_.Count()) return false;
  const auto i = static_cast<std::size_t>(index);
  // checked_ grows only in SetChecked, so positions past its size read false, and items added
  // later start unchecked.
  return i < checked_.size() && checked_[i];
}

void TCheckGroup::SetChecked(Integer index, bool value) {
  if (index < 0 || index >= items_.Count()) return;
  // Resizes to the current item count: it grows with false, or shrinks and drops marks past the
  // last item.
  checked_.resize(static_cast<std::size_t>(items_.Count()), false);
  checked_[static_cast<std::size_t>(index)] = value;
  Invalidate();
}

TRect TCheckGroup::ItemRect(Integer index) const { return GroupItemRect(*this, index); }

void TCheckGroup::Paint(TCanvas& canvas) {
  PaintGroupFrame(canvas, *this);
  for (Integer i = 0; i < items_.Count(); ++i) {
    const TRect r = ItemRect(i);
    PaintMark(canvas, r, false, Checked(i), Enabled());
    PaintCaption(canvas, *this, TRect{r.Left + kMarkSize + 5, r.Top, r.Right, r.Bottom}, items_[i]);
  }
}

// ---------------------------------------------------------------------------
// TSpinEdit

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 121, 22);
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) {
    // A disabled spin edit ignores every key; keys other than up and down do nothing.
    if (!Enabled()) return;
    if (m.WParam == VK_UP) Step(increment_);
    if (m.WParam == VK_DOWN) Step(-increment_);
  });
}

void TSpinEdit::SetValue(Integer v) {
  // Limits become whole numbers inside the range (ceil of min, floor of max): with limits 0.5 and
  // 10.7, a value of 12 becomes 10 and -3 becomes 1. Equal or inverted limits, such as the default
  // 0 and 0, leave the value unclamped.
  if (max_ > min_) v = static_cast<Integer>(std::clamp<double>(v, std::ceil(min_), std::floor(max_)));
  value_ = v;
  Invalidate();
}

void TSpinEdit::SetFloatValue(double v) {
  // NaN and infinities are rejected, so float_value_ stays finite.
  if (!std::isfinite(v)) return;
  if (max_ > min_) v = std::clamp(v, min_, max_);
  float_value_ = v;
  Invalidate();
}

void TSpinEdit::SetLimits(double min_value, double max_value) {
  // A limit that is not finite rejects the whole call. Otherwise both values are set again through
  // their setters, so they are clamped to the new limits.
  if (!std::isfinite(min_value) || !std::isfinite(max_value)) return;
  min_ = min_value;
  max_ = max_value;
  SetValue(value_);
  SetFloatValue(float_value_);
}

void TSpinEdit::Step(double by) {
  if (spin_type_ == sptFloat) {
    SetFloatValue(float_value_ + by);
  } else {
    // The increment is rounded, and the sum is clamped to the 32-bit range before the cast:
    // 2147483647 stepped by +1 stays 2147483647, and an increment of 0.4 rounds to no movement.
    const double v = std::clamp(value_ + std::round(by), -2147483648.0, 2147483647.0);
    SetValue(static_cast<Integer>(v));
  }
  // OnChange fires after every step, even one the limits held in place.
  if (OnChange) OnChange(*this);
}

void TSpinEdit::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  const TRect text_area = PaintEditButton(canvas, *this, u"\u2195");
  PaintCaption(canvas, *this, text_area, spin_type_ == sptFloat ? FloatToStr(float_value_) : IntToStr(value_));
}

// ---------------------------------------------------------------------------
// TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 186, 21);
  // floor drops any fraction of a day that cv::Date returns.
  date_ = std::floor(cv::Date());
}

void TDateTimePicker::SetDate(TDateTime value) {
  // Day 1 of year 1 and the last day of 9999, as days from 30 December 1899.
  constexpr TDateTime kFirst = -693593;
  constexpr TDateTime kLast = 2958465;
  // The range is half-open: 2958465.7 is accepted and becomes 2958465, and 2958466 is rejected.
  // SetDate fires no OnChange.
  if (!std::isfinite(value) || value < kFirst || value >= kLast + 1) return;
  // trunc rounds toward zero, so -1.5 becomes -1, unlike the floor used in the constructor.
  date_ = std::trunc(value);
  Invalidate();
}

void TDateTimePicker::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  const TRect text_area = PaintEditButton(canvas, *this, u"\u25BE");
  PaintCaption(canvas, *this, text_area, DateToStr(date_));
}

// ---------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 121, 21);
  SetMessageHandler(WM_CHAR, [this](TMessage& m) {
    // The low 16 bits of WParam are taken as one UTF-16 unit. A disabled or read-only edit ignores
    // typing.
    if (Enabled() && !read_only_) KeyChar(static_cast<char16_t>(m.WParam & 0xFFFF));
  });
}

string TCustomEdit::ShownText() const {
  if (password_char_ == 0) return Text();
  // One character shown for each code point.
  std::size_t n = 0;
  for (char16_t c : Text())
    if (c < 0xDC00 || c > 0xDFFF) ++n;
  return string(n, password_char_);
}

void TCustomEdit::KeyChar(char16_t ch) {
  if (ch == u'\b') {
    // Backspace on an empty text returns before OnChange.
    if (Text().empty()) return;
    SetText(WithoutLastCodePoint(Text()));
  } else if (ch >= 0x20 && ch != 0x7F) {
    SetText(Text() + ch);
  } else {
    return;
  }
  if (OnChange) OnChange(*this);
}

void TCustomEdit::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  const TRect r = ClientRect();
  PaintCaption(canvas, *this, TRect{r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1}, ShownText());
}

// ---------------------------------------------------------------------------
// TCustomMemo

void TCustomMemo::KeyChar(char16_t ch) {
  if (ch == u'\r') {
    // Return always appends a new empty line; there is no caret, so typing goes to the last line.
    lines_.Add(string());
  } else if (ch == u'\b') {
    if (lines_.Count() == 0) return;
    const Integer last = lines_.Count() - 1;
    // Backspace on an empty last line deletes that line: {"ab", ""} becomes {"ab"}, and the next
    // backspace shortens "ab".
    if (lines_[last].empty()) {
      lines_.Delete(last);
    } else {
      lines_.SetString(last, WithoutLastCodePoint(lines_[last]));
    }
  } else if (ch >= 0x20 && ch != 0x7F) {
    // The first character typed into an empty memo creates its first line.
    if (lines_.Count() == 0) lines_.Add(string());
    lines_.SetString(lines_.Count() - 1, lines_[lines_.Count() - 1] + ch);
  } else {
    return;
  }
  Invalidate();
  if (OnChange) OnChange(*this);
}

void TCustomMemo::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  const TRect r = ClientRect();
  canvas.Font = Font().Data();
  // The line height is measured on "Wg" and is at least 1, so y always advances.
  const Integer line_height = std::max(1, canvas.TextHeight(u"Wg"));
  Integer y = r.Top + 2;
  // Painting stops at the first line starting at or below r.Bottom; a line that reaches the bottom
  // is cut off at r.Bottom - 1.
  for (Integer i = 0; i < lines_.Count() && y < r.Bottom; ++i, y += line_height)
    PaintCaption(canvas, *this, TRect{r.Left + 3, y, r.Right - 3, std::min(r.Bottom - 1, y + line_height)},
                 lines_[i]);
}

// ---------------------------------------------------------------------------
// File-name and folder-name edits

TFileNameEdit::TFileNameEdit(TComponent* owner) : TCustomEdit(owner) {}

void TFileNameEdit::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  // The text goes into the area left of the button that PaintEditButton returns.
  PaintCaption(canvas, *this, PaintEditButton(canvas, *this, u"\u2026"), ShownText());
}

TFolderNameEdit::TFolderNameEdit(TComponent* owner) : TCustomEdit(owner) {}

void TFolderNameEdit::Paint(TCanvas& canvas) {
  PaintField(canvas, *this);
  PaintCaption(canvas, *this, PaintEditButton(canvas, *this, u"\u2026"), ShownText());
}

// ---------------------------------------------------------------------------
// TCustomFrame

TCustomFrame::TCustomFrame(TComponent* owner) : TWinControl(owner) { SetBounds(Left(), Top(), 320, 240); }

}  // namespace cv
