// What every command of the corvane tool shares: failures and exit
// statuses, arguments and text shown on the terminal.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/types.h"

namespace cv::tool {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The run finished, but some inputs were passed over (each reported on
// standard error).
constexpr int kExitSkipped = 3;

// A failure the user must see: printed as "corvane: <message>" with exit
// status `status`.
class TToolError : public std::runtime_error {
 public:
  TToolError(const std::string& message, int status = kExitFailure) : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

inline TToolError UsageError(const std::string& message) { return TToolError(message, kExitUsage); }

// ---------------------------------------------------------------------------
// Arguments: options ("-o FILE", "--top=5" or "--top 5", flags) and the
// positional rest.  An argument that is a negative number ("-5") is
// positional, as is everything after "--".

struct TOptionSpec {
  const char* name;   // "--top"
  const char* alias;  // "-n" or nullptr
  bool takes_value;
};

class TArgs {
 public:
  // UsageError for an unknown option or a missing value.
  TArgs(const std::vector<std::string>& args, const std::vector<TOptionSpec>& specs);
  bool Has(const std::string& name) const;
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  // UsageError when the value is not a whole number in [lo, hi].
  long long Number(const std::string& name, long long fallback, long long lo, long long hi) const;
  const std::vector<std::string>& Positional() const { return positional_; }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positional_;
};

// ---------------------------------------------------------------------------
// Text for the terminal.  Everything printed that the user did not write
// into the program (file names, words typed, texts read from files) passes
// through these, so that no control character reaches the terminal: C0
// controls, DEL and the C1 controls are shown as "\xHH".

// UTF-16 appended as UTF-8, controls escaped.
void AppendShown(std::string& out, std::u16string_view s);
std::string Shown(std::u16string_view s);
// A name in the system's bytes (UTF-8 expected; ill-formed bytes are shown
// as U+FFFD), controls escaped.
std::string ShownName(const std::string& bytes);

// UTF-8 of the system (arguments, file names) and UTF-16, through the
// platform's converters.
std::string U8(std::u16string_view s);
// out = U8(s), reusing out's room.
void AssignU8(std::string& out, std::u16string_view s);
string U16(const std::string& s);

// Writes "corvane: <message>" to standard error.
void Note(const std::string& message);

// The program's own folder.
std::string ExeFolder();

// The arguments without --jobs and its value (--jobs N, --jobs=N, -j N,
// before any "--"): the number of worker processes changes nothing in a
// result, so a run header does not record it.
std::vector<std::string> WithoutJobs(const std::vector<std::string>& args);

// In a worker process of a run spread over several processes
// (tools/jobs.h), notes and progress go to the parent instead of the
// terminal: Note() and TProgressBar call these when they are set.
struct TWorkerHooks {
  void (*note)(const std::string& message) = nullptr;
  void (*progress)(Int64 done, Int64 words) = nullptr;
};
TWorkerHooks& WorkerHooks();

}  // namespace cv::tool
