// Reading a run's texts in several worker processes (--jobs).
//
// The runtime starts no threads, so a command uses more cores by forking
// worker processes once it has chosen its texts.  The texts are split into
// contiguous ranges of the source's items, balanced by size (the members of
// one zip archive stay in one range), a range per worker.  Each worker
// reads its range with the command's own code and sends what it found to
// the parent through its own pipe, as frames:
//
//   frame    := kind:u8 length:u32 payload[length]     (little-endian)
//   kind     := 1 data       the command's records (each command says which)
//             | 2 note       a problem, UTF-8, as Note() would print it
//             | 3 progress   bytes:i64 words:i64, read by the worker so far
//             | 4 done       skipped:i32, the inputs it passed over
//             | 5 error      status:i32 message: the worker failed as the
//                            command would have failed (TToolError)
//   length   <= kMaxFrame
//
// A command may read the first range in the parent itself, starting
// workers for the others only; while it does, Poll takes the workers'
// progress.  The parent hands the data and notes to the command in the
// order of the ranges (everything of worker 0, then of worker 1, ...).  A command that
// treats them as it would have treated its own reading of those texts gives
// byte for byte the output of a run in one process, whatever the number of
// workers; its notes come in the same order, and a worker's failure is
// thrown at the point of the run where it happened.  Progress is taken from
// every worker as it comes.
//
// Memory: frames of a worker whose turn has not come wait in memory up to
// kHeldMemory bytes, then in an unnamed temporary file ($TMPDIR, else
// /tmp), so the workers never wait for one another and the parent's memory
// stays bounded whatever they send.
//
// Workers ignore SIGINT (the parent decides what an interrupted run shows),
// are ended with the parent (PR_SET_PDEATHSIG) and end with _exit: nothing
// of the parent's state (a results file being written, buffered output) is
// flushed, destroyed or removed by them.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "tools/libraries.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

constexpr std::size_t kMaxJobs = 64;
constexpr std::size_t kMaxFrame = std::size_t{64} << 20;
constexpr std::size_t kHeldMemory = std::size_t{4} << 20;

// An unnamed temporary file in $TMPDIR (else /tmp): made, then its name
// removed, so nothing is left of it once closed.  -1 with errno when it
// cannot be made.
int TemporaryFile();

// --jobs N (1 to kMaxJobs); by default the number of processors this
// process may run on.  UsageError for another value.
std::size_t JobsFromArgs(const TArgs& args);

// Items [first, end) of a source.
struct TItemRange {
  std::size_t first = 0, end = 0;
};

// At most `jobs` contiguous, non-empty ranges covering all the items, cut
// where the running total of the sizes (plus a small cost per text) comes
// nearest to equal shares; members of one archive are never cut apart.
// None for no items.
std::vector<TItemRange> SplitItems(const std::vector<TTextItem>& items, std::size_t jobs);

// The worker's end of its pipe.
class TWorkerChannel {
 public:
  explicit TWorkerChannel(int fd) : fd_(fd) {}
  // One data frame (at most kMaxFrame bytes).
  void Data(std::string_view payload);
  // A data frame of `payload` once it holds `least` bytes, which is then
  // emptied; for records gathered one by one.
  void DataWhenFull(std::string& payload, std::size_t least = std::size_t{256} << 10) {
    if (payload.size() >= least) {
      Data(payload);
      payload.clear();
    }
  }
  // A note; what `before_note` sends goes first, so that a note comes after
  // the records of the texts read before it.
  void Note(const std::string& message);
  std::function<void()> before_note;
  void Progress(Int64 bytes, Int64 words);
  void Done(Integer skipped);
  void Error(int status, const std::string& message);

 private:
  void Frame(std::uint8_t kind, std::string_view payload);
  int fd_;
  double last_progress_ = 0;
};

// What a worker does: reads the items of `range`, sends its records, and
// answers the number of inputs it passed over.
using TWorkFunct = std::function<Integer(const TItemRange& range, TWorkerChannel& out)>;

