// corvane dispersion: how evenly the search words spread over the texts and
// over equal parts of the corpus.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/canvas.h"
#include "platform/canvas_library.h"
#include "platform/file_system.h"
#include "platform/geometry.h"
#include "platform/nls.h"
#include "stats/maths_routines.h"
#include "tools/analysis_output.h"
#include "tools/commands.h"
#include "tools/jobs.h"
#include "tools/jobs_data.h"
#include "tools/concord_matcher.h"
#include "tools/libraries.h"
#include "tools/list_printing.h"
#include "tools/results_lists.h"
#include "tools/node_scan.h"
#include "tools/results_merge.h"
#include "tools/output_file.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// The usage text printed by --help. Its column list and its "-" for a measure that cannot be
// computed describe the rows that PrintDispersion writes.
constexpr char kHelp[] =
    "usage: corvane dispersion WORDS [PATHS...] [options]\n"
    "       corvane dispersion --load FILE [options]\n"
    "\n"
    "How evenly the hits of WORDS spread over the text files under PATHS\n"
    "(default: the current folder), taken text by text and in --parts equal\n"
    "parts of the running words (counted as corvane wordlist counts them).\n"
    "For each division: Juilland's D (of the hits per word of each text, or\n"
    "of the hits of each part), Carroll's D2 (of the hits of each text or\n"
    "part) and Gries' DP = 0.5 x the sum over texts or parts of |hit share -\n"
    "size share| (0: spread as the sizes are; towards 1: all in one place).\n"
    "The hits and words of each text and part follow.\n"
    "\n"
    "      --parts N      equal parts of the corpus (default 10)\n"
    "  -o, --save FILE    save the texts' sizes and hits as a results file\n"
    "      --load FILE    print a saved dispersion again (--format, --png, --svg)\n"
    "      --format F     text (default), tsv, csv or jsonl\n"
    "      --tsv          the same as --format tsv\n"
    "      --png FILE     also paint a dispersion plot as a PNG image: one bar per\n"
    "                     text (its name and hits to the left), a tick per hit at\n"
    "                     its place in the text (the first 2000 texts)\n"
    "      --svg FILE     the same plot as an SVG drawing\n"
    "  -m, --mask MASKS   file-name masks (default *)\n"
    "      --no-subfolders  do not walk into subfolders\n"
    "      --no-zip       read zip archives as plain files (not their members)\n"
    "      --member-limit MB  pass over zip members that expand to more (default 256)\n"
    "  -j, --jobs N       processes that read the texts, each its share of them\n"
    "                     (default: one per core); the result is the same for any N\n"    "\n"
    "Columns: level, name, tokens, hits, juilland_d, carroll_d2, gries_dp.  The\n"
    "first row (level \"texts\", name \"*\") gives the corpus and the measures\n"
    "over the texts, the second (\"parts\", \"*\") the measures over the parts;\n"
    "then one row per text (\"text\", its name) and per part (\"part\", its\n"
    "number from 1), with their tokens and hits and the measures left empty.\n"
    "The text format rounds the measures; tsv, csv and jsonl give them in full.\n"
    "A measure that cannot be computed (no hits, no words) is shown as \"-\"\n"
    "(null in jsonl).\n";

// One division of the corpus, either a text or an equal part, with its running words and the hits
// in it.
struct TDivision {
  std::string name;
  Int64 tokens = 0;
  Int64 hits = 0;
  // Parts leave this at 0. For a text, PaintDispersionPlot subtracts it from each corpus-wide hit
  // position to place the hit within the text.
  Int64 first = 0;  // a text's first running word (over all texts)
};

// The dispersion plot: a row per text (at most kPlotMaxTexts), its name in
// a label column, then a grey bar for its running words with a black tick
// for each hit.  Row i (from 0) spans y = kPlotMargin + i kPlotRow and
// its bar the kPlotBar pixels from 4 below that; the bar runs from
// x = kPlotBarLeft to kPlotWidth - kPlotMargin.  A hit whose first word is
// word w of a text of n words has its tick (kPlotTick pixels wide) at
// x = kPlotBarLeft + floor((w + 0.5) / n * (bar width - kPlotTick)).
constexpr Integer kPlotWidth = 800;
constexpr Integer kPlotMargin = 10;
constexpr Integer kPlotRow = 24;
constexpr Integer kPlotBar = 16;
constexpr Integer kPlotBarLeft = 220;
constexpr Integer kPlotTick = 2;
// PrintDispersion sizes the picture for at most this many rows and writes a note when texts are
// left out of the plot.
constexpr std::size_t kPlotMaxTexts = 2000;
constexpr TColor kPlotBarColour = 0xE0E0E0;
constexpr TColor kPlotTickColour = 0x000000;

