/*
 * Lets long operations yield to an installed hook, wait with a time limit for a flag or condition,
 * and report failed process launches. The waits share one loop that yields three times per round,
 * rechecks, and sleeps 10 ms until the elapsed whole seconds exceed the limit. A static object
 * initialises logging at startup and, at exit, clears the hook before logging the quit.
 */
#include "services/my_kpsmall.h"

#include "core/logging_utilities.h"
#include "platform/process.h"

namespace cv {

TYieldProcessProc AYieldProcessProc;
Tpanic_mode panic_mode = panic_no_panic;
bool Global_ErrorMessageBusy = false;
bool yes_to_all = false;
bool no_to_all = false;

namespace {

constexpr int kWaitRoundMilliseconds = 10;

// The shared loop of the waits; `done` says whether the awaited state holds.
template <typename Done>
bool WaitLoop(Done done, Integer seconds) {
  // A condition already met returns false at once without yielding; true means the time ran out.
  if (done()) return false;
  const Int64 start = MonotonicMilliseconds();
  for (;;) {
    MyYieldProcess();
    MyYieldProcess();
    MyYieldProcess();
    if (done()) return false;
    const Int64 whole_seconds = (MonotonicMilliseconds() - start) / 1000;
    // Whole seconds are truncated, so seconds = 2 gives up only after 3000 ms have passed.
    if (whole_seconds > seconds) return true;
    SleepMilliseconds(kWaitRoundMilliseconds);
  }
}

struct ShutdownNote {
  ShutdownNote() { EnsureLogInitialised(); }
  ~ShutdownNote() {
    AYieldProcessProc = nullptr;
    if (keeping_log) AddToLogFile(u"quit myKpSmall");
  }
} shutdown_note;

}  // namespace

void MyYieldProcess() {
  if (AYieldProcessProc) AYieldProcessProc();
}

// Waits for flag to become false; WaitTillDone waits for it to become true.
bool WaitedFor(const bool& flag, Integer seconds) {
  return WaitLoop([&] { return !flag; }, seconds);
}

bool WaitTillDone(const bool& flag, Integer seconds) {
  return WaitLoop([&] { return flag; }, seconds);
}

bool EspereFuncao(const std::function<bool()>& condition, Integer seconds) {
  if (!condition) return false;
  return WaitLoop([&] { return !condition(); }, seconds);
}

Cardinal CheckExec(Cardinal code, std::u16string_view name_view) {
  // Codes of 32 and above pass through silently; below that a message box describes the problem,
  // and the code is still returned.
  if (code >= 32) return code;
  const string name(name_view);
  string text;
  switch (code) {
    case 0:
    case 8:
      text = u"Not enough memory to run " + name;
      break;
    case 2:
    case 3:
    case 5:
      text = u"Can't access " + name;
      break;
    case 16:
      text = name + u" already running";
      break;
    case 26:
      text = u"Sharing problem: " + name;
      break;
    case 27:
    case 31: {
      // The extension is the part from the last '.' of the file name.
      const auto slash = name.rfind(u'/');
      const auto dot = name.rfind(u'.');
      const string ext =
          dot != string::npos && (slash == string::npos || dot > slash) ? name.substr(dot) : string();
      text = u"Can't handle files ending \"" + ext + u"\"";
      break;
    }
    default:
      text = u"Can't communicate with " + name;
      break;
  }
  MessageBoxW(text, u"", MB_OK);
  return code;
}

}  // namespace cv
