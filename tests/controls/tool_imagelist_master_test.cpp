// The master image lists: the nearest icon size, the lists handed out for
// the current icon height, menus whose items get the images of their tags,
// the (command, tag) listing reader, and loading the lists from PNG strips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/tool_imagelist_master.h"
#include "messages/tool_imagelists.h"
#include "platform/list_box.h"
#include "platform/utf.h"
#include "tests/test_support.h"

namespace cv {
namespace {

using testing_support::ScratchDir;

const std::string kFixtures = std::string(CV_SOURCE_DIR_VALUE) + "/tests/controls/fixtures/";

class MasterLists : public ::testing::Test {
 protected:
  // The master lists and the icon height are process-wide globals, so every test's changes to
  // height and dimension are put back to 20 and dim20 here; otherwise later tests would start at
  // another size.
  void TearDown() override {
    GlobalImageHeight = 20;
    GlobalImageDimension = dim20;
  }
};

// Each pair of rows sits on both sides of a switch point, so the rounding at every boundary is
// pinned. For example, 17 gives dim16 and 18 gives dim20. Negative input gives the smallest size,
// and the largest Integer gives dim128.
TEST_F(MasterLists, NearestDimensionAtEveryBoundary) {
  struct Row {
    Integer n;
    TImageDimensions d;
  } rows[] = {{-5, dim16},  {0, dim16},   {17, dim16},  {18, dim20},  {21, dim20},  {22, dim24},
              {26, dim24},  {27, dim32},  {35, dim32},  {36, dim40},  {43, dim40},  {44, dim48},
              {55, dim48},  {56, dim64},  {79, dim64},  {80, dim96},  {111, dim96}, {112, dim128},
              {2147483647, dim128}};
  for (const Row& r : rows) {
    EXPECT_EQ(IntegerToNearestImageDimension(r.n), r.d) << r.n;
    // The height form must agree with the size table entry for the dimension that the dimension
    // form chose.
    EXPECT_EQ(IntegerToNearestImageHeight(r.n), ImageDimensionSizes[r.d]) << r.n;
  }
}

TEST_F(MasterLists, TheListsHandedOutFollowTheIconHeight) {
  for (int d = 0; d < kImageDimensionCount; ++d) {
    TCustomImageList* list = MasterImageList(static_cast<TImageDimensions>(d));
    EXPECT_EQ(list->Width(), ImageDimensionSizes[d]);
    EXPECT_EQ(list->Height(), ImageDimensionSizes[d]);
  }
  // The dimension global is left stale at dim16 while the height says 32. ImageListMain is
  // expected to choose by height and to bring the dimension global up to date as a side effect.
  GlobalImageHeight = 32;
  GlobalImageDimension = dim16;
  EXPECT_EQ(ImageListMain(), MasterImageList(dim32));
  EXPECT_EQ(GlobalImageDimension, dim32);
  GlobalImageHeight = 29;  // not a size of its own: the 16-pixel list
  EXPECT_EQ(ImageListMain(), MasterImageList(dim16));

  // ImageListMain_Times scales the current height and takes the nearest size. For example, 20 ×
  // 1.5 = 30 gives dim32 and 40 × 0.5 = 20 gives dim20. Zero, negative and NaN factors are
  // expected to give dim16, and a huge factor clamps to dim128.
  struct Row {
    Integer height;
    Single x;
    TImageDimensions want;
  } rows[] = {{64, 2.0f, dim128}, {20, 1.0f, dim20}, {20, 1.5f, dim32}, {40, 0.5f, dim20},
              {20, 0.0f, dim16},  {20, -3.0f, dim16}, {20, 1e30f, dim128}, {20, __builtin_nanf(""), dim16}};
  for (const Row& r : rows) {
    GlobalImageHeight = r.height;
    EXPECT_EQ(ImageListMain_Times(r.x), MasterImageList(r.want)) << r.height << " x " << r.x;
  }
}

TEST_F(MasterLists, MenuItemsGetTheImagesOfTheirTags) {
  TMainMenu menu;
  // Each item is handed to its parent through Add, which then holds it. The raw pointer is kept
  // only for the checks.
  auto add = [](TMenuItem& parent, const char16_t* caption, Integer tag) {
    auto* item = new TMenuItem();
    item->SetCaption(caption);
    item->SetTag(tag);
    parent.Add(item);
    return item;
  };
  TMenuItem* file = add(menu.Items(), u"File", 0);
  TMenuItem* open = add(*file, u"Open", -12);
  TMenuItem* line = add(*file, u"-", 12);
  TMenuItem* save = add(*file, u"Save", 12);
  TMenuItem* deep = add(*save, u"Deep", 51);
  TMenuItem* edit = add(menu.Items(), u"Edit", -2147483647 - 1);
  TMenuItem* none = add(menu.Items(), u"None", 9999);

  // Items come out parent before children, with Deep right after Save. The "-" separator is left
  // out, so six of the seven items appear.
  EXPECT_EQ(AllMenuItemsAsList(&menu), (std::vector<TMenuItem*>{file, open, save, deep, edit, none}));
  EXPECT_TRUE(AllMenuItemsAsList(nullptr).empty());

  GlobalImageHeight = 20;
  const std::vector<TMenuItem*> items = GetImagesListOfMenuItems(&menu);
  EXPECT_EQ(items.size(), 6u);
  EXPECT_EQ(menu.Images(), MasterImageList(dim20));
  EXPECT_EQ(open->ImageIndex(), ImageListMainNum(12, 20));
  EXPECT_EQ(open->ImageIndex(), 114);
  EXPECT_EQ(save->ImageIndex(), 114);
  EXPECT_EQ(file->ImageIndex(), 38);   // tag 0
  EXPECT_EQ(deep->ImageIndex(), 1);    // the word-list tool's icon
  EXPECT_EQ(line->ImageIndex(), -1);   // separators are left alone
  EXPECT_EQ(edit->ImageIndex(), -1);   // no absolute value: no image
  EXPECT_EQ(none->ImageIndex(), -1);

  // Moving to 64 pixels and setting the images again replaces the menu's list. Tag 12 then loses
  // its 20-pixel index rather than keeping it.
  GlobalImageHeight = 64;
  SetImagesForListOfMenuItems(&menu);
  EXPECT_EQ(menu.Images(), MasterImageList(dim64));
  EXPECT_EQ(open->ImageIndex(), -1);  // no 64-pixel icon for tag 12
  EXPECT_EQ(deep->ImageIndex(), 1);
}

TEST_F(MasterLists, BitmapsAndPagersFromTheCurrentList) {
  GlobalImageHeight = 24;
  TCustomImageList* list = MasterImageList(dim24);
  // The shared 24-pixel list is emptied so that the one added icon sits at index 0. It is emptied
  // again afterwards for the tests that follow.
  list->Clear();
  TBitmap icon;
  icon.SetSize(24, 24);
  icon.Pixels[5] = 0xFF123456u;
  ASSERT_EQ(list->Add(icon), 0);
  TBitmap out;
  EXPECT_TRUE(GetABitmap(0, out));
  EXPECT_EQ(out.Pixels, icon.Pixels);
  // Indexes outside 0..Count-1 return false instead of filling the bitmap.
  EXPECT_FALSE(GetABitmap(1, out));
  EXPECT_FALSE(GetABitmap(-1, out));
  list->Clear();

  TAdvOfficePager pager(nullptr);
  auto* page = new TAdvOfficePage(&pager);
  pager.AddAdvPage(page);
  SetImagesAndNumberForAdvOfficePager(&pager, page, 51);
  EXPECT_EQ(pager.Images(), list);
  EXPECT_EQ(page->ImageIndex(), 1);
  // A null page still gets the pager its list. A null pager does nothing at all, so the page keeps
  // index 1.
  SetImagesAndNumberForAdvOfficePager(&pager, nullptr, 12);  // the list alone
  SetImagesAndNumberForAdvOfficePager(nullptr, page, 12);    // nothing
  EXPECT_EQ(page->ImageIndex(), 1);
}

TEST_F(MasterLists, ToolBarsStatusBarsAndButtons) {
  GlobalImageHeight = 20;
  TCustomImageList* list = MasterImageList(dim20);

  TToolBar bar(nullptr);
  auto* tool_button = new TToolButton(&bar);
  auto* not_a_tool_button = new TButton(&bar);
  // A plain button parented to the bar is refused: neither the bar's list nor the button's index
  // changes.
  SetImagesAndNumberForToolbarButton(&bar, not_a_tool_button, 51);
  EXPECT_EQ(bar.Images(), nullptr);  // only for a tool button
  EXPECT_EQ(not_a_tool_button->ImageIndex(), -1);
  SetImagesAndNumberForToolbarButton(&bar, tool_button, 51);
  EXPECT_EQ(bar.Images(), list);
  EXPECT_EQ(tool_button->ImageIndex(), 1);

  TAdvOfficeStatusBar status(nullptr);
  status.Panels().resize(2);
  SetImagesAndNumberForStatusBarPanel(&status, 1, 12);
  EXPECT_EQ(status.Images(), list);
  EXPECT_EQ(status.Panels()[1].image_index, 114);
  // The status bar has two panels, so -1, 2 and 1000 are all outside and ignored, and index 1
  // keeps 114.
  for (Integer outside : {-1, 2, 1000}) SetImagesAndNumberForStatusBarPanel(&status, outside, 51);
  EXPECT_EQ(status.Panels()[0].image_index, -1);
  EXPECT_EQ(status.Panels()[1].image_index, 114);

  TButton plain(nullptr);
  TAdvGlowButton glow(nullptr);
  TAdvToolButton tms_tool(nullptr);
  TListBox* other = nullptr;
  for (TButton* b : {&plain, static_cast<TButton*>(&glow), static_cast<TButton*>(&tms_tool)}) {
    SetImagesAndNumberForButton(b, 12);
    EXPECT_EQ(b->Images(), list);
    EXPECT_EQ(b->ImageIndex(), 114);
  }
  SetImagesAndNumberForButton(other, 12);
  // Tag 50 would change the index, so an unchanged 1 shows that a tool button is ignored here.
  SetImagesAndNumberForButton(tool_button, 50);  // not a push button
  EXPECT_EQ(tool_button->ImageIndex(), 1);

  // The lists are held with a free notification.
  {
    // The list dies at the end of the block. Both holders are expected to drop their pointer to it
    // rather than keep a dangling one.
    TImageList own;
    plain.SetImages(&own);
    status.SetImages(&own);
  }
  EXPECT_EQ(plain.Images(), nullptr);
  EXPECT_EQ(status.Images(), nullptr);
}

TEST_F(MasterLists, CommandTagsFromASourceListing) {
  // Each constant name is a string in the list, and its tag is stored in the Objects slot as an
  // integer cast to a pointer. The tags are read back with reinterpret_cast.
  std::unique_ptr<TStringList> got = ComputeMASTER_16_ConstsForIcons(Utf8ToUtf16(kFixtures + "master_icon_consts.pas"));
  struct Want {
    const char16_t* name;
    std::intptr_t tag;
  } want[] = {{u"cm_CorvaneTag", 0}, {u"cm_Open", 12},  {u"cm_Save", 12},   {u"cm_Print", 13},
              {u"CM_Upper", 7},      {u"cm_last", 7},   {u"cm_Spaced", 44}, {u"cm_Two", 44}};
  ASSERT_EQ(got->Count(), static_cast<Integer>(std::size(want)));
  for (Integer i = 0; i < got->Count(); ++i) {
    EXPECT_EQ((*got)[i], want[i].name) << i;
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(got->Objects(i)), want[i].tag) << i;
  }

