// corvane ngrams and corvane clusters: word n-grams of the texts.
#include <algorithm>
#include <charconv>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "text/studies/ngram_counter.h"
#include "text/studies/word_frequency.h"
#include "tools/commands.h"
#include "tools/jobs.h"
#include "tools/jobs_data.h"
#include "tools/libraries.h"
#include "tools/list_printing.h"
#include "tools/output_file.h"
#include "tools/results_lists.h"
#include "tools/results_merge.h"
#include "tools/table_output.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Printed by --help for corvane ngrams.
constexpr char kNgramsHelp[] =
    "usage: corvane ngrams [PATHS...] [options]\n"
    "       corvane ngrams --load FILE [options]\n"
    "\n"
    "Counts the word n-grams (runs of N words in a row within one text) of\n"
    "the text files under PATHS (default: the current folder).  Words are\n"
    "cut as corvane wordlist cuts them (runs of letters and digits) and\n"
    "n-grams that differ only in case are one.  Printed by frequency, then\n"
    "by n-gram.\n"
    "\n"
    "  -n, --size N         words in an n-gram, 2 to 5 (default 2)\n"
    "  -o, --save FILE      save the counts of every n-gram as a results file\n"
    "                       (--min-freq, --min-range and --top leave it whole)\n"
    "      --load FILE      print a saved n-gram list again, with --min-freq,\n"
    "                       --min-range, --top and --format\n"
    "      --min-freq N     leave out n-grams met fewer times (default 1)\n"
    "      --min-range N    leave out n-grams met in fewer texts (default 1)\n"
    "      --top N          print the N most frequent (default 0: all)\n"
    "      --format F       text (default), tsv, csv or jsonl\n"
    "  -m, --mask MASKS     file-name masks (default *)\n"
    "      --no-subfolders  do not walk into subfolders\n"
    "      --no-zip         read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "  -j, --jobs N         processes that count the texts, each its share of them\n"
    "                       (default: one per core); the list is the same for any N\n"    "\n"
    "Columns: ngram (its words separated by one space, as first met), freq\n"
    "(times met), texts (number of texts it was met in).\n";

// Printed by --help for corvane clusters, which takes the rest of its options from the ngrams
// help.
constexpr char kClustersHelp[] =
    "usage: corvane clusters WORDS [PATHS...] [options]\n"
    "       corvane clusters --load FILE [options]\n"
    "\n"
    "The word n-grams that hold one of WORDS: as corvane ngrams, keeping only\n"
    "the n-grams with a search word at the place given.  WORDS are separated\n"
    "by ';'; '*' stands for any run of letters and '?' for one; case does not\n"
    "count.\n"
    "\n"
    "  -p, --position P     any (default), or the place 1..N of the search word\n"
    "  and the options of corvane ngrams (-n, -o, --load, --min-freq,\n"
    "  --min-range, --top, --format and the choice of files).\n"
    "\n"
    "Columns: ngram, freq, texts, as for corvane ngrams.\n";

// One option set for both commands. WithSourceOptions adds the options that choose the files, and
// --position is refused later unless the command is clusters.
const std::vector<TOptionSpec> kOptions =
    WithSourceOptions({{"--size", "-n", true},        {"--min-freq", nullptr, true}, {"--min-range", nullptr, true},
                       {"--top", nullptr, true},      {"--format", nullptr, true},   {"--position", "-p", true},
                       {"--save", "-o", true},        {"--load", nullptr, true},     {"--help", "-h", false}});

