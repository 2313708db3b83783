// The office pager: its pages, its image list held with a free
// notification, rescaling, and the pack's pager on the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/my_tms_adv_office_pager.h"
#include "platform/control_host.h"

namespace cv {
namespace {

TEST(OfficePager, PagesImagesAndRescaling) {
  TAdvOfficePager pager(nullptr);
  // The plain control is a child of the pager but not a page, and a null page is offered too. Only
  // the two pages count, and indexes outside 0..1 give null.
  auto* first = new TAdvOfficePage(&pager);
  auto* other = new TWinControl(&pager);
  auto* second = new TAdvOfficePage(&pager);
  pager.AddAdvPage(first);
  other->SetParent(&pager);
  pager.AddAdvPage(second);
  pager.AddAdvPage(nullptr);
  EXPECT_EQ(pager.AdvPageCount(), 2);
  EXPECT_EQ(pager.AdvPages(0), first);
  EXPECT_EQ(pager.AdvPages(1), second);
  EXPECT_EQ(pager.AdvPages(2), nullptr);
  EXPECT_EQ(pager.AdvPages(-1), nullptr);
  // Deleting a page takes it out of the pager's list, so the second page moves to index 0.
  delete first;
  EXPECT_EQ(pager.AdvPageCount(), 1);
  EXPECT_EQ(pager.AdvPages(0), second);

  {
    // The image list dies at the end of the block, and the pager's free notification clears its
    // pointer.
    TImageList images;
    pager.SetImages(&images);
    EXPECT_EQ(pager.Images(), &images);
  }
  EXPECT_EQ(pager.Images(), nullptr);

  struct Row {
    Single scale;
    Integer tab;
  } rows[] = {{1.5f, 39}, {2.0f, 52}, {1.0f, 26}, {0.0f, 26}, {-2.0f, 26},
              {std::numeric_limits<Single>::quiet_NaN(), 26}, {std::numeric_limits<Single>::infinity(), 26}};
  // Each scale applies to the base tab height of 26, not to the last result: 1.5 gives 39, 2.0
  // gives 52, and 1.0 after that gives 26 again. Zero, negative, NaN and infinite scales leave 26.
  for (Row r : rows) {
    Single s = r.scale;
    pager.CorrectForScreenResolucao(s);
    EXPECT_EQ(pager.TabHeight(), r.tab) << r.scale;
  }
}

TEST(OfficePager, ThePacksPagerIsOnTheSamplesPage) {
  // Registering twice must still leave a single palette entry.
  RegisterMyTMSAdvOfficePager();
  RegisterMyTMSAdvOfficePager();
  int found = 0;
  for (const TComponentClassEntry& e : RegisteredComponentClasses())
    if (e.class_name == u"TCVAdvOfficePager") {
      ++found;
      EXPECT_EQ(e.palette_page, u"Samples");
    }
  EXPECT_EQ(found, 1);
  TComponent owner(nullptr);
  TComponent* made = CreateComponentOfClass(u"TCVAdvOfficePager", &owner);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TCVAdvOfficePager*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &owner);
}

}  // namespace
}  // namespace cv