// Paints the plot of `texts`, whose hits (first words, over all texts, in
// text order) are `at`.
void PaintDispersionPlot(TCanvas& canvas, const std::vector<TDivision>& texts, const std::vector<Int64>& at) {
  // The whole canvas is filled white first, so everything outside the bars and labels is
  // background.
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = 0xFFFFFF;
  canvas.FillRect(Rect(0, 0, canvas.Size().cx, canvas.Size().cy));
  // Worked numbers: bar_right = 800 - 10 = 790 and bar_width = 790 - 220 = 570. A tick's left edge
  // therefore lies between 220 and 220 + 568 = 788, and the tick never passes the bar's end at
  // 790.
  const Integer bar_right = kPlotWidth - kPlotMargin, bar_width = bar_right - kPlotBarLeft;
  canvas.SetBkMode(TRANSPARENT);
  // `next` walks `at` across all rows. The hits are in text order, so each text's hits are the
  // t.hits entries that follow those of the texts before it.
  std::size_t next = 0;  // the first hit of the text painted
  for (std::size_t i = 0; i < texts.size() && i < kPlotMaxTexts; ++i) {
    const TDivision& t = texts[i];
    const Integer top = kPlotMargin + static_cast<Integer>(i) * kPlotRow, bar_top = top + 4;
    const std::string label = ShownName(t.name) + " (" + std::to_string(t.hits) + ")";
    // The label is clipped 8 pixels short of the bar, so a long name stops before it.
    const TRect clip = Rect(kPlotMargin, top, kPlotBarLeft - 8, top + kPlotRow);
    canvas.Font.Color = 0x000000;
    canvas.ExtTextOut(kPlotMargin, bar_top, ETO_CLIPPED, &clip, U16(label));
    canvas.Brush.Color = kPlotBarColour;
    canvas.FillRect(Rect(kPlotBarLeft, bar_top, bar_right, bar_top + kPlotBar));
    canvas.Brush.Color = kPlotTickColour;
    // The `next < at.size()` test stops at the end of `at` even if the texts' hit counts add up to
    // more.
    for (Int64 k = 0; k < t.hits && next < at.size(); ++k, ++next) {
      // Example: a text with first = 1000 and tokens = 200 has a hit at 1049. Then rel = (49 +
      // 0.5) / 200 = 0.2475 and x = 220 + floor(0.2475 × 568) = 360. A text with no words puts
      // every tick at the bar's left end.
      const double rel = t.tokens > 0 ? (static_cast<double>(at[next] - t.first) + 0.5) / static_cast<double>(t.tokens) : 0;
      const Integer x = kPlotBarLeft + static_cast<Integer>(std::floor(std::clamp(rel, 0.0, 1.0) * (bar_width - kPlotTick)));
      canvas.FillRect(Rect(x, bar_top, x + kPlotTick, bar_top + kPlotBar));
    }
  }
}

// The three measures of one division. A value left as NaN marks a measure that was not computed.
struct TSpread {
  double d = std::numeric_limits<double>::quiet_NaN();
  double d2 = std::numeric_limits<double>::quiet_NaN();
  double dp = std::numeric_limits<double>::quiet_NaN();
};

// Gries' DP of hits over divisions of the given sizes; NaN without hits or
// words.
double DeviationOfProportions(const std::vector<TDivision>& parts, Int64 tokens, Int64 hits) {
  // Without hits or words, the shares below would divide by zero.
  if (hits <= 0 || tokens <= 0) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0;
  // Example: two divisions of 60 and 40 words hold 3 and 1 of 4 hits. The sum is |0.75 − 0.6| +
  // |0.25 − 0.4| = 0.3, so DP = 0.15.
  for (const TDivision& p : parts)
    sum += std::fabs(static_cast<double>(p.hits) / static_cast<double>(hits) -
                     static_cast<double>(p.tokens) / static_cast<double>(tokens));
  return 0.5 * sum;
}

