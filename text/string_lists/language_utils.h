// The colours with which the n-th search item's hits are shown, so that
// several search words can be told apart on screen.  n mod 5 picks one of
// five schemes; a negative n uses the scheme of 0.
#pragma once

#include "core/my_types_mini.h"
#include "platform/types.h"

namespace cv {

TMyCanvasColourRec SearchFoundColoursFromNumber(Integer n);
// colourset as above; both typefaces bold; all else zero.
TMyCanvasColourRecAndTypeface SearchFoundColoursAndFontStyleFromNumber(Integer n);
// The text colour of scheme n; scheme 0 (and a negative n) is the base text
// colour of the visual style.
TColor TextColourFromNumber(Integer n, int style = 0);

}  // namespace cv
