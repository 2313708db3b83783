#include "core/language_rules.h"

#include "platform/nls.h"

namespace cv {

bool LanguageRequiresUnicode(LCID lcid) {
  switch (lcid & 0x3FF) {
    case 0x01: case 0x04: case 0x0D: case 0x11: case 0x12: case 0x1E: case 0x29: case 0x2A: case 0x63:
      return true;
    default:
      break;
  }
  // A locale Windows serves with no ANSI code page.
  return IsValidLCID(lcid) && AnsiCodePageOfLCID(lcid) == 0;
}

}  // namespace cv
