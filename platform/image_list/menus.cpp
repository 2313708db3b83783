/*
 * Keeps the item tree consistent. Add detaches an item from any old parent before linking it here,
 * and Remove unlinks an item without freeing it. An item's destructor frees its children
 * last-first, and each child's own destructor calls Remove on its parent. The menu frees its root
 * item and drops its image-list pointer when that list sends a remove notification.
 */
#include "platform/image_list/menus.h"

#include <algorithm>

namespace cv {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  while (!items_.empty()) delete items_.back();
  if (parent_ != nullptr) parent_->Remove(this);
}

TMenuItem* TMenuItem::Items(Integer index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)];
}

bool TMenuItem::Add(TMenuItem* item) {
  if (item == nullptr) return false;
  for (const TMenuItem* p = this; p != nullptr; p = p->parent_)
    if (p == item) return false;
  if (item->parent_ != nullptr) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  return true;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(nullptr)) {}

TMenu::~TMenu() {
  SetImages(nullptr);
  delete root_;
}

void TMenu::SetImages(TCustomImageList* images) {
  if (images == images_) return;
  if (images_ != nullptr) RemoveFreeNotification(images_);
  images_ = images;
  if (images_ != nullptr) FreeNotification(images_);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

}  // namespace cv
