// The GTK 4 host on a real display (the tests run under xvfb-run with a
// 1024 x 768 screen): the timers of the main loop, the screen as the X
// server has it, controls painted at their places through the Cairo canvas
// (read back as the toolkit renders the view), invalidation, a control
// destroyed before its view, the message dialog's answers, the folder
// chooser and the key table.  Without a display every test is skipped.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gtk_host/gtk_host.h"
#include "platform/canvas_library.h"
#include "platform/utf.h"

namespace cv {
namespace {

bool Display() {
  static const bool ok = gtk_init_check();
  return ok;
}

#define NEED_DISPLAY()                                              \
  do {                                                              \
    if (!Display()) GTEST_SKIP() << "no display (run under xvfb-run)"; \
  } while (0)

// Runs the main loop until `done` holds, at most `rounds` iterations that
// wait for an event (a test that fails must not hang).
template <class F>
bool Iterate(F done, int rounds = 20000) {
  for (int i = 0; i < rounds && !done(); ++i) g_main_context_iteration(nullptr, TRUE);
  return done();
}

TEST(GtkTimers, TickUntilStoppedAlsoFromInsideTheirTick) {
  NEED_DISPLAY();
  TGtkTimerService timers;
  int a = 0, b = 0;
  TTimerService::TTimerId ida = 0;
  ida = timers.Start(1, [&] {
    if (++a == 3) timers.Stop(ida);
  });
  const auto idb = timers.Start(2, [&] { ++b; });
  const UInt64 t0 = timers.NowMs();
  ASSERT_TRUE(Iterate([&] { return a >= 3 && b >= 5; }));
  timers.Stop(idb);
  const int b_at_stop = b;
  // Let the loop run on a while: neither ticks again.
  bool waited = false;
  const auto idc = timers.Start(20, [&] { waited = true; });
  ASSERT_TRUE(Iterate([&] { return waited; }));
  timers.Stop(idc);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, b_at_stop);
  EXPECT_EQ(timers.RunningCount(), 0);
  EXPECT_GE(timers.NowMs(), t0 + 20);
  timers.Stop(ida);  // stopping twice, or an unknown id, does nothing
  timers.Stop(12345);
}

TEST(GtkHost, ScreenIsTheXServers) {
  NEED_DISPLAY();
  TGtkControlHost host;
  // xvfb-run -s "-screen 0 1024x768x24": no panels, so the work area is the
  // whole screen; the default font resolution is 96 dots per inch.
  EXPECT_EQ(host.WorkArea(), (TRect{0, 0, 1024, 768}));
  EXPECT_EQ(host.PixelsPerInch(), 96);
}

// A windowed control that paints its colour (erase) and a child that draws a
// frame and a filled square in its own client coordinates.
class Square : public TControl {
 public:
  using TControl::TControl;
  void Paint(TCanvas& canvas) override {
    ++paints;
    canvas.Brush.Color = 0x00FF00;  // green
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect{0, 0, Width(), Height()});
  }
  int paints = 0;
};

