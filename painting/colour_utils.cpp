/*
 * Holds the named-colour list behind colour pickers, plus small colour calculations. A static
 * object rebuilds the list from the web table at start-up and clears it at shutdown. Lookups by
 * value return the first matching entry; lookups by name ignore ASCII case only.
 */
#include "painting/colour_utils.h"

#include "platform/process.h"

namespace cv {

namespace {

// Folds only A to Z, so non-ASCII letters must match exactly; strings of different length never
// match.
bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// clNone becomes 0 (black), a system colour is resolved by its low byte, and the top byte is
// always dropped.
TColor PlainRGB(TColor c) {
  if (c == kNoColour) return 0;
  return (c < 0 ? GetSysColor(c & 0xFF) : c) & 0xFFFFFF;
}

// Filled before main() and emptied after it.
struct ColourArrayLifetime {
  ColourArrayLifetime() { BuildMyColourArray(); }
  ~ColourArrayLifetime() { ClearMyColourArray(); }
};

}  // namespace

const TIdentMapEntries& WebNamedColours() {
  // A function-local static, so the table is built on first use, even when that use comes from the
  // static constructor below.
  static const TIdentMapEntries table = {
#include "painting/web_colours.inc"
  };
  return table;
}

TIdentMapEntries MyColourArray;
// Defined after MyColourArray in this file, so the vector exists before the constructor fills it
// and is destroyed only after the destructor clears it.
static ColourArrayLifetime colour_array_lifetime;

void BuildMyColourArray() {
  MyColourArray.clear();
  for (const TIdentMapEntry& e : WebNamedColours()) {
    bool present = false;
    for (const TIdentMapEntry& m : MyColourArray)
      if (m.Value == e.Value) {
        present = true;
        break;
      }
    if (!present) MyColourArray.push_back(e);
  }
  static const TIdentMapEntry own[kOwnColourCount] = {
      {0xE4F0F2, u"VLightOlive_TMS"}, {0x7BEEFF, u"Yellow_TMS"},  {0x8CC0B1, u"LightOlive"},
      {0xFDEADA, u"LightBlue_TMS"},   {0xFADAC4, u"BlueX_TMS"},   {0xFDF0D7, u"LightSkyBlue_TMS"},
  };
  for (const TIdentMapEntry& e : own) MyColourArray.push_back(e);
}

void ClearMyColourArray() { MyColourArray.clear(); }

string NameOfAMyColourArrayColour(TColor colour, const TIdentMapEntries& list) {
  for (const TIdentMapEntry& e : list)
    if (e.Value == colour) return e.Name;
  return {};
}

TColor ColourOfAMyColourArrayName(std::u16string_view name, const TIdentMapEntries& list) {
  for (const TIdentMapEntry& e : list)
    if (SameIgnoringAsciiCase(e.Name, name)) return e.Value;
  return kNoColour;
}

string WebColourToName(TColor colour) {
  const string name = NameOfAMyColourArrayColour(colour, WebNamedColours());
  return name.empty() ? string(u"Black") : name;
}

TColor NameToWebColour(std::u16string_view name) {
  // The prefix is stripped only when something follows it, so "clWeb" on its own is looked up as a
  // name.
  if (name.size() > 5 && SameIgnoringAsciiCase(name.substr(0, 5), u"clWeb")) name.remove_prefix(5);
  const TColor c = ColourOfAMyColourArrayName(name, WebNamedColours());
  // An unknown name and "Black" both give 0.
  return c == kNoColour ? 0 : c;
}

TColor GetContrastingTextColour(TColor colour) {
  if (colour == 0 || colour < 0) return 0xFFFFFF;
  if (colour == 0xFFFFFF) return 0;
  const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const double darkness = 1.0 - (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
  return darkness >= 0.5 ? 0xFFFFFF : 0;
}

TColor MixColors(TColor a, TColor b, Byte weight) {
  const TColor x = PlainRGB(a), y = PlainRGB(b);
  TColor out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = (x >> shift) & 0xFF, cb = (y >> shift) & 0xFF;
    // Example: weight 255 with channel values 255 and 0 gives 65025 / 256 = 254, so even full
    // weight is slightly darker than a.
    out |= ((weight * ca + (255 - weight) * cb) / 256) << shift;
  }
  return out;
}

}  // namespace cv
