/*
 * Shows message dialogs through the current dialog host and keeps the memory files that let a user
 * stop a message from coming back. FormCentredMessageDlg fills a DialogRequest; with no form it
 * shows the plain dialog at once. Otherwise it first looks for the message's memory file, named by
 * DontRemindName and DontRemindFilename, and if that file exists it returns AlreadySavedResult for
 * the default button without showing anything. After a shown dialog whose box was ticked,
 * RememberMessage writes the file. The shorter overloads forward to the full one with an empty
 * caption or DefaultButtonFor(Buttons).
 */
#include "messages/dont_remind_me_dlg.h"

#include <cstring>

#include "core/logging_utilities.h"
#include "files/file_names.h"
#include "files/wingenok_paths.h"
#include "messages/message_texts.h"
#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

bool Global_TimedOut = false;
TNotifyEvent Global_HelpProc;
// Set only for dialogs shown with an owner form; the plain dialog leaves it as it was.
Integer Global_MessageHelpCtx = 0;
string Global_user_ReadWrite_folder;

namespace {

// An empty path counts as no folder without asking the file system.
bool IsFolder(const string& path) {
  TFileStat st;
  return !path.empty() && FileSystem().Status(SysPath(path), st) == 0 && st.IsFolder();
}

// Any successful status counts, whether the path is a file or a folder.
bool Exists(const string& path) {
  TFileStat st;
  return FileSystem().Status(SysPath(path), st) == 0;
}

// Writes nothing when the read-write folder is not an existing folder, so a ticked box then has no
// lasting effect.
void RememberMessage(const string& msg, TDateTime when) {
  if (msg.empty() || !IsFolder(Global_user_ReadWrite_folder)) return;
  // The path can still be empty here when the message's cleaned name is empty.
  const string path = DontRemindFilename(msg);
  if (path.empty()) return;
  // Written whole beside the old one and renamed into place; a failure is
  // only logged: the user's answer to the dialog stands.
  const int err = FileSystem().ReplaceFileContents(SysPath(path), Utf16ToUtf8(DateToStr(when)) + "\r\n");
  if (err != 0) AddToLogFile(u"could not write " + path + u": " + Utf8ToUtf16(std::strerror(err)));
}

}  // namespace

string DontRemindName(std::u16string_view message) {
  // Keeps at most kMemoryNameUnits units. For example, a 60-unit message whose 50th unit is a high
  // surrogate keeps only 49 units.
  std::size_t n = message.size() < static_cast<std::size_t>(kMemoryNameUnits) ? message.size()
                                                                              : kMemoryNameUnits;
  // Never keep the first half of a surrogate pair without its second.
  if (n > 0 && n < message.size() && message[n - 1] >= 0xD800 && message[n - 1] <= 0xDBFF) --n;
  string name = CleanedUpFilename(message.substr(0, n));
  // A trailing path delimiter has no place in a file name.
  while (!name.empty() && name.back() == PathDelim) name.pop_back();
  // Only dots and spaces would name "." or ".." or a hidden blank: keep none.
  bool blank = true;
  // An empty name also stays blank, so an empty message gives an empty name. A name such as ". ."
  // is rejected as well.
  for (char16_t c : name) blank = blank && (c == u' ' || c == u'.');
  return blank ? string() : name;
}

string DontRemindFilename(std::u16string_view message) {
  // With no read-write folder set there is no file, so the remembered-message check never succeeds
  // and nothing is written.
  if (Global_user_ReadWrite_folder.empty()) return string();
  const string name = DontRemindName(message);
  if (name.empty()) return string();
  return IncludeTrailingPathDelimiter(Global_user_ReadWrite_folder) + name + kMemoryFileExt;
}

// The "to all" buttons collapse to the single answers (mrYes or mrNo). A button not listed gives
// mrNone.
Integer AlreadySavedResult(TMsgDlgBtn default_button) {
  switch (default_button) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
      return mrYes;
    case mbNo:
    case mbNoToAll:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbHelp:
      return mrHelp;
    case mbClose:
      return mrClose;
  }
  return mrNone;
}

Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Caption, const string& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                              const TNotifyEvent& OnHelpClick, TMsgDlgBtn DefaultButton, Integer Seconds,
                              bool DontRemind) {
  DialogHost& host = CurrentDialogHost();
  DialogRequest req;
  req.message = Msg;
  req.kind = DlgType;
  req.buttons = Buttons;
  req.default_button = DefaultButton;
  req.help_context = HelpCtx;
  // Returns before owned, caption, time-out and box are set, and TimedOut is left untouched.
  if (AForm == nullptr) {
    // The platform's plain dialog: no caption, time-out or box.
    return host.Show(req, {}).modal_result;
  }
  req.owned = true;
  Global_MessageHelpCtx = HelpCtx;
  req.caption = Caption;
  // A zero or negative Seconds means no time-out.
  req.timeout_seconds = Seconds > 0 ? Seconds : 0;
  req.with_dont_show = DontRemind;
  if (DontRemind) req.dont_show_text = MessageText(MsgTextId::NeverShowThisAgain);

  if (DontRemind) {
    const string memory = DontRemindFilename(Msg);
    // A remembered message returns before the dialog is shown and clears TimedOut, so the caller
    // never sees a time-out left over from an earlier dialog.
    if (!memory.empty() && Exists(memory)) {
      TimedOut = false;
      return AlreadySavedResult(DefaultButton);
    }
  }
  std::function<void()> on_help;
  if (OnHelpClick) on_help = [&OnHelpClick, AForm] { OnHelpClick(AForm); };
  const DialogOutcome out = host.Show(req, on_help);
  // The date written is the host's current time, taken only when the box was ticked.
  if (DontRemind && out.dont_show_ticked) RememberMessage(Msg, host.Now());
  TimedOut = out.timed_out;
  // A time-out is reported as mrCancel, whatever modal result the host gave.
  return out.timed_out ? mrCancel : out.modal_result;
}

Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Msg, TMsgDlgType DlgType,
                              TMsgDlgButtons Buttons, Integer HelpCtx, const TNotifyEvent& OnHelpClick,
                              TMsgDlgBtn DefaultButton, Integer Seconds, bool DontRemind) {
  // Forwards with an empty caption, which the full overload passes on as the request's caption.
  return FormCentredMessageDlg(AForm, TimedOut, string(), Msg, DlgType, Buttons, HelpCtx, OnHelpClick,
                               DefaultButton, Seconds, DontRemind);
}

Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Caption, const string& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                              const TNotifyEvent& OnHelpClick, Integer Seconds, bool DontRemind) {
  // Forwards with DefaultButtonFor(Buttons) as the default button.
  return FormCentredMessageDlg(AForm, TimedOut, Caption, Msg, DlgType, Buttons, HelpCtx, OnHelpClick,
                               DefaultButtonFor(Buttons), Seconds, DontRemind);
}

Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Msg, TMsgDlgType DlgType,
                              TMsgDlgButtons Buttons, Integer HelpCtx, const TNotifyEvent& OnHelpClick,
                              Integer Seconds, bool DontRemind) {
  return FormCentredMessageDlg(AForm, TimedOut, string(), Msg, DlgType, Buttons, HelpCtx, OnHelpClick,
                               DefaultButtonFor(Buttons), Seconds, DontRemind);
}

}  // namespace cv
