// corvane settings: read and change the shared settings.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <limits>
#include <thread>
#include <type_traits>

#include "core/my_types_mini.h"
#include "platform/file_system.h"
#include "settings_library/cairn7.h"
#include "tools/commands.h"
#include "tools/libraries.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Printed for --help and when no verb is given; the two cases differ only in exit status (0 for
// --help, 2 for a bare command).
constexpr char kHelp[] =
    "usage: corvane settings list\n"
    "       corvane settings get NAME\n"
    "       corvane settings set NAME VALUE\n"
    "       corvane settings watch NAME [--seconds N]\n"
    "\n"
    "Reads or changes one setting of the shared settings record that every\n"
    "running tool sees.  NAME is the name of the setting's exports without\n"
    "Get/Set (AutoSaveMinutes, ConcSaveRecEntriesWantedPerSW, TempPathFolder\n"
    "...), in any case.  The record lives while some process holds it: keep\n"
    "one `corvane settings watch` running to see changes made from another\n"
    "shell; it prints the value each time it changes.\n";

// One setting: its name without Get/Set and its two exports, called through
// their declared types.  Read gives the value as text; Write parses a value
// (UsageError when it does not fit the type) and answers whether the stored
// value changed.
struct TSetting {
  // For macro rows this points into the getter's name just past "Get", so no separate string is
  // stored; Find compares it case-insensitively.
  const char* name;
  std::string (*read)(const TCairn&);
  bool (*write)(const TCairn&, const std::string&);
};

// Parses v as a base-10 whole number and checks it against T's own limits. Example for a 16-bit T:
// "70000" is above 32767 and raises UsageError naming the range; "12x" fails because end stops at
// 'x'; an empty v is refused explicitly, since strtoll would return 0 for it without an error.
template <class T>
T ParseValue(const char* name, const std::string& v) {
  char* end = nullptr;
  // Cleared first so that only an ERANGE raised by this strtoll call is seen.
  errno = 0;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  const long long lo = static_cast<long long>(std::numeric_limits<T>::min());
  const long long hi = static_cast<long long>(std::numeric_limits<T>::max());
  if (v.empty() || *end || errno || n < lo || n > hi)
    throw UsageError(std::string(name) + " takes a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + ShownName(v) + "\"");
  return static_cast<T>(n);
}

// Widening to long long lets one std::to_string overload print every scalar type as a number.
template <class T>
std::string ValueText(T v) {
  return std::to_string(static_cast<long long>(v));
}

// A null text from the library reads as an empty value.
std::string ValueText(const char16_t* p) { return p ? Shown(p) : std::string(); }

