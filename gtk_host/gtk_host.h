// The GTK 4 host of the control model: controls shown in a window on a
// screen, with the toolkit's clock, input and dialogs.
//
// A program with a display (gtk_init_check succeeded) makes one
// TGtkControlHost and installs it (SetControlHost) before it makes any
// control; then each top-level control it wants on screen gets a view
// (CreateView), a GtkDrawingArea that the program packs into its window.
// The view
//   - keeps the root control's size equal to its own;
//   - paints the root and its children through one Cairo canvas
//     (platform/canvas_library.h CreateContextCanvas), pointed at the
//     toolkit's context for each paint;
//   - turns the pointer into WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
//     WM_LBUTTONDBLCLK and WM_MOUSEWHEEL for the control under it
//     (SendMouseMessage: LParam the point in that control's client
//     coordinates, packed by PointToLParam; for the wheel WParam holds the
//     delta in its high word, 120 a notch, positive away from the user);
//   - turns keys into WM_KEYDOWN (virtual-key codes) and WM_CHAR (the
//     character typed) for the control last pressed (the root before any),
//     after the program's own key handler has passed on them.
// Timers run on g_timeout_add; invalidating a control queues a draw of the
// view that shows it.  Everything runs on the toolkit's thread.
//
// TGtkDialogHost shows the runtime's message dialogs (platform/dialogs.h)
// as modal GTK message dialogs; ChooseFolder is the toolkit's folder
// chooser.  Both wait in a nested main loop, so timers and paints go on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/types.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace cv {

class TGtkTimerService : public TTimerService {
 public:
  TGtkTimerService();
  ~TGtkTimerService() override;
  TTimerId Start(Cardinal interval_ms, std::function<void()> tick) override;
  void Stop(TTimerId id) override;
  UInt64 NowMs() const override;
  Integer RunningCount() const { return static_cast<Integer>(timers_.size()); }

 private:
  struct Timer {
    unsigned source = 0;
    std::function<void()> tick;
  };
  static int Fire(void* data);
  std::map<TTimerId, Timer> timers_;
  TTimerId next_id_ = 1;
  long long start_us_ = 0;
};

class TGtkControlHost : public TControlHost {
 public:
  // The toolkit must be initialised.  Also makes the view canvas; without
  // the Cairo canvas library the views paint nothing (CanPaint false).
  TGtkControlHost();
  ~TGtkControlHost() override;
  TGtkControlHost(const TGtkControlHost&) = delete;
  TGtkControlHost& operator=(const TGtkControlHost&) = delete;

  // The screen of the first view that is on one, else the display's first
  // monitor: 96 × the monitor's scale × the toolkit's font resolution over
  // 96; the work area is the monitor's (less panels, where the window
  // system tells it), in device pixels.
  Integer PixelsPerInch() const override;
  TRect WorkArea() const override;
  TTimerService& Timers() override { return timers_; }
  void InvalidateControl(TControl& control) override;
  void RepaintControl(TControl& control) override;
  void ControlDestroyed(TControl& control) override;

  bool CanPaint() const { return canvas_ != nullptr; }
  // A measuring canvas (the view canvas between paints), or null.
  TCanvas* Canvas() const { return canvas_.get(); }

  // A new drawing area that shows `root` (not owned; it must outlive the
  // widget or be destroyed first, which detaches it).  The widget belongs
  // to GTK: pack it into a window.
  GtkWidget* CreateView(TControl& root);
  // Keys reach `handler` first (GDK key value, modifier state); true keeps
  // them from the controls.
  void SetKeyHandler(std::function<bool(unsigned keyval, unsigned state)> handler) {
    key_handler_ = std::move(handler);
  }
  // Paints done so far by all views (for tests and traces).
  Integer PaintCount() const { return paints_; }

  struct TView;

 private:
  friend struct TViewCallbacks;
  TView* ViewOf(TControl& control) const;

  TGtkTimerService timers_;
  std::unique_ptr<TCanvas> canvas_;
  std::vector<TView*> views_;
  std::function<bool(unsigned, unsigned)> key_handler_;
  Integer paints_ = 0;
};

// GDK key value → the window system's virtual-key code (0 for none).
Cardinal VirtualKeyOfKeyval(unsigned keyval);

class TGtkDialogHost : public DialogHost {
 public:
  // Dialogs are centred on `parent` (may be null).
  explicit TGtkDialogHost(GtkWindow* parent) : parent_(parent) {}
  void SetParent(GtkWindow* parent) { parent_ = parent; }
  DialogOutcome Show(const DialogRequest& request, const std::function<void()>& on_help) override;
  TDateTime Now() override;

 private:
  GtkWindow* parent_;
};

// The toolkit's folder chooser, starting in `folder` when not empty.  True
// and the chosen folder (UTF-16) when the user chose one.
bool ChooseFolder(GtkWindow* parent, const string& title, string& folder);

}  // namespace cv
