// corvane collocates: the words that occur near the search words, with
// their association scores.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/nls.h"
#include "stats/maths_routines.h"
#include "text/studies/word_frequency.h"
#include "tools/analysis_output.h"
#include "tools/commands.h"
#include "tools/jobs.h"
#include "tools/jobs_data.h"
#include "tools/concord_matcher.h"
#include "tools/libraries.h"
#include "tools/list_printing.h"
#include "tools/output_file.h"
#include "tools/results_lists.h"
#include "tools/node_scan.h"
#include "tools/results_merge.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

constexpr char kHelp[] =
    "usage: corvane collocates WORDS [PATHS...] [options]\n"
    "       corvane collocates --load FILE [options]\n"
    "\n"
    "The words found within a span around the hits of WORDS (the node) in the\n"
    "text files under PATHS (default: the current folder).  Words are counted\n"
    "as corvane wordlist counts them.\n"
    "\n"
    "  -o, --save FILE    save the counts (every word's, unfiltered) as a results file\n"
    "      --load FILE    print saved collocates again, with --min-freq, --by, --top\n"
    "                     and --format\n"
    "      --left N       words to the left of the node (default 5)\n"
    "      --right N      words to the right of the node (default 5)\n"
    "      --min-freq N   leave out collocates seen fewer times in the span (default 1)\n"
    "      --by MEASURE   order: ll (default), mi, mi3, t, z, dice, logratio,\n"
    "                     logdice, chi2 or obs\n"
    "  -n, --top N        print the N first collocates (default 100; 0: all)\n"
    "      --format F     text (default), tsv, csv or jsonl\n"
    "      --tsv          the same as --format tsv\n"
    "  -m, --mask MASKS   file-name masks (default *)\n"
    "      --no-subfolders  do not walk into subfolders\n"
    "      --no-zip       read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "  -j, --jobs N       processes that read the texts, each its share of them\n"
    "                     (default: one per core); the list is the same for any N\n"    "\n"
    "Columns, one row per collocate, in this order:\n"
    "  collocate  the word, as first met\n"
    "  obs        times it occurs in the spans (J)\n"
    "  exp        times it would by chance: node_freq x coll_freq x span / tokens\n"
    "  node_freq  hits of WORDS (F1); coll_freq  occurrences of the collocate (F2)\n"
    "  mi         log2(J N / (F1 F2)), N the running words\n"
    "  mi3        log2(J^3 N / (F1 F2))\n"
    "  t          (J - F1 F2 / N) / sqrt(J)\n"
    "  z          (J - E) / sqrt(E (1 - p)), p = F2 / (N - F1), E = p F1 span\n"
    "  ll         log-likelihood G2 of the table (J, F2 - J, span F1 - J,\n"
    "             N - F1 - F2 + J)\n"
    "  dice       2 J / (F1 + F2)\n"
    "  logratio   log2((J / F1) / ((F2 - J) / (N - F1)))\n"
    "  logdice    14 + log2(dice)\n"
    "  chi2       Pearson's chi-square of the same table as ll, without\n"
    "             continuity correction\n"
    "With --left 0 --right 1 the table is that of the bigram (node, collocate).\n"
    "The text format rounds the scores; tsv, csv and jsonl give them in full.\n"
    "A score that cannot be computed is shown as \"-\" (null in jsonl).\n";

// Indexes TCollocate::score. kMeasures is the count of measures and sizes kMeasureNames, whose
// order must match this enum.
enum TMeasure { kLL, kMI, kMI3, kT, kZ, kDice, kLogRatio, kLogDice, kChi2, kObs, kMeasures };
constexpr const char* kMeasureNames[kMeasures] = {"ll",       "mi",      "mi3",  "t",  "z", "dice",
                                                  "logratio", "logdice", "chi2", "obs"};

// One candidate row: id indexes data.types, obs is J, expected is the chance count, and score
// holds every measure, indexed by TMeasure.
struct TCollocate {
  std::uint32_t id;
  Int64 obs;
  double expected;
  double score[kMeasures];
};

