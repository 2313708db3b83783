// corvane merge: the results files of four shards of a corpus, made with GNU
// parallel as the README shows, merged into what one run over the whole
// corpus saves, for every kind of results file; the refusals (mixed kinds,
// other settings, a file or text twice, damaged files); the sorted
// concordance against a Python sort of the unsorted one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

// The rows of TSV output, its comment line and column names dropped.
std::vector<std::string> Rows(const std::string& tsv) {
  std::vector<std::string> lines = Lines(tsv);
  EXPECT_GE(lines.size(), 2u) << tsv;
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines[0].rfind("# corvane ", 0), 0u) << lines[0];
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

// {} stands for the input in `run`, for the results file in `load`.
std::string With(std::string s, const std::string& what) {
  for (std::size_t at = 0; (at = s.find("{}", at)) != std::string::npos; at += what.size()) s.replace(at, 2, what);
  return s;
}

class CorvaneMerge : public TCorvaneFolder {
 protected:
  // The licence texts, dealt out by name over corpus/s1 .. corpus/s4: a
  // walk of corpus reads s1's texts, then s2's, and so on.
  void LicenceShards() {
    const TRun r = Sh("cd " + Quoted(dir_.string()) +
                      " && mkdir -p corpus/s1 corpus/s2 corpus/s3 corpus/s4 parts && i=0 && "
                      "for f in $(ls /usr/share/common-licenses | LC_ALL=C sort); do "
                      "cp -L /usr/share/common-licenses/$f corpus/s$((i % 4 + 1))/; i=$((i + 1)); done && "
                      "ls corpus/s4 | wc -l");
    ASSERT_EQ(r.status, 0);
    ASSERT_GE(std::stoi(r.out), 2) << "too few licence texts for four shards";
  }
};

struct TKindCase {
  const char* name;
  const char* run;    // the command over {} (a folder)
  const char* load;   // printing the results file {} as TSV
  const char* merge;  // merge's own options
  const char* print;  // merge's options to print what `load` prints
};

// One run over the corpus against the merge of one run per shard.
TEST_F(CorvaneMerge, ShardsMadeWithParallelMergeIntoTheWholeRunForEveryKind) {
  LicenceShards();
  const TKindCase cases[] = {
      {"wordlist", "wordlist {}", "wordlist --load {} --format tsv --top 0", "", "--top 0"},
      {"ngrams", "ngrams -n 3 {}", "ngrams --load {} --format tsv", "", ""},
      {"clusters", "clusters 'licen?e;software' -n 3 --position 2 {}", "clusters --load {} --format tsv --min-freq 2",
       "", "--min-freq 2"},
      {"concordance", "concord 'licen?e/copyright' {} --words", "concord --load {} --format tsv", "", ""},
      {"sorted concordance", "concord 'licen?e/copyright' {} --words --sort R1,L1,N --sort-order units",
       "concord --load {} --format tsv", "--sort R1,L1,N --sort-order units", "--sort R1,L1,N --sort-order units"},
      {"collocates", "collocates 'the' {} --left 3 --right 2", "collocates --load {} --format tsv --top 0", "",
       "--top 0"},
      {"collocates by mi", "collocates 'software' {}", "collocates --load {} --format tsv --top 0 --by mi --min-freq 2",
       "", "--top 0 --by mi --min-freq 2"},
      {"dispersion", "dispersion 'licen?e' {} --parts 7", "dispersion --load {} --format tsv", "", ""},
  };
  for (const TKindCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(With(c.run, "corpus") + " -o whole.cvr --format tsv >/dev/null").status, 0);
    // The fan-out of the README, on this machine (":" is the local one).
    const std::string shard_run = Corvane() + " " + With(c.run, "corpus/{}") + " -o parts/{}.cvr >/dev/null";
    const TRun fan = Sh("cd " + Quoted(dir_.string()) + " && parallel --will-cite -S : " + Quoted(shard_run) +
                        " ::: s1 s2 s3 s4 </dev/null 2>&1");
    ASSERT_EQ(fan.status, 0) << fan.out;
    const std::string parts = "parts/s1.cvr parts/s2.cvr parts/s3.cvr parts/s4.cvr";
    const TRun merged = Run("merge " + parts + " -o merged.cvr " + c.merge);
    ASSERT_EQ(merged.status, 0) << merged.out;
    EXPECT_EQ(merged.out, "");

    const TRun whole = Run(With(c.load, "whole.cvr"), false);
    ASSERT_EQ(whole.status, 0);
    const std::vector<std::string> want = Rows(whole.out);
    ASSERT_GT(want.size(), 3u) << whole.out;
    const TRun got = Run(With(c.load, "merged.cvr"), false);
    ASSERT_EQ(got.status, 0);
    EXPECT_EQ(Rows(got.out), want);
    // Printed by merge itself, the same rows.
    const TRun printed = Run("merge " + parts + " --format tsv " + c.print, false);
    ASSERT_EQ(printed.status, 0);
    EXPECT_EQ(Rows(printed.out), want);
    // A shard alone is not the whole.
    EXPECT_NE(Rows(Run(With(c.load, "parts/s2.cvr"), false).out), want);
  }
}

