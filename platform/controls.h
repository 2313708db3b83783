// The control model: components, controls, fonts, messages and timers.
//
// These stand in for the window system's and the VCL's component and control
// classes, which every styled control of the runtime derives from.  A control
// paints through the canvas interface (platform/canvas.h) in its own client
// coordinates; where the pixels go, when a paint happens, the clock of the
// timers and the screen's density and work area belong to the host
// (platform/control_host.h): a headless host in tests, a toolkit host in a
// program.
//
// Ownership, as the VCL's:
//   - a component created with an owner belongs to it: the owner destroys it
//     (components with an owner are created with `new`); destroying a
//     component first takes it out of its owner's list;
//   - a control belongs to nobody through its parent, but a windowed parent
//     destroys its remaining child controls when it goes (as the VCL does);
//     a destroyed control leaves its parent's list first;
//   - a component that keeps a pointer to another asks for a free
//     notification (FreeNotification) and hears Notification(other,
//     opRemove) before the other's memory goes, so no one keeps a dangling
//     pointer.
// Everything runs on one thread; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

class TControlHost;

// ---------------------------------------------------------------------------
// Messages

// One message to a control: the window system's message record.  For the
// paint and erase messages WParam carries the TCanvas* to paint on.
struct TMessage {
  Cardinal Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

constexpr Cardinal WM_SIZE = 0x0005;
constexpr Cardinal WM_PAINT = 0x000F;
constexpr Cardinal WM_ERASEBKGND = 0x0014;
constexpr Cardinal WM_KEYDOWN = 0x0100;
constexpr Cardinal WM_KEYUP = 0x0101;
constexpr Cardinal WM_CHAR = 0x0102;
constexpr Cardinal WM_TIMER = 0x0113;
constexpr Cardinal WM_MOUSEMOVE = 0x0200;
constexpr Cardinal WM_LBUTTONDOWN = 0x0201;
constexpr Cardinal WM_LBUTTONUP = 0x0202;
constexpr Cardinal WM_LBUTTONDBLCLK = 0x0203;
constexpr Cardinal WM_MOUSEWHEEL = 0x020A;
constexpr Cardinal WM_DPICHANGED = 0x02E0;
// The control model's own notifications (the VCL's CM_ range).
constexpr Cardinal CM_BASE = 0xB000;
constexpr Cardinal CM_ENABLEDCHANGED = CM_BASE + 1;
constexpr Cardinal CM_COLORCHANGED = CM_BASE + 2;
constexpr Cardinal CM_FONTCHANGED = CM_BASE + 3;
constexpr Cardinal CM_VISIBLECHANGED = CM_BASE + 4;
constexpr Cardinal CM_TEXTCHANGED = CM_BASE + 5;

// Virtual-key codes of WM_KEYDOWN, as the window system numbers them.
constexpr Cardinal VK_BACK = 0x08;
constexpr Cardinal VK_TAB = 0x09;
constexpr Cardinal VK_RETURN = 0x0D;
constexpr Cardinal VK_ESCAPE = 0x1B;
constexpr Cardinal VK_SPACE = 0x20;
constexpr Cardinal VK_PRIOR = 0x21;
constexpr Cardinal VK_NEXT = 0x22;
constexpr Cardinal VK_END = 0x23;
constexpr Cardinal VK_HOME = 0x24;
constexpr Cardinal VK_LEFT = 0x25;
constexpr Cardinal VK_UP = 0x26;
constexpr Cardinal VK_RIGHT = 0x27;
constexpr Cardinal VK_DOWN = 0x28;
constexpr Cardinal VK_DELETE = 0x2E;

// Mouse messages carry the client point in LParam as the window system
// packs it: x in the low 16 bits, y in the high 16 bits, both signed.
constexpr std::intptr_t PointToLParam(Integer x, Integer y) {
  return static_cast<std::intptr_t>((static_cast<Cardinal>(static_cast<Word>(y)) << 16) |
                                    static_cast<Word>(x));
}
constexpr TPoint LParamToPoint(std::intptr_t l) {
  return TPoint{static_cast<SmallInt>(static_cast<Word>(l & 0xFFFF)),
                static_cast<SmallInt>(static_cast<Word>((l >> 16) & 0xFFFF))};
}

// ---------------------------------------------------------------------------
// Components

enum class TOperation : Byte { opInsert, opRemove };

class TComponent {
 public:
  // A component with an owner is owned by it (see the top of this file).
  explicit TComponent(TComponent* owner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  virtual ~TComponent();

  TComponent* Owner() const { return owner_; }
  const string& Name() const { return name_; }
  // A name is empty or an identifier (a letter or "_", then letters, digits
  // or "_"), unique among its owner's components ignoring ASCII case.  False,
  // and the name unchanged, otherwise.
  bool SetName(std::u16string_view name);

  Integer ComponentCount() const { return static_cast<Integer>(components_.size()); }
  // Null outside 0 .. ComponentCount() - 1.
  TComponent* Components(Integer index) const;
  // The owned component of that name (ASCII case ignored), or null.
  TComponent* FindComponent(std::u16string_view name) const;

  // `other` hears Notification(this, opRemove) before this one is destroyed,
  // and this one hears of `other` likewise.  Calling it twice is harmless.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // Design-time state: a control being designed paints even when hidden.
  bool Designing() const { return designing_; }
  void SetDesigning(bool value) { designing_ = value; }
  bool Destroying() const { return destroying_; }

  // The owner hears of components inserted into and removed from its list;
  // free-notification partners hear of the other's destruction.
  virtual void Notification(TComponent* component, TOperation operation) {}

 private:
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  void DropNotifier(TComponent* c);

  TComponent* owner_ = nullptr;
  string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> free_notifies_;
  bool designing_ = false;
  bool destroying_ = false;
};

// ---------------------------------------------------------------------------
// Component classes

// The classes a pack offers, by name and design-time palette page, each with
// a function that makes one for an owner (the owner then owns it).
using TComponentFactory = TComponent* (*)(TComponent* owner);
struct TComponentClassEntry {
  string palette_page;
  string class_name;
  TComponentFactory create = nullptr;
};

// Registers a class on a palette page; a name registered again (ASCII case
// ignored) takes the new page and factory.  A null factory is ignored.
void RegisterComponents(std::u16string_view palette_page, std::u16string_view class_name, TComponentFactory create);
// In the order first registered.
const std::vector<TComponentClassEntry>& RegisteredComponentClasses();
// A new component of that registered class, or null for an unknown name.
TComponent* CreateComponentOfClass(std::u16string_view class_name, TComponent* owner);

// ---------------------------------------------------------------------------
// Fonts

// A font with a change notification: the VCL's TFont over the canvas font.
class TFont {
 public:
  TFont() = default;
  explicit TFont(const TCanvasFont& data) : data_(data) {}
  TFont(const TFont& other) : data_(other.data_) {}  // the handler is not copied
  TFont& operator=(const TFont& other) {
    Assign(other);
    return *this;
  }

