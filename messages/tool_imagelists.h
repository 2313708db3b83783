// Which position of a master image list shows the icon of a command's tag.
//
// The small lists (16 to 48 pixels) have an icon for almost every command;
// the 64-pixel list and the large lists (96 and 128 pixels) only for the
// tools, their gear icons and a few more.  Tag 161 stands for the running
// tool's own icon and tag 66 for its gear icon.  The positions come from
// tool_image_tags.txt (through gen_tool_image_tables.py).
#pragma once

#include <array>

#include "core/my_types_mini.h"
#include "messages/tool_image_basics.h"
#include "platform/types.h"

namespace cv {

constexpr Integer kNoImageTag = -1;
constexpr Integer kRunningToolTag = 161;
constexpr Integer kRunningToolGearTag = 66;
constexpr int kSmallImageCount = 149;

// In which sizes the icon at each position of the small lists exists.
extern const std::array<std::array<Byte, kImageDimensionCount>, kSmallImageCount> CVicon_table;

Integer ToolTypeToTagNumber(tool_type t);
// The tool's gear icon for the five main tools; otherwise its own tag.
Integer ToolTypeGearToTagNumber(tool_type t);
// The position of tag's icon in the list of icons height pixels high; -1 when
// that list has none (or there is no list of that height).
Integer ImageListMainNum(Integer tag, Integer height);
Integer ImageListMainNum(Integer tag, TImageDimensions d);

}  // namespace cv
