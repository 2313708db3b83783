/*
 * Maps a visual style ordinal to colours for word roles, timeline and sort marks, gradients and
 * scroll bars. Most role functions ignore the style and return one constant. The repeating roles
 * forward to the text, most-frequent or background function, so changing that one function changes
 * all of them. The five style-dependent roles each read one row of kGradients through Row, which
 * sends any out-of-range ordinal to the fallback row. Nothing holds state, so calls may come in
 * any order.
 */
#include "painting/tms_colour_roles.h"

namespace cv {

namespace {

// Short alias that keeps the table rows readable; it marks cells taken from the system button-face
// colour.
constexpr TColor S = clBtnFaceSys;

// One table row: the two gradient ends, the two scroll-bar background ends and the scroll-bar text
// colour, in the order the accessors below read them.
struct GradientColours {
  TColor gradient_light, gradient_dark, scroll_light, scroll_dark, scroll_text;
};

// One row per style 0..12, then the row for any other ordinal.
constexpr GradientColours kGradients[kTMSStyleCount + 1] = {
    {0xFDEADA, 0xFADAC4, 0xFADDC6, 0xDEC4B0, 0x000000},  // 0
    {0xE1E4FF, 0xB469FF, 0xC1B6FF, 0xCBC0FF, 0x000000},  // 1
    {0xE4F0F2, 0x8CC0B1, 0xCFF0EA, 0x81BFAE, 0x000000},  // 2
    {0xFFFFF0, 0xFDF0D7, 0xFFFFFF, 0xFBEDD3, 0x000000},  // 3
    {0xFDEADA, 0xFCDBC1, 0xFFF8F0, 0xED9564, 0x000000},  // 4
    {0xFFFFFF, 0xC0C0C0, S, 0xC0C0C0, 0x000000},         // 5
    {0xFDEADA, 0xFADAC4, 0xFFF8F0, 0xF6E8DC, 0x73391F},  // 6
    {0xFFFFFF, 0xEDE5E0, 0xFFFFFF, 0xEEEAE6, 0x000000},  // 7
    {0xBFBFBF, 0x919191, 0xC0C0C0, 0x4B4B4B, 0xFFFFFF},  // 8
    {0xF6F6F6, 0xDEDEDE, 0xF3F3F3, 0xD4D4D4, 0x000000},  // 9
    {0xF6F6F6, 0xDEDEDE, 0xF3F3F3, 0xD4D4D4, 0x000000},  // 10
    {0xF6F6F6, 0xDEDEDE, 0xF3F3F3, 0xD4D4D4, 0x000000},  // 11
    {0xC0C0C0, 0x908070, 0xF3F3F3, 0xD4D4D4, 0x000000},  // 12
    {S, S, S, S, 0x000000},                              // any other
};

// A style in 0..kTMSStyleCount-1 picks its own row; any other, such as -1 or kTMSStyleCount
// itself, picks the final row, so the table is never indexed out of bounds. For instance, style 5
// gives gradient_light 0xFFFFFF and scroll_light S, while style 20 gives S for all four
// backgrounds and 0x000000 for the scroll text.
const GradientColours& Row(int style) {
  return kGradients[style >= 0 && style < kTMSStyleCount ? style : kTMSStyleCount];
}

}  // namespace

// The style argument is unnamed and unused: each role from here to
// GetABaseTMSUNWantedBackgroundColour returns its constant for every ordinal.
TColor GetABaseTMSTextColour(int) { return 0x000000; }
TColor GetABaseTMSTextColour_TAGS(int) { return 0x808080; }
TColor GetABaseTMSTextColour_SEARCHWORD(int) { return 0xFF0000; }
TColor GetABaseTMSTextColour_MAINSORT(int) { return 0x000080; }
TColor GetABaseTMSTextColour_SECONDSORT(int) { return 0x006400; }
TColor GetABaseTMSTextColour_THIRDSORT(int) { return 0xD30094; }
TColor GetABaseTMSTextColour_CONTEXTWORD(int) { return 0x8B3D48; }
TColor GetABaseTMSTextColour_DELETED(int) { return 0x696969; }
TColor GetABaseTMSTextColour_MOSTFREQUENT(int) { return 0x0000FF; }
TColor GetABaseTMSTextColour_VIEWTEXT_KWS(int) { return 0x000080; }
TColor GetABaseTMSBackgroundColour_VIEWTEXT_KWS(int) { return 0xFFFACD; }
TColor GetABaseTMSColour_TIMELINE_HITS_LINE(int) { return 0x008000; }
TColor GetABaseTMSColour_TIMELINE_HITS_BLOB(int) { return 0x000000; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_LINE(int) { return 0x0000FF; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_BLOB(int) { return 0x000000; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_FILL(int) { return 0x808080; }
TColor GetABaseTMSColour_TIMELINE_YEAR_DIVIDER(int) { return 0x000080; }
TColor GetABaseTMSColour_TIMELINE_HORIZ_DIVIDER(int) { return 0xC0C0C0; }
TColor GetABaseTMSColour_SORT_TRIANGLE(int) { return 0x0000FF; }
TColor GetABaseTMSColour_WONT_FIT(int) { return 0x800080; }
TColor GetABaseTMSUNwantedTextColour(int) { return 0x00D7FF; }
TColor GetABaseTMSUNWantedBackgroundColour(int) { return 0x006400; }

// These forward to another role instead of repeating a constant, so they stay equal to their
// target if its value is changed; the background ones rest on GetABaseTMSBackgroundColour from the
// included style tables.
TColor GetABaseTMSColour_CLOUD_WORD(int style) { return GetABaseTMSTextColour(style); }
TColor GetABaseTMSTextColour_VIEWTEXT(int style) { return GetABaseTMSTextColour(style); }
TColor GetABaseTMSColour_CLOUD_SHAPE(int style) { return GetABaseTMSTextColour_MOSTFREQUENT(style); }
TColor GetABaseTMSColour_CLOUD_WORD_BACKGROUND(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSColour_CLOUD_BACKGROUND(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_VIEWTEXT(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_TAGS(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_SEARCHWORD(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_MAINSORT(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_SECONDSORT(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_THIRDSORT(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_CONTEXTWORD(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_DELETED(int style) { return GetABaseTMSBackgroundColour(style); }
TColor GetABaseTMSBackgroundColour_MOSTFREQUENT(int style) { return GetABaseTMSBackgroundColour(style); }

// Each reads one field of the row that Row chose, so styles 9, 10 and 11 give identical results
// here, and an unknown style falls back to the last row.
TColor GetABaseTMSGradientBackgroundLightColour(int style) { return Row(style).gradient_light; }
TColor GetABaseTMSGradientBackgroundDarkColour(int style) { return Row(style).gradient_dark; }
TColor GetABaseTMSScrollLightBackgroundColour(int style) { return Row(style).scroll_light; }
TColor GetABaseTMSScrollDarkBackgroundColour(int style) { return Row(style).scroll_dark; }
TColor GetABaseTMSScrollTextColour(int style) { return Row(style).scroll_text; }

}  // namespace cv
