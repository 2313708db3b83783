// The modal message dialog, behind one small interface.
//
// The runtime shows every message through FormCentredMessageDlg (messages/),
// which hands a DialogRequest to the current DialogHost and gets back which
// button ended the dialog.  Hosts:
//   HeadlessDialogHost   no screen: a virtual clock and a queue of scripted
//                        answers; every request is recorded.  Programs
//                        without a terminal use it with an empty script, in
//                        which case every dialog takes its default button.
//   TerminalDialogHost   command-line programs: the message and its buttons
//                        as numbered choices on a terminal; Enter takes the
//                        default; the time-out is honoured while waiting.
// A window-system host implements the same interface.
//
// Modal results: none 0, OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6,
// No 7, Close 8, Help 9, All 12, No to all 13, Yes to all 14.  A dialog that
// closes by time-out, or that the user closes without a button, gives Cancel.
// The Help button never ends a dialog: it calls the request's help handler.
//
// The same hosts answer the folder chooser (ChooseFolder): the headless host
// from a script of folder answers (none left: cancelled), the terminal host
// from one line (Enter: the suggested folder).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms.h"
#include "platform/types.h"

namespace cv {

enum TMsgDlgType : Byte { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : Byte {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose,
};
constexpr int kMsgDlgBtnCount = 12;

// A set of buttons: bit n for ordinal n (Yes+No+Help = 0x403).
using TMsgDlgButtons = std::uint16_t;
constexpr TMsgDlgButtons Btn(TMsgDlgBtn b) { return static_cast<TMsgDlgButtons>(1u << b); }
constexpr bool HasBtn(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & Btn(b)) != 0; }

constexpr Integer mrNone = 0;
constexpr Integer mrOk = 1;
constexpr Integer mrCancel = 2;
constexpr Integer mrAbort = 3;
constexpr Integer mrRetry = 4;
constexpr Integer mrIgnore = 5;
constexpr Integer mrYes = 6;
constexpr Integer mrNo = 7;
constexpr Integer mrClose = 8;
constexpr Integer mrHelp = 9;
constexpr Integer mrAll = 12;
constexpr Integer mrNoToAll = 13;
constexpr Integer mrYesToAll = 14;

// The modal result that pressing b gives (Help: mrHelp, though the Help
// button never closes a dialog itself).
Integer ModalResultOfButton(TMsgDlgBtn b);
// The platform's choice of default button: OK if among buttons, else Yes if
// among them, else Retry.
TMsgDlgBtn DefaultButtonFor(TMsgDlgButtons buttons);
// The caption of a button ("Yes", "No to all", ...) in the user's language.
string ButtonCaption(TMsgDlgBtn b);
// The caption of a dialog kind ("Warning", "Error", ...) in the user's language.
string DialogTypeCaption(TMsgDlgType t);

// The owner window of a dialog is a form (platform/forms.h).  A window-system
// host centres the dialog on it; the headless and terminal hosts need only
// know that there is one.

struct DialogRequest {
  string caption;   // empty: the platform's caption for the kind
  string message;
  TMsgDlgType kind = mtInformation;
  TMsgDlgButtons buttons = 0;
  TMsgDlgBtn default_button = mbOK;
  Integer help_context = 0;
  Integer timeout_seconds = 0;   // 0: never closes by itself
  bool with_dont_show = false;   // offers "Never show this again"
  string dont_show_text;         // the check box's text
  bool owned = false;            // centred on and owned by a form
};

struct DialogOutcome {
  Integer modal_result = mrCancel;
  bool timed_out = false;
  bool dont_show_ticked = false;
};

// The folder chooser: the system's folder picker, which may also make a new
// folder.
struct FolderRequest {
  string title;      // the dialog's title
  string ok_label;   // the text of its OK button
  string suggested;  // the folder it starts at (may be empty)
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows the dialog modally and returns how it ended.  on_help runs each
  // time the Help button is pressed; the dialog stays open.
  virtual DialogOutcome Show(const DialogRequest& request, const std::function<void()>& on_help) = 0;
  // Shows the folder chooser modally: the chosen folder, or empty when the
  // user cancelled.  A host without a folder chooser answers empty.
  virtual string ChooseFolder(const FolderRequest& request) { return string(); }
  // The host's clock (the headless host's is virtual).
  virtual TDateTime Now() = 0;
};

// The host used by the runtime; never null.  Until one is set, a headless
// host with an empty script (every dialog takes its default button).
DialogHost& CurrentDialogHost();
// Installs host (not owned; it must outlive its use); nullptr restores the
// built-in headless host.
void SetDialogHost(DialogHost* host);

// One scripted answer of the headless host.
struct ScriptedAnswer {
  enum Action : Byte {
    kPress,        // press `button` after `after_seconds`
    kDefault,      // take the default button (Enter) after `after_seconds`
    kClose,        // close the dialog without a button after `after_seconds`
    kWait,         // give no answer: the dialog times out, or, without a
                   // time-out, is closed after `after_seconds`
  };
  Action action = kDefault;
  TMsgDlgBtn button = mbOK;
  Integer after_seconds = 0;
  bool tick_dont_show = false;

