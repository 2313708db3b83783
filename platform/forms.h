// Forms: the top-level windows of the tools, on the control model
// (platform/controls.h), and the application's default font.
//
// A form is a windowed control with a caption (its Text), a font and colour
// that its controls may take over, and the density of the screen it was laid
// out for (PixelsPerInch).  ChangeScale(M, D) rescales the form and
// everything on it by M/D: bounds, and the pixel sizes of the fonts.  With
// Scaled on, a form rescales itself when the screen's density changes
// (WM_DPICHANGED); a form that does its own rescaling switches it off.
//
// WM_DPICHANGED: the low word of WParam is the new density; LParam points to
// the window rectangle the window system suggests for it.  That pointer is
// taken only from SendDpiChanged below, which keeps the rectangle in this
// process for the time of the call: any other LParam (null, a number posted
// by another process, a stale address) gives no rectangle, and a density
// outside kMinPixelsPerInch .. kMaxPixelsPerInch is not acted on.
#pragma once

#include <functional>

#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

using TNotifyEvent = std::function<void(void* sender)>;

enum TCloseAction : Byte { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(void* sender, TCloseAction& action)>;

// Densities a form acts on; anything else is a damaged message.
constexpr Integer kMinPixelsPerInch = 24;
constexpr Integer kMaxPixelsPerInch = 1536;

// The font new forms take (the VCL's Application.DefaultFont).
TFont& ApplicationDefaultFont();

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner = nullptr);
  ~TCustomForm() override;

  const string& Caption() const { return Text(); }
  void SetCaption(std::u16string_view caption) { SetText(caption); }

  // The density the form is laid out for; the screen's at creation.
  Integer PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(Integer ppi) { pixels_per_inch_ = ppi; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value) { parent_font_ = value; }

  // Scales the form's size, the bounds of every control on it (the form's
  // own position stays) and every font's pixel size by M/D, rounded.  No
  // change for M == D or M or D of 0 or below.
  void ChangeScale(Integer M, Integer D);

  // Show: visible, window made, OnShow, then Activate.  Activate: OnActivate
  // (each time, as the window system activates a window again).  Close:
  // OnClose may change the action (caHide to start with); caNone keeps the
  // form open, any other hides it.  The action is returned: on caFree the
  // caller destroys the form.
  void Show();
  void Activate();
  TCloseAction Close();
  bool Active() const { return active_; }

  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;  // fired first thing in the destructor

 protected:
  // The form's WM_DPICHANGED handler: with Scaled on and a sound density,
  // ChangeScale(new, PixelsPerInch) and the new density kept.  A derived
  // form overrides it and may call this one as the default handling.
  virtual void WMDpiChanged(TMessage& message);

 private:
  Integer pixels_per_inch_ = 96;
  bool scaled_ = true;
  bool parent_font_ = false;
  bool active_ = false;
};

// The form of the dialogs and the forms of the tools.
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner = nullptr) : TCustomForm(owner) {}
};

// WM_DPICHANGED as the window system sends it: the new density in both words
// of WParam, LParam the address of `suggested`, kept valid for the call.
std::intptr_t SendDpiChanged(TControl& control, Integer pixels_per_inch, const TRect& suggested);
// The rectangle of a WM_DPICHANGED message while SendDpiChanged delivers it;
// null for any other LParam.
const TRect* DpiChangedRect(const TMessage& message);
// The density of a WM_DPICHANGED message; 0 when it is outside
// kMinPixelsPerInch .. kMaxPixelsPerInch.
Integer DpiChangedPixelsPerInch(const TMessage& message);

}  // namespace cv
