// Rich-edit colouring on the in-memory control, and the style colour records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "painting/drawing/rtf_utils.h"
#include "painting/drawing/style_colour_records.h"
#include "painting/tms_colour_roles.h"

namespace cv {
namespace {

// These are distinct colours, so the background alone shows whether an occurrence was coloured as
// a normal word or as a word to avoid.
constexpr TColor kFont = 0x0000FF, kBack = 0x00FFFF, kAvoidFont = 0x808080, kAvoidBack = 0x000000;

// Every entry is added with 1 as its second field and the given flags.
std::shared_ptr<TSimpleSearchlist> Words(std::initializer_list<std::pair<const char16_t*, TMySearchFlags>> words) {
  auto list = std::make_shared<TSimpleSearchlist>();
  for (const auto& [w, f] : words) list->AddOne(TSimpleSearch_rec{w, 1, f});
  return list;
}

// Only long0, the start of each recorded occurrence, is kept.
std::vector<Integer> Starts(const T3LongintList& positions) {
  std::vector<Integer> out;
  for (Integer i = 0; i < positions.Count(); ++i) out.push_back(positions.GetAValue(i).long0);
  return out;
}

// In every case the expected result is the first recorded start, and -1 when nothing is recorded.
// In the carriage-return case the raw offsets 9 and 14 become 8 and 12 once the one and two
// preceding CRs are dropped. In the avoid case, cat at 8 is recorded before dog at 0, so positions
// follow the order of the word list, not the order in the text.
TEST(RichEditColouring, EveryOccurrenceColouredAndRecorded) {
  const TMySearchFlags bounded = kDefaultSearchFlags;
  const TMySearchFlags right_only{myRightBounded};
  const TMySearchFlags avoid{myLeftBounded, myRightBounded, mySW_To_Avoid};
  struct Case {
    const char16_t* text;
    const char16_t* start_text;
    std::shared_ptr<TSimpleSearchlist> words;
    std::vector<Integer> recorded;
    std::vector<Integer> coloured;
    Integer result;
  };
  const Case cases[] = {
      {u"cat sat on the Cat", u"", Words({{u"cat", bounded}}), {0, 15}, {0, 15}, 0},
      // An occurrence the boundary test rejects is passed over; later ones
      // are still coloured.
      {u"cats, a cat and cat", u"", Words({{u"cat", right_only}}), {8, 16}, {8, 16}, 8},
      {u"concat cat", u"", Words({{u"cat", bounded}}), {7}, {7}, 7},
      // Carriage returns are not counted.
      {u"one\r\ntwo cat\r\ncat", u"", Words({{u"cat", bounded}}), {8, 12}, {8, 12}, 8},
      // Inside the header named by start_text: recorded, not coloured.
      {u"Header cat line\ncat here", u"Header cat line", Words({{u"cat", bounded}}), {7, 16}, {16}, 7},
      {u"dog and cat", u"", Words({{u"cat", bounded}, {u"dog", avoid}}), {8, 0}, {8, 0}, 8},
      {u"nothing here", u"", Words({{u"cat", bounded}}), {}, {}, -1},
      {u"cat", u"", Words({{u"", bounded}}), {}, {}, -1},
  };
  for (const Case& c : cases) {
    TMemoryRichEdit edit(c.text);
    T3LongintList positions;
    bool busy = false;
    const Integer r = RichEdit_ColourAllTheseWords(edit, c.start_text, kFont, kBack, kAvoidFont, kAvoidBack,
                                                   FontStyleBit(fsBold), 0, c.words.get(), &positions, nullptr, busy);
    // The failure message prints the text's length to identify the case.
    EXPECT_EQ(r, c.result) << std::u16string_view(c.text).size();
    EXPECT_EQ(Starts(positions), c.recorded);
    EXPECT_FALSE(busy);
    // Each call in this loop must leave redraw switched on again.
    EXPECT_TRUE(edit.redraw);
    std::vector<Integer> coloured;
    for (Integer i = 0; i < positions.Count(); ++i) {
      const T3_longint_rec p = positions.GetAValue(i);
      const TMemoryRichEdit::CharFormat f = edit.Format(p.long0);
      // An occurrence counts as coloured when its first character carries either the normal or the
      // avoid background.
      if (f.back == kBack || f.back == kAvoidBack) coloured.push_back(p.long0);
      if (f.back == kAvoidBack) {
        EXPECT_EQ(f.colour, kAvoidFont);
      }
      if (f.back == kBack) {
        EXPECT_EQ(f.styles, FontStyleBit(fsBold));
      }
      // The whole occurrence and nothing after it.
      EXPECT_EQ(edit.Format(p.long0 + p.long1 - 1), f);
    }
    EXPECT_EQ(coloured, c.coloured);
  }
  TMemoryRichEdit edit(u"cat");
  T3LongintList positions;
  bool busy = false;
  TSimpleSearchlist none;
  // A null list, an empty list and a null positions list each return -1. A redraw_switches count
  // of 0 shows that these early returns never turned redraw off.
  EXPECT_EQ(RichEdit_ColourAllTheseWords(edit, u"", 0, 0, 0, 0, 0, 0, nullptr, &positions, nullptr, busy), -1);
  EXPECT_EQ(RichEdit_ColourAllTheseWords(edit, u"", 0, 0, 0, 0, 0, 0, &none, &positions, nullptr, busy), -1);
  const auto cat = Words({{u"cat", kDefaultSearchFlags}});
  EXPECT_EQ(RichEdit_ColourAllTheseWords(edit, u"", 0, 0, 0, 0, 0, 0, cat.get(), nullptr, nullptr, busy), -1);
  EXPECT_EQ(edit.redraw_switches, 0);
}

// The callback reports 0 before the first word and 33 after one of three words, with integer
// rounding down from one third. Clearing busy at that point must stop the search, so only alpha's
// position is recorded.
TEST(RichEditColouring, StopsWhenBusyIsCleared) {
  TMemoryRichEdit edit(u"alpha beta gamma");
  const auto words =
      Words({{u"alpha", kDefaultSearchFlags}, {u"beta", kDefaultSearchFlags}, {u"gamma", kDefaultSearchFlags}});
  T3LongintList positions;
  bool busy = false;
  std::vector<Integer> percents;
  RichEdit_ColourAllTheseWords(edit, u"", kFont, kBack, 0, 0, 0, 0, words.get(), &positions,
                               [&](Integer p) {
                                 percents.push_back(p);
                                 if (p > 0) busy = false;
                               },
                               busy);
  EXPECT_EQ(percents, (std::vector<Integer>{0, 33}));
  EXPECT_EQ(Starts(positions), (std::vector<Integer>{0}));
}

TEST(RichEditScrolling, CentringNeverDividesByZero) {
  struct Case {
    Integer client_height, font_height, first, line, scrolled;
  };
  const Case cases[] = {
      {300, -15, 0, 50, 41},  // 20 visible: line 50 comes to 50 - 10 + 1
      {300, 15, 41, 50, 0},
      {300, 0, 3, 7, 4},      // no font height: the line goes to the top
      {10, -15, 0, 7, 7},     // one line visible
      {300, -15, 5, 2, -5},   // never above the first line
  };
  for (const Case& c : cases) {
    TMemoryRichEdit edit(u"x");
    edit.client_height = c.client_height;
    edit.font_height = c.font_height;
    edit.first_visible = c.first;
    CentreLineVerticallyInEdit(edit, c.line);
    EXPECT_EQ(edit.scrolled_lines, c.scrolled) << c.font_height << " " << c.line;
  }
  // While the edit is hidden, scrolling does not give it focus; once it is shown, the caret is set
  // to offset 4, the c in "a\nb\nc".
  TMemoryRichEdit edit(u"a\nb\nc");
  edit.showing = false;
  RichEdit_ScrollToPOsition(edit, 4);
  EXPECT_FALSE(edit.focused);
  edit.showing = true;
  RichEdit_ScrollToPOsition(edit, 4);
  EXPECT_TRUE(edit.focused);
  EXPECT_EQ(edit.caret, 4);
  SetRicheditMargins(edit, 3, 7);
  EXPECT_EQ(edit.margins_, (std::pair<Integer, Integer>{3, 7}));
}

// Style 99 is included to check a style number beyond the usual ones. The search record must swap
// the plain and selected pairs of the standard record and use bold for both typefaces.
TEST(StyleColourRecords, StandardAndSearchRecords) {
  for (int style : {0, 5, 8, 99}) {
    const TMyCanvasColourRec c = StyleStandardColours(style);
    EXPECT_EQ(c[tct_text], GetABaseTMSTextColour(style));
    EXPECT_EQ(c[tct_selected_text], GetABaseTMSHighlightedTextColour(style));
    EXPECT_EQ(c[tct_background], GetABaseTMSBackgroundColour(style));
    EXPECT_EQ(c[tct_selected_background], GetABaseTMSHighlightBackgroundColour(style));
    const TMyCanvasColourRecAndTypeface s = SearchStandardColoursAndTypeface(style);
    EXPECT_EQ(s.colourset[tct_text], c[tct_selected_text]);
    EXPECT_EQ(s.colourset[tct_selected_text], c[tct_text]);
    EXPECT_EQ(s.colourset[tct_background], c[tct_selected_background]);
    EXPECT_EQ(s.colourset[tct_selected_background], c[tct_background]);
    EXPECT_EQ(s.default_typeface, TypefaceBit(tf_bold));
    EXPECT_EQ(s.highlight_typeface, TypefaceBit(tf_bold));
    const TMyCanvasColourRecAndTypeface t = StyleStandardColoursAndTypefaceViewtext(style);
    EXPECT_EQ(t.default_typeface, TypefaceBit(tf_strikeout));
    EXPECT_EQ(t.highlight_typeface, 0);
    EXPECT_EQ(t.colourset[tct_background], GetABaseTMSBackgroundColour_VIEWTEXT(style));
  }
}

}  // namespace
}  // namespace cv
