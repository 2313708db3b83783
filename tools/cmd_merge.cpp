// corvane merge: the results files of parts of a corpus made into the
// results of the whole.
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/nls.h"
#include "tools/analysis_output.h"
#include "tools/commands.h"
#include "tools/conc_sinks.h"
#include "tools/conc_sort.h"
#include "tools/list_printing.h"
#include "tools/output_file.h"
#include "tools/results_file.h"
#include "tools/results_lists.h"
#include "tools/results_merge.h"
#include "tools/table_output.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Printed to standard output by --help, after which MergeCommand returns kExitOk without opening
// any of FILES.
constexpr char kHelp[] =
    "usage: corvane merge FILES... [options]\n"
    "\n"
    "Combines results files that corvane saved (-o) over different texts, on\n"
    "one machine or on several, into the results of all the texts, as if one\n"
    "run had read them in the order of FILES.  All FILES are of one kind and\n"
    "were made with the same search and settings:\n"
    "  word lists       frequencies, text counts and running words are added\n"
    "  n-gram lists     the same (corvane ngrams and clusters; same size, search\n"
    "                   words and place)\n"
    "  concordances     the hits of each file in turn (same search); with --sort,\n"
    "                   all the hits in the order of those keys\n"
    "  collocates       the counts in the spans, the words' frequencies, the\n"
    "                   running words and the hits of the node are added and the\n"
    "                   scores computed again (same search and span)\n"
    "  dispersion       the texts of each file in turn, the measures and the\n"
    "                   parts computed again over all of them (same search and\n"
    "                   number of parts)\n"
    "Keywords are not saved: make them from the merged word lists.  A text\n"
    "named in two FILES, or one file given twice, is refused, since its counts\n"
    "would be added twice.  Settings that the files do not record (--max,\n"
    "--min-length, --lemmas, --stop, the context) are not checked: make every\n"
    "file with the same ones (a --max then holds for each file).\n"
    "\n"
    "  -o, --save FILE      write the merged results file (nothing is printed)\n"
    "      --format F       text (default), tsv, csv or jsonl\n"
    "      --tsv            the same as --format tsv\n"
    "  -n, --top N          rows to print (default: as the kind's command; 0: all)\n"
    "      --min-freq N     n-grams and collocates: as their commands' option\n"
    "      --min-range N    n-grams: as corvane ngrams --min-range\n"
    "      --by MEASURE     collocates: the order (default ll)\n"
    "      --sort KEYS      concordances: the keys the files were sorted by (as\n"
    "                       corvane concord --sort); the keys are taken from the\n"
    "                       saved contexts, so save them with at least three whole\n"
    "                       words on each side (e.g. --words) for the order of one\n"
    "                       sorted run\n"
    "      --sort-order O   locale (default) or units, as for corvane concord\n"
    "      --sort-memory MB memory for sorting (default 64)\n"
    "\n"
    "Mixed kinds, different searches or settings exit with status 2; a file\n"
    "that is damaged or cannot be read with status 1.\n";

// Links a results-list kind that merge accepts to the tool that writes it and to the name used
// when two files' kinds differ.
struct TKind {
  TCorvaneList list;
  tool_type tool;
  const char* name;
};
// The five kinds merge can combine. KindOf returns only entries of this table, so the switch in
// MergeCommand can send every kind not matched by name to Concordances.
constexpr TKind kKinds[] = {{lt_word_list, tt_wordlist, "word list"},
                            {kNgramList, kNgramTool, "n-gram list"},
                            {lt_concordance_list, tt_kwic, "concordance"},
                            {kCollocateList, kCollocateTool, "collocate list"},
                            {kDispersionList, kDispersionTool, "dispersion list"}};

