/*
 * Implements ownership, naming and free notification of components, a registry of component
 * classes, fonts that report changes, and controls whose property changes and input travel as
 * messages through Perform, WndProc, Dispatch and DefaultHandler. A setter changes its field and
 * sends a CM_ notification; the default answer invalidates through the current host, and a colour
 * change also runs down to children with ParentColor. PaintTo sends erase and paint messages and
 * recurses into children through offset canvases. A windowed control deletes the children still in
 * its list when it goes, and a timer starts on the host current at that moment.
 */
#include "platform/controls.h"

#include <algorithm>

#include "platform/control_host.h"

namespace cv {

namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameIdentifier(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool IsIdentifier(std::u16string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = AsciiUpper(s[i]);
    const bool letter = (c >= u'A' && c <= u'Z') || c == u'_';
    const bool digit = c >= u'0' && c <= u'9';
    // A digit is refused only in first place: "_1" and "a2" pass, "1a" fails.
    if (!(letter || (digit && i > 0))) return false;
  }
  return true;
}

template <class T>
void Erase(std::vector<T*>& v, const T* item) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set first, so owned components deleted below send no opRemove notification back to this owner.
  destroying_ = true;
  // Partners hear of this one's end while it is still whole enough to be
  // compared by address; each is told once, from a copy, since a partner may
  // drop others from the list as it reacts.
  const std::vector<TComponent*> partners = free_notifies_;
  free_notifies_.clear();
  for (TComponent* p : partners) {
    // The partner drops this one from its own list before hearing of it, so it will not notify
    // this one in return.
    p->DropNotifier(this);
    p->Notification(this, TOperation::opRemove);
  }
  // Owned components go last first, as they were built first first.  Each
  // one's destructor takes it out of components_.
  while (!components_.empty()) delete components_.back();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

bool TComponent::SetName(std::u16string_view name) {
  if (!name.empty() && !IsIdentifier(name)) return false;
  if (!name.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(name);
    // Renaming to the same name in another case passes, since the match is this component; without
    // an owner only the syntax is checked.
    if (other != nullptr && other != this) return false;
  }
  name_.assign(name);
  return true;
}

TComponent* TComponent::Components(Integer index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::u16string_view name) const {
  // Unnamed components never match.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameIdentifier(c->name_, name)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  if (other == nullptr || other == this) return;
  // Recorded on both sides, each at most once, so either partner's destruction notifies the other
  // a single time.
  if (std::find(free_notifies_.begin(), free_notifies_.end(), other) == free_notifies_.end())
    free_notifies_.push_back(other);
  if (std::find(other->free_notifies_.begin(), other->free_notifies_.end(), this) == other->free_notifies_.end())
    other->free_notifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (other == nullptr) return;
  Erase(free_notifies_, other);
  Erase(other->free_notifies_, static_cast<const TComponent*>(this));
}

void TComponent::DropNotifier(TComponent* c) { Erase(free_notifies_, static_cast<const TComponent*>(c)); }

void TComponent::InsertComponent(TComponent* c) {
  // A name is unique among siblings: a newcomer starts unnamed.
  c->name_.clear();
  c->owner_ = this;
  components_.push_back(c);
  Notification(c, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
  Erase(components_, static_cast<const TComponent*>(c));
  c->owner_ = nullptr;
  // An owner being destroyed hears nothing about the children it is deleting.
  if (!destroying_) Notification(c, TOperation::opRemove);
}

// ---------------------------------------------------------------------------
// Component classes

namespace {
std::vector<TComponentClassEntry>& ClassRegistry() {
  static std::vector<TComponentClassEntry> registry;
  return registry;
}
}  // namespace

void RegisterComponents(std::u16string_view palette_page, std::u16string_view class_name, TComponentFactory create) {
  if (create == nullptr || class_name.empty()) return;
  for (TComponentClassEntry& e : ClassRegistry()) {
    // Re-registration replaces in place, so each name appears once and keeps its first position.
    if (SameIdentifier(e.class_name, class_name)) {
      e.palette_page.assign(palette_page);
      e.create = create;
      return;
    }
  }
  ClassRegistry().push_back(TComponentClassEntry{string(palette_page), string(class_name), create});
}

const std::vector<TComponentClassEntry>& RegisteredComponentClasses() { return ClassRegistry(); }

TComponent* CreateComponentOfClass(std::u16string_view class_name, TComponent* owner) {
  for (const TComponentClassEntry& e : ClassRegistry())
    if (SameIdentifier(e.class_name, class_name)) return e.create(owner);
  return nullptr;
}

// ---------------------------------------------------------------------------
// TFont

void TFont::Set(const TCanvasFont& data) {
  // Equal data fires nothing, so setting a value already held does not notify.
  if (data == data_) return;
  data_ = data;
  if (OnChange) OnChange();
}

void TFont::SetName(const AnsiString& name) {
  TCanvasFont d = data_;
  d.Name = name;
  Set(d);
}

void TFont::SetSize(Integer points) {
  TCanvasFont d = data_;
  // Clamped before the comparison, so setting 20000 twice notifies once.
  d.SetSize(std::clamp(points, -10000, 10000));
  Set(d);
}

void TFont::SetPixelSize(Integer pixels) {
  TCanvasFont d = data_;
  d.PixelSize = std::clamp(pixels, -10000, 10000);
  Set(d);
}

void TFont::SetStyle(TFontStyles style) {
  TCanvasFont d = data_;
  d.Style = style;
  Set(d);
}

void TFont::SetColor(TColor colour) {
  TCanvasFont d = data_;
  d.Color = colour;
  Set(d);
}

void TFont::SetOrientation(Integer tenths_of_degree) {
  TCanvasFont d = data_;
  d.Orientation = tenths_of_degree;
  Set(d);
}

void TFont::Assign(const TFont& other) { Set(other.data_); }
void TFont::Assign(const TCanvasFont& data) { Set(data); }

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // Set before OnChange is attached, so constructing a control sends no font message.
  font_.Assign(TCanvasFont{});
  font_.SetColor(clWindowText);
  font_.OnChange = [this] { Perform(CM_FONTCHANGED); };
}

TControl::~TControl() {
  font_.OnChange = nullptr;
  ControlHost().ControlDestroyed(*this);
  if (parent_ != nullptr) {
    Erase(parent_->controls_, static_cast<const TControl*>(this));
    parent_ = nullptr;
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Refuse a cycle: a control may not sit inside itself.
  for (TControl* p = parent; p != nullptr; p = p->parent_)
    if (p == this) return;
  if (parent_ != nullptr) {
    parent_->Invalidate();
    Erase(parent_->controls_, static_cast<const TControl*>(this));
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->controls_.push_back(this);
  // A control showing its parent's colour re-evaluates it under the new parent.
  if (parent_color_) Perform(CM_COLORCHANGED);
  Invalidate();
}

void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The far edges are held inside the Integer range.
  auto end = [](Integer from, Integer length) {
    // Right and bottom saturate: left INT32_MAX - 5 with width 10 gives a right edge of INT32_MAX.
    return static_cast<Integer>(std::min<Int64>(static_cast<Int64>(from) + length, INT32_MAX));
  };
  const TRect r{left, top, end(left, width), end(top, height)};
  if (r == bounds_) return;
  const bool resized = r.Width() != bounds_.Width() || r.Height() != bounds_.Height();
  // The parent is invalidated before and the control after the change, covering both the old and
  // the new place.
  if (parent_ != nullptr) parent_->Invalidate();
  bounds_ = r;
  if (resized) {
    Perform(WM_SIZE, 0, PointToLParam(r.Width(), r.Height()));
    Resize();
  }
  Invalidate();
}

TPoint TControl::ClientOrigin() const {
  Int64 x = 0, y = 0;
  // Stops before the top-most control, whose own position is left out: a control at (5, 7) in a
  // panel at (10, 20) on a form gives (15, 27).
  for (const TControl* c = this; c->parent_ != nullptr; c = c->parent_) {
    x += c->bounds_.Left;
    y += c->bounds_.Top;
  }
  return TPoint{static_cast<Integer>(std::clamp<Int64>(x, INT32_MIN, INT32_MAX)),
                static_cast<Integer>(std::clamp<Int64>(y, INT32_MIN, INT32_MAX))};
}

void TControl::SetColor(TColor colour) {
  // With ParentColor on, setting the same colour still takes effect, because it turns ParentColor
  // off.
  if (colour == color_ && !parent_color_) return;
  color_ = colour;
  parent_color_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == parent_color_) return;
  parent_color_ = value;
  Perform(CM_COLORCHANGED);
}

TColor TControl::EffectiveColor() const {
  const TControl* c = this;
  // Bounded by the depth of the tree, which has no cycles.
  while (c->parent_color_ && c->parent_ != nullptr) c = c->parent_;
  return c->color_;
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  Perform(CM_VISIBLECHANGED);
  // A hidden control leaves its area for the parent to repaint.
  if (parent_ != nullptr) parent_->Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetText(std::u16string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Perform(CM_TEXTCHANGED);
}

std::intptr_t TControl::Perform(Cardinal msg, std::uintptr_t wparam, std::intptr_t lparam) {
  TMessage m{msg, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::Dispatch(TMessage& message) {
  // SetMessageHandler keeps one entry per message, so the first match is the handler; a handled
  // message skips DefaultHandler unless the handler calls the one it replaced.
  for (const HandlerEntry& e : handlers_) {
    if (e.msg == message.Msg) {
      // A copy: the handler may replace itself while it runs.
      const TMessageHandler h = e.handler;
      h(message);
      return;
    }
  }
  DefaultHandler(message);
}

TControl::TMessageHandler TControl::SetMessageHandler(Cardinal msg, TMessageHandler handler) {
  for (HandlerEntry& e : handlers_) {
    if (e.msg == msg) {
      TMessageHandler old = std::move(e.handler);
      e.handler = std::move(handler);
      return old;
    }
  }
  handlers_.push_back({msg, std::move(handler)});
  return {};
}

void TControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // A zero WParam carries no canvas, so nothing is drawn; Result 1 reports the background
      // erased either way.
      if (message.WParam != 0) EraseBackground(*reinterpret_cast<TCanvas*>(message.WParam));
      message.Result = 1;
      break;
    case WM_PAINT:
      if (message.WParam != 0) Paint(*reinterpret_cast<TCanvas*>(message.WParam));
      break;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      // Children that show the parent's colour change with it.
      if (message.Msg == CM_COLORCHANGED) {
        // Each child with ParentColor gets its own CM_COLORCHANGED, so the change runs down any
        // depth of ParentColor chain.
        if (auto* w = dynamic_cast<TWinControl*>(this)) {
          for (Integer i = 0; i < w->ControlCount(); ++i)
            if (w->Controls(i)->ParentColor()) w->Controls(i)->Perform(CM_COLORCHANGED);
        }
      }
      break;
    case WM_LBUTTONUP:
      if (enabled_ && OnClick) {
        const TPoint p = LParamToPoint(message.LParam);
        OnClick(*this, p.X, p.Y);
      }
      break;
    default:
      break;
  }
}

void TControl::EraseBackground(TCanvas& canvas) {
  const TColor c = EffectiveColor();
  // With clNone the background is left as it is.
  if (c == clNone) return;
  canvas.Brush.Color = c;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(ClientRect());
}

void TControl::Invalidate() {
  if (Destroying()) return;
  ControlHost().InvalidateControl(*this);
}

void TControl::Repaint() {
  if (Destroying()) return;
  ControlHost().RepaintControl(*this);
}

void TControl::PaintTo(TCanvas& canvas) {
  // Only a windowed control is erased: a graphic control is drawn over its
  // parent's background, as the window system does.
  auto* w = dynamic_cast<TWinControl*>(this);
  // WParam carries the canvas address, cast back in DefaultHandler.
  if (w != nullptr) Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&canvas));
  Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(&canvas));
  if (w == nullptr) return;
  // A snapshot: painting may not change the tree, but a handler could.
  const std::vector<TControl*> children = w->controls_;
  for (TControl* c : children) {
    if (!c->Visible() && !c->Designing()) continue;
    // A child taken out of the list by an earlier paint is skipped.
    if (std::find(w->controls_.begin(), w->controls_.end(), c) == w->controls_.end()) continue;
    // Offset canvases nest, so a grandchild paints at the sum of its own and its parent's offsets.
    TOffsetCanvas sub(canvas, c->Left(), c->Top(), TSize{c->Width(), c->Height()});
    sub.Font = canvas.Font;
    sub.Brush = canvas.Brush;
    sub.Pen = canvas.Pen;
    sub.ColourResolver = canvas.ColourResolver;
    c->PaintTo(sub);
  }
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Each child's destructor takes it out of controls_ (and out of its
  // owner's list, when it has one).
  while (!controls_.empty()) delete controls_.back();
}

