// corvane concord: the typical run of a concordance tool.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/utf.h"
#include "search/words/search_parsing.h"
#include "text/studies/my_string_functions.h"
#include "tools/commands.h"
#include "tools/conc_context.h"
#include "tools/conc_render.h"
#include "tools/conc_search.h"
#include "tools/conc_sinks.h"
#include "tools/conc_sort.h"
#include "tools/jobs.h"
#include "tools/jobs_data.h"
#include "tools/concord_matcher.h"
#include "tools/libraries.h"
#include "tools/results_file.h"
#include "tools/table_output.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

constexpr char kHelp[] =
    "usage: corvane concord WORDS [PATHS...] [options]\n"
    "       corvane concord --load FILE\n"
    "\n"
    "Finds WORDS in the text files under PATHS (default: the current folder)\n"
    "and prints one key-word-in-context line per hit.  WORDS is typed as in\n"
    "the suite: several words separated by \"/\", \"*\" for any letters,\n"
    "\"==Word==\" for case-sensitive, \"~word\" for a word to avoid (its hits\n"
    "are dropped).\n"
    "\n"
    "  -o, --save FILE        save the concordance as a results file\n"
    "      --load FILE        print a saved concordance again\n"
    "      --png FILE         paint the lines, hits highlighted, as a PNG picture\n"
    "      --svg FILE         the same as an SVG drawing\n"
    "      --html FILE        a web page of the lines with the hits marked\n"
    "      --format FORMAT    text (the lines, the default), tsv, csv or jsonl (below)\n"
    "  -w, --width N          context on each side, in the context unit (default 40\n"
    "                         characters, or 5 words)\n"
    "      --left N           context on the left (default: the width); 0 for none\n"
    "      --right N          context on the right (default: the width); 0 for none\n"
    "      --context-unit U   characters (UTF-16 units, the default) or words: runs\n"
    "                         of letters and digits, with the middle characters of\n"
    "                         the settings inside; at most 100 units a word\n"
    "      --words            the same as --context-unit words\n"
    "      --within sentence  no context beyond the sentence of the hit: a sentence\n"
    "                         ends at . ! ? or another script's terminator not\n"
    "                         followed by a letter or digit, at an empty line and\n"
    "                         at U+2029\n"
    "  -m, --mask MASKS       file-name masks, e.g. \"*.txt;*.htm*\" (default *), for\n"
    "                         the files in folders and in zip archives; an archive\n"
    "                         in a folder is opened only when a mask admits it\n"
    "      --no-subfolders    do not walk into subfolders\n"
    "      --no-zip           read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "  -j, --jobs N           processes that read the texts, each its share of them\n"
    "                         (default: one per core); the output is the same for\n"
    "                         any N\n"
    "  -c, --context WORDS    keep hits with one of WORDS within the context horizons\n"
    "  -x, --exclude WORDS    drop hits whose word is one of WORDS\n"
    "      --horizon N        words to each side for --context (default: settings)\n"
    "      --lemmas FILE      also find the variants of each word in a lemma list\n"
    "      --no-middles       do not join apostrophes and hyphens into words\n"
    "      --max N            at most N hits per search word\n"
    "      --sort KEYS        sort all the hits by up to three keys, comma-separated:\n"
    "                         L3, L2, L1 (the 3rd, 2nd, 1st word left of the hit),\n"
    "                         N (the hit), R1, R2, R3 (the words right of it), file,\n"
    "                         position; e.g. --sort R1,N.  Words are runs of letters\n"
    "                         and digits; equal keys keep the order found\n"
    "      --sort-order ORDER locale (the locale's comparison, case ignored; the\n"
    "                         default) or units (character codes, case counts: the\n"
    "                         order of LC_ALL=C sort)\n"
    "      --sort-memory MB   memory for sorting (default 64; K, M, G allowed);\n"
    "                         more hits go to temporary files in $TMPDIR\n"
    "  -q, --count            print only the number of hits\n"
    "      --colour / --no-colour   highlight hits (default: on a terminal)\n"
    "\n"
    "The text lines put the contexts in columns of fixed display width (a\n"
    "context in words gets 8 columns a word): wide East Asian characters take\n"
    "two columns, combining marks none; a context too wide loses its far end.\n"
    "\n"
    "--format tsv, csv and jsonl write one row per hit with the columns\n"
    "  file    the file read; for a zip member, the archive\n"
    "  member  the member's name in the archive (empty for a file)\n"
    "  start   where the hit starts in its text, in UTF-16 units from the start of\n"
    "          the text as read (after a byte-order mark; for DOCX, the extracted\n"
    "          text); end: where it ends (start + its length)\n"
    "  left, node, right   the context before, the hit, the context after\n"
    "(controls and line ends become spaces).  tsv escapes TAB, CR, LF and \\ as\n"
    "\\t \\r \\n \\\\; csv follows RFC 4180; jsonl writes objects keyed by column,\n"
    "start and end as numbers.  The first line (\"# corvane concord ...\"), or\n"
    "the first JSON record, gives the command line, the search words, the\n"
    "settings used and a fingerprint of the corpus: FNV-1a 64 over each text's\n"
    "name, NUL, size in bytes, NUL, modification time \"SECONDS.NANOSECONDS\"\n"
    "(the archive's for a member) and a line feed, in the order read.  With\n"
    "--load, the saved concordance is written in the format asked for; a member\n"
    "is told from its archive when the archive is still there.\n"
    "\n"
    "Ctrl-C with the output on a terminal prints the lines found so far and ends\n"
    "with status 130; a results file being saved is removed.\n"
    "\n"
    "Settings come from the shared settings record (see corvane settings).\n"
    "Inputs that cannot be read are reported on standard error and passed over;\n"
    "the exit status is then 3.\n";

