// The control model: ownership and names, free notifications, parents and
// children, message dispatch, fonts, windows, timers on the virtual clock,
// the host's screen, and painting through the canvas at each child's place.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas_recording.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/post_message.h"

namespace cv {
namespace {

// Logs its own destruction and the notifications it hears.
class Probe : public TComponent {
 public:
  // The log is borrowed, not owned, so each test declares its vector before the probes that write
  // into it and keeps it alive until the last probe is gone.
  Probe(TComponent* owner, std::vector<std::string>* log, std::string tag)
      : TComponent(owner), log_(log), tag_(std::move(tag)) {}
  // This body runs before the base TComponent destructor, so "~tag" is logged before anything the
  // base destructor sets off, such as freeing the components this probe owns or telling others of
  // the removal.
  ~Probe() override { log_->push_back("~" + tag_); }
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::opRemove) {
      log_->push_back(tag_ + " hears removal");
      // The departing component is only compared here, never dereferenced, and the pointer is
      // cleared so the probe keeps no reference to a freed object.
      if (c == watched) watched = nullptr;
    }
  }
  TComponent* watched = nullptr;

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

// a and b are owned by root, but b1 is owned by b, so root counts 2. Valid indexes run from 0 to
// ComponentCount()-1, and anything outside that range, above or below, gives nullptr. Deleting
// root logs its own entry first and then frees its components newest first: b, which takes b1 with
// it, and then a.
TEST(Components, OwnerDestroysWhatItOwnsLastFirst) {
  std::vector<std::string> log;
  auto* root = new Probe(nullptr, &log, "root");
  new Probe(root, &log, "a");
  auto* b = new Probe(root, &log, "b");
  new Probe(b, &log, "b1");
  EXPECT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->Components(1), b);
  EXPECT_EQ(root->Components(2), nullptr);
  EXPECT_EQ(root->Components(-1), nullptr);
  delete root;
  EXPECT_EQ(log, (std::vector<std::string>{"~root", "~b", "~b1", "~a"}));
}

// The owner is told of the removal only after the departing component's own destructor body has
// run, and it also drops that component from its list.
TEST(Components, DestroyingOneLeavesItsOwner) {
  std::vector<std::string> log;
  Probe root(nullptr, &log, "root");
  auto* a = new Probe(&root, &log, "a");
  delete a;
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"~a", "root hears removal"}));
}

// These cases show the naming rules. A name is unique among siblings regardless of case. It may
// start with a letter or an underscore but not a digit. It may not contain a hyphen or a non-ASCII
// letter. A component may set its own name again. Any number of siblings may have the empty name.
TEST(Components, Names) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  struct Case {
    TComponent* who;
    const char16_t* name;
    bool ok;
  };
  const Case cases[] = {
      {a, u"Bar1", true},   {b, u"bar1", false},  // unique among siblings, ignoring case
      {b, u"_bar2", true},  {a, u"Bar1", true},   // its own name again
      {a, u"1bar", false},  {a, u"bar-x", false}, {a, u"b\u00E4r", false},
      {b, u"", true},       {a, u"", true},
  };
  // A char16_t name does not print, so a failure is labelled with the name's length instead.
  for (const Case& c : cases) EXPECT_EQ(c.who->SetName(c.name), c.ok) << std::u16string_view(c.name).size();
  a->SetName(u"Progress");
  // Lookup ignores case, as it does in the uniqueness check, and the empty name matches nothing
  // even though both children now have it.
  EXPECT_EQ(owner.FindComponent(u"PROGRESS"), a);
  EXPECT_EQ(owner.FindComponent(u""), nullptr);
  EXPECT_EQ(owner.FindComponent(u"none"), nullptr);
}