  static ScriptedAnswer Press(TMsgDlgBtn b, Integer after = 0, bool tick = false) {
    return ScriptedAnswer{kPress, b, after, tick};
  }
  static ScriptedAnswer Default(Integer after = 0, bool tick = false) {
    return ScriptedAnswer{kDefault, mbOK, after, tick};
  }
  static ScriptedAnswer Close(Integer after = 0) { return ScriptedAnswer{kClose, mbOK, after, false}; }
  static ScriptedAnswer Wait(Integer seconds = 0) { return ScriptedAnswer{kWait, mbOK, seconds, false}; }
};

// No screen: answers come from a script, time passes on a virtual clock.
// A pressed button that the dialog does not have counts as closing it.
// Pressing Help runs the help handler and goes on with the next answer.
class HeadlessDialogHost : public DialogHost {
 public:
  explicit HeadlessDialogHost(TDateTime start = 46000.5) : now_(start) {}

  void Script(ScriptedAnswer a) { script_.push_back(a); }
  std::size_t PendingAnswers() const { return script_.size(); }
  void AdvanceClock(double seconds) { now_ += seconds / 86400.0; }

  DialogOutcome Show(const DialogRequest& request, const std::function<void()>& on_help) override;
  TDateTime Now() override { return now_; }

  // Every dialog shown, oldest first.
  const std::vector<DialogRequest>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }

  // Answers of the folder chooser, taken one per ChooseFolder in order: a
  // folder, or an empty text for cancelling.  With none left the chooser is
  // cancelled.
  void ScriptFolder(const string& answer) { folder_script_.push_back(answer); }
  std::size_t PendingFolderAnswers() const { return folder_script_.size(); }
  string ChooseFolder(const FolderRequest& request) override;
  // Every folder chooser shown, oldest first.
  const std::vector<FolderRequest>& FoldersAsked() const { return folders_asked_; }

 private:
  TDateTime now_;
  std::deque<ScriptedAnswer> script_;
  std::vector<DialogRequest> shown_;
  std::deque<string> folder_script_;
  std::vector<FolderRequest> folders_asked_;
};

// A terminal: writes the dialog to out_fd and reads the answer, one line,
// from in_fd.  The answer is a choice's number, a button's caption (any
// case), or nothing (Enter) for the default; a leading "!" also ticks
// "Never show this again" where offered.  End of input closes the dialog.
// With a time-out, the dialog closes when no full line arrives in time.
// The descriptors are not owned.
class TerminalDialogHost : public DialogHost {
 public:
  TerminalDialogHost(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

  DialogOutcome Show(const DialogRequest& request, const std::function<void()>& on_help) override;
  TDateTime Now() override;
  // The title, the suggested folder and a prompt; the answer is the line
  // typed (spaces at either end dropped), the suggested folder for an empty
  // line, and empty (cancelled) at the end of input or for an empty line
  // with nothing suggested.
  string ChooseFolder(const FolderRequest& request) override;

 private:
  // Reads one line; false on end of input or when the deadline (a monotonic
  // time in ms, or -1 for none) passes first.
  bool ReadLine(AnsiString& line, long long deadline_ms, bool& timed_out);
  void Write(std::string_view text);

  int in_fd_;
  int out_fd_;
  AnsiString pending_;  // bytes read past the last line
};

}  // namespace cv
