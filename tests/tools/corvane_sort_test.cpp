// corvane concord --sort: the order against GNU sort and a Python sort over
// keys taken from the unsorted TSV output; the same output whether the hits
// were sorted in memory or spilled to many runs and merged; bounded memory
// and no temporary file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

std::string Fixture(const std::string& name) { return Env("CV_SOURCE_DIR", ".") + "/tests/tools/fixtures/" + name; }

// Running text of `words` words drawn (by a fixed generator) from a small
// vocabulary: mixed case, letters beyond ASCII, digits, words that differ
// only in case or accent, and the search words "node" and "Node".  No word
// is longer than 8 characters nor any gap than 3, so a 40-character context
// always holds three whole words.
std::string Corpus(std::uint32_t seed, std::size_t words) {
  static const char* const kWords[] = {"apple", "Banana", "cherry", "date", "Éclair", "eclair", "zeta", "alpha",
                                       "Alpha", "beta", "ß", "straße", "x1", "9lives", "ωmega", "Ωmega", "yes",
                                       "no", "Zed", "zed", "über", "Uber", "node", "Node", "ＡＢ", "naïve"};
  static const char* const kGaps[] = {" ", " ", " ", ", ", ". ", " - ", "\n", "; "};
  std::uint64_t x = seed * 2654435761u + 1;
  auto next = [&](std::size_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((x >> 33) % n);
  };
  std::string s;
  s.reserve(words * 8);
  for (std::size_t i = 0; i < words; ++i) {
    s += kWords[next(std::size(kWords))];
    s += kGaps[next(std::size(kGaps))];
  }
  return s;
}

// The rows of TSV output, its comment line and column names dropped.
std::vector<std::string> Rows(const std::string& tsv) {
  std::vector<std::string> lines = Lines(tsv);
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines[0].rfind("# corvane concord", 0), 0u) << lines[0];
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

// The GNU sort options for the keys, each a field in front of the row.
std::string GnuKeys(const std::string& keys) {
  std::string out;
  int field = 1;
  for (std::size_t from = 0;; ++field) {
    const std::size_t comma = keys.find(',', from);
    const std::string k = keys.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    out += " -k" + std::to_string(field) + "," + std::to_string(field) + (k == "position" ? "n" : "");
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out + " | cut -f" + std::to_string(field + 1) + "-";
}

class CorvaneSort : public TCorvaneFolder {
 protected:
  void SetUp() override {
    TCorvaneFolder::SetUp();
    fs::create_directories(dir_ / "tmp");
  }
  // The temporary folder given to the runs, and what is left in it.
  std::string Tmp() const { return "TMPDIR=" + Quoted(P("tmp")) + " "; }
  std::size_t LeftInTmp() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "tmp")) ++n;
    return n;
  }
};

TEST_F(CorvaneSort, CodeOrderAgreesWithGnuSortAndPython) {
  Write("a.txt", Corpus(1, 6000));
  Write("b.txt", Corpus(2, 4000));
  const struct {
    const char* search;
    const char* keys;
  } cases[] = {
      {"node", "R1,N"},          {"node", "L3,L2,L1"},   {"'*a*'", "N,R2"},      {"'*e*'", "L1,N,R3"},
      {"node", "file,position"}, {"'z*'", "R3,file"},    {"'*a*'", "position"},  {"node", "N,L2,R2"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.search) + " --sort " + c.keys;
    const std::string base = "concord " + std::string(c.search) + " a.txt b.txt --format tsv";
    ASSERT_EQ(Sh("cd " + Quoted(dir_.string()) + " && " + Corvane() + " " + base + " > unsorted.tsv").status, 0)
        << what;
    const TRun sorted = Run(base + " --sort " + c.keys + " --sort-order units", false);
    ASSERT_EQ(sorted.status, 0) << what;
    const std::vector<std::string> rows = Rows(sorted.out);
    EXPECT_GT(rows.size(), 200u) << what;

    const std::string keyed = "/usr/bin/python3 " + Fixture("concord_sort_keys.py") + " " + c.keys;
    const TRun gnu = Sh(keyed + " keys < " + Quoted(P("unsorted.tsv")) + " | LC_ALL=C sort -s -t \"$(printf '\\t')\"" +
                        GnuKeys(c.keys));
    const TRun python = Sh(keyed + " sorted < " + Quoted(P("unsorted.tsv")));
    ASSERT_EQ(gnu.status, 0) << what;
    ASSERT_EQ(python.status, 0) << what;
    EXPECT_EQ(rows, Lines(gnu.out)) << what;
    EXPECT_EQ(rows, Lines(python.out)) << what;
  }
}

