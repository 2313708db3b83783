/*
 * Decodes the messages one tool sends another, keeps a registry of published properties that can
 * be read or set by name, and walks a form's components to collect them or act on them. Properties
 * sit in one list: the standard ones are added before the first registration or lookup, and
 * lookups scan from the newest, so a later registration shadows an earlier one of the same name.
 * The walkers visit the form's components, then the child controls of each windowed one, depth
 * first, yielding between visits and skipping any component destroyed in the meantime.
 * TMyComponentList owns the holders it stores.
 */
#include "controls/components_and_controls_base.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>

#include "controls/my_tms_adv_office_pager.h"
#include "controls/tms_image_controls.h"
#include "platform/image_list/image_controls.h"
#include "platform/image_list/menus.h"
#include "platform/list_box.h"
#include "services/my_kpsmall.h"

namespace cv {

// ---------------------------------------------------------------------------
// Messages between tools

namespace {

// The low 16 bits of wparam are the code and the next 16 bits the tool. For example, 0x00030007
// gives code 7 and tool 3, if IsValidToolType accepts 3. Otherwise the tool becomes
// tt_no_tool_at_all. Any bits above the 32nd are ignored.
Tcode_and_tool UnpackCodeAndTool(std::uintptr_t wparam) {
  Tcode_and_tool ct{};
  ct.code = static_cast<Word>(wparam & 0xFFFF);
  const Cardinal tool = static_cast<Cardinal>((wparam >> 16) & 0xFFFF);
  ct.calling_tool = IsValidToolType(static_cast<int>(tool)) ? static_cast<tool_type>(tool) : tt_no_tool_at_all;
  ct.reserved = 0;
  return ct;
}

// The sending window: the absolute value of the 32-bit second parameter;
// the one value without an absolute value gives no window.
Cardinal SenderWindow(std::intptr_t lparam) {
  // Only the low 32 bits count, read as signed: 0xFFFFFFFB is -5, which gives window 5. INT_MIN is
  // refused because negating it would overflow.
  const Integer v = static_cast<Integer>(static_cast<std::uint32_t>(lparam));
  if (v == INT_MIN) return 0;
  return static_cast<Cardinal>(v < 0 ? -v : v);
}

}  // namespace

my_message_type MessageFromCallingProgram(TMessage& message) {
  my_message_type m{};
  m.code_and_tool = UnpackCodeAndTool(message.WParam);
  m.window_which_sent_it = SenderWindow(message.LParam);
  message.Result = 0;
  return m;
}

// Unlike window_which_sent_it, additional keeps the sign: an lparam of -5 gives window 5 but
// additional -5.
my_extra_message_type MessageExtraFromCallingProgram(TMessage& message) {
  my_extra_message_type m{};
  m.code_and_tool = UnpackCodeAndTool(message.WParam);
  m.window_which_sent_it = SenderWindow(message.LParam);
  m.additional = static_cast<Integer>(static_cast<std::uint32_t>(message.LParam));
  message.Result = 0;
  return m;
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

// Only ASCII letters are folded; every other character must match exactly.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::vector<TPublishedProperty>& Properties() {
  static std::vector<TPublishedProperty> properties;
  return properties;
}

void RegisterStandardProperties();

// done is set before registering because each registration calls RegisterPublishedProperty, which
// calls back into this function; setting it afterwards would recurse without end.
void EnsureStandardProperties() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStandardProperties();
}

// The cast to C in each lambda relies on FindPublishedProperty having matched owner_class against
// the object first.
template <class C>
void PublishOrdinal(std::u16string_view name, std::function<Int64(C&)> get, std::function<void(C&, Int64)> set) {
  TPublishedProperty p;
  p.name.assign(name);
  p.owner_class = ClassOf<C>;
  p.kind = TPropKind::pkOrdinal;
  p.get_ordinal = [get](TComponent& c) { return get(static_cast<C&>(c)); };
  p.set_ordinal = [set](TComponent& c, Int64 v) { set(static_cast<C&>(c), v); };
  RegisterPublishedProperty(std::move(p));
}