  ScratchDir dir;
  // A missing file and a path that names a folder both give an empty list, not an error.
  EXPECT_EQ(ComputeMASTER_16_ConstsForIcons(dir.UPath("missing.pas"))->Count(), 0);
  EXPECT_EQ(ComputeMASTER_16_ConstsForIcons(Utf8ToUtf16(dir.path()))->Count(), 0);
  // Without the markers the whole listing counts, from its first line.
  testing_support::WriteFile(dir.Path("plain.pas"), "cm_A, cm_B : 3\r\nx : 4\r\ncm_C:5");
  got = ComputeMASTER_16_ConstsForIcons(dir.UPath("plain.pas"));
  ASSERT_EQ(got->Count(), 3);
  EXPECT_EQ((*got)[2], u"cm_C");
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(got->Objects(2)), 5);
}

TEST_F(MasterLists, LoadsTheStripsThatAreThereAndFitTheirSize) {
  ScratchDir dir;
  // Builds, in memory, count identical single-colour icons of the given size and returns them as
  // PNG strip bytes.
  auto strip = [](Integer size, Integer count, std::uint32_t pixel) {
    TImageList l(nullptr, size, size);
    TBitmap b;
    b.SetSize(size, size);
    for (auto& p : b.Pixels) p = pixel;
    for (Integer i = 0; i < count; ++i) l.Add(b);
    std::string bytes;
    EXPECT_TRUE(l.SaveToPngStripBytes(bytes));
    return bytes;
  };
  testing_support::WriteFile(dir.Path("ImageListMain16.png"), strip(16, 3, 0xFF0000FFu));
  testing_support::WriteFile(dir.Path("ImageListMain128.png"), strip(128, 2, 0xFF00FF00u));
  // The 20 file holds 24-pixel icons and the 24 file is not a PNG. Both are expected to be
  // rejected, leaving those lists empty.
  testing_support::WriteFile(dir.Path("ImageListMain20.png"), strip(24, 2, 0xFF000000u));  // wrong size
  testing_support::WriteFile(dir.Path("ImageListMain24.png"), "not a png");
  // All lists start empty, so the counts below come only from loading.
  for (int d = 0; d < kImageDimensionCount; ++d) MasterImageList(static_cast<TImageDimensions>(d))->Clear();

  // The return value counts the strips that were accepted: the 16-pixel and 128-pixel ones.
  EXPECT_EQ(LoadupAllTheImageListsFrom(Utf8ToUtf16(dir.path())), 2);
  EXPECT_EQ(MasterImageList(dim16)->Count(), 3);
  EXPECT_EQ(MasterImageList(dim128)->Count(), 2);
  EXPECT_EQ(MasterImageList(dim20)->Count(), 0);
  EXPECT_EQ(MasterImageList(dim24)->Count(), 0);
  TBitmap b;
  ASSERT_TRUE(MasterImageList(dim128)->GetBitmap(1, b));
  // The last pixel of the last 128-pixel icon shows the whole image survived the load.
  EXPECT_EQ(b.Pixel(127, 127), 0xFF00FF00u);
  // The program's own folder has no strips: nothing changes.
  EXPECT_EQ(LoadupAllTheImageLists(), 0);
  EXPECT_EQ(MasterImageList(dim16)->Count(), 3);
  for (int d = 0; d < kImageDimensionCount; ++d) MasterImageList(static_cast<TImageDimensions>(d))->Clear();
}

}  // namespace
}  // namespace cv
