// Icon sizes of the suite's master image lists, and the process-wide icon
// height that forms correct for the screen's pixel density.
#pragma once

#include <array>

#include "platform/types.h"

namespace cv {

enum TImageDimensions : Byte { dim16, dim20, dim24, dim32, dim40, dim48, dim64, dim96, dim128 };
constexpr int kImageDimensionCount = 9;

using TImageDimensionsArray = std::array<Integer, kImageDimensionCount>;

inline constexpr TImageDimensionsArray ImageDimensionSizes = {16, 20, 24, 32, 40, 48, 64, 96, 128};

extern Integer GlobalImageHeight;              // 20 at start
extern TImageDimensions GlobalImageDimension;  // dim20 at start
extern Single GlobalMonitorFontScale;          // 1.0 at start

Integer ImageDimensionToInteger(TImageDimensions d);
// The dimension of exactly n pixels; dim16 for any size that has none.
TImageDimensions IntegerToImageDimension(Integer n);

}  // namespace cv