// A row's name is its getter's without "Get".
#define CORVANE_SCALAR_ROW(G, S, T, f)                                                               \
  {&#G[3], [](const TCairn& c) { return ValueText(CAIRN_EXPORT(c, G)()); },                         \
   [](const TCairn& c, const std::string& v) { return CAIRN_EXPORT(c, S)(ParseValue<T>(&#G[3], v)); }},
// Text and folder rows pass the argument on as UTF-16 without parsing, so any value is accepted;
// &#G[3] drops "Get" from the getter's name, as in scalar rows.
#define CORVANE_TEXT_ROW(G, S, f)                                                                    \
  {&#G[3], [](const TCairn& c) { return ValueText(CAIRN_EXPORT(c, G)()); },                         \
   [](const TCairn& c, const std::string& v) { return CAIRN_EXPORT(c, S)(U16(v).c_str()); }},

// Rows come from the library's scalar, text and folder lists in that order, followed by two rows
// written out by hand; a row's position here is its position in `list` output.
const TSetting kSettings[] = {
    CAIRN_SCALARS(CORVANE_SCALAR_ROW) CAIRN_TEXTS(CORVANE_TEXT_ROW) CAIRN_FOLDERS(CORVANE_TEXT_ROW)
    {"ConcSaveRecEntriesWantedPerSW",
     [](const TCairn& c) { return ValueText(CAIRN_EXPORT(c, GetConcSaveRecEntriesWantedPerSW)()); },
     [](const TCairn& c, const std::string& v) {
       // This setter is spelled with a lower-case final "w", unlike the getter and the row name.
       return CAIRN_EXPORT(c, SetConcSaveRecEntriesWantedPerSw)(
           ParseValue<int32_t>("ConcSaveRecEntriesWantedPerSW", v));
     }},
    {"ConcSaveRecCharactersToSaveOnDisk",
     [](const TCairn& c) { return ValueText(CAIRN_EXPORT(c, GetConcSaveRecCharactersToSaveOnDisk)()); },
     [](const TCairn& c, const std::string& v) {
       using T = std::remove_cv_t<std::invoke_result_t<decltype(&::GetConcSaveRecCharactersToSaveOnDisk)>>;
       // T is the getter's return type without const, so the accepted range follows whatever type
       // that export returns.
       return CAIRN_EXPORT(c, SetConcSaveRecCharactersToSaveOnDisk)(
           ParseValue<T>("ConcSaveRecCharactersToSaveOnDisk", v));
     }},
};

// Case-insensitive ASCII comparison; the length check comes first, so a prefix never matches.
// Example: "autosaveminutes" matches "AutoSaveMinutes", but "autosave" does not.
bool SameName(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Linear scan in table order; the first match wins.
const TSetting& Find(const std::string& name) {
  for (const auto& s : kSettings)
    if (SameName(s.name, name)) return s;
  throw UsageError("no setting named " + ShownName(name) + " (see corvane settings list)");
}

std::string Read(const TCairn& c, const TSetting& s) { return s.read(c); }

// True when the stored value changed.
bool Write(const TCairn& c, const TSetting& s, const std::string& v) { return s.write(c, v); }

// libCairn7 keeps a process's settings to itself when it cannot use the
// shared region (its names made by another user, say).  Whether it did shows
// in this process's mappings: the region is mapped from /dev/shm under the
// name CairnRegionName() gives, made per user.
bool SettingsRegionShared() {
  // A non-empty CV_SETTINGS_REGION replaces the default name; an empty variable counts as unset.
  const char* env = std::getenv("CV_SETTINGS_REGION");
  const std::string name = env != nullptr && *env != '\0'
                               ? std::string(env)
                               : "cairn_compartilhar" + U8(CurrentCVMajorVersion100Str()) + "fixed";
  // The object name is made per user by appending ".u" and the effective uid.
  const std::string object = "/dev/shm/" + name + ".u" + std::to_string(::geteuid());
  std::string text;
  // Reads at most 64 MiB of the maps file; when it cannot be read the region is reported as not
  // shared.
  if (FileSystem().ReadWholeFile("/proc/self/maps", text, Int64{64} << 20) != 0) return false;
  std::istringstream maps(text);
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find(" /dev/shm/");
    // Compares everything from the path's start to the end of the line, so the line matches only
    // when nothing follows the object's path.
    if (at != std::string::npos && line.compare(at + 1, std::string::npos, object) == 0) return true;
  }
  return false;
}

// Only warns on stderr; the command goes on and acts on the process's own settings.
void SayWhetherShared() {
  if (!SettingsRegionShared())
    std::fputs("corvane: the shared settings region could not be used (another user may hold its name);\n"
               "corvane: these settings are this process's own and other tools will not see them\n",
               stderr);
}

// Written by the signal handler and polled by the watch loop; a volatile sig_atomic_t is the kind
// of object a handler may set.
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

}  // namespace

int SettingsCommand(const TArgList& argv) {
  const TArgs args(argv, {{"--seconds", nullptr, true}, {"--help", "-h", false}});
  const auto& pos = args.Positional();
  if (args.Has("--help") || pos.empty()) {
    std::fputs(kHelp, stdout);
    // A bare "corvane settings" exits 2, as a usage error would; explicit --help exits 0.
    return pos.empty() && !args.Has("--help") ? 2 : 0;
  }
  const std::string& verb = pos[0];
  if (verb == "list") {
    TCairn c;
    SayWhetherShared();
    // Each name is left-aligned in 40 columns, followed by the value as Read gives it.
    for (const auto& s : kSettings) std::printf("%-40s %s\n", s.name, Read(c, s).c_str());
    return 0;
  }
  if (verb == "get" || verb == "watch") {
    if (pos.size() != 2) throw UsageError("settings " + verb + " needs one NAME");
    // Find runs before a TCairn is made, so an unknown name is reported before the settings are
    // opened.
    const TSetting& s = Find(pos[1]);
    TCairn c;
    SayWhetherShared();
    std::string last = Read(c, s);
    // Flushed at once so a reader on a pipe sees the first value without waiting for buffering.
    std::printf("%s\n", last.c_str());
    std::fflush(stdout);
    if (verb == "get") return 0;
    // 0, the default, means watch until interrupted; the largest value allowed is one year of
    // seconds.
    const long long seconds = args.Number("--seconds", 0, 0, 86400 * 365);
    // The handlers only set the flag, so SIGINT or SIGTERM ends the loop at its next check and the
    // command returns 0.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Polls every 50 ms and prints only when the text differs from the last printed value; a
    // change that is undone between two polls is never shown.
    while (!g_interrupted && (seconds == 0 || std::chrono::steady_clock::now() < until)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string now = Read(c, s);
      if (now != last) {
        std::printf("%s\n", now.c_str());
        std::fflush(stdout);
        last = now;
      }
    }
    return 0;
  }
  if (verb == "set") {
    if (pos.size() != 3) throw UsageError("settings set needs NAME and VALUE");
    const TSetting& s = Find(pos[1]);
    TCairn c;
    SayWhetherShared();
    // ParseValue may throw UsageError here, before anything is stored.
    const bool changed = Write(c, s, pos[2]);
    // Re-reads after writing, so the value printed is what the record now holds; "(unchanged)"
    // marks a setter that reported no change.
    std::printf("%s = %s%s\n", s.name, Read(c, s).c_str(), changed ? "" : " (unchanged)");
    return 0;
  }
  throw UsageError("settings takes list, get, set or watch, not " + verb);
}

}  // namespace cv::tool
