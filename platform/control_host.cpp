/*
 * Implements the host side of the control model: a virtual timer service whose clock moves only
 * through Advance, the current host with a built-in headless fallback, DPI scaling helpers, a
 * headless host that counts paint requests and paints a shown root onto a caller's canvas, and an
 * offset canvas that moves drawing by a fixed offset. The headless host builds an offset canvas
 * for each single-control repaint, and TControl::PaintTo builds one for each child it paints.
 * Every offset canvas copies its drawing state onto the target before each call it forwards.
 */
#include "platform/control_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cv {

// ---------------------------------------------------------------------------
// TVirtualTimerService

TTimerService::TTimerId TVirtualTimerService::Start(Cardinal interval_ms, std::function<void()> tick) {
  // A zero interval becomes 1 ms, so a firing always moves the timer's next due time past the
  // current one.
  const Cardinal interval = std::max<Cardinal>(interval_ms, 1);
  // Ids count up from 1, leaving 0 free to mean no timer, which TTimer relies on; the map's order
  // by id is also start order.
  const TTimerId id = next_id_++;
  // The first tick falls due one interval after the current virtual time: a timer started at 30
  // with interval 50, even from inside a tick, is due at 80.
  timers_.emplace(id, Timer{interval, now_ + interval, std::move(tick)});
  return id;
}

void TVirtualTimerService::Stop(TTimerId id) { timers_.erase(id); }

void TVirtualTimerService::Advance(UInt64 ms) {
  // The target time saturates at the largest UInt64 instead of wrapping.
  const UInt64 end = ms > std::numeric_limits<UInt64>::max() - now_ ? std::numeric_limits<UInt64>::max() : now_ + ms;
  for (;;) {
    // The earliest due timer; among equals the first started (lowest id).
    auto next = timers_.end();
    // Rescanned each round because ticks may change the map; the map runs by ascending id, and
    // only a strictly earlier due time replaces the pick, which keeps ties in start order.
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    if (next == timers_.end()) break;
    // The clock stands at the tick's moment while it runs. Example: one timer of interval 30 and
    // Advance(100) from 0 fires at 30, 60 and 90, then the clock rests at 100.
    now_ = next->second.due;
    // Rescheduled before the tick runs, so a tick that stops its own timer erases a consistent
    // entry.
    next->second.due = now_ + next->second.interval;
    // The tick may stop this timer or others, or start new ones: run a copy
    // and look everything up afresh afterwards.
    const std::function<void()> tick = next->second.tick;
    if (tick) tick();
  }
  now_ = end;
}

// ---------------------------------------------------------------------------
// The current host

namespace {
TControlHost* g_host = nullptr;
}  // namespace

THeadlessHost& BuiltInHeadlessHost() {
  static THeadlessHost host;
  return host;
}

TControlHost& ControlHost() { return g_host != nullptr ? *g_host : BuiltInHeadlessHost(); }

void SetControlHost(TControlHost* host) { g_host = host; }

Integer ScreenPixelsPerInch() { return ControlHost().PixelsPerInch(); }

TRect DesktopWorkArea() { return ControlHost().WorkArea(); }

Single CurrentDPIScale(Integer pixels_per_inch) {
  if (pixels_per_inch <= 0) return 1.0f;
  return static_cast<Single>(pixels_per_inch) / 96.0f;
}

Integer ScreenScaled(Integer value, Single scale) {
  // Rounded in the current floating-point mode; under the default to-nearest mode 15 × 1.25 =
  // 18.75 gives 19.
  const double v = std::nearbyint(static_cast<double>(value) * static_cast<double>(scale));
  if (!(v == v)) return value;  // NaN scale: unscaled
  // An infinite or oversized product saturates at the Integer limits.
  return static_cast<Integer>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// ---------------------------------------------------------------------------
// THeadlessHost

void THeadlessHost::InvalidateControl(TControl& control) {
  ++invalidated_[&control];
  if (root_ == nullptr) return;
  // Only a control inside the shown root marks a paint as pending; requests for other controls are
  // just counted.
  for (const TControl* c = &control; c != nullptr; c = c->Parent())
    if (c == root_) pending_ = true;
}

void THeadlessHost::RepaintControl(TControl& control) {
  ++repainted_[&control];
  if (root_ == nullptr || canvas_ == nullptr) return;
  for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (c != root_) continue;
    // Paint the control alone, at its place on the root's canvas.
    if (!control.Showing() && !control.Designing()) return;
    if (&control == root_) {
      Render(*root_, *canvas_);
      pending_ = false;
      return;
    }
    Int64 x = 0, y = 0;
    // Sums the Left and Top of the control and of each ancestor below the root, leaving out the
    // root's own position as Render does: a control at (5, 7) in a panel at (10, 20) on the root
    // paints at (15, 27).
    for (const TControl* p = &control; p != root_; p = p->Parent()) {
      x += p->Left();
      y += p->Top();
    }
    TOffsetCanvas sub(*canvas_, static_cast<Integer>(std::clamp<Int64>(x, INT32_MIN, INT32_MAX)),
                      static_cast<Integer>(std::clamp<Int64>(y, INT32_MIN, INT32_MAX)),
                      TSize{control.Width(), control.Height()});
    sub.ColourResolver = canvas_->ColourResolver;
    control.PaintTo(sub);
    return;
  }
}