template <class C>
void PublishString(std::u16string_view name, std::function<string(C&)> get,
                   std::function<void(C&, const string&)> set) {
  TPublishedProperty p;
  p.name.assign(name);
  p.owner_class = ClassOf<C>;
  p.kind = TPropKind::pkString;
  p.get_string = [get](TComponent& c) { return get(static_cast<C&>(c)); };
  p.set_string = [set](TComponent& c, const string& v) { set(static_cast<C&>(c), v); };
  RegisterPublishedProperty(std::move(p));
}

// Ordinal setters take Int64, but the setters they wrap take 32-bit values, so TrySetPropValue
// refuses anything outside that range instead of truncating it.
bool FitsInteger(Int64 v) { return v >= INT_MIN && v <= INT_MAX; }

// Order matters: "Images" and "ImageIndex" exist for several classes, and for an object that
// several class tests accept, the one registered last wins.
void RegisterStandardProperties() {
  PublishOrdinal<TControl>(
      u"Color", [](TControl& c) { return static_cast<Int64>(c.Color()); },
      [](TControl& c, Int64 v) { c.SetColor(static_cast<TColor>(v)); });
  PublishOrdinal<TControl>(
      u"Visible", [](TControl& c) { return static_cast<Int64>(c.Visible()); },
      [](TControl& c, Int64 v) { c.SetVisible(v != 0); });
  PublishOrdinal<TControl>(
      u"Enabled", [](TControl& c) { return static_cast<Int64>(c.Enabled()); },
      [](TControl& c, Int64 v) { c.SetEnabled(v != 0); });
  PublishString<TControl>(
      u"Text", [](TControl& c) { return c.Text(); }, [](TControl& c, const string& v) { c.SetText(v); });
  PublishOrdinal<TCustomListBox>(
      u"ItemHeight", [](TCustomListBox& c) { return static_cast<Int64>(c.ItemHeight()); },
      [](TCustomListBox& c, Int64 v) { c.SetItemHeight(static_cast<Integer>(v)); });
  PublishOrdinal<TMenuItem>(
      u"Tag", [](TMenuItem& c) { return static_cast<Int64>(c.Tag()); },
      [](TMenuItem& c, Int64 v) { c.SetTag(static_cast<Integer>(v)); });
  PublishOrdinal<TMenuItem>(
      u"ImageIndex", [](TMenuItem& c) { return static_cast<Int64>(c.ImageIndex()); },
      [](TMenuItem& c, Int64 v) { c.SetImageIndex(static_cast<Integer>(v)); });
  PublishString<TMenuItem>(
      u"Caption", [](TMenuItem& c) { return c.Caption(); }, [](TMenuItem& c, const string& v) { c.SetCaption(v); });
  PublishObjectProperty<TMenu, TCustomImageList>(u"Images", &TMenu::Images, &TMenu::SetImages);
  PublishObjectProperty<TAdvOfficePager, TCustomImageList>(u"Images", &TAdvOfficePager::Images,
                                                            &TAdvOfficePager::SetImages);
  PublishObjectProperty<TToolBar, TCustomImageList>(u"Images", &TToolBar::Images, &TToolBar::SetImages);
  PublishObjectProperty<TButton, TCustomImageList>(u"Images", &TButton::Images, &TButton::SetImages);
  PublishObjectProperty<TAdvOfficeStatusBar, TCustomImageList>(u"Images", &TAdvOfficeStatusBar::Images,
                                                                &TAdvOfficeStatusBar::SetImages);
  PublishOrdinal<TButton>(
      u"ImageIndex", [](TButton& c) { return static_cast<Int64>(c.ImageIndex()); },
      [](TButton& c, Int64 v) { c.SetImageIndex(static_cast<Integer>(v)); });
}

}  // namespace

// Properties without a class test or a name are dropped silently. The standard set is ensured
// before the push, so it always comes before, and is shadowed by, anything registered here.
void RegisterPublishedProperty(TPublishedProperty property) {
  if (property.owner_class == nullptr || property.name.empty()) return;
  EnsureStandardProperties();
  Properties().push_back(std::move(property));
}

