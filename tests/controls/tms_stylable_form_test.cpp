// The stylable form: icon height and rescaling for the screen's density,
// density changes while open (with sound and damaged messages), the style
// broadcast, collected controls that go before the form, and the state
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/colour_listboxes_and_combos.h"
#include "controls/styled_listboxes.h"
#include "controls/tms_stylable_form.h"
#include "controls/tool_imagelist_master.h"
#include "painting/style_colour_tables.h"
#include "platform/control_host.h"
#include "platform/list_box.h"
#include "services/my_kpsmall.h"
#include "tests/test_support.h"

namespace cv {
namespace {

class StylableForm : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    BuiltInHeadlessHost().SetPixelsPerInch(96);
    GlobalImageHeight = 20;
    GlobalImageDimension = dim20;
    GlobalMonitorFontScale = 1.0f;
    GlobalTMSStyle = 0;
    AYieldProcessProc = nullptr;
  }
};

// A form with the kinds of controls the form collects.
struct Tool {
  TTMSStylableForm* form;
  TListBox* plain;
  TCheckListBox* checks;
  TColourSharingCombo* combo;
  TAdvOfficePager* pager;
  TColourSharingListbox* colours;
  TStyledColumnListbox* columns;
  TMainMenu* menu;
  TImageList own_images{nullptr, 20, 20};
  explicit Tool(TTMSStylableForm* f) : form(f) {
    plain = Place(new TListBox(form), u"Plain");
    checks = Place(new TCheckListBox(form), u"Checks");
    combo = Place(new TColourSharingCombo(form), u"Combo");
    pager = Place(new TAdvOfficePager(form), u"Pager");
    colours = Place(new TColourSharingListbox(form), u"Colours");
    columns = Place(new TStyledColumnListbox(form), u"Columns");
    columns->Font().SetPixelSize(11);
    menu = new TMainMenu(form);
    menu->SetName(u"Menu");
    menu->SetImages(&own_images);
    form->AddAFormStyler(form);
  }
  template <class T>
  T* Place(T* c, const char16_t* name) {
    c->SetName(name);
    c->SetParent(form);
    return c;
  }
};

TEST_F(StylableForm, ScreenDensitiesSetTheIconHeightAndRescaleTheCollectedControls) {
  struct Row {
    Integer ppi;
    Integer image_height;
    bool adjust;
    Single scale;
  } rows[] = {{96, 20, false, 1.0f}, {120, 24, true, 1.25f}, {144, 32, true, 1.5f}, {192, 40, true, 2.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ppi);
    BuiltInHeadlessHost().SetPixelsPerInch(r.ppi);
    TTMSStylableForm form;
    Tool tool(&form);
    EXPECT_EQ(form.PixelsPerInch(), r.ppi);
    EXPECT_EQ(form.ComponentsToResize().size(), 7u);  // the six controls and the menu with images
    form.Font().SetPixelSize(21);
    const Integer plain_before = tool.plain->ItemHeight();
    const Integer combo_before = tool.combo->ItemHeight();

    form.Show();  // OnShow is the tool's to wire; FormShow is what it calls
    form.FormShow(&form);

    EXPECT_EQ(GlobalImageHeight, r.image_height);
    EXPECT_FLOAT_EQ(GlobalMonitorFontScale, r.scale);
    EXPECT_EQ(form.needs_size_adjust, r.adjust);
    EXPECT_EQ(ImageListMain(), MasterImageList(IntegerToImageDimension(r.image_height)));
    const Integer item = static_cast<Integer>(std::lround(r.image_height * 0.8));
    if (r.adjust) {
      EXPECT_EQ(tool.plain->ItemHeight(), item);
      EXPECT_EQ(tool.checks->ItemHeight(), item);
      EXPECT_EQ(tool.combo->ItemHeight(), item);
      EXPECT_EQ(tool.pager->TabHeight(), ScreenScaled(TAdvOfficePager::kDesignTabHeight, r.scale));
      EXPECT_EQ(tool.menu->Images(), MasterImageList(IntegerToImageDimension(r.image_height)));
      EXPECT_EQ(tool.colours->ItemHeight(), ScreenScaled(16, r.scale));
      EXPECT_EQ(tool.columns->Font().PixelSize(), 21);  // the form's font
    } else {
      EXPECT_EQ(tool.plain->ItemHeight(), plain_before);
      EXPECT_EQ(tool.combo->ItemHeight(), combo_before);
      EXPECT_EQ(tool.pager->TabHeight(), TAdvOfficePager::kDesignTabHeight);
      EXPECT_EQ(tool.menu->Images(), &tool.own_images);
      EXPECT_EQ(tool.columns->Font().PixelSize(), 11);
    }
  }
}

TEST_F(StylableForm, MovingBackTo96KeepsRescaling) {
  BuiltInHeadlessHost().SetPixelsPerInch(144);
  TTMSStylableForm form;
  form.SetBounds(0, 0, 600, 300);
  Tool tool(&form);
  form.FormShow(&form);
  ASSERT_EQ(tool.plain->ItemHeight(), 26);
  const TRect suggested{10, 20, 410, 220};
  EXPECT_EQ(SendDpiChanged(form, 96, suggested), 0);
  EXPECT_EQ(form.Win_recommended_size, suggested);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_TRUE(form.needs_size_adjust);
  EXPECT_EQ(GlobalImageHeight, 20);
  EXPECT_EQ(tool.plain->ItemHeight(), 16);
  EXPECT_EQ(form.Width(), 400);  // rescaled by the form itself, once
}