// A search word, folded, with its wildcards.
bool Matches(std::u16string_view pat, std::u16string_view word) {
  // Iterative wildcard match with one back-track point for '*'.
  std::size_t p = 0, w = 0, star = std::u16string_view::npos, mark = 0;
  // Units are compared exactly, so the pattern must be folded before the call, as Run folds it.
  // '?' takes any one unit. For example, "th*s" against "this": "th" matches, '*' is marked at w
  // 2, 's' fails against 'i', the match backs up to w 3, and 's' matches, so the result is true.
  while (w < word.size()) {
    if (p < pat.size() && (pat[p] == u'?' || pat[p] == word[w])) {
      ++p;
      ++w;
    } else if (p < pat.size() && pat[p] == u'*') {
      star = p++;
      mark = w;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      w = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == u'*') ++p;
  // Any '*' left at the end of the pattern matches an empty remainder.
  return p == pat.size();
}

struct TNgramSettings {
  // From --size, 2 to 5.
  std::size_t n = 2;
  std::vector<string> search;  // folded; empty: every n-gram
  std::size_t position = 0;    // 1..n, or 0 for any
};

// 24 characters hold any long long, which needs at most 19 digits and a sign.
std::string Number(long long v) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  return std::string(digits, r.ptr);
}

// The settings of a list that change its counts, for the header.
TSettingList NgramSettings(const TNgramListData& list) {
  // The position is added only when the list has search words, with 0 shown as "any".
  TSettingList settings{{"size", std::to_string(list.n)}};
  if (!list.search.empty()) settings.push_back({"position", list.position ? std::to_string(list.position) : "any"});
  return settings;
}

