// corvane wordlist and corvane keywords.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/file_system.h"
#include "platform/nls.h"
#include "stats/maths_routines.h"
#include "text/studies/word_frequency.h"
#include "tools/analysis_output.h"
#include "tools/commands.h"
#include "tools/jobs.h"
#include "tools/jobs_data.h"
#include "tools/list_printing.h"
#include "tools/results_file.h"
#include "tools/results_lists.h"
#include "tools/results_merge.h"
#include "tools/libraries.h"
#include "tools/output_file.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Printed only for --help; wordlist with no arguments counts the current folder.
constexpr char kWordlistHelp[] =
    "usage: corvane wordlist [PATHS...] [options]\n"
    "       corvane wordlist --load FILE\n"
    "\n"
    "Counts the words (runs of letters and digits, case folded) of the text\n"
    "files under PATHS (default: the current folder) and prints them by\n"
    "frequency, with the number of texts each occurs in.\n"
    "\n"
    "  -o, --save FILE      save the word list as a results file\n"
    "      --load FILE      print a saved word list again\n"
    "  -n, --top N          print the N most frequent words (default 100; 0: all)\n"
    "      --min-length N   leave out shorter words\n"
    "      --lemmas FILE    count each variant under its head word\n"
    "      --stop FILE      leave out the words of a stop list\n"
    "  -m, --mask MASKS     file-name masks (default *)\n"
    "      --no-subfolders  do not walk into subfolders\n"
    "      --no-zip         read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "  -j, --jobs N         processes that count the texts, each its share of them\n"
    "                       (default: one per core); the list is the same for any N\n"
    "      --format F       text (default), tsv, csv or jsonl\n"
    "      --tsv            the same as --format tsv\n"
    "\n"
    "Columns: word (as first met, or the head word of a lemma), freq (times\n"
    "met), texts (number of texts it was met in).  Printed by frequency, then\n"
    "by the case-folded word.\n";

// Printed for --help; keywords without exactly two positional arguments raises UsageError instead.
constexpr char kKeywordsHelp[] =
    "usage: corvane keywords STUDY REFERENCE [options]\n"
    "\n"
    "Keywords of STUDY against REFERENCE.  Each is a word list saved by\n"
    "corvane wordlist, a TSV frequency list (a name ending in .tsv), or a text\n"
    "file or folder (listed on the fly).  A TSV frequency list has a line\n"
    "\"word TAB frequency [TAB texts]\" per word, as corvane wordlist --format tsv\n"
    "writes it (its first comment line and column names are passed over).  For each\n"
    "word: its frequencies, log-likelihood with its p-value, log ratio and\n"
    "%DIFF.  Words are kept when at least --min-freq in STUDY and p is at\n"
    "most --p (defaults from the keyword settings).\n"
    "\n"
    "  -n, --top N        print at most N keywords (default: settings, else 100)\n"
    "      --p P          largest p-value kept\n"
    "      --min-freq N   smallest frequency in STUDY\n"
    "      --negatives    also list negative keywords (under-used in STUDY)\n"
    "      --sort KEY     ll (default), logratio or diff\n"
    "      --ref-format K auto (default: as above), tsv (REFERENCE is a TSV\n"
    "                     frequency list whatever its name) or text (REFERENCE is\n"
    "                     read as text even when its name ends in .tsv)\n"
    "      --format F     text (default), tsv, csv or jsonl\n"
    "      --tsv          the same as --format tsv\n"
    "  -j, --jobs N       processes that count a text folder listed on the fly\n"
    "                     (default: one per core); the result is the same for any N\n"
    "\n"
    "Columns: word, freq (in STUDY), ref_freq (in REFERENCE), ll (the\n"
    "log-likelihood G2, negative for a word under-used in STUDY), p (its\n"
    "p-value, one degree of freedom), logratio (log2 of the ratio of the\n"
    "relative frequencies) and pct_diff (the percentage difference of the\n"
    "relative frequencies; \"inf\" for a word absent from REFERENCE, null in\n"
    "jsonl).  The text format rounds them; tsv, csv and jsonl give them in full.\n";

