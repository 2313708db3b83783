// The progress-bar pack as a shared library: what it links, and that its
// classes are exported.  Reads the library with binutils' readelf and nm.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

std::string PackPath() { return cv::testing_support::BuiltLibraryPath("libCV7AdvProgressBarPack.so"); }

using cv::testing_support::Shell;

TEST(AdvProgressBarPack, NeedsPackOneOnly) {
  const std::string dynamic = Shell("readelf -d '" + PackPath() + "'");
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << "no readelf, or no library at " << PackPath();
  EXPECT_NE(dynamic.find("[libCV7GeneralRuntimePack1.so]"), std::string::npos);
  EXPECT_EQ(dynamic.find("libCV7GeneralRuntimePack2"), std::string::npos);
  EXPECT_EQ(dynamic.find("libCV7StyledListboxPack"), std::string::npos);
  EXPECT_EQ(dynamic.find("libCV7CairoCanvas"), std::string::npos);
}

TEST(AdvProgressBarPack, ExportsItsClasses) {
  const std::string symbols = Shell("nm -D -C --defined-only '" + PackPath() + "'");
  ASSERT_FALSE(symbols.empty());
  for (const char* name :
       {"cv::TCVAdvProgressBar::TCVAdvProgressBar(cv::TComponent*)", "cv::TCVAdvProgressBar::SetFloatValue(float)",
        "cv::TCVAdvProgressBar::Paint(cv::TCanvas&)", "vtable for cv::TCVAdvProgressBar",
        "typeinfo for cv::TCVAdvProgressBar", "cv::TmyAdvStyleCombo::AddAStylename(",
        "cv::TmyAdvStyleCombo::SelectedEstilo() const", "vtable for cv::TmyAdvStyleCombo",
        "cv::TmyAdvFilterCombo::BuildList()", "cv::TmyAdvFilterCombo::GetCurrentFileMask",
        "vtable for cv::TmyAdvFilterCombo", "cv::LayoutGauge(", "cv::FormatProgressText("})
    EXPECT_NE(symbols.find(name), std::string::npos) << name;
  // The control model is Pack 1's, not copied into this pack.
  EXPECT_EQ(symbols.find("cv::TControl::Perform("), std::string::npos);
}

}  // namespace