// Reads which list the file holds, then accepts the file only if IsResultsFile confirms it for
// that list and its tool. The result is a reference into kKinds, so callers compare by .list and
// print .name.
const TKind& KindOf(const std::string& file) {
  const TCorvaneList list = ResultsListOfFile(file);
  for (const TKind& k : kKinds)
    if (k.list == list && IsResultsFile(file, k.tool, k.list)) return k;
  // No list kind could be read from the file.
  if (list == lt_none_in_use) {
    // The reader says why: missing, unreadable, too short, not one.
    TResultsReader::Open(file, tt_wordlist, lt_word_list);
    // Reached only when Open above returned without throwing. This generic message then covers a
    // file that the reader opened but that holds no list.
    throw TToolError(ShownName(file) + ": not a corvane results file");
  }
  // Any other list kind, or one whose IsResultsFile check failed, is refused as a usage error that
  // names the kind found.
  throw TToolError(ShownName(file) + ": " + ResultsKindName(list) +
                       " results file: corvane merge combines word lists, n-gram lists, concordances, "
                       "collocates and dispersions",
                   kExitUsage);
}

// Refuses a file given twice and a text named in two files: their counts
// would be added twice.
class TOnceEach {
 public:
  // Files are told apart by device and inode, so two different paths to one file still count as
  // the same file. A path that Status cannot stat is passed over here and is left for the loader
  // to report.
  void File(const std::string& file) {
    TFileStat st;
    if (FileSystem().Status(file, st) != 0) return;
    // On a repeat, emplace keeps the first entry, so the message names the path given first and
    // then the repeat.
    const auto [it, fresh] = files_.emplace(TFileId(st.device, st.inode), file);
    if (!fresh)
      throw TToolError("Can't merge with same file: " + ShownName(it->second) + " and " + ShownName(file), kExitUsage);
    // Kept in the order the files were given. Ids() hands this list to the output file or sink
    // together with the path of the target.
    ids_.emplace_back(st.device, st.inode);
  }
  // The first file that names a text is recorded. A later file naming the same text stops the run
  // before that file's counts are added.
  void Text(const std::string& name, const std::string& file) {
    const auto [it, fresh] = texts_.emplace(name, file);
    if (!fresh)
      throw TToolError("the text " + ShownName(name) + " is in " + ShownName(it->second) + " and in " +
                           ShownName(file) + ": its counts would be added twice",
                       kExitUsage);
  }
  // Holds ids only after File has run. MergeCommand calls File for every path before it
  // dispatches, so OpenOutput and the concordance saver receive the whole list.
  const std::vector<TFileId>& Ids() const { return ids_; }

 private:
  // Maps each device and inode pair to the first path given for it.
  std::map<TFileId, std::string> files_;
  // Maps each text name to the file that first named it.
  std::map<std::string, std::string> texts_;
  std::vector<TFileId> ids_;
};

// Always throws. It names the first file and the file that does not match it, so every check
// compares a file against files[0].
[[noreturn]] void Differ(const std::string& a, const std::string& b, const std::string& what) {
  throw TToolError(ShownName(a) + " and " + ShownName(b) + " were made with different " + what +
                       ": merge combines the results of one search with the same settings",
                   kExitUsage);
}

// Holds references to the options and file list owned by MergeCommand, which outlive the run. Each
// kind's method reads the files in order and checks each against the first. It registers each
// file's texts with once before adding them, then either saves the result or prints it.
struct TMergeRun {
  const TArgs& args;
  const TArgList& argv;
  const std::vector<std::string>& files;
  TOnceEach once;
  // Null unless --save was given. A null value means the result is printed.
  std::unique_ptr<TOutputFile> out;
  // Output format of the printed table. It is not used when saving.
  TTableFormat format;

  // The target, checked before anything is read.
  void OpenOutput() {
    if (args.Has("--save")) out = std::make_unique<TOutputFile>(args.Value("--save"), once.Ids());
  }
  // Puts "kind" at the front of the settings. The tool recorded in the header is always "merge",
  // whatever the kind.
  TRunHeader Header(const char* kind, std::vector<std::string> words, TSettingList settings) const {
    settings.insert(settings.begin(), {"kind", kind});
    return TRunHeader{"merge", argv, std::move(words), std::move(settings), {}};
  }
  // The fallback is the default of the kind's own command: 100 for word lists and collocates, 0
  // (all rows) for n-gram lists. The accepted range is 0 to 2147483647.
  long long Top(long long fallback) const { return args.Number("--top", fallback, 0, 2147483647); }
  // At least 1, with a default of 1. The upper bound is the largest Integer, although the value is
  // returned as an Int64.
  Int64 MinFreq() const { return args.Number("--min-freq", 1, 1, std::numeric_limits<Integer>::max()); }