// Shared by both commands. With clusters, the first positional argument is the list of words and
// the remaining ones are paths.
int Run(const std::string& command, const TArgList& argv, bool clusters) {
  const TArgs args(argv, kOptions);
  if (args.Has("--help")) {
    std::fputs(clusters ? kClustersHelp : kNgramsHelp, stdout);
    return 0;
  }
  TNgramSettings s;
  s.n = static_cast<std::size_t>(args.Number("--size", 2, 2, 5));
  // From 1 up to the largest Int64.
  const Int64 min_freq = args.Number("--min-freq", 1, 1, 0x7FFFFFFFFFFFFFFF);
  const long long min_range = args.Number("--min-range", 1, 1, 2147483647);
  const long long top = args.Number("--top", 0, 0, 2147483647);
  const TTableFormat format = TableFormatFromArgs(args);
  std::vector<std::string> paths = args.Positional();
  // Prints a saved list and counts nothing. The header puts "loaded" first, then the list's own
  // size and position, then the filters.
  if (args.Has("--load")) {
    const std::string file = args.Value("--load");
    // A loaded list takes no paths, and with clusters no words either.
    if (!paths.empty()) throw UsageError("--load prints a saved list: it takes no words or paths");
    const TNgramListData list = LoadNgramList(file);
    TRunHeader header{command, argv, {}, NgramSettings(list), {}};
    for (const string& w : list.search) header.words.push_back(U8(w));
    header.settings.insert(header.settings.begin(), {"loaded", file});
    header.settings.insert(header.settings.end(), {{"min_freq", Number(min_freq)}, {"min_range", Number(min_range)},
                                                   {"top", Number(top)}});
    PrintNgramList(list, min_freq, static_cast<Integer>(min_range), top, format, header);
    return kExitOk;
  }
  // Split on ';', trim spaces, fold each unit and drop empty words. For example, " the ; A*;"
  // gives "the" and "a*" in folded form. Because from runs up to words.size(), the empty piece
  // after a trailing ';' is read and then dropped.
  if (clusters) {
    if (paths.empty()) throw UsageError("clusters needs the words to find (see corvane clusters --help)");
    const string words = U16(paths.front());
    paths.erase(paths.begin());
    std::size_t from = 0;
    while (from <= words.size()) {
      std::size_t to = words.find(u';', from);
      if (to == string::npos) to = words.size();
      string w = words.substr(from, to - from);
      while (!w.empty() && w.front() == u' ') w.erase(w.begin());
      while (!w.empty() && w.back() == u' ') w.pop_back();
      for (char16_t& c : w) c = FoldedUnit(c);
      if (!w.empty()) s.search.push_back(std::move(w));
      from = to + 1;
    }
    if (s.search.empty()) throw UsageError("clusters needs at least one word to find");
    const std::string pos = args.Value("--position", "any");
    // Checked against the chosen size, so -n 3 -p 4 is refused.
    if (pos != "any") s.position = static_cast<std::size_t>(args.Number("--position", 0, 1, static_cast<long long>(s.n)));
  } else if (args.Has("--position")) {
    // Plain ngrams has no search word for a place to refer to.
    throw UsageError("--position belongs to corvane clusters");
  }
  // With no paths given, the current folder is read.
  if (paths.empty()) paths.push_back(".");

  const TSourceOptions source_options = SourceOptionsFromArgs(args);
  TTextSource source(source_options);
  TCairn cairn;
  // Chosen before the save target is opened, because the target needs the input ids.
  source.Choose(paths);
  // The target is checked before anything is counted.
  std::unique_ptr<TOutputFile> save;
  if (args.Has("--save")) save = std::make_unique<TOutputFile>(args.Value("--save"), source.InputIds());
  const Int64 total = source.TotalBytes();
  Int64 done = 0;
  TNgramCounter counter(s.n);
  // Set only for clusters. A word passes if it matches any pattern, and s.position goes to the
  // counter with the filter.
  if (!s.search.empty()) {
    counter.Keep(
        [&](std::u16string_view w) {
          for (const string& p : s.search)
            if (Matches(p, w)) return true;
          return false;
        },
        s.position);
  }
  TProgressBar bar(&cairn);
  source.on_bytes = [&](Int64 b) { done += b; };
  // Counts the texts [first, end) into counter, calling NextText after each one. The callback
  // passes on what follows the first fresh units and returns fresh plus what the counter took, as
  // the units used.
  const auto count = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const TPieceShape shape;
      source.Read(i, shape, [&](std::u16string_view piece, Int64, std::size_t fresh, bool last) {
        const std::size_t units = piece.size() - fresh;
        std::size_t taken = counter.AddText(piece.data() + fresh, units, last);
        // One word longer than a whole piece is cut there, as the word list
        // cuts it: held back, it would come again with every block after it.
        if (taken == 0 && units >= shape.piece_units) taken = counter.AddText(piece.data() + fresh, units, true);
        // Updated with the bytes read so far, the total and the tokens counted so far.
        bar.Update(done, total, counter.Tokens());
        return fresh + taken;
      });
      counter.NextText();
    }
  };

  TRunHeader header{command, argv, {}, {{"size", std::to_string(s.n)}}, CorpusFingerprint(source.Items())};
  for (const string& w : s.search) header.words.push_back(U8(w));
  if (clusters) header.settings.push_back({"position", s.position ? std::to_string(s.position) : "any"});
  const TSettingList chosen = SourceSettings(source_options);
  header.settings.insert(header.settings.end(), {{"min_freq", Number(min_freq)}, {"min_range", Number(min_range)},
                                                 {"top", Number(top)}});
  header.settings.insert(header.settings.end(), chosen.begin(), chosen.end());

  // A single range means this process counts every text itself.
  const std::vector<TItemRange> ranges = SplitItems(source.Items(), JobsFromArgs(args));
  if (ranges.size() > 1) {
    // This process counts the texts of the first range while a worker counts
    // each other range and sends all its n-grams, with the spellings of its
    // words; added in text order after this process's own, they are the
    // counts of all the texts, each n-gram spelled as first met.
    const Integer skipped_before = source.Skipped();
    TWorkers workers(std::vector<TItemRange>(ranges.begin() + 1, ranges.end()),
                     [&](const TItemRange& r, TWorkerChannel& out) {
                       count(r.first, r.end);
                       SendNgramCounts(out, counter, s.n);
                       return source.Skipped() - skipped_before;
                     });
    Int64 own_bytes = 0, own_words = 0;
    {
      // Alive only while this process counts its own range, so the bar also reflects the workers
      // meanwhile. After that, own_bytes and own_words are the offset for the workers' later
      // progress.
      const TOthersOnBar on_bar(bar, workers, own_bytes, own_words);
      count(ranges[0].first, ranges[0].end);
    }
    std::vector<std::uint32_t> ids;
    TWorkers::THandlers relay;
    // Each frame of a worker's counts is added to counter. A damaged frame stops the run, and a
    // negative total is bounded as 0.
    relay.data = [&](std::string_view f) {
      if (!TakeNgramCounts(f, counter, s.n, ids, static_cast<std::uint64_t>(std::max<Int64>(total, 0))))
        throw TToolError("a worker process sent a damaged n-gram list");
      return true;
    };
    // ids is cleared when a worker finishes, so the next worker starts from none.
    relay.done = [&] { ids.clear(); };
    relay.progress = [&](Int64 bytes, Int64 words) { bar.Update(own_bytes + bytes, total, own_words + words); };
    workers.Relay(relay);
    // Texts the workers skipped count toward the final exit status.
    source.AddSkipped(workers.Skipped());
  } else {
    count(0, source.Items().size());
  }
  bar.Finish();

  // The saved list is built from Sorted(1, 1, 0), which holds every n-gram whatever --min-freq,
  // --min-range and --top say.
  if (save) {
    TNgramListData list;
    list.n = static_cast<Integer>(s.n);
    list.position = static_cast<Integer>(s.position);
    list.search = s.search;
    for (const TTextItem& item : source.Items()) list.counts.files.push_back(item.name);
    list.counts.tokens = counter.Tokens();
    const std::vector<TNgramRow> all = counter.Sorted(1, 1, 0);
    list.counts.entries.reserve(all.size());
    for (const TNgramRow& e : all) {
      TWordCount c{{}, e.freq, e.texts};
      // Writes the n-gram's spelling into c.word.
      counter.Spelling(e, c.word);
      list.counts.entries.push_back(std::move(c));
    }
    SaveNgramList(*save, list);
  }

  // The printed table applies the filters and --top.
  TTableWriter out(stdout, format, {{"ngram", false}, {"freq", true}, {"texts", true}}, header);
  std::string spelling;
  // Reused for every row. The views in row point into them and hold only until out.Row returns.
  char freq[24], texts[24];
  counter.EachSorted(min_freq, min_range, static_cast<std::size_t>(top), [&](const TNgramRow& e) {
    counter.SpellingUtf8(e, spelling);
    const std::string_view row[] = {spelling,
                                    std::string_view(freq, std::to_chars(freq, freq + sizeof freq, e.freq).ptr),
                                    std::string_view(texts, std::to_chars(texts, texts + sizeof texts, e.texts).ptr)};
    out.Row(row, 3);
  });
  out.Finish();
  // Any skipped text makes the exit status kExitSkipped, even though the list is printed.
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace

// Walks the saved entries in their stored order, leaving out rows below min_freq or min_range.
// With top above 0, it stops once top rows are printed; 0 prints all of them.
void PrintNgramList(const TNgramListData& list, Int64 min_freq, Integer min_range, long long top,
                    TTableFormat format, const TRunHeader& header) {
  TTableWriter out(stdout, format, {{"ngram", false}, {"freq", true}, {"texts", true}}, header);
  std::vector<std::string> row(3);
  long long printed = 0;
  for (const TWordCount& e : list.counts.entries) {
    // Rows that are left out do not count toward top.
    if (top > 0 && printed == top) break;
    if (e.freq < min_freq || e.texts < min_range) continue;
    row[0] = U8(e.word);
    row[1] = Number(e.freq);
    row[2] = Number(e.texts);
    out.Row(row);
    ++printed;
  }
  out.Finish();
}

// Runs the shared code without the clusters word list.
int NgramsCommand(const TArgList& args) { return Run("ngrams", args, false); }
// Runs the shared code with the first positional argument taken as the words to find.
int ClustersCommand(const TArgList& args) { return Run("clusters", args, true); }

}  // namespace cv::tool
