// The bridge between the runtime's UTF-16 names and the system's byte names.
//
// A path is a UTF-16 `string`; the system sees it as UTF-8.  Names need not
// be UTF-8 on Linux, so a byte that is not part of well-formed UTF-8 becomes
// the unpaired low surrogate U+DC80..U+DCFF (which no well-formed UTF-8
// decodes to) and back again: any name the system lists can be named to it.
// Every reader that hands a name to a library that opens files itself
// (libzip, say) gives it the SysPath bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace cv {

std::string SysPath(std::u16string_view name);
string FromSysPath(std::string_view path);

}  // namespace cv