// Searches newest first and needs both the name (ASCII case-insensitive) and the class test to
// match. A null object finds nothing.
const TPublishedProperty* FindPublishedProperty(const TComponent* obj, std::u16string_view name) {
  if (obj == nullptr) return nullptr;
  EnsureStandardProperties();
  const auto& all = Properties();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (SameName(it->name, name) && it->owner_class(obj)) return &*it;
  return nullptr;
}

bool TrySetPropValue(TComponent* obj, std::u16string_view propName, const TPropValue& value) {
  const TPublishedProperty* p = FindPublishedProperty(obj, propName);
  if (p == nullptr) return false;
  // The value's alternative must match the property's kind; a string given to an ordinal property
  // returns false and sets nothing.
  if (p->kind == TPropKind::pkOrdinal && std::holds_alternative<Int64>(value)) {
    const Int64 v = std::get<Int64>(value);
    if (!FitsInteger(v)) return false;
    p->set_ordinal(*obj, v);
    return true;
  }
  if (p->kind == TPropKind::pkString && std::holds_alternative<string>(value)) {
    p->set_string(*obj, std::get<string>(value));
    return true;
  }
  return false;
}

bool TrySetPropValue(TComponent* obj, std::u16string_view propName, TComponent* value) {
  const TPublishedProperty* p = FindPublishedProperty(obj, propName);
  if (p == nullptr || p->kind != TPropKind::pkObject) return false;
  return p->set_object(*obj, value);
}

// True only when the property exists and its value differs. String properties always give false.
// Object values are compared as their pointer converted to Int64.
bool ObjHasPropertyAndNotValue(TComponent* obj, std::u16string_view propName, Int64 value) {
  const TPublishedProperty* p = FindPublishedProperty(obj, propName);
  if (p == nullptr) return false;
  switch (p->kind) {
    case TPropKind::pkOrdinal:
      return p->get_ordinal(*obj) != value;
    case TPropKind::pkObject:
      return reinterpret_cast<Int64>(p->get_object(*obj)) != value;
    case TPropKind::pkString:
      return false;
  }
  return false;
}

// For an ordinal property, the value's pointer is compared as an integer, so a null value means 0.
bool ObjHasPropertyAndNotValue(TComponent* obj, std::u16string_view propName, const TComponent* value) {
  const TPublishedProperty* p = FindPublishedProperty(obj, propName);
  if (p == nullptr) return false;
  if (p->kind == TPropKind::pkObject) return p->get_object(*obj) != value;
  if (p->kind == TPropKind::pkOrdinal) return p->get_ordinal(*obj) != reinterpret_cast<Int64>(value);
  return false;
}

// Only an object-kind "Images" property holding something counts.
bool HasAssignedImages(TComponent* obj) {
  const TPublishedProperty* p = FindPublishedProperty(obj, u"Images");
  return p != nullptr && p->kind == TPropKind::pkObject && p->get_object(*obj) != nullptr;
}

// ---------------------------------------------------------------------------
// Walkers

namespace {

// Hears of the destruction of every component a walk has in a snapshot.
class TWalkWatch : public TComponent {
 public:
  // The watch has no owner; it lives on the stack for one walk.
  TWalkWatch() : TComponent(nullptr) {}
  // Unregisters only from components still alive, since the destroyed ones have already dropped
  // their notifications.
  ~TWalkWatch() override {
    for (TComponent* c : watched_)
      if (gone_.count(c) == 0) RemoveFreeNotification(c);
  }
  // Registers when a component is first seen, or again when an address marked gone reappears,
  // which means a new component now lives there. Thanks to the short-circuit, erase runs only for
  // components already watched.
  void Watch(TComponent* c) {
    if (watched_.insert(c).second || gone_.erase(c) != 0) FreeNotification(c);
  }
  bool Alive(TComponent* c) const { return gone_.count(c) == 0; }
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove && watched_.count(component) != 0) gone_.insert(component);
  }

 private:
  std::unordered_set<TComponent*> watched_;
  std::unordered_set<TComponent*> gone_;
};

// visit(c) answers whether to descend into c's child controls.
using TVisit = std::function<bool(TComponent*)>;

