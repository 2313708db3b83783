// Named colours, contrast and mixing, and the word-role and style colours.
#include <gtest/gtest.h>

#include <set>

#include "painting/colour_utils.h"
#include "painting/tms_colour_roles.h"
#include "platform/process.h"

namespace cv {
namespace {

// A system colour rather than an RGB value; SetSysColor(5, ...) in the mixing test gives it white.
constexpr TColor kSysWindow = static_cast<TColor>(0xFF000005);

// MyColourArray holds 138 web colours with distinct values, followed by kOwnColourCount colours of
// its own starting at index 138.
TEST(NamedColours, ListHoldsEachWebValueOnceThenTheOwnColours) {
  ASSERT_EQ(WebNamedColours().size(), static_cast<std::size_t>(kWebColourCount));
  ASSERT_EQ(MyColourArray.size(), static_cast<std::size_t>(138 + kOwnColourCount));
  std::set<TColor> web_values;
  // insert returns false for a value already seen, so two web entries sharing a value fail the
  // test.
  for (std::size_t i = 0; i < 138; ++i) EXPECT_TRUE(web_values.insert(MyColourArray[i].Value).second) << i;
  EXPECT_EQ(MyColourArray[0], (TIdentMapEntry{0x000000, u"Black"}));
  EXPECT_EQ(MyColourArray[138], (TIdentMapEntry{0xE4F0F2, u"VLightOlive_TMS"}));
  EXPECT_EQ(MyColourArray.back(), (TIdentMapEntry{0xFDF0D7, u"LightSkyBlue_TMS"}));
  // Cyan and Magenta repeat Aqua and Fuchsia, so only the first names stay.
  EXPECT_EQ(NameOfAMyColourArrayColour(0xFFFF00, MyColourArray), u"Aqua");
  EXPECT_EQ(NameOfAMyColourArrayColour(0xFF00FF, MyColourArray), u"Fuchsia");
  ClearMyColourArray();
  EXPECT_TRUE(MyColourArray.empty());
  // The second build must replace the list rather than append to it, so the size stays 138 plus
  // kOwnColourCount.
  BuildMyColourArray();
  BuildMyColourArray();  // built again, not appended
  EXPECT_EQ(MyColourArray.size(), static_cast<std::size_t>(138 + kOwnColourCount));
}

TEST(NamedColours, LookupsAndTheirNotFoundValues) {
  struct NameCase {
    const char16_t* name;
    TColor in_list;
    TColor web;
  };
  // Each name is looked up in two places. In MyColourArray a miss gives kNoColour, and in the web
  // table a miss gives 0. Both ignore case, and the web lookup also accepts the clWeb prefix.
  const NameCase names[] = {
      {u"AliceBlue", 0xFFF8F0, 0xFFF8F0},
      {u"aliceblue", 0xFFF8F0, 0xFFF8F0},
      {u"Navy", 0x800000, 0x800000},
      {u"LightGoldenrodYellow", 0xD2FAFA, 0xD2FAFA},
      {u"Cyan", kNoColour, 0xFFFF00},          // in the web table, not in the list
      {u"Yellow_TMS", 0x7BEEFF, 0},            // ours, not a web colour
      {u"clWebTomato", kNoColour, 0x4763FF},
      {u"NoSuchColour", kNoColour, 0},
      {u"", kNoColour, 0},
  };
  for (const NameCase& c : names) {
    EXPECT_EQ(ColourOfAMyColourArrayName(c.name, MyColourArray), c.in_list) << std::u16string_view(c.name).size();
    EXPECT_EQ(NameToWebColour(c.name), c.web);
  }
  EXPECT_EQ(WebColourToName(0x4763FF), u"Tomato");
  // For a value with no name, WebColourToName falls back to "Black", while
  // NameOfAMyColourArrayColour returns an empty string.
  EXPECT_EQ(WebColourToName(0x123456), u"Black");
  EXPECT_EQ(NameOfAMyColourArrayColour(0x123456, MyColourArray), u"");
  EXPECT_EQ(NameOfAMyColourArrayColour(0x8CC0B1, MyColourArray), u"LightOlive");
}

TEST(ColourSums, ContrastAndMixing) {
  struct ContrastCase {
    TColor colour;
    TColor text;
  };
  const ContrastCase contrast[] = {
      {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x00FFFF, 0x000000},  // yellow
      {0x800000, 0xFFFFFF},                                               // navy
      {kSysWindow, 0xFFFFFF}, {0x808080, 0x000000}, {0x7F7F7F, 0xFFFFFF},
  };
  // 0x808080 gets black text and 0x7F7F7F gets white, so the brightness cut lies between them.
  for (const ContrastCase& c : contrast) EXPECT_EQ(GetContrastingTextColour(c.colour), c.text) << c.colour;

  struct MixCase {
    TColor a, b;
    Byte weight;
    TColor mixed;
  };
  // With system colour 5 set to white, kSysWindow mixed with black at weight 255 gives 255*255 div
  // 256 = 254 per channel, which is 0xFEFEFE.
  SetSysColor(5, 0xFFFFFF);
  const MixCase mix[] = {
      {0x0000FF, 0xFF0000, 255, 0x0000FE},  // red and blue: (255*255) div 256 = 254 red, 0 blue
      {0x0000FF, 0xFF0000, 0, 0xFE0000},
      {0xFFFFFF, 0x000000, 128, 0x7F7F7F},
      // A system colour mixes as its RGB value, never as its raw bits.
      {kSysWindow, 0x000000, 255, 0xFEFEFE},
      {kSysWindow, kSysWindow, 128, 0xFEFEFE},
  };
  for (const MixCase& c : mix) EXPECT_EQ(MixColors(c.a, c.b, c.weight), c.mixed) << c.a << " " << c.b;
}

TEST(StyleColours, RolesAndStyleRows) {
  // These role colours must not change with style, including the out-of-range styles -1 and 255.
  for (int style : {0, 5, 12, 13, -1, 255}) {
    EXPECT_EQ(GetABaseTMSTextColour_SEARCHWORD(style), 0xFF0000);
    EXPECT_EQ(GetABaseTMSColour_CLOUD_SHAPE(style), 0x0000FF);
    EXPECT_EQ(GetABaseTMSBackgroundColour_MAINSORT(style), GetABaseTMSBackgroundColour(style));
    EXPECT_EQ(GetABaseTMSTextColour_VIEWTEXT(style), 0x000000);
  }
  struct Row {
    int style;
    TColor light, dark, scroll_light, scroll_dark, scroll_text;
  };
  // Styles 13 and -3 fall back to clBtnFaceSys for every gradient and scroll background, with
  // scroll text 0.
  const Row rows[] = {
      {0, 0xFDEADA, 0xFADAC4, 0xFADDC6, 0xDEC4B0, 0},
      {5, 0xFFFFFF, 0xC0C0C0, clBtnFaceSys, 0xC0C0C0, 0},
      {6, 0xFDEADA, 0xFADAC4, 0xFFF8F0, 0xF6E8DC, 0x73391F},
      {8, 0xBFBFBF, 0x919191, 0xC0C0C0, 0x4B4B4B, 0xFFFFFF},
      {12, 0xC0C0C0, 0x908070, 0xF3F3F3, 0xD4D4D4, 0},
      {13, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys, 0},
      {-3, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(GetABaseTMSGradientBackgroundLightColour(r.style), r.light) << r.style;
    EXPECT_EQ(GetABaseTMSGradientBackgroundDarkColour(r.style), r.dark) << r.style;
    EXPECT_EQ(GetABaseTMSScrollLightBackgroundColour(r.style), r.scroll_light) << r.style;
    EXPECT_EQ(GetABaseTMSScrollDarkBackgroundColour(r.style), r.scroll_dark) << r.style;
    EXPECT_EQ(GetABaseTMSScrollTextColour(r.style), r.scroll_text) << r.style;
  }
}

}  // namespace
}  // namespace cv
