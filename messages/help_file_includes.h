// Help topic names from help numbers, through a help map file of lines
// "Topic_name = 1234".
#pragma once

#include "platform/types.h"

namespace cv {

// The topic that mapfile (UTF-8 or 8-bit text) gives for number: for each
// line, trimmed, the digits after the first "=" (and the spaces after it);
// on a match, the text from the start of the line up to the first character
// at or below the space or the "=" itself, whichever comes first.  Empty
// when no line matches or the file cannot be read.  ok (when given) is false
// exactly when the file could not be read.
string NameFromNumber(Integer number, const string& mapfile, bool* ok = nullptr);

}  // namespace cv
