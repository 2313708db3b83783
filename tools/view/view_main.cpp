// corvane-view: a concordance in a window.  It takes the arguments of
// corvane concord's search (the words, the folders and files, and the
// options that shape the search), shows the lines in a styled column list
// box while the progress bar follows the search, and keeps its window
// state in an ini file.
//
// The search runs one text per turn of the event loop (an idle callback),
// so the window stays live without a second thread.  When it is over the
// program prints "done N hits" on standard output.  With --trace it also
// prints the progress bar's position after each text ("progress P") and
// each sort ("sorted COLUMN ascending|descending: " and the numbers of the
// first five rows in their new order) and each style the user picks
// ("style N").
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/readandsaveini.h"
#include "controls/user_and_system_utils.h"
#include "core/my_types_mini.h"
#include "files/ini_file_base.h"
#include "gtk_host/gtk_host.h"
#include "platform/utf.h"
#include "tools/conc_search.h"
#include "tools/libraries.h"
#include "tools/tool_support.h"
#include "tools/view/view_form.h"

namespace cv::tool {
namespace {

constexpr char kHelp[] =
    "usage: corvane-view WORDS [PATHS...] [options]\n"
    "\n"
    "Shows the concordance of WORDS in the text files under PATHS (default:\n"
    "the current folder) in a window.  WORDS, PATHS and the options of the\n"
    "search are those of corvane concord (see corvane concord --help):\n"
    "--width, --left, --right, --context-unit, --words, --within, --context,\n"
    "--exclude, --horizon, --lemmas, --no-middles, --max, --mask,\n"
    "--no-subfolders, --no-zip, --member-limit.\n"
    "\n"
    "  --ini FILE   keep the window state in FILE (default: corvane-view.ini\n"
    "               in the per-user folder cvane7 under the documents folder)\n"
    "  --trace      print the progress after each text, each sort and each\n"
    "               style picked\n"
    "\n"
    "Click a heading to sort by its column (again: the other way); pick a\n"
    "visual style in the combo at the top left.  Ctrl+Q or closing the window\n"
    "saves the window's size, the sort and the style.  When the search is over\n"
    "\"done N hits\" is printed on standard output.  Without a display the\n"
    "program says so and ends with status 1.\n";

// The section of the window's own state in the ini file; the combo keeps
// its own section (the form-state routines).
constexpr char16_t kWindowSection[] = u"corvane-view";

// The suite's per-user folder and the program's name with ".ini", as the
// form-state routines name a state file kept in the documents folder.
string DefaultIniName() { return GetMyDocumentsCVaneFolder() + u"/corvane-view.ini"; }

struct TViewApp {
  TConcordSearch* search = nullptr;
  TViewForm* form = nullptr;
  GtkWidget* window = nullptr;
  string ini_name;
  bool trace = false;
  bool closed = false;
  std::size_t next_file = 0;
  Int64 bytes_done = 0, total_bytes = 0;
  Int64 hits = 0;
  guint idle = 0;
  std::string words;

  void SetTitle(const std::string& state) {
    const std::string title = "corvane-view: " + words + " - " + state;
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  }

  // One text of the search; false when the search is over.
  bool Step() {
    const std::vector<std::string>& files = search->Files();
    if (next_file >= files.size() || search->Enough()) {
      Finish();
      return false;
    }
    std::vector<TViewRow> rows;
    const std::size_t fi = next_file++;
    search->ReadText(fi, true, [&](const THitView& h, std::u16string_view, std::u16string_view) {
      TViewRow r;
      r.number = ++hits;
      r.left.assign(h.left);
      r.node.assign(h.word);
      r.right.assign(h.right);
      r.file = U16(files[static_cast<std::size_t>(h.file)]);
      rows.push_back(std::move(r));
    });
    form->AddRows(std::move(rows));
    const double share = total_bytes > 0 ? static_cast<double>(bytes_done) * 100.0 / total_bytes
                                         : static_cast<double>(next_file) * 100.0 / files.size();
    form->Bar().SetFloatValue(static_cast<Single>(std::min(share, 100.0)));
    if (trace) {
      std::printf("progress %d\n", static_cast<int>(form->Bar().Position()));
      std::fflush(stdout);
    }
    SetTitle(std::to_string(hits) + " hits, " + std::to_string(next_file) + " of " + std::to_string(files.size()) +
             " texts");
    return true;
  }

