// The text setter of the possibly-dodgy text list: the standard line break
// splits as the platform's string list does, another one at exactly itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_utils.h"

namespace cv {
namespace {

std::vector<std::u16string> Lines(const TStringList& list) {
  std::vector<std::u16string> v;
  for (Integer i = 0; i < list.Count(); ++i) v.push_back(list[i]);
  return v;
}

TEST(PossiblyDodgyTextStringlist, LineBreaks) {
  struct Case {
    const char16_t* line_break;
    const char16_t* text;
    std::vector<std::u16string> want;
  } const cases[] = {
      {u"\r\n", u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {u"\r\n", u"a\r\n", {u"a"}},
      {u"\r\n", u"", {}},
      {u"|", u"a|b\r\nc|", {u"a", u"b\r\nc"}},
      {u"||", u"a||b|c||||d", {u"a", u"b|c", u"", u"d"}},
      {u"\n", u"a\r\nb\n", {u"a\r", u"b"}},
      {u"", u"a\rb", {u"a", u"b"}},
  };
  for (const auto& c : cases) {
    TPossiblyDodgyTextStringlist list;
    list.Add(u"old line");
    list.LineBreak = c.line_break;
    list.SetTextStr(c.text);
    EXPECT_EQ(Lines(list), c.want) << "break of " << std::u16string(c.line_break).size() << " units";
  }
}

}  // namespace
}  // namespace cv
