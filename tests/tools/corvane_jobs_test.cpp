// corvane --jobs: every command that reads a corpus gives, with several
// worker processes, byte for byte what it gives with one: standard output
// in every format, standard error (the inputs passed over, in order), the
// exit status and the results files.  An interrupted run leaves no results
// file and no worker behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

constexpr const char* kLicences = "/usr/share/common-licenses";

class CorvaneJobs : public TCorvaneFolder {
 protected:
  // A corpus beside the licence texts: plain texts, a zip archive whose
  // members are read (one of them damaged: its checksum fails), a binary
  // file and a name that does not exist, so that workers have inputs to
  // pass over and report.
  void MakeCorpus() {
    fs::create_directories(P("corpus/sub"));
    const std::string words = "the cat and the licence of the dog that ran far from the house ";
    for (int i = 0; i < 7; ++i) {
      std::string t;
      for (int k = 0; k < 300 + 150 * i; ++k) t += words.substr((k * 7 + i) % 20) + (k % 9 == 0 ? "\n" : "");
      Write("corpus/" + std::string(i < 4 ? "" : "sub/") + "t" + std::to_string(i) + ".txt", t);
    }
    Write("corpus/b3.txt", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + std::string(4000, '\x02'));
    Write("make_zip.py",
          "import sys, zipfile\n"
          "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED)\n"
          "for i in range(5):\n"
          "    z.writestr('m%d.txt' % i, ('The Zip member %d holds the words of the licence. ' % i) * (40 + 30 * i))\n"
          "z.writestr('broken.txt', 'the text whose checksum will fail ' * 20)\n"
          "z.close()\n"
          "data = bytearray(open(sys.argv[1], 'rb').read())\n"
          "at = data.find(b'the text whose checksum')\n"
          "data[at] = ord('T')\n"
          "open(sys.argv[1], 'wb').write(bytes(data))\n");
    const TRun z = Sh("/usr/bin/python3 " + Quoted(P("make_zip.py")) + " " + Quoted(P("corpus/sub/a.zip")) + " 2>&1");
    ASSERT_EQ(z.status, 0) << z.out;
  }

  struct TResult {
    int status;
    std::string out, err;
  };
  TResult RunJobs(const std::string& args, int jobs) const {
    const TRun r = Sh("cd " + Quoted(dir_.string()) + " && " + Corvane() + " " + args + " --jobs " +
                      std::to_string(jobs) + " 2>" + Quoted(P("err.txt")));
    return {r.status, r.out, Read("err.txt")};
  }
};

