// Load on the shared settings: several processes set and read settings in
// tight loops, one of them killed with SIGKILL now and then and started again.
//
//   cairn_load run [--procs N] [--seconds S] [--kill-every MS] [--only KIND]
//                  [--split] [--report]
//       Runs N workers (default 8) for S seconds (default 4) on a region of
//       its own, killing one worker every MS milliseconds (0: never) and
//       starting a new one in its place.  At the end every worker still
//       running is killed too, and a new process must then find a fresh,
//       zero-filled region.  Exit status 0 when no worker crashed, every value
//       read was one that some worker wrote, and the region was fresh; 1
//       otherwise.  --only text (record, scalar, word) has the workers set and
//       read that one kind of value; the default is all four in turn.
//       --split has half the workers only set and the others only read.
//       --report prints the counts even on success.
//   cairn_load worker ID KIND set|read|both
//       One worker (started by run).  Every 100 ms it prints a line of
//       cumulative counts; the first few bad reads are printed as they happen.
//
// What the workers write.  A text: one letter repeated, its length fixed by
// the letter; a read is whole when it is empty (never set) or one letter at
// its own length.  A record: two 64-bit numbers, the second derived from the
// first.  A scalar: a 32-bit number whose halves mirror each other.  A
// concordance word: 81 units, one letter up to a length fixed by the letter.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "settings_library/cairn7.h"