TEST_F(StylableForm, DamagedDensityMessagesChangeNothing) {
  TTMSStylableForm form;
  form.SetBounds(0, 0, 300, 200);
  Tool tool(&form);
  form.FormShow(&form);
  const TRect before = form.Win_recommended_size;
  struct Case {
    const char* what;
    std::uintptr_t wparam;
    std::intptr_t lparam;
  } cases[] = {
      {"density 0", 0, 0},
      {"absurd density", (60000u << 16) | 60000u, 0},
      {"density 1", 1, 0},
      {"garbage rectangle", (144u << 16) | 144u, 0x10},
      {"stale rectangle", (144u << 16) | 144u, reinterpret_cast<std::intptr_t>(&before)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(form.Perform(WM_DPICHANGED, c.wparam, c.lparam), 0);
    EXPECT_EQ(form.Win_recommended_size, before);
  }
  // The sound densities of the last two were acted on; the rest not at all.
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(GlobalImageHeight, 32);
  EXPECT_EQ(form.Width(), 450);
}

TEST_F(StylableForm, CollectedControlsThatGoFirstLeaveTheList) {
  BuiltInHeadlessHost().SetPixelsPerInch(144);
  TTMSStylableForm form;
  Tool tool(&form);
  ASSERT_EQ(form.ComponentsToResize().size(), 7u);
  delete tool.plain;
  delete tool.pager;
  delete tool.columns;
  EXPECT_EQ(form.ComponentsToResize().size(), 4u);
  form.FormShow(&form);  // rescales what is left; ASan sees no use of the freed ones
  EXPECT_EQ(tool.checks->ItemHeight(), 26);

  // A control destroyed by another one's rescaling, mid-pass.
  auto* late = tool.Place(new TListBox(&form), u"Late");
  form.AddAFormStyler(&form);
  EXPECT_EQ(form.ComponentsToResize().size(), 5u);
  delete late;
  form.CorrigeFormScreenRes();
  EXPECT_EQ(form.ComponentsToResize().size(), 4u);

  // A styler owned by another form that goes first.
  TTMSStylableForm other;
  {
    auto* host_form = new TForm(nullptr);
    other.AddAFormStyler(host_form);
    ASSERT_NE(other.GetFormStyler(), nullptr);
    delete host_form;
  }
  EXPECT_EQ(other.GetFormStyler(), nullptr);
}

TEST_F(StylableForm, StyleBroadcastActsOnCode703Only) {
  TTMSStylableForm form;
  Tool tool(&form);
  int yields = 0;
  AYieldProcessProc = [&] { ++yields; };
  GlobalTMSStyle = 3;
  const TColor style_colour = GetABaseTMSBackgroundColour(3);
  form.SetColor(0x123456);
  ASSERT_NE(style_colour, 0x123456);
  BuiltInHeadlessHost().ResetCounts();

  for (Word code : {Word{0}, Word{702}, Word{704}, Word{0xFFFF}}) {
    EXPECT_EQ(form.Perform(WM_BROADCAST_BY_SHELL, (1u << 16) | code, 42), 0) << code;
    EXPECT_EQ(form.Color(), 0x123456) << code;
  }
  EXPECT_EQ(yields, 0);
  EXPECT_EQ(form.Perform(WM_BROADCAST_BY_SHELL, (200u << 16) | 703u, INT32_MIN), 0);  // a damaged sender is no matter
  EXPECT_EQ(form.Color(), style_colour);
  EXPECT_EQ(form.GetFormStyler()->Style(), 3);
  const Integer invalidated = BuiltInHeadlessHost().InvalidateCount(&form);
  EXPECT_GT(invalidated, 0);
  // Pending messages are let through first (once more when the styler's
  // own change notice comes back, which then finds the colour in place).
  const int yields_after_change = yields;
  EXPECT_GE(yields_after_change, 1);
  // Already in the style's colour: nothing more.
  form.Perform(WM_BROADCAST_BY_SHELL, 703, 0);
  EXPECT_EQ(BuiltInHeadlessHost().InvalidateCount(&form), invalidated);
  EXPECT_EQ(form.Color(), style_colour);
  EXPECT_EQ(yields, yields_after_change + 1);
}

TEST_F(StylableForm, CreationActivationAndCentre) {
  ApplicationDefaultFont().SetPixelSize(15);
  TTMSStylableForm form;
  EXPECT_TRUE(form.done_create_things);
  EXPECT_FALSE(form.Scaled());
  EXPECT_TRUE(form.ParentFont());
  EXPECT_EQ(form.Font().PixelSize(), 15);
  EXPECT_EQ(form.GetFormStyler(), nullptr);
  EXPECT_TRUE(form.ComponentsToResize().empty());
  ApplicationDefaultFont().SetPixelSize(13);

  GlobalTMSStyle = 5;
  form.Show();  // activation is wired to FormActivate
  EXPECT_EQ(form.Color(), GetABaseTMSBackgroundColour(5));

  form.SetBounds(100, 200, 300, 401);
  EXPECT_EQ(form.GetCentreofMainForm(), (TPoint{250, 400}));
  struct WithChild : TTMSStylableForm {
    TForm child;
    TCustomForm* GetChildForm() override { return &child; }
  } parent;
  parent.child.SetBounds(0, 0, 10, 20);
  EXPECT_EQ(parent.GetCentreofMainForm(), (TPoint{5, 10}));
}

TEST_F(StylableForm, StateIsSavedUnderTheNameItWasReadFrom) {
  testing_support::ScratchDir dir;
  const string ini = dir.UPath("tool.ini");
  struct Named : TTMSStylableForm {
    string name;
    string TheIniName() override { return name; }
  };
  {
    Named form;
    form.name = ini;
    form.FormShow(&form);
    form.name = dir.UPath("other.ini");  // asked again only at the next show
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path("tool.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("other.ini")));
  {
    TTMSStylableForm unnamed;  // the default name keeps no state
    unnamed.FormShow(&unnamed);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace cv
