#include "messages/message_texts.h"

#include "messages/dont_remind_me_dlg.h"
#include "platform/string_catalogue.h"
#include "services/my_kpsmall.h"

namespace cv {

namespace {

#define CV_MESSAGE_TABLES
#include "messages/message_tables.inc"
#undef CV_MESSAGE_TABLES

}  // namespace

string MessageText(MsgTextId id) {
  const auto i = static_cast<std::size_t>(id);
  return i < kMsgTextCount ? CatalogueText(kMsgTexts[i]) : string();
}

const char* MessageSourceText(MsgTextId id) {
  const auto i = static_cast<std::size_t>(id);
  return i < kMsgTextCount ? kMsgTexts[i] : "";
}

const char* MessageTextIdentifier(MsgTextId id) {
  const auto i = static_cast<std::size_t>(id);
  return i < kMsgTextCount ? kMsgTextIds[i] : "";
}

const MessageEntry& CatalogueEntry(MsgId id) { return kMessages[static_cast<std::size_t>(id)]; }

Integer ShowCatalogued(MsgId id, TForm* form, const string& text, Integer given_help, bool* own_timed_out) {
  const MessageEntry& e = CatalogueEntry(id);
  bool& timed_out = own_timed_out ? *own_timed_out : Global_TimedOut;
  // A time-out belongs to the dialog that had it: no routine may act on the
  // flag a previous dialog left behind.
  timed_out = false;
  const string caption = e.caption == kNoCaption ? string() : MessageText(e.caption);
  const Integer help = e.help == kGivenHelp ? given_help : e.help;
  const TMsgDlgBtn def = e.has_default ? e.default_button : DefaultButtonFor(e.buttons);
  if (e.waits) {
    WaitedFor(Global_ErrorMessageBusy, e.seconds);
    Global_ErrorMessageBusy = true;
  }
  const Integer result = FormCentredMessageDlg(form, timed_out, caption, text, e.kind, e.buttons, help,
                                               Global_HelpProc, def, e.seconds, e.box);
  if (e.waits) Global_ErrorMessageBusy = false;
  return result;
}

bool CatalogueResult(MsgId id, Integer modal_result, bool timed_out) {
  switch (CatalogueEntry(id).result) {
    case kResultYes:
      return modal_result == mrYes;
    case kResultOk:
      return modal_result == mrOk;
    case kResultNotOk:
      return modal_result != mrOk;
    case kResultModal:
      return modal_result != mrNone;
    case kResultTrue:
      return true;
    case kResultFalse:
    case kResultNothing:
      return false;
    case kResultSave:
      // A dialog that closed by itself gives Cancel: the user said nothing,
      // and the tool saves rather than lose work.  An answered No never saves.
      return modal_result == mrYes || (timed_out && modal_result != mrNo);
  }
  return false;
}

}  // namespace cv
