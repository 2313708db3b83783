/*
 * Tests the grid cell helpers: splitting a cell's three-part word into coloured segments, joining
 * the visible affixes, marking a cell as not applicable, and swapping two column headings by
 * index.
 */
#include "stored/wdef_grid_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace cv {
namespace {

// Every cell holds the same prefix, word and suffix ("<N>", "house", "s"), so a test varies only
// which of the three parts are shown.
TGrid_data_rec Cell(bool prefix, bool word, bool suffix) {
  TGrid_data_rec c;
  c.word_details = {u"<N>", u"house", u"s"};
  c.Show_prefix = prefix;
  c.show_word = word;
  c.show_suffix = suffix;
  return c;
}

TEST(GridCells, Segments) {
  std::vector<TMyCanvasColourRecAndTypeface> colours(kWordHandlingKinds);
  colours[wh_normal_text].colourset[tct_text] = 0x111111;
  colours[wh_normal_text].colourset[tct_background] = 0x222222;
  colours[wh_tags].colourset[tct_text] = 0x333333;
  colours[wh_tags].colourset[tct_background] = 0x444444;
  const auto all = DataStringSegments(Cell(true, true, true), colours);
  EXPECT_EQ(all.chunks, (std::array<string, 3>{u"<N>", u"house", u"s"}));
  // The prefix and suffix take the wh_tags colours and the word takes the wh_normal_text colours,
  // giving the middle-different pattern in both arrays.
  EXPECT_EQ(all.text_colours, (std::array<TColor, 3>{0x333333, 0x111111, 0x333333}));
  EXPECT_EQ(all.background_colours, (std::array<TColor, 3>{0x444444, 0x222222, 0x444444}));
  const auto word_only = DataStringSegments(Cell(false, true, false), colours);
  EXPECT_EQ(word_only.chunks, (std::array<string, 3>{u"", u"house", u""}));
  // A hidden part gets empty text, a text colour of 0 and a background of 0xFFFFFF. The next case
  // shows that a shown but empty word gets that same background.
  EXPECT_EQ(word_only.text_colours[0], 0);
  EXPECT_EQ(word_only.background_colours[2], 0xFFFFFF);
  auto empty_word = Cell(false, true, false);
  empty_word.word_details[1].clear();
  EXPECT_EQ(DataStringSegments(empty_word, colours).background_colours[1], 0xFFFFFF);
  // Too few colour entries leave the starting colours.
  EXPECT_EQ(DataStringSegments(Cell(true, true, true), {}).text_colours[1], 0);
}

TEST(GridCells, AffixesAndNotApplicable) {
  EXPECT_EQ(RelevantAffixesOfStringData(Cell(true, true, false)), u"<N>house");
  EXPECT_EQ(RelevantAffixesOfStringData(Cell(false, false, false)), u"n/a");
  EXPECT_EQ(ThreeAffixesOfPalavra({u"a", u"b", u"c"}), u"abc");
  auto c = Cell(true, false, true);
  c.n = 5;
  SetDataRecStringNonApplicable(c);
  EXPECT_EQ(c.n, -999999);
  EXPECT_EQ(c.word_details[1], u"n/a");
  EXPECT_TRUE(c.show_word && !c.Show_prefix && !c.show_suffix && c.NonApplicable);
  EXPECT_EQ(c.data_type, ddt_string);
  auto e = Cell(true, true, true);
  // When n starts at -999998, the call leaves n alone and sets the word to empty rather than
  // "n/a", unlike the first case where n was 5.
  e.n = -999998;
  SetDataRecStringNonApplicable(e);
  EXPECT_EQ(e.word_details[1], u"");
  EXPECT_EQ(e.n, -999998);
}

TEST(GridCells, ExchangeHeadings) {
  std::vector<TGrid_head32> h(3);
  h[0].decimals = 1;
  h[2].decimals = 3;
  ExchangeTwoHeadings(0, 2, h);
  EXPECT_EQ(h[0].decimals, 3);
  EXPECT_EQ(h[2].decimals, 1);
  // Both calls have an index outside 0..2, so the vector is left as the first swap made it.
  ExchangeTwoHeadings(0, 3, h);  // outside: nothing
  ExchangeTwoHeadings(-1, 0, h);
  EXPECT_EQ(h[0].decimals, 3);
}

}  // namespace
}  // namespace cv