namespace {

using Clock = std::chrono::steady_clock;

// --- The values ---------------------------------------------------------------

constexpr int kLetters = 26;

std::size_t TextLength(int letter) { return 7 + static_cast<std::size_t>(letter) * 9; }  // 7 .. 232
std::size_t WordLength(int letter) { return 3 + static_cast<std::size_t>(letter) * 3; }  // 3 .. 78

std::u16string Text(int letter) { return std::u16string(TextLength(letter), static_cast<char16_t>(u'A' + letter)); }

bool WholeText(const std::u16string& s) {
  if (s.empty()) return true;
  const int letter = s[0] - u'A';
  if (letter < 0 || letter >= kLetters || s.size() != TextLength(letter)) return false;
  for (char16_t c : s)
    if (c != s[0]) return false;
  return true;
}

bool WholeWord(const char16_t (&w)[81]) {
  if (w[0] == 0) {
    for (char16_t c : w)
      if (c != 0) return false;
    return true;
  }
  const int letter = w[0] - u'a';
  if (letter < 0 || letter >= kLetters) return false;
  const std::size_t n = WordLength(letter);
  for (std::size_t i = 0; i < 81; ++i)
    if (w[i] != (i < n ? w[0] : 0)) return false;
  return true;
}

int64_t Partner(int64_t v) { return static_cast<int64_t>(~static_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull); }
int32_t Mirrored(uint16_t v) { return static_cast<int32_t>((static_cast<uint32_t>(v) << 16) | (v ^ 0xFFFFu)); }
bool WholeScalar(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return u == 0 || (u & 0xFFFFu) == ((u >> 16) ^ 0xFFFFu);
}

// --- A worker -------------------------------------------------------------------

struct TCounts {
  uint64_t sets = 0;
  uint64_t text_reads = 0, text_torn = 0;
  uint64_t record_reads = 0, record_torn = 0;
  uint64_t scalar_reads = 0, scalar_torn = 0;
  uint64_t word_reads = 0, word_torn = 0;
};

void PrintCounts(const char* tag, const TCounts& c) {
  std::printf("%s sets=%" PRIu64 " text=%" PRIu64 "/%" PRIu64 " record=%" PRIu64 "/%" PRIu64
              " scalar=%" PRIu64 "/%" PRIu64 " word=%" PRIu64 "/%" PRIu64 "\n",
              tag, c.sets, c.text_torn, c.text_reads, c.record_torn, c.record_reads, c.scalar_torn,
              c.scalar_reads, c.word_torn, c.word_reads);
  std::fflush(stdout);
}

// only: -1 for every kind in turn, else the one kind (0 text, 1 record,
// 2 scalar, 3 word).  A worker sets, reads, or (the default) both.
int Worker(int id, int only, bool sets, bool reads) {
  SetupCairnSharing();
  std::mt19937 rng(static_cast<unsigned>(id) * 7919u + static_cast<unsigned>(getpid()));
  TCounts c;
  int bad_shown = 0;
  auto bad = [&](const char* what, const std::string& detail) {
    if (bad_shown++ < 3) {
      std::printf("bad %s %s\n", what, detail.c_str());
      std::fflush(stdout);
    }
  };
  auto next_report = Clock::now();
  for (uint64_t round = 0;; ++round) {
    const int letter = static_cast<int>(rng() % kLetters);
    switch (only >= 0 ? only : static_cast<int>(round % 4)) {
      case 0: {
        if (sets) {
          SetTempURL(Text(letter).c_str());
          ++c.sets;
        }
        if (!reads) break;
        const std::u16string s = GetTempURL();  // copied at once, as callers must
        ++c.text_reads;
        if (!WholeText(s)) {
          ++c.text_torn;
          bad("text", std::to_string(s.size()) + " units from " + std::string(1, static_cast<char>(s.empty() ? '-' : s[0])));
        }
        break;
      }
      case 1: {
        const int64_t v = static_cast<int64_t>(rng()) << 20 | letter;
        const int64_t pair[2] = {v, Partner(v)};
        if (sets) {
          SetTemp2Int64(pair);
          ++c.sets;
        }
        if (!reads) break;
        int64_t got[2];
        GetTemp2Int64(got);
        ++c.record_reads;
        if (!((got[0] == 0 && got[1] == 0) || got[1] == Partner(got[0]))) {
          ++c.record_torn;
          bad("record", std::to_string(got[0]) + " " + std::to_string(got[1]));
        }
        break;
      }
      case 2: {
        if (sets) {
          SetAutoSaveMinutes(Mirrored(static_cast<uint16_t>(rng())));
          ++c.sets;
        }
        if (!reads) break;
        const int32_t v = GetAutoSaveMinutes();
        ++c.scalar_reads;
        if (!WholeScalar(v)) {
          ++c.scalar_torn;
          bad("scalar", std::to_string(v));
        }
        break;
      }
      default: {
        char16_t w[81] = {};
        for (std::size_t i = 0; i < WordLength(letter); ++i) w[i] = static_cast<char16_t>(u'a' + letter);
        if (sets) {
          SetConcSaveRecSearchword(w);
          ++c.sets;
        }
        if (!reads) break;
        char16_t got[81];
        GetConcSaveRecSearchword(got);
        ++c.word_reads;
        if (!WholeWord(got)) {
          ++c.word_torn;
          bad("word", "");
        }
        break;
      }
    }
    if ((round & 255) == 0 && Clock::now() >= next_report) {
      PrintCounts("counts", c);
      next_report = Clock::now() + std::chrono::milliseconds(100);
    }
  }
}

// --- The run ------------------------------------------------------------------------

struct TWorker {
  pid_t pid = -1;
  int out = -1;
  std::string pending;
  std::string last_counts;  // the worker's latest "counts" line
};

bool Spawn(const char* self, int id, const char* only, const char* role, TWorker& w) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string ids = std::to_string(id);
    execl(self, self, "worker", ids.c_str(), only, role, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  w = TWorker{};
  w.pid = pid;
  w.out = fds[0];
  return true;
}

uint64_t Field(const std::string& line, const char* key, int part) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return 0;
  const char* p = line.c_str() + at + std::strlen(key);
  char* end = nullptr;
  const uint64_t first = std::strtoull(p, &end, 10);
  if (part == 0) return first;
  return *end == '/' ? std::strtoull(end + 1, nullptr, 10) : 0;
}