  // With --trace: the sort and the numbers of the first rows.
  void TraceOrder(Integer column, bool ascending) const {
    if (!trace) return;
    std::string line = "sorted " + std::to_string(column) + (ascending ? " ascending:" : " descending:");
    const auto& rows = form->Rows();
    for (std::size_t i = 0; i < rows.size() && i < 5; ++i) line += " " + std::to_string(rows[i].number);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

  void Finish() {
    idle = 0;
    form->Bar().SetFloatValue(100);
    // The rows came in the order found: the sort restored at start is
    // applied to all of them.
    if (form->SortColumn() >= 0) {
      form->SortBy(form->SortColumn(), form->SortAscending());
      TraceOrder(form->SortColumn(), form->SortAscending());
    }
    SetTitle(std::to_string(hits) + " hits");
    std::printf("done %lld hits\n", static_cast<long long>(hits));
    std::fflush(stdout);
  }

  void ReadState() {
    TMyMemIniFile ini(ini_name);
    ReadIniFrom(ini, form);
    // The form state gives the combo its items back as bare texts: the
    // style each item stands for (its object) is not stored.  The styles'
    // own list is put back, and the view's "style" key chooses among them.
    TmyAdvStyleCombo& combo = form->StyleCombo();
    combo.Items().Clear();
    const std::vector<string>& names = StyleNames();
    for (std::size_t i = 0; i < names.size(); ++i) combo.AddAStylename(names[i], static_cast<TTMSStyle>(i));
    const Integer w = ini.ReadInteger(kWindowSection, u"width", 900);
    const Integer h = ini.ReadInteger(kWindowSection, u"height", 600);
    gtk_window_set_default_size(GTK_WINDOW(window), std::clamp<Integer>(w, 200, 10000),
                                std::clamp<Integer>(h, 150, 10000));
    if (ini.ReadBool(kWindowSection, u"maximized", false)) gtk_window_maximize(GTK_WINDOW(window));
    const Integer column = ini.ReadInteger(kWindowSection, u"sort_column", -1);
    const bool ascending = ini.ReadBool(kWindowSection, u"sort_ascending", true);
    // The heading is clicked as the user did: once ascending, twice descending.
    if (column >= 0 && column < vcCount) {
      form->ClickHeading(column);
      if (!ascending) form->ClickHeading(column);
    }
    combo.SetSelectedEstilo(ini.ReadInteger(kWindowSection, u"style", 0));
    if (combo.ItemIndex() < 0) combo.SetSelectedEstilo(0);
    form->ApplyStyle(combo.SelectedEstilo());
  }

  void SaveState() {
    TMyMemIniFile ini(ini_name);
    SaveIniTo(ini, form);
    int w = 0, h = 0;
    gtk_window_get_default_size(GTK_WINDOW(window), &w, &h);
    if (w <= 0 || h <= 0) {
      w = gtk_widget_get_width(window);
      h = gtk_widget_get_height(window);
    }
    ini.WriteInteger(kWindowSection, u"width", w);
    ini.WriteInteger(kWindowSection, u"height", h);
    ini.WriteBool(kWindowSection, u"maximized", gtk_window_is_maximized(GTK_WINDOW(window)) != 0);
    ini.WriteInteger(kWindowSection, u"sort_column", form->SortColumn());
    ini.WriteBool(kWindowSection, u"sort_ascending", form->SortAscending());
    ini.WriteInteger(kWindowSection, u"style", form->Style());
    const std::size_t slash = ini_name.rfind(u'/');
    if (slash != string::npos && slash > 0) ForceFolders(ini_name.substr(0, slash));
    ini.UpdateFile();
  }
};

// The style combo's list: a popover under the combo with one button per
// style; choosing one selects it as the user would.
void ShowStyleList(TViewApp& app, GtkWidget* view) {
  TmyAdvStyleCombo& combo = app.form->StyleCombo();
  GtkWidget* popover = gtk_popover_new();
  gtk_widget_set_parent(popover, view);
  const TPoint at = combo.ClientOrigin();
  const GdkRectangle r{at.X, at.Y, combo.Width(), combo.Height()};
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), &r);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  for (Integer i = 0; i < combo.Items().Count(); ++i) {
    GtkWidget* b = gtk_button_new_with_label(Utf16ToUtf8(combo.Items().Strings(i)).c_str());
    gtk_button_set_has_frame(GTK_BUTTON(b), FALSE);
    g_object_set_data(G_OBJECT(b), "index", GINT_TO_POINTER(i));
    g_signal_connect(b, "clicked", G_CALLBACK(+[](GtkButton* button, gpointer data) {
                       auto* app = static_cast<TViewApp*>(data);
                       const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "index"));
                       GtkWidget* pop = gtk_widget_get_ancestor(GTK_WIDGET(button), GTK_TYPE_POPOVER);
                       if (pop != nullptr) gtk_popover_popdown(GTK_POPOVER(pop));
                       if (app->form != nullptr) app->form->StyleCombo().UserSelect(index);
                     }),
                     &app);
    gtk_box_append(GTK_BOX(box), b);
  }
  gtk_popover_set_child(GTK_POPOVER(popover), box);
  // Closed, the popover leaves the view.
  g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover* p, gpointer) {
                     g_idle_add_full(G_PRIORITY_DEFAULT_IDLE,
                                     +[](gpointer w) -> gboolean {
                                       gtk_widget_unparent(GTK_WIDGET(w));
                                       g_object_unref(w);
                                       return G_SOURCE_REMOVE;
                                     },
                                     g_object_ref(p), nullptr);
                   }),
                   nullptr);
  gtk_popover_popup(GTK_POPOVER(popover));
}