// The display columns of the terminal lines' contexts.
std::pair<Integer, Integer> TerminalColumns(const TContextOptions& o) {
  const std::size_t per = o.unit == TContextUnit::kWords ? 8 : 1;
  return {static_cast<Integer>(o.left * per), static_cast<Integer>(o.right * per)};
}

TTableFormat ConcordFormat(const TArgs& args) {
  const TTableFormat format = TableFormatFromArgs(args);
  if (format != TTableFormat::kText && args.Has("--count"))
    throw UsageError("--count prints only a number: it takes no --format");
  return format;
}

// Closes the files of a list when it goes out of scope.
struct TFileCloser {
  const std::vector<int>& fds;
  ~TFileCloser() {
    for (int fd : fds) FileSystem().Close(fd);
  }
};

// Ctrl-C on a terminal: the run stops where it is and prints what it found.
// The first SIGINT only sets the flag and puts back the handler it found
// (which removes a results file being written), so a second one ends the
// process at once.
volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previous_interrupt {};

void OnInterrupt(int) {
  g_interrupted = 1;
  ::sigaction(SIGINT, &g_previous_interrupt, nullptr);
}

constexpr int kExitInterrupted = 128 + SIGINT;

// Reads a saved concordance twice: once to check all of it (a damaged file
// prints nothing but the error), then to print it hit by hit.
int LoadAndPrint(const std::string& file, const TArgs& args, const TArgList& argv) {
  auto r = TResultsReader::Open(file, tt_kwic, lt_concordance_list);
  const TContextOptions context = ContextOptionsFromArgs(args);
  const TTableFormat format = ConcordFormat(args);
  const auto [left_columns, right_columns] = TerminalColumns(context);
  const bool colour = args.Has("--colour") || (!args.Has("--no-colour") && ::isatty(1) == 1);
  TTerminalSink printer(left_columns, right_columns, colour, args.Has("--count"));
  std::unique_ptr<TTableSink> table;
  THitSink* sink = &printer;
  Int64 hits = 0;
  auto pass = [&](bool print) {
    std::vector<std::string> names;
    ReadConcordanceBody(
        *r,
        [&](const string& search, const std::vector<string>& files, Integer) {
          if (!print) return;
          for (const string& f : files) names.push_back(U8(f));
          if (format != TTableFormat::kText) {
            TRunHeader header{"concord", argv, TypedWords(U8(search)), {{"loaded", file}}, {}};
            table = std::make_unique<TTableSink>(format, header, PlacesOfNames(names));
            sink = table.get();
          }
          sink->Begin(search, names);
        },
        [&](const TStoredHit& h) {
          if (print) sink->Hit({h.file, h.pos, h.left, h.word, h.right});
          ++hits;
        });
    if (print) sink->End(hits);
  };
  pass(false);
  r->Rewind();
  hits = 0;
  pass(true);
  return kExitOk;
}

}  // namespace