TControl* TWinControl::Controls(Integer index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return controls_[static_cast<std::size_t>(index)];
}

void TWinControl::HandleNeeded() {
  if (handle_allocated_ || Destroying()) return;
  // The parent gets its window first; its own pass over its children may already have made this
  // one's.
  if (Parent() != nullptr) Parent()->HandleNeeded();
  if (handle_allocated_) return;  // the parent's step made it
  // Flagged before CreateWnd, so a call back into HandleNeeded from it returns at once.
  handle_allocated_ = true;
  CreateWnd();
  const std::vector<TControl*> children = controls_;
  for (TControl* c : children) {
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
  }
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  if (Parent() != nullptr && Parent()->HandleAllocated()) HandleNeeded();
}

TControl* TWinControl::ControlAtPos(Integer x, Integer y) const {
  // Searched from the end of the list, so where children overlap the one added last wins.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(x, y)) return *it;
  return nullptr;
}

TControl* FindControlAt(TControl& root, TPoint p, TPoint& local) {
  if (!TRect{0, 0, root.Width(), root.Height()}.Contains(p.X, p.Y)) return nullptr;
  TControl* at = &root;
  local = p;
  // Down the tree; bounded by its depth.
  for (;;) {
    auto* w = dynamic_cast<TWinControl*>(at);
    TControl* child = w != nullptr ? w->ControlAtPos(local.X, local.Y) : nullptr;
    if (child == nullptr) return at;
    // Each step turns the point into the child's coordinates: (50, 40) over a child at (10, 10)
    // becomes (40, 30).
    local = TPoint{local.X - child->Left(), local.Y - child->Top()};
    at = child;
  }
}