struct Rendered {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

// The view as the toolkit renders it.
Rendered Render(GtkWidget* widget) {
  Rendered out;
  out.width = gtk_widget_get_width(widget);
  out.height = gtk_widget_get_height(widget);
  GdkPaintable* paintable = gtk_widget_paintable_new(widget);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, snapshot, out.width, out.height);
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  if (node != nullptr) {
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(out.width), static_cast<float>(out.height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    out.width = gdk_texture_get_width(texture);
    out.height = gdk_texture_get_height(texture);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    gdk_texture_download(texture, reinterpret_cast<guchar*>(out.pixels.data()), out.width * 4);
    g_object_unref(texture);
    gsk_render_node_unref(node);
  }
  g_object_unref(paintable);
  return out;
}

TEST(GtkHost, ViewPaintsTheControlsAtTheirPlacesAndFollowsInvalidation) {
  NEED_DISPLAY();
  TGtkControlHost host;
  ASSERT_TRUE(host.CanPaint()) << CairoCanvasLoadError();
  SetControlHost(&host);
  {
    auto root = std::make_unique<TWinControl>(nullptr);
    root->SetColor(0x0000FF);  // red
    auto* panel = new TWinControl(root.get());
    panel->SetParent(root.get());
    panel->SetColor(0xFF0000);  // blue
    panel->SetBounds(40, 30, 100, 60);
    auto* square = new Square(root.get());
    square->SetParent(panel);
    square->SetBounds(10, 20, 30, 15);

    GtkWidget* window = gtk_window_new();
    GtkWidget* view = host.CreateView(*root);
    gtk_widget_set_size_request(view, 300, 200);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    ASSERT_TRUE(Iterate([&] { return host.PaintCount() > 0 && root->Width() == gtk_widget_get_width(view); }));
    EXPECT_EQ(root->Height(), gtk_widget_get_height(view));

    const Rendered r = Render(view);
    ASSERT_GE(r.width, 300);
    ASSERT_GE(r.height, 200);
    EXPECT_EQ(r.At(5, 5), 0xFF0000u);     // the root, red
    EXPECT_EQ(r.At(45, 35), 0x0000FFu);   // the panel, blue
    EXPECT_EQ(r.At(139, 89), 0x0000FFu);  // its last pixel
    EXPECT_EQ(r.At(140, 90), 0xFF0000u);  // just past it
    EXPECT_EQ(r.At(50, 50), 0x00FF00u);   // the square at panel (10, 20)
    EXPECT_EQ(r.At(79, 64), 0x00FF00u);
    EXPECT_EQ(r.At(80, 65), 0x0000FFu);

    // Invalidating a grandchild draws the view again.
    const Integer before = host.PaintCount();
    const int square_before = square->paints;
    square->Invalidate();
    ASSERT_TRUE(Iterate([&] { return host.PaintCount() > before; }));
    EXPECT_GT(square->paints, square_before);

    // The root goes before its view: the view paints nothing from then on.
    root.reset();
    gtk_widget_queue_draw(view);
    const Integer after = host.PaintCount();
    bool ticked = false;
    g_timeout_add(50, +[](gpointer p) -> gboolean { *static_cast<bool*>(p) = true; return G_SOURCE_REMOVE; },
                  &ticked);
    ASSERT_TRUE(Iterate([&] { return ticked; }));
    EXPECT_EQ(host.PaintCount(), after);
    gtk_window_destroy(GTK_WINDOW(window));
    Iterate([] { return !g_main_context_pending(nullptr); });
  }
  SetControlHost(nullptr);
}

// Answers the next message dialog from a timer: ticks "never show this
// again" when asked, then gives each response in turn.
struct Answerer {
  std::vector<int> responses;
  bool tick = false;
  std::size_t given = 0;
  std::string message_seen;
  static gboolean Answer(gpointer data) {
    auto* a = static_cast<Answerer*>(data);
    GListModel* tops = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(tops); ++i) {
      auto* w = static_cast<GtkWidget*>(g_list_model_get_item(tops, i));
      g_object_unref(w);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      if (!GTK_IS_MESSAGE_DIALOG(w) || !gtk_widget_get_visible(w)) continue;
      if (a->tick) {
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(w));
        for (GtkWidget* c = gtk_widget_get_first_child(area); c != nullptr; c = gtk_widget_get_next_sibling(c))
          if (GTK_IS_CHECK_BUTTON(c)) gtk_check_button_set_active(GTK_CHECK_BUTTON(c), TRUE);
      }
      char* text = nullptr;
      g_object_get(w, "text", &text, nullptr);
      a->message_seen = text != nullptr ? text : "";
      g_free(text);
      gtk_dialog_response(GTK_DIALOG(w), a->responses[a->given++]);
      G_GNUC_END_IGNORE_DEPRECATIONS
      return a->given < a->responses.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }
};

TEST(GtkDialogs, AnswersHelpTimeOutAndNeverShowAgain) {
  NEED_DISPLAY();
  TGtkDialogHost host(nullptr);
  DialogRequest req;
  req.message = u"Save the list?";
  req.kind = mtConfirmation;
  req.buttons = Btn(mbYes) | Btn(mbNo) | Btn(mbHelp);
  req.default_button = mbYes;

  struct Case {
    std::vector<int> responses;
    bool tick;
    bool with_dont_show;
    Integer want_result;
    int want_help;
    bool want_ticked;
  };
  const Case cases[] = {
      {{mrNo}, false, false, mrNo, 0, false},
      {{mrHelp, mrYes}, false, false, mrYes, 1, false},  // Help keeps the dialog open
      {{mrYes}, true, true, mrYes, 0, true},
      {{GTK_RESPONSE_DELETE_EVENT}, false, false, mrCancel, 0, false},  // closed without a button
  };
  for (const Case& c : cases) {
    Answerer a;
    a.responses = c.responses;
    a.tick = c.tick;
    req.with_dont_show = c.with_dont_show;
    req.dont_show_text = u"Never show this again";
    int helps = 0;
    const guint source = g_timeout_add(20, &Answerer::Answer, &a);
    const DialogOutcome out = host.Show(req, [&] { ++helps; });
    if (a.given < a.responses.size()) g_source_remove(source);
    EXPECT_EQ(out.modal_result, c.want_result);
    EXPECT_FALSE(out.timed_out);
    EXPECT_EQ(helps, c.want_help);
    EXPECT_EQ(out.dont_show_ticked, c.want_ticked);
    EXPECT_EQ(a.message_seen, "Save the list?");
  }

  // Nobody answers: the dialog closes itself after its time-out with Cancel.
  req.with_dont_show = false;
  req.timeout_seconds = 1;
  const DialogOutcome out = host.Show(req, [] {});
  EXPECT_TRUE(out.timed_out);
  EXPECT_EQ(out.modal_result, mrCancel);
}

