// The pack's office status bar, glow button and tool button: controls that
// show icons of an image list (held through a TImageListLink).
#pragma once

#include <vector>

#include "platform/controls.h"
#include "platform/image_list/image_controls.h"
#include "platform/types.h"

namespace cv {

struct TAdvOfficeStatusPanel {
  string text;
  Integer image_index = -1;
};

class TAdvOfficeStatusBar : public TWinControl {
 public:
  explicit TAdvOfficeStatusBar(TComponent* owner) : TWinControl(owner) {}
  std::vector<TAdvOfficeStatusPanel>& Panels() { return panels_; }
  const std::vector<TAdvOfficeStatusPanel>& Panels() const { return panels_; }
  TCustomImageList* Images() const { return images_.Get(); }
  void SetImages(TCustomImageList* images) {
    images_.Set(images);
    Invalidate();
  }

 private:
  std::vector<TAdvOfficeStatusPanel> panels_;
  TImageListLink images_;
};

// The glow button and the tool button: push buttons with an icon.
class TAdvGlowButton : public TButton {
 public:
  using TButton::TButton;
};

class TAdvToolButton : public TButton {
 public:
  using TButton::TButton;
};

}  // namespace cv
