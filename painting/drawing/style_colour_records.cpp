/*
 * Builds colour-and-typeface records for a style ordinal by packing the base style colours into
 * four slots: text, selected text, background and selected background. The search-word records
 * reuse the plain records with each pair swapped, so an unselected search word paints in the
 * selected pair's colours.
 */
#include "painting/drawing/style_colour_records.h"

#include "painting/tms_colour_roles.h"

namespace cv {

namespace {

// r is value-initialised, so any slot of the record beyond these four stays zero.
TMyCanvasColourRec Colours(TColor text, TColor selected_text, TColor background, TColor selected_background) {
  TMyCanvasColourRec r{};
  r[tct_text] = text;
  r[tct_selected_text] = selected_text;
  r[tct_background] = background;
  r[tct_selected_background] = selected_background;
  return r;
}

TMyCanvasColourRecAndTypeface WithTypefaces(const TMyCanvasColourRec& c, TMy_typefaces d, TMy_typefaces h) {
  TMyCanvasColourRecAndTypeface r{};
  r.colourset = c;
  r.default_typeface = d;
  r.highlight_typeface = h;
  return r;
}

// Trace: {text A, selected text B, background C, selected background D} becomes {B, A, D, C};
// applying it twice gives the input back.
TMyCanvasColourRec Swapped(const TMyCanvasColourRec& c) {
  return Colours(c[tct_selected_text], c[tct_text], c[tct_selected_background], c[tct_background]);
}

}  // namespace

TMyCanvasColourRec StyleStandardColours(int style) {
  return Colours(GetABaseTMSTextColour(style), GetABaseTMSHighlightedTextColour(style),
                 GetABaseTMSBackgroundColour(style), GetABaseTMSHighlightBackgroundColour(style));
}

// Its text and background come from the _VIEWTEXT roles, which repeat the plain text and
// background colours, so the result equals StyleStandardColours for the same style.
TMyCanvasColourRec StyleStandardColoursViewtext(int style) {
  return Colours(GetABaseTMSTextColour_VIEWTEXT(style), GetABaseTMSHighlightedTextColour(style),
                 GetABaseTMSBackgroundColour_VIEWTEXT(style), GetABaseTMSHighlightBackgroundColour(style));
}

TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypeface(int style) {
  return WithTypefaces(StyleStandardColours(style), TypefaceBit(tf_strikeout), 0);
}

TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypefaceViewtext(int style) {
  return WithTypefaces(StyleStandardColoursViewtext(style), TypefaceBit(tf_strikeout), 0);
}

TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypeface(int style) {
  return WithTypefaces(Swapped(StyleStandardColours(style)), TypefaceBit(tf_bold), TypefaceBit(tf_bold));
}

TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypefaceViewText(int style) {
  return WithTypefaces(Swapped(StyleStandardColoursViewtext(style)), TypefaceBit(tf_bold), TypefaceBit(tf_bold));
}

}  // namespace cv
