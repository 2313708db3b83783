// The colours of word roles and of the visual styles' gradients and scroll
// bars, beside the four style colours of style_colour_tables.h.
//
// Pure functions of the style ordinal (0..12; any other ordinal gives the
// "other" colour).  Colours are $BBGGRR; clBtnFaceSys is a system colour.
#pragma once

#include "painting/style_colour_tables.h"
#include "platform/types.h"

namespace cv {

// Roles with one value for every style.
TColor GetABaseTMSTextColour(int style);
TColor GetABaseTMSTextColour_TAGS(int style);
TColor GetABaseTMSTextColour_SEARCHWORD(int style);
TColor GetABaseTMSTextColour_MAINSORT(int style);
TColor GetABaseTMSTextColour_SECONDSORT(int style);
TColor GetABaseTMSTextColour_THIRDSORT(int style);
TColor GetABaseTMSTextColour_CONTEXTWORD(int style);
TColor GetABaseTMSTextColour_DELETED(int style);
TColor GetABaseTMSTextColour_MOSTFREQUENT(int style);
TColor GetABaseTMSTextColour_VIEWTEXT_KWS(int style);
TColor GetABaseTMSBackgroundColour_VIEWTEXT_KWS(int style);
TColor GetABaseTMSColour_TIMELINE_HITS_LINE(int style);
TColor GetABaseTMSColour_TIMELINE_HITS_BLOB(int style);
TColor GetABaseTMSColour_TIMELINE_QUANTITY_LINE(int style);
TColor GetABaseTMSColour_TIMELINE_QUANTITY_BLOB(int style);
TColor GetABaseTMSColour_TIMELINE_QUANTITY_FILL(int style);
TColor GetABaseTMSColour_TIMELINE_YEAR_DIVIDER(int style);
TColor GetABaseTMSColour_TIMELINE_HORIZ_DIVIDER(int style);
TColor GetABaseTMSColour_SORT_TRIANGLE(int style);
TColor GetABaseTMSColour_WONT_FIT(int style);
TColor GetABaseTMSUNwantedTextColour(int style);
TColor GetABaseTMSUNWantedBackgroundColour(int style);

// Roles that repeat another.
TColor GetABaseTMSColour_CLOUD_WORD(int style);             // the text colour
TColor GetABaseTMSTextColour_VIEWTEXT(int style);           // the text colour
TColor GetABaseTMSColour_CLOUD_SHAPE(int style);            // most-frequent text
TColor GetABaseTMSColour_CLOUD_WORD_BACKGROUND(int style);  // the background, as all below
TColor GetABaseTMSColour_CLOUD_BACKGROUND(int style);
TColor GetABaseTMSBackgroundColour_VIEWTEXT(int style);
TColor GetABaseTMSBackgroundColour_TAGS(int style);
TColor GetABaseTMSBackgroundColour_SEARCHWORD(int style);
TColor GetABaseTMSBackgroundColour_MAINSORT(int style);
TColor GetABaseTMSBackgroundColour_SECONDSORT(int style);
TColor GetABaseTMSBackgroundColour_THIRDSORT(int style);
TColor GetABaseTMSBackgroundColour_CONTEXTWORD(int style);
TColor GetABaseTMSBackgroundColour_DELETED(int style);
TColor GetABaseTMSBackgroundColour_MOSTFREQUENT(int style);

// Roles that depend on the style.
TColor GetABaseTMSGradientBackgroundLightColour(int style);
TColor GetABaseTMSGradientBackgroundDarkColour(int style);
TColor GetABaseTMSScrollLightBackgroundColour(int style);
TColor GetABaseTMSScrollDarkBackgroundColour(int style);
TColor GetABaseTMSScrollTextColour(int style);

}  // namespace cv