// What a run prints and what --load prints of the file it saved are the
// same rows, with the same filters.
TEST_F(CorvaneMerge, NewKindsLoadAsTheRunPrinted) {
  LicenceShards();
  const char* const runs[][2] = {
      {"ngrams -n 2 corpus --min-freq 3 --min-range 2 --top 50", "ngrams --min-freq 3 --min-range 2 --top 50"},
      {"clusters 'gnu' corpus -n 4", "clusters"},
      {"collocates 'licen?e' corpus --by t --top 30 --min-freq 2", "collocates --by t --top 30 --min-freq 2"},
      {"dispersion 'free' corpus --parts 3", "dispersion"},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r[0]);
    const TRun live = Run(std::string(r[0]) + " -o saved.cvr --format tsv", false);
    ASSERT_EQ(live.status, 0);
    const TRun loaded = Run(std::string(r[1]) + " --load saved.cvr --format tsv", false);
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(Rows(loaded.out), Rows(live.out));
    EXPECT_GT(Rows(live.out).size(), 1u);
  }
}

struct TRefusal {
  const char* name;
  const char* make;   // shell commands run in the folder first ("C" is corvane)
  const char* merge;  // merge's arguments
  int status;
  const char* says;
};

// Every refusal exits with its status, says why, and writes no file.
TEST_F(CorvaneMerge, RefusesMixedKindsOtherSettingsRepeatsAndDamage) {
  Write("a.txt", "the cat sat on the mat and the dog sat on the cat\n");
  Write("b.txt", "a cat and a dog and the bird sang on the tree\n");
  // Patches a field of a results file and puts the checksum right again,
  // so that the body's own checks are reached.
  const std::string patch =
      "python3 -c 'import sys, zlib, struct; p = sys.argv[1]; b = bytearray(open(p, \"rb\").read()); "
      "at = int(sys.argv[2]); b[at:at + 8] = struct.pack(\"<q\", int(sys.argv[3])); "
      "b[-4:] = struct.pack(\"<I\", zlib.crc32(bytes(b[57:-4]))); open(p, \"wb\").write(b)' ";
  // In `make`, the collocate file's node count is at 105: 57 header + 4
  // version + the search "cat" (4 + 6) + left and right (8) + one name
  // "b.txt" (4 + 4 + 10) + the running words (8).  A dispersion file's last
  // hit is the 8 bytes before the checksum.
  const TRefusal cases[] = {
      {"mixed kinds", "C wordlist a.txt -o w.cvr && C concord cat b.txt -o c.cvr", "w.cvr c.cvr", 2,
       "a word list results file, c.cvr a concordance one: merge combines files of one kind"},
      {"n-grams and clusters are one kind, but the search differs",
       "C ngrams a.txt -o n.cvr && C clusters cat b.txt -o k.cvr", "n.cvr k.cvr", 2, "different search words"},
      {"different n", "C ngrams a.txt -n 2 -o n2.cvr && C ngrams b.txt -n 3 -o n3.cvr", "n2.cvr n3.cvr", 2,
       "different n-gram sizes (2 and 3)"},
      {"different cluster place", "C clusters cat a.txt -p 1 -o k1.cvr && C clusters cat b.txt -p 2 -o k2.cvr",
       "k1.cvr k2.cvr", 2, "different places of the search word"},
      {"different concordance search", "C concord cat a.txt -o c1.cvr && C concord dog b.txt -o c2.cvr",
       "c1.cvr c2.cvr", 2, "different search words (cat and dog)"},
      {"different collocate search", "C collocates cat a.txt -o l1.cvr && C collocates dog b.txt -o l2.cvr",
       "l1.cvr l2.cvr", 2, "different search words (cat and dog)"},
      {"different span", "C collocates cat a.txt -o l1.cvr && C collocates cat b.txt --left 4 -o l2.cvr",
       "l1.cvr l2.cvr", 2, "different spans"},
      {"different parts", "C dispersion cat a.txt -o d1.cvr && C dispersion cat b.txt --parts 3 -o d2.cvr",
       "d1.cvr d2.cvr", 2, "different numbers of parts"},
      {"one file twice", "C wordlist a.txt -o w.cvr && ln -s w.cvr w2.cvr", "w.cvr w2.cvr", 2,
       "Can't merge with same file"},
      {"one text in two files", "C wordlist a.txt -o w1.cvr && C wordlist a.txt b.txt -o w2.cvr", "w1.cvr w2.cvr", 2,
       "the text a.txt is in w1.cvr and in w2.cvr: its counts would be added twice"},
      {"a concordance option for a word list", "C wordlist a.txt -o w1.cvr && C wordlist b.txt -o w2.cvr",
       "w1.cvr w2.cvr --sort R1", 2, "--sort belongs to the merging of concordances"},
      {"printing options with -o", "C wordlist a.txt -o w1.cvr && C wordlist b.txt -o w2.cvr",
       "w1.cvr w2.cvr --top 5 -o out.cvr", 2, "--top shapes what is printed"},
      {"no files", "true", "", 2, "merge needs the results files"},
      {"a text file", "C wordlist a.txt -o w1.cvr", "w1.cvr a.txt", 1, "a.txt: not a corvane"},
      {"a missing file", "C wordlist a.txt -o w1.cvr", "w1.cvr gone.cvr", 1, "cannot read gone.cvr"},
      {"a damaged byte", "C wordlist b.txt -o w2.cvr && C wordlist a.txt -o w1.cvr && printf X | dd of=w1.cvr bs=1 seek=80 conv=notrunc 2>/dev/null",
       "w2.cvr w1.cvr", 1, "w1.cvr: damaged results file (checksum mismatch)"},
      {"a cut file", "C concord cat b.txt -o c2.cvr && C concord cat a.txt -o c1.cvr && truncate -s -9 c1.cvr",
       "c2.cvr c1.cvr", 1, "c1.cvr: damaged results file"},
      {"more nodes than words (checksum put right)",
       "C collocates cat a.txt -o l1.cvr && C collocates cat b.txt -o l2.cvr && P l2.cvr 105 999",
       "l1.cvr l2.cvr", 1, "l2.cvr: damaged results file (a node count of"},
      {"a hit after the end of its text (checksum put right)",
       "C dispersion cat a.txt -o d1.cvr && P d1.cvr $(( $(stat -c %s d1.cvr) - 12 )) 1000", "d1.cvr", 1,
       "d1.cvr: damaged results file (a hit out of place)"},
  };
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    std::string make = c.make;
    for (std::size_t at; (at = make.find("C ")) != std::string::npos && (at == 0 || make[at - 1] == ' ');)
      make.replace(at, 2, Corvane() + " ");
    for (std::size_t at; (at = make.find("P ")) != std::string::npos && (at == 0 || make[at - 1] == ' ');)
      make.replace(at, 2, patch);
    const TRun setup = Sh("cd " + Quoted(dir_.string()) + " && (" + make + ") >/dev/null 2>&1");
    ASSERT_EQ(setup.status, 0) << make;
    const TRun r = Run(std::string("merge ") + c.merge);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(P("out.cvr")));
  }
}