int ConcordCommand(const TArgList& argv) {
  const TArgs args(argv, TConcordSearch::WithSearchOptions({{"--save", "-o", true},
                                                            {"--load", nullptr, true},
                                                            {"--png", nullptr, true},
                                                            {"--svg", nullptr, true},
                                                            {"--html", nullptr, true},
                                                            {"--format", nullptr, true},
                                                            {"--sort", nullptr, true},
                                                            {"--sort-order", nullptr, true},
                                                            {"--sort-memory", nullptr, true},
                                                            {"--count", "-q", false},
                                                            {"--colour", nullptr, false},
                                                            {"--no-colour", nullptr, false},
                                                            {"--help", "-h", false}}));
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.Has("--load")) return LoadAndPrint(args.Value("--load"), args, argv);
  if (args.Positional().empty()) throw UsageError("concord needs the words to find (see corvane concord --help)");
  if (args.Positional()[0].empty()) throw UsageError("the search word is empty");

  TCairn cairn;
  const LCID lcid = GetUserDefaultLCID();
  const TTableFormat format = ConcordFormat(args);
  const bool colour = args.Has("--colour") || (!args.Has("--no-colour") && ::isatty(1) == 1);
  TConcordSearch search(args, cairn);
  const TContextOptions& context = search.Context();
  const TMatchOptions& mo = search.Match();
  TTextSource& source = search.Source();
  const std::vector<std::string>& files = search.Files();

  // The sinks: the terminal (lines, or a table), and the results file when
  // asked for (its target is checked before anything is searched).
  // Plain names, not a structured binding: the workers' lambda below uses them.
  const std::pair<Integer, Integer> columns = TerminalColumns(context);
  const Integer left_columns = columns.first, right_columns = columns.second;
  TTerminalSink printer(left_columns, right_columns, colour, args.Has("--count"));
  std::unique_ptr<TTableSink> table;
  if (format != TTableFormat::kText) {
    TRunHeader header{"concord", argv, TypedWords(args.Positional()[0]), {}, CorpusFingerprint(source.Items())};
    header.settings = {{"left", std::to_string(context.left)},
                       {"right", std::to_string(context.right)},
                       {"unit", ContextUnitName(context.unit)},
                       {"within", context.within_sentence ? "sentence" : "none"},
                       {"context", args.Value("--context")},
                       {"exclude", args.Value("--exclude")},
                       {"horizon", std::to_string(search.Horizon())},
                       {"lemmas", args.Value("--lemmas")},
                       {"middles", U8(mo.middles)},
                       {"max", std::to_string(search.MaxPerWord())}};
    const TSettingList chosen = SourceSettings(SourceOptionsFromArgs(args));
    header.settings.insert(header.settings.begin() + 4, chosen.begin(), chosen.end());
    if (args.Has("--sort")) header.settings.push_back({"sort", args.Value("--sort")});
    if (args.Has("--sort-order")) header.settings.push_back({"sort_order", args.Value("--sort-order")});
    table = std::make_unique<TTableSink>(format, header, PlacesOf(source.Items()));
  }
  std::unique_ptr<TResultsSink> saver;
  if (args.Has("--save")) saver = std::make_unique<TResultsSink>(args.Value("--save"), source.InputIds());
  std::vector<THitSink*> sinks{table ? static_cast<THitSink*>(table.get()) : &printer};
  if (saver) sinks.push_back(saver.get());
  std::unique_ptr<TRenderSink> renderer;
  if (args.Has("--png") || args.Has("--svg") || args.Has("--html"))
    renderer = std::make_unique<TRenderSink>(args.Value("--png"), args.Value("--svg"), args.Value("--html"),
                                             source.InputIds());
  if (renderer) sinks.push_back(renderer.get());
  // Only a count is wanted (no sink but the counting printer): no hit's
  // text is built.
  const bool need_text = !args.Has("--count") || sinks.size() > 1;
  // Sorting holds the hits back and hands them on to the sinks in order.
  std::unique_ptr<TSortSink> sorter;
  if (args.Has("--sort")) {
    TSortOptions so;
    so.keys = ParseSortKeys(args.Value("--sort"));
    so.code_order = ParseSortCodeOrder(args.Value("--sort-order", "locale"));
    so.lcid = lcid;
    if (args.Has("--sort-memory")) so.memory = ParseSortMemory(args.Value("--sort-memory"));
    if (need_text) {
      sorter = std::make_unique<TSortSink>(so, sinks);
      sinks = {sorter.get()};
      search.KeepAround(TSortSink::kContextUnits);
    }
  }
  for (THitSink* s : sinks) s->Begin(mo.typed, files);

  TProgressBar bar(&cairn);
  const Int64 total_bytes = source.TotalBytes();
  Int64 bytes_done = 0, hits = 0;
  source.on_bytes = [&](Int64 b) {
    bytes_done += b;
    bar.Update(bytes_done, total_bytes, search.Matcher().RunningWords());
  };

  // Ctrl-C stops the run only when what was found can be shown.
  g_interrupted = 0;
  const bool catch_interrupt = ::isatty(1) == 1;
  if (catch_interrupt) {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &g_previous_interrupt);
  }

  const auto on_hit = [&](const THitView& view, std::u16string_view before, std::u16string_view after) {
    if (sorter)  // the words of its keys from the whole piece
      sorter->Hit(view, before, after);
    else
      for (THitSink* s : sinks) s->Hit(view);
    ++hits;
  };
  const auto interrupted = [] { return g_interrupted != 0; };
  const auto piece_done = [&] { bar.Update(bytes_done, total_bytes, search.Matcher().RunningWords()); };
  const std::vector<TItemRange> ranges = SplitItems(source.Items(), JobsFromArgs(args));
  if (ranges.size() <= 1) {
    for (std::size_t fi = 0; fi < files.size() && !search.Enough() && !g_interrupted; ++fi) {
      bar.Files(static_cast<Int64>(fi), static_cast<Int64>(files.size()));
      search.ReadText(fi, need_text, on_hit, interrupted, piece_done);
    }
  } else {
    // Workers search their ranges of texts and send each hit with its search
    // word and what the sorter needs of its piece; here the hits meet the
    // sinks in text order, as they would from one process.  A worker keeps
    // at most --max hits of a word; of those, the first --max in text order
    // are the run's.
    const std::size_t keep = sorter ? TSortSink::kContextUnits : 0;
    const Integer skipped_before = source.Skipped();
    // A most per word that no run over these texts can reach (a hit takes
    // at least a unit of text, and no text has more units than its bytes,
    // or than the DOCX reader's cap) limits nothing.
    Int64 most = search.MaxPerWord();
    Int64 units = 0;
    for (const TTextItem& item : source.Items())
      units += item.archive.empty() && item.name.size() > 5 &&
                       item.name.compare(item.name.size() - 5, 5, ".docx") == 0
                   ? std::max<Int64>(item.size, static_cast<Int64>(kDocxMemberCap))
                   : item.size;
    if (most > units) most = 0;
    // Plain lines on standard output and nothing else: each worker makes
    // its own lines, and here they are written in text order.  A line is a
    // hit, so with one search word the lines past its most are left out
    // here (the workers keep at most that many each); with several, only
    // the hits say which word's most a line would pass.
    const bool worker_lines =
        !sorter && !table && !saver && !renderer && (most == 0 || search.Matcher().Words().size() == 1);
    // The first `wanted` lines of `text`: the bytes they take.
    const auto first_lines = [](std::string_view text, Int64 wanted) {
      std::size_t at = 0;
      for (Int64 k = 0; k < wanted && at < text.size(); ++k) {
        const std::size_t eol = text.find('\n', at);
        at = eol == std::string_view::npos ? text.size() : eol + 1;
      }
      return at;
    };
    // A worker's own lines of its range, handed to `take` a batch at a time
    // (and before each note, so that notes keep their place among them).
    const auto make_lines = [&](const TItemRange& r, TWorkerChannel& out,
                                const std::function<void(Int64 hits, const std::string& lines)>& take) {
      TTerminalSink lines(left_columns, right_columns, colour, args.Has("--count"));
      lines.Begin(mo.typed, files);
      lines.TakeLines();  // the header is the parent's
      Int64 made = 0;
      const auto send_lines = [&] {
        if (made > 0) take(made, lines.TakeLines());
        made = 0;
      };
      out.before_note = send_lines;
      const auto line = [&](const THitView& view, std::u16string_view, std::u16string_view) {
        lines.Hit(view);
        if (++made >= 65536 || lines.PendingBytes() >= (std::size_t{256} << 10)) send_lines();
      };
      for (std::size_t fi = r.first; fi < r.end && !search.Enough(); ++fi)
        search.ReadText(fi, need_text, line, {}, piece_done);
      send_lines();
      out.before_note = nullptr;
    };
    // Then, when each worker can have a file for its lines, this process
    // prints the lines of the first range itself, and the workers' files are
    // copied out after, as far as their frames say the lines go: the lines
    // never pass through a pipe or wait in a file of the parent's.
    std::vector<int> line_files;
    if (worker_lines) {
      for (std::size_t k = 1; k < ranges.size(); ++k) {
        const int fd = TemporaryFile();
        if (fd < 0) break;
        line_files.push_back(fd);
      }
      if (line_files.size() + 1 != ranges.size()) {
        for (int fd : line_files) FileSystem().Close(fd);
        line_files.clear();
      }
    }
    const TFileCloser close_line_files{line_files};
    if (!line_files.empty()) {
      const std::vector<TItemRange> rest(ranges.begin() + 1, ranges.end());
      TWorkers workers(rest, [&](const TItemRange& r, TWorkerChannel& out) {
        std::size_t k = 0;
        while (rest[k].first != r.first) ++k;
        const int fd = line_files[k];
        Int64 written = 0;
        make_lines(r, out, [&](Int64 made, const std::string& text) {
          if (const int err = FileSystem().WriteAll(fd, text.data(), text.size(), written))
            throw TToolError(std::string("cannot write a temporary file (") + std::strerror(err) + ")");
          written += static_cast<Int64>(text.size());
          SendLineSpan(out, made, written);
        });
        return source.Skipped() - skipped_before;
      });
      Int64 own_bytes = 0, own_words = 0;
      {
        const TOthersOnBar on_bar(bar, workers, own_bytes, own_words);
        for (std::size_t fi = ranges[0].first; fi < ranges[0].end && !g_interrupted && !search.Enough(); ++fi) {
          bar.Files(static_cast<Int64>(fi), static_cast<Int64>(files.size()));
          search.ReadText(fi, need_text, on_hit, interrupted, piece_done);
        }
      }
      if (!g_interrupted && !(most > 0 && hits >= most)) {
        std::size_t k = 0;
        Int64 copied = 0;
        TWorkers::THandlers relay;
        relay.data = [&](std::string_view f) {
          Int64 n = 0, end = 0;
          if (!TakeLineSpan(f, n, end) || n < 0 || end < copied || end - copied > Int64{1} << 30)
            throw TToolError("a worker process sent damaged lines");
          const bool last = most > 0 && n >= most - hits;
          if (last && n > most - hits) {
            // The search word's most is passed within these lines: only
            // those up to it are the run's.
            std::string batch(static_cast<std::size_t>(end - copied), '\0');
            std::size_t got = 0;
            const int err = FileSystem().ReadFull(line_files[k], batch.data(), batch.size(), copied, got);
            if (err != 0 || got != batch.size())
              throw TToolError(std::string("cannot read the lines of a worker process (") +
                               (err ? std::strerror(err) : "cut short") + ")");
            end = copied + static_cast<Int64>(first_lines(batch, most - hits));
            n = most - hits;
          }
          if (const int err = printer.CopyLines(line_files[k], copied, end))
            throw TToolError(std::string("cannot copy the lines of a worker process (") + std::strerror(err) + ")");
          copied = end;
          hits += n;
          return !last;
        };
        relay.done = [&] {
          ++k;
          copied = 0;
        };
        relay.progress = [&](Int64 bytes, Int64 words) {
          bar.Update(own_bytes + bytes, total_bytes, own_words + words);
        };
        relay.interrupted = &g_interrupted;
        workers.Relay(relay);
      }
      source.AddSkipped(workers.Skipped());
    } else {
      TWorkers workers(ranges, [&](const TItemRange& r, TWorkerChannel& out) {
        if (worker_lines) {
          make_lines(r, out, [&](Int64 made, const std::string& text) { SendLines(out, made, text); });
          return source.Skipped() - skipped_before;
        }
        std::string frame;
        out.before_note = [&] { FlushHits(out, frame); };
        const auto send = [&](const THitView& view, std::u16string_view before, std::u16string_view after) {
          PutHit(frame, view, search.HitWord(), before, after, keep);
          out.DataWhenFull(frame);
        };
        for (std::size_t fi = r.first; fi < r.end; ++fi) search.ReadText(fi, need_text, send, {}, piece_done);
        FlushHits(out, frame);
        return source.Skipped() - skipped_before;
      });
      TWorkers::THandlers relay;
      std::vector<Int64> found(search.Matcher().Words().size(), 0);
      std::size_t words_left = found.size();
      relay.data = [&](std::string_view f) {
        if (worker_lines) {
          Int64 n = 0;
          std::string_view text;
          if (!TakeLines(f, n, text) || n < 0) throw TToolError("a worker process sent damaged lines");
          const bool last = most > 0 && n >= most - hits;
          if (last && n > most - hits) {
            text = text.substr(0, first_lines(text, most - hits));
            n = most - hits;
          }
          printer.AddLines(text);
          hits += n;
          return !last;
        }
        const bool whole = TakeHits(f, [&](const THitView& view, Integer w, std::u16string_view before,
                                          std::u16string_view after) {
          if (words_left == 0) return;
          if (w < 0 || static_cast<std::size_t>(w) >= found.size())
            throw TToolError("a worker process sent damaged hits");
          if (most > 0 && found[static_cast<std::size_t>(w)] >= most) return;
          on_hit(view, before, after);
          if (most > 0 && ++found[static_cast<std::size_t>(w)] >= most) --words_left;
        });
        if (!whole) throw TToolError("a worker process sent damaged hits");
        return words_left > 0;
      };
      relay.progress = [&](Int64 bytes, Int64 words) { bar.Update(bytes, total_bytes, words); };
      relay.interrupted = &g_interrupted;
      workers.Relay(relay);
      source.AddSkipped(workers.Skipped());
    }
  }
  bar.Finish();
  if (catch_interrupt) {
    if (g_interrupted) {
      // What was found so far, and no results file or picture: those are
      // never left partial (the results file is removed with its writer).
      if (sorter) sorter->Stopped(table ? static_cast<THitSink&>(*table) : printer);
      if (table)
        table->Stopped();
      else
        printer.Stopped(hits);
      return kExitInterrupted;
    }
    ::sigaction(SIGINT, &g_previous_interrupt, nullptr);
  }
  for (THitSink* s : sinks) s->End(hits);
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace cv::tool
