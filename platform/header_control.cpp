/*
 * Implements the header's sections, their collection, and the control's painting and mouse
 * handling. Each section holds its header and its own index, and each setter that changes how it
 * looks calls the header's Changed, which repaints. Left sums the widths before a section, and
 * SectionAtPos walks the same sum. A left press either starts an edge drag (dragging_) or marks a
 * section as pressed (pressed_). Mouse moves resize the dragged section, and the release fires a
 * click only over the section that was pressed.
 */
#include "platform/header_control.h"

#include <algorithm>
#include <utility>

namespace cv {

namespace {

// How near a section's right edge a press starts a drag.
constexpr Integer kEdgeGrip = 3;

}  // namespace

// ---------------------------------------------------------------------------
// THeaderSection

void THeaderSection::SetText(std::u16string_view text) {
  if (text_ == text) return;
  text_ = string(text);
  header_->Changed();
}

void THeaderSection::SetWidth(Integer width) {
  // The order of clamping matters: a negative width becomes 0, then MinWidth raises it, then a
  // nonzero MaxWidth caps it, but never below MinWidth. With MinWidth 20, MaxWidth 10 and width
  // 50, the result is 20.
  Integer w = std::max<Integer>(0, width);
  w = std::max(w, min_width_);
  if (max_width_ > 0) w = std::min(w, std::max(max_width_, min_width_));
  if (w == width_) return;
  width_ = w;
  header_->Changed();
}

Integer THeaderSection::Left() const {
  Int64 left = 0;
  const THeaderSections& all = header_->Sections();
  // The sum is kept in Int64 so many wide sections cannot overflow, and the result is capped at
  // 0x3FFFFFFF before narrowing.
  for (Integer i = 0; i < index_ && i < all.Count(); ++i) left += all[i].Width();
  return static_cast<Integer>(std::min<Int64>(left, 0x3FFFFFFF));
}

void THeaderSection::SetAlignment(TAlignment a) {
  alignment_ = a;
  header_->Changed();
}

void THeaderSection::SetStyle(THeaderSectionStyle s) {
  style_ = s;
  header_->Changed();
}

// ---------------------------------------------------------------------------
// THeaderSections

THeaderSection* THeaderSections::Items(Integer index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

THeaderSection& THeaderSections::Add() {
  // The index given is Count() before the push, so it equals the section's position.
  items_.push_back(std::unique_ptr<THeaderSection>(new THeaderSection(header_, Count())));
  header_->Changed();
  return *items_.back();
}

void THeaderSections::Delete(Integer index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  // The later sections shift down one place, so they are renumbered; Left relies on index_. The
  // press and drag indexes may now point elsewhere, so both are dropped.
  for (Integer i = 0; i < Count(); ++i) items_[static_cast<std::size_t>(i)]->index_ = i;
  header_->pressed_ = -1;
  header_->dragging_ = -1;
  header_->Changed();
}

void THeaderSections::Clear() {
  items_.clear();
  header_->pressed_ = -1;
  header_->dragging_ = -1;
  header_->Changed();
}

// ---------------------------------------------------------------------------
// THeaderControl

THeaderControl::THeaderControl(TComponent* owner) : TWinControl(owner), sections_(this) {
  SetBounds(Left(), Top(), 200, 17);
  SetMessageHandler(WM_LBUTTONDOWN, [this](TMessage& m) { MouseDown(LParamToPoint(m.LParam)); });
  SetMessageHandler(WM_MOUSEMOVE, [this](TMessage& m) { MouseMove(LParamToPoint(m.LParam)); });
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) { MouseUp(LParamToPoint(m.LParam)); });
}

THeaderControl::~THeaderControl() = default;

Integer THeaderControl::SectionAtPos(Integer x) const {
  // Each section owns the half-open range [left, right), so a zero-width section is never hit.
  // With widths 50 and 30, x = 49 gives 0, x = 50 gives 1 and x = 80 gives -1.
  if (x < 0) return -1;
  Int64 left = 0;
  for (Integer i = 0; i < sections_.Count(); ++i) {
    const Int64 right = left + sections_[i].Width();
    if (x < right) return i;
    left = right;
  }
  return -1;
}

TRect THeaderControl::SectionRect(Integer index) const {
  const THeaderSection* s = sections_.Items(index);
  if (s == nullptr) return TRect{0, 0, 0, 0};
  const Integer left = s->Left();
  return TRect{left, 0, left + s->Width(), Height()};
}

