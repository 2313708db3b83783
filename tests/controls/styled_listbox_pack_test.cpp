// The styled list box pack as a shared library: the packs it needs and the
// classes it exports.  Reads the library with binutils' readelf and nm.
// (That the progress-bar pack it builds on needs Pack 1 alone is checked
// with that pack, in tests/progress/progress_pack_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

std::string PackPath() { return cv::testing_support::BuiltLibraryPath("libCV7StyledListboxPack.so"); }

using cv::testing_support::Shell;

TEST(StyledListboxPack, NeedsBothGeneralPacksAndTheProgressBarPack) {
  const std::string dynamic = Shell("readelf -d '" + PackPath() + "'");
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << "no readelf, or no library at " << PackPath();
  for (const char* lib : {"[libCV7GeneralRuntimePack1.so]", "[libCV7GeneralRuntimePack2.so]",
                          "[libCV7AdvProgressBarPack.so]"})
    EXPECT_NE(dynamic.find(lib), std::string::npos) << lib;
  EXPECT_EQ(dynamic.find("libCV7CairoCanvas"), std::string::npos);
}

TEST(StyledListboxPack, ExportsTheStyledListClasses) {
  const std::string symbols = Shell("nm -D -C --defined-only '" + PackPath() + "'");
  ASSERT_FALSE(symbols.empty());
  for (const char* name :
       {"cv::TStyledListbox::TStyledListbox(cv::TComponent*)", "cv::TStyledListbox::SetComponentStyle(int)",
        "cv::TStyledListbox::StandardDrawItem(", "cv::TStyledListbox::DrawLeftOrRightIfNumbered(",
        "vtable for cv::TStyledListbox", "typeinfo for cv::TStyledListbox",
        "cv::TStyledListboxOwnerDrawnFixed::MyMeasureItem(", "vtable for cv::TStyledListboxOwnerDrawnFixed",
        "cv::TStyledColumnListbox::SetStringData(", "cv::TStyledColumnListbox::DefineHeaders(",
        "cv::TStyledColumnListbox::CorrectForScreenResolucao(float)", "cv::TStyledColumnListbox::HeaderSectionClick(",
        "vtable for cv::TStyledColumnListbox", "cv::TMyAdvTreeView::AllStringsOfTreeview(",
        "vtable for cv::TMyAdvTreeView", "vtable for cv::TTransparentContainingGroup", "vtable for cv::TContainBox",
        "cv::RegisterStyledTMSComponents()", "cv::DrawATriangle("})
    EXPECT_NE(symbols.find(name), std::string::npos) << name;
  // The list box and header control are Pack 1's, not copied into this pack.
  EXPECT_EQ(symbols.find("cv::TCustomListBox::Paint("), std::string::npos);
  EXPECT_EQ(symbols.find("cv::THeaderControl::Paint("), std::string::npos);
}

}  // namespace
