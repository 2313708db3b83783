// Messages of other tools (unpacked with every number checked), published
// properties by name, the component records, and the three walkers, also
// when the yield hook destroys components in the middle of a walk.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "controls/components_and_controls_base.h"
#include "platform/forms.h"
#include "platform/image_list/menus.h"
#include "platform/list_box.h"
#include "services/my_kpsmall.h"

namespace cv {
namespace {

// Puts the tool number in the bits from 16 up and the code in the low 16 bits. For example,
// Pack(1, 703) is 0x10000 | 0x2BF = 0x102BF.
std::uintptr_t Pack(Cardinal tool, Cardinal code) { return (static_cast<std::uintptr_t>(tool) << 16) | code; }

// Each row gives a packed wparam and an lparam, then what both unpackers must return. Tool numbers
// 17, 18 and 0xFFFF all come out as tt_no_tool_at_all. A negative lparam gives its magnitude as
// the window, except INT_MIN, which gives 0. Only the low 32 bits of each parameter count.
TEST(ToolMessages, EveryPackedNumberIsCheckedBeforeItIsUsed) {
  struct Row {
    const char* what;
    std::uintptr_t wparam;
    std::intptr_t lparam;
    Word code;
    tool_type tool;
    Cardinal window;
    // The lparam read as a signed Integer, kept unchanged even where the window is not.
    Integer additional;
  } rows[] = {
      {"style broadcast", Pack(1, 703), 0x1234, 703, tt_kwic, 0x1234, 0x1234},
      {"negative window", Pack(16, 5), -77, 5, tt_shell, 77, -77},
      {"last tool", Pack(17, 0xFFFF), 1, 0xFFFF, tt_no_tool_at_all, 1, 1},
      {"tool past the last", Pack(18, 2), 3, 2, tt_no_tool_at_all, 3, 3},
      {"tool far out", Pack(0xFFFF, 2), 3, 2, tt_no_tool_at_all, 3, 3},
      {"most negative window", Pack(0, 9), INT_MIN, 9, tt_wordlist, 0, INT_MIN},
      {"largest window", Pack(0, 9), INT_MAX, 9, tt_wordlist, 0x7FFFFFFF, INT_MAX},
      {"bits past 32 ignored", Pack(2, 1) | (std::uintptr_t{0xABCD} << 40), std::intptr_t{0x500000005}, 1,
       tt_keywords, 5, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Result starts at 99 so the check that unpacking sets it to 0 proves the unpacker wrote it.
    TMessage m{WM_USER + 232, r.wparam, r.lparam, 99};
    const my_message_type a = MessageFromCallingProgram(m);
    EXPECT_EQ(m.Result, 0);
    EXPECT_EQ(a.code_and_tool.code, r.code);
    EXPECT_EQ(a.code_and_tool.calling_tool, r.tool);
    EXPECT_EQ(a.window_which_sent_it, r.window);
    // Result is set back to a nonzero value so the extra unpacker must clear it again on its own.
    m.Result = 99;
    const my_extra_message_type b = MessageExtraFromCallingProgram(m);
    EXPECT_EQ(m.Result, 0);
    EXPECT_EQ(b.code_and_tool.code, r.code);
    EXPECT_EQ(b.code_and_tool.calling_tool, r.tool);
    EXPECT_EQ(b.window_which_sent_it, r.window);
    EXPECT_EQ(b.additional, r.additional);
  }
}

TEST(PublishedProperties, SetByNameWhereTheClassHasThemAndOnlyWithValuesThatFit) {
  TListBox box(nullptr);
  TMainMenu menu;
  TImageList images;
  // The lower-case "color" still reaches Color, so names are matched without regard to case.
  EXPECT_TRUE(TrySetPropValue(&box, u"color", TPropValue{Int64{0x0000FF}}));
  EXPECT_EQ(box.Color(), 0x0000FF);
  EXPECT_TRUE(TrySetPropValue(&box, u"ItemHeight", TPropValue{Int64{21}}));
  EXPECT_EQ(box.ItemHeight(), 21);
  EXPECT_TRUE(TrySetPropValue(&box, u"Text", TPropValue{string(u"hello")}));
  EXPECT_EQ(box.Text(), u"hello");
  EXPECT_FALSE(TrySetPropValue(&box, u"Color", TPropValue{string(u"red")}));      // wrong kind
  // 1 << 40 does not fit a colour, so the set is refused even though the kind is right.
  EXPECT_FALSE(TrySetPropValue(&box, u"Color", TPropValue{Int64{1} << 40}));      // out of range
  EXPECT_FALSE(TrySetPropValue(&box, u"NoSuchProperty", TPropValue{Int64{1}}));
  EXPECT_FALSE(TrySetPropValue(&menu, u"Color", TPropValue{Int64{1}}));           // not a control
  EXPECT_FALSE(TrySetPropValue(nullptr, u"Color", TPropValue{Int64{1}}));
  // An object property is set only if the class publishes it and the value is of the right class.
  EXPECT_FALSE(TrySetPropValue(&box, u"Images", &images));                        // a list box has none
  EXPECT_FALSE(TrySetPropValue(&menu, u"Images", &box));                          // not an image list
  EXPECT_EQ(menu.Images(), nullptr);
  EXPECT_FALSE(HasAssignedImages(&menu));
  EXPECT_TRUE(TrySetPropValue(&menu, u"Images", &images));
  EXPECT_EQ(menu.Images(), &images);
  EXPECT_TRUE(HasAssignedImages(&menu));

  // True only when the property exists and its value differs. Color is 0x0000FF here, so 0 differs
  // and 0x0000FF does not.
  EXPECT_TRUE(ObjHasPropertyAndNotValue(&box, u"Color", Int64{0}));
  EXPECT_FALSE(ObjHasPropertyAndNotValue(&box, u"Color", Int64{0x0000FF}));
  EXPECT_FALSE(ObjHasPropertyAndNotValue(&box, u"Missing", Int64{0}));
  EXPECT_FALSE(ObjHasPropertyAndNotValue(&menu, u"Images", &images));
  // Images now points at images, so a null value counts as different.
  EXPECT_TRUE(ObjHasPropertyAndNotValue(&menu, u"Images", static_cast<const TComponent*>(nullptr)));
  // Setting a null object clears the property, and HasAssignedImages follows it.
  EXPECT_TRUE(TrySetPropValue(&menu, u"Images", static_cast<TComponent*>(nullptr)));
  EXPECT_FALSE(HasAssignedImages(&menu));
}

TEST(ComponentRecords, TheListFreesItsHolders) {
  TListBox box(nullptr);
  TMyComponentList list;
  // A record holds a class test and an object. The second record has no object, and the list still
  // stores it.
  list.AddHolder(u"a", TMyComponentRec{ClassOf<TListBox>, &box});
  list.AddHolder(u"b", TMyComponentRec{ClassOf<TCustomListBox>, nullptr});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Holder(0)->data.obj, &box);
  // The first record's classe accepts the box it was stored with.
  EXPECT_TRUE(list.Holder(0)->data.classe(&box));
  list.Clear();  // ASan's leak check sees the holders freed
  EXPECT_EQ(list.Count(), 0);
  // A holder added after Clear is left for the list's destructor to free.
  list.AddHolder(u"c", TMyComponentRec{});
}

// form
//   PanelA (owned, on the form) -> ListB (owned by the form, on PanelA)
//   "" (owned, on the form)     -> ListD (owned by the nameless panel, on it)
//   MainMenu (with images), "" menu (with images)
struct Fixture {
  TForm form;
  TImageList images;
  TWinControl* panel_a;
  TListBox* list_b;
  TWinControl* nameless;
  TListBox* list_d;
  TMainMenu* menu;
  TMainMenu* nameless_menu;
  Fixture() {
    panel_a = new TWinControl(&form);
    panel_a->SetName(u"PanelA");
    panel_a->SetParent(&form);
    panel_a->SetColor(clBtnFace);
    // ListB is owned by the form but sits on PanelA, so a walk reaches it both as an owned
    // component and as a child.
    list_b = new TListBox(&form);
    list_b->SetName(u"ListB");
    list_b->SetParent(panel_a);
    list_b->SetColor(0x0000FF);
    nameless = new TWinControl(&form);
    nameless->SetParent(&form);
    nameless->SetColor(0x00FF00);
    // ListD is owned by the nameless panel, so it is not among the form's own components and is
    // reached only through the panel's children.
    list_d = new TListBox(nameless);
    list_d->SetName(u"ListD");
    list_d->SetParent(nameless);
    list_d->SetColor(0x0000FF);
    menu = new TMainMenu(&form);
    menu->SetName(u"MainMenu");
    menu->SetImages(&images);
    // This menu has images like MainMenu but no name.
    nameless_menu = new TMainMenu(&form);
    nameless_menu->SetImages(&images);
  }
};

// Collects names in list order; a nameless component gives an empty string.
std::vector<std::u16string> Names(const TComponentList& list) {
  std::vector<std::u16string> out;
  for (TComponent* c : list) out.push_back(c->Name());
  return out;
}

class Walkers : public ::testing::Test {
 protected:
  // The hook captures test locals, so it is cleared before they go out of scope.
  void TearDown() override { AYieldProcessProc = nullptr; }
};

TEST_F(Walkers, WhatEachWalkerReaches) {
  Fixture f;
  int yields = 0;
  AYieldProcessProc = [&] { ++yields; };

  TComponentList relevant;
  LoadAllRelevantComponentsOfForm(&f.form, {ClassOf<TCustomListBox>}, &relevant);
  EXPECT_EQ(Names(relevant), (std::vector<std::u16string>{u"ListB", u"MainMenu"}));
  EXPECT_EQ(yields, 6);  // the five owned components and ListB on PanelA; nothing below the nameless panel
  // Loading again into the same list still leaves two entries, so nothing already listed is added
  // twice.
  LoadAllRelevantComponentsOfForm(&f.form, {ClassOf<TCustomListBox>}, &relevant);
  EXPECT_EQ(relevant.size(), 2u);  // each once
  TComponentList none;
  LoadAllRelevantComponentsOfForm(&f.form, {}, &none);
  EXPECT_TRUE(none.empty());
  // A null result list is accepted without effect.
  LoadAllRelevantComponentsOfForm(&f.form, {ClassOf<TCustomListBox>}, nullptr);

  std::vector<std::u16string> visited;
  // Each class in the set makes its own pass. ListB matches two of the three classes and is
  // reached twice per pass, giving 2 × 2 = 4 visits. ListD is reached once per matching class,
  // giving 2 visits.
  SetAllOfXTypesComponentsToDoThis(
      &f.form, [&](TComponent* c) { visited.push_back(c->Name()); },
      {ClassOf<TCustomListBox>, ClassOf<TListBox>, ClassOf<TCheckListBox>});
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"ListB", u"ListB", u"ListB", u"ListB", u"ListD", u"ListD"}));
  // A null proc is accepted and visits nothing.
  SetAllOfXTypesComponentsToDoThis(&f.form, nullptr, {ClassOf<TListBox>});

  TComponentList coloured;
  // Lists components whose Color differs from clBtnFace: ListB twice and ListD once. PanelA, whose
  // Color equals clBtnFace, is left out.
  FindComponentsWPropertyOfTypes(&f.form, &coloured, u"Color", Int64{clBtnFace});
  EXPECT_EQ(Names(coloured), (std::vector<std::u16string>{u"ListB", u"ListB", u"ListD"}));
  TComponentList with_images;
  FindComponentsWPropertyOfTypes(&f.form, &with_images, u"Images", static_cast<const TComponent*>(nullptr));
  EXPECT_EQ(Names(with_images), (std::vector<std::u16string>{u"MainMenu"}));
  // A null result list is accepted without effect.
  FindComponentsWPropertyOfTypes(&f.form, nullptr, u"Color", Int64{0});
}