// Shards each sorted by R1 then N merge into the order of one sorted run,
// which is the stable order of a Python sort of the unsorted hits.
TEST_F(CorvaneMerge, SortedConcordancesMergeInTheOrderOfOneSortedRun) {
  static const char* const kWords[] = {"apple", "Banana", "cherry", "zeta", "Alpha", "node", "Node", "über",
                                       "x1",    "9lives", "ωmega",  "Ωmega", "yes", "Zed",  "zed",  "beta"};
  std::uint64_t x = 7;
  auto next = [&](std::size_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((x >> 33) % n);
  };
  for (int s = 1; s <= 3; ++s)
    for (int t = 0; t < 3; ++t) {
      std::string text;
      for (int w = 0; w < 400; ++w) text += std::string(kWords[next(std::size(kWords))]) + (next(5) ? " " : ". ");
      fs::create_directories(P("corpus/s" + std::to_string(s)));
      Write("corpus/s" + std::to_string(s) + "/t" + std::to_string(t) + ".txt", text);
    }
  for (const char* order : {"units", "locale"}) {
    SCOPED_TRACE(order);
    const std::string sort = std::string(" --sort R1,N --sort-order ") + order;
    for (int s = 1; s <= 3; ++s)
      ASSERT_EQ(Run("concord node corpus/s" + std::to_string(s) + " --words" + sort + " -o s" + std::to_string(s) +
                    ".cvr >/dev/null")
                    .status,
                0);
    const TRun one = Run("concord node corpus --words --format tsv" + sort, false);
    ASSERT_EQ(one.status, 0);
    const TRun merged = Run("merge s1.cvr s2.cvr s3.cvr --format tsv" + sort, false);
    ASSERT_EQ(merged.status, 0);
    const std::vector<std::string> want = Rows(one.out);
    ASSERT_GT(want.size(), 100u);
    EXPECT_EQ(Rows(merged.out), want);
    // Unsorted, the shards' hits follow each other.
    const TRun plain = Run("concord node corpus --words --format tsv", false);
    for (int s = 1; s <= 3; ++s)
      ASSERT_EQ(Run("concord node corpus/s" + std::to_string(s) + " --words -o u" + std::to_string(s) + ".cvr >/dev/null")
                    .status,
                0);
    EXPECT_EQ(Rows(Run("merge u1.cvr u2.cvr u3.cvr --format tsv", false).out), Rows(plain.out));
    if (std::string(order) == "units") {
      // The oracle: Python's stable sort of the unsorted rows by the first
      // word of the right context, then the node, by code point.
      Write("plain.tsv", plain.out);
      const TRun oracle = Sh(
          "cd " + Quoted(dir_.string()) +
          " && python3 -c 'import re, sys\n"
          "rows = open(\"plain.tsv\", encoding=\"utf-8\").read().split(\"\\n\")[2:]\n"
          "rows = [r for r in rows if r]\n"
          "def key(r):\n"
          "    c = r.split(\"\\t\")\n"
          "    m = re.findall(r\"[^\\W_]+\", c[6])\n"
          "    return (m[0] if m else \"\", c[5])\n"
          "sys.stdout.write(\"\\n\".join(sorted(rows, key=key)) + \"\\n\")'");
      ASSERT_EQ(oracle.status, 0);
      std::vector<std::string> oracle_rows = Lines(oracle.out);
      EXPECT_EQ(Rows(merged.out), oracle_rows);
    }
  }
}

}  // namespace
