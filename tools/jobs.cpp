#include "tools/jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/coding.h"
#include "platform/file_system.h"
#include "tools/text_source.h"

namespace cv::tool {

namespace {

enum : std::uint8_t { kData = 1, kNote = 2, kProgress = 3, kDone = 4, kError = 5 };
constexpr std::size_t kFrameHead = 5;
// Bytes the cost of a text counts as beside its size, so that many small
// texts are spread too.
constexpr Int64 kTextCost = 4096;
// Progress is sent at most this often (seconds).
constexpr double kProgressEvery = 0.05;

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Writes all of `bytes`; a parent gone ends the worker.
void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      ::_exit(1);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// The channel of this process when it is a worker, for the hooks.
TWorkerChannel* g_channel = nullptr;

void NoteHook(const std::string& message) { g_channel->Note(message); }
void ProgressHook(Int64 done, Int64 words) { g_channel->Progress(done, words); }

}  // namespace

int TemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  int fd = -1;
  std::string name;
  const int err = FileSystem().MakeTemporary(folder + "/corvane_jobs_", fd, name);
  if (err != 0) {
    errno = err;
    return -1;
  }
  FileSystem().Unlink(name);
  return fd;
}

// ---------------------------------------------------------------------------

std::size_t JobsFromArgs(const TArgs& args) {
  if (args.Has("--jobs")) return static_cast<std::size_t>(args.Number("--jobs", 1, 1, kMaxJobs));
  cpu_set_t set;
  CPU_ZERO(&set);
  long n = 0;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  if (n <= 0) n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<std::size_t>(std::clamp<long>(n, 1, static_cast<long>(kMaxJobs)));
}

std::vector<TItemRange> SplitItems(const std::vector<TTextItem>& items, std::size_t jobs) {
  // Units that may not be cut apart: a text, or the members of one archive;
  // reach[u] is the cost of the units before u.
  std::vector<std::size_t> starts;
  std::vector<long double> reach{0};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool joins = i > 0 && !items[i].archive.empty() && items[i].archive == items[i - 1].archive;
    if (!joins) {
      starts.push_back(i);
      reach.push_back(reach.back());
    }
    reach.back() += static_cast<long double>(std::max<Int64>(items[i].size, 0)) + kTextCost;
  }
  starts.push_back(items.size());
  std::vector<TItemRange> ranges;
  const std::size_t units = starts.size() - 1;
  if (units == 0) return ranges;
  const std::size_t k = std::max<std::size_t>(1, std::min(jobs, units));
  const long double total = reach.back();
  std::size_t from = 0;  // the unit the range being made starts at
  for (std::size_t r = 1; r < k; ++r) {
    // The cut nearest an equal share, leaving a unit for every range to come.
    const long double target = total * static_cast<long double>(r) / static_cast<long double>(k);
    const std::size_t lo = from + 1, hi = units - (k - r);
    std::size_t b = static_cast<std::size_t>(std::lower_bound(reach.begin() + static_cast<std::ptrdiff_t>(lo),
                                                               reach.begin() + static_cast<std::ptrdiff_t>(hi) + 1,
                                                               target) -
                                              reach.begin());
    if (b > hi) b = hi;
    // On a tie the earlier range takes less: the parent adds up a range's
    // records while the ranges after it are still being read.
    if (b > lo && target - reach[b - 1] <= reach[b] - target) --b;
    ranges.push_back({starts[from], starts[b]});
    from = b;
  }
  ranges.push_back({starts[from], items.size()});
  return ranges;
}

// ---------------------------------------------------------------------------
// The worker's side

void TWorkerChannel::Frame(std::uint8_t kind, std::string_view payload) {
  std::uint8_t head[kFrameHead];
  head[0] = kind;
  EncodeFixed32(head + 1, static_cast<std::uint32_t>(payload.size()));
  WriteAll(fd_, reinterpret_cast<const char*>(head), sizeof head);
  WriteAll(fd_, payload.data(), payload.size());
}

void TWorkerChannel::Data(std::string_view payload) {
  // A record set larger than a frame is the command's fault; it is cut
  // into frames of whole records by the command, so this never splits one.
  if (payload.size() > kMaxFrame) throw TToolError("a worker's record is larger than a frame");
  Frame(kData, payload);
}

