/*
 * Connects the program's own controls, timers and dialogs to GTK 4. Timers map ids to GLib timeout
 * sources. Each view is a drawing area whose draw, resize, click, motion, scroll and key signals
 * become the window-system messages its root control expects, painting through one shared context
 * canvas. The host keeps a list of views and each view points back to its host; whichever goes
 * first clears the other's link, and ControlDestroyed must be called for a dying control so views
 * drop their pointers. Dialogs and the folder chooser spin a nested main loop until a response
 * callback sets a flag on their stack state.
 */
#include "gtk_host/gtk_host.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/canvas_library.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

// ---------------------------------------------------------------------------
// Timers

namespace {

// Handed to each GLib timeout as its user data. Fire looks the timer up by id, so a stopped timer
// is simply absent from the map; the destroy notify given in Start deletes this when the source is
// destroyed.
struct TimerRef {
  TGtkTimerService* service;
  TTimerService::TTimerId id;
};

}  // namespace

// NowMs counts from this moment, so the first reading after construction is near zero.
TGtkTimerService::TGtkTimerService() : start_us_(g_get_monotonic_time()) {}

// Removing each source runs its destroy notify and frees its TimerRef, so no Fire can reach this
// object afterwards.
TGtkTimerService::~TGtkTimerService() {
  for (auto& [id, t] : timers_) g_source_remove(t.source);
  timers_.clear();
}

