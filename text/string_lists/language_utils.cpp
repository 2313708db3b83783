#include "text/string_lists/language_utils.h"

#include <cstring>

#include "painting/tms_colour_roles.h"

namespace cv {

namespace {
// n mod 5.  The remainder of a negative n is negative: the hit colours
// take the last row for it, the text colours the row of 0.
Integer Scheme(Integer n, Integer negative_row) { return n < 0 ? negative_row : n % 5; }
}  // namespace

TMyCanvasColourRec SearchFoundColoursFromNumber(Integer n) {
  struct Row {
    TColor text, background;
    bool swapped;
  };
  static constexpr Row kRows[5] = {
      {0xFFFFFF, 0x006400, true},   // white on dark green
      {0xF0FBFF, 0x8B0000, true},   // cream on dark blue
      {0xFFFFFF, 0x800080, false},  // white on purple, selected the same
      {0xF0FBFF, 0x000080, true},   // cream on maroon
      {0xFFFFFF, 0x800000, true},   // white on navy
  };
  const Row& r = kRows[Scheme(n, 4)];
  TMyCanvasColourRec c{};
  c[tct_text] = r.text;
  c[tct_background] = r.background;
  c[tct_selected_text] = r.swapped ? r.background : r.text;
  c[tct_selected_background] = r.swapped ? r.text : r.background;
  return c;
}

TMyCanvasColourRecAndTypeface SearchFoundColoursAndFontStyleFromNumber(Integer n) {
  TMyCanvasColourRecAndTypeface r;
  std::memset(&r, 0, sizeof r);
  r.colourset = SearchFoundColoursFromNumber(n);
  r.default_typeface = TypefaceBit(tf_bold);
  r.highlight_typeface = TypefaceBit(tf_bold);
  return r;
}

TColor TextColourFromNumber(Integer n, int style) {
  switch (Scheme(n, 0)) {
    case 1: return 0xFF0000;  // blue
    case 2: return 0x006400;  // dark green
    case 3: return 0x8B0000;  // dark blue
    case 4: return 0xD30094;  // dark violet
    default: return GetABaseTMSTextColour(style);
  }
}

}  // namespace cv
