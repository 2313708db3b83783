// corvane collocates and corvane dispersion: the spans counted on texts
// built so that the counts are known, the scores against NLTK's bigram
// measures, and Gries' DP against a direct computation, on the licence
// texts.
#include <chrono>
#include <cmath>
#include <map>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

class CorvaneAnalysesTest : public TCorvaneFolder {};

const std::string kLicences = "/usr/share/common-licenses";

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const auto tab = line.find('\t', from);
    out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return out;
    from = tab + 1;
  }
}

std::string Folded(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The lines of a table after its first comment line (the command line).
std::vector<std::string> Table(const std::string& out) {
  auto lines = Lines(out);
  if (!lines.empty() && lines[0].rfind("# corvane ", 0) == 0) lines.erase(lines.begin());
  return lines;
}

// collocate -> observed count, from `corvane collocates ... --tsv`.
std::map<std::string, long long> Observed(const TRun& r) {
  std::map<std::string, long long> out;
  const auto lines = Table(r.out);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto c = Cells(lines[i]);
    if (c.size() >= 2) out[Folded(c[0])] = std::stoll(c[1]);
  }
  return out;
}

bool Near(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b)); }

TEST_F(CorvaneAnalysesTest, SpansCountTheWordsAroundEachNode) {
  Write("one.txt", "a b X c d X e");
  Write("two.txt", "f X g");
  struct {
    const char* files;
    int left, right;
    std::map<std::string, long long> want;
  } cases[] = {
      {"one.txt", 1, 1, {{"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
      {"one.txt", 0, 1, {{"c", 1}, {"e", 1}}},
      {"one.txt", 2, 0, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      // Overlapping spans see the other node and count shared words twice.
      {"one.txt", 3, 3, {{"a", 1}, {"b", 1}, {"c", 2}, {"d", 2}, {"e", 1}, {"x", 2}}},
      // Spans stop at the end of a text.
      {"one.txt two.txt", 2, 2, {{"a", 1}, {"b", 1}, {"c", 2}, {"d", 2}, {"e", 1}, {"f", 1}, {"g", 1}}},
  };
  for (const auto& c : cases) {
    const TRun r = Run("collocates x " + std::string(c.files) + " --tsv -n 0 --left " + std::to_string(c.left) +
                       " --right " + std::to_string(c.right));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Observed(r), c.want) << c.files << " " << c.left << "/" << c.right;
  }
  // A phrase node covers its words; its span starts after the last one.
  const TRun phrase = Run("collocates 'c d' one.txt --tsv -n 0 --left 1 --right 1");
  ASSERT_EQ(phrase.status, 0) << phrase.out;
  EXPECT_EQ(Observed(phrase), (std::map<std::string, long long>{{"x", 2}}));
  EXPECT_NE(Run("collocates x one.txt --left 0 --right 0").status, 0);
  EXPECT_NE(Run("collocates x one.txt --by nonsense").status, 0);
}

TEST_F(CorvaneAnalysesTest, SpansAcrossThePiecesOfALongText) {
  // 3 million units: the text comes in several pieces.
  std::string text;
  const long long rounds = 600000;
  text.reserve(static_cast<std::size_t>(rounds) * 5);
  for (long long i = 0; i < rounds; ++i) text += "x y z w ";
  Write("long.txt", text);
  const TRun r = Run("collocates x long.txt --tsv -n 0 --left 1 --right 2");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Observed(r), (std::map<std::string, long long>{{"w", rounds - 1}, {"y", rounds}, {"z", rounds}}));
  const TRun d = Run("dispersion x long.txt --tsv --parts 4");
  ASSERT_EQ(d.status, 0);
  const auto lines = Table(d.out);
  // Heading, the two summaries, the one text, then the four parts.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(Cells(lines[3])[3], "600000") << lines[3];
  for (std::size_t i = 4; i < 8; ++i) {
    const auto c = Cells(lines[i]);
    EXPECT_EQ(c[2], "600000") << lines[i];
    EXPECT_EQ(c[3], "150000") << lines[i];
  }
  EXPECT_EQ(Cells(lines[2])[6], "0") << "hits spread exactly as the parts";
}

// A plain search word's nodes are taken from the counted words wherever the
// counter and the engine agree on every unit of a piece; everywhere else the
// engine finds them.  Both ways must give the same table, byte for byte,
// whatever stands next to the word: letters the two class differently
// (superscripts, combining marks, marks of other scripts), units that fold
// like the word's own without being one of its case forms (the Kelvin sign,
// the long s, dotted capital I), apostrophes, hyphens, digits, surrogates,
// joiners and markup.
TEST_F(CorvaneAnalysesTest, NodesFromTheCountedWordsAreTheEnginesHits) {
  // Each kind in a text of its own, so that the texts without a unit the
  // two class differently go the counted words' way.
  const char* pieces[] = {
      "the The THE tHe ThE the's the-end 1the the1 \xC2\xB9the the\xC2\xB2 the\xCC\x81 \xCC\x81the ",
      "\xE2\x84\xAA" "ey key KEY Key k\xC4\xB1y \xC5\xBFo so SO \xC4\xB0t it IT naïve NAÏVE naı\xCC\x88ve ",
      "x3d 3d 3D 3d3 \xF0\x9D\x90\x80the the\xF0\x9D\x90\x80 the\xE2\x80\x8D \xE2\x80\x8Cthe <b>the</b> th<i>e ",
      "_the_ the\xC2\xA0key \xD9\xA0the stra\xC3\x9F" "e STRASSE \xE0\xA4\x95\xE0\xA4\xBFthe the\xE3\x80\x82key\n",
  };
  for (std::size_t k = 0; k < std::size(pieces); ++k) {
    std::string odd;
    for (int round = 0; round < 40; ++round) odd += std::string(pieces[k]) + "and so on, then the key of it all. ";
    Write("odd" + std::to_string(k) + ".txt", odd);
  }
  std::string plain;
  for (int round = 0; round < 2000; ++round) plain += "So the key to the door is in the hall; Key West, the end. ";
  Write("plain.txt", plain);
  for (const char* word : {"the", "key", "so", "it", "naïve", "3d", "straße", "the*", "The", "k?y"}) {
    for (const char* where : {"odd0.txt", "odd1.txt", "odd2.txt", "odd3.txt", "plain.txt", "."}) {
      const std::string args = std::string("collocates ") + Quoted(word) + " " + where + " --tsv -n 0 --jobs 1";
      const TRun mine = Run(args);
      const TRun engine = Sh("cd " + Quoted(dir_.string()) + " && CV_ENGINE_NODES=1 " + Corvane() + " " + args + " 2>&1");
      ASSERT_EQ(mine.status, engine.status) << word << " in " << where << "\n" << mine.out;
      EXPECT_EQ(mine.out, engine.out) << word << " in " << where;
    }
  }
  // Real text (HTML) in several scripts, where the handbook is installed.
  const std::string html = "/usr/share/doc/debian-handbook/html/";
  std::string langs;
  for (const char* lang : {"ru-RU", "ar-MA", "zh-CN", "de-DE", "fa-IR"})
    if (fs::exists(html + lang)) langs += " " + Quoted(html + lang);
  if (!langs.empty())
    for (const char* word : {"the", "und", "и", "debian"}) {
      const std::string args = std::string("collocates ") + word + langs + " --tsv -n 0 --jobs 1";
      const TRun mine = Run(args);
      const TRun engine = Sh("cd " + Quoted(dir_.string()) + " && CV_ENGINE_NODES=1 " + Corvane() + " " + args + " 2>&1");
      EXPECT_EQ(mine.status, engine.status) << word;
      EXPECT_TRUE(mine.out == engine.out) << word;
    }
}

TEST_F(CorvaneAnalysesTest, AWordLongerThanAPieceIsNotHeldWhole) {
  // A run of 12 million letters: held back until its end, it was scanned
  // again with every piece added to it and kept whole (24 MB of units, and
  // more for the search); cut where a piece ends, the peak stays that of a
  // short text.
  Write("short.txt", "the aaa the end\n");
  Write("run.txt", "the " + std::string(12'000'000, 'a') + " the end\n");
  // /usr/bin/time runs the program itself: the settings go through env.
  const std::string corvane = "env ASAN_OPTIONS=quarantine_size_mb=8 " + Corvane();
  for (const std::string cmd : {"collocates the", "dispersion the"}) {
    long short_peak = 0, run_peak = 0;
    ASSERT_EQ(ShPeak(corvane + " " + cmd + " " + Quoted(P("short.txt")) + " --jobs 1", short_peak).status, 0);
    ASSERT_EQ(ShPeak(corvane + " " + cmd + " " + Quoted(P("run.txt")) + " --jobs 1", run_peak).status, 0);
    EXPECT_GT(short_peak, 0);
    EXPECT_LT(run_peak, short_peak + 16) << cmd << ": short text " << short_peak << " MB";
  }
}

// With the span one word to the right, each collocate's counts are those of
// the bigram (node, collocate), and the scores those of NLTK's bigram
// measures: PMI, Student's t, Dice, the likelihood ratio and chi-square, all
// in double precision.
TEST_F(CorvaneAnalysesTest, BigramScoresAgreeWithNltk) {
  if (Sh("/usr/bin/python3 -c 'import nltk' 2>/dev/null").status != 0) GTEST_SKIP() << "python3-nltk is missing";
  const std::string script = Env("CV_SOURCE_DIR", ".") + "/tests/tools/fixtures/collocates_nltk.py";
  for (const char* file : {"GPL-3", "Apache-2.0", "MPL-2.0"}) {
    const std::string path = kLicences + "/" + file;
    if (!fs::exists(path)) continue;
    for (const char* node : {"the", "of", "software", "license"}) {
      const TRun theirs = Sh("/usr/bin/python3 " + script + " " + node + " " + path);
      const TRun mine = Sh(Corvane() + " collocates " + node + " " + path + " --left 0 --right 1 --tsv -n 0");
      ASSERT_EQ(theirs.status, 0);
      ASSERT_EQ(mine.status, 0);
      std::map<std::string, std::vector<std::string>> want;
      for (const auto& line : Lines(theirs.out)) {
        auto c = Cells(line);
        want[c[0]] = c;
      }
      const auto lines = Table(mine.out);
      ASSERT_GE(lines.size(), 2u) << file << " " << node;
      ASSERT_EQ(lines.size() - 1, want.size()) << file << " " << node;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto c = Cells(lines[i]);
        ASSERT_EQ(c.size(), 14u);
        const auto it = want.find(Folded(c[0]));
        ASSERT_NE(it, want.end()) << c[0];
        const auto& w = it->second;
        const std::string at = std::string(file) + " " + node + " " + c[0];
        EXPECT_EQ(c[1], w[1]) << at;  // observed
        EXPECT_EQ(c[3], w[2]) << at;  // node frequency
        EXPECT_EQ(c[4], w[3]) << at;  // collocate frequency
        const double n = std::stod(w[4]);
        EXPECT_TRUE(Near(std::stod(c[2]), std::stod(w[2]) * std::stod(w[3]) / n, 1e-12)) << at;
        // G2 sums terms of the size of N ln N that cancel when the
        // observed count is near the expected one: both sides then lose
        // digits (AND after "license" in Apache-2.0: exactly
        // 1.6266013665e-06, NLTK 1.6266014267e-06, ours 1.6266010874e-06).
        const double ll_slack = 1e-12 * n * std::log(n);
        EXPECT_LE(std::fabs(std::stod(c[9]) - std::stod(w[8])),
                  1e-9 * std::max(std::fabs(std::stod(c[9])), std::fabs(std::stod(w[8]))) + ll_slack)
            << at << " ll " << c[9] << " " << w[8];
        EXPECT_TRUE(Near(std::stod(c[5]), std::stod(w[5]), 1e-9)) << at << " pmi " << c[5] << " " << w[5];
        EXPECT_TRUE(Near(std::stod(c[7]), std::stod(w[6]), 1e-9)) << at << " t " << c[7] << " " << w[6];
        EXPECT_TRUE(Near(std::stod(c[10]), std::stod(w[7]), 1e-9)) << at << " dice " << c[10] << " " << w[7];
        EXPECT_TRUE(Near(std::stod(c[13]), std::stod(w[9]), 1e-9)) << at << " chi2 " << c[13] << " " << w[9];
        // logDice from the same counts.
        const double logdice = 14 + std::log2(2 * std::stod(w[1]) / (std::stod(w[2]) + std::stod(w[3])));
        EXPECT_TRUE(Near(std::stod(c[12]), logdice, 1e-12)) << at;
      }
    }
  }
}

TEST_F(CorvaneAnalysesTest, DeviationOfProportionsAgreesWithADirectComputation) {
  const std::string script = Env("CV_SOURCE_DIR", ".") + "/tests/tools/fixtures/dispersion_dp.py";
  std::string files;
  for (const char* f : {"GPL-3", "LGPL-2.1", "Apache-2.0", "MPL-2.0", "Artistic", "BSD", "GFDL-1.3", "CC0-1.0"}) {
    if (fs::exists(kLicences + "/" + f)) files += " " + kLicences + "/" + f;
  }
  ASSERT_FALSE(files.empty());
  for (const char* word : {"license", "the", "software", "warranty", "copyright"}) {
    for (int parts : {1, 7, 100}) {
      const TRun theirs = Sh("/usr/bin/python3 " + script + " " + word + " " + std::to_string(parts) + files);
      const TRun mine = Sh(Corvane() + " dispersion " + word + files + " --tsv --parts " + std::to_string(parts));
      ASSERT_EQ(theirs.status, 0);
      ASSERT_EQ(mine.status, 0);
      const auto want = Lines(theirs.out), got = Table(mine.out);
      ASSERT_EQ(want.size(), 2u);
      ASSERT_GE(got.size(), 3u);
      for (int k = 0; k < 2; ++k) {
        const auto w = Cells(want[k]), g = Cells(got[k + 1]);
        ASSERT_EQ(g.size(), 7u);
        EXPECT_EQ(g[0], w[0]);
        EXPECT_TRUE(Near(std::stod(g[6]), std::stod(w[1]), 1e-12))
            << word << " " << parts << " " << w[0] << ": " << g[6] << " vs " << w[1];
      }
    }
  }
  // Juilland's D and Carroll's D2 over equal parts from counts built to
  // spread evenly, and a word that is absent has no measures.
  Write("even.txt", "x a x a x a x a");
  const auto even = Table(Run("dispersion x even.txt --tsv --parts 4").out);
  ASSERT_GE(even.size(), 3u);
  EXPECT_EQ(Cells(even[2])[4], "1");
  EXPECT_EQ(Cells(even[2])[5], "1");
  EXPECT_EQ(Cells(even[2])[6], "0");
  const auto none = Table(Run("dispersion zzz even.txt --tsv --parts 4").out);
  ASSERT_GE(none.size(), 3u);
  EXPECT_EQ(Cells(none[2])[6], "-");
}

// Every analysis writes the same rows as TSV, CSV (read by Python's csv) and
// JSON Lines (read by its json; numbers as JSON numbers, measures that are
// not numbers as null), and its --help names each of its columns.
TEST_F(CorvaneAnalysesTest, FormatsReadBackAsTheSameRows) {
  Write("a.txt", "the cat sat on the mat, the end. The cat ran \xC3\xA9t\xC3\xA9 \"quoted\", x\n");
  Write("b.txt", "a dog and the cat\n");
  Write("read.py",
        "import csv, json, sys\n"
        "d, name = sys.argv[1], sys.argv[2]\n"
        "t = open(d + '/' + name + '.tsv', encoding='utf-8').read().split('\\n')\n"
        "assert t[0].startswith('# corvane ') and t[-1] == '', t[0]\n"
        "tsv = [l.split('\\t') for l in t[1:-1]]\n"
        "with open(d + '/' + name + '.csv', encoding='utf-8', newline='') as f:\n"
        "    c = list(csv.reader(f))\n"
        // The comment line has no quote: read as a row, its cells are its
        // comma-separated parts.
        "assert ','.join(c[0]) == t[0].replace('--format tsv', '--format csv'), c[0]\n"
        "assert c[1:] == tsv, 'csv'\n"
        "j = [json.loads(l) for l in open(d + '/' + name + '.jsonl', encoding='utf-8')]\n"
        "assert j[0]['columns'] == tsv[0], j[0]\n"
        "assert len(j) == len(tsv) and len(tsv) > 2, len(j)\n"
        "for r, w in zip(j[1:], tsv[1:]):\n"
        "    w = w + [''] * (len(tsv[0]) - len(w))\n"
        "    for k, cell in zip(tsv[0], w):\n"
        "        v = r[k]\n"
        "        if v is None:\n"
        "            assert cell in ('', '-', 'inf', '-inf'), (name, k, cell)\n"
        "        elif isinstance(v, str):\n"
        "            assert v == cell, (name, k, v, cell)\n"
        "        else:\n"
        "            assert float(cell) == v, (name, k, v, cell)\n"
        "print(len(tsv) - 1)\n");
  const TRun saved = Run("wordlist b.txt -n 0 --format tsv -o ref.cvw", false);
  ASSERT_EQ(saved.status, 0);
  // A saved list prints the rows of the run that saved it.
  EXPECT_EQ(Table(Run("wordlist --load ref.cvw -n 0 --format tsv", false).out), Table(saved.out));
  const struct {
    const char* name;
    const char* args;
  } runs[] = {
      {"collocates", "collocates the a.txt b.txt -n 0 --left 2 --right 2"},
      {"dispersion", "dispersion the a.txt b.txt --parts 3"},
      // No hits: every measure is "-" in TSV, null in JSON Lines.
      {"dispersion", "dispersion zzz a.txt b.txt --parts 3"},
      {"wordlist", "wordlist a.txt b.txt -n 0"},
      {"wordlist", "wordlist --load ref.cvw -n 0"},
      {"keywords", "keywords a.txt ref.cvw --min-freq 1 --p 1 --negatives"},
  };
  for (const auto& c : runs) {
    std::string header;
    for (const char* fmt : {"tsv", "csv", "jsonl"}) {
      const TRun r = Run(std::string(c.args) + " --format " + fmt + " > " + c.name + "." + fmt, false);
      ASSERT_EQ(r.status, 0) << c.args << " " << fmt << "\n" << r.out;
    }
    const TRun read = Sh("/usr/bin/python3 " + P("read.py") + " " + Quoted(dir_.string()) + " " + c.name + " 2>&1");
    EXPECT_EQ(read.status, 0) << c.args << "\n" << read.out;
    // --tsv is --format tsv.
    const TRun tsv = Run(std::string(c.args) + " --tsv");
    const TRun formatted = Run(std::string(c.args) + " --format tsv");
    EXPECT_EQ(Table(tsv.out), Table(formatted.out)) << c.args;
    EXPECT_NE(Run(std::string(c.args) + " --tsv --format csv").status, 0) << c.args;
    // Each column is named in --help.
    const std::string help = Run(std::string(c.name) + " --help").out;
    const auto table = Table(formatted.out);
    ASSERT_FALSE(table.empty()) << c.args;
    for (const std::string& column : Cells(table[0]))
      EXPECT_NE(help.find(column), std::string::npos) << c.name << " --help does not name " << column;
  }
}

// The first line of every command's table names its search words and the
// settings that shape the result, and fingerprints the texts it read: the
// fingerprint follows a text's modification time, and comes back with it.
TEST_F(CorvaneAnalysesTest, HeaderRecordsWordsSettingsAndCorpus) {
  Write("a.txt", "the cat sat on the mat, the end\n");
  Write("b.txt", "a dog and the cat\n");
  ASSERT_EQ(Run("wordlist b.txt -o ref.cvw").status, 0);
  const struct {
    const char* args;
    const char* words;  // the words part, or "" for none
    std::vector<std::string> settings;
  } runs[] = {
      {"concord the a.txt b.txt -m '*.txt'", "the", {"left=", "right=", "mask='*.txt'", "max="}},
      {"collocates the a.txt b.txt --left 2", "the",
       {"left=2", "right=5", "min_freq=1", "by=ll", "top=100", "mask='*'", "subfolders=yes", "zip=yes",
        "member_limit_mb=256"}},
      {"dispersion the/cat a.txt b.txt --parts 3", "the cat", {"parts=3", "mask='*'", "member_limit_mb=256"}},
      {"wordlist a.txt b.txt --min-length 2 --no-zip", "",
       {"top=100", "min_length=2", "lemmas=", "stop=", "zip=no"}},
      {"keywords a.txt ref.cvw --min-freq 1 --p 1 --negatives", "",
       {"p=1", "min_freq=1", "negatives=yes", "sort=ll", "ref_format=auto"}},
      {"ngrams a.txt b.txt -n 3 --min-range 2", "", {"size=3", "min_freq=1", "min_range=2", "top=0", "subfolders=yes"}},
      {"clusters 'the;cat' a.txt b.txt -p 1", "the cat", {"size=2", "position=1", "min_range=1", "mask='*'"}},
  };
  auto first_line = [&](const std::string& args) {
    const TRun r = Run(args + " --format tsv", false);
    EXPECT_EQ(r.status, 0) << args;
    return r.out.substr(0, r.out.find('\n'));
  };
  auto fingerprint = [](const std::string& line) {
    const auto at = line.find(" | corpus: fnv1a64:");
    return at == std::string::npos ? std::string() : line.substr(at + 11, 24);
  };
  std::vector<std::string> before;
  for (const auto& c : runs) {
    const std::string line = first_line(c.args);
    const std::string words = *c.words ? std::string(" | words: ") + c.words + " | " : " | settings: ";
    EXPECT_NE(line.find(words), std::string::npos) << c.args << "\n" << line;
    for (const std::string& setting : c.settings)
      EXPECT_NE(line.find(" " + setting), std::string::npos) << c.args << " lacks " << setting << "\n" << line;
    EXPECT_EQ(fingerprint(line).size(), 24u) << c.args << "\n" << line;
    before.push_back(fingerprint(line));
  }
  const auto mtime = fs::last_write_time(P("a.txt"));
  fs::last_write_time(P("a.txt"), mtime - std::chrono::hours(1));
  for (std::size_t i = 0; i < std::size(runs); ++i)
    EXPECT_NE(fingerprint(first_line(runs[i].args)), before[i]) << runs[i].args;
  fs::last_write_time(P("a.txt"), mtime);
  for (std::size_t i = 0; i < std::size(runs); ++i)
    EXPECT_EQ(fingerprint(first_line(runs[i].args)), before[i]) << runs[i].args;
}

// A reference given as a TSV frequency list is read as one: the same
// keywords as from the texts it was made from, its counts taken as written.
TEST_F(CorvaneAnalysesTest, KeywordsReadATsvFrequencyList) {
  std::string study, ref;
  for (int i = 0; i < 50; ++i) study += "a whale swam in the sea and a whale sang\n";
  for (int i = 0; i < 80; ++i) ref += "the cat sat in the house and the dog sang\n";
  Write("study.txt", study);
  Write("ref.txt", ref);
  ASSERT_EQ(Run("wordlist ref.txt -n 0 --format tsv > ref.tsv", false).status, 0);
  const std::string opts = " --negatives --p 1 --min-freq 1 -n 0 --format tsv";
  const TRun from_text = Run("keywords study.txt ref.txt" + opts, false);
  const TRun from_tsv = Run("keywords study.txt ref.tsv" + opts, false);
  ASSERT_EQ(from_text.status, 0) << from_text.out;
  ASSERT_EQ(from_tsv.status, 0) << from_tsv.out;
  EXPECT_EQ(Table(from_tsv.out), Table(from_text.out));

  // ref_freq (third cell) of a word, from a keywords table.
  auto ref_freq = [](const TRun& r, const std::string& word) -> std::string {
    for (const auto& line : Table(r.out)) {
      const auto c = Cells(line);
      if (c.size() > 2 && c[0] == word) return c[2];
    }
    return "?";
  };
  // Hand-made lists: no header, CR LF, an escaped cell, two or three cells;
  // another name with --ref-format tsv; a .tsv read as text on request.
  Write("hand.tsv", "sea\t7\r\nwhale\t3\t2\r\nx\\ty\t1\r\n");
  Write("hand.list", "sea\t7\n");
  const struct {
    const char* args;
    const char* word;
    const char* want;
  } cases[] = {
      {"keywords study.txt hand.tsv", "sea", "7"},
      {"keywords study.txt hand.tsv", "whale", "3"},
      {"keywords study.txt hand.list --ref-format tsv", "sea", "7"},
      {"keywords study.txt hand.tsv --ref-format text", "sea", "1"},
      {"keywords study.txt hand.tsv --ref-format text", "whale", "1"},
  };
  for (const auto& c : cases) {
    const TRun r = Run(c.args + opts, false);
    ASSERT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(ref_freq(r, c.word), c.want) << c.args << "\n" << r.out;
  }
  // A line that is not a frequency-list line is refused with its number.
  Write("bad.tsv", "# corvane wordlist\nword\tfreq\ttexts\nsea\t7\t1\nsea\tseven\n");
  const TRun bad = Run("keywords study.txt bad.tsv" + opts);
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_NE(bad.out.find("bad.tsv, line 4"), std::string::npos) << bad.out;
  EXPECT_EQ(Run("keywords study.txt ref.tsv --ref-format csv").status, 2);
  EXPECT_NE(Run("keywords --help").out.find("--ref-format"), std::string::npos);
}

// The dispersion plot: a bar per text and a tick where each hit is, at the
// places the --help gives (bars from x = 220 to 790, row i from y = 10 + 24 i,
// its bar from 4 below that for 16 pixels; a 2-pixel tick at x = 220 +
// floor((w + 0.5) / n * 568) for word w of n).
TEST_F(CorvaneAnalysesTest, DispersionPlotHasATickWhereEachHitIs) {
  if (Sh("/usr/bin/python3 -c 'import PIL' 2>/dev/null").status != 0) GTEST_SKIP() << "python3-pil is missing";
  Write("t1.txt", "x a a a a a a a a a\n");  // the hit is word 0 of 10
  Write("t2.txt", "a a a a a a a a a x\n");  // word 9 of 10
  Write("t3.txt", "a a a a\n");              // none
  const TRun r = Run("dispersion x t1.txt t2.txt t3.txt --png plot.png --svg plot.svg");
  ASSERT_EQ(r.status, 0) << r.out;
  const int early = 220 + 28, late = 220 + 539;  // floor(0.05 * 568), floor(0.95 * 568)
  const struct {
    int x, y;
    const char* want;
  } points[] = {
      {early, 22, "tick"}, {early + 1, 22, "tick"}, {late, 22, "bar"},  {early + 3, 22, "bar"},
      {late, 46, "tick"},  {late + 1, 46, "tick"},  {early, 46, "bar"}, {early, 70, "bar"},
      {late, 70, "bar"},   {500, 70, "bar"},        {early + 5, 15, "bar"}, {early, 15, "tick"}, {early, 29, "tick"},
      {early, 12, "background"}, {early, 32, "background"}, {215, 22, "background"}, {795, 46, "background"},
      {500, 90, "background"},
  };
  std::string script = "from PIL import Image\nim = Image.open('" + P("plot.png") + "').convert('RGB')\nprint(im.size)\n";
  for (const auto& p : points) script += "print(im.getpixel((" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")))\n";
  Write("pixels.py", script);
  const TRun px = Sh("/usr/bin/python3 " + P("pixels.py"));
  ASSERT_EQ(px.status, 0) << px.out;
  const auto lines = Lines(px.out);
  ASSERT_EQ(lines.size(), 1 + std::size(points)) << px.out;
  EXPECT_EQ(lines[0], "(800, 92)");  // two margins and three rows
  const std::map<std::string, std::string> colour = {
      {"tick", "(0, 0, 0)"}, {"bar", "(224, 224, 224)"}, {"background", "(255, 255, 255)"}};
  for (std::size_t i = 0; i < std::size(points); ++i)
    EXPECT_EQ(lines[i + 1], colour.at(points[i].want)) << points[i].x << "," << points[i].y << " " << points[i].want;
  const std::string svg = Read("plot.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // A picture target that is one of the texts is refused before reading.
  EXPECT_NE(Run("dispersion x t1.txt t2.txt --png t2.txt").status, 0);
  EXPECT_EQ(Read("t2.txt"), "a a a a a a a a a x\n");
}

}  // namespace