// Called by GLib on each interval. Returning G_SOURCE_REMOVE makes GLib destroy the source and
// free the ref; that happens when the id was already erased.
int TGtkTimerService::Fire(void* data) {
  auto* ref = static_cast<TimerRef*>(data);
  TGtkTimerService* self = ref->service;
  auto it = self->timers_.find(ref->id);
  if (it == self->timers_.end()) return G_SOURCE_REMOVE;
  // The tick may stop this timer (removing its source) or start others:
  // run a copy and look the timer up again afterwards.
  const std::function<void()> tick = it->second.tick;
  const TTimerId id = ref->id;
  if (tick) tick();
  // If the tick called Stop on its own id, the entry is gone and the source is dropped.
  return self->timers_.count(id) != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// The map entry is filled before the source is added, so the first Fire finds it. An interval of 0
// becomes 1 ms.
TTimerService::TTimerId TGtkTimerService::Start(Cardinal interval_ms, std::function<void()> tick) {
  const TTimerId id = next_id_++;
  auto* ref = new TimerRef{this, id};
  Timer& t = timers_[id];
  t.tick = std::move(tick);
  t.source = g_timeout_add_full(G_PRIORITY_DEFAULT, std::max<Cardinal>(interval_ms, 1), &TGtkTimerService::Fire, ref,
                                [](gpointer p) { delete static_cast<TimerRef*>(p); });
  return id;
}

// An unknown or already stopped id is ignored. The entry is erased before the source goes, so a
// Fire running at that moment sees the timer as stopped.
void TGtkTimerService::Stop(TTimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  const unsigned source = it->second.source;
  timers_.erase(it);
  // Removing the source of a tick that is running is allowed: it is
  // destroyed when the tick returns.
  GSource* s = g_main_context_find_source_by_id(nullptr, source);
  // The destroyed check keeps a source that GLib is already tearing down from being destroyed
  // twice.
  if (s != nullptr && !g_source_is_destroyed(s)) g_source_destroy(s);
}

// Microseconds since construction, divided by 1000: 2,500,000 µs gives 2500 ms.
UInt64 TGtkTimerService::NowMs() const {
  return static_cast<UInt64>((g_get_monotonic_time() - start_us_) / 1000);
}

// ---------------------------------------------------------------------------
// Views

struct TGtkControlHost::TView {
  // Set to null by the host's destructor; callbacks then skip drawing and Forget skips the list.
  TGtkControlHost* host = nullptr;
  // Set to null by ControlDestroyed; every input callback returns early while it is null.
  TControl* root = nullptr;
  TControl* focus = nullptr;  // keys go here (the root when null)
  GtkWidget* widget = nullptr;
  // The last pointer position, in whole pixels; wheel messages are sent at this point.
  TPoint pointer{};
};

// Static handlers connected in CreateView, each receiving the TView as user data.
struct TViewCallbacks {
  using TView = TGtkControlHost::TView;

  // Font, brush, pen, text alignment and background mode are reset before each paint so one
  // paint's settings never carry into the next. The cairo context is detached afterwards because
  // it is only valid during this call.
  static void Draw(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->host == nullptr || v->root == nullptr || v->host->canvas_ == nullptr) return;
    TCanvas& canvas = *v->host->canvas_;
    if (!SetCanvasCairoContext(canvas, cr, width, height)) return;
    canvas.Font = TCanvasFont{};
    canvas.Brush = TCanvasBrush{};
    canvas.Pen = TCanvasPen{};
    canvas.SetTextAlign(TA_LEFT);
    canvas.SetBkMode(OPAQUE);
    v->root->PaintTo(canvas);
    SetCanvasCairoContext(canvas, nullptr, 0, 0);
    ++v->host->paints_;
  }

  // Keeps the root control's bounds equal to the drawing area's size.
  static void Resize(GtkDrawingArea*, int width, int height, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root != nullptr) v->root->SetBounds(0, 0, width, height);
  }

  // The drawing area's destroy notify: removes the view from the host's list unless the host is
  // already gone, then frees it.
  static void Forget(gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->host != nullptr) {
      auto& views = v->host->views_;
      views.erase(std::remove(views.begin(), views.end(), v), views.end());
    }
    delete v;
  }

  // Floor rather than truncation, so -0.5 becomes -1, not 0.
  static TPoint At(double x, double y) {
    return TPoint{static_cast<Integer>(std::floor(x)), static_cast<Integer>(std::floor(y))};
  }

  // Takes keyboard focus for the area and makes the control under the pointer the key target. A
  // second press in a row is sent as a double click.
  static void Pressed(GtkGestureClick* g, int n_press, double x, double y, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root == nullptr) return;
    gtk_widget_grab_focus(v->widget);
    v->pointer = At(x, y);
    TPoint local;
    v->focus = FindControlAt(*v->root, v->pointer, local);
    SendMouseMessage(*v->root, n_press == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, v->pointer);
  }

  static void Released(GtkGestureClick* g, int n_press, double x, double y, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root == nullptr) return;
    v->pointer = At(x, y);
    SendMouseMessage(*v->root, WM_LBUTTONUP, v->pointer);
  }

  static void Motion(GtkEventControllerMotion*, double x, double y, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root == nullptr) return;
    v->pointer = At(x, y);
    SendMouseMessage(*v->root, WM_MOUSEMOVE, v->pointer);
  }

  // One unit of dy becomes 120 units of wheel delta with the sign flipped: dy = 1 gives -120,
  // clamped to 16 bits and placed as its bit pattern in the high word (0xFF88 << 16). A zero dy is
  // left to other handlers.
  static gboolean Scroll(GtkEventControllerScroll*, double dx, double dy, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root == nullptr || dy == 0) return FALSE;
    // GTK's dy grows towards the user (down); the window system's delta
    // away from the user.
    const long delta = std::lround(-dy * 120.0);
    const auto wparam = static_cast<std::uintptr_t>(static_cast<Word>(static_cast<SmallInt>(
                            std::clamp<long>(delta, -32768, 32767))))
                        << 16;
    SendMouseMessage(*v->root, WM_MOUSEWHEEL, v->pointer, wparam);
    return TRUE;
  }

  static TControl& KeyTarget(TView* v) { return v->focus != nullptr ? *v->focus : *v->root; }

  // The host's key_handler_ sees each key first and may consume it. Otherwise a mapped key is sent
  // as WM_KEYDOWN, and a printable character (or backspace, 8, but not DEL) typed without Ctrl or
  // Alt as WM_CHAR. Root is checked again after each Perform because a handler may destroy it.
  // Example: U+1F600 becomes 0xD83D then 0xDE00.
  static gboolean KeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->host != nullptr && v->host->key_handler_ && v->host->key_handler_(keyval, state)) return TRUE;
    if (v->root == nullptr) return FALSE;
    const Cardinal vk = VirtualKeyOfKeyval(keyval);
    bool handled = false;
    if (vk != 0) {
      KeyTarget(v).Perform(WM_KEYDOWN, vk);
      handled = true;
    }
    const gunichar ch = gdk_keyval_to_unicode(keyval);
    if ((state & (GDK_CONTROL_MASK | GDK_ALT_MASK)) == 0 && (ch >= 0x20 || ch == 8) && ch != 0x7F) {
      if (v->root == nullptr) return TRUE;
      // Characters past the first plane arrive as their two halves.
      if (ch >= 0x10000) {
        KeyTarget(v).Perform(WM_CHAR, 0xD800 + ((ch - 0x10000) >> 10));
        if (v->root == nullptr) return TRUE;
        KeyTarget(v).Perform(WM_CHAR, 0xDC00 + ((ch - 0x10000) & 0x3FF));
      } else {
        KeyTarget(v).Perform(WM_CHAR, ch);
      }
      handled = true;
    }
    // TRUE when a key-down or a character was sent, so GTK stops propagating the event.
    return handled ? TRUE : FALSE;
  }

  // Only keys with a virtual-key code get a key-up message.
  static void KeyReleased(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
    auto* v = static_cast<TView*>(data);
    if (v->root == nullptr) return;
    const Cardinal vk = VirtualKeyOfKeyval(keyval);
    if (vk != 0) KeyTarget(v).Perform(WM_KEYUP, vk);
  }
};