// D from the runtime over the rates (hits per word, or counts when the
// divisions are equal), D2 from the runtime over the counts, DP.
TSpread SpreadOf(const std::vector<TDivision>& parts, Int64 tokens, Int64 hits, bool rates) {
  TSpread s;
  std::vector<double> values;
  std::vector<Integer> counts;
  for (const TDivision& p : parts) {
    // With rates, a division of no words contributes 0 instead of dividing by zero. Without rates,
    // the raw hit count is used.
    values.push_back(rates ? (p.tokens > 0 ? static_cast<double>(p.hits) / static_cast<double>(p.tokens) : 0.0)
                           : static_cast<double>(p.hits));
    // Counts are capped at Integer's largest value, so narrowing from Int64 cannot wrap.
    counts.push_back(static_cast<Integer>(std::min<Int64>(p.hits, std::numeric_limits<Integer>::max())));
  }
  // With no hits, D and D2 are not attempted and stay NaN.
  if (hits > 0) {
    // An exception from either computation leaves only that measure NaN instead of ending the run.
    try {
      s.d = DispersionValue(values);
    } catch (const std::exception&) {
    }
    try {
      s.d2 = RelativeEntropy(counts);
    } catch (const std::exception&) {
    }
  }
  // DP is always called, since it returns NaN itself when there are no hits or words.
  s.dp = DeviationOfProportions(parts, tokens, hits);
  return s;
}

}  // namespace