struct TTotals {
  TCounts c;
  int bad_lines = 0;
  void Add(const std::string& counts) {
    if (counts.empty()) return;
    c.sets += Field(counts, " sets=", 0);
    c.text_torn += Field(counts, " text=", 0);
    c.text_reads += Field(counts, " text=", 1);
    c.record_torn += Field(counts, " record=", 0);
    c.record_reads += Field(counts, " record=", 1);
    c.scalar_torn += Field(counts, " scalar=", 0);
    c.scalar_reads += Field(counts, " scalar=", 1);
    c.word_torn += Field(counts, " word=", 0);
    c.word_reads += Field(counts, " word=", 1);
  }
};

// Reads what the worker printed so far; keeps its last counts line and shows
// its complaints.
void Drain(TWorker& w, TTotals& t) {
  if (w.out < 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = read(w.out, buf, sizeof buf)) > 0) w.pending.append(buf, static_cast<std::size_t>(n));
  std::size_t nl;
  while ((nl = w.pending.find('\n')) != std::string::npos) {
    const std::string line = w.pending.substr(0, nl);
    w.pending.erase(0, nl + 1);
    if (line.rfind("counts ", 0) == 0) {
      w.last_counts = line;
    } else if (!line.empty()) {
      ++t.bad_lines;
      if (t.bad_lines <= 10) std::fprintf(stderr, "worker %d: %s\n", static_cast<int>(w.pid), line.c_str());
    }
  }
}

// Kills the worker, collects the rest of its output, reaps it.  False when it
// had ended by itself (a crash: workers never stop on their own).
bool Finish(TWorker& w, TTotals& t) {
  const bool running = waitpid(w.pid, nullptr, WNOHANG) == 0;
  int status = 0;
  if (running) {
    kill(w.pid, SIGKILL);
    waitpid(w.pid, &status, 0);
  }
  fcntl(w.out, F_SETFL, 0);
  Drain(w, t);
  close(w.out);
  t.Add(w.last_counts);
  if (!running) std::fprintf(stderr, "worker %d ended by itself\n", static_cast<int>(w.pid));
  w.out = -1;
  w.pid = -1;
  return running;
}