TEST(Components, FreeNotificationClearsAPointerBeforeItDangles) {
  std::vector<std::string> log;
  auto watcher = std::make_unique<Probe>(nullptr, &log, "watcher");
  auto* target = new Probe(nullptr, &log, "target");
  watcher->watched = target;
  // After this call the watcher hears the target's removal, even though neither of them owns the
  // other.
  watcher->FreeNotification(target);
  watcher->FreeNotification(target);  // twice is once
  delete target;
  EXPECT_EQ(watcher->watched, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"~target", "watcher hears removal"}));
  // The partner is gone from the watcher's list: destroying it tells no one.
  log.clear();
  watcher.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"~watcher"}));

  // Both directions, and removal.
  auto* x = new Probe(nullptr, &log, "x");
  auto* y = new Probe(nullptr, &log, "y");
  // The link works from the caller's side too: deleting y, the one that asked, makes x hear the
  // removal.
  y->FreeNotification(x);
  log.clear();
  delete y;
  EXPECT_EQ(log, (std::vector<std::string>{"~y", "x hears removal"}));
  auto* z = new Probe(nullptr, &log, "z");
  z->FreeNotification(x);
  // Removing the link before either component dies means neither hears of the other, so the log
  // holds only the two destructor entries.
  z->RemoveFreeNotification(x);
  log.clear();
  delete x;
  delete z;
  EXPECT_EQ(log, (std::vector<std::string>{"~x", "~z"}));
}

// The registry is process-wide, so indexes are taken from the size before this test. Registering a
// name that is already present, even in different case, replaces the entry where it stands: its
// page becomes "Other" and its factory becomes the TWinControl one, while the stored class name
// keeps its first spelling. A null factory adds nothing, so two entries are added, not four.
TEST(Components, ClassRegistry) {
  const std::size_t before = RegisteredComponentClasses().size();
  RegisterComponents(u"Tests", u"TProbeOne", [](TComponent* o) -> TComponent* { return new TComponent(o); });
  RegisterComponents(u"Tests", u"TProbeTwo", [](TComponent* o) -> TComponent* { return new TGraphicControl(o); });
  RegisterComponents(u"Other", u"tprobeone", [](TComponent* o) -> TComponent* { return new TWinControl(o); });
  RegisterComponents(u"Tests", u"TProbeNull", nullptr);
  ASSERT_EQ(RegisteredComponentClasses().size(), before + 2);
  EXPECT_EQ(RegisteredComponentClasses()[before].palette_page, u"Other");
  EXPECT_EQ(RegisteredComponentClasses()[before].class_name, u"TProbeOne");
  TComponent owner(nullptr);
  // Lookup ignores case, and the newest factory, the TWinControl one, builds the component for the
  // given owner.
  EXPECT_NE(dynamic_cast<TWinControl*>(CreateComponentOfClass(u"TPROBEONE", &owner)), nullptr);
  EXPECT_EQ(CreateComponentOfClass(u"TProbeNull", &owner), nullptr);
  // Only the TPROBEONE lookup created anything; the name registered with a null factory created
  // nothing.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// Owner and parent are separate links here. The form owns the label (ComponentCount), but the
// panel is its parent (ControlCount). Case 0 deletes only the form, case 1 deletes the label
// first, and case 2 deletes the panel first.
TEST(Controls, ParentsDestroyTheirChildrenOnce) {
  // A form owns a panel and a label; the label sits on the panel.  Whatever
  // goes first, nothing is freed twice (AddressSanitizer watches).
  for (int order = 0; order < 3; ++order) {
    auto* form = new TWinControl(nullptr);
    auto* panel = new TWinControl(form);
    auto* label = new TGraphicControl(form);
    panel->SetParent(form);
    label->SetParent(panel);
    EXPECT_EQ(panel->ControlCount(), 1);
    EXPECT_EQ(form->ComponentCount(), 2);
    if (order == 1) {
      delete label;
      EXPECT_EQ(panel->ControlCount(), 0);
      EXPECT_EQ(form->ComponentCount(), 1);
    }
    if (order == 2) {
      // Deleting a parent frees its child controls even when a different component owns them, and
      // the form's owned list drops both.
      delete panel;  // takes the label with it
      EXPECT_EQ(form->ComponentCount(), 0);
      EXPECT_EQ(form->ControlCount(), 0);
    }
    delete form;
  }
}

// SetParent refuses any parent that would close a loop, including the control itself, and a
// refused call leaves the current parent in place. SetParent(nullptr) then detaches b from a.
TEST(Controls, ParentTreeHasNoCycles) {
  TWinControl a(nullptr), b(nullptr);
  b.SetParent(&a);
  a.SetParent(&b);  // refused
  EXPECT_EQ(a.Parent(), nullptr);
  b.SetParent(&b);
  EXPECT_EQ(b.Parent(), &a);
  b.SetParent(nullptr);
  EXPECT_EQ(a.ControlCount(), 0);
}

// SetBounds takes left, top, width, height, while BoundsRect gives left, top, right, bottom. With
// (5, 6, -3, 7) the width is clamped to 0, so the right edge is 5 and the bottom is 6 + 7 = 13.
TEST(Controls, BoundsAndOrigins) {
  TWinControl form(nullptr);
  auto* panel = new TWinControl(&form);
  auto* child = new TGraphicControl(&form);
  panel->SetParent(&form);
  child->SetParent(panel);
  panel->SetBounds(10, 20, 100, 50);
  child->SetBounds(5, 6, -3, 7);  // negative width taken as 0
  EXPECT_EQ(child->BoundsRect(), (TRect{5, 6, 5, 13}));
  // The client origin adds each parent's place: the panel at (10, 20) plus the child at (5, 6)
  // gives (15, 26), with the form at (0, 0).
  EXPECT_EQ(child->ClientOrigin(), (TPoint{15, 26}));
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 100, 50}));
  child->SetBounds(80, 40, 10, 10);
  // ControlAtPos works in the panel's client coordinates. The child spans x 80 to 90, so 85 hits
  // it and 79 lies just left of its edge.
  EXPECT_EQ(panel->ControlAtPos(85, 45), child);
  EXPECT_EQ(panel->ControlAtPos(79, 45), nullptr);
  child->SetVisible(false);
  EXPECT_EQ(panel->ControlAtPos(85, 45), nullptr);
  EXPECT_FALSE(child->Showing());
  child->SetVisible(true);
  panel->SetVisible(false);
  // Showing needs the control and every parent above it to be visible, so hiding the panel hides
  // the child as well.
  EXPECT_FALSE(child->Showing());
}

