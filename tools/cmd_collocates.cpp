// corvane collocates: the words that occur near the search words, with
// their association scores.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "platform/nls.h"
#include "stats/maths_routines.h"
#include "text/studies/word_frequency.h"
#include "tools/commands.h"
#include "tools/concord_matcher.h"
#include "tools/libraries.h"
#include "tools/node_scan.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

constexpr char kHelp[] =
    "usage: corvane collocates WORDS [PATHS...] [options]\n"
    "\n"
    "The words found within a span around the hits of WORDS (the node) in the\n"
    "text files under PATHS (default: the current folder).  Words are counted\n"
    "as corvane wordlist counts them.  For each collocate: how often it occurs\n"
    "in the span (OBS) and how often it would by chance (EXP = node freq x\n"
    "collocate freq x span / tokens), the node and collocate frequencies, and\n"
    "the scores MI, MI3, T, Z, LL (log-likelihood), DICE, LOGRATIO, LOGDICE\n"
    "(14 + log2 of 2 OBS / (node freq + collocate freq)) and CHI2 (Pearson's\n"
    "chi-square of the same table as LL, without continuity correction).\n"
    "\n"
    "      --left N       words to the left of the node (default 5)\n"
    "      --right N      words to the right of the node (default 5)\n"
    "      --min-freq N   leave out collocates seen fewer times in the span (default 1)\n"
    "      --by MEASURE   order: ll (default), mi, mi3, t, z, dice, logratio,\n"
    "                     logdice, chi2 or obs\n"
    "  -n, --top N        print the N first collocates (default 100; 0: all)\n"
    "      --tsv          print tab-separated columns with full precision\n"
    "  -m, --mask MASKS   file-name masks (default *)\n"
    "      --no-subfolders  do not walk into subfolders\n"
    "      --no-zip       read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "\n"
    "A score that cannot be computed is shown as \"-\".\n";

enum TMeasure { kLL, kMI, kMI3, kT, kZ, kDice, kLogRatio, kLogDice, kChi2, kObs, kMeasures };
constexpr const char* kMeasureNames[kMeasures] = {"ll",       "mi",      "mi3",  "t",  "z", "dice",
                                                  "logratio", "logdice", "chi2", "obs"};

struct TCollocate {
  std::uint32_t id;
  Int64 obs;
  double expected;
  double score[kMeasures];
};

