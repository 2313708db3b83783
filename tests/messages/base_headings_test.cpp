// The heading lookup and the default layouts, against column_headings.txt
// read here a second way.
#include "messages/base_headings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf.h"

namespace cv {
namespace {

// One data row of column_headings.txt. Parsed fills it from cells 1 to 6, taking width from cell 4
// and kind from cell 5, and sets help to 0 when cell 6 is blank.
struct Column {
  std::string enumerator, heading, hint, kind;
  int width = 0, help = 0;
};

// Strips spaces only, not tabs. An empty or all-space cell becomes "".
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Reads the table file from CV_SOURCE_DIR, or from the current folder when that is unset, and
// skips blank lines and lines starting with '#'. A line starting with '@' sets the list ordinal
// for the rows after it, taken from its first cell after the '@'. Rows that come before any '@'
// line are filed under ordinal -1.
std::map<int, std::vector<Column>> Parsed() {
  const char* dir = std::getenv("CV_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ".") + "/messages/column_headings.txt");
  EXPECT_TRUE(in.good());
  std::map<int, std::vector<Column>> out;
  std::string line;
  int ordinal = -1;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '|')) cells.push_back(Trim(cell));
    if (line[0] == '@') {
      ordinal = std::stoi(cells[0].substr(1));
      continue;
    }
    while (cells.size() < 7) cells.push_back("");
    Column c{cells[1], cells[2], cells[3], cells[5], std::stoi(cells[4]), cells[6].empty() ? 0 : std::stoi(cells[6])};
    // The first cell must equal the row's position in its table, so rows run 0, 1, 2 and so on,
    // with no gaps or repeats.
    EXPECT_EQ(std::stoi(cells[0]), static_cast<int>(out[ordinal].size())) << line;
    out[ordinal].push_back(c);
  }
  return out;
}

// The kind is a comma-separated list, and the part must match a whole trimmed item, so "2
// decimals" does not match an item "12 decimals".
bool Has(const std::string& kind, const std::string& part) {
  std::stringstream s(kind);
  std::string p;
  while (std::getline(s, p, ',')) if (Trim(p) == part) return true;
  return false;
}

// Localisation numbers are 100 × (ordinal + 1) + column, so column 5 of ordinal 5 is 605. An n
// from 32768 up asks for the hint of n − 32768; for example, 33373 gives the hint of 605. Every n
// from -5 to 65545 is checked, so unknown, negative and too-large numbers must all give empty
// text.
TEST(Headings, EveryNumberHasTheTextOfItsColumn) {
  const auto tables = Parsed();
  EXPECT_EQ(tables.size(), 22u);
  std::map<int, std::pair<std::string, std::string>> by_number;
  for (const auto& [ordinal, cols] : tables)
    for (std::size_t c = 0; c < cols.size(); ++c) by_number[100 * (ordinal + 1) + static_cast<int>(c)] = {cols[c].heading, cols[c].hint};
  for (int n = -5; n < 2 * 32768 + 10; ++n) {
    const int number = n >= 32768 ? n - 32768 : n;
    std::string expected;
    const auto it = by_number.find(number);
    if (it != by_number.end() && n >= 0) expected = n >= 32768 ? it->second.second : it->second.first;
    // From 65536 on, n − 32768 would still fall in the hint range, yet the text must be empty.
    if (n >= 2 * 32768) expected.clear();
    ASSERT_EQ(Utf16ToUtf8(WideHStringFromN(n)), expected) << n;
  }
}

