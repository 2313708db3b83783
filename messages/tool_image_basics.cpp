/*
 * Keeps the process-wide icon size state and converts dimensions to and from pixel sizes, falling
 * back to dim16 (16 pixels) for an out-of-range dimension or an unmatched size.
 */
#include "messages/tool_image_basics.h"

namespace cv {

Integer GlobalImageHeight = 20;
TImageDimensions GlobalImageDimension = dim20;
Single GlobalMonitorFontScale = 1.0f;

Integer ImageDimensionToInteger(TImageDimensions d) {
  return d < kImageDimensionCount ? ImageDimensionSizes[d] : ImageDimensionSizes[dim16];
}

TImageDimensions IntegerToImageDimension(Integer n) {
  for (int d = 0; d < kImageDimensionCount; ++d)
    if (ImageDimensionSizes[d] == n) return static_cast<TImageDimensions>(d);
  return dim16;
}

}  // namespace cv
