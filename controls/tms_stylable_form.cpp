/*
 * Implements the stylable form. The constructor hooks the controller's broadcast to
 * WMBroadcastByShell and runs DoCreateThings. FormShow reads the ini state, pushes GlobalTMSStyle
 * to the styler and corrects for screen density. Activation and style broadcasts recolour the
 * form. AddAFormStyler creates the styler and gathers list boxes, pagers, combos and progress bars
 * into components_to_resize_, each registered for free notification so that Notification can drop
 * it when it is destroyed. ReadjustSizeRelevantComponents then rescales them kind by kind, and the
 * destructor saves the state and releases the notifications before deleting the styler.
 */
#include "controls/tms_stylable_form.h"

#include <algorithm>
#include <cmath>

#include "controls/colour_listboxes_and_combos.h"
#include "controls/my_tms_adv_office_pager.h"
#include "controls/readandsaveini.h"
#include "controls/styled_listboxes.h"
#include "controls/tms_image_controls.h"
#include "controls/tool_imagelist_master.h"
#include "core/logging_utilities.h"
#include "painting/style_colour_tables.h"
#include "platform/control_host.h"
#include "platform/list_box.h"
#include "platform/sysutils.h"
#include "progress/my_advprogressbar.h"
#include "services/my_kpsmall.h"