TEST_F(CorvaneSort, LocaleOrderIgnoresCaseAndWeighsAccentsLater) {
  // One hit of "x" before each word; R1 orders them.
  Write("t.txt", "x Banana. x apple. x cherry. x Apple. x éclair. x eclair. x zed. x 10. x 9. x Eclair.\n");
  const struct {
    const char* order;
    std::vector<std::string> r1;
  } cases[] = {
      // Case is no distinction: equal words keep the order found.
      {"locale", {"10", "9", "apple", "Apple", "Banana", "cherry", "eclair", "Eclair", "éclair", "zed"}},
      {"units", {"10", "9", "Apple", "Banana", "Eclair", "apple", "cherry", "eclair", "zed", "éclair"}},
  };
  for (const auto& c : cases) {
    const TRun r = Run(std::string("concord x t.txt --format tsv --sort R1 --sort-order ") + c.order, false);
    ASSERT_EQ(r.status, 0) << c.order;
    std::vector<std::string> r1;
    for (const std::string& row : Rows(r.out)) {
      const std::string right = row.substr(row.rfind('\t') + 1);
      r1.push_back(right.substr(1, right.find('.') - 1));
    }
    EXPECT_EQ(r1, c.r1) << c.order;
  }
}

TEST_F(CorvaneSort, LocaleOrderAgreesWithIcuKeysOnTrickyWords) {
  // Words whose order GNU sort in en_US.UTF-8 does not share (glibc's
  // collation is not ICU's, and sort -f folds ASCII only): case beyond ASCII,
  // letters spelled out, ligatures, compatibility forms, width, kana, digits
  // of other scripts.  The oracle: collation keys made with ICU for Python
  // and the word sort's levels on top, sorted by LC_ALL=C sort.
  static const char* const kTricky[] = {
      "apple", "Apple", "APPLE", "éclair", "Éclair", "eclair", "ECLAIR", "straße", "STRASSE", "strasse", "Straße",
      "ß", "ss", "ẞ", "æther", "aether", "Æther", "encyclopædia", "encyclopaedia", "œuvre", "oeuvre", "Œuvre",
      "þorn", "thorn", "Þorn", "ﬁle", "file", "FILE", "ﬂy", "fly", "ª", "a", "º", "o", "µ", "μ", "Μ", "ı", "i",
      "I", "İ", "ＡＢ", "AB", "ab", "ａｂ", "ｱ", "ア", "あ", "ぁ", "ァ", "1", "١", "۱", "１", "10", "9", "09",
      "x1", "x10", "x9", "ωmega", "Ωmega", "über", "Uber", "Über", "naïve", "naive", "NAÏVE", "résumé", "resumé",
      "café", "Café", "Łódź", "lodz", "ñ", "Ñ", "n", "å", "Å", "aa", "ꜳ", "Ø", "ø", "ǆungla", "džungla", "Ǆ",
      "ǅ", "ё", "е", "Ё", "ά", "α", "Ά", "ễ", "e", "中文", "한국어", "한", "ℌ", "H", "ℎ", "ﬀ", "ff", "Ⅸ", "ⅸ",
      "ǈ", "lj", "ŉ", "ĳ", "ij", "Ĳ", "ſ", "s", "ﬆ", "st", "²", "ŀl", "l", "ð", "Ð", "đ", "ŋ", "ə", "Ə", "ʒ"};
  // Each word once after "x" and once before it, in a fixed shuffled order,
  // with other tricky words around, three times over.
  std::string text;
  std::uint64_t g = 12345;
  auto next = [&](std::size_t n) {
    g = g * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((g >> 33) % n);
  };
  const std::size_t n = std::size(kTricky);
  for (int round = 0; round < 3; ++round)
    for (std::size_t i = 0; i < n; ++i) {
      text += std::string(kTricky[next(n)]) + " " + kTricky[next(n)] + " x " + kTricky[i] + ". ";
      text += std::string(kTricky[i]) + " x " + kTricky[next(n)] + ", " + kTricky[next(n)] + "\n";
    }
  Write("t.txt", text);
  const std::string locale = "LC_ALL=en_US.UTF-8 ";
  ASSERT_EQ(Sh("cd " + Quoted(dir_.string()) + " && " + locale + Corvane() + " concord x t.txt --format tsv > u.tsv")
                .status,
            0);
  for (const char* keys : {"R1", "L1,R1", "R1,L2,N", "L2,R2,file"}) {
    const std::string keyed = "/usr/bin/python3 " + Fixture("concord_sort_keys.py") + " " + keys +
                              " keys --texts 1024 < u.tsv | /usr/bin/python3 " + Fixture("concord_locale_keys.py") +
                              " " + keys + " keys";
    const std::string gnu = GnuKeys(keys);  // "... | cut -fK-": the keyed line; once more for the row
    const std::size_t nkeys = static_cast<std::size_t>(std::count(keys, keys + std::strlen(keys), ',')) + 1;
    const TRun icu = Sh("cd " + Quoted(dir_.string()) + " && " + keyed + " | LC_ALL=C sort -s -t \"$(printf '\\t')\"" +
                        gnu + " | cut -f" + std::to_string(nkeys + 1) + "-");
    ASSERT_EQ(icu.status, 0) << keys;
    ASSERT_EQ(Lines(icu.out).size(), 6 * n) << keys;
    // In memory, and spilled to runs of a few hundred hits merged in passes.
    for (const char* memory : {"", " --sort-memory 64K"}) {
      const TRun sorted = Sh("cd " + Quoted(dir_.string()) + " && " + Tmp() + locale + Corvane() +
                             " concord x t.txt --format tsv --sort-order locale --sort " + keys + memory);
      ASSERT_EQ(sorted.status, 0) << keys << memory;
      EXPECT_TRUE(Rows(sorted.out) == Lines(icu.out)) << keys << memory;
      EXPECT_EQ(LeftInTmp(), 0u);
    }
  }
}

