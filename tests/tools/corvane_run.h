// Running the corvane program from a test: a shell command's exit status,
// standard output and peak memory, and a scratch folder per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane_test {

namespace fs = std::filesystem;

struct TRun {
  int status = -1;  // the exit status; -1 when ended by a signal
  std::string out;  // standard output
};

inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

inline std::string Corvane() { return Env("CV_BUILD_DIR", ".") + "/bin/corvane"; }

// A word for the shell, in single quotes.
inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline TRun Sh(const std::string& command) {
  TRun r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Runs COMMAND in a shell under /usr/bin/time, output discarded, and gives
// the exit status and the peak resident memory of the command in MB (-1
// when it could not be measured).
inline TRun ShPeak(const std::string& command, long& peak_mb) {
  char name[] = "/tmp/corvane_peak_XXXXXX";
  const int fd = ::mkstemp(name);
  peak_mb = -1;
  if (fd < 0) return TRun{};
  ::close(fd);
  TRun r = Sh("/usr/bin/time -f %M -o " + std::string(name) + " " + command + " >/dev/null 2>&1");
  std::ifstream in(name);
  long kb = -1;
  if (in >> kb) peak_mb = kb / 1024;
  ::unlink(name);
  return r;
}

// Starts `sh -c command` without waiting for it (-1 when it cannot be
// started); with own_group, in a process group of its own, so that a signal
// can be sent to it and all its children.
inline pid_t StartSh(const std::string& command, bool own_group = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (own_group) ::setpgid(0, 0);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0 && own_group) ::setpgid(pid, pid);
  return pid;
}

inline std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The number of hits from the summary line "N hits in M files".
inline long long HitsOf(const std::string& out) {
  const auto at = out.rfind(" hit");
  if (at == std::string::npos) return -1;
  auto from = out.rfind('\n', at);
  from = from == std::string::npos ? 0 : from + 1;
  return std::stoll(out.substr(from, at - from));
}

class TCorvaneFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("corvane_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A settings region of our own, so parallel runs and other users never
    // meet.
    ::setenv("CV_SETTINGS_REGION", ("corvane_test_" + std::to_string(::getpid())).c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(P(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(P(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Ctrl-C on a terminal: four large texts made in the test's folder,
  // "corvane concord the . --mask *.txt -o saved.cnc --no-colour" and
  // EXTRA_ARGS (Python list items, each starting with a comma) run there on
  // a pseudo-terminal, and SIGINT sent to it (to its whole process group
  // with `whole_group`) once it has printed ten lines or after 5 s.  The
  // script checks that the status is 130, that the last line is the
  // "interrupted: " footer whose count matches the lines printed, and that
  // no file is left besides the texts; it exits 0 when all of that holds.
  TRun InterruptConcordOnATerminal(const std::string& extra_args, bool whole_group) const {
    Write("run.py",
          "import os, pty, random, select, signal, sys, time\n"
          "d, corvane = sys.argv[1], sys.argv[2]\n"
          "random.seed(1)\n"
          "w = 'the cat sat on a mat and then ran far away from home'.split()\n"
          "for i in range(4):\n"
          "    open(d + '/t%d.txt' % i, 'w').write(' '.join(random.choice(w) for _ in range(1200000)))\n"
          "pid, fd = pty.fork()\n"
          "if pid == 0:\n"
          "    os.chdir(d)\n"
          "    os.execv(corvane, [corvane, 'concord', 'the', '.', '--mask', '*.txt', '-o', 'saved.cnc', '--no-colour'" +
              extra_args +
              "])\n"
              "out, sent, t0 = b'', False, time.time()\n"
              "while True:\n"
              "    if select.select([fd], [], [], 0.05)[0]:\n"
              "        try:\n"
              "            data = os.read(fd, 65536)\n"
              "        except OSError:\n"
              "            break\n"
              "        if not data:\n"
              "            break\n"
              "        out += data\n"
              "    if not sent and (out.count(b'\\n') > 10 or time.time() - t0 > 5):\n" +
              (whole_group ? "        os.killpg(os.getpgid(pid), signal.SIGINT)\n" : "        os.kill(pid, signal.SIGINT)\n") +
              "        sent = True\n"
              "st = os.waitpid(pid, 0)[1]\n"
              "lines = out.decode('utf-8').split('\\r\\n')\n"
              "assert os.WIFEXITED(st) and os.WEXITSTATUS(st) == 130, st\n"
              "assert lines[-1] == '' and lines[-2].startswith('interrupted: '), lines[-3:]\n"
              "hits = int(lines[-2].split()[1])\n"
              "assert 0 < hits and len([l for l in lines if l.endswith('.txt')]) == hits, (hits, len(lines))\n"
              "assert sorted(f for f in os.listdir(d) if not f.endswith('.py')) == ['t%d.txt' % i for i in range(4)], "
              "os.listdir(d)\n"
              "print(hits)\n");
    return Sh("/usr/bin/python3 " + Quoted(P("run.py")) + " " + Quoted(dir_.string()) + " " + Quoted(Corvane()) +
              " 2>&1");
  }
  // "corvane ARGS" run in the test's folder, standard error joined to the
  // output when `with_errors`.
  TRun Run(const std::string& args, bool with_errors = true) const {
    return Sh("cd " + Quoted(dir_.string()) + " && " + Corvane() + " " + args + (with_errors ? " 2>&1" : " 2>/dev/null"));
  }
  fs::path dir_;
};

}  // namespace corvane_test