  const TCanvasFont& Data() const { return data_; }
  const AnsiString& Name() const { return data_.Name; }
  Integer Size() const { return data_.Size(); }
  Integer PixelSize() const { return data_.PixelSize; }
  TFontStyles Style() const { return data_.Style; }
  TColor Color() const { return data_.Color; }
  Integer Orientation() const { return data_.Orientation; }

  // Each setter fires OnChange when the value changes.
  void SetName(const AnsiString& name);
  void SetSize(Integer points);
  void SetPixelSize(Integer pixels);
  void SetStyle(TFontStyles style);
  void SetColor(TColor colour);
  void SetOrientation(Integer tenths_of_degree);
  // Takes every attribute of `other` (not its handler); one OnChange when
  // anything differed.
  void Assign(const TFont& other);
  void Assign(const TCanvasFont& data);

  std::function<void()> OnChange;

 private:
  void Set(const TCanvasFont& data);
  TCanvasFont data_;
};

// ---------------------------------------------------------------------------
// Controls

class TWinControl;

// The no-colour value of the colour properties is clNone (platform/types.h).
// System colours: negative, low byte the index.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Moves the control into `parent`'s list of controls (null: none).
  // Invalidates both the old and the new parent's area.
  virtual void SetParent(TWinControl* parent);

  Integer Left() const { return bounds_.Left; }
  Integer Top() const { return bounds_.Top; }
  Integer Width() const { return bounds_.Width(); }
  Integer Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  // A negative width or height is taken as 0.  Sends WM_SIZE when the size
  // changed, then invalidates.
  void SetBounds(Integer left, Integer top, Integer width, Integer height);
  void SetWidth(Integer w) { SetBounds(Left(), Top(), w, Height()); }
  void SetHeight(Integer h) { SetBounds(Left(), Top(), Width(), h); }
  // The client area in client coordinates: (0, 0, Width, Height).
  virtual TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
  // The client area's top-left in the coordinates of the top-most parent.
  TPoint ClientOrigin() const;