// A score, or NaN when the runtime's routine reports a floating-point fault.
template <typename F>
double Score(F f) {
  // Any std::exception from the computation becomes NaN, which sorts last and prints as "-".
  try {
    return static_cast<double>(f());
  } catch (const std::exception&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

// Returns the TMeasure index for a --by name, and throws UsageError for any other name.
int MeasureOf(const std::string& name) {
  for (int m = 0; m < kMeasures; ++m)
    if (name == kMeasureNames[m]) return m;
  throw UsageError("--by takes ll, mi, mi3, t, z, dice, logratio, logdice, chi2 or obs");
}

// Settings echoed in the run header. left and right come from the data, so a loaded file reports
// its own span.
TSettingList CollocateSettings(const TCollocateData& d, Int64 min_freq, const std::string& by, long long top) {
  return {{"left", std::to_string(d.left)},
          {"right", std::to_string(d.right)},
          {"min_freq", std::to_string(min_freq)},
          {"by", by},
          {"top", std::to_string(top)}};
}

}  // namespace

void PrintCollocates(const TCollocateData& data, Int64 min_freq, const std::string& by_name, long long top,
                     TTableFormat format, const TRunHeader& header) {
  const int by = MeasureOf(by_name);
  const Int64 tokens = data.tokens, nodes = data.nodes;
  // S in the help formulas: with --left 5 and --right 5, S is 10.
  const Int64 span = data.left + data.right;
  const Tdouble_smallint_type span_halves{static_cast<SmallInt>(data.left), static_cast<SmallInt>(data.right)};
  std::vector<TCollocate> list;
  for (std::uint32_t id = 0; id < data.types.size(); ++id) {
    const Int64 o = data.types[id].obs;
    // Types never seen in a span, or seen fewer times than --min-freq, are dropped before any
    // score is computed.
    if (o == 0 || o < min_freq) continue;
    const Int64 F2 = data.types[id].freq;
    // Expected count F1 F2 S / N, with N held at a minimum of 1. For example, 10 hits, F2 of 50, S
    // of 10 and N of 10000 give 0.5.
    TCollocate c{id, o, static_cast<double>(nodes) * static_cast<double>(F2) * static_cast<double>(span) /
                            static_cast<double>(std::max<Int64>(tokens, 1)),
                 {}};
    // The runtime's measures in double precision: the table of the span is
    // (J, F2 - J, S F1 - J, N - F1 - F2 + J).
    for (const auto& measure : {std::pair{kLL, MI_log_likelihood}, {kMI, MI_MI}, {kMI3, MI_MI3}, {kT, MI_T_Score},
                                {kZ, MI_Z}, {kDice, MI_Dice}, {kLogRatio, MI_Log_Ratio}})
      c.score[measure.first] = Score(
          [&] { return RelationshipComputationDouble(measure.second, o, nodes, F2, tokens, span_halves); });
    c.score[kChi2] = Score([&] { return ChiSquare_SameCorpus(nodes, F2, o, span, tokens); });
    // logDice is derived from the stored dice: a dice of 0.5 gives 13, and a NaN dice stays NaN.
    c.score[kLogDice] = 14.0 + std::log2(c.score[kDice]);
    c.score[kObs] = static_cast<double>(o);
    list.push_back(c);
  }
  // The folded keys of the collocates, for ties.
  std::vector<string> folded(data.types.size());
  // Only listed ids get a folded key; the other slots stay empty and are never compared.
  for (const TCollocate& c : list) {
    folded[c.id] = data.types[c.id].word;
    for (char16_t& ch : folded[c.id]) ch = FoldedUnit(ch);
  }
  // Orders by higher score first, then higher obs, then folded word. When both scores are NaN, the
  // comparison falls through to obs.
  const auto before = [&](const TCollocate& a, const TCollocate& b) {
    const double x = a.score[by], y = b.score[by];
    // Scores that could not be computed go last.
    if (std::isnan(x) != std::isnan(y)) return std::isnan(y);
    if (!std::isnan(x) && x != y) return x > y;
    if (a.obs != b.obs) return a.obs > b.obs;
    return folded[a.id] < folded[b.id];
  };
  // Only the rows printed are put in order.
  const std::size_t n = top > 0 ? std::min<std::size_t>(static_cast<std::size_t>(top), list.size()) : list.size();
  // With top at 0 every row is printed and fully sorted. Otherwise partial_sort orders only the
  // first n rows.
  if (n < list.size())
    std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), list.end(), before);
  else
    std::sort(list.begin(), list.end(), before);

  // The column order differs from the TMeasure order. The loop below pushes the scores in the
  // header's order after coll_freq.
  TTableWriter out(stdout, format,
                   {{"collocate", false}, {"obs", true}, {"exp", true}, {"node_freq", true}, {"coll_freq", true},
                    {"mi", true}, {"mi3", true}, {"t", true}, {"z", true}, {"ll", true}, {"dice", true},
                    {"logratio", true}, {"logdice", true}, {"chi2", true}},
                   header);
  std::vector<std::string> row;
  for (std::size_t i = 0; i < n; ++i) {
    const TCollocate& c = list[i];
    row = {U8(data.types[c.id].word), CountCell(c.obs), ScoreCell(c.expected, format, 3), CountCell(nodes),
           CountCell(data.types[c.id].freq)};
    for (int m : {kMI, kMI3, kT, kZ, kLL, kDice, kLogRatio, kLogDice, kChi2})
      row.push_back(ScoreCell(c.score[m], format, m == kDice ? 5 : 3));
    out.Row(row);
  }
  out.Finish();
}