// Each handler chained onto WM_USER + 1 records its call, so the test can see which handlers ran
// and in what order. CreateWnd records the control's Left, so the test can tell which control got
// its window and when.
class Recorder : public TWinControl {
 public:
  explicit Recorder(TComponent* owner) : TWinControl(owner) {
    SetMessageHandler(WM_USER + 1, [this](TMessage& m) {
      seen.push_back("first");
      m.Result = 11;
    });
    // A later handler replaces it and may call the one it replaced.
    inherited = SetMessageHandler(WM_USER + 1, [this](TMessage& m) {
      seen.push_back("second");
      inherited(m);
      m.Result += 1;
    });
  }
  // WM_USER + 2 has no registered handler, so it reaches here, and the base handler leaves its
  // result at 0.
  void DefaultHandler(TMessage& m) override {
    if (m.Msg == WM_USER + 2) seen.push_back("default");
    TWinControl::DefaultHandler(m);
  }
  void CreateWnd() override {
    // The base call comes first so that the entry is logged only once the window exists.
    TWinControl::CreateWnd();
    seen.push_back("window " + std::to_string(Left()));
  }
  std::vector<std::string> seen;
  TMessageHandler inherited;
};

TEST(Controls, MessagesGoToTheirHandlers) {
  Recorder r(nullptr);
  EXPECT_EQ(r.Perform(WM_USER + 1), 12);
  EXPECT_EQ(r.Perform(WM_USER + 2), 0);
  EXPECT_EQ(r.seen, (std::vector<std::string>{"second", "first", "default"}));
  // Clicks arrive with the client point packed as the window system packs it.
  TPoint at{};
  r.OnClick = [&](TControl&, Integer x, Integer y) { at = TPoint{x, y}; };
  // The x of -7 survives the round trip, so each packed half carries its sign.
  r.Perform(WM_LBUTTONUP, 0, PointToLParam(-7, 300));
  EXPECT_EQ(at, (TPoint{-7, 300}));
  // A disabled control does not raise OnClick, so `at` keeps the last point.
  r.SetEnabled(false);
  r.Perform(WM_LBUTTONUP, 0, PointToLParam(1, 1));
  EXPECT_EQ(at, (TPoint{-7, 300}));
  // The round trip is checked at zero, at -1 and at both ends of the signed 16-bit range.
  for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{0, 0}, {32767, -32768}, {-1, -1}, {1234, 5}})
    EXPECT_EQ(LParamToPoint(PointToLParam(x, y)), (TPoint{x, y}));
}

