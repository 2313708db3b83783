// Language rules shared by the runtime and the settings library (which
// carries its own copy): one definition, so both give the same answer.
#pragma once

#include "platform/types.h"

namespace cv {

// True when texts in the language can only be handled as Unicode: the
// primary languages whose scripts no 8-bit Windows code page serves well
// (Arabic, Chinese, Hebrew, Japanese, Korean, Thai, Farsi, Vietnamese,
// Pashto), and every locale Windows gives no ANSI code page (Hindi, Tamil,
// Georgian, Armenian and the like).  An LCID nobody knows is false.
bool LanguageRequiresUnicode(LCID lcid);

}  // namespace cv