gboolean IdleStep(gpointer data) {
  auto* app = static_cast<TViewApp*>(data);
  return app->Step() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean CloseRequest(GtkWindow*, gpointer data) {
  auto* app = static_cast<TViewApp*>(data);
  try {
    app->SaveState();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane-view: the window state could not be saved in %s: %s\n",
                 ShownName(U8(app->ini_name)).c_str(), ShownName(e.what()).c_str());
  }
  app->closed = true;
  // The window stays until the program has let go of the form.
  return TRUE;
}

int Run(const std::vector<std::string>& argv) {
  const TArgs args(argv, TConcordSearch::WithSearchOptions(
                             {{"--ini", nullptr, true}, {"--trace", nullptr, false}, {"--help", "-h", false}}));
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.Positional().empty()) throw UsageError("corvane-view needs the words to find (see corvane-view --help)");
  if (!gtk_init_check()) throw TToolError("no display (corvane-view needs a window system)", kExitFailure);

  TCairn cairn;
  TConcordSearch search(args, cairn);
  TGtkControlHost host;
  if (!host.CanPaint()) throw TToolError("the Cairo canvas library could not be loaded");
  SetControlHost(&host);
  TGtkDialogHost dialogs(nullptr);
  SetDialogHost(&dialogs);

  TViewApp app;
  app.search = &search;
  app.trace = args.Has("--trace");
  app.words = args.Positional()[0];
  app.ini_name = args.Has("--ini") ? U16(args.Value("--ini")) : DefaultIniName();
  app.total_bytes = search.Source().TotalBytes();
  search.Source().on_bytes = [&app](Int64 b) { app.bytes_done += b; };

  auto form = std::make_unique<TViewForm>();
  app.form = form.get();
  app.window = gtk_window_new();
  dialogs.SetParent(GTK_WINDOW(app.window));
  GtkWidget* view = host.CreateView(*form);
  gtk_window_set_child(GTK_WINDOW(app.window), view);
  form->HandleNeeded();
  // The list measures its rows with the fonts it paints with.
  form->List().SetMeasureCanvas(host.Canvas());
  form->List().MySetItemHeight();
  form->StyleCombo().OnClick = [&app, view](TControl&, Integer, Integer) { ShowStyleList(app, view); };
  app.ReadState();
  form->OnSorted = [&app](Integer column, bool ascending) { app.TraceOrder(column, ascending); };
  form->StyleCombo().OnChange = [&app](TAdvCustomCombo&) {
    app.form->ApplyStyle(app.form->StyleCombo().SelectedEstilo());
    if (app.trace) {
      std::printf("style %d\n", static_cast<int>(app.form->Style()));
      std::fflush(stdout);
    }
  };
  host.SetKeyHandler([&app](unsigned keyval, unsigned state) {
    if ((state & GDK_CONTROL_MASK) != 0 && (keyval == GDK_KEY_q || keyval == GDK_KEY_Q || keyval == GDK_KEY_w)) {
      gtk_window_close(GTK_WINDOW(app.window));
      return true;
    }
    return false;
  });
  g_signal_connect(app.window, "close-request", G_CALLBACK(&CloseRequest), &app);
  app.SetTitle("searching");
  gtk_window_present(GTK_WINDOW(app.window));
  app.idle = g_idle_add(&IdleStep, &app);

  while (!app.closed) g_main_context_iteration(nullptr, TRUE);

  if (app.idle != 0) g_source_remove(app.idle);
  // The window goes first: its view lets go of the form.
  gtk_window_destroy(GTK_WINDOW(app.window));
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  form.reset();
  SetDialogHost(nullptr);
  SetControlHost(nullptr);
  return search.Source().Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace
}  // namespace cv::tool

int main(int argc, char** argv) {
  using namespace cv::tool;
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    cv::SetCurrentTool();
    return Run(args);
  } catch (const TToolError& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "corvane-view: %s\n", ShownName(e.what()).c_str());
    return e.Status();
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "corvane-view: %s\n", ShownName(e.what()).c_str());
    return 1;
  }
}