// Every command and format, on the licence texts and the corpus with a zip
// archive, with 1, 2 and 3 processes.
TEST_F(CorvaneJobs, EveryCommandAndFormatGivesTheSameOutputWithAnyNumberOfJobs) {
  MakeCorpus();
  const std::string texts = std::string(kLicences) + " corpus nosuch.txt";
  const std::vector<std::string> commands = {
      "concord the " + texts + " --no-colour",
      "concord licen?e " + texts + " --sort R1,N --no-colour",
      "concord the " + texts + " --words -w 3 --sort file,L1 --no-colour",
      "concord the " + texts + " --count",
      "concord 'the/licen?e/zip' " + texts + " --max 40 --no-colour",
      "wordlist " + texts + " -n 0",
      "wordlist " + texts + " --min-length 3 -n 50",
      "ngrams " + texts + " -n 3 --min-freq 2",
      "clusters 'the;licen*' " + texts,
      "collocates the " + texts + " -n 0",
      "dispersion the " + texts + " --parts 7",
      "keywords corpus " + std::string(kLicences) + " --negatives --p 0.5 -n 0",
  };
  for (const std::string& command : commands) {
    const bool count_only = command.find("--count") != std::string::npos;
    for (const char* format : {"text", "tsv", "csv", "jsonl"}) {
      if (count_only && std::string(format) != "text") continue;
      const std::string args = command + " --format " + format;
      const TResult one = RunJobs(args, 1);
      EXPECT_EQ(one.status, 3) << args << "\n" << one.err;  // inputs were passed over
      EXPECT_GT(one.out.size(), count_only ? 20u : 100u) << args;
      // A run that has all its hits stops reading: the damaged member is
      // never reached.
      const bool stops = command.find("--max") != std::string::npos;
      if (command.rfind("keywords", 0) != 0) {
        EXPECT_NE(one.err.find("nosuch.txt"), std::string::npos) << args << "\n" << one.err;
        EXPECT_EQ(one.err.find("broken.txt") != std::string::npos, !stops) << args << "\n" << one.err;
        EXPECT_NE(one.err.find("b3.txt"), std::string::npos) << args << "\n" << one.err;
      }
      for (int jobs : {2, 3}) {
        const TResult more = RunJobs(args, jobs);
        EXPECT_EQ(more.status, one.status) << args << " --jobs " << jobs;
        EXPECT_TRUE(more.out == one.out) << args << " --jobs " << jobs;
        EXPECT_EQ(more.err, one.err) << args << " --jobs " << jobs;
      }
    }
  }
  // The lines of one search word with a most: the most reached in this
  // process's texts, inside a worker's batch of lines, and exactly at the
  // end; the lines coming through files or, without a temporary folder,
  // through the workers' pipes.
  {
    const TResult count = RunJobs("concord the " + texts + " --count", 1);
    // "Concordance of ...", then the number of hits.
    const long long total = std::atoll(count.out.substr(count.out.find('\n') + 1).c_str());
    ASSERT_GT(total, 1000) << count.out;
    for (long long most : {1LL, 7LL, total / 3, total / 2 + 1, total - 3, total, total + 1}) {
      const std::string args = "concord the " + texts + " --no-colour --max " + std::to_string(most);
      const TResult one = RunJobs(args, 1);
      const long long shown = std::min(most, total);
      EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), shown + 2) << args;
      EXPECT_NE(one.out.find("\n" + std::to_string(shown) + (shown == 1 ? " hit in " : " hits in ")), std::string::npos)
          << args;
      for (int jobs : {2, 3}) {
        const TResult more = RunJobs(args, jobs);
        EXPECT_EQ(more.status, one.status) << args << " --jobs " << jobs;
        EXPECT_TRUE(more.out == one.out) << args << " --jobs " << jobs;
        EXPECT_EQ(more.err, one.err) << args << " --jobs " << jobs;
      }
      const TRun piped = Sh("cd " + Quoted(dir_.string()) + " && TMPDIR=" + Quoted(P("missing")) + " " + Corvane() +
                            " " + args + " --jobs 3 2>" + Quoted(P("err.txt")));
      EXPECT_EQ(piped.status, one.status) << args;
      EXPECT_TRUE(piped.out == one.out) << args;
      EXPECT_EQ(Read("err.txt"), one.err) << args;
    }
  }
  // Without a temporary folder for the workers' lines, they come through
  // the workers' pipes: the same output.
  const std::string args = "concord the " + texts + " --no-colour";
  const TResult one = RunJobs(args, 1);
  const TRun more = Sh("cd " + Quoted(dir_.string()) + " && TMPDIR=" + Quoted(P("missing")) + " " + Corvane() + " " +
                       args + " --jobs 3 2>" + Quoted(P("err.txt")));
  EXPECT_EQ(more.status, one.status);
  EXPECT_TRUE(more.out == one.out);
  EXPECT_EQ(Read("err.txt"), one.err);
}

// The results files of every command that saves one are the same too.
TEST_F(CorvaneJobs, ResultsFilesAreTheSameWithAnyNumberOfJobs) {
  MakeCorpus();
  const std::string texts = std::string(kLicences) + " corpus";
  for (const std::string& command : {"concord the " + texts, "concord the " + texts + " --sort R1",
                                     "concord 'the/of' " + texts + " --max 100",
                                     "wordlist " + texts, "ngrams " + texts, "collocates the " + texts,
                                     "dispersion the " + texts}) {
    std::string first;
    for (int jobs : {1, 2, 3}) {
      const std::string name = "saved" + std::to_string(jobs) + ".res";
      fs::remove(P(name));
      const TResult r = RunJobs(command + " -o " + name, jobs);
      // Inputs were passed over, except by the run that stops at its most hits.
      EXPECT_EQ(r.status, command.find("--max") == std::string::npos ? 3 : 0) << command << " --jobs " << jobs
                                                                               << "\n" << r.err;
      const std::string saved = Read(name);
      EXPECT_GT(saved.size(), 100u) << command;
      if (jobs == 1)
        first = saved;
      else
        EXPECT_TRUE(saved == first) << command << " --jobs " << jobs;
    }
  }
}

