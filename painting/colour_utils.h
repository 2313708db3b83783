// Named colours for colour pickers, and small colour calculations.
//
// MyColourArray holds (value, name) pairs: first the web named colours, then
// the suite's own six.  The web colours are the CSS colour keywords, in this
// order (web_colours.inc, made by gen_web_colours.py):
//   - the sixteen basic colours (Black, Silver, Gray, White, Maroon, Red,
//     Purple, Fuchsia, Green, Lime, Olive, Yellow, Navy, Blue, Teal, Aqua);
//   - the extended keywords, alphabetically (AliceBlue ... YellowGreen);
//   - "grey" spellings are left out, and a value already present is not
//     added again (Cyan and Magenta stay out behind Aqua and Fuchsia), so the
//     list holds 138 web colours.
// Names are mixed case without any prefix ("AliceBlue").  Colours are
// $BBGGRR; negative values are system colours; clNone ($1FFFFFFF) is "no
// colour".
#pragma once

#include <string_view>
#include <vector>

#include "platform/types.h"

namespace cv {

struct TIdentMapEntry {
  TColor Value = 0;
  string Name;
  friend bool operator==(const TIdentMapEntry&, const TIdentMapEntry&) = default;
};
using TIdentMapEntries = std::vector<TIdentMapEntry>;

constexpr TColor kNoColour = 0x1FFFFFFF;
constexpr int kWebColourCount = 140;  // names in the web table
constexpr int kOwnColourCount = 6;

// The web table as generated, names without prefix, in table order.
const TIdentMapEntries& WebNamedColours();

// The named-colour list: filled at start-up, emptied at shutdown.
extern TIdentMapEntries MyColourArray;
// Empties MyColourArray and fills it again (web colours without repeated
// values, then the suite's own).
void BuildMyColourArray();
void ClearMyColourArray();

// Name of the first entry of `list` with that value; empty when none.
string NameOfAMyColourArrayColour(TColor colour, const TIdentMapEntries& list);
// Value of the entry with that name, ignoring ASCII case; kNoColour when none.
TColor ColourOfAMyColourArrayName(std::u16string_view name, const TIdentMapEntries& list);
// The web colour name of a value; "Black" when it is not a web colour.
string WebColourToName(TColor colour);
// The value of a web colour name (case ignored, an optional "clWeb" prefix
// allowed); 0 when there is none.
TColor NameToWebColour(std::u16string_view name);

// Black or white, whichever reads better on `colour`: white for 0 and for
// system colours, black for white, otherwise by perceived brightness.
TColor GetContrastingTextColour(TColor colour);
// Per channel (weight*a + (255-weight)*b) div 256.  System colours are
// resolved to their RGB value first; clNone mixes as black.
TColor MixColors(TColor a, TColor b, Byte weight);

}  // namespace cv