TEST_F(CorvaneSort, SpilledRunsMergeToTheSameOutput) {
  // Some 4,000 hits of 250 bytes each: 64 KB of sort memory makes runs of
  // a few hundred hits and merges them two at a time, in several passes.
  Write("a.txt", Corpus(3, 20000));
  Write("b.txt", Corpus(4, 8000));
  for (const char* keys : {"L3,N,R3", "R1", "file,position", "N,L2", "position,R2"}) {
    for (const char* format : {"text --no-colour", "tsv"}) {
      const std::string base = std::string("concord '*e*' a.txt b.txt --sort ") + keys + " --format " + format;
      const TRun in_memory = Sh("cd " + Quoted(dir_.string()) + " && " + Tmp() + Corvane() + " " + base + " 2>&1");
      const TRun spilled =
          Sh("cd " + Quoted(dir_.string()) + " && " + Tmp() + Corvane() + " " + base + " --sort-memory 64K 2>&1");
      ASSERT_EQ(in_memory.status, 0) << base << "\n" << in_memory.out.substr(0, 300);
      ASSERT_EQ(spilled.status, 0) << base << "\n" << spilled.out.substr(0, 300);
      std::vector<std::string> a = Lines(in_memory.out), b = Lines(spilled.out);
      ASSERT_GT(a.size(), 3000u) << base;
      // The TSV comment line records the arguments, which differ.
      if (std::string(format) == "tsv") a.erase(a.begin()), b.erase(b.begin());
      EXPECT_TRUE(a == b) << base;
      EXPECT_EQ(LeftInTmp(), 0u) << base;
    }
  }
}

