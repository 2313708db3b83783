// The input controls: their state, the user actions they take, and painting
// each of them on a recording canvas.
#include "platform/input_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/canvas_recording.h"
#include "platform/sysutils.h"

namespace cv {
namespace {

// Presses and releases the left button at one client point, by default 2, 2.
void Click(TControl& c, Integer x = 2, Integer y = 2) {
  c.Perform(WM_LBUTTONDOWN, 0, PointToLParam(x, y));
  c.Perform(WM_LBUTTONUP, 0, PointToLParam(x, y));
}

// A click and Space each toggle the box and each raises OnClick. Once the box is disabled, a click
// leaves it unchanged.
TEST(InputControls, ChecksAndRadioButtons) {
  TWinControl form(nullptr);
  auto* box = new TCheckBox(&form);
  box->SetParent(&form);
  int clicks = 0;
  box->OnClick = [&](TControl&, Integer, Integer) { ++clicks; };
  Click(*box);
  EXPECT_TRUE(box->Checked());
  box->Perform(WM_KEYDOWN, VK_SPACE);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);
  box->SetEnabled(false);
  Click(*box);
  EXPECT_FALSE(box->Checked());

  // Radio buttons of one parent exclude each other; another parent's do not.
  auto* r1 = new TRadioButton(&form);
  auto* r2 = new TRadioButton(&form);
  TWinControl other(nullptr);
  auto* r3 = new TRadioButton(&other);
  r1->SetParent(&form);
  r2->SetParent(&form);
  r3->SetParent(&other);
  // R3 is checked under another parent first, so clicking r2 must clear r1 yet leave r3 checked.
  r3->SetChecked(true);
  r1->SetChecked(true);
  Click(*r2);
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(r3->Checked());
  r2->SetChecked(false);  // unchecking touches no other
  EXPECT_FALSE(r1->Checked());
}

TEST(InputControls, GroupsKeepTheirChoiceWithinTheItems) {
  TRadioGroup group(nullptr);
  group.Items().SetCommaText(u"a,b,c");
  struct Case {
    Integer set;
    Integer got;
  } cases[] = {{1, 1}, {3, -1}, {-2, -1}, {2, 2}, {-1, -1}};
  // An index equal to the count (3), or below -1, reads back as -1, as does -1 itself. Indices 0
  // to 2 are kept.
  for (const Case& c : cases) {
    group.SetItemIndex(c.set);
    EXPECT_EQ(group.ItemIndex(), c.got) << c.set;
  }
  group.SetItemIndex(2);
  // Deleting the chosen item clears the choice to -1 rather than moving it to a neighbour.
  group.Items().Delete(2);
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetBounds(0, 0, 200, 100);
  Click(group, 20, 18 + 20 + 5);  // the second item's row
  EXPECT_EQ(group.ItemIndex(), 1);

  TCheckGroup checks(nullptr);
  checks.Items().SetCommaText(u"x,y,z");
  checks.SetChecked(2, true);
  checks.SetChecked(5, true);  // outside: ignored
  EXPECT_TRUE(checks.Checked(2));
  EXPECT_FALSE(checks.Checked(5));
  // After the delete two items remain, so index 2 is outside and reads unchecked, while 0 and 1
  // keep their own flags.
  checks.Items().Delete(2);
  EXPECT_FALSE(checks.Checked(2));  // outside the items now
  checks.SetChecked(0, true);
  EXPECT_TRUE(checks.Checked(0));
  EXPECT_FALSE(checks.Checked(1));
}

TEST(InputControls, SpinEditsAndDatePickerRefuseWhatTheyCannotHold) {
  TSpinEdit spin(nullptr);
  spin.SetValue(12);
  // Narrowing the limits below the current 12 pulls the value down to 10. Up at the maximum then
  // stays at 10, and Down steps by one to 9.
  spin.SetLimits(0, 10);
  EXPECT_EQ(spin.Value(), 10);
  spin.Perform(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(spin.Value(), 10);
  spin.Perform(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(spin.Value(), 9);

  TFloatSpinEdit f(nullptr);
  EXPECT_EQ(f.SpinType(), sptFloat);
  f.SetFloatValue(2.5);
  // NaN and infinity are refused, so the value stays 2.5. One Up with increment 0.25 then gives
  // 2.75.
  f.SetFloatValue(std::numeric_limits<double>::quiet_NaN());
  f.SetFloatValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(f.FloatValue(), 2.5);
  f.SetIncrement(0.25);
  f.Perform(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(f.FloatValue(), 2.75);

  TDateTimePicker d(nullptr);
  // The fraction 0.75 is a time of day; Date keeps only the whole day.
  d.SetDate(EncodeDate(2024, 2, 29) + 0.75);
  EXPECT_EQ(d.Date(), EncodeDate(2024, 2, 29));
  // Each of these values is refused and the leap day set above stays. The last day of year 9999 is
  // still accepted.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e7, 2958466.0})
    d.SetDate(bad);
  EXPECT_EQ(d.Date(), EncodeDate(2024, 2, 29));
  d.SetDate(EncodeDate(9999, 12, 31));
  EXPECT_EQ(d.Date(), EncodeDate(9999, 12, 31));
}

TEST(InputControls, EditsTypeAndMemosKeepLines) {
  TEdit e(nullptr);
  int changes = 0;
  e.OnChange = [&](TCustomEdit&) { ++changes; };
  // Each WM_CHAR counts as one change. a, b, backspace and c make four; each surrogate half adds
  // one; the backspace that removes the whole pair is the seventh.
  for (char16_t c : std::u16string(u"ab\bc")) e.Perform(WM_CHAR, c);
  e.Perform(WM_CHAR, 0xD83D);  // half of a pair alone is still one unit typed
  e.Perform(WM_CHAR, 0xDE00);
  e.Perform(WM_CHAR, u'\b');  // takes the whole pair
  EXPECT_EQ(e.Text(), u"ac");
  EXPECT_EQ(changes, 7);
  e.SetReadOnly(true);
  e.Perform(WM_CHAR, u'x');
  EXPECT_EQ(e.Text(), u"ac");

  TMemo m(nullptr);
  // Carriage return opens a new line. After "one", "two" and an empty third line, the first
  // backspace joins the empty line back onto "two". The second removes its o, and x gives "twx".
  for (char16_t c : std::u16string(u"one\rtwo\r\b\bx")) m.Perform(WM_CHAR, c);
  EXPECT_EQ(m.Lines().CommaText(), u"one,twx");

  TFileNameEdit file(nullptr);
  EXPECT_FALSE(file.MultiSelect());
  // The option set is a bit mask, so multi-select is 1 shifted left by ofAllowMultiSelect.
  file.SetDialogOptions(1u << ofAllowMultiSelect);
  EXPECT_TRUE(file.MultiSelect());
}

TEST(InputControls, EachPaintsWithinItsClientArea) {
  TWinControl form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* box = new TCheckBox(&form);
  auto* radio = new TRadioButton(&form);
  auto* rg = new TRadioGroup(&form);
  rg->Items().SetCommaText(u"a,b");
  rg->SetItemIndex(0);
  auto* cg = new TCheckGroup(&form);
  cg->Items().SetCommaText(u"a,b");
  cg->SetChecked(1, true);
  auto* spin = new TSpinEdit(&form);
  auto* picker = new TDateTimePicker(&form);
  auto* pwd = new TEdit(&form);
  pwd->SetPasswordChar(u'*');
  pwd->SetText(u"secret");
  auto* memo = new TMemo(&form);
  memo->Lines().SetCommaText(u"a,b,c");
  auto* file = new TFileNameEdit(&form);
  auto* folder = new TFolderNameEdit(&form);
  auto* frame = new TFrame(&form);
  box->SetChecked(true);
  radio->SetChecked(true);
  for (TControl* c : std::initializer_list<TControl*>{box, radio, rg, cg, spin, picker, pwd, memo, file, folder,
                                                      frame}) {
    TRecordingCanvas canvas(c->Width(), c->Height());
    c->PaintTo(canvas);
    EXPECT_FALSE(canvas.Ops.empty());
    // Text and polygon operations are skipped. Every other recorded rectangle must lie between 0,
    // 0 and the control's width and height.
    for (const TCanvasOp& op : canvas.Ops) {
      if (op.kind == TCanvasOpKind::text || op.kind == TCanvasOpKind::polygon) continue;
      EXPECT_GE(op.rect.Left, 0);
      EXPECT_GE(op.rect.Top, 0);
      EXPECT_LE(op.rect.Right, c->Width());
      EXPECT_LE(op.rect.Bottom, c->Height());
    }
  }
  // A password edit shows its characters as the password character.
  TRecordingCanvas canvas(pwd->Width(), pwd->Height());
  pwd->PaintTo(canvas);
  bool shown_masked = false;
  // The six characters of "secret" must be drawn as six asterisks.
  for (const TCanvasOp& op : canvas.TextOps())
    if (op.text == u"******") shown_masked = true;
  EXPECT_TRUE(shown_masked);
}

}  // namespace
}  // namespace cv
