// The English texts of the messages, headings' neighbours and printing words,
// by identifier, and the catalogue entry of each message routine.  Both come
// from message_strings.txt and message_catalogue.txt through
// gen_message_tables.py (message_tables.inc).
#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/types.h"

namespace cv {

#define CV_MESSAGE_IDS
#include "messages/message_tables.inc"
#undef CV_MESSAGE_IDS

// The text in the user's language (the English source when untranslated).
string MessageText(MsgTextId id);
// The English source text (UTF-8) and its identifier ("_CVSaveXQ").
const char* MessageSourceText(MsgTextId id);
const char* MessageTextIdentifier(MsgTextId id);

enum MessageResultKind : Byte {
  kResultYes,      // True when the modal result was Yes
  kResultOk,       // True when it was OK
  kResultNotOk,    // True unless it was OK
  kResultModal,    // the modal result itself
  kResultTrue,     // always True
  kResultFalse,    // always False
  kResultNothing,  // no value
  kResultSave,     // True on Yes, or when the dialog timed out
};

constexpr Integer kGivenHelp = -1;  // the routine's own help argument
constexpr MsgTextId kNoCaption = static_cast<MsgTextId>(0xFFFF);

struct MessageEntry {
  const char* name;
  TMsgDlgType kind;
  TMsgDlgButtons buttons;
  TMsgDlgBtn default_button;
  bool has_default;  // false: the platform's rule picks the default
  Integer help;      // 0: none; kGivenHelp: the routine's argument
  Integer seconds;   // 0: no time-out
  bool box;          // "Never show this again"
  bool waits;        // waits while another self-closing notice is up
  MsgTextId caption;
  MessageResultKind result;
};

const MessageEntry& CatalogueEntry(MsgId id);

// Shows the text of routine id: resets the time-out flag (Global_TimedOut,
// or own_timed_out when given), waits for the screen when the entry says so,
// and calls FormCentredMessageDlg with the entry's kind, buttons, default,
// help number (given_help for kGivenHelp), time-out, box and caption.
// Returns the modal result.
Integer ShowCatalogued(MsgId id, TForm* form, const string& text, Integer given_help = 0,
                       bool* own_timed_out = nullptr);
// The routine's Boolean result for a modal result, by the entry's kind.
bool CatalogueResult(MsgId id, Integer modal_result, bool timed_out);

}  // namespace cv