// The whole level is watched before any visit, because visit or the yield may destroy a sibling.
// Aliveness is checked again after each step that could destroy c. Children are gathered after the
// visit, so they reflect any changes it made. The recursion is as deep as the controls are nested.
void WalkLevel(TWalkWatch& watch, const std::vector<TComponent*>& level, const TVisit& visit) {
  for (TComponent* c : level) watch.Watch(c);
  for (TComponent* c : level) {
    MyYieldProcess();
    if (!watch.Alive(c)) continue;
    const bool descend = visit(c);
    if (!descend || !watch.Alive(c)) continue;
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w == nullptr) continue;
    std::vector<TComponent*> children;
    for (Integer i = 0; i < w->ControlCount(); ++i)
      if (TControl* child = w->Controls(i)) children.push_back(child);
    WalkLevel(watch, children, visit);
  }
}

// The first level is the form's owned components, deeper levels are child controls, so a component
// that is both owned by the form and a child control may be visited more than once.
void WalkForm(TComponent* form, const TVisit& visit) {
  if (form == nullptr) return;
  TWalkWatch watch;
  std::vector<TComponent*> level;
  for (Integer i = 0; i < form->ComponentCount(); ++i)
    if (TComponent* c = form->Components(i)) level.push_back(c);
  WalkLevel(watch, level, visit);
}

// Null entries in classes are skipped rather than called.
bool OfAnyClass(const TComponent* c, const std::vector<TComponentClass>& classes) {
  for (TComponentClass k : classes)
    if (k != nullptr && k(c)) return true;
  return false;
}

}  // namespace

// Unnamed components are neither collected nor descended into. An empty classes collects nothing,
// otherwise a component with assigned Images is collected even when its class is not listed. The
// find check keeps components visited twice from being added twice.
void LoadAllRelevantComponentsOfForm(TComponent* form, const std::vector<TComponentClass>& classes,
                                     TComponentList* list) {
  if (list == nullptr) return;
  WalkForm(form, [&](TComponent* c) {
    if (c->Name().empty()) return false;
    if (!classes.empty() && (OfAnyClass(c, classes) || HasAssignedImages(c)) &&
        std::find(list->begin(), list->end(), c) == list->end())
      list->push_back(c);
    return true;
  });
}

// proc runs once for each matching class, so a component that two entries accept gets it twice.
// Unnamed components are skipped but still descended into.
void SetAllOfXTypesComponentsToDoThis(TComponent* form, const std::function<void(TComponent*)>& proc,
                                      const std::vector<TComponentClass>& classes) {
  if (!proc) return;
  WalkForm(form, [&](TComponent* c) {
    if (!c->Name().empty())
      for (TComponentClass k : classes)
        if (k != nullptr && k(c)) proc(c);
    return true;
  });
}

// Nothing here filters duplicates, so a component reached twice during the walk is listed twice.
void FindComponentsWPropertyOfTypes(TComponent* form, TComponentList* list, std::u16string_view propName,
                                    Int64 value) {
  if (list == nullptr) return;
  WalkForm(form, [&](TComponent* c) {
    if (!c->Name().empty() && ObjHasPropertyAndNotValue(c, propName, value)) list->push_back(c);
    return true;
  });
}

void FindComponentsWPropertyOfTypes(TComponent* form, TComponentList* list, std::u16string_view propName,
                                    const TComponent* value) {
  if (list == nullptr) return;
  WalkForm(form, [&](TComponent* c) {
    if (!c->Name().empty() && ObjHasPropertyAndNotValue(c, propName, value)) list->push_back(c);
    return true;
  });
}

// ---------------------------------------------------------------------------
// Component records

TMyComponentList::TMyComponentList() : TStringList(true) {
  // Objects are stored untyped, so the deleter restores the holder type to destroy each one
  // properly.
  SetObjectDeleter([](void* p) { delete static_cast<TMyComponentHolder*>(p); });
}

Integer TMyComponentList::AddHolder(const string& s, const TMyComponentRec& e) {
  // The list takes ownership of the new holder; the result is the index AddObject gives.
  return AddObject(s, new TMyComponentHolder(e));
}

}  // namespace cv
