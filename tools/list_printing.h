// The tables of the count-based commands printed from their lists
// (tools/results_lists.h): what a run, --load and corvane merge print.
#pragma once

#include <string>

#include "platform/types.h"
#include "tools/results_lists.h"
#include "tools/table_output.h"

namespace cv::tool {

// The entries in their order, the first `top` (0: all).
void PrintWordList(const TWordListData& list, long long top, TTableFormat format, const TRunHeader& header);

// The entries in their order (sorted by frequency) met at least min_freq
// times in at least min_range texts, the first `top` of them (0: all).
void PrintNgramList(const TNgramListData& list, Int64 min_freq, Integer min_range, long long top,
                    TTableFormat format, const TRunHeader& header);

// The scores of every type observed at least min_freq times in the spans,
// ordered by the measure named `by` (ll, mi, ...; UsageError for another),
// the first `top` (0: all).
void PrintCollocates(const TCollocateData& data, Int64 min_freq, const std::string& by, long long top,
                     TTableFormat format, const TRunHeader& header);

// The measures over the texts and over data.parts equal parts of the
// running words, then the rows of the texts and the parts; the plot as PNG
// and SVG when their names are not empty.
void PrintDispersion(const TDispersionData& data, TTableFormat format, const TRunHeader& header,
                     const std::string& png, const std::string& svg);

}  // namespace cv::tool