// Keypad keys map to the same codes as their main-keyboard keys; anything unmapped gives 0. A
// lower-case letter gives its upper-case code: GDK_KEY_a gives 'A'.
Cardinal VirtualKeyOfKeyval(unsigned keyval) {
  switch (keyval) {
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return VK_NEXT;
    case GDK_KEY_End: case GDK_KEY_KP_End: return VK_END;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return VK_HOME;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return VK_LEFT;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return VK_UP;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return VK_RIGHT;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return VK_DOWN;
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return VK_DELETE;
    default: break;
  }
  // Letters and digits: their upper-case ASCII code.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return keyval - GDK_KEY_a + 'A';
  // Upper-case letter and digit keyvals equal their ASCII codes, so they are returned as they are.
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return keyval;
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return keyval;
  return 0;
}

// ---------------------------------------------------------------------------
// TGtkControlHost

TGtkControlHost::TGtkControlHost() : canvas_(CreateContextCanvas()) {}

// The drawing areas may outlive the host; clearing each view's host link keeps their callbacks and
// Forget away from this object.
TGtkControlHost::~TGtkControlHost() {
  for (TView* v : views_) v->host = nullptr;
  views_.clear();
}

namespace {

// Prefers the monitor showing the widget's surface, then the display's first monitor; null when
// there is none.
GdkMonitor* MonitorOf(GtkWidget* widget) {
  GdkDisplay* display = widget != nullptr ? gtk_widget_get_display(widget) : gdk_display_get_default();
  if (display == nullptr) return nullptr;
  if (widget != nullptr) {
    GtkNative* native = gtk_widget_get_native(widget);
    GdkSurface* surface = native != nullptr ? gtk_native_get_surface(native) : nullptr;
    if (surface != nullptr) {
      GdkMonitor* m = gdk_display_get_monitor_at_surface(display, surface);
      if (m != nullptr) return m;
    }
  }
  GListModel* monitors = gdk_display_get_monitors(display);
  if (monitors == nullptr || g_list_model_get_n_items(monitors) == 0) return nullptr;
  auto* m = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
  // g_list_model_get_item returns a new reference; the pointer stays valid while the display's
  // monitor list holds its own.
  g_object_unref(m);  // the list keeps it
  return m;
}

}  // namespace

// gtk-xft-dpi is in 1024ths: 98304 / 1024 = 96, and at scale factor 2 the result is 192. Without
// that setting the base is 96.
Integer TGtkControlHost::PixelsPerInch() const {
  GdkMonitor* m = MonitorOf(views_.empty() ? nullptr : views_.front()->widget);
  const int scale = m != nullptr ? std::max(gdk_monitor_get_scale_factor(m), 1) : 1;
  // The toolkit's font resolution (the desktop's text scaling), 1024ths.
  int xft_dpi = 0;
  if (GtkSettings* s = gtk_settings_get_default()) g_object_get(s, "gtk-xft-dpi", &xft_dpi, nullptr);
  const double dpi = xft_dpi > 0 ? xft_dpi / 1024.0 : 96.0;
  return static_cast<Integer>(std::lround(dpi * scale));
}

