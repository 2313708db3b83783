// Controls that show icons from an image list: the tool bar with its tool
// buttons, and the push button.  Each holds its list through a link that
// hears when the list is destroyed.
#pragma once

#include "platform/controls.h"
#include "platform/image_list/image_list.h"
#include "platform/types.h"

namespace cv {

// A pointer to an image list that becomes null when the list goes.
class TImageListLink : public TComponent {
 public:
  TImageListLink() : TComponent(nullptr) {}
  ~TImageListLink() override { Set(nullptr); }
  TCustomImageList* Get() const { return list_; }
  void Set(TCustomImageList* list) {
    if (list == list_) return;
    if (list_ != nullptr) RemoveFreeNotification(list_);
    list_ = list;
    if (list_ != nullptr) FreeNotification(list_);
  }
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove && component == list_) list_ = nullptr;
  }

 private:
  TCustomImageList* list_ = nullptr;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner) : TWinControl(owner) {}
  TCustomImageList* Images() const { return images_.Get(); }
  void SetImages(TCustomImageList* images) {
    images_.Set(images);
    Invalidate();
  }

 private:
  TImageListLink images_;
};

// A button of a tool bar: it shows its tool bar's image ImageIndex.
class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* owner) : TGraphicControl(owner) {}
  Integer ImageIndex() const { return image_index_; }
  void SetImageIndex(Integer index) {
    image_index_ = index;
    Invalidate();
  }

 private:
  Integer image_index_ = -1;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) {}
  TCustomImageList* Images() const { return images_.Get(); }
  void SetImages(TCustomImageList* images) {
    images_.Set(images);
    Invalidate();
  }
  Integer ImageIndex() const { return image_index_; }
  void SetImageIndex(Integer index) {
    image_index_ = index;
    Invalidate();
  }

 private:
  TImageListLink images_;
  Integer image_index_ = -1;
};

}  // namespace cv
