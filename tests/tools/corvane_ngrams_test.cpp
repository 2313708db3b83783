// corvane ngrams and clusters against an independent Python count over the
// same words, and the output formats read back by Python's csv and json.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

class CorvaneNgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corvane_ngrams_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ::setenv("CV_SETTINGS_REGION", ("corvane_ngrams_test_" + std::to_string(::getpid())).c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(P(name), std::ios::binary) << bytes;
  }
  fs::path dir_;
};

std::string Fixture(const std::string& name) { return Env("CV_SOURCE_DIR", ".") + "/tests/tools/fixtures/" + name; }

// The first files of one language of the handbook (empty when missing).
std::vector<std::string> HandbookFiles(const char* lang, std::size_t count) {
  std::vector<std::string> out;
  const fs::path d = fs::path("/usr/share/doc/debian-handbook/html") / lang;
  if (!fs::exists(d)) return out;
  for (const auto& e : fs::directory_iterator(d))
    if (e.is_regular_file() && e.path().extension() == ".html") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  if (out.size() > count) out.resize(count);
  return out;
}

// The rows of TSV output (its comment line and column names dropped), sorted.
std::vector<std::string> Rows(const std::string& tsv) {
  std::vector<std::string> lines = Lines(tsv);
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() >= 2) {
    EXPECT_EQ(lines[0].rfind("# corvane ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "ngram\tfreq\ttexts");
    lines.erase(lines.begin(), lines.begin() + 2);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> Sorted(const std::string& s) {
  std::vector<std::string> lines = Lines(s);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& files) {
  std::string args;
  for (const auto& f : files) args += " " + Quoted(f);
  return args;
}

TEST_F(CorvaneNgramsTest, CountsEqualAnIndependentCount) {
  struct TCase {
    const char* lang;
    const char* n;
    const char* search;    // clusters only
    const char* position;  // "0" for any
  } cases[] = {
      {"en-US", "2", nullptr, nullptr}, {"ru-RU", "3", nullptr, nullptr}, {"ja-JP", "4", nullptr, nullptr},
      {"el-GR", "5", nullptr, nullptr}, {"en-US", "3", "the;de*", "0"},   {"en-US", "3", "THE", "2"},
      {"ru-RU", "4", "и;?а", "4"},
  };
  for (const TCase& c : cases) {
    const auto files = HandbookFiles(c.lang, 3);
    if (files.empty()) GTEST_SKIP() << "debian-handbook is not installed";
    const std::string paths = Joined(files);
    std::string mine_cmd, theirs_cmd;
    if (c.search) {
      const std::string pos = std::string(c.position) == "0" ? "any" : c.position;
      mine_cmd = Corvane() + " clusters " + Quoted(c.search) + paths + " --format tsv -n " + c.n + " -p " + pos;
      theirs_cmd = "/usr/bin/python3 " + Fixture("count_ngrams.py") + " " + c.n + " --search " + Quoted(c.search) +
                   " --position " + c.position + paths;
    } else {
      mine_cmd = Corvane() + " ngrams" + paths + " --format tsv -n " + c.n;
      theirs_cmd = "/usr/bin/python3 " + Fixture("count_ngrams.py") + " " + c.n + paths;
    }
    const std::string what = std::string(c.lang) + " n=" + c.n + (c.search ? std::string(" ") + c.search : "");
    const TRun mine = Sh(mine_cmd);
    const TRun theirs = Sh(theirs_cmd);
    ASSERT_EQ(mine.status, 0) << what;
    ASSERT_EQ(theirs.status, 0) << what;
    const auto a = Rows(mine.out), b = Sorted(theirs.out);
    EXPECT_GT(a.size(), 100u) << what;
    EXPECT_EQ(a, b) << what;
  }
}

TEST_F(CorvaneNgramsTest, OrderAndFilters) {
  // Two texts; an n-gram never runs from one text into the next, and rows
  // of one frequency come in the order of their folded text.
  Write("one.txt", "A b c. b c, b c; a B\n");
  Write("two.txt", "a b\nx y\n");
  const struct TCase {
    const char* args;
    std::vector<std::string> rows;  // in the order printed
  } cases[] = {
      {"-n 2", {"A b\t3\t2", "b c\t3\t1", "c b\t2\t1", "b x\t1\t1", "c a\t1\t1", "x y\t1\t1"}},
      {"-n 2 --min-freq 2", {"A b\t3\t2", "b c\t3\t1", "c b\t2\t1"}},
      {"-n 2 --min-range 2", {"A b\t3\t2"}},
      {"-n 2 --min-freq 2 --top 1", {"A b\t3\t2"}},
      {"-n 5", {"A b c b c\t1\t1", "b c b c a\t1\t1", "b c b c b\t1\t1", "c b c a B\t1\t1", "c b c b c\t1\t1"}},
  };
  for (const TCase& c : cases) {
    const TRun r = Sh(Corvane() + " ngrams " + P("one.txt") + " " + P("two.txt") + " --format tsv " + c.args);
    ASSERT_EQ(r.status, 0) << c.args;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << c.args;
    lines.erase(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines, c.rows) << c.args;
  }
  // Bad settings are refused with the usage status.
  for (const char* bad : {"-n 1", "-n 6", "--min-freq 0", "--format xml", "--position 1"}) {
    EXPECT_EQ(Sh(Corvane() + " ngrams " + P("one.txt") + " " + bad + " 2>/dev/null").status, 2) << bad;
  }
  for (const char* bad : {"-n 3 -p 4", "-p 0", "-p x"}) {
    EXPECT_EQ(Sh(Corvane() + " clusters b " + P("one.txt") + " " + bad + " 2>/dev/null").status, 2) << bad;
  }
  EXPECT_EQ(Sh(Corvane() + " clusters ';' " + P("one.txt") + " 2>/dev/null").status, 2);
}

TEST_F(CorvaneNgramsTest, FormatsReadBackAsTheSameRows) {
  const auto files = HandbookFiles("el-GR", 2);
  if (files.empty()) GTEST_SKIP() << "debian-handbook is not installed";
  // Arguments a reader could trip on: quotes, commas, a control character
  // and bytes that are not UTF-8 (a mask that still takes every file).
  const std::string odd = std::string("*,\"x\"\x01\xff\xfe;*");
  const std::string common = Joined(files) + " -n 3 --min-freq 2 --mask " + Quoted(odd);
  for (const char* fmt : {"tsv", "csv", "jsonl", "text"}) {
    ASSERT_EQ(Sh(Corvane() + " ngrams" + common + " --format " + fmt + " > " + P(std::string("out.") + fmt)).status, 0)
        << fmt;
  }
  // The reader: TSV by hand, CSV by the csv module (the comment line is its
  // first row), JSON Lines by the json module (the header record first,
  // giving the arguments as typed), all printed as TSV rows.
  Write("read.py",
        "import csv, json, sys\n"
        "d, odd = sys.argv[1], sys.argv[2].encode('utf-8', 'surrogateescape').decode('utf-8', 'replace')\n"
        "t = open(d + '/out.tsv', encoding='utf-8').read().split('\\n')\n"
        "assert t[0].startswith('# corvane ngrams') and t[-1] == '', t[0]\n"
        "tsv = [l.split('\\t') for l in t[1:-1]]\n"
        "with open(d + '/out.csv', encoding='utf-8', newline='') as f:\n"
        "    c = list(csv.reader(f))\n"
        "assert c[0][0].startswith('# corvane ngrams'), c[0]\n"
        "assert c[1:] == tsv, 'csv'\n"
        "j = [json.loads(l) for l in open(d + '/out.jsonl', encoding='utf-8')]\n"
        "assert j[0]['columns'] == tsv[0], j[0]\n"
        "assert odd in j[0]['args'], j[0]['args']\n"
        "assert j[0]['command'].startswith('corvane ngrams ')\n"
        "rows = [[r['ngram'], str(r['freq']), str(r['texts'])] for r in j[1:]]\n"
        "assert all(isinstance(r['freq'], int) for r in j[1:])\n"
        "assert rows == tsv[1:], 'jsonl'\n"
        "x = open(d + '/out.text', encoding='utf-8').read().split('\\n')\n"
        "assert len(x) == len(t) and x[1].split() == ['NGRAM', 'FREQ', 'TEXTS'], x[:2]\n"
        "assert [l.rsplit(None, 2) for l in x[2:-1]] == [[r[0], r[1], r[2]] for r in tsv[1:]], 'text'\n"
        "print(len(tsv) - 1)\n");
  const TRun r = Sh("/usr/bin/python3 " + P("read.py") + " " + Quoted(dir_.string()) + " " + Quoted(odd) + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_GT(std::atoi(r.out.c_str()), 50) << r.out;
}

// The text format holds its rows to the end for the widths; past 16 MB of
// them they wait in a temporary file.  A table of some 30 MB: the same rows
// as TSV, in the same order, every line as wide as the heading (one ngram
// column padded, numbers right-aligned), the peak well below the rows held
// in memory, and nothing left in TMPDIR.
TEST_F(CorvaneNgramsTest, ALargeTextTableIsHeldInATemporaryFile) {
  std::string text;
  std::uint32_t x = 12345;
  for (int i = 0; i < 1'200'000; ++i) {
    x = x * 1103515245u + 12345u;
    text += "w" + std::to_string((x >> 8) % 60000) + (i % 17 == 16 ? "\n" : " ");
  }
  Write("many.txt", text);
  fs::create_directories(P("tmp"));
  const std::string env = "env TMPDIR=" + Quoted(P("tmp")) + " ASAN_OPTIONS=quarantine_size_mb=8 ";
  const std::string cmd = env + Corvane() + " ngrams -n 2 --jobs 1 " + Quoted(P("many.txt"));
  const TRun tsv = Sh(cmd + " --format tsv");
  ASSERT_EQ(tsv.status, 0);
  ASSERT_EQ(Sh(cmd + " > " + Quoted(P("out.text"))).status, 0);
  std::ifstream in(P("out.text"), std::ios::binary);
  const std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> t = Lines(tsv.out), x_lines = Lines(shown);
  ASSERT_EQ(x_lines.size(), t.size());
  ASSERT_GT(t.size(), 900'000u);
  const std::size_t width = x_lines[1].size();
  for (std::size_t i = 2; i < t.size(); ++i) {
    ASSERT_EQ(x_lines[i].size(), width) << i << ": " << x_lines[i];
    // "w1 w2   freq  texts": the n-gram, its padding, the two numbers.
    const std::string& l = x_lines[i];
    const std::size_t texts_at = l.rfind(' ') + 1;
    const std::size_t freq_end = l.find_last_not_of(' ', texts_at - 1) + 1;
    const std::size_t freq_at = l.rfind(' ', freq_end - 1) + 1;
    const std::string row = l.substr(0, l.find_last_not_of(' ', freq_at - 1) + 1) + "\t" +
                            l.substr(freq_at, freq_end - freq_at) + "\t" + l.substr(texts_at);
    ASSERT_EQ(row, t[i]) << i;
  }
  long peak = 0;
  ASSERT_EQ(ShPeak(cmd, peak).status, 0);
  long tsv_peak = 0;
  ASSERT_EQ(ShPeak(cmd + " --format tsv", tsv_peak).status, 0);
  // Held in memory, the rows took 120 MB more than the TSV run (Release);
  // now the 16 MB held before they go to the file, and the buffers.
  EXPECT_LT(peak, tsv_peak + 64) << "the text table's rows held in memory (tsv: " << tsv_peak << " MB)";
  EXPECT_TRUE(fs::is_empty(P("tmp")));
}

// A word longer than a whole piece is cut where the piece ends, as the word
// list cuts it, instead of being held back and offered again with every
// block after it (which took time with the square of its length and memory
// with all of it).
TEST_F(CorvaneNgramsTest, AWordLongerThanAPieceIsCut) {
  Write("long.txt", "x " + std::string(24u << 20, 'a') + " b c\n");
  long peak = 0;
  const TRun r = ShPeak(Corvane() + " ngrams -n 2 --format tsv " + Quoted(P("long.txt")), peak);
  EXPECT_EQ(r.status, 0);
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 450);  // about 300 MB under ASan; 690 MB when the word is held back
  const TRun rows = Sh(Corvane() + " ngrams -n 2 --format tsv " + Quoted(P("long.txt")));
  ASSERT_EQ(rows.status, 0);
  EXPECT_NE(rows.out.find("b c\t1\t1"), std::string::npos) << rows.out.substr(0, 300);
}

}  // namespace
