// The colour records a visual style paints with: ordinary text and search
// words, for lists and for the text viewer.
#pragma once

#include "core/my_types_mini.h"

namespace cv {

// text, selected text, background, selected background of the style.
TMyCanvasColourRec StyleStandardColours(int style);
// The same with the text viewer's text and background.
TMyCanvasColourRec StyleStandardColoursViewtext(int style);
// The four colours with default typeface strike-out (for deleted entries)
// and no highlight typeface.
TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypeface(int style);
TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypefaceViewtext(int style);
// Search words: the pairs swapped (text on the highlight, selected text on
// the background), both typefaces bold.
TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypeface(int style);
TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypefaceViewText(int style);

}  // namespace cv
