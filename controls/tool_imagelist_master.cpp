/*
 * Keeps one master image list per image dimension and hands these lists to menus, pagers,
 * toolbars, status bars and buttons. The list is chosen from GlobalImageHeight, and each item's
 * index comes from ImageListMainNum. Pixel sizes are mapped to dimension bands by
 * IntegerToNearestImageDimension. The lists are created empty on first use and are filled from PNG
 * strips by LoadupAllTheImageLists. ComputeMASTER_16_ConstsForIcons parses a source listing of
 * command-name constants into a string list whose objects carry the tags.
 */
#include "controls/tool_imagelist_master.h"

#include <array>
#include <cmath>
#include <unordered_set>

#include "files/file_names.h"
#include "messages/tool_imagelists.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"

namespace cv {

namespace {

std::array<std::unique_ptr<TCustomImageList>, kImageDimensionCount>& MasterLists() {
  // The lists are built once, on the first call, each square at its dimension's size, and live
  // until program exit; callers get raw pointers and never own them.
  static std::array<std::unique_ptr<TCustomImageList>, kImageDimensionCount> lists = [] {
    std::array<std::unique_ptr<TCustomImageList>, kImageDimensionCount> made;
    for (int d = 0; d < kImageDimensionCount; ++d)
      made[d] = std::make_unique<TImageList>(nullptr, ImageDimensionSizes[d], ImageDimensionSizes[d]);
    return made;
  }();
  return lists;
}

constexpr Int64 kMaxListingBytes = 16LL << 20;

bool BeginsWith(std::u16string_view s, std::u16string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool PrefixIgnoringCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

void ReplaceAll(string& s, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = s.find(from); at != string::npos; at = s.find(from))
    s.replace(at, from.size(), to);
}

}  // namespace

TCustomImageList* MasterImageList(TImageDimensions d) {
  // A dimension at or past kImageDimensionCount gets list 0.
  const int i = static_cast<int>(d) < kImageDimensionCount ? static_cast<int>(d) : 0;
  return MasterLists()[static_cast<std::size_t>(i)].get();
}

TCustomImageList* ImageListMain() {
  // Each call also updates GlobalImageDimension from the current GlobalImageHeight.
  GlobalImageDimension = IntegerToImageDimension(GlobalImageHeight);
  return MasterImageList(GlobalImageDimension);
}

TImageDimensions IntegerToNearestImageDimension(Integer n) {
  // Example: 19 maps to dim20, 29 to dim32, 36 to dim40, and anything from 112 up to dim128.
  if (n <= 17) return dim16;
  if (n <= 21) return dim20;
  if (n <= 26) return dim24;
  if (n <= 35) return dim32;
  if (n <= 43) return dim40;
  if (n <= 55) return dim48;
  if (n <= 79) return dim64;
  if (n <= 111) return dim96;
  return dim128;
}

Integer IntegerToNearestImageHeight(Integer n) { return ImageDimensionToInteger(IntegerToNearestImageDimension(n)); }

TCustomImageList* ImageListMain_Times(Single x) {
  const double product = static_cast<double>(GlobalImageHeight) * static_cast<double>(x);
  Integer n = 0;
  // Example: height 24 × 1.5 = 36 gives dim40. A NaN or infinite product gives 0 and so dim16. A
  // product at or above 2147483647 is clamped before the cast and lands in dim128.
  if (std::isfinite(product)) n = product >= 2147483647.0 ? 2147483647 : static_cast<Integer>(std::lround(product));
  return MasterImageList(IntegerToNearestImageDimension(n));
}

std::vector<TMenuItem*> AllMenuItemsAsList(TMenu* menu) {
  std::vector<TMenuItem*> out;
  if (menu == nullptr) return out;
  std::unordered_set<const TMenuItem*> seen;
  // Depth first, each item before its sub-items, without recursion.
  std::vector<TMenuItem*> stack;
  // Top-level items are pushed in reverse so that item 0 is popped first, keeping the menu's
  // order.
  for (Integer i = menu->Items().Count() - 1; i >= 0; --i) stack.push_back(menu->Items().Items(i));
  while (!stack.empty()) {
    TMenuItem* item = stack.back();
    stack.pop_back();
    // An item reached twice is listed once, and its sub-items are not pushed again, so a menu item
    // appearing under itself cannot loop forever.
    if (item == nullptr || !seen.insert(item).second) continue;
    // Separator lines are left out of the result, but their sub-items are still visited.
    if (!item->IsLine()) out.push_back(item);
    for (Integer i = item->Count() - 1; i >= 0; --i) stack.push_back(item->Items(i));
  }
  return out;
}

std::vector<TMenuItem*> GetImagesListOfMenuItems(TMenu* menu) {
  if (menu == nullptr) return {};
  // The menu gets the current list first, so the indexes set below refer to it.
  menu->SetImages(ImageListMain());
  std::vector<TMenuItem*> items = AllMenuItemsAsList(menu);
  for (TMenuItem* item : items) {
    const Integer tag = item->Tag();
    // The most negative tag has no absolute value: no image.
    const Integer index = tag == static_cast<Integer>(-2147483647 - 1)
                              ? -1
                              : ImageListMainNum(tag < 0 ? -tag : tag, GlobalImageHeight);
    // Example: tags 5 and -5 both give ImageListMainNum(5, GlobalImageHeight).
    item->SetImageIndex(index);
  }
  return items;
}

void SetImagesForListOfMenuItems(TMenu* menu) { (void)GetImagesListOfMenuItems(menu); }

bool GetABitmap(Integer index, TBitmap& bitmap) { return ImageListMain()->GetBitmap(index, bitmap); }

void SetImagesAndNumberForAdvOfficePager(TAdvOfficePager* pager, TAdvOfficePage* page, Integer n) {
  if (pager == nullptr) return;
  pager->SetImages(ImageListMain());
  if (page != nullptr) page->SetImageIndex(ImageListMainNum(n, GlobalImageHeight));
}

void SetImagesAndNumberForToolbarButton(TToolBar* toolbar, TControl* control, Integer n) {
  auto* button = dynamic_cast<TToolButton*>(control);
  // A control that is not a tool button changes nothing, not even the toolbar's list.
  if (button == nullptr) return;
  if (toolbar != nullptr) toolbar->SetImages(ImageListMain());
  button->SetImageIndex(ImageListMainNum(n, GlobalImageHeight));
}

void SetImagesAndNumberForStatusBarPanel(TAdvOfficeStatusBar* statusbar, Integer panel, Integer n) {
  if (statusbar == nullptr) return;
  statusbar->SetImages(ImageListMain());
  // A panel index outside the panels is ignored, but the status bar still gets the current list.
  if (panel >= 0 && static_cast<std::size_t>(panel) < statusbar->Panels().size())
    statusbar->Panels()[static_cast<std::size_t>(panel)].image_index = ImageListMainNum(n, GlobalImageHeight);
}

void SetImagesAndNumberForButton(TControl* control, Integer n) {
  auto* button = dynamic_cast<TButton*>(control);
  if (button == nullptr) return;
  button->SetImages(ImageListMain());
  button->SetImageIndex(ImageListMainNum(n, GlobalImageHeight));
}

std::unique_ptr<TStringList> ComputeMASTER_16_ConstsForIcons(const string& fileName) {
  auto result = std::make_unique<TStringList>();
  TFileStat st;
  // A missing or non-regular file, or one over 16 MiB (16 << 20 = 16,777,216 bytes), gives an
  // empty list, as does a failed load below.
  if (FileSystem().Status(SysPath(fileName), st) != 0 || !st.IsRegular() || st.size > kMaxListingBytes)
    return result;
  TStringList lines;
  try {
    lines.LoadFromFile(fileName);
  } catch (const std::exception&) {
    return result;
  }
  std::vector<string> text;
  text.reserve(static_cast<std::size_t>(lines.Count()));
  for (Integer i = 0; i < lines.Count(); ++i) text.push_back(Trim(lines[i]));

  for (std::size_t p = 0; p < text.size(); ++p) {
    if (BeginsWith(text[p], u"// *** assumes this routine placed just after")) {
      if (p > 0) text.resize(p - 1);
      break;
    }
  }
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (BeginsWith(text[p], u"{ Master_ImageListNumbers")) {
      // Every line up to and including this heading is blanked, and the blank lines are removed by
      // the erase_if below.
      for (std::size_t i = 0; i <= p; ++i) text[i].clear();
      break;
    }
  }
  std::erase_if(text, [](const string& s) { return s.empty(); });
  for (string& s : text) {
    // Spaces before commas and colons are removed, so "cm_A , cm_B : 7" becomes "cm_A, cm_B: 7".
    ReplaceAll(s, u" ,", u",");
    ReplaceAll(s, u" :", u":");
  }
  std::size_t start = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (BeginsWith(text[p], u"cm_CorvaneTag")) {
      start = p;
      break;
    }
  }
  for (std::size_t p = start; p < text.size(); ++p) {
    const std::size_t colon = text[p].find(u':');
    if (colon == string::npos) continue;
    Integer tag = 0;
    // A number that does not parse names no tag: the line's names are not
    // taken.
    if (!TryStrToInt(Trim(std::u16string_view(text[p]).substr(colon + 1)), tag) || tag < 0) continue;
    const std::u16string_view names = std::u16string_view(text[p]).substr(0, colon);
    std::size_t from = 0;
    // Each comma-separated piece before the colon is tried; the loop ends once from passes the
    // end. Example: "cm_A, cm_B: 7" adds cm_A and cm_B, each with object 7. Pieces not starting
    // with "cm_" in any case, including empty ones, are skipped, as are lines with a negative tag.
    while (from <= names.size()) {
      std::size_t comma = names.find(u',', from);
      if (comma == std::u16string_view::npos) comma = names.size();
      const string piece = Trim(names.substr(from, comma - from));
      if (PrefixIgnoringCase(piece, u"cm_"))
        result->AddObject(piece, reinterpret_cast<void*>(static_cast<std::intptr_t>(tag)));
      from = comma + 1;
    }
  }
  return result;
}

Integer LoadupAllTheImageListsFrom(const string& folder) {
  string base(folder);
  // A trailing slash is added so that the file name can be appended directly.
  if (!base.empty() && base.back() != u'/') base.push_back(u'/');
  Integer loaded = 0;
  for (int d = 0; d < kImageDimensionCount; ++d) {
    // For a size of 16, for example, the file is ImageListMain16.png in that folder.
    const string name = base + u"ImageListMain" + IntToStr(ImageDimensionSizes[d]) + u".png";
    // Only strips that load are counted; a failed load leaves that dimension's list as it was.
    if (MasterImageList(static_cast<TImageDimensions>(d))->LoadFromPngStrip(SysPath(name))) ++loaded;
  }
  return loaded;
}

// The strips are looked for in the executable's own folder.
Integer LoadupAllTheImageLists() { return LoadupAllTheImageListsFrom(ExtractFilePath(ExecutablePath())); }

}  // namespace cv