// Asking for a child's window first makes the parent's window: the form logs "window 0" and then a
// logs "window 1". Repeated HandleNeeded calls later add nothing, since each window is made once.
TEST(Controls, WindowsAreMadeOnceParentFirst) {
  auto* form = new Recorder(nullptr);
  auto* a = new Recorder(form);
  a->SetBounds(1, 0, 5, 5);
  a->SetParent(form);
  EXPECT_FALSE(a->HandleAllocated());
  a->HandleNeeded();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(form->seen, (std::vector<std::string>{"window 0"}));
  EXPECT_EQ(a->seen, (std::vector<std::string>{"window 1"}));
  auto* b = new Recorder(form);
  b->SetBounds(2, 0, 5, 5);
  b->SetParent(form);  // the parent has its window: b gets one at once
  EXPECT_EQ(b->seen, (std::vector<std::string>{"window 2"}));
  form->HandleNeeded();
  a->HandleNeeded();
  EXPECT_EQ(form->seen.size(), 1u);
  EXPECT_EQ(a->seen.size(), 1u);
  delete form;
}

// The built-in host is shared by every test, so its counts are reset after setup. The first four
// changes give 4 invalidations: colour, enabled, the first font colour, and text. Turning on
// ParentColor adds one, and the form's colour change reaching the child adds another, giving 6.
// Setting the child's own colour gives 7, and it also turns ParentColor off.
TEST(Controls, ChangesInvalidate) {
  THeadlessHost& host = BuiltInHeadlessHost();
  TWinControl form(nullptr);
  auto* c = new TGraphicControl(&form);
  c->SetParent(&form);
  host.ResetCounts();
  c->SetColor(0x123456);
  c->SetEnabled(false);
  c->Font().SetColor(0xFF);
  c->Font().SetColor(0xFF);  // unchanged: no notice
  c->SetText(u"x");
  EXPECT_EQ(host.InvalidateCount(c), 4);
  // ParentColor shows the parent's colour and follows it.
  c->SetParentColor(true);
  form.SetColor(0x00AA00);
  EXPECT_EQ(c->EffectiveColor(), 0x00AA00);
  EXPECT_EQ(host.InvalidateCount(c), 6);
  c->SetColor(0x111111);
  EXPECT_FALSE(c->ParentColor());
  EXPECT_EQ(c->EffectiveColor(), 0x111111);
  // A copied font keeps its own handler.
  TFont copy(c->Font());
  // The copy's change is not counted against c, so the count stays at 7.
  copy.SetSize(30);
  EXPECT_EQ(host.InvalidateCount(c), 7);
}

class Box : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Box paints in its own client coordinates from (0, 0); placing that output at the box's spot on
  // the form is the renderer's job.
  void Paint(TCanvas& canvas) override {
    canvas.Brush.Color = 0x0000FF;
    canvas.FillRect(TRect{0, 0, Width(), Height()});
    canvas.TextOut(1, 2, u"b");
  }
};

// Render visits the form, then the panel, then the box. The box's fill moves by the panel's (10,
// 20) plus its own (3, 4), which gives (13, 24) to (18, 30) for a size of 5 by 6. Its text at (1,
// 2) lands at (14, 26). The hidden box adds no operations, so there are four in all.
TEST(Controls, ChildrenPaintAtTheirPlace) {
  TWinControl form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TWinControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 100, 50);
  panel->SetColor(0x00FF00);
  auto* box = new Box(&form);
  box->SetParent(panel);
  box->SetBounds(3, 4, 5, 6);
  auto* hidden = new Box(&form);
  hidden->SetParent(panel);
  hidden->SetVisible(false);
  TRecordingCanvas canvas(200, 100);
  THeadlessHost::Render(form, canvas);
  ASSERT_EQ(canvas.Ops.size(), 4u);
  EXPECT_EQ(canvas.Ops[0].rect, (TRect{0, 0, 200, 100}));  // the form's erase
  EXPECT_EQ(canvas.Ops[1].rect, (TRect{10, 20, 110, 70}));  // the panel's
  EXPECT_EQ(canvas.Ops[1].brush.Color, 0x00FF00);
  EXPECT_EQ(canvas.Ops[2].rect, (TRect{13, 24, 18, 30}));  // the box
  EXPECT_EQ(canvas.Ops[3].kind, TCanvasOpKind::text);
  EXPECT_EQ(canvas.Ops[3].x, 14);
  EXPECT_EQ(canvas.Ops[3].y, 26);
}

