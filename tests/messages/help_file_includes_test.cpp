/*
 * Tests NameFromNumber, which finds the help topic name for a number in a text map of "name =
 * number" lines and reports through an ok flag whether the map could be read. Each fixture test
 * gets a fresh empty file from mkstemp, writes the map bytes to it with Write, and removes it
 * afterwards. The cases cover trimming, the first of duplicate numbers, malformed lines, UTF-8
 * names, a missing file, a map path that is not UTF-8, and numbers too large to fit.
 */
#include "messages/help_file_includes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {
namespace {

class HelpMap : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/cv_helpmap_XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = tmpl;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  void Write(const std::string& bytes) {
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string path_;
};

// A name ends at a tab as well as at a blank or "=". ok stays true even when a number is not
// found; only an unreadable map clears it.
TEST_F(HelpMap, NamesByNumber) {
  Write("Intro_topic = 100\r\n"
        "  Sorting_topic = 1234  \n"
        "Joined=2000\n"
        "Joined_again=  2100\n"
        "no number here\n"
        "Second_match = 1234\n"
        "Tabbed\tname = 3000\n"
        "Bad = 12x\n"
        "Bad2 = x12\n"
        "Caf\xC3\xA9_topic = 4000\n");
  struct Case {
    Integer number;
    string name;
  };
  const Case cases[] = {
      {100, u"Intro_topic"},
      {1234, u"Sorting_topic"},  // the first match; trimmed
      {2000, u"Joined"},         // cut at "=" as well as at a blank
      {2100, u"Joined_again"},
      {3000, u"Tabbed"},
      {12, u"Bad"},  // the digits after "=" form the number; what follows does not matter
      {4000, u"Caf\u00e9_topic"},
      {999, u""},
      {0, u""},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(NameFromNumber(c.number, Utf8ToUtf16(path_), &ok), c.name) << c.number;
    EXPECT_TRUE(ok);
  }
}

TEST_F(HelpMap, MissingFileIsAnErrorNotAName) {
  bool ok = true;
  EXPECT_EQ(NameFromNumber(1, u"/nonexistent/cv/help.map", &ok), u"");
  EXPECT_FALSE(ok);
}

// A map whose own name is not UTF-8 is read by its bytes.
TEST_F(HelpMap, MapsWhoseNamesAreNotUtf8AreRead) {
  const std::string odd = path_ + "\xFF\xC3.map";
  FILE* f = std::fopen(odd.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("Odd_topic = 77\n", f);
  std::fclose(f);
  bool ok = false;
  EXPECT_EQ(NameFromNumber(77, FromSysPath(odd), &ok), u"Odd_topic");
  EXPECT_TRUE(ok);
  std::remove(odd.c_str());
}

// A 20-digit value matches neither -1 nor anything else, and the lookup still reaches the line
// after it.
TEST_F(HelpMap, HugeNumbersNeverWrap) {
  Write("Big = 99999999999999999999\nSmall = 1\n");
  EXPECT_EQ(NameFromNumber(-1, Utf8ToUtf16(path_)), u"");
  EXPECT_EQ(NameFromNumber(1, Utf8ToUtf16(path_)), u"Small");
}

}  // namespace
}  // namespace cv