void TWorkerChannel::Note(const std::string& message) {
  if (before_note) before_note();
  Frame(kNote, std::string_view(message).substr(0, kMaxFrame));
}

void TWorkerChannel::Progress(Int64 bytes, Int64 words) {
  const double t = Now();
  if (t - last_progress_ < kProgressEvery) return;
  last_progress_ = t;
  std::string p;
  PutFixed64(p, static_cast<std::uint64_t>(bytes));
  PutFixed64(p, static_cast<std::uint64_t>(words));
  Frame(kProgress, p);
}

void TWorkerChannel::Done(Integer skipped) {
  std::string p;
  PutFixed32(p, static_cast<std::uint32_t>(skipped));
  Frame(kDone, p);
}

void TWorkerChannel::Error(int status, const std::string& message) {
  std::string p;
  PutFixed32(p, static_cast<std::uint32_t>(status));
  p.append(message, 0, std::min(message.size(), kMaxFrame - 4));
  Frame(kError, p);
}

// ---------------------------------------------------------------------------
// The parent's side

struct TWorkers::TWorker {
  pid_t pid = -1;
  int fd = -1;         // the read end of its pipe; -1 at its end of file
  std::string in;      // bytes read that are not yet a whole frame
  std::string held;    // whole frames waiting for its turn (after the spilled ones)
  int spill = -1;      // an unnamed temporary file of the frames that waited first
  Int64 spilled = 0;   // bytes in it
  bool finished = false;  // its done frame was handled
  Int64 bytes = 0, words = 0;  // its last progress
};

namespace {

[[noreturn]] void WorkerMain(int fd, const TItemRange& range, const TWorkFunct& work) {
  // A parent's handler would remove its results file: not ours to do.
  ::signal(SIGINT, SIG_IGN);
  for (int sig : {SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(sig, SIG_DFL);
  // Whatever a worker prints would come out of turn: its output is its
  // frames alone.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, 1);
    ::close(null);
  }
  TWorkerChannel channel(fd);
  g_channel = &channel;
  WorkerHooks().note = NoteHook;
  WorkerHooks().progress = ProgressHook;
  try {
    const Integer skipped = work(range, channel);
    channel.Done(skipped);
  } catch (const TToolError& e) {
    channel.Error(e.Status(), e.what());
  } catch (const std::bad_alloc&) {
    channel.Error(kExitFailure, "out of memory");
  } catch (const std::exception& e) {
    channel.Error(kExitFailure, e.what());
  }
  ::close(fd);
  ::_exit(0);
}

}  // namespace

TWorkers::TWorkers(const std::vector<TItemRange>& ranges, const TWorkFunct& work) {
  w_.resize(ranges.size());
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = ::getpid();
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) {
      Stop();
      throw TToolError(std::string("cannot make a pipe for a worker process (") + std::strerror(errno) + ")");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      const int err = errno;
      ::close(p[0]);
      ::close(p[1]);
      Stop();
      throw TToolError(std::string("cannot start a worker process (") + std::strerror(err) + ")");
    }
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);
      ::close(p[0]);
      for (std::size_t j = 0; j < k; ++j) ::close(w_[j].fd);
      WorkerMain(p[1], ranges[k], work);
    }
    ::close(p[1]);
    w_[k].pid = pid;
    w_[k].fd = p[0];
  }
}

TWorkers::~TWorkers() { Stop(); }

void TWorkers::Stop() {
  for (TWorker& w : w_) {
    if (w.pid > 0) ::kill(w.pid, SIGKILL);
  }
  for (TWorker& w : w_) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    if (w.spill >= 0) FileSystem().Close(w.spill);
    w.spill = -1;
    if (w.pid > 0) {
      int st = 0;
      while (::waitpid(w.pid, &st, 0) < 0 && errno == EINTR) {
      }
      w.pid = -1;
    }
  }
}