class TWorkers {
 public:
  // Starts a worker per range.  TToolError when a pipe or a process cannot
  // be made (the workers already started are ended).
  TWorkers(const std::vector<TItemRange>& ranges, const TWorkFunct& work);
  // Ends the workers still running and waits for them.
  ~TWorkers();
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  struct THandlers {
    // A data frame, in range order; false stops the run.
    std::function<bool(std::string_view payload)> data;
    // Bytes and words read so far by all the workers.
    std::function<void(Int64 bytes, Int64 words)> progress;
    // A worker's frames are all given (called in range order).
    std::function<void()> done;
    // Set (by a signal handler) to stop the run.
    const volatile std::sig_atomic_t* interrupted = nullptr;
  };
  // Relays every frame in range order: data to h.data, notes through
  // Note().  True when every worker finished; false when stopped (h.data
  // answered false, or *h.interrupted was set), the workers then ended.  A
  // worker's error is thrown as TToolError with its status; a worker that
  // ended without finishing, or sent a damaged frame, is a TToolError too.
  bool Relay(const THandlers& h);
  // While this process reads texts of its own, which come before those of
  // every worker: takes what the workers have sent so far without waiting.
  // Their progress is noted (Bytes, Words); everything else waits for its
  // turn in Relay.  A worker with kHeldMemory bytes waiting is not read on
  // (it waits in its pipe), so nothing goes to a temporary file here.
  void Poll();
  // Bytes and words read by all the workers, by their last progress.
  Int64 Bytes() const;
  Int64 Words() const;
  // Inputs passed over by the workers relayed so far.
  Integer Skipped() const { return skipped_; }
  // Ends the workers still running (SIGKILL) and waits for them.
  void Stop();

 private:
  struct TWorker;
  bool Take(std::size_t k, const THandlers& h, bool hold_all = false);
  bool Handle(std::size_t k, std::uint8_t kind, std::string_view payload, const THandlers& h);
  bool Parse(std::size_t k, std::string& bytes, bool from_held, const THandlers& h, bool hold_all = false);
  void Hold(std::size_t k, std::string_view frame);
  bool Replay(std::size_t k, const THandlers& h);
  [[noreturn]] void Died(std::size_t k);

  std::vector<TWorker> w_;
  std::size_t current_ = 0;
  Integer skipped_ = 0;
};

// While it lives, `bar` shows the workers' progress beside what this
// process reads (kept in own_bytes and own_words), and the workers are
// polled at each of its updates.
class TOthersOnBar {
 public:
  TOthersOnBar(TProgressBar& bar, TWorkers& workers, Int64& own_bytes, Int64& own_words) : bar_(bar) {
    bar.others = [&workers, &own_bytes, &own_words](Int64& bytes, Int64& words) {
      own_bytes = bytes;
      own_words = words;
      workers.Poll();
      bytes += workers.Bytes();
      words += workers.Words();
    };
  }
  ~TOthersOnBar() { bar_.others = nullptr; }
  TOthersOnBar(const TOthersOnBar&) = delete;
  TOthersOnBar& operator=(const TOthersOnBar&) = delete;

 private:
  TProgressBar& bar_;
};

// Reads the chosen texts of source into data through scan(first, end),
// which answers the results of the texts [first, end): in this process, or,
// when `jobs` splits the texts into several ranges, this process the first
// range and a worker process each other range.  A worker's results reach the
// parent through send(out, part) and take(frame, part); every part, this
// process's first, is added in text order by add(part); `damaged` is the
// failure when a worker's results cannot be read.
template <class TData, class TScan, class TSend, class TTake, class TAdd>
void ScanInJobs(TTextSource& source, std::size_t jobs, TProgressBar& bar, TData& data, const TScan& scan,
                const TSend& send, const TTake& take, const TAdd& add, const char* damaged) {
  const std::vector<TItemRange> ranges = SplitItems(source.Items(), jobs);
  if (ranges.size() <= 1) {
    data = scan(0, source.Items().size());
    return;
  }
  const Integer skipped_before = source.Skipped();
  TWorkers workers(std::vector<TItemRange>(ranges.begin() + 1, ranges.end()),
                   [&](const TItemRange& r, TWorkerChannel& out) {
                     send(out, scan(r.first, r.end));
                     return source.Skipped() - skipped_before;
                   });
  Int64 own_bytes = 0, own_words = 0;
  TData part;
  {
    const TOthersOnBar on_bar(bar, workers, own_bytes, own_words);
    part = scan(ranges[0].first, ranges[0].end);
  }
  add(std::move(part));
  part = TData{};
  TWorkers::THandlers relay;
  relay.data = [&](std::string_view f) {
    if (!take(f, part)) throw TToolError(damaged);
    return true;
  };
  relay.done = [&] {
    add(std::move(part));
    part = TData{};
  };
  const Int64 total = source.TotalBytes();
  relay.progress = [&](Int64 bytes, Int64 words) { bar.Update(own_bytes + bytes, total, own_words + words); };
  workers.Relay(relay);
  source.AddSkipped(workers.Skipped());
  bar.Finish();
}

}  // namespace cv::tool
