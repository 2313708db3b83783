// The progress bar's caption format: a Format text with two floating-point
// arguments, the bar's value first and its maximum second.
//
// The format comes from a property a user or a form file may set, so it is
// checked item by item before anything is formatted, and only a format whose
// every item takes a float is used:
//
//   format  = { literal | "%%" | item }
//   item    = "%" [ index ":" ] [ "-" ] [ width ] [ "." precision ] type
//   index   = "0" | "1"                 (the value, the maximum)
//   width   = 1 to 3 digits, at most kMaxProgressFormatWidth
//   precision = 1 to 2 digits, at most kMaxProgressFormatPrecision
//   type    = "e" | "f" | "g" | "n" | "m"   (either case)
//
// Items without an index take the arguments in turn; an item past the second
// argument, a "*" width, an integer, string, pointer or character item, or a
// text longer than kMaxProgressFormatLength is refused.  The accepted format
// is then written by the runtime's own Format (platform/sysutils.h), never by
// the C library's printf family.
#pragma once

#include <string_view>

#include "platform/sysutils.h"
#include "platform/types.h"

namespace cv {

constexpr std::size_t kMaxProgressFormatLength = 256;
constexpr int kMaxProgressFormatWidth = 64;
constexpr int kMaxProgressFormatPrecision = 18;

// Whether `format` follows the grammar above.
bool IsValidProgressFormat(std::u16string_view format);

// The caption for `value` and `max`; false (and `out` empty) when the format
// is refused.
bool FormatProgressText(std::u16string_view format, double value, double max, const TFormatSettings& fs,
                        string& out);

}  // namespace cv