void TWorkers::Died(std::size_t k) {
  TWorker& w = w_[k];
  std::string how = "ended without finishing";
  if (w.pid > 0) {
    // Its pipe has ended, so it is ending: how, when it does so soon.
    int st = 0;
    pid_t r = 0;
    for (int i = 0; i < 100 && r == 0; ++i) {
      r = ::waitpid(w.pid, &st, WNOHANG);
      if (r == 0) ::usleep(10000);
    }
    bool killed = false;
    if (r == 0) {
      ::kill(w.pid, SIGKILL);
      killed = true;
      while ((r = ::waitpid(w.pid, &st, 0)) < 0 && errno == EINTR) {
      }
    }
    if (r == w.pid && !killed) {
      if (WIFSIGNALED(st))
        how = "was ended by signal " + std::to_string(WTERMSIG(st)) + " (" + strsignal(WTERMSIG(st)) + ")";
      else if (WIFEXITED(st) && WEXITSTATUS(st) != 0)
        how = "ended with status " + std::to_string(WEXITSTATUS(st));
    }
    w.pid = -1;
  }
  throw TToolError("a worker process reading the texts " + how);
}

void TWorkers::Hold(std::size_t k, std::string_view frame) {
  TWorker& w = w_[k];
  w.held.append(frame);
  if (w.held.size() < kHeldMemory) return;
  if (w.spill < 0) {
    w.spill = TemporaryFile();
    if (w.spill < 0) throw TToolError(std::string("cannot make a temporary file (") + std::strerror(errno) + ")");
  }
  std::size_t at = 0;
  while (at < w.held.size()) {
    std::size_t n = 0;
    const int err = FileSystem().Write(w.spill, w.held.data() + at, w.held.size() - at, w.spilled, n);
    if (err == EINTR) continue;
    if (err != 0) throw TToolError(std::string("cannot write a temporary file (") + std::strerror(err) + ")");
    if (n == 0) throw TToolError("cannot write a temporary file (nothing written)");
    at += n;
    w.spilled += static_cast<Int64>(n);
  }
  w.held.clear();
}

bool TWorkers::Handle(std::size_t k, std::uint8_t kind, std::string_view payload, const THandlers& h) {
  TWorker& w = w_[k];
  Cursor c(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
  switch (kind) {
    case kData:
      return !h.data || h.data(payload);
    case kNote:
      Note(std::string(payload));
      return true;
    case kDone: {
      std::uint32_t skipped = 0;
      if (!c.GetFixed32(skipped)) Died(k);
      skipped_ += static_cast<Integer>(skipped);
      w.finished = true;
      if (w.fd >= 0) ::close(w.fd);
      w.fd = -1;
      int st = 0;
      while (w.pid > 0 && ::waitpid(w.pid, &st, 0) < 0 && errno == EINTR) {
      }
      w.pid = -1;
      ++current_;
      if (h.done) h.done();
      return true;
    }
    case kError: {
      std::uint32_t status = 0;
      if (!c.GetFixed32(status)) Died(k);
      throw TToolError(std::string(payload.substr(4)), static_cast<int>(status));
    }
    default:
      Died(k);
  }
}

// Takes the whole frames at the front of `bytes` (and removes them): each
// handled when it is worker k's turn and nothing of k waits before it, else
// held.  Progress frames are never held.  False when the run was stopped.
bool TWorkers::Parse(std::size_t k, std::string& bytes, bool from_held, const THandlers& h, bool hold_all) {
  std::size_t at = 0;
  bool go = true;
  while (go && bytes.size() - at >= kFrameHead) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    const std::uint32_t len = DecodeFixed32(p + 1);
    if (len > kMaxFrame) Died(k);
    if (bytes.size() - at - kFrameHead < len) break;
    const std::uint8_t kind = p[0];
    const std::string_view payload(bytes.data() + at + kFrameHead, len);
    const std::string_view frame(bytes.data() + at, kFrameHead + len);
    at += kFrameHead + len;
    if (kind == kProgress) {
      Cursor c(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
      std::uint64_t b = 0, wd = 0;
      if (!c.GetFixed64(b) || !c.GetFixed64(wd)) Died(k);
      w_[k].bytes = static_cast<Int64>(b);
      w_[k].words = static_cast<Int64>(wd);
      if (h.progress) {
        Int64 tb = 0, tw = 0;
        for (const TWorker& w : w_) {
          tb += w.bytes;
          tw += w.words;
        }
        h.progress(tb, tw);
      }
      continue;
    }
    const bool turn = !hold_all && k == current_ && (from_held || (w_[k].held.empty() && w_[k].spill < 0));
    if (turn)
      go = Handle(k, kind, payload, h);
    else
      Hold(k, frame);
  }
  bytes.erase(0, at);
  return go;
}

// The frames of worker k that waited for its turn.
bool TWorkers::Replay(std::size_t k, const THandlers& h) {
  TWorker& w = w_[k];
  std::string bytes;
  if (w.spill >= 0) {
    const int spill = w.spill;
    w.spill = -1;
    std::string held;
    held.swap(w.held);  // frames that came after the spilled ones
    Int64 at = 0;
    std::string buf(std::size_t{1} << 20, '\0');
    while (at < w.spilled) {
      std::size_t n = 0;
      const int err = FileSystem().PRead(spill, buf.data(), buf.size(), at, n);
      if (err == EINTR) continue;
      if (err != 0 || n == 0) {
        FileSystem().Close(spill);
        throw TToolError(std::string("cannot read a temporary file (") + (err != 0 ? std::strerror(err) : "cut short") +
                         ")");
      }
      at += static_cast<Int64>(n);
      bytes.append(buf.data(), n);
      if (!Parse(k, bytes, true, h)) {
        FileSystem().Close(spill);
        return false;
      }
    }
    FileSystem().Close(spill);
    w.spilled = 0;
    if (!bytes.empty()) Died(k);
    bytes.swap(held);
  } else {
    bytes.swap(w.held);
  }
  if (!Parse(k, bytes, true, h)) return false;
  if (!bytes.empty()) Died(k);
  return true;
}

bool TWorkers::Take(std::size_t k, const THandlers& h, bool hold_all) {
  TWorker& w = w_[k];
  char buf[1 << 16];
  const ssize_t n = ::read(w.fd, buf, sizeof buf);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return true;
    ::close(w.fd);
    w.fd = -1;
    return true;
  }
  if (n == 0) {
    ::close(w.fd);
    w.fd = -1;
    return true;
  }
  w.in.append(buf, static_cast<std::size_t>(n));
  return Parse(k, w.in, false, h, hold_all);
}