TEST(Controls, MouseGoesToTheDeepestControlUnderIt) {
  TWinControl form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TWinControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 100, 50);
  auto* box = new Box(&form);
  box->SetParent(panel);
  box->SetBounds(30, 5, 20, 10);
  std::vector<std::string> clicks;
  // The inner lambda takes `who` by value, because the parameter is gone once log returns. It
  // takes `clicks` by reference, and that vector lives for the whole test.
  auto log = [&](const char* who) {
    return [&clicks, who](TControl&, Integer x, Integer y) {
      clicks.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  form.OnClick = log("form");
  panel->OnClick = log("panel");
  box->OnClick = log("box");
  struct Case {
    TPoint at;
    TControl* target;
  };
  // Points are in form coordinates and go to the deepest visible control. (45, 30) is (35, 10) in
  // the panel and (5, 5) in the box, which starts at (30, 5). (40, 25) hits the box's top-left
  // corner, so its left and top edges count as inside. (39, 25) falls just left of the box. (109,
  // 69) is (99, 49), the panel's last pixel. x = 200 and x = -1 lie outside the 200-wide form, so
  // they hit nothing.
  const Case cases[] = {{{45, 30}, box}, {{40, 25}, box}, {{39, 25}, panel}, {{5, 5}, &form},
                        {{109, 69}, panel}, {{200, 5}, nullptr}, {{-1, 5}, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(SendMouseMessage(form, WM_LBUTTONUP, c.at), c.target) << c.at.X;
  EXPECT_EQ(clicks, (std::vector<std::string>{"box 5,5", "box 0,0", "panel 29,5", "form 5,5", "panel 99,49"}));
}

TEST(Controls, HostPaintsWhatIsShown) {
  THeadlessHost host;
  // The host is a local, so it is uninstalled before it leaves scope, which keeps the global host
  // from pointing at it afterwards.
  SetControlHost(&host);
  {
    TWinControl form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    auto* box = new Box(&form);
    box->SetParent(&form);
    box->SetBounds(5, 5, 10, 10);
    TRecordingCanvas canvas(50, 50);
    host.Show(&form, &canvas);
    // A pending paint is reported once; asking again right away finds none.
    EXPECT_TRUE(host.PaintPending());
    EXPECT_FALSE(host.PaintPending());
    canvas.Ops.clear();
    // Only the box's fill and text are recorded, at its place on the form.
    box->Repaint();  // at once, the box alone at its place
    ASSERT_EQ(canvas.Ops.size(), 2u);
    EXPECT_EQ(canvas.Ops[0].rect, (TRect{5, 5, 15, 15}));
    // Invalidate, unlike Repaint, paints nothing yet and only marks a paint as pending.
    box->Invalidate();
    EXPECT_TRUE(host.PaintPending());
  }
  // The shown form is gone: nothing is painted, nothing dangles.
  EXPECT_FALSE(host.PaintPending());
  SetControlHost(nullptr);
  EXPECT_EQ(&ControlHost(), &BuiltInHeadlessHost());
}

// The host's defaults are 96 ppi and a 1920 by 1040 work area, and the setters change what the
// screen functions return.
TEST(Controls, ScreenComesFromTheHost) {
  THeadlessHost host;
  SetControlHost(&host);
  EXPECT_EQ(ScreenPixelsPerInch(), 96);
  EXPECT_EQ(DesktopWorkArea(), (TRect{0, 0, 1920, 1040}));
  host.SetPixelsPerInch(144);
  host.SetWorkArea(TRect{0, 30, 2560, 1440});
  EXPECT_EQ(ScreenPixelsPerInch(), 144);
  EXPECT_EQ(DesktopWorkArea(), (TRect{0, 30, 2560, 1440}));
  SetControlHost(nullptr);
  struct Case {
    Integer ppi;
    Single scale;
    Integer scaled20;
  };
  // The scale is ppi / 96: 120 / 96 = 1.25 and 72 / 96 = 0.75. A zero or negative ppi gives 1.0.
  // These scales are exact in binary, so comparing them as equal floats is reliable. ScreenScaled
  // multiplies, so 20 × 1.25 = 25.
  const Case cases[] = {{96, 1.0f, 20}, {120, 1.25f, 25}, {144, 1.5f, 30}, {192, 2.0f, 40}, {0, 1.0f, 20},
                        {-5, 1.0f, 20}, {72, 0.75f, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurrentDPIScale(c.ppi), c.scale) << c.ppi;
    EXPECT_EQ(ScreenScaled(20, CurrentDPIScale(c.ppi)), c.scaled20) << c.ppi;
  }
  // 2,000,000,000 × 4 does not fit in an Integer, so the result is clamped to the largest Integer
  // instead of wrapping.
  EXPECT_EQ(ScreenScaled(2000000000, 4.0f), 2147483647);
}

// Advance fires due timers in time order. a falls due every 30 ms and b every 20 ms. At 60 both
// are due, and a, started first, runs first. At 60 b stops itself and starts c, which fires 5 ms
// later at 65 and again at 70.
TEST(Timers, VirtualClock) {
  TVirtualTimerService clock;
  std::vector<std::string> log;
  const auto a = clock.Start(30, [&] { log.push_back("a" + std::to_string(clock.NowMs())); });
  // b is declared before Start so that the lambda can capture it by reference; the id is stored
  // only after Start returns, and the lambda reads it when it fires.
  TTimerService::TTimerId b = 0;
  b = clock.Start(20, [&] {
    log.push_back("b" + std::to_string(clock.NowMs()));
    if (clock.NowMs() == 60) {
      clock.Stop(b);  // stops itself
      clock.Start(5, [&] { log.push_back("c" + std::to_string(clock.NowMs())); });
    }
  });
  clock.Advance(70);
  EXPECT_EQ(log, (std::vector<std::string>{"b20", "a30", "b40", "a60", "b60", "c65", "c70"}));
  EXPECT_EQ(clock.NowMs(), 70u);
  // Stopping a timer twice, or stopping an id that was never issued, does nothing, and only c is
  // left running.
  clock.Stop(a);
  clock.Stop(a);
  clock.Stop(12345);
  EXPECT_EQ(clock.RunningCount(), 1);
  // A zero interval ticks every millisecond, never in a loop at one moment.
  int zero = 0;
  clock.Start(0, [&] { ++zero; });
  clock.Advance(3);
  EXPECT_EQ(zero, 3);
}

TEST(Timers, TimerComponent) {
  // The component's timer runs on the built-in host's shared clock, so counts are compared with
  // the number of timers already running there.
  TVirtualTimerService& clock = BuiltInHeadlessHost().Clock();
  const Integer before = clock.RunningCount();
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* t = new TTimer(owner.get());
  int ticks = 0;
  EXPECT_FALSE(t->Running());  // no handler yet
  t->SetInterval(10);
  t->SetOnTimer([&] {
    // Ticks fall at 10, 20 and 30 ms. The third one disables the timer, so the rest of the 100 ms
    // adds none.
    if (++ticks == 3) t->SetEnabled(false);  // stops from inside a tick
  });
  EXPECT_TRUE(t->Running());
  clock.Advance(100);
  EXPECT_EQ(ticks, 3);
  t->SetEnabled(true);
  // An interval of 0 keeps the timer from running even when it is enabled; an interval of 5 gives
  // one tick per 5 ms.
  t->SetInterval(0);
  EXPECT_FALSE(t->Running());
  t->SetInterval(5);
  clock.Advance(5);
  EXPECT_EQ(ticks, 4);
  owner.reset();  // the owner takes the timer and its schedule with it
  EXPECT_EQ(clock.RunningCount(), before);
  clock.Advance(100);
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace cv

// The control model and the posted messages share one message numbering.
static_assert(cv::WM_USER == 0x0400);