// On X11 the work area leaves out panels; other backends give the full monitor geometry. The
// result is in device pixels: a logical right edge of 1920 at scale 2 gives 3840. An empty
// rectangle means no monitor.
TRect TGtkControlHost::WorkArea() const {
  GdkMonitor* m = MonitorOf(views_.empty() ? nullptr : views_.front()->widget);
  if (m == nullptr) return TRect{0, 0, 0, 0};
  GdkRectangle r{};
  gdk_monitor_get_geometry(m, &r);
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_MONITOR(m)) gdk_x11_monitor_get_workarea(m, &r);
#endif
  const int scale = std::max(gdk_monitor_get_scale_factor(m), 1);
  return TRect{r.x * scale, r.y * scale, (r.x + r.width) * scale, (r.y + r.height) * scale};
}

// Walks up to the topmost parent and returns the view whose root it is; null when the control is
// in no view, including a view whose root was cleared.
TGtkControlHost::TView* TGtkControlHost::ViewOf(TControl& control) const {
  const TControl* top = &control;
  while (top->Parent() != nullptr) top = top->Parent();
  for (TView* v : views_)
    if (v->root == top) return v;
  return nullptr;
}

void TGtkControlHost::InvalidateControl(TControl& control) {
  if (TView* v = ViewOf(control)) gtk_widget_queue_draw(v->widget);
}

// The toolkit paints only from its frame clock: a repaint is a draw queued
// for the next frame.
void TGtkControlHost::RepaintControl(TControl& control) { InvalidateControl(control); }

// Must run before the control is freed: it clears every view's focus and root that point at it, so
// later signals do not reach it.
void TGtkControlHost::ControlDestroyed(TControl& control) {
  for (TView* v : views_) {
    if (v->focus == &control) v->focus = nullptr;
    if (v->root == &control) {
      v->root = nullptr;
      v->focus = nullptr;
    }
  }
}

// The TView is owned by the drawing area and freed through Forget when the area is destroyed.
// Clicks are taken from the primary button only, and scrolling only vertically.
GtkWidget* TGtkControlHost::CreateView(TControl& root) {
  auto* v = new TView;
  v->host = this;
  v->root = &root;
  GtkWidget* area = gtk_drawing_area_new();
  v->widget = area;
  views_.push_back(v);
  gtk_widget_set_focusable(area, TRUE);
  gtk_widget_set_hexpand(area, TRUE);
  gtk_widget_set_vexpand(area, TRUE);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), &TViewCallbacks::Draw, v, &TViewCallbacks::Forget);
  g_signal_connect(area, "resize", G_CALLBACK(&TViewCallbacks::Resize), v);

  GtkGesture* click = gtk_gesture_click_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_PRIMARY);
  g_signal_connect(click, "pressed", G_CALLBACK(&TViewCallbacks::Pressed), v);
  g_signal_connect(click, "released", G_CALLBACK(&TViewCallbacks::Released), v);
  gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(click));

  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "motion", G_CALLBACK(&TViewCallbacks::Motion), v);
  gtk_widget_add_controller(area, motion);

  GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL);
  g_signal_connect(scroll, "scroll", G_CALLBACK(&TViewCallbacks::Scroll), v);
  gtk_widget_add_controller(area, scroll);

  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(keys, "key-pressed", G_CALLBACK(&TViewCallbacks::KeyPressed), v);
  g_signal_connect(keys, "key-released", G_CALLBACK(&TViewCallbacks::KeyReleased), v);
  gtk_widget_add_controller(area, keys);
  return area;
}

// ---------------------------------------------------------------------------
// Dialogs

namespace {

// Waits in a nested main loop until `done` is set.
void RunUntil(const bool& done) {
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

// Any other kind gets GTK's untyped message style.
GtkMessageType MessageTypeOf(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return GTK_MESSAGE_WARNING;
    case mtError: return GTK_MESSAGE_ERROR;
    case mtInformation: return GTK_MESSAGE_INFO;
    case mtConfirmation: return GTK_MESSAGE_QUESTION;
    default: return GTK_MESSAGE_OTHER;
  }
}

// Lives on Show's stack; its signal handler is disconnected and its timeout removed before Show
// returns.
struct DialogState {
  bool done = false;
  bool timed_out = false;
  int response = GTK_RESPONSE_NONE;
  const std::function<void()>* on_help = nullptr;
  guint timeout_source = 0;
};

}  // namespace