int Run(const char* self, int procs, double seconds, int kill_every_ms, const char* only, bool split,
        bool report) {
  // Split: workers in even places only set, those in odd places only read.
  auto role = [split](std::size_t place) { return !split ? "both" : place % 2 == 0 ? "set" : "read"; };
  const std::string region = "cvload-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
  setenv("CV_SETTINGS_REGION", region.c_str(), 1);
  std::vector<TWorker> workers(static_cast<std::size_t>(procs));
  int next_id = 0, crashes = 0, kills = 0;
  for (std::size_t i = 0; i < workers.size(); ++i) {
    if (!Spawn(self, next_id++, only, role(i), workers[i])) return std::fprintf(stderr, "cannot start a worker\n"), 1;
  }

  std::mt19937 rng(std::random_device{}());
  TTotals t;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  auto next_kill = Clock::now() + std::chrono::milliseconds(kill_every_ms);
  while (Clock::now() < end) {
    std::vector<pollfd> p;
    for (auto& w : workers) p.push_back({w.out, POLLIN, 0});
    poll(p.data(), p.size(), 20);
    for (auto& w : workers) Drain(w, t);
    if (kill_every_ms > 0 && Clock::now() >= next_kill) {
      const std::size_t place = rng() % workers.size();
      TWorker& victim = workers[place];
      if (!Finish(victim, t)) ++crashes;
      ++kills;
      if (!Spawn(self, next_id++, only, role(place), victim)) return std::fprintf(stderr, "cannot restart a worker\n"), 1;
      next_kill = Clock::now() + std::chrono::milliseconds(kill_every_ms);
    }
  }
  for (auto& w : workers)
    if (!Finish(w, t)) ++crashes;

  // Every holder is gone, the last ones without a word: the next process
  // must find a fresh region.  It leaves cleanly, taking the region's names
  // with it; the gate is left to us.
  std::string answer;
  {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(self, self, "fresh", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    answer = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "yes" : "no";
  }
  shm_unlink(("/" + region + ".u" + std::to_string(geteuid()) + ".gate").c_str());
  const bool fresh = answer == "yes", fresh_record = fresh;

  const TCounts& c = t.c;
  const uint64_t torn = c.text_torn + c.record_torn + c.scalar_torn + c.word_torn;
  const bool ok = crashes == 0 && torn == 0 && t.bad_lines == 0 && fresh && fresh_record && c.sets > 0;
  if (report || !ok) {
    std::printf("%d workers, %.1f s, %d killed and restarted, %d crashed\n", procs, seconds, kills, crashes);
    auto rate = [](uint64_t a, uint64_t b) { return b == 0 ? 0.0 : 100.0 * static_cast<double>(a) / static_cast<double>(b); };
    std::printf("sets %" PRIu64 "\n", c.sets);
    std::printf("text reads %" PRIu64 ", torn %" PRIu64 " (%.2f%%)\n", c.text_reads, c.text_torn, rate(c.text_torn, c.text_reads));
    std::printf("record reads %" PRIu64 ", torn %" PRIu64 " (%.2f%%)\n", c.record_reads, c.record_torn,
                rate(c.record_torn, c.record_reads));
    std::printf("scalar reads %" PRIu64 ", torn %" PRIu64 " (%.2f%%)\n", c.scalar_reads, c.scalar_torn,
                rate(c.scalar_torn, c.scalar_reads));
    std::printf("word reads %" PRIu64 ", torn %" PRIu64 " (%.2f%%)\n", c.word_reads, c.word_torn, rate(c.word_torn, c.word_reads));
    std::printf("fresh region after all were gone: %s\n", fresh && fresh_record ? "yes" : "no");
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const kinds[] = {"text", "record", "scalar", "word"};
  auto kind = [&](const char* k) {
    for (int i = 0; i < 4; ++i)
      if (std::strcmp(k, kinds[i]) == 0) return i;
    return std::strcmp(k, "all") == 0 ? -1 : -2;
  };
  if (argc >= 5 && std::strcmp(argv[1], "worker") == 0) {
    const std::string role = argv[4];
    return Worker(std::atoi(argv[2]), kind(argv[3]), role != "read", role != "set");
  }
  if (argc >= 2 && std::strcmp(argv[1], "fresh") == 0) {
    // Exit status 0 when the region is zero where the workers wrote.
    SetupCairnSharing();
    int64_t pair[2] = {1, 1};
    GetTemp2Int64(pair);
    char16_t word[81];
    GetConcSaveRecSearchword(word);
    return GetTempURL()[0] == 0 && GetAutoSaveMinutes() == 0 && pair[0] == 0 && pair[1] == 0 && word[0] == 0 ? 0 : 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
    int procs = 8, kill_every = 0;
    double seconds = 4;
    bool report = false, split = false;
    const char* only = "all";
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      auto value = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
      if (a == "--procs") procs = std::atoi(value());
      else if (a == "--seconds") seconds = std::atof(value());
      else if (a == "--kill-every") kill_every = std::atoi(value());
      else if (a == "--only") only = value();
      else if (a == "--split") split = true;
      else if (a == "--report") report = true;
      else return std::fprintf(stderr, "unknown option %s\n", a.c_str()), 2;
    }
    if (procs < 1 || procs > 64 || !(seconds > 0) || kind(only) == -2) return std::fprintf(stderr, "bad --procs or --seconds\n"), 2;
    // The workers are this program itself.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    return Run(self, procs, seconds, kill_every, only, split, report);
  }
  std::fprintf(stderr,
               "usage: cairn_load run [--procs N] [--seconds S] [--kill-every MS]\n"
               "                      [--only text|record|scalar|word|all] [--split] [--report]\n");
  return 2;
}
