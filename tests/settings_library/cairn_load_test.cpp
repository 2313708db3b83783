// The shared settings under load, run through the cairn_load program: no
// read returns half of a write, killed processes harm nobody, and a fresh
// region follows once every holder is gone.  Short here; CV_LOAD_SECONDS=60
// gives the long run.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

struct TRun {
  int status = -1;
  std::string out;
};

TRun Load(const std::string& args) {
  const char* dir = std::getenv("CV_BUILD_DIR");
  const std::string cmd = std::string(dir != nullptr ? dir : ".") + "/bin/cairn_load run " + args + " 2>&1";
  TRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) r.out += buf;
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Seconds(const char* short_run) {
  const char* env = std::getenv("CV_LOAD_SECONDS");
  return env != nullptr && *env != '\0' ? env : short_run;
}

TEST(CairnLoad, TwoProcessesSettingAndReadingATextNeverSeeHalfAWrite) {
  // Each process sets and reads, or one sets while the other reads.
  for (const char* args : {"--only text", "--only text --split", "--only word --split", "--only record"}) {
    SCOPED_TRACE(args);
    const TRun r = Load("--procs 2 --seconds " + Seconds("0.8") + " " + args + " --report");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("torn 0 (0.00%)"), std::string::npos) << r.out;
  }
}

TEST(CairnLoad, EightProcessesWithOneKilledEveryFewMomentsReadOnlyWholeValues) {
  const TRun r = Load("--procs 8 --seconds " + Seconds("3") + " --kill-every 300 --report");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(", 0 crashed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fresh region after all were gone: yes"), std::string::npos) << r.out;
}

}  // namespace
