// Output of the analysis commands (collocates, dispersion, wordlist,
// keywords): the format chosen with --format, where --tsv is kept as another
// name for --format tsv, and the cells of their numbers.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/types.h"
#include "tools/table_output.h"
#include "tools/tool_support.h"

namespace cv::tool {

// --format, or tsv when --tsv is given; UsageError when the two disagree.
inline TTableFormat AnalysisFormat(const TArgs& args) {
  if (!args.Has("--tsv")) return TableFormatFromArgs(args);
  if (args.Has("--format") && TableFormatFromArgs(args) != TTableFormat::kTsv)
    throw UsageError("--tsv and --format " + ShownName(args.Value("--format")) + " ask for different formats");
  return TTableFormat::kTsv;
}

inline std::string CountCell(Int64 v) { return std::to_string(v); }

// A measure: "-" when it could not be computed (NaN), "inf" or "-inf" when
// it is infinite (the JSON Lines writer turns each into null);
// in the text format with `decimals` decimals, otherwise with 17
// significant digits, so that it reads back as the same double.
inline std::string ScoreCell(double v, TTableFormat format, int decimals) {
  if (std::isnan(v)) return "-";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char cell[64];
  if (format == TTableFormat::kText)
    std::snprintf(cell, sizeof cell, "%.*f", decimals, v);
  else
    std::snprintf(cell, sizeof cell, "%.17g", v);
  return cell;
}

}  // namespace cv::tool