TEST_F(Walkers, AComponentDestroyedWhileMessagesArePumpedIsPassedOver) {
  // Which component the yield hook destroys, at which yield, and what each
  // walker then still reaches.
  struct Case {
    const char* what;
    int at_yield;
    // Only one of the two member pointers is set in each case. It picks the victim out of the
    // Fixture made for that case.
    TListBox* Fixture::*victim_l;
    TWinControl* Fixture::*victim_w;
    std::vector<std::u16string> relevant;
  } cases[] = {
      {"ListB before its turn on PanelA", 2, &Fixture::list_b, nullptr, {u"MainMenu"}},
      {"PanelA with ListB on it, before PanelA", 1, nullptr, &Fixture::panel_a, {u"MainMenu"}},
      {"PanelA while at ListB", 2, nullptr, &Fixture::panel_a, {u"MainMenu"}},
      {"ListB after it was added", 3, &Fixture::list_b, nullptr, {u"ListB", u"MainMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    int yields = 0;
    TComponent* victim = c.victim_l ? static_cast<TComponent*>(f.*c.victim_l) : static_cast<TComponent*>(f.*c.victim_w);
    AYieldProcessProc = [&] {
      // The victim is deleted during the at_yield-th yield, which lands in the middle of the walk.
      if (++yields == c.at_yield) delete victim;
    };
    TComponentList relevant;
    LoadAllRelevantComponentsOfForm(&f.form, {ClassOf<TCustomListBox>}, &relevant);
    // A component listed before it went is still listed (the list is the
    // caller's to watch); nothing destroyed is visited afterwards.
    ASSERT_EQ(relevant.size(), c.relevant.size());
    // Only the one-entry results are read by name. In the two-entry case, the first entry is the
    // deleted ListB and must not be touched.
    if (c.relevant.size() == 1) {
      EXPECT_EQ(relevant[0]->Name(), c.relevant[0]);
    }
    // The hook is cleared before this iteration's fixture and counter go out of scope.
    AYieldProcessProc = nullptr;
  }

  // The other two walkers, with the nameless panel (and ListD on it) gone
  // while the walk is at the first component.
  for (int walker = 0; walker < 2; ++walker) {
    Fixture f;
    int yields = 0;
    // The pointer is copied so the hook deletes this fixture's nameless panel, together with ListD
    // on it.
    TWinControl* nameless = f.nameless;
    AYieldProcessProc = [&] {
      // At the second yield the walk has passed only the first component, so nothing below the
      // nameless panel is reached afterwards.
      if (++yields == 2) delete nameless;
    };
    std::vector<std::u16string> seen;
    TComponentList found;
    if (walker == 0)
      SetAllOfXTypesComponentsToDoThis(&f.form, [&](TComponent* c) { seen.push_back(c->Name()); }, {ClassOf<TListBox>});
    else
      FindComponentsWPropertyOfTypes(&f.form, &found, u"Color", Int64{clBtnFace});
    if (walker == 0) {
      // ListB is still visited twice, but ListD, destroyed with its panel, is never visited.
      EXPECT_EQ(seen, (std::vector<std::u16string>{u"ListB", u"ListB"}));
    } else {
      EXPECT_EQ(Names(found), (std::vector<std::u16string>{u"ListB", u"ListB"}));
    }
    AYieldProcessProc = nullptr;
  }
}

TEST_F(Walkers, AProcThatDestroysItsComponentEndsItsBranch) {
  Fixture f;
  std::vector<std::u16string> seen;
  SetAllOfXTypesComponentsToDoThis(
      &f.form,
      [&](TComponent* c) {
        seen.push_back(c->Name());
        // Deleting PanelA from inside the proc also destroys ListB. The walker must then skip both
        // of ListB's visits and go on to ListD.
        if (c == f.panel_a) delete c;
      },
      {ClassOf<TWinControl>});
  // PanelA goes with ListB on it, so neither ListB visit happens.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"PanelA", u"ListD"}));
}

}  // namespace
}  // namespace cv
