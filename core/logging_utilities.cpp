#include "core/logging_utilities.h"

#include <cerrno>
#include <vector>

#include "core/my_types_mini.h"
#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {

bool keeping_log = false;

namespace {

struct LogState {
  string file_name;
  std::vector<string> queue;
  bool busy = false;
  ~LogState();
};

// Set once the unit has finalised; later calls write nothing.
bool g_finalised = false;

LogState& State() {
  static LogState state;
  return state;
}

void AppendUtf16LE(std::string& out, std::u16string_view s) {
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
}

// Writes bytes through a descriptor and closes it; true when both went well.
bool WriteAndClose(TFileHandle& h, const std::string& bytes) {
  const bool ok = h.fs().WriteAll(h.get(), bytes.data(), bytes.size()) == 0;
  return h.Close() == 0 && ok;
}

// Creates path holding the mark and the entry, failing when it exists: 1 on
// success, 0 when the file appeared meanwhile (append instead), -1 on failure.
int CreateExclusively(TFileSystem& fs, const std::string& path, const std::string& bytes) {
  TFileHandle direct;
  const int err = direct.Open(fs, path, ofWrite | ofCreate | ofExclusive | ofAppend, 0666);
  if (err != 0) return err == EEXIST ? 0 : -1;
  return WriteAndClose(direct, bytes) ? 1 : -1;
}

// Creates the log holding the byte-order mark and the first entry.  The file
// is written aside and hard-linked into place, so another process can never
// append ahead of the mark.  Returns 1 on success, 0 when the file appeared
// meanwhile (append instead), -1 on failure.
int CreateWithEntry(const std::string& path, const std::string& entry) {
  TFileSystem& fs = FileSystem();
  const std::string bytes = "\xFF\xFE" + entry;
  int fd = -1;
  std::string tmp;
  // A folder where we may not create side files: create in place.
  if (fs.MakeTemporary(path + ".new.", fd, tmp) != 0) return CreateExclusively(fs, path, bytes);
  TFileHandle aside(fs, fd);
  // The side file is made private; the log gets the mode of a new file.
  const bool written = fs.ChangeMode(aside.get(), fs.NewFileMode()) == 0 && WriteAndClose(aside, bytes);
  if (!written) {
    fs.Unlink(tmp);
    return -1;
  }
  int result;
  const int err = fs.Link(tmp, path);
  if (err == 0) {
    result = 1;
  } else if (err == EEXIST) {
    result = 0;
  } else {
    // No hard links on this file system: fall back to an exclusive create.
    result = CreateExclusively(fs, path, bytes);
  }
  fs.Unlink(tmp);
  return result;
}

bool AppendEntry(const std::string& path, const std::string& entry) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    TFileHandle h;
    const int err = h.Open(path, ofWrite | ofAppend);
    if (err == 0) return WriteAndClose(h, entry);
    if (err != ENOENT) return false;
    const int created = CreateWithEntry(path, entry);
    if (created != 0) return created == 1;
    // Someone else created it between our two calls: append to theirs.
  }
  return false;
}

void WriteEntry(std::u16string_view text) {
  if (g_finalised) return;
  LogState& st = State();
  if (!keeping_log || st.file_name.empty()) return;
  if (st.busy) {
    st.queue.emplace_back(text);
    return;
  }
  st.busy = true;
  const string prefix = ToolLogPrefix(current_tool_var);
  std::string bytes;
  // Queued texts go out first, each as an entry of its own.
  for (const string& queued : st.queue) {
    AppendUtf16LE(bytes, prefix);
    AppendUtf16LE(bytes, queued);
  }
  st.queue.clear();
  AppendUtf16LE(bytes, prefix);
  AppendUtf16LE(bytes, text);
  if (!AppendEntry(SysPath(st.file_name), bytes)) keeping_log = false;
  st.busy = false;
}

}  // namespace

// At unload, texts still queued go out as one entry; then the file name is
// cleared and nothing more is written.
LogState::~LogState() {
  if (!queue.empty() && !busy) {
    string joined;
    for (const string& s : queue) joined += s + u"\r\n";
    queue.clear();
    WriteEntry(joined + u"\r\n");
  }
  file_name.clear();
  g_finalised = true;
}

void EnsureLogInitialised() { (void)State(); }

string GetLogFilename() { return g_finalised ? string() : State().file_name; }

void SetLogFilename(std::u16string_view name) {
  if (!g_finalised) State().file_name = string(name);
}

void AddToLogFile(std::u16string_view text, bool lineEnd) {
  if (lineEnd) {
    string line(text);
    line += u"\r\n";
    WriteEntry(line);
  } else {
    WriteEntry(text);
  }
}

void StartNewLogSection() {
  AddToLogFile(StringOfChar(u'*', 10));
  string when;
  try {
    const TFormatSettings& fs = DefaultFormatSettings();
    when = FormatDateTime(fs.ShortDateFormat + u" " + fs.LongTimeFormat, Now(), fs);
  } catch (...) {
    when.clear();
  }
  AddToLogFile(u"LOG STARTED at " + when);
}

void ClearLogFile() {
  try {
    const string name = GetLogFilename();
    if (name.empty()) return;
    const std::string path = SysPath(name);
    TFileStat sb;
    if (FileSystem().Status(path, sb) != 0) return;
    FileSystem().Unlink(path);
    StartNewLogSection();
  } catch (...) {
  }
}

}  // namespace cv
