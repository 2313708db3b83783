// The nine master image lists, one per icon size, and the routines that
// hand menus, pagers and bitmaps the list that fits the current icon height
// (GlobalImageHeight, messages/tool_image_basics.h).
//
// The lists are made empty, without owner, the first time one is asked for,
// and live until the process ends.  LoadupAllTheImageLists fills them from
// PNG strips beside the program, "ImageListMain%d.png" with each size in
// pixels (platform/image_list/image_list.h gives the strip's form).
#pragma once

#include <memory>
#include <vector>

#include "controls/my_tms_adv_office_pager.h"
#include "controls/tms_image_controls.h"
#include "messages/tool_image_basics.h"
#include "platform/canvas.h"
#include "platform/classes.h"
#include "platform/image_list/image_controls.h"
#include "platform/image_list/image_list.h"
#include "platform/image_list/menus.h"
#include "platform/types.h"

namespace cv {

// The master list of dimension d (never null).
TCustomImageList* MasterImageList(TImageDimensions d);

// Sets GlobalImageDimension := IntegerToImageDimension(GlobalImageHeight)
// and returns the master list of that dimension.
TCustomImageList* ImageListMain();

// The dimension nearest to n pixels: up to 17 dim16, 18-21 dim20, 22-26
// dim24, 27-35 dim32, 36-43 dim40, 44-55 dim48, 56-79 dim64, 80-111 dim96,
// 112 and more dim128 (and dim16 for a negative n).
TImageDimensions IntegerToNearestImageDimension(Integer n);
Integer IntegerToNearestImageHeight(Integer n);
// The master list nearest to Round(GlobalImageHeight * x); a product that
// is not a finite number counts as 0.
TCustomImageList* ImageListMain_Times(Single x);

// Every item of the menu that is not a separator line, each before its
// sub-items, each once.  Empty for a null menu.
std::vector<TMenuItem*> AllMenuItemsAsList(TMenu* menu);
// The menu's images := ImageListMain; each listed item's image index :=
// ImageListMainNum(|Tag|, GlobalImageHeight).  Returns the items.
std::vector<TMenuItem*> GetImagesListOfMenuItems(TMenu* menu);
void SetImagesForListOfMenuItems(TMenu* menu);

// Copies image `index` of ImageListMain into bitmap; false outside it.
bool GetABitmap(Integer index, TBitmap& bitmap);

// The pager's images := ImageListMain; the page's image index :=
// ImageListMainNum(n, GlobalImageHeight) (when page is given).
void SetImagesAndNumberForAdvOfficePager(TAdvOfficePager* pager, TAdvOfficePage* page, Integer n);

// Only when `control` is a tool button: the tool bar's images :=
// ImageListMain and the button's image index := ImageListMainNum(n,
// GlobalImageHeight).
void SetImagesAndNumberForToolbarButton(TToolBar* toolbar, TControl* control, Integer n);
// The status bar's images := ImageListMain; panel `panel` (when it is one)
// gets image ImageListMainNum(n, GlobalImageHeight).
void SetImagesAndNumberForStatusBarPanel(TAdvOfficeStatusBar* statusbar, Integer panel, Integer n);
// A push button (glow and tool buttons among them) gets ImageListMain and
// image ImageListMainNum(n, GlobalImageHeight); other controls are left
// alone.
void SetImagesAndNumberForButton(TControl* control, Integer n);

// The (command name, tag number) pairs declared in a source listing: the
// names in order, each with its tag as the object (cast from intptr_t).
// Empty for a missing file or one over 16 MB.  The caller owns the list.
std::unique_ptr<TStringList> ComputeMASTER_16_ConstsForIcons(const string& fileName);

// Fills each master list from its strip in the program's folder, or in
// `folder` (with or without a final "/"); a missing or unreadable strip
// leaves its list as it was.  Answers how many lists were loaded.
Integer LoadupAllTheImageLists();
Integer LoadupAllTheImageListsFrom(const string& folder);

}  // namespace cv