  // Word lists record no search or settings, so nothing is compared between the files. Only
  // repeated texts are refused.
  int WordLists() {
    OpenOutput();
    TWordListData all;
    TWordCountsAdder adder(all);
    for (const std::string& f : files) {
      TWordListData part = LoadWordList(f);
      // Texts are registered before adder.Add, so a repeated text stops the run before its counts
      // are added.
      for (const std::string& t : part.files) once.Text(t, f);
      adder.Add(std::move(part));
    }
    // Sorted only after every part is in, because adding a part changes the frequencies.
    SortByFrequency(all.entries);
    if (out) {
      SaveWordList(*out, all);
      return kExitOk;
    }
    const long long top = Top(100);
    PrintWordList(all, top, format, Header("word list", {}, {{"top", std::to_string(top)}}));
    return kExitOk;
  }

  // The first file fixes the size, the search words and the place. Every later file must match all
  // three, or Differ stops the run.
  int Ngrams() {
    OpenOutput();
    TNgramListData all;
    TWordCountsAdder adder(all.counts);
    for (std::size_t i = 0; i < files.size(); ++i) {
      TNgramListData part = LoadNgramList(files[i]);
      if (i > 0) {
        if (part.n != all.n) Differ(files[0], files[i], "n-gram sizes (" + std::to_string(all.n) + " and " +
                                                            std::to_string(part.n) + ")");
        if (part.search != all.search) Differ(files[0], files[i], "search words");
        if (part.position != all.position) Differ(files[0], files[i], "places of the search word");
      } else {
        all.n = part.n;
        all.search = part.search;
        all.position = part.position;
      }
      // Texts are checked before the part's counts are added, as in WordLists.
      for (const std::string& t : part.counts.files) once.Text(t, files[i]);
      adder.Add(std::move(part.counts));
    }
    // Sorted once, after all parts are added.
    SortByFrequency(all.counts.entries);
    if (out) {
      SaveNgramList(*out, all);
      return kExitOk;
    }
    const long long top = Top(0);
    const Int64 min_freq = MinFreq();
    // The same range as corvane ngrams --min-range, which keeps the cast below in step with that
    // command.
    const long long min_range = args.Number("--min-range", 1, 1, 2147483647);
    std::vector<std::string> words;
    // The search words are stored as UTF-16 strings. U8 converts them for the header.
    for (const string& w : all.search) words.push_back(U8(w));
    PrintNgramList(all, min_freq, static_cast<Integer>(min_range), top, format,
                   Header("n-gram list", words,
                          {{"size", std::to_string(all.n)},
                           {"min_freq", std::to_string(min_freq)},
                           {"min_range", std::to_string(min_range)},
                           {"top", std::to_string(top)}}));
    return kExitOk;
  }

  // The search words and both sides of the span must equal those of the first file. The counts are
  // not sorted here; PrintCollocates orders them by --by.
  int Collocates() {
    OpenOutput();
    TCollocateData all;
    TCollocateCountsAdder adder(all);
    for (std::size_t i = 0; i < files.size(); ++i) {
      TCollocateData part = LoadCollocates(files[i]);
      if (i > 0) {
        if (part.search != all.search)
          Differ(files[0], files[i], "search words (" + U8(all.search) + " and " + U8(part.search) + ")");
        // A difference on either side alone counts as different spans.
        if (part.left != all.left || part.right != all.right) Differ(files[0], files[i], "spans");
      } else {
        all.search = part.search;
        all.left = part.left;
        all.right = part.right;
      }
      for (const std::string& t : part.files) once.Text(t, files[i]);
      adder.Add(std::move(part));
    }
    if (out) {
      SaveCollocates(*out, all);
      return kExitOk;
    }
    const long long top = Top(100);
    const Int64 min_freq = MinFreq();
    // The order used when --by is not given.
    const std::string by = args.Value("--by", "ll");
    PrintCollocates(all, min_freq, by, top, format,
                    Header("collocate list", TypedWords(U8(all.search)),
                           {{"left", std::to_string(all.left)},
                            {"right", std::to_string(all.right)},
                            {"min_freq", std::to_string(min_freq)},
                            {"by", by},
                            {"top", std::to_string(top)}}));
    return kExitOk;
  }

