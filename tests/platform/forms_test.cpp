// Forms: rescaling, the show / activate / close sequence, and the
// WM_DPICHANGED message with sound and unsound parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/control_host.h"
#include "platform/forms.h"

namespace cv {
namespace {

// ChangeScale(144, 96) multiplies by 1.5 and rounds halves up. The form goes from 400 x 300 to 600
// x 450 but keeps its own position, while the panel's position scales too: 10, 20 becomes 15, 30.
// Inner's 3, 5, 7, 9 become 4.5, 7.5, 10.5, 13.5, which round to 5, 8, 11, 14, and the form's font
// goes from 12 to 18.
TEST(Forms, ChangeScaleScalesBoundsAndFontsOfEverythingOnTheForm) {
  TForm form;
  form.SetBounds(100, 50, 400, 300);
  form.Font().SetPixelSize(12);
  auto* panel = new TWinControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 200, 100);
  auto* inner = new TControl(&form);
  inner->SetParent(panel);
  inner->SetBounds(3, 5, 7, 9);
  inner->Font().SetPixelSize(13);

  form.ChangeScale(144, 96);
  EXPECT_EQ(form.BoundsRect(), (TRect{100, 50, 100 + 600, 50 + 450}));  // the position stays
  EXPECT_EQ(form.Font().PixelSize(), 18);
  EXPECT_EQ(panel->BoundsRect(), (TRect{15, 30, 15 + 300, 30 + 150}));
  EXPECT_EQ(inner->BoundsRect(), (TRect{5, 8, 5 + 11, 8 + 14}));  // 4.5 and 7.5 round up, 10.5 to 11
  EXPECT_EQ(inner->Font().PixelSize(), 20);                        // 19.5

  // Each pair leaves the width at 600: a zero multiplier, a zero divisor, a negative multiplier,
  // and a ratio of one.
  for (auto [m, d] : std::vector<std::pair<Integer, Integer>>{{0, 96}, {96, 0}, {-1, 96}, {96, 96}}) {
    form.ChangeScale(m, d);
    EXPECT_EQ(form.Width(), 600);
  }
}

TEST(Forms, ShowActivateAndClose) {
  TForm form;
  std::vector<std::string> events;
  form.OnShow = [&](void* s) { events.push_back(s == &form ? "show" : "?"); };
  form.OnActivate = [&](void*) { events.push_back("activate"); };
  TCloseAction answer = caNone;
  // Both closes pass the handler caHide, as the two "close(hide)" entries show, and the handler's
  // answer becomes what Close returns. caNone leaves the form shown; caFree hides it.
  form.OnClose = [&](void*, TCloseAction& a) {
    events.push_back(a == caHide ? "close(hide)" : "close(?)");
    a = answer;
  };
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.HandleAllocated());
  EXPECT_TRUE(form.Active());
  EXPECT_EQ(form.Close(), caNone);
  EXPECT_TRUE(form.Visible());
  answer = caFree;
  EXPECT_EQ(form.Close(), caFree);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "close(hide)", "close(hide)"}));

  // OnDestroy runs when a form on the stack goes out of scope, before the flag is read.
  bool destroyed = false;
  {
    TForm other;
    other.OnDestroy = [&](void*) { destroyed = true; };
  }
  EXPECT_TRUE(destroyed);
}

// With the host at 96, a scaled form rescales by the new density over 96: width 100 becomes 150 at
// 144 and 200 at 192. An unscaled form, or a density of 0, 3 or 60000, keeps width 100 and density
// 96. The message returns 0 in every case.
TEST(Forms, DensityChangeRescalesAScaledFormOnlyForASoundDensity) {
  BuiltInHeadlessHost().SetPixelsPerInch(96);
  struct Case {
    const char* what;
    Integer ppi;
    bool scaled;
    Integer want_width;
    Integer want_ppi;
  } cases[] = {
      {"to 144", 144, true, 150, 144},
      {"to 192", 192, true, 200, 192},
      {"not scaled", 144, false, 100, 96},
      {"density 0", 0, true, 100, 96},
      {"density absurd", 60000, true, 100, 96},
      {"density tiny", 3, true, 100, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TForm form;
    EXPECT_EQ(form.PixelsPerInch(), 96);
    form.SetScaled(c.scaled);
    form.SetBounds(0, 0, 100, 100);
    // The suggested rectangle is 20 wide, yet each expected width comes from scaling alone, so
    // this rectangle never sets the size.
    const TRect suggested{10, 20, 30, 40};
    EXPECT_EQ(SendDpiChanged(form, c.ppi, suggested), 0);
    EXPECT_EQ(form.Width(), c.want_width);
    EXPECT_EQ(form.PixelsPerInch(), c.want_ppi);
  }
}

TEST(Forms, TheSuggestedRectangleIsTakenOnlyFromSendDpiChanged) {
  struct Probe : TForm {
    std::vector<const TRect*> seen;
    // Records the rectangle that DpiChangedRect finds for each WM_DPICHANGED, then lets the form
    // handle the message as usual.
    void WMDpiChanged(TMessage& m) override {
      seen.push_back(DpiChangedRect(m));
      TForm::WMDpiChanged(m);
    }
  } form;
  const TRect suggested{1, 2, 3, 4};
  SendDpiChanged(form, 120, suggested);
  ASSERT_EQ(form.seen.size(), 1u);
  ASSERT_NE(form.seen[0], nullptr);
  EXPECT_EQ(*form.seen[0], suggested);
  // The same message from anywhere else: no rectangle, and nothing read
  // through LParam (ASan would see a wild read).
  TRect stale{5, 6, 7, 8};
  for (std::intptr_t lparam : {std::intptr_t{0}, std::intptr_t{0x1234}, std::intptr_t{-1},
                               reinterpret_cast<std::intptr_t>(&stale), reinterpret_cast<std::intptr_t>(&suggested)}) {
    // WParam carries 120 in both halves. For each LParam here (null, small, negative, or pointing
    // at a real rectangle) a plain Perform must yield no rectangle.
    form.Perform(WM_DPICHANGED, (120u << 16) | 120u, lparam);
    EXPECT_EQ(form.seen.back(), nullptr) << lparam;
  }
  // A different message also gives no rectangle, even when LParam points at a valid one.
  TMessage other{WM_SIZE, 0, reinterpret_cast<std::intptr_t>(&suggested), 0};
  EXPECT_EQ(DpiChangedRect(other), nullptr);
}

TEST(Forms, DialogOwnersAreForms) {
  TForm form;
  form.SetCaption(u"Owner");
  EXPECT_EQ(form.Caption(), u"Owner");
  EXPECT_EQ(form.Text(), u"Owner");
}

}  // namespace
}  // namespace cv
