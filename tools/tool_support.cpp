/*
 * Support shared by the corvane commands: parsing options, escaping text for the terminal,
 * converting between UTF-8 and UTF-16, writing notes and finding the program's folder. TArgs
 * splits the arguments once, in its constructor, into positional arguments and options, each
 * option stored under its spec's main name. Has, Value and Number only read that stored list. Text
 * passes through AppendShown, on which Shown and ShownName build: it copies printable ASCII,
 * escapes controls as \xHH and converts the other runs to UTF-8. Note uses the shared WorkerHooks
 * function when one is set.
 */
#include "tools/tool_support.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "files/file_names.h"
#include "platform/file_system.h"
#include "platform/utf.h"

namespace cv::tool {

// ---------------------------------------------------------------------------
// Arguments

namespace {

// True for "-" followed by digits and at most one dot, with at least one digit: "-5", "-.5" and
// "-5." qualify, while "-." and "-1.2.3" do not.
bool IsNegativeNumber(const std::string& a) {
  if (a.size() < 2 || a[0] != '-') return false;
  bool digits = false, dot = false;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] >= '0' && a[i] <= '9') {
      digits = true;
    } else if (a[i] == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

TArgs::TArgs(const std::vector<std::string>& args, const std::vector<TOptionSpec>& specs) {
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_done || a.size() < 2 || a[0] != '-' || IsNegativeNumber(a)) {
      positional_.push_back(a);
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    std::string name = a, value;
    bool has_value = false;
    // Only long options split at "=": "--top=5" gives "--top" and "5", while "-n=5" stays whole
    // and is looked up as an unknown name.
    if (a.rfind("--", 0) == 0) {
      const auto eq = a.find('=');
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        has_value = true;
      }
    }
    // When several specs match, the last one wins; the option is stored under the spec's main
    // name, so "-n 5" is found later as "--top".
    const TOptionSpec* opt_spec = nullptr;
    for (const auto& s : specs)
      if (name == s.name || (s.alias && name == s.alias)) opt_spec = &s;
    if (!opt_spec) throw UsageError("unknown option " + ShownName(name) + " (see --help)");
    if (opt_spec->takes_value && !has_value) {
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      value = args[++i];
    } else if (!opt_spec->takes_value && has_value) {
      throw UsageError("option " + name + " takes no value");
    }
    options_.emplace_back(opt_spec->name, value);
  }
}

bool TArgs::Has(const std::string& name) const {
  return std::any_of(options_.begin(), options_.end(), [&](const auto& o) { return o.first == name; });
}

// Reads from the back, so the last occurrence wins: "--top 3 --top=5" gives "5"; a flag's value is
// empty.
std::string TArgs::Value(const std::string& name, const std::string& fallback) const {
  for (auto it = options_.rbegin(); it != options_.rend(); ++it)
    if (it->first == name) return it->second;
  return fallback;
}

long long TArgs::Number(const std::string& name, long long fallback, long long lo, long long hi) const {
  if (!Has(name)) return fallback;
  const std::string v = Value(name);
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  // A non-NUL end rejects trailing text ("12x"), errno catches overflow, and an empty value, as a
  // flag has, is rejected too.
  if (v.empty() || *end != '\0' || errno != 0 || n < lo || n > hi)
    throw UsageError(name + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not \"" + ShownName(v) + "\"");
  return n;
}

// ---------------------------------------------------------------------------
// Terminal text

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Appends units that are all below 0x80, a byte each.
void AppendAscii(std::string& out, std::u16string_view ascii) {
  const std::size_t at = out.size();
  out.resize(at + ascii.size());
  char* to = out.data() + at;
  for (char16_t c : ascii) *to++ = static_cast<char>(c);
}

void AppendEscape(std::string& out, char16_t c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  // Only the low eight bits are written: 0x1B gives "\x1B", and 0xDCE9 gives "\xE9".
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

}  // namespace

void AppendShown(std::string& out, std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Printable ASCII, the common case, goes straight through, a run at a time.
    std::size_t j = i;
    while (j < s.size() && s[j] >= 0x20 && s[j] < 0x7F) ++j;
    AppendAscii(out, s.substr(i, j - i));
    i = j;
    if (i == s.size()) break;
    // Past the ASCII run the unit is either a control or at least 0x80. The C1 controls 0x80..0x9F
    // are caught here, so the run below is never empty and the loop always advances.
    if (IsControl(s[i])) {
      AppendEscape(out, s[i++]);
      continue;
    }
    j = i;
    while (j < s.size() && s[j] >= 0x80 && !IsControl(s[j])) ++j;
    out += Utf16ToUtf8(s.substr(i, j - i));
    i = j;
  }
}

std::string Shown(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendShown(out, s);
  return out;
}

// A byte of the name that is not UTF-8 is shown as \xNN.
std::string ShownName(const std::string& bytes) {
  const string name = FromSysPath(bytes);
  std::string out;
  std::size_t run = 0;
  // The loop runs one past the end so that the last run is flushed: the units 'a', 0xDCE9, 'b'
  // give "a\xE9b".
  for (std::size_t i = 0; i <= name.size(); ++i) {
    // A unit in 0xDC80..0xDCFF that follows a high surrogate is half of a real pair and stays in
    // the run.
    const bool escaped = i < name.size() && name[i] >= 0xDC80 && name[i] <= 0xDCFF &&
                         (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF);
    if (!escaped && i < name.size()) continue;
    AppendShown(out, std::u16string_view(name).substr(run, i - run));
    if (escaped) AppendEscape(out, name[i]);
    run = i + 1;
  }
  return out;
}

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

void AssignU8(std::string& out, std::u16string_view s) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    // ASCII runs are copied as they are; the runs between them go through
    // the converter whole, so a surrogate pair is never cut apart.
    std::size_t j = i;
    while (j < s.size() && s[j] < 0x80) ++j;
    AppendAscii(out, s.substr(i, j - i));
    i = j;
    while (j < s.size() && s[j] >= 0x80) ++j;
    if (j > i) out += Utf16ToUtf8(s.substr(i, j - i));
    i = j;
  }
}

string U16(const std::string& s) { return Utf8ToUtf16(s); }

TWorkerHooks& WorkerHooks() {
  static TWorkerHooks hooks;
  return hooks;
}

std::vector<std::string> WithoutJobs(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (a == "--jobs" || a == "-j") {
      // Skips the value as well; "-j4" is not one of the forms matched here and is kept.
      ++i;
      continue;
    }
    if (a.rfind("--jobs=", 0) == 0) continue;
    out.push_back(a);
  }
  return out;
}

void Note(const std::string& message) {
  if (WorkerHooks().note) {
    WorkerHooks().note(message);
    return;
  }
  // Flushing stdout first keeps earlier output ahead of the note when both streams go to one
  // terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "corvane: %s\n", message.c_str());
}

std::string ExeFolder() {
  std::string p;
  // The link to the running executable under Linux's /proc; if reading it fails or gives nothing,
  // the result is ".".
  if (FileSystem().ReadLink("/proc/self/exe", p) != 0 || p.empty()) return ".";
  const auto slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace cv::tool
