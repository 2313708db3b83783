// TCVAdvProgressBar: the bar of the tools' progress windows.
//
// A graphic control that shows a position between Min and Max as coloured
// blocks or a smooth fill, in the level-0 to level-3 colours as the
// percentage passes Level1Perc and Level2Perc (or all three zones stacked),
// with a caption, and an infinite mode with a lit segment that bounces along
// the bar for runs of unknown length.  How it looks is in
// progress/gauge_drawing.h.
//
// The percentage shown is (clamp(value, Min, Max) - Min) * 100 / (Max - Min),
// rounded, and 0 when Max = Min: a value outside the range shows an empty or
// a full bar, never a negative or an over-full one.
#pragma once

#include "platform/controls.h"
#include "platform/types.h"
#include "progress/gauge_drawing.h"

namespace cv {

class TCVAdvProgressBar : public TGraphicControl {
 public:
  // The version number whose four bytes, high to low, make Version().
  static constexpr Cardinal kVersionNumber = 0x01020001;

  explicit TCVAdvProgressBar(TComponent* owner);
  ~TCVAdvProgressBar() override;

  // Colours of the four levels (fill colour and gradient partner).
  TColor Level0Color() const { return s_.Level0Color; }
  TColor Level0ColorTo() const { return s_.Level0ColorTo; }
  TColor Level1Color() const { return s_.Level1Color; }
  TColor Level1ColorTo() const { return s_.Level1ColorTo; }
  TColor Level2Color() const { return s_.Level2Color; }
  TColor Level2ColorTo() const { return s_.Level2ColorTo; }
  TColor Level3Color() const { return s_.Level3Color; }
  TColor Level3ColorTo() const { return s_.Level3ColorTo; }
  void SetLevel0Color(TColor c) { Store(s_.Level0Color, c); }
  void SetLevel0ColorTo(TColor c) { Store(s_.Level0ColorTo, c); }
  void SetLevel1Color(TColor c) { Store(s_.Level1Color, c); }
  void SetLevel1ColorTo(TColor c) { Store(s_.Level1ColorTo, c); }
  void SetLevel2Color(TColor c) { Store(s_.Level2Color, c); }
  void SetLevel2ColorTo(TColor c) { Store(s_.Level2ColorTo, c); }
  void SetLevel3Color(TColor c) { Store(s_.Level3Color, c); }
  void SetLevel3ColorTo(TColor c) { Store(s_.Level3ColorTo, c); }

  Integer Level1Perc() const { return s_.Level1Perc; }
  Integer Level2Perc() const { return s_.Level2Perc; }
  void SetLevel1Perc(Integer p) { Store(s_.Level1Perc, p); }
  void SetLevel2Perc(Integer p) { Store(s_.Level2Perc, p); }

  // Zone backgrounds; clNone ($1FFFFFFF) for none.  These three invalidate
  // only when the value changes.
  TColor Level0BkColor() const { return s_.Level0BkColor; }
  TColor Level1BkColor() const { return s_.Level1BkColor; }
  TColor Level2BkColor() const { return s_.Level2BkColor; }
  void SetLevel0BkColor(TColor c) { StoreIfChanged(s_.Level0BkColor, c); }
  void SetLevel1BkColor(TColor c) { StoreIfChanged(s_.Level1BkColor, c); }
  void SetLevel2BkColor(TColor c) { StoreIfChanged(s_.Level2BkColor, c); }

  TColor BorderColor() const { return s_.BorderColor; }
  void SetBorderColor(TColor c) { Store(s_.BorderColor, c); }
  TColor BackgroundColor() const { return s_.BackgroundColor; }
  void SetBackgroundColor(TColor c) { Store(s_.BackgroundColor, c); }

  bool ShowBorder() const { return s_.ShowBorder; }
  void SetShowBorder(bool b) { Store(s_.ShowBorder, b); }
  bool Stacked() const { return s_.Stacked; }
  void SetStacked(bool b) { Store(s_.Stacked, b); }
  bool ShowAsFloat() const { return s_.ShowAsFloat; }
  void SetShowAsFloat(bool b) { Store(s_.ShowAsFloat, b); }
  bool ShowPercentage() const { return s_.ShowPercentage; }
  void SetShowPercentage(bool b) { Store(s_.ShowPercentage, b); }
  bool ShowPosition() const { return s_.ShowPosition; }
  void SetShowPosition(bool b) { Store(s_.ShowPosition, b); }
  bool CompletionSmooth() const { return s_.CompletionSmooth; }
  void SetCompletionSmooth(bool b) { Store(s_.CompletionSmooth, b); }
  bool ShowGradient() const { return s_.ShowGradient; }
  void SetShowGradient(bool b) { Store(s_.ShowGradient, b); }
  // Gradient bands; at least 1 is used when painting.
  Integer Steps() const { return s_.Steps; }
  void SetSteps(Integer n) { Store(s_.Steps, n); }
  TProgressOrientation Orientation() const { return s_.Orientation; }
  void SetOrientation(TProgressOrientation o) { Store(s_.Orientation, o); }
  bool Rounded() const { return s_.Rounded; }
  void SetRounded(bool b) { Store(s_.Rounded, b); }

  // The range.  Changing either end shows the held value against the new
  // range.
  Integer Min() const { return min_; }
  Integer Max() const { return s_.Max; }
  void SetMin(Integer v);
  void SetMax(Integer v);

  // The caption's format: see progress/progress_format.h.  A format that is
  // refused there is not used; the caption is then made as when it is empty.
  const string& Format() const { return s_.Format; }
  void SetFormat(std::u16string_view f);

  // The value.  A value equal to the held one, or not a number, is ignored;
  // otherwise it is held, the percentage follows and the bar repaints at
  // once.
  Single Value() const { return value_; }
  void SetFloatValue(Single v);
  // The percentage shown, 0 to 100.
  Integer Position() const { return position_; }

  // Infinite mode; the bouncing segment moves on the host's timer exactly
  // while Infinite and Animated are both true.
  bool Infinite() const { return s_.Infinite; }
  void SetInfinite(bool b);
  bool Animated() const { return animated_; }
  void SetAnimated(bool b);
  Integer InfiniteInterval() const { return interval_; }
  // Milliseconds between moves; 0 or below stops the movement.
  void SetInfiniteInterval(Integer ms);
  Integer InfinitePos() const { return s_.InfinitePos; }
  bool TimerRunning() const;

  // "1.2.0.1".
  static string Version();

  // The values painting works from.
  TCVGaugeSettings GaugeSettings() const;

  void Paint(TCanvas& canvas) override;

 private:
  template <class T, class U>
  void Store(T& field, U value) {
    field = static_cast<T>(value);
    Invalidate();
  }
  template <class T>
  void StoreIfChanged(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  void UpdatePosition();
  void UpdateTimer();
  void TimerTick();

  TCVGaugeSettings s_;  // the painted properties; Value, FloatPosition and
                        // Font are filled in by GaugeSettings
  Integer min_ = 0;
  Single value_ = 0;
  Integer position_ = 0;
  bool animated_ = false;
  Integer interval_ = 50;
  bool infinite_down_ = false;
  TTimer* timer_ = nullptr;  // owned (a component of this bar)
};

}  // namespace cv
