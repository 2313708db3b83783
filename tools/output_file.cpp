#include "tools/output_file.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// The temporary file being written, for the signal handler.  One output is
// open at a time; the path is copied here whole while the signals are
// blocked, before the file exists.
char g_temp_path[PATH_MAX + 64];
std::atomic<bool> g_temp_live{false};
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void OnFatalSignal(int sig) {
  if (g_temp_live.load()) RemoveFileFromSignalHandler(g_temp_path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    // A signal the caller ignores (nohup, a shell's background job) stays
    // ignored.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

// Holds the fatal signals back while the temporary file is made and its
// name recorded, so that none can end the process in between.
class TSignalsHeld {
 public:
  TSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kFatalSignals) sigaddset(&set, sig);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~TSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

void UnwatchTemp() { g_temp_live.store(false); }

std::string Reason(int err) { return std::strerror(err); }

}  // namespace

std::string CheckedOutputTarget(const std::string& name, const std::vector<TFileId>& inputs) {
  const std::string shown = ShownName(name);
  if (name.empty()) throw TToolError("no file name to save to");
  TFileSystem& fs = FileSystem();
  std::string target = name;
  TFileStat st;
  if (fs.Status(name, st, false) == 0 && st.IsLink()) {
    if (const int err = fs.RealPath(name, target))
      throw TToolError("cannot save to " + shown + ": a symbolic link to nothing (" + Reason(err) + ")");
  }
  if (const int err = fs.Status(target, st)) {
    if (err == ENOENT) return target;  // a new file; its folder is checked when it is created
    throw TToolError("cannot save to " + shown + ": " + Reason(err));
  }
  if (st.IsFolder()) throw TToolError("cannot save to " + shown + ": it is a folder");
  if (!st.IsRegular()) throw TToolError("cannot save to " + shown + ": not a regular file (a device, FIFO or socket)");
  if (std::find(inputs.begin(), inputs.end(), TFileId(st.device, st.inode)) != inputs.end())
    throw TToolError("cannot save to " + shown + ": it is one of the files this run reads");
  // Opening it for writing (which changes nothing) tells whether this user
  // may write it, whoever owns it.
  TFileHandle probe;
  if ((st.mode & 0222) == 0 || probe.Open(target, ofWrite | ofNoWait) != 0)
    throw TToolError("cannot save to " + shown + ": the file is read-only");
  return target;
}

TOutputFile::TOutputFile(const std::string& name, const std::vector<TFileId>& inputs) : name_(name) {
  const std::string target = CheckedOutputTarget(name, inputs);
  InstallHandlers();
  {
    TSignalsHeld held;
    rep_ = std::make_unique<TReplacement>(target);
    if (rep_->Error() != 0) {
      const int err = rep_->Error();
      rep_.reset();
      Fail(Reason(err));
    }
    const std::string& temp = rep_->TemporaryPath();
    if (temp.size() >= sizeof g_temp_path) Fail("the name is too long");
    std::memcpy(g_temp_path, temp.c_str(), temp.size() + 1);
    g_temp_live.store(true);
  }
  buf_.reserve(1 << 20);
}

TOutputFile::~TOutputFile() {
  if (!rep_) return;
  TSignalsHeld held;
  rep_.reset();  // removes the temporary file unless committed
  UnwatchTemp();
}

std::string TOutputFile::TemporaryPath() const { return rep_ ? rep_->TemporaryPath() : std::string(); }

void TOutputFile::Fail(const std::string& what) const {
  throw TToolError("cannot save " + ShownName(name_) + ": " + what);
}

void TOutputFile::Flush() {
  if (buf_.empty()) return;
  if (!rep_) Fail("the file is already complete");
  std::size_t done = 0;
  const int err = rep_->fs().WriteAll(rep_->fd(), buf_.data(), buf_.size(), written_, &done);
  if (err != 0) Fail(Reason(err));
  written_ += static_cast<Int64>(buf_.size());
  buf_.clear();
}

void TOutputFile::Write(std::string_view bytes) {
  if (buf_.size() + bytes.size() > buf_.capacity()) Flush();
  if (bytes.size() >= buf_.capacity()) {
    buf_.assign(bytes);
    Flush();
    return;
  }
  buf_.append(bytes);
}

void TOutputFile::Overwrite(Int64 at, std::string_view bytes) {
  Flush();
  if (!rep_) Fail("the file is already complete");
  if (at < 0 || at + static_cast<Int64>(bytes.size()) > written_) Fail("a write outside the file");
  if (const int err = rep_->fs().WriteAll(rep_->fd(), bytes.data(), bytes.size(), at)) Fail(Reason(err));
}

void TOutputFile::ReadBack(Int64 at, char* out, std::size_t n) {
  Flush();
  if (!rep_) Fail("the file is already complete");
  std::size_t got = 0;
  if (const int err = rep_->fs().ReadFull(rep_->fd(), out, n, at, got)) Fail(Reason(err));
  if (got != n) Fail("the temporary file ends too soon");
}

void TOutputFile::Commit() {
  Flush();
  if (!rep_) Fail("the file is already complete");
  TSignalsHeld held;
  const int err = rep_->Commit();
  rep_.reset();  // on failure, removes the temporary file
  UnwatchTemp();
  if (err != 0) Fail(Reason(err));
}

}  // namespace cv::tool