// Builds the text and part divisions from the data, paints any requested pictures, then writes the
// two summary rows and one row per text and per part. Both --load and a fresh search print through
// here, so the output comes out the same for both.
void PrintDispersion(const TDispersionData& data, TTableFormat format, const TRunHeader& header,
                     const std::string& png, const std::string& svg) {
  const Int64 part_count = data.parts;
  std::vector<TDivision> texts;
  std::vector<Int64> at;  // the first word of each hit, over all texts
  Int64 tokens = 0;
  // Each stored hit is relative to its own text. Adding the running total `tokens` puts the hits
  // on one corpus-wide scale, and the text's `first` records that offset.
  for (const TDispersionText& t : data.texts) {
    texts.push_back({t.name, t.tokens, static_cast<Int64>(t.at.size()), tokens});
    for (Int64 a : t.at) at.push_back(tokens + a);
    tokens += t.tokens;
  }
  const Int64 hits = static_cast<Int64>(at.size());

  // Equal parts of the running words: part p holds [p N / P, (p + 1) N / P).
  std::vector<TDivision> parts(static_cast<std::size_t>(part_count));
  for (Int64 p = 0; p < part_count; ++p) {
    parts[static_cast<std::size_t>(p)].name = std::to_string(p + 1);
    const auto bound = [&](Int64 q) {
      // Multiplying in 128 bits keeps q × tokens from overflowing. Example: tokens = 25 and 10
      // parts give bounds 0, 2, 5, 7, 10, 12, 15, 17, 20, 22, 25, so the parts hold 2 and 3 words
      // in turn.
      return static_cast<Int64>(static_cast<unsigned __int128>(q) * static_cast<unsigned __int128>(tokens) /
                                static_cast<unsigned __int128>(part_count));
    };
    parts[static_cast<std::size_t>(p)].tokens = bound(p + 1) - bound(p);
  }
  for (Int64 a : at) {
    // The part whose range holds word a (a hit at the very end counts in the last).
    Int64 p = tokens > 0 ? static_cast<Int64>(static_cast<unsigned __int128>(a) * part_count / tokens) : 0;
    // The clamp keeps p within the parts. With no words, every hit goes to the first part.
    p = std::min(p, part_count - 1);
    while (p > 0 && static_cast<unsigned __int128>(p) * tokens / part_count > static_cast<unsigned __int128>(a)) --p;
    while (p + 1 < part_count &&
           static_cast<unsigned __int128>(p + 1) * tokens / part_count <= static_cast<unsigned __int128>(a))
      ++p;
    ++parts[static_cast<std::size_t>(p)].hits;
  }
  if (!png.empty() || !svg.empty()) {
    const std::size_t rows = std::min(texts.size(), kPlotMaxTexts);
    // Height is at least one row, so an empty corpus still gets a valid picture. Example: 3 texts
    // give 2 × 10 + 3 × 24 = 92 pixels.
    const Integer height = 2 * kPlotMargin + std::max<Integer>(1, static_cast<Integer>(rows)) * kPlotRow;
    // Each canvas is painted and saved whole. A null canvas means the picture could not be made at
    // that size.
    auto paint = [&](std::unique_ptr<TCanvas> canvas, const std::string& name) {
      if (!canvas)
        throw TToolError("cannot make a picture of " + std::to_string(kPlotWidth) + " by " + std::to_string(height) +
                         " pixels");
      canvas->Font.Name = "DejaVu Sans";
      canvas->Font.PixelSize = 12;
      PaintDispersionPlot(*canvas, texts, at);
      if (!canvas->SaveToFile(name)) throw TToolError("cannot write " + ShownName(name));
    };
    if (!png.empty()) paint(CreateImageCanvas(kPlotWidth, height), png);
    if (!svg.empty()) paint(CreateSvgCanvas(kPlotWidth, height), svg);
    // Only the plot is cut: the table rows below still cover every text.
    if (texts.size() > rows)
      Note("the plot shows the first " + std::to_string(rows) + " of " + std::to_string(texts.size()) + " texts");
  }
  // Over the texts, D works on hits per word because texts differ in size. Over the parts, whose
  // sizes differ by at most one word, raw counts are used.
  const TSpread over_texts = SpreadOf(texts, tokens, hits, true);
  const TSpread over_parts = SpreadOf(parts, tokens, hits, false);

  TTableWriter out(stdout, format,
                   {{"level", false}, {"name", false}, {"tokens", true}, {"hits", true}, {"juilland_d", true},
                    {"carroll_d2", true}, {"gries_dp", true}},
                   header);
  // Rows for single texts and parts pass a null spread, so they get no measure cells of their own.
  auto row = [&](const char* level, const std::string& name, Int64 t, Int64 h, const TSpread* s) {
    std::vector<std::string> cells = {level, name, CountCell(t), CountCell(h)};
    if (s)
      for (double v : {s->d, s->d2, s->dp}) cells.push_back(ScoreCell(v, format, 4));
    out.Row(cells);
  };
  row("texts", "*", tokens, hits, &over_texts);
  row("parts", "*", tokens, hits, &over_parts);
  for (const TDivision& t : texts) row("text", t.name, t.tokens, t.hits, nullptr);
  for (const TDivision& p : parts) row("part", p.name, p.tokens, p.hits, nullptr);
  out.Finish();
}