TEST_F(CorvaneJobs, JobsOutOfRangeAreRefusedAndTheHeaderLeavesThemOut) {
  for (const char* bad : {"0", "65", "two", "-1"}) {
    const TRun r = Run(std::string("wordlist ") + kLicences + " --jobs " + bad);
    EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
  }
  const TRun a = Run(std::string("wordlist ") + kLicences + " -n 3 --format tsv --jobs=2", false);
  const TRun b = Run(std::string("wordlist ") + kLicences + " -n 3 --format tsv -j 1", false);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(Lines(a.out).at(0).rfind(std::string("# corvane wordlist ") + kLicences + " -n 3 --format tsv |", 0), 0u)
      << a.out;
}

// SIGINT to the whole process group, as a terminal sends it, with the
// output not on a terminal: the run ends by the signal, the results file
// being written is removed, and no worker is left running.
TEST_F(CorvaneJobs, InterruptedRunsLeaveNoResultsFileAndNoWorker) {
  std::string text;
  for (int i = 0; i < 150000; ++i) text += "alpha beta gamma delta the ";
  for (int i = 0; i < 4; ++i) Write("big" + std::to_string(i) + ".txt", text);
  const std::vector<std::string> corpus = {"big0.txt", "big1.txt", "big2.txt", "big3.txt"};
  // The word list's parent reads the first texts itself, beside one worker;
  // the concordance's parent relays two workers.
  for (const auto& [command, workers] :
       {std::pair{"wordlist . -o out.cvw", 1}, std::pair{"concord 'a*' . -w 200 -o out.cvc", 2}}) {
    const std::string cmd =
        "cd " + Quoted(dir_.string()) + " && exec " + Corvane() + " " + command + " --jobs 2 >/dev/null 2>&1";
    const pid_t pid = StartSh(cmd, true);
    ASSERT_GE(pid, 0);
    // Wait until the temporary file and the workers are there.
    bool ready = false;
    for (int i = 0; i < 1000 && !ready; ++i) {
      std::vector<std::string> others;
      for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string n = e.path().filename().string();
        if (std::find(corpus.begin(), corpus.end(), n) == corpus.end()) others.push_back(n);
      }
      std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
      int kids = 0;
      for (long child; children >> child;) ++kids;
      ready = !others.empty() && kids == workers;
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid, SIGINT);
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(ready) << command;
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGINT) << command << " " << st;
    // The workers follow their parent.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
      gone = ::kill(-pid, 0) != 0;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << command;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (std::find(corpus.begin(), corpus.end(), n) == corpus.end()) left.push_back(n);
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << command;
  }
}

// A worker that dies (here killed) fails the run, which says how, rather
// than giving a result without its texts: while the parent relays it (a
// table of hits), or while the parent reads texts of its own (plain lines,
// a word list).
TEST_F(CorvaneJobs, AWorkerThatDiesFailsTheRun) {
  std::string text;
  for (int i = 0; i < 150000; ++i) text += "alpha beta gamma delta the ";
  for (int i = 0; i < 4; ++i) Write("big" + std::to_string(i) + ".txt", text);
  for (const auto& [command, workers] : {std::pair{"concord 'a*' . -w 200 --format tsv", 2u},
                                         std::pair{"concord 'a*' . -w 200", 1u}, std::pair{"wordlist .", 1u}}) {
    const std::string cmd = "cd " + Quoted(dir_.string()) + " && exec " + Corvane() + " " + command +
                            " --jobs 2 >/dev/null 2>err.txt";
    const pid_t pid = StartSh(cmd);
    ASSERT_GE(pid, 0);
    std::vector<long> kids;
    for (int i = 0; i < 1000 && kids.size() < workers; ++i) {
      kids.clear();
      std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
      for (long child; children >> child;) kids.push_back(child);
      if (kids.size() < workers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(kids.size(), workers) << command;
    ::kill(static_cast<pid_t>(kids.back()), SIGKILL);
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << command << " " << st;
    EXPECT_EQ(Read("err.txt"), "corvane: a worker process reading the texts was ended by signal 9 (Killed)\n")
        << command;
  }
}

// Ctrl-C with the output on a terminal (a pseudo-terminal here): the lines
// relayed so far are printed with the footer that says how many, the status
// is 130 and the results file is gone.
TEST_F(CorvaneJobs, InterruptOnATerminalPrintsWhatWasFound) {
  const TRun r = InterruptConcordOnATerminal(", '--jobs', '2'", true);
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
