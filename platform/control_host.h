// The host of the controls: where they are shown, their clock, and the
// screen they are on.
//
// The control model (platform/controls.h) asks the current host for paints,
// timers, the screen's pixel density and the desktop work area.  A program
// with a toolkit installs its own host with SetControlHost; until then, and
// in tests, the built-in headless host answers: a virtual clock that moves
// only when told, a fixed density and work area that tests may set, and
// paints that go to a canvas the caller gives (the recording canvas, or an
// image canvas saved as PNG).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

// ---------------------------------------------------------------------------
// Timer service

class TTimerService {
 public:
  using TTimerId = std::uint64_t;  // never 0
  virtual ~TTimerService() = default;
  // Calls `tick` every `interval_ms` milliseconds (at least 1) until stopped.
  virtual TTimerId Start(Cardinal interval_ms, std::function<void()> tick) = 0;
  // Stopping an unknown or stopped timer does nothing.  A timer stopped from
  // inside any tick never ticks again.
  virtual void Stop(TTimerId id) = 0;
  // Milliseconds since the service began.
  virtual UInt64 NowMs() const = 0;
};

// A clock that moves only by Advance: deterministic timers for tests.
class TVirtualTimerService : public TTimerService {
 public:
  TTimerId Start(Cardinal interval_ms, std::function<void()> tick) override;
  void Stop(TTimerId id) override;
  UInt64 NowMs() const override { return now_; }
  // Moves the clock forward by `ms`, firing every tick that falls due on the
  // way in time order (timers due at the same moment in the order they were
  // started).  A timer started during a tick first falls due one interval
  // after the moment of that tick.
  void Advance(UInt64 ms);
  Integer RunningCount() const { return static_cast<Integer>(timers_.size()); }

 private:
  struct Timer {
    Cardinal interval;
    UInt64 due;
    std::function<void()> tick;
  };
  std::map<TTimerId, Timer> timers_;
  UInt64 now_ = 0;
  TTimerId next_id_ = 1;
};

// ---------------------------------------------------------------------------
// Host

class TControlHost {
 public:
  virtual ~TControlHost() = default;

  // The screen: pixels per inch (96 is no scaling) and the desktop's work
  // area (the screen less task bars and docks), in device pixels.
  virtual Integer PixelsPerInch() const = 0;
  virtual TRect WorkArea() const = 0;

  virtual TTimerService& Timers() = 0;

  // A control wants painting: some time later, or now.
  virtual void InvalidateControl(TControl& control) = 0;
  virtual void RepaintControl(TControl& control) = 0;
  // A control is being destroyed: the host drops every reference to it.
  virtual void ControlDestroyed(TControl& control) = 0;
};

// The current host: the built-in headless host until SetControlHost installs
// another.  The caller of SetControlHost keeps ownership; null restores the
// built-in host.  Controls and timers created earlier keep using the host
// they started on, so a program installs its host before making controls.
TControlHost& ControlHost();
void SetControlHost(TControlHost* host);

// The screen as the current host sees it.
Integer ScreenPixelsPerInch();
TRect DesktopWorkArea();

// The monitor scale of a density: 1.0 at 96 pixels per inch, in proportion
// elsewhere (120 gives 1.25, 144 gives 1.5, 192 gives 2.0); a density of 0 or
// below is taken as 96.
Single CurrentDPIScale(Integer pixels_per_inch);
// A length of 96-pixels-per-inch design scaled: round(value × scale), the
// result kept within the Integer range.
Integer ScreenScaled(Integer value, Single scale);

// ---------------------------------------------------------------------------
// The headless host

class THeadlessHost : public TControlHost {
 public:
  Integer PixelsPerInch() const override { return pixels_per_inch_; }
  TRect WorkArea() const override { return work_area_; }
  TTimerService& Timers() override { return clock_; }
  void InvalidateControl(TControl& control) override;
  void RepaintControl(TControl& control) override;
  void ControlDestroyed(TControl& control) override;

  // Tests set the screen.
  void SetPixelsPerInch(Integer ppi) { pixels_per_inch_ = ppi; }
  void SetWorkArea(const TRect& r) { work_area_ = r; }
  TVirtualTimerService& Clock() { return clock_; }

  // Shows `root` (a top-level control) on `canvas`: immediate repaints of it
  // or its children paint there, and PaintPending paints it when any of it
  // was invalidated.  Null for either stops showing.  The host does not own
  // either; a destroyed root is dropped.
  void Show(TControl* root, TCanvas* canvas);
  // Paints the shown root when something invalidated it since the last
  // paint; true when it painted.
  bool PaintPending();
  // Paints `root` and its children onto `canvas` at `root`'s own top-left
  // (its Left and Top are ignored).
  static void Render(TControl& root, TCanvas& canvas);

  // What the host was asked, per control.
  Integer InvalidateCount(const TControl* control) const;
  Integer RepaintCount(const TControl* control) const;
  void ResetCounts();

 private:
  Integer pixels_per_inch_ = 96;
  TRect work_area_{0, 0, 1920, 1040};
  TVirtualTimerService clock_;
  TControl* root_ = nullptr;
  TCanvas* canvas_ = nullptr;
  bool pending_ = false;
  std::map<const TControl*, Integer> invalidated_;
  std::map<const TControl*, Integer> repainted_;
};

// The built-in host, for tests that set its screen and move its clock.
THeadlessHost& BuiltInHeadlessHost();

// A canvas that draws onto another at an offset: a child control's client
// coordinates onto its parent's.  The state (font, brush, pen, text-align and
// background modes, colour resolver) is taken from this canvas at each call.
class TOffsetCanvas : public TCanvas {
 public:
  TOffsetCanvas(TCanvas& target, Integer dx, Integer dy, TSize size);

  TSize TextExtent(std::u16string_view s) override;
  TCanvasTextMetrics TextMetrics() override;
  bool TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                    TSize* size) override;
  void ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) override;
  void TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) override;
  void FillRect(const TRect& r) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void Line(Integer x1, Integer y1, Integer x2, Integer y2) override;
  bool CopyToBitmap(const TRect& src, TBitmap& out) override;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap) override;
  std::vector<TUnicodeRange> FontUnicodeRanges() override;
  TSize Size() const override { return size_; }
  bool SaveToFile(const std::string& path) override { return false; }

 private:
  TCanvas& Sync();
  TRect Moved(const TRect& r) const;
  TCanvas& target_;
  Integer dx_;
  Integer dy_;
  TSize size_;
};

}  // namespace cv