// Counts the words of items [first, end) of source.
TWordCounts CountWords(TTextSource& source, std::size_t first, std::size_t end, Integer min_len,
                       TProgressBar& bar) {
  TWordCounts counts;
  const Int64 total = source.TotalBytes();
  Int64 done = 0;
  TWordFrequencyCounter& counter = counts.counter;
  // Progress is measured in bytes read, summed across every item, against the source's total.
  source.on_bytes = [&](Int64 b) { done += b; };
  for (std::size_t i = first; i < end; ++i) {
    // A text passed over before any of it was read is not one of the list's
    // texts.
    bool fed = false;
    // The callback's return value tells the source how much of the piece was used; only the units
    // from fresh up to that point are counted.
    source.Read(i, TPieceShape{}, [&](std::u16string_view piece, Int64, std::size_t fresh, bool last) {
      fed = true;
      // A piece may end inside a word (a long run with no white space is
      // cut where the reading stops): that word waits for the next piece.
      // Only a word longer than the whole piece is cut where it stands.
      std::size_t end = piece.size();
      if (!last) {
        while (end > fresh && IsWordUnit(piece[end - 1])) --end;
        if (end == fresh) end = piece.size();
      }
      counter.AddText(piece.data() + fresh, end - fresh, min_len);
      bar.Update(done, total, counter.Tokens());
      return end;
    });
    // Only texts that delivered at least one piece are named in the list.
    if (!fed) continue;
    counts.files.push_back(source.Items()[i].name);
    // Called once for each text that was fed, after all of its pieces.
    counter.NextText();
  }
  // The total is the counter's token count after every text has been added.
  counts.tokens = counter.Tokens();
  return counts;
}

// Counts the words of the texts chosen in source, in `jobs` processes.
// With top > 0 only the `top` most frequent entries are put in order (see
// SortByFrequency): enough for a list that is only printed.
TWordListData BuildList(TTextSource& source, Integer min_len, const std::string& lemmas, const std::string& stops,
                        const TCairn* cairn, std::size_t jobs, std::size_t top = 0) {
  TProgressBar bar(cairn);
  // Each worker counts its texts; their counts added in text order to this
  // process's own (whose texts come first) are the counts of all the texts,
  // with the spellings and order of the words first met.  A worker's
  // entries are added to the counter as its frames come.
  TWordCounts all;
  // The first part to arrive is moved in whole, counter included. Each later part adds only its
  // file names and token total here, because its entries went into all.counter as its frames were
  // taken.
  bool first = true;
  ScanInJobs(
      source, jobs, bar, all,
      [&](std::size_t from, std::size_t end) { return CountWords(source, from, end, min_len, bar); },
      SendWordCounts,
      [&](std::string_view frame, TWordCounts& part) { return TakeWordCounts(frame, part, all.counter); },
      [&](TWordCounts&& part) {
        if (first) {
          all = std::move(part);
          first = false;
          return;
        }
        all.files.insert(all.files.end(), std::make_move_iterator(part.files.begin()),
                         std::make_move_iterator(part.files.end()));
        // The sum is checked for overflow instead of being allowed to wrap.
        if (__builtin_add_overflow(all.tokens, part.tokens, &all.tokens))
          throw TToolError("the counts add up beyond 2^63");
      },
      "a worker process sent a damaged word list");
  TWordListData list;
  list.files = std::move(all.files);
  list.tokens = all.tokens;
  // Entries are read out only after every part has been merged.
  list.entries = all.counter.Entries();
  // The bar is finished before lemmas and stop words are applied; that step reads no texts.
  bar.Finish();
  if (!lemmas.empty() || !stops.empty()) {
    TLemmatiser lem(tt_wordlist);
    if (!lemmas.empty()) lem.Load(lemmas, 0);
    if (!stops.empty()) lem.Load(stops, 2);
    std::vector<TWordCount> merged;
    std::unordered_map<string, std::size_t> at;
    for (TWordCount& e : list.entries) {
      // Stop words and head words are looked up by the word upper-cased in the user's locale.
      const string upper = UpperCaseLocale(e.word, GetUserDefaultLCID());
      if (lem.IsStopWord(upper)) {
        // Dropped stop words are taken off the token total too, so keyword ratios are computed
        // against the words that remain.
        list.tokens -= e.freq;
        continue;
      }
      const string head = lem.HeadWord(upper);
      // Variants with a head word merge under the head's case-folded key, spelled as the head
      // word, at the place of the first variant met. Example: "ran" (freq 5, texts 3) and "runs"
      // (freq 2, texts 4) become "run" (freq 7, texts 4).
      if (!head.empty()) {
        string key = head;
        for (char16_t& c : key) c = FoldedUnit(c);
        const auto it = at.find(key);
        if (it == at.end()) {
          at.emplace(key, merged.size());
          merged.push_back({head, e.freq, e.texts});
        } else {
          merged[it->second].freq += e.freq;
          // Texts of a lemma: at least those of its most spread variant.
          merged[it->second].texts = std::max(merged[it->second].texts, e.texts);
        }
        continue;
      }
      // Words without a head word share the same key map, so spellings that differ only in case
      // merge, and a word that equals a head word after folding joins that lemma's entry.
      string key = e.word;
      for (char16_t& c : key) c = FoldedUnit(c);
      const auto it = at.find(key);
      if (it == at.end()) {
        at.emplace(key, merged.size());
        merged.push_back(std::move(e));
      } else {
        merged[it->second].freq += e.freq;
        merged[it->second].texts = std::max(merged[it->second].texts, e.texts);
      }
    }
    list.entries.swap(merged);
  }
  // With top > 0 only the first top entries are put in order; 0 sorts them all.
  SortByFrequency(list.entries, top);
  return list;
}

