// Walking a form's components and controls, published properties by name,
// and the messages the tools send each other.
//
// Published properties: the VCL finds a component's properties by name at
// run time.  Here a class publishes a property by registering it once
// (RegisterPublishedProperty); the pack registers the properties the
// walkers and the stylable form use ("Images" of menus and pagers, "Color"
// and "Tag" and the like).  A property of a class applies to every
// descendant; the most recently registered match wins.
//
// The walkers start with the components a form owns, in ownership order,
// and descend through the child controls of every windowed control they
// reach.  Before each component they let pending window messages be
// processed (the yield hook, MyYieldProcess), so a component may be
// destroyed while a walk is under way: each walk takes a snapshot of the
// components at each level and watches every one of them (free
// notification), and a component destroyed before its turn is passed over.
//
// Messages of other tools: the first parameter packs a Tcode_and_tool (code
// in the low word, the calling tool in the high word), the second the
// sending window.  They come from other processes, so nothing in them is
// trusted: a tool number outside tool_type reads as tt_no_tool_at_all, and
// a window number whose absolute value does not exist (the most negative
// 32-bit value) reads as 0, no window.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/my_types_mini.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/types.h"

namespace cv {

// ---------------------------------------------------------------------------
// Messages between tools

struct my_message_type {
  Tcode_and_tool code_and_tool;
  Cardinal window_which_sent_it;  // a window handle
};

struct my_extra_message_type {
  Tcode_and_tool code_and_tool;
  Cardinal window_which_sent_it;
  Integer additional;
};

static_assert(std::is_standard_layout_v<my_message_type> && sizeof(my_message_type) == 8);
static_assert(std::is_standard_layout_v<my_extra_message_type> && sizeof(my_extra_message_type) == 12);

// Both set the message's result to 0.
my_message_type MessageFromCallingProgram(TMessage& message);
my_extra_message_type MessageExtraFromCallingProgram(TMessage& message);

// ---------------------------------------------------------------------------
// Classes and published properties

// A class reference: true when the component belongs to the class.
using TComponentClass = bool (*)(const TComponent* c);
template <class T>
bool IsOfClass(const TComponent* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
template <class T>
inline constexpr TComponentClass ClassOf = &IsOfClass<T>;

enum class TPropKind : Byte { pkOrdinal, pkString, pkObject };

struct TPublishedProperty {
  string name;
  TComponentClass owner_class = nullptr;
  TPropKind kind = TPropKind::pkOrdinal;
  std::function<Int64(TComponent&)> get_ordinal;
  std::function<void(TComponent&, Int64)> set_ordinal;
  std::function<string(TComponent&)> get_string;
  std::function<void(TComponent&, const string&)> set_string;
  std::function<TComponent*(TComponent&)> get_object;
  // False when the object is not of the property's class.
  std::function<bool(TComponent&, TComponent*)> set_object;
};

void RegisterPublishedProperty(TPublishedProperty property);
// The property `name` (ASCII case ignored) that the class of `obj`
// publishes; null when none (or obj is null).
const TPublishedProperty* FindPublishedProperty(const TComponent* obj, std::u16string_view name);

// An object-valued property of class C whose values are of class V.
template <class C, class V>
void PublishObjectProperty(std::u16string_view name, V* (C::*get)() const, void (C::*set)(V*)) {
  TPublishedProperty p;
  p.name.assign(name);
  p.owner_class = ClassOf<C>;
  p.kind = TPropKind::pkObject;
  p.get_object = [get](TComponent& c) -> TComponent* { return (static_cast<C&>(c).*get)(); };
  p.set_object = [set](TComponent& c, TComponent* v) {
    V* value = dynamic_cast<V*>(v);
    if (v != nullptr && value == nullptr) return false;
    (static_cast<C&>(c).*set)(value);
    return true;
  };
  RegisterPublishedProperty(std::move(p));
}

// A variant for ordinal and string properties (a Boolean is the ordinal 0
// or 1).
using TPropValue = std::variant<Int64, string>;

// Sets the published property; false, nothing changed, when the class has
// no such property or the value does not fit its kind.
bool TrySetPropValue(TComponent* obj, std::u16string_view propName, const TPropValue& value);
bool TrySetPropValue(TComponent* obj, std::u16string_view propName, TComponent* value);

// True when the class of obj publishes propName and its ordinal value (for
// an object property: the reference) differs from value.
bool ObjHasPropertyAndNotValue(TComponent* obj, std::u16string_view propName, Int64 value);
bool ObjHasPropertyAndNotValue(TComponent* obj, std::u16string_view propName, const TComponent* value);
// True when obj publishes an object property "Images" that is assigned.
bool HasAssignedImages(TComponent* obj);

// ---------------------------------------------------------------------------
// Walkers (see the top)

using TComponentList = std::vector<TComponent*>;

// Named components of `classes`, or with an assigned Images property, each
// once; a nameless component is skipped with everything below it.
void LoadAllRelevantComponentsOfForm(TComponent* form, const std::vector<TComponentClass>& classes,
                                     TComponentList* list);
// proc(control) for each named component, once per class of `classes` it
// belongs to; the children of nameless components are visited.
void SetAllOfXTypesComponentsToDoThis(TComponent* form, const std::function<void(TComponent*)>& proc,
                                      const std::vector<TComponentClass>& classes);
// Named components for which ObjHasPropertyAndNotValue holds (a component
// reached twice is added twice).
void FindComponentsWPropertyOfTypes(TComponent* form, TComponentList* list, std::u16string_view propName,
                                    Int64 value);
void FindComponentsWPropertyOfTypes(TComponent* form, TComponentList* list, std::u16string_view propName,
                                    const TComponent* value);

// ---------------------------------------------------------------------------
// Component records

struct TMyComponentRec {
  TComponentClass classe = nullptr;
  TComponent* obj = nullptr;
};

class TMyComponentHolder {
 public:
  explicit TMyComponentHolder(const TMyComponentRec& e) : data(e) {}
  TMyComponentRec data;
};

// A string list whose objects are TMyComponentHolder, owned: Clear and the
// destructor free them.
class TMyComponentList : public TStringList {
 public:
  TMyComponentList();
  Integer AddHolder(const string& s, const TMyComponentRec& e);
  TMyComponentHolder* Holder(Integer index) const { return static_cast<TMyComponentHolder*>(Objects(index)); }
};

}  // namespace cv
