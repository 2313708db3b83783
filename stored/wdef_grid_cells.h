// One cell of a result grid (in memory) and the helpers that split its text
// into prefix (or tag), word and suffix, mark it not applicable, and swap
// column headings.
#pragma once

#include <span>
#include <vector>

#include "core/my_types_mini.h"
#include "files/file_utils.h"
#include "platform/types.h"
#include "settings_format/settings_enums.h"
#include "stored/grid_heading.h"
#include "stored/wdef_utilities.h"
#include "text/words_and_markup.h"

namespace cv {

enum drawgrid_data_types : Byte { ddt_string, ddt_integer, ddt_single, ddt_plot, ddt_julian_date, ddt_dateplot };
enum TStatsDataType : Byte { tsdt_float, tsdt_string };

struct TGeneralPlotArray {
  std::vector<Integer> positions;
  Integer words_in_file = 0;
  Integer words_in_biggest_file = 0;
};

struct TGrid_data_rec {
  TGrid_head32 GridHeading;
  drawgrid_data_types data_type = ddt_string;
  Integer TrueColumn = 0, TrueRow = 0, concordance_hit_len = 0, concordance_midpoint = 0, sentence_start_pos = 0;
  void* wordsAndTagDisplayer = nullptr;
  void* colourfontList = nullptr;
  bool deleted = false, joined_elsewhere = false, hasjoined = false, matched = false;
  Byte marcacao = 0;
  TGeneralPlotArray plot_data;
  Integer total_words_in_all_files = 0;
  TTimeLineDataRec timeline_data;
  TPalavra word_details;  // prefix or tag, word, suffix
  string kwic_full_length_text, plot_mainword;
  Single n = 0;
  bool BiggestInTheRow = false, DataOK = false, IsEdgeData = false, IsMainWordColumn = false, ShowAsRaw = false,
       ShowAsPercent = false, ShowAsHeading = false, MoreDataNeeded = false, negative_result = false,
       NonApplicable = false, Show_prefix = false, show_suffix = false, show_word = false;
  Single raw_single = 0, raw_out_of = 0;
  decltype(TGrid_head32::column_data) grid_column_data = {};
  TStatsDataType data_form = tsdt_float;
  double textual_date = 0;
  TCVFilestatus FileStatus = fs_unknown;
  Integer tag_number1Based = 0, spares = 0;
};

struct TWordSegments_Colours_rec {
  std::array<string, 3> chunks;
  std::array<TColor, 3> text_colours{};
  std::array<TColor, 3> background_colours{};
};

// The shown parts of the cell: chunk 0 the prefix (when Show_prefix), 1 the
// word (show_word), 2 the suffix (show_suffix), each only when not empty;
// chunks 0 and 2 in the text and background colours of wh_tags, chunk 1 in
// those of wh_normal_text.  Every chunk starts empty, in 0 on 0xFFFFFF.
// colours is indexed by TWordHandlingColours (entries it lacks leave the
// starting colours).
TWordSegments_Colours_rec DataStringSegments(const TGrid_data_rec& cell,
                                             std::span<const TMyCanvasColourRecAndTypeface> colours);
// The shown parts joined; "n/a" when that is empty.
string RelevantAffixesOfStringData(const TGrid_data_rec& cell);
string ThreeAffixesOfPalavra(const TPalavra& p);
// n = -999998 empties the word; any other n gives "n/a" and n = -999999.
// Either way the cell becomes a string cell showing the word alone, marked
// not applicable.
void SetDataRecStringNonApplicable(TGrid_data_rec& cell);
// Nothing when either index is outside the array.
void ExchangeTwoHeadings(Integer a, Integer b, std::vector<TGrid_head32>& headings);

}  // namespace cv
