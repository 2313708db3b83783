/*
 * Manages an office pager whose pages are the child controls of type TAdvOfficePage, counted and
 * indexed in control order. An image list is held by pointer and watched through free
 * notifications. Tab height and font size are rescaled for the monitor.
 */
#include "controls/my_tms_adv_office_pager.h"

#include <cmath>

#include "painting/style_colour_tables.h"
#include "platform/control_host.h"

namespace cv {

void TAdvOfficePage::SetImageIndex(Integer index) {
  // An unchanged index repaints nothing.
  if (index == image_index_) return;
  image_index_ = index;
  // The tab is drawn by the pager, so the parent repaints.
  if (Parent() != nullptr) Parent()->Invalidate();
}

TAdvOfficePager::TAdvOfficePager(TComponent* owner) : TWinControl(owner) {
  Font().SetPixelSize(kDesignFontPixels);
}

// Drops the free notification on the image list.
TAdvOfficePager::~TAdvOfficePager() { SetImages(nullptr); }

Integer TAdvOfficePager::AdvPageCount() const {
  Integer n = 0;
  for (Integer i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TAdvOfficePage*>(Controls(i)) != nullptr) ++n;
  return n;
}

TAdvOfficePage* TAdvOfficePager::AdvPages(Integer index) const {
  if (index < 0) return nullptr;
  for (Integer i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TAdvOfficePage*>(Controls(i)))
      if (index-- == 0) return p;
  return nullptr;
}

void TAdvOfficePager::AddAdvPage(TAdvOfficePage* page) {
  if (page != nullptr) page->SetParent(this);
}

void TAdvOfficePager::SetImages(TCustomImageList* images) {
  if (images == images_) return;
  // The old list's notification is removed before the new one is registered.
  if (images_ != nullptr) RemoveFreeNotification(images_);
  images_ = images;
  if (images_ != nullptr) FreeNotification(images_);
  Invalidate();
}

void TAdvOfficePager::CorrectForScreenResolucao(Single& scale) {
  // NaN, infinite or non-positive scales are written back to the caller as 1.0.
  if (!(std::isfinite(scale) && scale > 0)) scale = 1.0f;
  tab_height_ = ScreenScaled(kDesignTabHeight, scale);
  Font().SetPixelSize(ScreenScaled(kDesignFontPixels, scale));
  Invalidate();
}

void TAdvOfficePager::SetComponentStyle(TTMSStyle style) {
  SetColor(GetABaseTMSBackgroundColour(style));
  Invalidate();
}

void TAdvOfficePager::Notification(TComponent* component, TOperation operation) {
  // Clears the pointer when the image list is freed.
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

void RegisterMyTMSAdvOfficePager() {
  RegisterComponents(u"Samples", u"TCVAdvOfficePager",
                     [](TComponent* owner) -> TComponent* { return new TCVAdvOfficePager(owner); });
}

}  // namespace cv