// Either reprints a saved dispersion with --load, or searches the corpus and gathers each text's
// size and hit positions from all worker processes. It then optionally saves them and prints
// through PrintDispersion.
int DispersionCommand(const TArgList& argv) {
  const TArgs args(argv, WithSourceOptions({{"--save", "-o", true},
                          {"--load", nullptr, true},
                          {"--parts", nullptr, true},
                          {"--format", nullptr, true},
                          {"--tsv", nullptr, false},
                          {"--png", nullptr, true},
                          {"--svg", nullptr, true},
                          {"--help", "-h", false}}));
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  const TTableFormat format = AnalysisFormat(args);
  const std::string png = args.Value("--png"), svg = args.Value("--svg");
  // Painting is checked before anything is read, so a run does not search the whole corpus only to
  // fail at the picture.
  if ((!png.empty() || !svg.empty()) && !CairoCanvasAvailable())
    throw TToolError("painting is not available (" + CairoCanvasLoadError() + ")");
  if (args.Has("--load")) {
    const std::string file = args.Value("--load");
    if (!args.Positional().empty()) throw UsageError("--load prints a saved dispersion: it takes no words or paths");
    if (args.Has("--parts")) throw UsageError("--parts is that of the saved dispersion: it cannot change on --load");
    std::vector<TFileId> inputs;
    TFileStat st;
    // When the loaded file can be examined, its device and inode are passed to the picture
    // targets' checks.
    if (FileSystem().Status(file, st) == 0) inputs.emplace_back(st.device, st.inode);
    for (const std::string* name : {&png, &svg})
      if (!name->empty()) TOutputFile check(*name, inputs);
    const TDispersionData data = LoadDispersion(file);
    TRunHeader header{"dispersion", argv, TypedWords(U8(data.search)),
                      {{"loaded", file}, {"parts", std::to_string(data.parts)}}, {}};
    PrintDispersion(data, format, header, png, svg);
    return kExitOk;
  }
  if (args.Positional().empty()) throw UsageError("dispersion needs the words to find (see --help)");
  if (args.Positional()[0].empty()) throw UsageError("the search word is empty");
  // Read with default 10 and bounds 1 and 1000000. At least one part keeps PrintDispersion's part
  // arithmetic from dividing by zero.
  const Int64 part_count = args.Number("--parts", 10, 1, 1000000);

  TCairn cairn;
  TNodeSearch search(args);
  TTextSource& source = search.source;
  // The targets are checked before anything is read; the canvas writes
  // each picture whole at the end.
  for (const std::string* name : {&png, &svg})
    if (!name->empty()) TOutputFile check(*name, source.InputIds());
  std::unique_ptr<TOutputFile> save;
  if (args.Has("--save")) save = std::make_unique<TOutputFile>(args.Value("--save"), source.InputIds());

  // The callbacks fill these vectors. text_begin opens a division, hit appends a first word and
  // counts it in the newest text, and text_end sets that text's size.
  std::vector<TDivision> texts;
  std::vector<Int64> at;  // the first word of each hit
  Int64 text_first = 0;
  TNodeScanCallbacks on;
  on.text_begin = [&](std::size_t i) { texts.push_back({source.Items()[i].name, 0, 0, text_first}); };
  on.hit = [&](Int64 first, Int64) {
    at.push_back(first);
    ++texts.back().hits;
  };
  // `words` is the count after this text, so its size is the difference from text_first, which
  // then moves on to the next text's start.
  on.text_end = [&](std::size_t, Int64 words) {
    texts.back().tokens = words - text_first;
    text_first = words;
  };
  TProgressBar bar(&cairn);
  // The texts [first, end) read, each with its hits.
  const auto scan = [&](std::size_t first, std::size_t end) {
    ScanNodes(source, search.matcher, on, &bar, nullptr, first, end);
    TDispersionData part;
    std::size_t next = 0;
    for (const TDivision& t : texts) {
      TDispersionText dt{t.name, t.tokens, {}};
      // `next` walks `at` in text order, matching each text's hits to its own count.
      for (Int64 k = 0; k < t.hits; ++k) dt.at.push_back(at[next++] - t.first);
      part.texts.push_back(std::move(dt));
    }
    return part;
  };
  // Each text is measured alone: the workers' texts, in text order, are all
  // the texts.
  TDispersionData data;
  ScanInJobs(source, JobsFromArgs(args), bar, data, scan, SendDispersion, TakeDispersion,
             [&](TDispersionData&& part) { AddDispersion(data, std::move(part)); },
             "a worker process sent damaged dispersion counts");
  // The search words and part count are set after merging, because they belong to the whole run
  // rather than to any worker's share.
  data.search = search.options.typed;
  data.parts = static_cast<Integer>(part_count);
  // The results file holds the texts, the search words and the part count, which is what --load
  // needs to rebuild the parts.
  if (save) SaveDispersion(*save, data);

  TRunHeader header{"dispersion", argv, TypedWords(args.Positional()[0]), SourceSettings(search.source_options),
                    CorpusFingerprint(source.Items())};
  // "parts" is placed first among the header's settings, ahead of the source settings.
  header.settings.insert(header.settings.begin(), {"parts", std::to_string(part_count)});
  PrintDispersion(data, format, header, png, svg);
  // Any input that could not be read gives the skipped status, even though the full table was
  // printed.
  return source.Skipped() > 0 ? kExitSkipped : kExitOk;
}

}  // namespace cv::tool
