#include "messages/tool_imagelists.h"

#include <algorithm>
#include <iterator>

namespace cv {

namespace {

struct TTagPosition {
  Integer tag;
  Integer position;
};

#include "messages/tool_image_tables.inc"

// Binary search with lower_bound, so each table must be sorted by ascending tag; a tag not in the
// table gives kNoImageTag.
template <std::size_t N>
Integer Lookup(const TTagPosition (&table)[N], Integer tag) {
  const auto it = std::lower_bound(std::begin(table), std::end(table), tag,
                                   [](const TTagPosition& e, Integer t) { return e.tag < t; });
  return it != std::end(table) && it->tag == tag ? it->position : kNoImageTag;
}

// Indexed by tool_type ordinal; -1 marks a tool with no icon tag, which ImageListMainNum then
// reports as having no image.
constexpr Integer kToolTags[kToolTypeCount] = {51, 50, 49, 159, 160, 306, -1, 300, 302,
                                                304, 62, -1, 301, 303, 307, 308, 305, -1};
constexpr Integer kGearTags[5] = {136, 133, 135, 137, 134};

std::array<std::array<Byte, kImageDimensionCount>, kSmallImageCount> MakeIconTable() {
  std::array<std::array<Byte, kImageDimensionCount>, kSmallImageCount> t{};
  for (int row = 0; row < kSmallImageCount; ++row) {
    // Rows 0 to 16 and 138 to 142 exist in every size; other rows only up to dim48, so row 20 at
    // dim64 is 0.
    const bool every_size = row <= 16 || (row >= 138 && row <= 142);
    for (int d = 0; d < kImageDimensionCount; ++d) t[row][d] = (every_size || d <= dim48) ? 1 : 0;
  }
  return t;
}

}  // namespace

const std::array<std::array<Byte, kImageDimensionCount>, kSmallImageCount> CVicon_table = MakeIconTable();

Integer ToolTypeToTagNumber(tool_type t) {
  return static_cast<int>(t) < kToolTypeCount ? kToolTags[t] : kNoImageTag;
}

Integer ToolTypeGearToTagNumber(tool_type t) {
  // Ordinals 0 to 4 take a gear tag (ordinal 1 gives 133 instead of 50); any other ordinal falls
  // back to the plain tag.
  return static_cast<int>(t) < 5 ? kGearTags[t] : ToolTypeToTagNumber(t);
}

Integer ImageListMainNum(Integer tag, Integer height) {
  enum { kSmall, k64, kLarge, kNone } table = kNone;
  switch (height) {
    case 16: case 20: case 24: case 32: case 40: case 48: table = kSmall; break;
    case 64: table = k64; break;
    case 96: case 128: table = kLarge; break;
    default: return kNoImageTag;
  }
  if (tag == kRunningToolTag || tag == kRunningToolGearTag) {
    const Integer own = tag == kRunningToolTag ? ToolTypeToTagNumber(current_tool_var)
                                               : ToolTypeGearToTagNumber(current_tool_var);
    // A tool without a tag has no icon; never look the stand-in tags up again.
    if (own < 0 || own == kRunningToolTag || own == kRunningToolGearTag) return kNoImageTag;
    tag = own;
  }
  switch (table) {
    case kSmall: return Lookup(kTagPositions_small, tag);
    case k64: return Lookup(kTagPositions_t64, tag);
    default: return Lookup(kTagPositions_large, tag);
  }
}

Integer ImageListMainNum(Integer tag, TImageDimensions d) { return ImageListMainNum(tag, ImageDimensionToInteger(d)); }

}  // namespace cv
