/*
 * Checks the image-list lookups. ParsedTables reads tool_image_tags.txt separately from the code
 * under test. The first test compares ImageListMainNum with those tables for every tag at every
 * height. The other tests cover tags whose answer depends on the running tool, odd heights,
 * dimension conversions, per-tool tag numbers and the icon size table. The fixture saves
 * current_tool_var before each test and restores it after, because ImageListMainNum reads that
 * global.
 */
#include "messages/tool_imagelists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "core/my_types_mini.h"

namespace cv {
namespace {

// tool_image_tags.txt read a second way: table name -> tag -> position.
std::map<std::string, std::map<Integer, Integer>> ParsedTables() {
  // The file is found under CV_SOURCE_DIR, or under the working directory when the variable is
  // unset.
  const char* dir = std::getenv("CV_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ".") + "/messages/tool_image_tags.txt");
  // If the file is missing, this check fails and the loop reads nothing, so the later size
  // assertions report the failure too.
  EXPECT_TRUE(in.good());
  std::map<std::string, std::map<Integer, Integer>> out;
  std::string line, table;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // A "[name]" header picks the table that the lines after it fill, using the text between '['
      // and the first ']'.
      table = line.substr(1, line.find(']') - 1);
      continue;
    }
    std::istringstream s(line);
    Integer first = 0, last = 0;
    char c = 0;
    // A line is either "pos: tags" or "first-last: t1-t2". Reading the number and then one
    // character yields ':' in the first form and '-' in the second.
    s >> first >> c;
    last = first;
    if (c == '-') s >> last >> c;
    EXPECT_EQ(c, ':') << line;
    // A range maps tags t1..t2 onto positions first..last in step. For example, "10-12: 100-102"
    // gives tag 100 to 10, 101 to 11 and 102 to 12, so both spans must be the same length.
    if (last != first) {
      Integer t1 = 0, t2 = 0;
      s >> t1 >> c >> t2;
      EXPECT_EQ(t2 - t1, last - first) << line;
      // emplace returns false for a tag already in the table, so a tag listed twice fails the
      // test.
      for (Integer i = 0; i <= last - first; ++i) EXPECT_TRUE(out[table].emplace(t1 + i, first + i).second);
    } else {
      // A single position may list several tags, and each of them maps to that position.
      Integer tag;
      while (s >> tag) EXPECT_TRUE(out[table].emplace(tag, first).second) << line;
    }
  }
  return out;
}

class ToolImages : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = current_tool_var; }
  void TearDown() override { current_tool_var = saved_; }
  tool_type saved_;
};

TEST_F(ToolImages, EveryTagOfEveryTableAtEveryHeight) {
  const auto tables = ParsedTables();
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables.at("small").size(), 181u);
  EXPECT_EQ(tables.at("t64").size(), 23u);
  EXPECT_EQ(tables.at("large").size(), 21u);
  // Every height in a group must give the same tag-to-position mapping as that group's table.
  const struct {
    const char* table;
    std::vector<Integer> heights;
  } groups[] = {{"small", {16, 20, 24, 32, 40, 48}}, {"t64", {64}}, {"large", {96, 128}}};
  current_tool_var = tt_API_tool;  // the stand-in tags give nothing
  for (const auto& g : groups) {
    const auto& map = tables.at(g.table);
    for (Integer h : g.heights)
      for (Integer tag = -3; tag <= 5000; ++tag) {
        const auto it = map.find(tag);
        const Integer expected = it == map.end() ? -1 : it->second;
        ASSERT_EQ(ImageListMainNum(tag, h), expected) << g.table << " tag " << tag << " height " << h;
      }
  }
  // The small lists leave 7 and 124 empty and end at 148.
  std::set<Integer> used;
  for (const auto& [tag, pos] : tables.at("small")) used.insert(pos);
  // Positions 0..148 make 149 values, and leaving out 7 and 124 leaves 147.
  EXPECT_EQ(used.size(), 147u);
  EXPECT_EQ(used.count(7), 0u);
  EXPECT_EQ(used.count(124), 0u);
  EXPECT_EQ(*used.rbegin(), 148);
}