  // AddDispersion appends each file's texts after those already added, so the texts keep the order
  // of FILES. Every file must have the same search words and the same number of parts.
  int Dispersion() {
    OpenOutput();
    TDispersionData all;
    for (std::size_t i = 0; i < files.size(); ++i) {
      TDispersionData part = LoadDispersion(files[i]);
      if (i > 0) {
        if (part.search != all.search)
          Differ(files[0], files[i], "search words (" + U8(all.search) + " and " + U8(part.search) + ")");
        if (part.parts != all.parts) Differ(files[0], files[i], "numbers of parts");
      } else {
        all.search = part.search;
        all.parts = part.parts;
      }
      for (const TDispersionText& t : part.texts) once.Text(t.name, files[i]);
      AddDispersion(all, std::move(part));
    }
    if (out) {
      SaveDispersion(*out, all);
      return kExitOk;
    }
    PrintDispersion(all, format,
                    Header("dispersion list", TypedWords(U8(all.search)), {{"parts", std::to_string(all.parts)}}), "",
                    "");
    return kExitOk;
  }

  // Hit by hit: every file is read whole once to check it (and learn its
  // texts), then again to pass its hits on.
  int Concordances() {
    // When saving, a results sink receives the hits one by one instead of an output file taking a
    // finished list.
    std::unique_ptr<TResultsSink> saver;
    if (args.Has("--save")) saver = std::make_unique<TResultsSink>(args.Value("--save"), once.Ids());
    // One reader per file, kept open through both passes.
    std::vector<std::unique_ptr<TResultsReader>> readers;
    std::vector<std::string> names;
    std::vector<Integer> first;  // each file's first text in names
    string search;
    for (std::size_t i = 0; i < files.size(); ++i) {
      readers.push_back(TResultsReader::Open(files[i], tt_kwic, lt_concordance_list));
      // First pass: the header callback learns the file's search words and texts, and the hit
      // callback throws every hit away.
      ReadConcordanceBody(
          *readers.back(),
          [&](const string& s, const std::vector<string>& texts, Integer) {
            // The first file sets the search words, so the comparison that follows only fails for
            // later files.
            if (i == 0) search = s;
            if (s != search) Differ(files[0], files[i], "search words (" + U8(search) + " and " + U8(s) + ")");
            first.push_back(static_cast<Integer>(names.size()));
            for (const string& t : texts) {
              names.push_back(U8(t));
              once.Text(names.back(), files[i]);
            }
          },
          [](const TStoredHit&) {});
    }
    // The second argument is whether standard output is a terminal.
    TTerminalSink printer(40, ::isatty(1) == 1, false);
    std::unique_ptr<TTableSink> table;
    // The sink is the saver when --save is given, a table for any format other than text, and the
    // terminal printer otherwise.
    THitSink* sink = &printer;
    if (saver) {
      sink = saver.get();
    } else if (format != TTableFormat::kText) {
      TSettingList settings;
      // The sort keys are recorded in the table header when --sort is given.
      if (args.Has("--sort")) settings.push_back({"sort", args.Value("--sort")});
      table = std::make_unique<TTableSink>(format, Header("concordance", TypedWords(U8(search)), settings),
                                           PlacesOfNames(names));
      sink = table.get();
    }
    std::unique_ptr<TSortSink> sorter;
    // The sorter is placed in front of the chosen sink, so hits reach it in key order instead of
    // file order.
    if (args.Has("--sort")) {
      TSortOptions so;
      so.keys = ParseSortKeys(args.Value("--sort"));
      so.code_order = ParseSortCodeOrder(args.Value("--sort-order", "locale"));
      // Locale order follows the user's default locale.
      so.lcid = GetUserDefaultLCID();
      if (args.Has("--sort-memory")) so.memory = ParseSortMemory(args.Value("--sort-memory"));
      sorter = std::make_unique<TSortSink>(so, std::vector<THitSink*>{sink});
      sink = sorter.get();
    }
    // Begin needs every file's text names, which is why all files are read once before any hit is
    // passed on.
    sink->Begin(search, names);
    Int64 hits = 0;
    for (std::size_t i = 0; i < readers.size(); ++i) {
      // Second pass: each reader is reread from the start of its body, and only the hits are used
      // now.
      readers[i]->Rewind();
      ReadConcordanceBody(
          *readers[i], [](const string&, const std::vector<string>&, Integer) {},
          [&](const TStoredHit& h) {
            // h.file counts within its own file, so first[i] shifts it into names. For example,
            // with 3 texts in file 0 and 2 in file 1, first is {0, 3}, and a hit in file 1's
            // second text (h.file 1) becomes 4.
            sink->Hit({first[i] + h.file, h.pos, h.left, h.word, h.right});
            ++hits;
          });
    }
    // Receives the number of hits from all files.
    sink->End(hits);
    return kExitOk;
  }
};

}  // namespace