void THeadlessHost::ControlDestroyed(TControl& control) {
  invalidated_.erase(&control);
  repainted_.erase(&control);
  if (root_ == &control) {
    root_ = nullptr;
    pending_ = false;
  }
}

void THeadlessHost::Show(TControl* root, TCanvas* canvas) {
  root_ = root;
  canvas_ = canvas;
  // Showing a root counts as an invalidation, so the first PaintPending paints it.
  pending_ = root != nullptr;
}

bool THeadlessHost::PaintPending() {
  if (!pending_ || root_ == nullptr || canvas_ == nullptr) return false;
  // Cleared before painting, so an invalidation raised during the paint leaves a paint pending for
  // the next call.
  pending_ = false;
  Render(*root_, *canvas_);
  return true;
}

void THeadlessHost::Render(TControl& root, TCanvas& canvas) { root.PaintTo(canvas); }

Integer THeadlessHost::InvalidateCount(const TControl* control) const {
  auto it = invalidated_.find(control);
  return it == invalidated_.end() ? 0 : it->second;
}

Integer THeadlessHost::RepaintCount(const TControl* control) const {
  auto it = repainted_.find(control);
  return it == repainted_.end() ? 0 : it->second;
}

void THeadlessHost::ResetCounts() {
  invalidated_.clear();
  repainted_.clear();
}

// ---------------------------------------------------------------------------
// TOffsetCanvas

TOffsetCanvas::TOffsetCanvas(TCanvas& target, Integer dx, Integer dy, TSize size)
    : target_(target), dx_(dx), dy_(dy), size_(size) {
  Font = target.Font;
  Brush = target.Brush;
  Pen = target.Pen;
  ColourResolver = target.ColourResolver;
  SetTextAlign(target.GetTextAlign());
  SetBkMode(target.GetBkMode());
}

TCanvas& TOffsetCanvas::Sync() {
  // The target keeps this state after the call, so every forwarding method goes through Sync
  // first.
  target_.Font = Font;
  target_.Brush = Brush;
  target_.Pen = Pen;
  target_.ColourResolver = ColourResolver;
  target_.SetTextAlign(GetTextAlign());
  target_.SetBkMode(GetBkMode());
  return target_;
}

namespace {
Integer Add(Integer a, Integer b) {
  // Adds in 64 bits and saturates, so a coordinate near the Integer limit pins at INT32_MIN or
  // INT32_MAX instead of wrapping.
  return static_cast<Integer>(std::clamp<Int64>(static_cast<Int64>(a) + b, INT32_MIN, INT32_MAX));
}
}  // namespace

TRect TOffsetCanvas::Moved(const TRect& r) const {
  return TRect{Add(r.Left, dx_), Add(r.Top, dy_), Add(r.Right, dx_), Add(r.Bottom, dy_)};
}

TSize TOffsetCanvas::TextExtent(std::u16string_view s) { return Sync().TextExtent(s); }
TCanvasTextMetrics TOffsetCanvas::TextMetrics() { return Sync().TextMetrics(); }

bool TOffsetCanvas::TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                                 TSize* size) {
  return Sync().TextExtentEx(s, max_extent, fit, dx, size);
}

void TOffsetCanvas::ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) {
  TRect moved;
  // A null clip is passed on as null rather than as a moved rectangle.
  if (clip != nullptr) moved = Moved(*clip);
  Sync().ExtTextOut(Add(x, dx_), Add(y, dy_), options, clip != nullptr ? &moved : nullptr, s);
}

void TOffsetCanvas::TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) {
  Sync().TextRect(Moved(r), Add(x, dx_), Add(y, dy_), s);
}

void TOffsetCanvas::FillRect(const TRect& r) { Sync().FillRect(Moved(r)); }
void TOffsetCanvas::Rectangle(const TRect& r) { Sync().Rectangle(Moved(r)); }
void TOffsetCanvas::Ellipse(const TRect& r) { Sync().Ellipse(Moved(r)); }

void TOffsetCanvas::Polygon(const std::vector<TPoint>& points) {
  std::vector<TPoint> moved(points);
  for (TPoint& p : moved) p = TPoint{Add(p.X, dx_), Add(p.Y, dy_)};
  Sync().Polygon(moved);
}

void TOffsetCanvas::Line(Integer x1, Integer y1, Integer x2, Integer y2) {
  Sync().Line(Add(x1, dx_), Add(y1, dy_), Add(x2, dx_), Add(y2, dy_));
}

bool TOffsetCanvas::CopyToBitmap(const TRect& src, TBitmap& out) { return Sync().CopyToBitmap(Moved(src), out); }
void TOffsetCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap) { Sync().DrawBitmap(Moved(dest), bitmap); }
std::vector<TUnicodeRange> TOffsetCanvas::FontUnicodeRanges() { return Sync().FontUnicodeRanges(); }

}  // namespace cv