// A frequency list as TSV: lines "word TAB frequency [TAB texts]", cells
// escaped as corvane's TSV output escapes them (\t, \n, \r, \\).  A first
// line starting with '#' (the command line of corvane's own output) and a
// first row of column names (one whose frequency is not a number) are
// passed over, as are empty lines.  Anything else that is not such a line
// is refused with its line number: a list read wrongly would give wrong
// keywords without a sign.
TWordListData LoadTsvList(const std::string& file) {
  std::string bytes;
  // Files of 2 GiB or more, and read failures, end the command with TToolError.
  if (FileSystem().ReadWholeFile(file, bytes, Int64{1} << 31) != 0)
    throw TToolError("cannot read " + ShownName(file));
  // A UTF-8 byte-order mark is removed so it does not become part of the first word or header.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  TWordListData list;
  // The list file itself stands as the list's only text.
  list.files.push_back(file);
  // \t, \n and \r become control characters; any other escaped character stands for itself, so
  // "\\" gives one backslash. A lone backslash at the end of a cell is kept.
  auto unescaped = [](std::string_view cell) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      if (cell[i] != '\\' || i + 1 == cell.size()) {
        out += cell[i];
        continue;
      }
      const char c = cell[++i];
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
  };
  // True only when the whole cell is a non-negative decimal that fits Int64: "", "12 " and "-1"
  // are all refused.
  auto whole = [](std::string_view cell, Int64& v) {
    const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return !cell.empty() && r.ec == std::errc() && r.ptr == cell.data() + cell.size() && v >= 0;
  };
  std::size_t from = 0;
  Int64 line_no = 0;
  bool first_row = true;
  while (from < bytes.size()) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + from, end - from);
    // When the last line has no newline, from goes past the end and the loop stops.
    from = end + 1;
    ++line_no;
    // CRLF line ends are accepted.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A '#' line is passed over only as the very first line; later it is an ordinary row and is
    // checked as one.
    if (line.empty() || (line_no == 1 && line[0] == '#')) continue;
    std::vector<std::string_view> cells;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      cells.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    // texts stays 1 for a row with only word and frequency.
    Int64 freq = 0, texts = 1;
    const bool numbers = cells.size() >= 2 && whole(cells[1], freq) && (cells.size() < 3 || whole(cells[2], texts));
    // Only the first checked row may be taken as column names, and only when it has 2 or 3 cells.
    // Example: "word\tfreq" is passed over, while a first row "word\tfreq\ttexts\textra" is
    // refused.
    if (first_row && !numbers && cells.size() >= 2 && cells.size() <= 3) {
      first_row = false;  // the column names
      continue;
    }
    first_row = false;
    // texts must be at most 0x7FFFFFFF so the cast to Integer below keeps its value.
    if (!numbers || cells.size() > 3 || cells[0].empty() || texts > 0x7FFFFFFF)
      throw TToolError(ShownName(file) + ", line " + std::to_string(line_no) +
                       ": not \"word TAB frequency [TAB texts]\" (give the reference as a text with --ref-format text)");
    // Rows with frequency 0 are accepted but add nothing to the list.
    if (freq == 0) continue;
    TWordCount e;
    e.word = U16(unescaped(cells[0]));
    e.freq = freq;
    e.texts = static_cast<Integer>(texts);
    // Checked before adding so the token total cannot overflow.
    if (list.tokens > std::numeric_limits<Int64>::max() - freq) throw TToolError(ShownName(file) + ": the frequencies add up beyond 2^63");
    list.tokens += freq;
    list.entries.push_back(std::move(e));
  }
  // Sorted in full, with no top, since every entry may be looked up.
  SortByFrequency(list.entries);
  return list;
}