// Parses the options and prints help if asked. It then checks that every file is of one kind and
// that the options fit that kind, registers each file against repeats, and runs the kind's merge.
int MergeCommand(const TArgList& argv) {
  const TArgs args(argv, {{"--save", "-o", true},
                          {"--format", nullptr, true},
                          {"--tsv", nullptr, false},
                          {"--top", "-n", true},
                          {"--min-freq", nullptr, true},
                          {"--min-range", nullptr, true},
                          {"--by", nullptr, true},
                          {"--sort", nullptr, true},
                          {"--sort-order", nullptr, true},
                          {"--sort-memory", nullptr, true},
                          {"--help", "-h", false}});
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  const std::vector<std::string>& files = args.Positional();
  // Giving no files at all is a usage error.
  if (files.empty()) throw UsageError("merge needs the results files to combine (see corvane merge --help)");
  const TTableFormat format = AnalysisFormat(args);
  // Every file's kind is read before any content is merged. A file of another kind than the first
  // stops the run.
  const TKind& kind = KindOf(files[0]);
  for (std::size_t i = 1; i < files.size(); ++i) {
    const TKind& other = KindOf(files[i]);
    if (other.list != kind.list)
      throw TToolError(ShownName(files[0]) + " is a " + kind.name + " results file, " + ShownName(files[i]) + " a " +
                           other.name + " one: merge combines files of one kind",
                       kExitUsage);
  }
  // Throws on the first of the given options that is present, naming the kinds it belongs to.
  auto only = [&](std::initializer_list<const char*> options, const char* kinds) {
    for (const char* o : options)
      if (args.Has(o)) throw UsageError(std::string(o) + " belongs to the merging of " + kinds);
  };
  if (kind.list != lt_concordance_list) only({"--sort", "--sort-order", "--sort-memory"}, "concordances");
  if (kind.list != kNgramList && kind.list != kCollocateList) only({"--min-freq"}, "n-gram lists and collocates");
  if (kind.list != kNgramList) only({"--min-range"}, "n-gram lists");
  if (kind.list != kCollocateList) only({"--by"}, "collocates");
  // Saving writes the whole result, so options that shape only the printed table are refused
  // together with -o.
  if (args.Has("--save"))
    for (const char* o : {"--format", "--tsv", "--top", "--min-freq", "--min-range", "--by"})
      if (args.Has(o)) throw UsageError(std::string(o) + " shapes what is printed: -o saves the whole result instead");
  // once starts empty and out starts null; OpenOutput sets out later.
  TMergeRun run{args, argv, files, {}, nullptr, format};
  // Registered before any list is loaded, so a file given twice is refused before its contents are
  // read.
  for (const std::string& f : files) run.once.File(f);
  switch (kind.list) {
    case lt_word_list: return run.WordLists();
    case kNgramList: return run.Ngrams();
    case kCollocateList: return run.Collocates();
    case kDispersionList: return run.Dispersion();
    // Only concordances are left, since KindOf returns only entries of kKinds.
    default: return run.Concordances();
  }
}

}  // namespace cv::tool