TEST_F(CorvaneSort, TemporaryFilesNeverOutliveTheRun) {
  Write("a.txt", Corpus(5, 600000));
  // Ended by a signal while runs are being written and merged: the
  // temporary files have no names, so nothing is left.
  for (const char* sig : {"INT", "TERM"}) {
    const TRun r = Sh("cd " + Quoted(dir_.string()) + " && " + Tmp() + "timeout -s " + sig + " 1 " + Corvane() +
                      " concord '*a*' a.txt --sort R1,N --sort-memory 64K > /dev/null 2>&1; echo $?");
    EXPECT_EQ(LeftInTmp(), 0u) << sig << " " << r.out;
  }
  // A temporary folder that cannot be used stops the run with the reason.
  Write("small.txt", Corpus(6, 20000));
  const TRun none = Sh("cd " + Quoted(dir_.string()) + " && TMPDIR=" + Quoted(P("missing")) + " " + Corvane() +
                       " concord node small.txt --sort R1 --sort-memory 64K 2>&1 >/dev/null");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("cannot sort the concordance"), std::string::npos) << none.out;
  // Bad settings are refused with the usage status.
  for (const char* bad : {"--sort X1", "--sort R1,R1", "--sort L1,L2,L3,N", "--sort R1 --sort-order bytes",
                          "--sort R1 --sort-memory 1K", "--sort R1 --sort-memory 3G", "--sort R1 --sort-memory lots",
                          "--sort ''"}) {
    EXPECT_EQ(Run(std::string("concord node small.txt ") + bad, false).status, 2) << bad;
  }
}

TEST_F(CorvaneSort, ManyHitsSortInBoundedMemory) {
  // Some 250,000 hits of about 250 bytes, by three keys with 16 MB of sort
  // memory: 60 MB of hits go through the temporary file in four runs, and
  // the peak stays within the sort memory (and the merge's buffers) of the
  // unsorted run's.  (bench/run_sort_check.sh sorts 2 million hits of a
  // 100 MB corpus with 64 MB under ulimit -v, on a Release build.)
  {
    std::string text;
    for (std::uint32_t part = 0; part < 8; ++part) text += Corpus(100 + part, 48000);
    Write("big.txt", text);
  }
  // /usr/bin/time runs the program itself: the settings go through env.
  const std::string env = "env TMPDIR=" + Quoted(P("tmp")) + " ASAN_OPTIONS=quarantine_size_mb=8 ";
  const std::string big = " concord '*e*' " + Quoted(P("big.txt")) + " --format tsv";
  long plain_peak = 0, sorted_peak = 0;
  ASSERT_EQ(ShPeak(env + Corvane() + big, plain_peak).status, 0);
  ASSERT_EQ(Sh(env + Corvane() + big + " > " + Quoted(P("unsorted.tsv"))).status, 0);
  const std::string sorted_cmd = env + Corvane() + big + " --sort R1,L1,N --sort-order units --sort-memory 16";
  ASSERT_EQ(ShPeak("sh -c " + Quoted(sorted_cmd + " > " + Quoted(P("sorted.tsv"))), sorted_peak).status, 0);
  EXPECT_GT(plain_peak, 0);
  EXPECT_LT(sorted_peak, plain_peak + 16 + 32) << "unsorted " << plain_peak << " MB";
  const TRun python = Sh("/usr/bin/python3 " + Fixture("concord_sort_keys.py") + " R1,L1,N sorted < " +
                         Quoted(P("unsorted.tsv")));
  ASSERT_EQ(python.status, 0);
  const std::vector<std::string> rows = Rows(Read("sorted.tsv"));
  EXPECT_GT(rows.size(), 200000u);
  EXPECT_TRUE(rows == Lines(python.out));
  EXPECT_EQ(LeftInTmp(), 0u);
}

}  // namespace
