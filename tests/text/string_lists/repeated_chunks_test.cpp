#include "text/string_lists/repeated_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cv {
namespace {

// 118 units of real prose, no space at either end.
const std::u16string kParagraph =
    u"Everyone is permitted to copy and distribute verbatim copies of this license document, but "
    u"changing it is not allowed.";

TEST(RepeatedChunks, LongPiecesFoundAgain) {
  const auto x = static_cast<Integer>(kParagraph.size());
  ASSERT_EQ(x, 118);
  const std::u16string text = kParagraph + kParagraph + kParagraph;
  std::vector<Integer> progress;
  auto list = RepeatedXCharChunks(x, 2, 1000, text, [&](Integer p) { progress.push_back(p); });
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ((*list)[0], kParagraph);
  EXPECT_EQ(list->GetOne(0).long0, 2);   // two later occurrences
  EXPECT_EQ(list->GetOne(0).long1, x + 1);  // the first of them, 1-based
  EXPECT_EQ(progress, (std::vector<Integer>{33, 66, 100}));
  // Without a minimum every repeated piece stays.
  EXPECT_EQ(RepeatedXCharChunks(x, 0, 1000, text, nullptr)->Count(), 2);
}

TEST(RepeatedChunks, ShortAndOddInput) {
  const std::u16string text = kParagraph + kParagraph;
  EXPECT_EQ(RepeatedXCharChunks(50, 1, 1000, text, nullptr)->Count(), 0);  // pieces of 100 or fewer
  EXPECT_EQ(RepeatedXCharChunks(0, 1, 1000, text, nullptr)->Count(), 0);
  EXPECT_EQ(RepeatedXCharChunks(-5, 1, 1000, text, nullptr)->Count(), 0);
  EXPECT_EQ(RepeatedXCharChunks(118, 1, 1000, u"", nullptr)->Count(), 0);
  EXPECT_EQ(RepeatedXCharChunks(1000, 1, 1000, text, nullptr)->Count(), 0);  // longer than the text
}

TEST(RepeatedChunks, WorkCapStopsTheSearch) {
  std::u16string text;
  for (int i = 0; i < 6; ++i) text += kParagraph;
  const auto x = static_cast<Integer>(kParagraph.size());
  const auto capped = RepeatedXCharChunks(x, 0, 1, text, nullptr);
  ASSERT_GE(capped->Count(), 1);
  EXPECT_EQ(capped->GetOne(capped->Count() - 1).long0, 2);  // stopped at the second hit
  const auto full = RepeatedXCharChunks(x, 0, 0, text, nullptr);
  EXPECT_EQ(full->GetOne(full->Count() - 1).long0, 5);
}

// A piece never ends inside a surrogate pair.
TEST(RepeatedChunks, PairsStayWhole) {
  const std::u16string piece = kParagraph.substr(0, 115) + u"\U0001F600";  // 117 units
  const std::u16string text = piece + piece + piece;
  const auto list = RepeatedXCharChunks(116, 0, 1000, text, nullptr);
  for (Integer i = 0; i < list->Count(); ++i) {
    const string& s = (*list)[i];
    ASSERT_FALSE(s.empty());
    EXPECT_FALSE(s.back() >= 0xD800 && s.back() <= 0xDBFF) << i;
  }
}

}  // namespace
}  // namespace cv