// Adds the requested buttons in TMsgDlgBtn order, each answering with its modal result; no buttons
// means OK alone. Help calls on_help and leaves the dialog open. The nested loop runs until a
// button answers or the time-out fires.
DialogOutcome TGtkDialogHost::Show(const DialogRequest& request, const std::function<void()>& on_help) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const std::string message = Utf16ToUtf8(request.message);
  GtkWidget* dialog = gtk_message_dialog_new(parent_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             MessageTypeOf(request.kind), GTK_BUTTONS_NONE, "%s", message.c_str());
  const string caption = request.caption.empty() ? DialogTypeCaption(request.kind) : request.caption;
  gtk_window_set_title(GTK_WINDOW(dialog), Utf16ToUtf8(caption).c_str());
  TMsgDlgButtons buttons = request.buttons != 0 ? request.buttons : Btn(mbOK);
  for (int b = 0; b < kMsgDlgBtnCount; ++b) {
    const auto btn = static_cast<TMsgDlgBtn>(b);
    if (!HasBtn(buttons, btn)) continue;
    gtk_dialog_add_button(GTK_DIALOG(dialog), Utf16ToUtf8(ButtonCaption(btn)).c_str(), ModalResultOfButton(btn));
  }
  if (HasBtn(buttons, request.default_button))
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), ModalResultOfButton(request.default_button));
  GtkWidget* check = nullptr;
  if (request.with_dont_show) {
    check = gtk_check_button_new_with_label(Utf16ToUtf8(request.dont_show_text).c_str());
    gtk_box_append(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), check);
  }

  DialogState state;
  state.on_help = &on_help;
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, int response, gpointer data) {
                     auto* s = static_cast<DialogState*>(data);
                     // Help never closes the dialog.
                     if (response == mrHelp) {
                       if (*s->on_help) (*s->on_help)();
                       return;
                     }
                     s->response = response;
                     s->done = true;
                   }),
                   &state);
  if (request.timeout_seconds > 0)
    state.timeout_source = g_timeout_add_seconds(static_cast<guint>(request.timeout_seconds),
                                                 +[](gpointer data) -> gboolean {
                                                   auto* s = static_cast<DialogState*>(data);
                                                   s->timed_out = true;
                                                   s->done = true;
                                                   s->timeout_source = 0;
                                                   return G_SOURCE_REMOVE;
                                                 },
                                                 &state);
  gtk_window_present(GTK_WINDOW(dialog));
  RunUntil(state.done);
  // Removes the time-out when a button answered first, since it would otherwise fire later on a
  // dead stack frame.
  if (state.timeout_source != 0) g_source_remove(state.timeout_source);

  DialogOutcome out;
  out.timed_out = state.timed_out;
  // Closed without a button, or by time-out: Cancel.
  out.modal_result = !state.timed_out && state.response > 0 ? state.response : mrCancel;
  // The check box is read before the dialog is destroyed.
  out.dont_show_ticked = check != nullptr && gtk_check_button_get_active(GTK_CHECK_BUTTON(check));
  // Disconnected first so nothing emitted while destroying can write to the stack state.
  g_signal_handlers_disconnect_matched(dialog, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &state);
  gtk_window_destroy(GTK_WINDOW(dialog));
  G_GNUC_END_IGNORE_DEPRECATIONS
  return out;
}

TDateTime TGtkDialogHost::Now() { return ::cv::Now(); }

// Opens the chooser at folder when it is non-empty. Folder is changed, and true returned, only
// when the user accepts a choice that has a local path. The native dialog is not a widget, so it
// is destroyed and then its reference released.
bool ChooseFolder(GtkWindow* parent, const string& title, string& folder) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      Utf16ToUtf8(title).c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  if (!folder.empty()) {
    GFile* start = g_file_new_for_path(Utf16ToUtf8(folder).c_str());
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start, nullptr);
    g_object_unref(start);
  }
  struct State {
    bool done = false;
    int response = GTK_RESPONSE_CANCEL;
  } state;
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog*, int response, gpointer data) {
                     auto* s = static_cast<State*>(data);
                     s->response = response;
                     s->done = true;
                   }),
                   &state);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  RunUntil(state.done);
  bool chosen = false;
  if (state.response == GTK_RESPONSE_ACCEPT) {
    if (GFile* f = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(chooser))) {
      if (char* path = g_file_get_path(f)) {
        folder = Utf8ToUtf16(path);
        chosen = true;
        g_free(path);
      }
      g_object_unref(f);
    }
  }
  g_signal_handlers_disconnect_matched(chooser, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &state);
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser));
  g_object_unref(chooser);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return chosen;
}

}  // namespace cv