// Case-insensitive ".tsv" suffix test; names shorter than four characters never match.
bool EndsWithTsv(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".tsv";
}

}  // namespace

// Prints the entries in their stored order; a top of 0 or less prints them all, otherwise at most
// top rows.
void PrintWordList(const TWordListData& list, long long top, TTableFormat format, const TRunHeader& header) {
  TTableWriter out(stdout, format, {{"word", false}, {"freq", true}, {"texts", true}}, header);
  const std::size_t n = top > 0 ? std::min<std::size_t>(static_cast<std::size_t>(top), list.entries.size())
                                : list.entries.size();
  std::vector<std::string> row(3);
  for (std::size_t i = 0; i < n; ++i) {
    const TWordCount& e = list.entries[i];
    row[0] = U8(e.word);
    row[1] = CountCell(e.freq);
    row[2] = CountCell(e.texts);
    out.Row(row);
  }
  out.Finish();
}

int WordlistCommand(const TArgList& argv) {
  const TArgs args(argv, WithSourceOptions({{"--save", "-o", true},
                          {"--load", nullptr, true},
                          {"--top", "-n", true},
                          {"--min-length", nullptr, true},
                          {"--lemmas", nullptr, true},
                          {"--stop", nullptr, true},
                          {"--format", nullptr, true},
                          {"--tsv", nullptr, false},
                          {"--help", "-h", false}}));
  if (args.Has("--help")) {
    std::fputs(kWordlistHelp, stdout);
    return 0;
  }
  // The default is 100; 0 prints every word.
  const long long top = args.Number("--top", 100, 0, 2147483647);
  const TTableFormat format = AnalysisFormat(args);
  // --load reprints a saved list; paths and source options are not used, and no texts are read.
  if (args.Has("--load")) {
    const std::string file = args.Value("--load");
    PrintWordList(LoadWordList(file), top, format,
              TRunHeader{"wordlist", argv, {}, {{"loaded", file}, {"top", std::to_string(top)}}, {}});
    return 0;
  }
  // The shortest length is 1 and the longest 1000.
  const Integer min_len = static_cast<Integer>(args.Number("--min-length", 1, 1, 1000));
  const TSourceOptions source_options = SourceOptionsFromArgs(args);
  TTextSource source(source_options);
  TCairn cairn;
  std::vector<std::string> paths = args.Positional();
  // With no paths the current folder is counted.
  if (paths.empty()) paths.push_back(".");
  source.Choose(paths);
  // The target is checked before anything is counted.
  std::unique_ptr<TOutputFile> out;
  if (args.Has("--save")) out = std::make_unique<TOutputFile>(args.Value("--save"), source.InputIds());
  // A list that is saved is kept whole and in order; one that is only
  // printed needs its top in order.
  const TWordListData list = BuildList(source, min_len, args.Value("--lemmas"), args.Value("--stop"), &cairn,
                                       JobsFromArgs(args), out ? 0 : static_cast<std::size_t>(top));
  // The whole list is saved, not just its printed top.
  if (out) SaveWordList(*out, list);
  // The header records the options, a fingerprint of the chosen texts and the source settings, so
  // a saved output can be matched to its run.
  TRunHeader header{"wordlist", argv, {},
                    {{"top", std::to_string(top)},
                     {"min_length", std::to_string(min_len)},
                     {"lemmas", args.Value("--lemmas")},
                     {"stop", args.Value("--stop")}},
                    CorpusFingerprint(source.Items())};
  const TSettingList chosen = SourceSettings(source_options);
  header.settings.insert(header.settings.end(), chosen.begin(), chosen.end());
  PrintWordList(list, top, format, header);
  // The list is printed even when inputs were skipped; the exit status then tells of the skipped
  // inputs.
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

// ---------------------------------------------------------------------------

int KeywordsCommand(const TArgList& argv) {
  const TArgs args(argv, {{"--top", "-n", true},
                          {"--p", nullptr, true},
                          {"--min-freq", nullptr, true},
                          {"--negatives", nullptr, false},
                          {"--sort", nullptr, true},
                          {"--ref-format", nullptr, true},
                          {"--format", nullptr, true},
                          {"--tsv", nullptr, false},
                          {"--jobs", "-j", true},
                          {"--help", "-h", false}});
  if (args.Has("--help")) {
    std::fputs(kKeywordsHelp, stdout);
    return 0;
  }
  // Exactly STUDY and REFERENCE, in that order.
  if (args.Positional().size() != 2) throw UsageError("keywords needs STUDY and REFERENCE (see --help)");
  TCairn cairn;
  const TKeywordChoices ks = cairn.KeywordsSettings();
  // Keyword settings supply defaults only when positive; otherwise p is 0.000001, min-freq 3 and
  // top 100.
  double max_p = ks.max_p > 0 ? ks.max_p : 0.000001;
  if (args.Has("--p")) {
    char* end = nullptr;
    const std::string v = args.Value("--p");
    // The whole value must parse; NaN fails the range test, as do 0 and anything above 1.
    max_p = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || !(max_p > 0 && max_p <= 1)) throw UsageError("--p wants a value above 0, at most 1");
  }
  const Int64 min_freq = args.Number("--min-freq", ks.min_freq > 0 ? ks.min_freq : 3, 1, 2147483647);
  const long long top = args.Number("--top", ks.max_wanted > 0 ? ks.max_wanted : 100, 0, 2147483647);
  const std::string sort_key = args.Value("--sort", "ll");
  if (sort_key != "ll" && sort_key != "logratio" && sort_key != "diff")
    throw UsageError("--sort takes ll, logratio or diff");
  const TTableFormat format = AnalysisFormat(args);
  const std::size_t jobs = JobsFromArgs(args);

  // Checked before either side is read, so a bad value costs no counting.
  const std::string ref_format = args.Value("--ref-format", "auto");
  if (ref_format != "auto" && ref_format != "tsv" && ref_format != "text")
    throw UsageError("--ref-format takes auto, tsv or text");

  Integer skipped = 0;
  // What was read, for the corpus fingerprint: the texts listed, or the
  // list file itself.
  std::vector<TTextItem> read;
  // A file whose status cannot be read is recorded with size 0.
  auto list_file = [&](const std::string& p) {
    TFileStat st;
    read.push_back({p, "", 0, FileSystem().Status(p, st) == 0 ? st.size : 0});
  };
  // "tsv" always loads a TSV list, and "text" skips both list branches even for a results file.
  // With "auto", a .tsv name that is not a word-list results file loads as TSV, a word-list or
  // concordance results file loads as a saved list, and anything else is counted.
  auto get = [&](const std::string& p, const std::string& kind) {
    // A results file is read as a word list, or refused when it is of
    // another kind; a TSV frequency list as such; anything else is listed
    // on the fly.
    if (kind == "tsv" || (kind == "auto" && EndsWithTsv(p) && !IsResultsFile(p, tt_wordlist, lt_word_list))) {
      list_file(p);
      return LoadTsvList(p);
    }
    if (kind == "auto" &&
        (IsResultsFile(p, tt_wordlist, lt_word_list) || IsResultsFile(p, tt_kwic, lt_concordance_list))) {
      list_file(p);
      return LoadWordList(p);
    }
    // Counted with default source options, minimum length 1, no lemmas or stop list and no top, so
    // the whole list is sorted.
    TTextSource source{TSourceOptions{}};
    source.Choose({p});
    read.insert(read.end(), source.Items().begin(), source.Items().end());
    TWordListData list = BuildList(source, 1, "", "", &cairn, jobs);
    skipped += source.Skipped();
    return list;
  };
  // STUDY is always auto-detected; only REFERENCE obeys --ref-format.
  const TWordListData study = get(args.Positional()[0], "auto");
  const TWordListData ref = get(args.Positional()[1], ref_format);
  // Both totals must be positive, because they divide the frequencies.
  if (study.tokens == 0 || ref.tokens == 0) throw TToolError("a word list without words has no keywords");
  // Reference frequencies are summed by case-folded word, so spellings that differ only in case
  // count together; each study entry looks up that sum.
  std::unordered_map<string, Int64> ref_freq;
  for (const auto& e : ref.entries) {
    string k = e.word;
    for (char16_t& c : k) c = FoldedUnit(c);
    ref_freq[k] += e.freq;
  }
  struct TKey {
    const TWordCount* e;
    Int64 f2;
    double ll, p, log_ratio, diff;
    bool diff_infinite;
  };
  std::vector<TKey> keys;
  const double n1 = static_cast<double>(study.tokens), n2 = static_cast<double>(ref.tokens);
  for (const auto& e : study.entries) {
    // Words under --min-freq in STUDY are dropped before any score is computed.
    if (e.freq < min_freq) continue;
    string k = e.word;
    for (char16_t& c : k) c = FoldedUnit(c);
    const auto it = ref_freq.find(k);
    const Int64 f2 = it == ref_freq.end() ? 0 : it->second;
    const double o1 = static_cast<double>(e.freq), o2 = static_cast<double>(f2);
    double ll = Log_Likelihood_Lancaster(o1, o2, n1, n2);
    // The sign comes from the relative frequencies. Example: 10 in 1000 study tokens against 50 in
    // 2000 reference tokens gives 0.01 < 0.025, so ll is made negative.
    const bool negative = o1 / n1 < o2 / n2;
    if (negative) ll = -ll;
    // Under-used words are dropped before the p test unless --negatives is given.
    if (negative && !args.Has("--negatives")) continue;
    // p is computed from |ll| in single precision, so negative keywords are tested the same way.
    const double p = Norberto(static_cast<Single>(std::fabs(ll)));
    if (p > max_p) continue;
    TKey key{&e, f2, ll, p, Log_Ratio(o1, o2, n1, n2), 0, false};
    // Counts are clamped to 0x7FFFFFFF for PercentDiff. Any exception it throws marks the
    // difference as infinite, shown as "inf", as the help says for a word absent from REFERENCE.
    try {
      key.diff = PercentDiff({static_cast<Integer>(std::min<Int64>(e.freq, 0x7FFFFFFF)),
                              static_cast<Integer>(std::min<Int64>(f2, 0x7FFFFFFF))},
                             {static_cast<Integer>(std::min<Int64>(study.tokens, 0x7FFFFFFF)),
                              static_cast<Integer>(std::min<Int64>(ref.tokens, 0x7FFFFFFF))});
    } catch (const std::exception&) {
      key.diff_infinite = true;
    }
    keys.push_back(key);
  }
  // Stable, so ties keep the study list's frequency order; with "diff", infinite differences come
  // first.
  std::stable_sort(keys.begin(), keys.end(), [&](const TKey& a, const TKey& b) {
    if (sort_key == "logratio") return a.log_ratio > b.log_ratio;
    if (sort_key == "diff") {
      if (a.diff_infinite != b.diff_infinite) return a.diff_infinite;
      return a.diff > b.diff;
    }
    return a.ll > b.ll;
  });
  // 17 significant digits let the header give max_p exactly as used.
  char max_p_cell[32];
  std::snprintf(max_p_cell, sizeof max_p_cell, "%.17g", max_p);
  const TRunHeader header{"keywords",
                          argv,
                          {},
                          {{"p", max_p_cell},
                           {"min_freq", std::to_string(min_freq)},
                           {"negatives", args.Has("--negatives") ? "yes" : "no"},
                           {"sort", sort_key},
                           {"top", std::to_string(top)},
                           {"ref_format", ref_format}},
                          CorpusFingerprint(read)};
  TTableWriter out(stdout, format,
                   {{"word", false}, {"freq", true}, {"ref_freq", true}, {"ll", true}, {"p", true},
                    {"logratio", true}, {"pct_diff", true}},
                   header);
  // A top of 0 prints every keyword kept.
  const std::size_t n = top > 0 ? std::min<std::size_t>(static_cast<std::size_t>(top), keys.size()) : keys.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TKey& k = keys[i];
    char p[32];
    // In text output p is rounded to 3 significant digits; other formats give all 17.
    std::snprintf(p, sizeof p, format == TTableFormat::kText ? "%.3g" : "%.17g", k.p);
    out.Row({U8(k.e->word), CountCell(k.e->freq), CountCell(k.f2), ScoreCell(k.ll, format, 2), p,
             ScoreCell(k.log_ratio, format, 2),
             k.diff_infinite ? "inf" : ScoreCell(k.diff, format, 1)});
  }
  out.Finish();
  // Skipped inputs from text that was counted on the fly set the exit status after the keywords
  // are printed.
  return skipped > 0 ? kExitSkipped : kExitOk;
}

}  // namespace cv::tool
