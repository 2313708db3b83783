// The office pager: a row of tabs, each with a caption and an icon from the
// pager's image list, over pages of controls; and TCVAdvOfficePager, the
// pack's own pager, on the design-time palette page "Samples".
//
// The pages are the pager's child controls that are TAdvOfficePage, in
// their order among its controls, so a page destroyed elsewhere is simply
// no longer a page.  The image list is held by pointer with a free
// notification.
#pragma once

#include "platform/controls.h"
#include "platform/image_list/image_list.h"
#include "platform/types.h"
#include "progress/my_adv_combo.h"

namespace cv {

class TAdvOfficePage : public TWinControl {
 public:
  explicit TAdvOfficePage(TComponent* owner) : TWinControl(owner) {}

  const string& Caption() const { return Text(); }
  void SetCaption(std::u16string_view caption) { SetText(caption); }
  // The tab's icon in the pager's images; -1 for none.
  Integer ImageIndex() const { return image_index_; }
  void SetImageIndex(Integer index);

 private:
  Integer image_index_ = -1;
};

class TAdvOfficePager : public TWinControl {
 public:
  static constexpr Integer kDesignTabHeight = 26;
  static constexpr Integer kDesignFontPixels = 13;

  explicit TAdvOfficePager(TComponent* owner);
  ~TAdvOfficePager() override;

  Integer AdvPageCount() const;
  // Null outside 0 .. AdvPageCount() - 1.
  TAdvOfficePage* AdvPages(Integer index) const;
  // Places `page` on the pager (its parent becomes the pager).
  void AddAdvPage(TAdvOfficePage* page);

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);

  Integer TabHeight() const { return tab_height_; }
  // Tab height and font for a monitor scale (1.0: as designed).  A scale
  // that is not a positive finite number is taken as 1.0.
  void CorrectForScreenResolucao(Single& scale);
  virtual void SetComponentStyle(TTMSStyle style);

  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomImageList* images_ = nullptr;
  Integer tab_height_ = kDesignTabHeight;
};

// The pack's pager: the office pager, registered on "Samples".
class TCVAdvOfficePager : public TAdvOfficePager {
 public:
  using TAdvOfficePager::TAdvOfficePager;
};

// Registers TCVAdvOfficePager on the palette page "Samples"; calling it
// again changes nothing.
void RegisterMyTMSAdvOfficePager();

}  // namespace cv