void TWorkers::Poll() {
  const THandlers none;
  for (std::size_t k = 0; k < w_.size(); ++k) {
    TWorker& w = w_[k];
    // Up to kHeldMemory bytes of a worker are held in memory; beyond that
    // it waits in its pipe until Relay (a frame can be larger than that).
    while (w.fd >= 0 && w.spill < 0 && w.held.size() + w.in.size() + (std::size_t{1} << 16) < kHeldMemory) {
      pollfd fd{w.fd, POLLIN, 0};
      const int r = ::poll(&fd, 1, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) break;
      Take(k, none, true);
    }
  }
}

Int64 TWorkers::Bytes() const {
  Int64 n = 0;
  for (const TWorker& w : w_) n += w.bytes;
  return n;
}

Int64 TWorkers::Words() const {
  Int64 n = 0;
  for (const TWorker& w : w_) n += w.words;
  return n;
}

bool TWorkers::Relay(const THandlers& h) {
  std::vector<pollfd> fds;
  std::vector<std::size_t> who;
  while (current_ < w_.size()) {
    if (h.interrupted && *h.interrupted) {
      Stop();
      return false;
    }
    TWorker& c = w_[current_];
    if (c.spill >= 0 || !c.held.empty()) {
      if (!Replay(current_, h)) {
        Stop();
        return false;
      }
      continue;
    }
    if (c.finished) {
      ++current_;
      continue;
    }
    if (c.fd < 0) Died(current_);
    fds.clear();
    who.clear();
    for (std::size_t k = current_; k < w_.size(); ++k) {
      if (w_[k].fd < 0) continue;
      fds.push_back({w_[k].fd, POLLIN, 0});
      who.push_back(k);
    }
    const int r = ::poll(fds.data(), fds.size(), 250);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw TToolError(std::string("cannot wait for the worker processes (") + std::strerror(errno) + ")");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (w_[who[i]].fd < 0) continue;
      if (!Take(who[i], h)) {
        Stop();
        return false;
      }
    }
  }
  Stop();
  return true;
}

}  // namespace cv::tool