  TColor Color() const { return color_; }
  void SetColor(TColor colour);
  // With ParentColor the control shows its parent's colour.
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value);
  // The colour painted: the parent's when ParentColor and there is a parent.
  TColor EffectiveColor() const;

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  // Copies `font` into the control's own font (which then notifies).
  void SetFont(const TFont& font) { font_.Assign(font); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // Visible and every parent visible.
  bool Showing() const;

  const string& Text() const { return text_; }
  void SetText(std::u16string_view text);

  // Messages.  Perform sends one to the control and returns its result.
  // WndProc is where every message arrives; it hands the message to
  // Dispatch, which calls the handler registered for it, or DefaultHandler.
  std::intptr_t Perform(Cardinal msg, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  virtual void WndProc(TMessage& message);
  void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // Painting.  Invalidate asks the host for a paint later; Repaint paints at
  // once where the host shows the control.  PaintTo paints the control (a
  // windowed one gets the erase message first, then every control the paint
  // message) and its visible children onto `canvas`, whose origin is the
  // control's client top-left.  Nothing clips a control's painting: each
  // control keeps to its client area.
  void Invalidate();
  void Repaint();
  void PaintTo(TCanvas& canvas);
  // What the control looks like, in client coordinates.
  virtual void Paint(TCanvas& canvas) {}

  // A click: the left button released over an enabled control, at a point
  // in client coordinates.  The host sends mouse and keyboard input as the
  // WM_ messages above.
  std::function<void(TControl& sender, Integer x, Integer y)> OnClick;

 protected:
  using TMessageHandler = std::function<void(TMessage&)>;
  // Registers the handler of one message (a message method).  Returns the
  // handler it replaces (empty when none), so a derived class can call the
  // inherited one.
  TMessageHandler SetMessageHandler(Cardinal msg, TMessageHandler handler);
  // The window system's default answers: erase fills the client area with
  // the control's colour; paint calls Paint.
  void EraseBackground(TCanvas& canvas);
  virtual void Resize() {}

 private:
  friend class TWinControl;
  struct HandlerEntry {
    Cardinal msg;
    TMessageHandler handler;
  };
  TWinControl* parent_ = nullptr;
  TRect bounds_{0, 0, 0, 0};
  TColor color_ = clBtnFace;
  bool parent_color_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  string text_;
  TFont font_;
  std::vector<HandlerEntry> handlers_;
};

// A control that can hold other controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Destroys the child controls that are still in its list.
  ~TWinControl() override;

  Integer ControlCount() const { return static_cast<Integer>(controls_.size()); }
  // Null outside 0 .. ControlCount() - 1.
  TControl* Controls(Integer index) const;
  // The top-most visible child at a client point, or null.
  TControl* ControlAtPos(Integer x, Integer y) const;

  // The window: made once, by HandleNeeded, after the parent's; a control
  // placed on a parent that has its window gets its own at once, and a
  // control that gets its window gives one to its windowed children.
  bool HandleAllocated() const { return handle_allocated_; }
  void HandleNeeded();
  void SetParent(TWinControl* parent) override;

 protected:
  // The window-creation step; a derived class calls the inherited one first.
  virtual void CreateWnd() {}

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
  bool handle_allocated_ = false;
};

// Mouse input from a host: the deepest visible control of `root` under `p`
// (a point in root's client coordinates), and `p` in that control's client
// coordinates in `local`; `root` itself when no child is there, null when p
// is outside root.
TControl* FindControlAt(TControl& root, TPoint p, TPoint& local);
// Sends a mouse message to the control FindControlAt gives, with the point
// packed in its client coordinates; returns that control, or null.
TControl* SendMouseMessage(TControl& root, Cardinal msg, TPoint p, std::uintptr_t wparam = 0);

// A control without children that only paints (the VCL's graphic control).
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
};

// ---------------------------------------------------------------------------
// Timers

// A timer component on the host's timer service.  It ticks every Interval
// milliseconds while Enabled and Interval > 0 and OnTimer is set; changing
// any of these restarts it.  Destroying it stops it.  It runs on the host
// that was current when it started, which must outlive it.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  Cardinal Interval() const { return interval_; }
  void SetInterval(Cardinal ms);
  void SetOnTimer(std::function<void()> handler);
  // Whether a tick is scheduled on the host's service now.
  bool Running() const { return id_ != 0; }

 private:
  void Update();
  bool enabled_ = true;
  Cardinal interval_ = 1000;
  std::function<void()> on_timer_;
  std::uint64_t id_ = 0;
  TControlHost* host_ = nullptr;
};

}  // namespace cv