// Either prints collocates saved in a file, or scans the texts, counts the words in each node's
// span, optionally saves the counts, and prints them.
int CollocatesCommand(const TArgList& argv) {
  const TArgs args(argv, WithSourceOptions({{"--save", "-o", true},
                          {"--load", nullptr, true},
                          {"--left", nullptr, true},
                          {"--right", nullptr, true},
                          {"--min-freq", nullptr, true},
                          {"--by", nullptr, true},
                          {"--top", "-n", true},
                          {"--format", nullptr, true},
                          {"--tsv", nullptr, false},
                          {"--help", "-h", false}}));
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  const Int64 left = args.Number("--left", 5, 0, 1000);
  const Int64 right = args.Number("--right", 5, 0, 1000);
  // At least one side must be above 0, since an empty span would make every expected count 0.
  if (left + right == 0) throw UsageError("the span is empty: give --left or --right above 0");
  const Int64 min_freq = args.Number("--min-freq", 1, 1, std::numeric_limits<Integer>::max());
  const long long top = args.Number("--top", 100, 0, 2147483647);
  const std::string by_name = args.Value("--by", "ll");
  // Validates --by before any loading or scanning. PrintCollocates works out the index again.
  MeasureOf(by_name);
  const TTableFormat format = AnalysisFormat(args);
  if (args.Has("--load")) {
    const std::string file = args.Value("--load");
    // Loaded data is printed with its own search words and span. Only the filters and the format
    // come from this command line.
    if (!args.Positional().empty()) throw UsageError("--load prints saved collocates: it takes no words or paths");
    const TCollocateData data = LoadCollocates(file);
    TRunHeader header{"collocates", argv, TypedWords(U8(data.search)), CollocateSettings(data, min_freq, by_name, top),
                      {}};
    // The loaded file's name goes first among the settings.
    header.settings.insert(header.settings.begin(), {"loaded", file});
    PrintCollocates(data, min_freq, by_name, top, format, header);
    return kExitOk;
  }
  if (args.Positional().empty()) throw UsageError("collocates needs the words to find (see --help)");
  if (args.Positional()[0].empty()) throw UsageError("the search word is empty");

  TCairn cairn;
  TNodeSearch search(args);
  TTextSource& source = search.source;
  // The target is checked before anything is read.
  std::unique_ptr<TOutputFile> save;
  if (args.Has("--save")) save = std::make_unique<TOutputFile>(args.Value("--save"), source.InputIds());

  // Word types by folded key; each keeps the spelling met first.
  TWordFrequencyCounter counter;
  // The running words of the current text still needed by a span, as
  // their entries in counter: word `at` sits at window[at - window_base].
  std::vector<std::uint32_t> window;
  // window_base is the running-word index of window[0]. text_first is where the current text
  // starts, so a span never reaches back into the previous text.
  Int64 window_base = 0, text_first = 0;
  struct TNode {
    Int64 first, words;
  };
  // Kept in hit order, which settle relies on: it stops at the first node whose span is not
  // complete yet.
  std::vector<TNode> pending;  // nodes whose right span is not read yet
  // obs[e] counts the occurrences of entry e inside spans. A word that falls in two overlapping
  // spans counts twice.
  std::vector<Int64> obs;      // by entry
  Int64 nodes = 0;

  // Counts the left side [from, first) and the right side [first + words, to), leaving out the
  // node's own words. For example, a one-word node at 100 with a span of 5 and 5 counts words
  // 95–99 and 101–105, clipped to the text.
  auto count_span = [&](const TNode& n, Int64 text_end) {
    const Int64 from = std::max(text_first, n.first - left);
    const Int64 to = std::min(text_end, n.first + n.words + right);
    const std::uint32_t* w = window.data();
    for (Int64 at = from; at < std::min(to, n.first); ++at) ++obs[w[at - window_base]];
    for (Int64 at = std::max(from, n.first + n.words); at < to; ++at) ++obs[w[at - window_base]];
  };
  // Counts the spans of the pending nodes whose right span is complete at
  // `words` running words (all of them at the end of a text), then lets go
  // of the words no span needs any more.  Called only when no hit before
  // `words` is still to come.
  auto settle = [&](Int64 words, bool text_ended) {
    std::size_t done = 0;
    for (; done < pending.size(); ++done) {
      const TNode& n = pending[done];
      if (!text_ended && n.first + n.words + right > words) break;
      count_span(n, words);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    // keep is the first word still needed: a later node can reach back left words from the current
    // end, and the earliest pending node reaches back left words from its own start.
    Int64 keep = std::max(window_base, words - left);
    if (!pending.empty()) keep = std::min(keep, std::max(window_base, pending.front().first - left));
    // Erasing only when more than half the window and more than 4096 words can go keeps front
    // erasures rare. For example, with 10000 words held, base 0, left 5 and nothing pending, keep
    // is 9995 and those 9995 words are dropped.
    if (keep - window_base > static_cast<Int64>(window.size() / 2) && keep - window_base > 4096) {
      window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(keep - window_base));
      window_base = keep;
    }
  };

  TNodeScanCallbacks on;
  Int64 words_now = 0;
  // Each text starts with an empty window at the current running-word count.
  on.text_begin = [&](std::size_t) {
    window.clear();
    window_base = text_first = words_now;
  };
  on.words = [&](Int64 first, const std::vector<std::uint32_t>& entries) {
    window.insert(window.end(), entries.begin(), entries.end());
    // New types get a zero slot in obs before any span can count them.
    obs.resize(counter.Distinct(), 0);
    words_now = first + static_cast<Int64>(entries.size());
  };
  // Hits come after the words of their piece, so the window is trimmed only
  // once a piece's hits are all in.
  on.piece_end = [&](Int64 words) { settle(words, false); };
  on.hit = [&](Int64 first, Int64 words) {
    ++nodes;
    pending.push_back({first, words});
  };
  // At the end of a text every pending node is counted, with its right span cut at the text end.
  on.text_end = [&](std::size_t, Int64 words) {
    words_now = words;
    settle(words, true);
  };
  TProgressBar bar(&cairn);
  // The counts of texts [first, end): running words, nodes and the types in
  // the order first met.
  const auto scan = [&](std::size_t first, std::size_t end) {
    TCollocateData part;
    // tokens is ScanNodes's result for texts [first, end); nodes is the number of hits on.hit has
    // counted in this process.
    part.tokens = ScanNodes(source, search.matcher, on, &bar, &counter, first, end);
    part.nodes = nodes;
    return part;
  };
  // Spans never cross texts, so each worker counts its texts alone; the
  // counts added in text order are those of all the texts.  This process's
  // texts come first: the workers' types are added to its counter (and
  // their observed counts to obs) as their frames come.
  TCollocateData data;
  bool first = true;
  ScanInJobs(
      source, JobsFromArgs(args), bar, data, scan,
      [&](TWorkerChannel& out, const TCollocateData& part) { SendCollocateCounts(out, part, counter, obs); },
      [&](std::string_view frame, TCollocateData& part) { return TakeCollocateCounts(frame, part, counter, obs); },
      [&](TCollocateData&& part) {
        // The first part is moved in whole. Later parts add only tokens and nodes, because types
        // and observed counts reach counter and obs through the frame callback.
        if (first) {
          data = std::move(part);
          first = false;
          return;
        }
        // Sums beyond Int64 throw instead of wrapping.
        if (__builtin_add_overflow(data.tokens, part.tokens, &data.tokens) ||
            __builtin_add_overflow(data.nodes, part.nodes, &data.nodes))
          throw TToolError("the counts add up beyond 2^63");
      },
      "a worker process sent damaged collocate counts");
  {
    // Entry ids follow the counter's order, the same indices obs uses. An entry with no slot in
    // obs gets 0.
    std::vector<TWordCount> types = counter.Entries();
    data.types.reserve(types.size());
    for (std::size_t id = 0; id < types.size(); ++id)
      data.types.push_back({std::move(types[id].word), types[id].freq, id < obs.size() ? obs[id] : 0});
  }
  data.search = search.options.typed;
  data.left = static_cast<Integer>(left);
  data.right = static_cast<Integer>(right);
  data.files.clear();
  // The saved file list is taken from the source's items.
  for (const TTextItem& item : source.Items()) data.files.push_back(item.name);
  if (save) SaveCollocates(*save, data);

  // The live header adds a corpus fingerprint, then appends the source options after the collocate
  // settings.
  TRunHeader header{"collocates", argv, TypedWords(args.Positional()[0]), CollocateSettings(data, min_freq, by_name, top),
                    CorpusFingerprint(source.Items())};
  const TSettingList chosen = SourceSettings(search.source_options);
  header.settings.insert(header.settings.end(), chosen.begin(), chosen.end());
  PrintCollocates(data, min_freq, by_name, top, format, header);
  // The list is printed first, and the exit code then reports whether any text was skipped.
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace cv::tool