// Each case sets the tool and then asks for one tag at one height. Under tt_kwic, tag 66 gives 17
// at height 64 but 16 at height 96.
TEST_F(ToolImages, StandInTagsForTheRunningTool) {
  struct Case {
    tool_type tool;
    Integer tag, height, position;
  };
  const Case cases[] = {
      {tt_wordlist, 161, 20, 1},  {tt_API_tool, 161, 20, -1}, {tt_kwic, 66, 64, 17},   {tt_kwic, 66, 96, 16},
      {tt_kwic, 161, 128, 2},     {tt_shell, 66, 20, 0},      {tt_no_tool_at_all, 66, 20, -1},
      {tt_reserved, 161, 64, -1}, {tt_language_chooser, 161, 96, -1}, {tt_language_chooser, 161, 64, 15},
      {tt_wordlist, 161, 18, -1}, {tt_wordlist, 66, 20, 141},
  };
  for (const Case& c : cases) {
    current_tool_var = c.tool;
    EXPECT_EQ(ImageListMainNum(c.tag, c.height), c.position) << c.tool << " " << c.tag << " " << c.height;
  }
}

TEST_F(ToolImages, EdgeCases) {
  current_tool_var = tt_wordlist;
  EXPECT_EQ(ImageListMainNum(62, 64), 15);
  EXPECT_EQ(ImageListMainNum(62, 96), -1);
  // At height 20, tags 0 and 8 share position 38, but tag 0 has no image at height 64.
  EXPECT_EQ(ImageListMainNum(0, 20), 38);
  EXPECT_EQ(ImageListMainNum(8, 20), 38);
  EXPECT_EQ(ImageListMainNum(0, 64), -1);
  for (Integer tag : {0, 51, 161, 66}) {
    // A height outside every group, including zero and negative heights, gives -1 for any tag.
    EXPECT_EQ(ImageListMainNum(tag, 18), -1);
    EXPECT_EQ(ImageListMainNum(tag, 0), -1);
    EXPECT_EQ(ImageListMainNum(tag, -20), -1);
  }
  EXPECT_EQ(ImageListMainNum(51, dim128), 1);
  // A height between dimensions, such as 18, converts to dim16, the same as 16 does.
  EXPECT_EQ(IntegerToImageDimension(18), dim16);
  EXPECT_EQ(IntegerToImageDimension(16), dim16);
  // Converting each dimension to an integer and back must return the same dimension.
  for (int d = 0; d < kImageDimensionCount; ++d) {
    const auto dim = static_cast<TImageDimensions>(d);
    EXPECT_EQ(IntegerToImageDimension(ImageDimensionToInteger(dim)), dim);
  }
  EXPECT_EQ(GlobalImageHeight, 20);
  EXPECT_EQ(GlobalImageDimension, dim20);
  EXPECT_FLOAT_EQ(GlobalMonitorFontScale, 1.0f);
}

TEST_F(ToolImages, ToolTags) {
  const struct {
    tool_type t;
    Integer own, gear;
  } cases[] = {{tt_wordlist, 51, 136},          {tt_kwic, 50, 133},          {tt_keywords, 49, 135},
               {tt_Chargrams, 159, 137},        {tt_CVconcgram, 160, 134},   {tt_viewer_aligner, 306, 306},
               {tt_minimal_pairs, 300, 300},    {tt_file_utilities, 302, 302}, {tt_character_profiler, 304, 304},
               {tt_language_chooser, 62, 62},   {tt_file_viewer, 301, 301},  {tt_corpus_checker, 303, 303},
               {tt_version_checker, 307, 307},  {tt_text_converter, 308, 308}, {tt_shell, 305, 305},
               {tt_reserved, -1, -1},           {tt_API_tool, -1, -1},       {tt_no_tool_at_all, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToolTypeToTagNumber(c.t), c.own) << c.t;
    EXPECT_EQ(ToolTypeGearToTagNumber(c.t), c.gear) << c.t;
  }
  // A tool value outside the enumeration gives -1.
  EXPECT_EQ(ToolTypeToTagNumber(static_cast<tool_type>(200)), -1);
}

TEST_F(ToolImages, IconSizeTable) {
  for (int row = 0; row < kSmallImageCount; ++row) {
    // Rows 0..16 and 138..142 have an icon at every dimension, and all other rows only up to
    // dim48.
    const bool all = row <= 16 || (row >= 138 && row <= 142);
    for (int d = 0; d < kImageDimensionCount; ++d)
      EXPECT_EQ(CVicon_table[row][d], (all || d <= dim48) ? 1 : 0) << row << " " << d;
  }
}

}  // namespace
}  // namespace cv
