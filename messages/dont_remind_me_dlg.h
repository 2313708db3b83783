// The one way the runtime shows a message: a dialog centred on the tool's
// form, with an optional caption, time-out and "Never show this again" box.
//
// Memory files (messages the user does not want to see again): a file in
// Global_user_ReadWrite_folder named by the message's first 50 UTF-16 units
// (one fewer when the 50th would split a surrogate pair), cleaned as
// CleanedUpFilename does, plus ".CVDontTellMeAgain".  It holds one line, the
// date on which the box was ticked, in the locale's short date form; only its
// existence is ever tested.  A message whose cleaned name is empty is never
// remembered (all such messages would share one file).  The file is written
// aside and renamed into place, so a failed write never leaves half a file;
// a failure is logged and the dialog's result stands.
#pragma once

#include "platform/dialogs.h"
#include "platform/types.h"

namespace cv {

// Whether the last dialog shown with an owner form closed by time-out.  The
// message routines reset it before each dialog.
extern bool Global_TimedOut;
// The tool's help procedure, given to every Help button by the message routines.
extern TNotifyEvent Global_HelpProc;
// The help number of the dialog being shown, for the help procedure to read.
extern Integer Global_MessageHelpCtx;
// The user's writable folder, where the memory files live.
extern string Global_user_ReadWrite_folder;

enum TQuitType : Byte { q_ordinary_close, q_already_saved, q_timed_out };

constexpr Integer kMemoryNameUnits = 50;
inline constexpr char16_t kMemoryFileExt[] = u".CVDontTellMeAgain";

// The memory file's cleaned name (no folder, no extension); empty when the
// message can never be remembered.
string DontRemindName(std::u16string_view message);
// The memory file's full name, or empty when there is none (empty cleaned
// name, or no read-write folder set).
string DontRemindFilename(std::u16string_view message);

// The result a dialog that is not shown again gives, by its default button.
Integer AlreadySavedResult(TMsgDlgBtn default_button);

// The main form.  Without AForm the platform's plain dialog: no caption,
// time-out or box, and TimedOut left as it was.
Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Caption, const string& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                              const TNotifyEvent& OnHelpClick, TMsgDlgBtn DefaultButton, Integer Seconds,
                              bool DontRemind);
// Without a caption.
Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Msg, TMsgDlgType DlgType,
                              TMsgDlgButtons Buttons, Integer HelpCtx, const TNotifyEvent& OnHelpClick,
                              TMsgDlgBtn DefaultButton, Integer Seconds, bool DontRemind);
// With a caption, the default button by the platform's rule.
Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Caption, const string& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                              const TNotifyEvent& OnHelpClick, Integer Seconds, bool DontRemind);
// Neither caption nor default button.
Integer FormCentredMessageDlg(TForm* AForm, bool& TimedOut, const string& Msg, TMsgDlgType DlgType,
                              TMsgDlgButtons Buttons, Integer HelpCtx, const TNotifyEvent& OnHelpClick,
                              Integer Seconds, bool DontRemind);

}  // namespace cv