// A list absent from the file has no default even at column 0. A list that is present accepts only
// columns 0 to size − 1, and its column count must equal OfficialStandardNOfHeaders.
TEST(Headings, DefaultLayouts) {
  const auto tables = Parsed();
  for (int ordinal = 0; ordinal < kCorvaneListCount; ++ordinal) {
    const auto it = tables.find(ordinal);
    TGrid_head32 h;
    if (it == tables.end()) {
      EXPECT_FALSE(DefaultHeading(static_cast<TCorvaneList>(ordinal), 0, h)) << ordinal;
      continue;
    }
    EXPECT_EQ(static_cast<int>(it->second.size()), OfficialStandardNOfHeaders[ordinal]) << ordinal;
    EXPECT_FALSE(DefaultHeading(static_cast<TCorvaneList>(ordinal), static_cast<Integer>(it->second.size()), h));
    EXPECT_FALSE(DefaultHeading(static_cast<TCorvaneList>(ordinal), -1, h));
    for (std::size_t c = 0; c < it->second.size(); ++c) {
      const Column& col = it->second[c];
      SCOPED_TRACE(col.enumerator);
      ASSERT_TRUE(DefaultHeading(static_cast<TCorvaneList>(ordinal), static_cast<Integer>(c), h));
      // A kind beginning with "number" makes the column numerical, and only non-numerical columns
      // allow case change.
      const bool number = col.kind.rfind("number", 0) == 0;
      EXPECT_EQ(h.numerical, number);
      EXPECT_EQ(h.allow_case_change, !number);
      EXPECT_TRUE(h.heading_visible);
      EXPECT_EQ(h.original_column, static_cast<SmallInt>(c));
      EXPECT_EQ(h.localization_number, 100 * (ordinal + 1) + static_cast<int>(c));
      EXPECT_EQ(h.pixel_width96, col.width);
      EXPECT_EQ(h.HelpContext, col.help);
      EXPECT_EQ(h.editable, Has(col.kind, "editable") ? tanto_faz : nao_pode);
      EXPECT_EQ(h.percent_data, Has(col.kind, "percentage"));
      EXPECT_EQ(h.wordwrap, Has(col.kind, "word wrap"));
      int decimals = 0;
      // When several "N decimals" items appear, the largest N wins, because the loop runs upward.
      for (int d = 1; d <= 10; ++d)
        if (Has(col.kind, std::to_string(d) + " decimals")) decimals = d;
      EXPECT_EQ(h.decimals, decimals);
      // "may be negative" takes precedence over "minimum 0.01"; when neither appears the minimum
      // is 0.
      const float minimum = Has(col.kind, "may be negative") ? -9999999.0f
                            : Has(col.kind, "minimum 0.01") ? 0.01f
                                                             : 0.0f;
      EXPECT_FLOAT_EQ(h.minimum, minimum);
      // The alignment code comes from the kind words, and is 2 when none is named.
      const int alignment = Has(col.kind, "default aligned")       ? 1
                            : Has(col.kind, "plot aligned")        ? 4
                            : Has(col.kind, "concordance aligned") ? 6
                                                                   : 2;
      EXPECT_EQ(h.alignment, alignment);
      const int output_case = Has(col.kind, "upper case") ? upper_case_output
                              : Has(col.kind, "lower case") ? lower_case_output
                                                            : as_it_comes_output;
      EXPECT_EQ(h.output_case, output_case);
      // A default heading carries no text of its own, only its localization number.
      EXPECT_TRUE(h.heading.empty());
      EXPECT_TRUE(h.hint.empty());
      EXPECT_EQ(h.span, 0);
    }
  }
  // The named tables hold the same entries.
  EXPECT_EQ(CVBH_WORD_LIST.size(), 9u);
  // W_hn_Freq02 is column 2 of ordinal 0, hence 100 × 1 + 2.
  EXPECT_EQ(CVBH_WORD_LIST[W_hn_Freq02].localization_number, 102);
  EXPECT_EQ(CVBH_STATISTICS_LIST.size(), 78u);
  EXPECT_EQ(CVBH_RELATIONSHIPS_LIST[RL_hn_MI2810].HelpContext, 2820);
  EXPECT_EQ(CVBH_CHARGRAM_PATTERN_LIST[CPL_hn_Set348].pixel_width96, 24);
}

TEST(Headings, SharedTexts) {
  // 32870 is 32768 + 102, the hint of column 2 of ordinal 0. 605 and 2910 share both heading and
  // hint, while 2911 and 607 differ.
  EXPECT_EQ(WideHStringFromN(100), u"N");
  EXPECT_EQ(WideHStringFromN(32870), u"frequency");
  EXPECT_EQ(WideHStringFromN(700), u"");
  EXPECT_EQ(WideHStringFromN(605), u"MI3");
  EXPECT_EQ(WideHStringFromN(32768 + 605), u"MI3 score");
  EXPECT_EQ(WideHStringFromN(2910), u"MI3");
  EXPECT_EQ(WideHStringFromN(32768 + 2910), u"MI3 score");
  EXPECT_EQ(WideHStringFromN(2911), u"Log L.");
  EXPECT_EQ(WideHStringFromN(607), u"Log_L");
  EXPECT_EQ(WideHStringFromN(2000 + 77), u"50-letter words");
}

TEST(Headings, VisibleHeaderInfoList) {
  TVisibleHeaderInfoList list;
  // AddOne returns the new entry's index, counting from 0.
  EXPECT_EQ(list.AddOne(u"N", {true, false, 0}), 0);
  EXPECT_EQ(list.AddOne(u"Concordance", {false, true, 5}), 1);
  const THeaderInfoRec r = list.GetAHeaderInfo(1);
  EXPECT_FALSE(r.is_numerical);
  EXPECT_TRUE(r.is_concordance);
  EXPECT_EQ(r.original_Col_num, 5);
  // An index outside 0 to Count − 1 gives a zeroed record instead of failing.
  for (Integer i : {-1, 2, 1000}) {
    const THeaderInfoRec z = list.GetAHeaderInfo(i);
    EXPECT_FALSE(z.is_numerical);
    EXPECT_FALSE(z.is_concordance);
    EXPECT_EQ(z.original_Col_num, 0);
  }
  list.Clear();  // frees the holders (AddressSanitizer checks)
  EXPECT_EQ(list.Count(), 0);
  // The list must stay usable after Clear.
  list.AddOne(u"again", {});
}

}  // namespace
}  // namespace cv