// Answers the folder chooser from a timer: the toolkit's own chooser
// dialog (a native chooser falls back to it without a portal) is taken to
// `pick` and accepted with nothing selected in it, which chooses the folder
// shown; or it is cancelled.
struct FolderAnswer {
  std::string pick;
  bool accept = true;
  bool answered = false;
  bool moved = false;
  std::string shown_folder;
  static std::string CurrentFolder(GtkWidget* w) {
    std::string out;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (GFile* f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(w))) {
      char* p = g_file_get_path(f);
      out = p != nullptr ? p : "";
      g_free(p);
      g_object_unref(f);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    return out;
  }
  // The chooser loads folders as it goes: each step waits until the folder
  // it asked for is shown.
  static gboolean Answer(gpointer data) {
    auto* a = static_cast<FolderAnswer*>(data);
    GListModel* tops = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(tops); ++i) {
      auto* w = static_cast<GtkWidget*>(g_list_model_get_item(tops, i));
      g_object_unref(w);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      if (!GTK_IS_FILE_CHOOSER_DIALOG(w) || !gtk_widget_get_visible(w)) continue;
      const std::string current = CurrentFolder(w);
      if (current.empty()) return G_SOURCE_CONTINUE;
      if (a->shown_folder.empty()) a->shown_folder = current;
      if (a->accept && current != a->pick) {
        if (!a->moved) {
          GFile* f = g_file_new_for_path(a->pick.c_str());
          gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(w), f, nullptr);
          g_object_unref(f);
          a->moved = true;
        }
        return G_SOURCE_CONTINUE;
      }
      gtk_dialog_response(GTK_DIALOG(w), a->accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
      G_GNUC_END_IGNORE_DEPRECATIONS
      a->answered = true;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }
};

TEST(GtkFolderChooser, GivesTheChosenFolderAndNothingWhenCancelled) {
  NEED_DISPLAY();
  char tmpl[] = "/tmp/gtkhostXXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  const std::string pick = root + "/chosen";
  ASSERT_EQ(::mkdir(pick.c_str(), 0700), 0);

  FolderAnswer yes;
  yes.pick = pick;
  guint source = g_timeout_add(50, &FolderAnswer::Answer, &yes);
  string folder = Utf8ToUtf16(root);
  EXPECT_TRUE(ChooseFolder(nullptr, u"Choose a folder", folder));
  if (!yes.answered) g_source_remove(source);
  EXPECT_EQ(yes.shown_folder, root);  // it opened where it was told
  EXPECT_EQ(Utf16ToUtf8(folder), pick);

  FolderAnswer no;
  no.pick = pick;
  no.accept = false;
  source = g_timeout_add(50, &FolderAnswer::Answer, &no);
  folder = u"/nonexistent-start";
  EXPECT_FALSE(ChooseFolder(nullptr, u"Choose a folder", folder));
  if (!no.answered) g_source_remove(source);
  EXPECT_EQ(folder, u"/nonexistent-start");  // left as it was

  ::rmdir(pick.c_str());
  ::rmdir(root.c_str());
}

TEST(GtkKeys, VirtualKeysOfKeyValues) {
  const struct {
    unsigned keyval;
    Cardinal vk;
  } table[] = {{GDK_KEY_Up, VK_UP},         {GDK_KEY_Down, VK_DOWN},     {GDK_KEY_Home, VK_HOME},
               {GDK_KEY_End, VK_END},       {GDK_KEY_Page_Up, VK_PRIOR}, {GDK_KEY_Page_Down, VK_NEXT},
               {GDK_KEY_Return, VK_RETURN}, {GDK_KEY_Escape, VK_ESCAPE}, {GDK_KEY_BackSpace, VK_BACK},
               {GDK_KEY_a, 'A'},            {GDK_KEY_Z, 'Z'},            {GDK_KEY_7, '7'},
               {GDK_KEY_KP_Down, VK_DOWN},  {GDK_KEY_F1, 0},             {GDK_KEY_eacute, 0}};
  for (const auto& t : table) EXPECT_EQ(VirtualKeyOfKeyval(t.keyval), t.vk) << t.keyval;
}

}  // namespace
}  // namespace cv