namespace cv {

TTMSStyle GlobalTMSStyle = 0;

namespace {

// The item height of list boxes and combos for the current icon height.
Integer ListItemHeight() { return static_cast<Integer>(std::lround(GlobalImageHeight * 0.8)); }

}  // namespace

// Setting the style the styler already holds fires nothing, so FormShow and FormActivate can push
// the same style repeatedly without re-running MudancaDeEstilo.
void TAdvFormStyler::SetStyle(TTMSStyle style) {
  if (style == style_) return;
  style_ = style;
  if (OnChange) OnChange(this);
}

TTMSStylableForm::TTMSStylableForm(TComponent* owner) : TForm(owner) {
  SetMessageHandler(WM_BROADCAST_BY_SHELL, [this](TMessage& m) { WMBroadcastByShell(m); });
  // DoCreateThings runs here, so done_create_things is already true when FormCreate is called.
  DoCreateThings();
}

TTMSStylableForm::~TTMSStylableForm() {
  // A form that was never shown, or whose descendant gave no name, saves nothing.
  if (!ini_name_.empty()) SaveIni(this, ini_name_);
  // The watched controls and the styler are unregistered before the list is emptied and the styler
  // deleted.
  for (TComponent* c : components_to_resize_) RemoveFreeNotification(c);
  components_to_resize_.clear();
  if (form_styler_ != nullptr) {
    TAdvFormStyler* styler = form_styler_;
    // The pointer is cleared before the delete, so Notification, if reached during the deletion,
    // no longer matches it.
    form_styler_ = nullptr;
    RemoveFreeNotification(styler);
    delete styler;
  }
}

void TTMSStylableForm::DoCreateThings() {
  done_create_things = true;
  form_styler_ = nullptr;
  components_to_resize_.clear();
  // Automatic form scaling is off; density changes are handled by CorrigeFormScreenRes and
  // WMDpiChanged instead.
  SetScaled(false);
  SetParentFont(true);
  needs_size_adjust = false;
  SetFont(ApplicationDefaultFont());
  OnActivate = [this](void* sender) { FormActivate(sender); };
}

void TTMSStylableForm::FormCreate(void* sender) {
  // The constructor already ran DoCreateThings and set the flag, so this runs it again only when
  // done_create_things has been cleared since.
  if (!done_create_things) DoCreateThings();
}

void TTMSStylableForm::FormShow(void* sender) {
  ini_name_ = TheIniName();
  if (!ini_name_.empty()) ReadIni(this, ini_name_);
  if (form_styler_ != nullptr) form_styler_->SetStyle(GlobalTMSStyle);
  CorrigeFormScreenRes();
}

void TTMSStylableForm::FormActivate(void* sender) {
  if (form_styler_ != nullptr) form_styler_->SetStyle(GlobalTMSStyle);
  SetColor(GetABaseTMSBackgroundColour(GlobalTMSStyle));
}

TPoint TTMSStylableForm::GetCentreofMainForm() {
  TCustomForm* child = GetChildForm();
  const TControl& f = child != nullptr ? static_cast<TControl&>(*child) : static_cast<TControl&>(*this);
  return TPoint{f.Left() + f.Width() / 2, f.Top() + f.Height() / 2};
}

void TTMSStylableForm::CorrigeFormScreenRes() {
  SetParentFont(true);
  const Integer ppi = PixelsPerInch();
  GlobalMonitorFontScale = CurrentDPIScale(ppi);
  // Example: at 144 ppi, 144/5 = 28.8 rounds to 29, which falls in dim32's band; at 96 ppi, 19.2
  // rounds to 19, which falls in dim20's band.
  GlobalImageHeight = IntegerToNearestImageHeight(static_cast<Integer>(std::lround(ppi / 5.0)));
  // needs_size_adjust is never cleared, so once a non-96 density or a scale other than 1 has been
  // seen, every later call rescales, even back at 96 ppi.
  if (GlobalMonitorFontScale != 1.0f || ppi != 96) needs_size_adjust = true;
  if (needs_size_adjust) ReadjustSizeRelevantComponents(IntegerToImageDimension(GlobalImageHeight));
}

void TTMSStylableForm::MudancaDeEstilo(void* sender) {
  MyYieldProcess();
  const TColor colour = GetABaseTMSBackgroundColour(GlobalTMSStyle);
  // An unchanged background colour ends the handling here: the styler is not updated and nothing
  // is invalidated.
  if (colour == Color()) return;
  SetColor(colour);
  if (form_styler_ != nullptr) form_styler_->SetStyle(GlobalTMSStyle);
  Invalidate();
}

void TTMSStylableForm::ReadjustSizeRelevantComponents(TImageDimensions d) {
  if (keeping_log) AddToLogFile(u"componentstoresize start");
  // A copy: a control may go while another is rescaled; the list drops it
  // (Notification) and the copy's entry is then passed over.
  const TComponentList snapshot = components_to_resize_;
  Integer position = 0;
  for (TComponent* c : snapshot) {
    // position counts every snapshot entry, skipped ones included, so the logged numbers follow
    // the snapshot's order.
    ++position;
    if (std::find(components_to_resize_.begin(), components_to_resize_.end(), c) == components_to_resize_.end())
      continue;
    if (keeping_log) AddToLogFile(Format(u"%d component %s", {position, c->Name()}));
    // Any collected component with images assigned gets the master list of dimension d, whatever
    // its kind; whether the property was set is ignored.
    if (HasAssignedImages(c)) (void)TrySetPropValue(c, u"Images", MasterImageList(d));

    // The first matching kind applies.  The office check box, tab set, menu
    // styler and draw grid have no classes in this runtime; the combo box
    // and the progress bar rescale nothing of their own.  A glow button
    // takes the current list only when it shows an image.
    if (auto* colour_box = dynamic_cast<TColourSharingListbox*>(c)) {
      colour_box->CorrectForScreenResolucao(GlobalMonitorFontScale);
    } else if (auto* column_box = dynamic_cast<TStyledColumnListbox*>(c)) {
      column_box->CorrectForScreenResolucao(GlobalMonitorFontScale);
    } else if (dynamic_cast<TCheckListBox*>(c) != nullptr || dynamic_cast<TListBox*>(c) != nullptr) {
      auto* lb = static_cast<TCustomListBox*>(c);
      // ListItemHeight is round(GlobalImageHeight × 0.8), e.g. 32 gives 25.6, which rounds to 26.
      lb->SetItemHeight(ListItemHeight());
      if (lb->Parent() != nullptr) lb->SetFont(lb->Parent()->Font());  // the parent's font
    } else if (auto* pager = dynamic_cast<TAdvOfficePager*>(c)) {
      pager->CorrectForScreenResolucao(GlobalMonitorFontScale);
    } else if (auto* glow = dynamic_cast<TAdvGlowButton*>(c); glow != nullptr && glow->ImageIndex() >= 0) {
      glow->SetImages(ImageListMain());
    } else if (auto* colour_combo = dynamic_cast<TColourSharingCombo*>(c)) {
      colour_combo->SetItemHeight(ListItemHeight());
    }
  }
}

void TTMSStylableForm::AddAFormStyler(TCustomForm* form) {
  if (form == nullptr) return;
  if (form_styler_ == nullptr) {
    // The styler is owned by form, not by this form; free notification lets Notification forget it
    // if form destroys it first.
    form_styler_ = new TAdvFormStyler(form);
    FreeNotification(form_styler_);
  }
  form_styler_->SetStyle(GlobalTMSStyle);
  // The handler is reassigned on every call, so a later call still routes changes to
  // MudancaDeEstilo.
  form_styler_->OnChange = [this](void* sender) { MudancaDeEstilo(sender); };
  // found starts as a copy of the current list; Collect skips entries already present, so no
  // control is watched twice.
  TComponentList found = components_to_resize_;
  LoadAllRelevantComponentsOfForm(form,
                                  {ClassOf<TCustomListBox>, ClassOf<TAdvOfficePager>, ClassOf<TAdvCustomComboBox>,
                                   ClassOf<TColourSharingCombo>, ClassOf<TColourSharingListbox>,
                                   ClassOf<TStyledColumnListbox>, ClassOf<TCVAdvProgressBar>},
                                  &found);
  Collect(found);
}

void TTMSStylableForm::Collect(const TComponentList& found) {
  for (TComponent* c : found) {
    if (std::find(components_to_resize_.begin(), components_to_resize_.end(), c) != components_to_resize_.end())
      continue;
    components_to_resize_.push_back(c);
    FreeNotification(c);
  }
}

void TTMSStylableForm::WMBroadcastByShell(TMessage& message) {
  const my_message_type m = MessageFromCallingProgram(message);
  // Only the style-changed code is acted on; every broadcast is answered with Result 0.
  if (m.code_and_tool.code == kStyleChangedCode) MudancaDeEstilo(nullptr);
  message.Result = 0;
}

void TTMSStylableForm::WMDpiChanged(TMessage& message) {
  TForm::WMDpiChanged(message);
  // The rectangle the message recommends is kept in Win_recommended_size.
  if (const TRect* r = DpiChangedRect(message)) Win_recommended_size = *r;
  const Integer ppi = DpiChangedPixelsPerInch(message);
  message.Result = 0;
  // A density of 0 in the message leaves the form unscaled; Result is already set by then.
  if (ppi == 0) return;
  // The form is scaled from the old density to the new one before PixelsPerInch is updated, so the
  // ratio uses the old value; CorrigeFormScreenRes then reads the new density.
  ChangeScale(ppi, PixelsPerInch());
  SetPixelsPerInch(ppi);
  CorrigeFormScreenRes();
}

void TTMSStylableForm::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  // Every occurrence of the destroyed component is removed, and a running
  // ReadjustSizeRelevantComponents then passes over its snapshot entry.
  components_to_resize_.erase(std::remove(components_to_resize_.begin(), components_to_resize_.end(), component),
                              components_to_resize_.end());
  if (component == form_styler_) form_styler_ = nullptr;
}

}  // namespace cv
