/*
 * Implements the button and caption tables, the process-wide host switch and two DialogHost
 * implementations. The headless Show takes scripted answers in order and moves a virtual clock
 * kept in days, letting a time-out win over any answer due at or after it. The terminal Show
 * prints numbered choices and prompts repeatedly through ReadLine, which keeps bytes beyond the
 * current line in pending_ between calls and honours one monotonic deadline. In both hosts, Help
 * runs the handler and keeps the dialog open. Each folder chooser takes one scripted answer or one
 * typed line.
 */
#include "platform/dialogs.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/string_catalogue.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

namespace {

// Indexed by TMsgDlgBtn ordinal, like kButtonResults, so both tables must follow the enum's order.
const char* const kButtonCaptions[kMsgDlgBtnCount] = {
    CV_N_("Yes"),   CV_N_("No"),  CV_N_("OK"),        CV_N_("Cancel"),     CV_N_("Abort"), CV_N_("Retry"),
    CV_N_("Ignore"), CV_N_("All"), CV_N_("No to all"), CV_N_("Yes to all"), CV_N_("Help"),  CV_N_("Close")};

// Ordinal to modal result, e.g. mbHelp (10) gives mrHelp (9).
constexpr Integer kButtonResults[kMsgDlgBtnCount] = {mrYes,  mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                                     mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrHelp,  mrClose};

// Indexed by TMsgDlgType; DialogTypeCaption stops below mtCustom, so the trailing entry is never
// read.
const char* const kTypeCaptions[] = {CV_N_("Warning"), CV_N_("Error"), CV_N_("Information"), CV_N_("Confirm"),
                                     ""};

// Function-local static: built on first use and kept until the program ends.
HeadlessDialogHost& BuiltInHost() {
  static HeadlessDialogHost host;
  return host;
}

// Null selects the built-in host; the pointer is not owned.
DialogHost* g_host = nullptr;

long long MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // E.g. 5 s and 250000000 ns give 5250 ms.
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

Integer ModalResultOfButton(TMsgDlgBtn b) {
  return b < kMsgDlgBtnCount ? kButtonResults[b] : mrNone;
}

TMsgDlgBtn DefaultButtonFor(TMsgDlgButtons buttons) {
  // With no buttons at all the answer is mbRetry.
  if (HasBtn(buttons, mbOK)) return mbOK;
  if (HasBtn(buttons, mbYes)) return mbYes;
  return mbRetry;
}

string ButtonCaption(TMsgDlgBtn b) { return b < kMsgDlgBtnCount ? CatalogueText(kButtonCaptions[b]) : string(); }

string DialogTypeCaption(TMsgDlgType t) {
  // mtCustom and above give an empty caption.
  return t < mtCustom ? CatalogueText(kTypeCaptions[t]) : string();
}

DialogHost& CurrentDialogHost() { return g_host ? *g_host : BuiltInHost(); }

void SetDialogHost(DialogHost* host) { g_host = host; }

// ---------------------------------------------------------------------------
// Headless host

DialogOutcome HeadlessDialogHost::Show(const DialogRequest& request, const std::function<void()>& on_help) {
  // Recorded before answering, so dialogs answered by default also appear in Shown().
  shown_.push_back(request);
  // now_ counts days, so seconds are divided by this.
  const double day_seconds = 86400.0;
  double waited = 0;  // seconds since the dialog appeared
  for (;;) {
    if (script_.empty()) {
      // Nobody to answer: the default button at once.
      DialogOutcome out;
      // E.g. buttons Yes+No with default OK give mrCancel; with no buttons the default's own
      // result is given; the clock does not move.
      out.modal_result = HasBtn(request.buttons, request.default_button) || request.buttons == 0
                             ? ModalResultOfButton(request.default_button)
                             : mrCancel;
      return out;
    }
    const ScriptedAnswer a = script_.front();
    script_.pop_front();
    // Delays add up within one dialog: Help after 3 s then Yes after 4 s is answered at 7 s;
    // negative delays count as 0.
    const double at = waited + (a.after_seconds > 0 ? a.after_seconds : 0);
    const bool never_answers = a.action == ScriptedAnswer::kWait;
    // E.g. time-out 10, waited 3, answer due at 12: the clock moves 7 s and the popped answer is
    // spent unused.
    if (request.timeout_seconds > 0 && (never_answers || at >= request.timeout_seconds)) {
      // The timer fires first: the answer is never given.
      now_ += (request.timeout_seconds - waited) / day_seconds;
      DialogOutcome out;
      out.modal_result = mrCancel;
      out.timed_out = true;
      return out;
    }
    now_ += (at - waited) / day_seconds;
    waited = at;
    DialogOutcome out;
    // The tick counts only when the dialog offers the check box.
    out.dont_show_ticked = a.tick_dont_show && request.with_dont_show;
    switch (a.action) {
      case ScriptedAnswer::kPress:
        // Help on a dialog without Help falls through to mrCancel below.
        if (a.button == mbHelp && HasBtn(request.buttons, mbHelp)) {
          if (on_help) on_help();
          continue;
        }
        out.modal_result = HasBtn(request.buttons, a.button) ? ModalResultOfButton(a.button) : mrCancel;
        return out;
      case ScriptedAnswer::kDefault:
        out.modal_result = ModalResultOfButton(request.default_button);
        // A Help default discards out and goes on with the next answer.
        if (request.default_button == mbHelp) {
          if (on_help) on_help();
          continue;
        }
        return out;
      case ScriptedAnswer::kClose:
      // Without a time-out, kWait closes after its delay, already added to the clock above.
      case ScriptedAnswer::kWait:
        out.modal_result = mrCancel;
        return out;
    }
  }
}

string HeadlessDialogHost::ChooseFolder(const FolderRequest& request) {
  folders_asked_.push_back(request);
  // A scripted empty string and an empty script both mean cancelled.
  if (folder_script_.empty()) return string();
  string answer = std::move(folder_script_.front());
  folder_script_.pop_front();
  return answer;
}

// ---------------------------------------------------------------------------
// Terminal host

TDateTime TerminalDialogHost::Now() { return ::cv::Now(); }

void TerminalDialogHost::Write(std::string_view text) {
  // Repeats until every byte is written, since write may take fewer; EINTR retries, any other
  // error drops the rest.
  while (!text.empty()) {
    const ssize_t n = ::write(out_fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool TerminalDialogHost::ReadLine(AnsiString& line, long long deadline_ms, bool& timed_out) {
  timed_out = false;
  constexpr std::size_t kMaxLine = 4096;  // a longer line is cut, not stored
  for (;;) {
    // A line ends at \r, \n or \r\n; CRLF inside the buffer is consumed as one break.
    const std::size_t nl = pending_.find_first_of("\r\n");
    if (nl != AnsiString::npos) {
      line = pending_.substr(0, nl);
      std::size_t skip = nl + 1;
      if (pending_[nl] == '\r' && skip < pending_.size() && pending_[skip] == '\n') ++skip;
      pending_.erase(0, skip);
      return true;
    }
    // -1 makes poll block with no limit.
    int wait = -1;
    if (deadline_ms >= 0) {
      const long long left = deadline_ms - MonotonicMs();
      if (left <= 0) {
        timed_out = true;
        return false;
      }
      wait = static_cast<int>(left);
    }
    pollfd p{in_fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Poll's time-out loops back so the deadline check sets timed_out.
    if (r == 0) continue;  // the deadline check above decides
    char buf[256];
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    // End of input hands back an unterminated remainder as a last line; the next call returns
    // false.
    if (n == 0) {
      if (pending_.empty()) return false;
      line.swap(pending_);
      pending_.clear();
      return true;
    }
    // Past 4096 bytes input is dropped except that a newline is kept, so the line still ends; the
    // check comes before appending, so up to 255 more bytes can get in.
    if (pending_.size() < kMaxLine) pending_.append(buf, static_cast<std::size_t>(n));
    else if (std::memchr(buf, '\n', static_cast<std::size_t>(n)) != nullptr) pending_.append("\n");
  }
}

DialogOutcome TerminalDialogHost::Show(const DialogRequest& request, const std::function<void()>& on_help) {
  std::vector<TMsgDlgBtn> choices;
  // Numbering follows enum order, not the caller's: Yes+No+Help shows [1] Yes [2] No [3] Help.
  for (int b = 0; b < kMsgDlgBtnCount; ++b)
    if (HasBtn(request.buttons, static_cast<TMsgDlgBtn>(b))) choices.push_back(static_cast<TMsgDlgBtn>(b));

  AnsiString text;
  const string caption = request.caption.empty() ? string(DialogTypeCaption(request.kind)) : request.caption;
  text += "\n== " + Utf16ToUtf8(caption) + " ==\n";
  string message = request.message;
  // Carriage returns become newlines for the terminal.
  for (auto& c : message)
    if (c == u'\r') c = u'\n';
  text += Utf16ToUtf8(message) + "\n";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    text += "  [" + std::to_string(i + 1) + "] " + Utf16ToUtf8(ButtonCaption(choices[i]));
    if (choices[i] == request.default_button) text += " (default)";
    text += "\n";
  }
  if (request.with_dont_show)
    text += "  " +
            Utf16ToUtf8(Format(CatalogueText(CV_N_("(start the answer with ! for: %s)")), {request.dont_show_text})) +
            "\n";
  if (request.timeout_seconds > 0)
    text += "  " +
            Utf16ToUtf8(Format(CatalogueText(CV_N_("(closes by itself after %d s)")), {request.timeout_seconds})) +
            "\n";
  Write(text);

  // One deadline covers every prompt of this dialog, including re-prompts after bad input or Help.
  const long long deadline =
      request.timeout_seconds > 0 ? MonotonicMs() + 1000LL * request.timeout_seconds : -1;
  DialogOutcome out;
  for (;;) {
    Write("> ");
    AnsiString line;
    bool timed_out = false;
    // False on end of input, read error or deadline; timed_out tells them apart.
    if (!ReadLine(line, deadline, timed_out)) {
      Write("\n");
      out.modal_result = mrCancel;
      out.timed_out = timed_out;
      out.dont_show_ticked = false;
      return out;
    }
    string answer = Trim(Utf8ToUtf16(line));
    bool tick = false;
    // A leading "!" is stripped even when no check box is offered, and then ticks nothing.
    if (!answer.empty() && answer[0] == u'!') {
      tick = request.with_dont_show;
      answer = Trim(answer.substr(1));
    }
    bool found = false;
    TMsgDlgBtn chosen = request.default_button;
    if (answer.empty()) {
      // Enter takes the default if the dialog has it, or when there are no buttons at all.
      found = HasBtn(request.buttons, chosen) || choices.empty();
    } else {
      bool digits = true;
      for (char16_t c : answer) digits = digits && c >= u'0' && c <= u'9';
      // E.g. "2" with Yes+No picks No; "0" or a number above the count re-prompts; longer digit
      // strings are matched as captions.
      if (digits && answer.size() <= 3) {
        const std::size_t n = static_cast<std::size_t>(std::atoi(Utf16ToUtf8(answer).c_str()));
        if (n >= 1 && n <= choices.size()) {
          chosen = choices[n - 1];
          found = true;
        }
      } else {
        for (TMsgDlgBtn b : choices)
          if (SameText(answer, ButtonCaption(b))) {
            chosen = b;
            found = true;
          }
      }
    }
    if (!found) {
      Write("  " + Utf16ToUtf8(CatalogueText(CV_N_("please choose one of the numbers above"))) + "\n");
      continue;
    }
    // Help prompts again without moving the deadline.
    if (chosen == mbHelp) {
      if (on_help) on_help();
      continue;
    }
    out.modal_result = ModalResultOfButton(chosen);
    out.dont_show_ticked = tick;
    return out;
  }
}

string TerminalDialogHost::ChooseFolder(const FolderRequest& request) {
  AnsiString text = "\n== " + Utf16ToUtf8(request.title) + " ==\n";
  if (!request.suggested.empty())
    text += "  " + Utf16ToUtf8(Format(CatalogueText(CV_N_("(Enter: %s)")), {request.suggested})) + "\n";
  text += Utf16ToUtf8(request.ok_label) + "> ";
  Write(text);
  AnsiString line;
  bool timed_out = false;
  // No deadline: waits until a line or end of input.
  if (!ReadLine(line, -1, timed_out)) {
    Write("\n");
    return string();
  }
  string answer = Trim(Utf8ToUtf16(line));
  // An empty line gives the suggestion, which may itself be empty (cancelled).
  return answer.empty() ? request.suggested : answer;
}

}  // namespace cv
