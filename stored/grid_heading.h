// The column heading record of the result grids.
#pragma once

#include <array>

#include "platform/types.h"
#include "settings_format/settings_enums.h"

namespace cv {

enum editable_type : Byte { nao_pode, maiusc, minusc, tanto_faz };

// One column heading of a result grid (in memory).
struct TGrid_head32 {
  Byte alignment = 0;  // TCVAlignment: centre, default, right, decimal, plotting, spare, conc, spare2
  Byte typefaces = 0;  // set of TMy_typeface
  Byte editable = 0;   // editable_type
  Single minimum = 0;
  Byte decimals = 0;
  Integer vestigial_TextColour = 0;
  Integer user_specified_background = 0;
  bool allow_case_change = false;
  bool extra_computed = false;
  bool numerical = false;
  bool heading_visible = false;
  SmallInt original_column = 0;
  SmallInt pixel_width96 = 0;
  Byte output_case = 0;  // TOutput_results_case
  bool ShowAsApproximate = false;
  bool may_have_old_data_unsafe = false;
  Byte previous_decimals = 0;
  bool wordwrap = false;
  bool has_custom_heading = false;
  bool percent_data = false;
  Byte version = 0;
  Integer HelpContext = 0;
  Integer localization_number = 0;
  std::array<Integer, 10> column_data = {};  // the column's summary values
  Byte timeline_basis = 0;                   // TTimeLinePlotbase
  bool timelinerounded = false;
  Byte SortStateAscending = 0;  // TtriBool
  bool has_custom_colours = false;
  Byte span = 0;  // TConcordance_span_type
  Byte extra_column_type = 0;
  bool has_layout_changed_background = false;
  bool has_layout_changed_foreground = false;
  bool show_special_text_colour = false;
  Integer show_as_percent_colour = 0;
  Integer special_text_colour = 0;
  string hint;
  string heading;
};

}  // namespace cv
