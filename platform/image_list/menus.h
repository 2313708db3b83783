// Menus: trees of items, each with a caption, a tag and the index of its
// image in the menu's image list.
//
// An item belongs to its parent item, which destroys the items still under
// it when it goes; an item destroyed first leaves its parent.  The menu keeps
// its root item and, by pointer with a free notification, its image list.
#pragma once

#include <vector>

#include "platform/controls.h"
#include "platform/image_list/image_list.h"
#include "platform/types.h"

namespace cv {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner = nullptr);
  ~TMenuItem() override;

  const string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption) { caption_.assign(caption); }
  Integer Tag() const { return tag_; }
  void SetTag(Integer tag) { tag_ = tag; }
  Integer ImageIndex() const { return image_index_; }
  void SetImageIndex(Integer index) { image_index_ = index; }
  // A separator line: the caption "-".
  bool IsLine() const { return caption_ == u"-"; }

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Null outside 0 .. Count() - 1.
  TMenuItem* Items(Integer index) const;
  TMenuItem* Parent() const { return parent_; }
  // Moves `item` to the end of this item's sub-items.  False for null, for
  // this item itself and for any item above it (no cycles).
  bool Add(TMenuItem* item);
  void Remove(TMenuItem* item);

 private:
  string caption_;
  Integer tag_ = 0;
  Integer image_index_ = -1;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner = nullptr);
  ~TMenu() override;

  // The root item (no caption); the menu's items are its sub-items.
  TMenuItem& Items() { return *root_; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);

  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMenuItem* root_;
  TCustomImageList* images_ = nullptr;
};

class TMainMenu : public TMenu {
 public:
  using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
 public:
  using TMenu::TMenu;
};

}  // namespace cv