TControl* SendMouseMessage(TControl& root, Cardinal msg, TPoint p, std::uintptr_t wparam) {
  TPoint local;
  TControl* target = FindControlAt(root, p, local);
  if (target != nullptr) target->Perform(msg, wparam, PointToLParam(local.X, local.Y));
  return target;
}

// ---------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  // Stopped on the host it started on, not on whichever host is current now.
  if (id_ != 0 && host_ != nullptr) host_->Timers().Stop(id_);
  id_ = 0;
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Update();
}

void TTimer::SetInterval(Cardinal ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
  on_timer_ = std::move(handler);
  Update();
}

void TTimer::Update() {
  // Any change stops the running tick first, so each restart waits a full interval from the
  // present virtual time.
  if (id_ != 0 && host_ != nullptr) host_->Timers().Stop(id_);
  id_ = 0;
  if (!enabled_ || interval_ == 0 || !on_timer_) return;
  // The host is kept for Stop even if another host is installed later.
  host_ = &ControlHost();
  // The tick looks the handler up at each call, so a handler replaced or a
  // timer stopped from inside a tick takes effect at once.
  id_ = host_->Timers().Start(interval_, [this] {
    if (on_timer_) {
      // Copied so a handler that replaces OnTimer while running keeps its own function alive until
      // it returns.
      const std::function<void()> h = on_timer_;
      h();
    }
  });
}

}  // namespace cv