// A score, or NaN when the runtime's routine reports a floating-point fault.
template <typename F>
double Score(F f) {
  try {
    return static_cast<double>(f());
  } catch (const std::exception&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

void AppendScore(std::string& out, double v, const char* format) {
  char cell[48];
  if (std::isnan(v))
    std::snprintf(cell, sizeof cell, "%s", "-");
  else
    std::snprintf(cell, sizeof cell, format, v);
  out += cell;
}

}  // namespace

int CollocatesCommand(const TArgList& argv) {
  const TArgs args(argv, {{"--left", nullptr, true},
                          {"--right", nullptr, true},
                          {"--min-freq", nullptr, true},
                          {"--by", nullptr, true},
                          {"--top", "-n", true},
                          {"--tsv", nullptr, false},
                          {"--mask", "-m", true},
                          {"--no-subfolders", nullptr, false},
                          {"--no-zip", nullptr, false},
                          {"--member-limit", nullptr, true},
                          {"--help", "-h", false}});
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.Positional().empty()) throw UsageError("collocates needs the words to find (see --help)");
  if (args.Positional()[0].empty()) throw UsageError("the search word is empty");
  const Int64 left = args.Number("--left", 5, 0, 1000);
  const Int64 right = args.Number("--right", 5, 0, 1000);
  if (left + right == 0) throw UsageError("the span is empty: give --left or --right above 0");
  const Int64 min_freq = args.Number("--min-freq", 1, 1, std::numeric_limits<Integer>::max());
  const long long top = args.Number("--top", 100, 0, 2147483647);
  const std::string by_name = args.Value("--by", "ll");
  int by = -1;
  for (int m = 0; m < kMeasures; ++m)
    if (by_name == kMeasureNames[m]) by = m;
  if (by < 0) throw UsageError("--by takes ll, mi, mi3, t, z, dice, logratio, logdice, chi2 or obs");
  const bool tsv = args.Has("--tsv");

  TCairn cairn;
  TMatchOptions mo;
  mo.typed = U16(args.Positional()[0]);
  TConcordMatcher matcher(mo, GetUserDefaultLCID());
  TTextSource source(SourceOptionsFromArgs(args));
  std::vector<std::string> paths(args.Positional().begin() + 1, args.Positional().end());
  if (paths.empty()) paths.push_back(".");
  source.Choose(paths);

  // Word types by folded key; each keeps the spelling met first.
  std::unordered_map<string, std::uint32_t> ids;
  std::vector<string> spelling;
  std::vector<Int64> freq;
  // The running words of the current text still needed by a span: word
  // `at` sits at window[at - window_base].
  std::vector<std::uint32_t> window;
  Int64 window_base = 0, text_first = 0;
  struct TNode {
    Int64 first, words;
  };
  std::vector<TNode> pending;  // nodes whose right span is not read yet
  std::unordered_map<std::uint32_t, Int64> obs;
  Int64 nodes = 0;
  string key;

  auto count_span = [&](const TNode& n, Int64 text_end) {
    const Int64 from = std::max(text_first, n.first - left);
    const Int64 to = std::min(text_end, n.first + n.words + right);
    for (Int64 at = from; at < to; ++at) {
      if (at >= n.first && at < n.first + n.words) continue;
      ++obs[window[static_cast<std::size_t>(at - window_base)]];
    }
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
    Int64 keep = std::max(window_base, words - left);
    if (!pending.empty()) keep = std::min(keep, std::max(window_base, pending.front().first - left));
    if (keep - window_base > static_cast<Int64>(window.size() / 2) && keep - window_base > 4096) {
      window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(keep - window_base));
      window_base = keep;
    }
  };

  TNodeScanCallbacks on;
  Int64 words_now = 0;
  on.text_begin = [&](std::size_t) {
    window.clear();
    window_base = text_first = words_now;
  };
  on.word = [&](Int64 at, std::u16string_view w) {
    key.assign(w);
    for (char16_t& c : key) c = FoldedUnit(c);
    auto it = ids.find(key);
    if (it == ids.end()) {
      it = ids.emplace(key, static_cast<std::uint32_t>(spelling.size())).first;
      spelling.emplace_back(w);
      freq.push_back(0);
    }
    ++freq[it->second];
    window.push_back(it->second);
    words_now = at + 1;
  };
  // Hits come after the words of their piece, so the window is trimmed only
  // once a piece's hits are all in.
  on.piece_end = [&](Int64 words) { settle(words, false); };
  on.hit = [&](Int64 first, Int64 words) {
    ++nodes;
    pending.push_back({first, words});
  };
  on.text_end = [&](std::size_t, Int64 words) {
    words_now = words;
    settle(words, true);
  };
  TProgressBar bar(&cairn);
  const Int64 tokens = ScanNodes(source, matcher, on, &bar);

  // The scores.
  const Int64 span = left + right;
  const Tdouble_smallint_type span_halves{static_cast<SmallInt>(left), static_cast<SmallInt>(right)};
  std::vector<TCollocate> list;
  for (const auto& [id, o] : obs) {
    if (o < min_freq) continue;
    const Int64 F2 = freq[id];
    TCollocate c{id, o, static_cast<double>(nodes) * static_cast<double>(F2) * static_cast<double>(span) /
                            static_cast<double>(std::max<Int64>(tokens, 1)),
                 {}};
    // The runtime's measures in double precision: the table of the span is
    // (J, F2 - J, S F1 - J, N - F1 - F2 + J).
    for (const auto& [m, stat] : {std::pair{kLL, MI_log_likelihood}, {kMI, MI_MI}, {kMI3, MI_MI3}, {kT, MI_T_Score},
                                  {kZ, MI_Z}, {kDice, MI_Dice}, {kLogRatio, MI_Log_Ratio}})
      c.score[m] = Score([&] { return RelationshipComputationDouble(stat, o, nodes, F2, tokens, span_halves); });
    c.score[kChi2] = Score([&] { return ChiSquare_SameCorpus(nodes, F2, o, span, tokens); });
    c.score[kLogDice] = 14.0 + std::log2(c.score[kDice]);
    c.score[kObs] = static_cast<double>(o);
    list.push_back(c);
  }
  auto folded = [&](std::uint32_t id) {
    string k = spelling[id];
    for (char16_t& ch : k) ch = FoldedUnit(ch);
    return k;
  };
  std::sort(list.begin(), list.end(), [&](const TCollocate& a, const TCollocate& b) {
    const double x = a.score[by], y = b.score[by];
    // Scores that could not be computed go last.
    if (std::isnan(x) != std::isnan(y)) return std::isnan(y);
    if (!std::isnan(x) && x != y) return x > y;
    if (a.obs != b.obs) return a.obs > b.obs;
    return folded(a.id) < folded(b.id);
  });

  std::string out;
  char line[256];
  if (!tsv) {
    std::snprintf(line, sizeof line,
                  "Collocates of %s: %lld nodes, %lld tokens, span %lld left %lld right, %zu collocates\n",
                  Shown(mo.typed).c_str(), static_cast<long long>(nodes), static_cast<long long>(tokens),
                  static_cast<long long>(left), static_cast<long long>(right), list.size());
    out += line;
    out += "     N  COLLOCATE                  OBS        EXP   NODE.F   COLL.F        MI       MI3         T"
           "         Z          LL      DICE  LOGRATIO   LOGDICE        CHI2\n";
  } else {
    out += "collocate\tobs\texp\tnode_freq\tcoll_freq\tmi\tmi3\tt\tz\tll\tdice\tlogratio\tlogdice\tchi2\n";
  }
  const std::size_t n = top > 0 ? std::min<std::size_t>(static_cast<std::size_t>(top), list.size()) : list.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TCollocate& c = list[i];
    const string& w = spelling[c.id];
    if (tsv) {
      AppendShown(out, w);
      std::snprintf(line, sizeof line, "\t%lld\t%.17g\t%lld\t%lld", static_cast<long long>(c.obs), c.expected,
                    static_cast<long long>(nodes), static_cast<long long>(freq[c.id]));
      out += line;
      for (int m : {kMI, kMI3, kT, kZ, kLL, kDice, kLogRatio, kLogDice, kChi2}) {
        out += '\t';
        AppendScore(out, c.score[m], "%.17g");
      }
    } else {
      std::snprintf(line, sizeof line, "%6zu  ", i + 1);
      out += line;
      AppendShown(out, w);
      out.append(w.size() < 22 ? 22 - w.size() : 0, ' ');
      std::snprintf(line, sizeof line, " %8lld %10.3f %8lld %8lld", static_cast<long long>(c.obs), c.expected,
                    static_cast<long long>(nodes), static_cast<long long>(freq[c.id]));
      out += line;
      const struct {
        int m;
        const char* f;
      } cols[] = {{kMI, " %9.3f"},   {kMI3, " %9.3f"},   {kT, " %9.3f"},        {kZ, " %9.3f"},
                  {kLL, " %11.3f"},  {kDice, " %9.5f"},  {kLogRatio, " %9.3f"}, {kLogDice, " %9.3f"}, {kChi2, " %11.3f"}};
      for (const auto& col : cols) {
        if (std::isnan(c.score[col.m])) {
          std::snprintf(line, sizeof line, col.m == kLL || col.m == kChi2 ? " %11s" : " %9s", "-");
          out += line;
        } else {
          AppendScore(out, c.score[col.m], col.f);
        }
      }
    }
    out += '\n';
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace cv::tool
