/*
 * Rescales forms when the screen density changes, and runs their show, activate and close
 * callbacks. SendDpiChanged packs the new pixels-per-inch into both halves of WParam and passes
 * the suggested rectangle's address as LParam. It keeps that address on a stack for the length of
 * the call, so DpiChangedRect returns only rectangles still being delivered. Each form's
 * constructor registers WMDpiChanged, which scales the form's size and font and every descendant
 * by the new density over the old one, then records the new density.
 */
#include "platform/forms.h"

#include <cmath>
#include <vector>

#include "platform/control_host.h"

namespace cv {

namespace {

// The rectangles SendDpiChanged is delivering now (a handler may send
// another before the first returns).
std::vector<const TRect*>& RectsInFlight() {
  static std::vector<const TRect*> rects;
  return rects;
}

Integer Scale(Integer v, Integer M, Integer D) {
  // Rounds, then clamps to the 32-bit range: 100 scaled by 144 over 96 gives 150.
  const double r = std::round(static_cast<double>(v) * M / D);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return static_cast<Integer>(-2147483647 - 1);
  return static_cast<Integer>(r);
}

void ScaleFont(TControl& c, Integer M, Integer D) {
  const Integer px = Scale(c.Font().PixelSize(), M, D);
  // A font never scales below one pixel.
  c.Font().SetPixelSize(px < 1 ? 1 : px);
}

void ScaleChildren(TWinControl& w, Integer M, Integer D) {
  for (Integer i = 0; i < w.ControlCount(); ++i) {
    TControl* c = w.Controls(i);
    if (c == nullptr) continue;
    c->SetBounds(Scale(c->Left(), M, D), Scale(c->Top(), M, D), Scale(c->Width(), M, D), Scale(c->Height(), M, D));
    ScaleFont(*c, M, D);
    if (auto* cw = dynamic_cast<TWinControl*>(c)) ScaleChildren(*cw, M, D);
  }
}

}  // namespace

TFont& ApplicationDefaultFont() {
  static TFont font;
  return font;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  pixels_per_inch_ = ScreenPixelsPerInch();
  SetVisible(false);
  SetMessageHandler(WM_DPICHANGED, [this](TMessage& m) { WMDpiChanged(m); });
}

TCustomForm::~TCustomForm() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::ChangeScale(Integer M, Integer D) {
  if (M <= 0 || D <= 0 || M == D) return;
  // The form keeps its position and only its size changes, while its children are both moved and
  // resized.
  SetBounds(Left(), Top(), Scale(Width(), M, D), Scale(Height(), M, D));
  ScaleFont(*this, M, D);
  ScaleChildren(*this, M, D);
}

void TCustomForm::Show() {
  SetVisible(true);
  HandleNeeded();
  if (OnShow) OnShow(this);
  Activate();
}

void TCustomForm::Activate() {
  active_ = true;
  if (OnActivate) OnActivate(this);
}

TCloseAction TCustomForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  // OnClose may set caNone to keep the form shown; any other action hides it.
  if (action != caNone) {
    active_ = false;
    SetVisible(false);
  }
  return action;
}

void TCustomForm::WMDpiChanged(TMessage& message) {
  const Integer ppi = DpiChangedPixelsPerInch(message);
  message.Result = 0;
  // An out-of-range density arrives as 0 and leaves the form unscaled; the message is marked
  // handled either way.
  if (!scaled_ || ppi == 0) return;
  ChangeScale(ppi, pixels_per_inch_);
  pixels_per_inch_ = ppi;
}

std::intptr_t SendDpiChanged(TControl& control, Integer pixels_per_inch, const TRect& suggested) {
  const Word w = static_cast<Word>(pixels_per_inch);
  RectsInFlight().push_back(&suggested);
  struct Pop {
    // The destructor pops the entry even if the handler throws.
    ~Pop() { RectsInFlight().pop_back(); }
  } pop;
  return control.Perform(WM_DPICHANGED, (static_cast<std::uintptr_t>(w) << 16) | w,
                         reinterpret_cast<std::intptr_t>(&suggested));
}

const TRect* DpiChangedRect(const TMessage& message) {
  if (message.Msg != WM_DPICHANGED || message.LParam == 0) return nullptr;
  for (const TRect* r : RectsInFlight())
    if (reinterpret_cast<std::intptr_t>(r) == message.LParam) return r;
  return nullptr;
}

Integer DpiChangedPixelsPerInch(const TMessage& message) {
  // Only the low word is read; values outside the allowed range become 0.
  const Integer ppi = static_cast<Integer>(message.WParam & 0xFFFF);
  return ppi < kMinPixelsPerInch || ppi > kMaxPixelsPerInch ? 0 : ppi;
}

}  // namespace cv
