/*
 * Keeps the progress bar's state: the range, the value, the derived percentage and the
 * infinite-mode animation. Setters update s_ and redraw, and GaugeSettings copies s_, adding the
 * live value, percentage and font, for DrawGauge to paint. A timer owned by the bar moves
 * InfinitePos back and forth.
 */
#include "progress/my_advprogressbar.h"

#include <algorithm>
#include <cmath>

#include "platform/sysutils.h"

namespace cv {

TCVAdvProgressBar::TCVAdvProgressBar(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(Left(), Top(), 128, 18);
  TCanvasFont font = Font().Data();
  font.Name = "Verdana";
  font.SetSize(10);
  Font().Assign(font);
  // The paint covers the whole control: the background is never erased.
  SetMessageHandler(WM_ERASEBKGND, [](TMessage& m) { m.Result = 1; });
  // The timer starts disabled; UpdateTimer switches it on only when Infinite and Animated are both
  // set.
  timer_ = new TTimer(this);
  timer_->SetEnabled(false);
  timer_->SetInterval(static_cast<Cardinal>(interval_));
  timer_->SetOnTimer([this] { TimerTick(); });
}

TCVAdvProgressBar::~TCVAdvProgressBar() {
  // Stopped before anything of the bar goes.
  delete timer_;
  // Cleared so that TimerRunning reports false from here on.
  timer_ = nullptr;
}

void TCVAdvProgressBar::SetMin(Integer v) {
  min_ = v;
  UpdatePosition();
  Invalidate();
}

void TCVAdvProgressBar::SetMax(Integer v) {
  s_.Max = v;
  UpdatePosition();
  Invalidate();
}

void TCVAdvProgressBar::SetFormat(std::u16string_view f) {
  s_.Format.assign(f);
  Invalidate();
}

void TCVAdvProgressBar::UpdatePosition() {
  const double lo = min_;
  const double hi = s_.Max;
  if (lo == hi) {
    position_ = 0;
    return;
  }
  // Clamped into the range (either end may be the larger), so the share is
  // always 0 .. 1.
  const double v = std::clamp(static_cast<double>(value_), std::min(lo, hi), std::max(lo, hi));
  // With Min 0, Max 200 and value 50 this gives 25. With Min 100, Max 0 and value 25 it gives (25
  // - 100) * 100 / -100 = 75.
  position_ = static_cast<Integer>(Round((v - lo) * 100.0 / (hi - lo)));
}

void TCVAdvProgressBar::SetFloatValue(Single v) {
  if (std::isnan(v) || v == value_) return;
  value_ = v;
  UpdatePosition();
  // Repaint draws at once, unlike the other setters, which only invalidate.
  Repaint();
}

void TCVAdvProgressBar::SetInfinite(bool b) {
  s_.Infinite = b;
  if (b) {
    // Turning infinite mode on restarts the segment at 0, moving up.
    s_.InfinitePos = 0;
    infinite_down_ = false;
  }
  UpdateTimer();
  Invalidate();
}

void TCVAdvProgressBar::SetAnimated(bool b) {
  animated_ = b;
  UpdateTimer();
  Invalidate();
}

void TCVAdvProgressBar::SetInfiniteInterval(Integer ms) {
  interval_ = ms;
  // A negative interval is passed to the timer as 0.
  timer_->SetInterval(ms > 0 ? static_cast<Cardinal>(ms) : 0);
}

bool TCVAdvProgressBar::TimerRunning() const { return timer_ != nullptr && timer_->Running(); }

void TCVAdvProgressBar::UpdateTimer() { timer_->SetEnabled(s_.Infinite && animated_); }

void TCVAdvProgressBar::TimerTick() {
  // The position moves 4 per tick: 0, 4, ..., 96, then 100, where it turns back down; on the way
  // down, 4 goes to 0 and turns up again.
  Integer p = s_.InfinitePos + (infinite_down_ ? -4 : 4);
  if (p > 99) {
    p = 100;
    infinite_down_ = true;
  } else if (p < 1) {
    p = 0;
    infinite_down_ = false;
  }
  s_.InfinitePos = p;
  Repaint();
}

string TCVAdvProgressBar::Version() {
  string v;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!v.empty()) v += u'.';
    v += IntToStr((kVersionNumber >> shift) & 0xFF);
  }
  return v;
}

TCVGaugeSettings TCVAdvProgressBar::GaugeSettings() const {
  TCVGaugeSettings g = s_;
  g.Font = Font().Data();
  g.Value = value_;
  g.FloatPosition = static_cast<Single>(position_);
  g.ParentColor = ParentColor();
  return g;
}

void TCVAdvProgressBar::Paint(TCanvas& canvas) {
  // Nothing is painted while the bar is hidden at run time or has no parent.
  if ((!Visible() && !Designing()) || Parent() == nullptr) return;
  DrawGauge(canvas, GaugeSettings(), TSize{Width(), Height()});
}

}  // namespace cv