void THeaderControl::Paint(TCanvas& canvas) {
  // The previous canvas is restored at the end, so Canvas() is valid inside OnDrawSection and a
  // nested paint leaves it as it found it.
  TCanvas* saved = std::exchange(paint_canvas_, &canvas);
  Integer right = 0;
  for (Integer i = 0; i < sections_.Count(); ++i) {
    THeaderSection& s = sections_[i];
    const TRect r = SectionRect(i);
    right = r.Right;
    // Here right has already passed Width, so the trailing fill below is skipped.
    if (r.Left >= Width()) break;
    canvas.Font = Font().Data();
    const bool pressed = i == pressed_;
    if (s.Style() == hsOwnerDraw && OnDrawSection) {
      OnDrawSection(*this, s, r, pressed);
    } else {
      DrawSectionDefault(canvas, s, r, pressed);
    }
  }
  // This fills the strip right of the last section with the background colour.
  if (right < Width()) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = EffectiveColor();
    canvas.FillRect(TRect{right, 0, Width(), Height()});
  }
  paint_canvas_ = saved;
}

void THeaderControl::DrawSectionDefault(TCanvas& canvas, THeaderSection& section, const TRect& rect,
                                        bool pressed) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = EffectiveColor();
  canvas.FillRect(rect);
  // A raised edge: light above and left, dark below and right.
  canvas.Pen.Width = 1;
  canvas.Pen.Color = pressed ? 0x808080 : 0xFFFFFF;
  canvas.Line(rect.Left, rect.Top, rect.Right - 1, rect.Top);
  canvas.Line(rect.Left, rect.Top, rect.Left, rect.Bottom - 1);
  canvas.Pen.Color = pressed ? 0xFFFFFF : 0x808080;
  canvas.Line(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom - 1);
  canvas.Line(rect.Right - 1, rect.Top, rect.Right - 1, rect.Bottom);
  Cardinal format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (section.Alignment() == taCenter) format |= DT_CENTER;
  if (section.Alignment() == taRightJustify) format |= DT_RIGHT;
  canvas.Font = Font().Data();
  // The transparent text background keeps the face fill behind the text. The old mode is restored
  // afterwards.
  const Integer old_bk = canvas.SetBkMode(TRANSPARENT);
  // The text is inset 4 pixels on each side; for a section narrower than 8 pixels the box becomes
  // empty rather than inverted.
  const TRect inner{rect.Left + 4, rect.Top, std::max(rect.Left + 4, rect.Right - 4), rect.Bottom};
  canvas.DrawText(section.Text(), inner, format);
  canvas.SetBkMode(old_bk);
}

void THeaderControl::SectionClick(Integer index) {
  THeaderSection* s = sections_.Items(index);
  if (s != nullptr && OnSectionClick) OnSectionClick(*this, *s);
}

void THeaderControl::SectionResized(Integer index, Integer width) {
  THeaderSection* s = sections_.Items(index);
  if (s == nullptr) return;
  s->SetWidth(width);
  if (OnSectionResize) OnSectionResize(*this, *s);
}

void THeaderControl::Resize() {
  if (OnResize) OnResize(*this);
}

void THeaderControl::MouseDown(TPoint p) {
  pressed_ = -1;
  dragging_ = -1;
  if (!Enabled()) return;
  // An edge first: a press near a section's right edge drags it.
  for (Integer i = 0; i < sections_.Count(); ++i) {
    const Integer right = sections_[i].Right();
    if (p.X >= right - kEdgeGrip && p.X <= right + kEdgeGrip) {
      dragging_ = i;
      // The offset keeps the grab point's distance from the edge, so the edge does not jump.
      drag_offset_ = right - p.X;
      return;
    }
  }
  pressed_ = SectionAtPos(p.X);
  if (pressed_ >= 0) Invalidate();
}

void THeaderControl::MouseMove(TPoint p) {
  if (dragging_ < 0 || dragging_ >= sections_.Count()) return;
  // The new width is p.X + offset - Left. If Left is 50 and the right edge is 100, a press at 98
  // gives offset 2; a move to 120 gives width 72.
  SectionResized(dragging_, p.X + drag_offset_ - sections_[dragging_].Left());
}

void THeaderControl::MouseUp(TPoint p) {
  // Releasing after a drag only ends it; no click is fired.
  if (dragging_ >= 0) {
    dragging_ = -1;
    return;
  }
  const Integer pressed = std::exchange(pressed_, -1);
  if (pressed < 0) return;
  Invalidate();
  // A click needs the control still enabled and the release inside the header, on the pressed
  // section. OnClick fires before OnSectionClick.
  if (Enabled() && SectionAtPos(p.X) == pressed && p.Y >= 0 && p.Y < Height()) {
    if (OnClick) OnClick(*this, p.X, p.Y);
    SectionClick(pressed);
  }
}

}  // namespace cv
