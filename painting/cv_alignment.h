// How a cell or a painted line is aligned.  The ordinals are stored in the
// column headings of results files, so they are never renumbered.
#pragma once

#include "platform/types.h"

namespace cv {

enum TCVAlignment : Byte {
  centre_aligned,
  default_aligned,
  right_aligned,
  decimal_aligned,
  plotting_aligned,
  spare_aligned,
  conc_aligned,
  spare2_aligned
};

}  // namespace cv
