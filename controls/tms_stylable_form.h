// The stylable form: the base of the tools' windows.
//
// It takes the application's default font, follows the suite-wide visual
// style (GlobalTMSStyle) through an optional form styler, reads and saves
// the state of its controls in an ini file whose name a descendant gives
// (TheIniName), reacts to the controller's style broadcast (WM_USER + 232
// with code 703), and rescales icons, list item heights and styled
// controls when the screen's density is not 96 pixels per inch or changes
// while the window is open.
//
// The controls collected for rescaling (ComponentsToResize) are watched: a
// control destroyed while the form lives leaves the list at once.
//
// State file: the name TheIniName gives when the form is shown is the one
// its state is read from and, when the form is destroyed, saved to (a
// destructor cannot ask a descendant, which is gone by then).
#pragma once

#include <vector>

#include "controls/components_and_controls_base.h"
#include "messages/tool_image_basics.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/types.h"
#include "progress/my_adv_combo.h"

namespace cv {

// The visual style every form follows; 0 at start.
extern TTMSStyle GlobalTMSStyle;

// The message of the controller's broadcasts, and the code that announces a
// change of visual style.
constexpr Cardinal WM_BROADCAST_BY_SHELL = WM_USER + 232;
constexpr Word kStyleChangedCode = 703;

// The form styler: holds a form's style; a change fires OnChange.
class TAdvFormStyler : public TComponent {
 public:
  explicit TAdvFormStyler(TComponent* owner) : TComponent(owner) {}
  TTMSStyle Style() const { return style_; }
  void SetStyle(TTMSStyle style);
  TNotifyEvent OnChange;

 private:
  TTMSStyle style_ = 0;
};

class TTMSStylableForm : public TForm {
 public:
  explicit TTMSStylableForm(TComponent* owner = nullptr);
  ~TTMSStylableForm() override;

  TRect Win_recommended_size{0, 0, 0, 0};
  bool done_create_things = false;
  // Once set, stays set.
  bool needs_size_adjust = false;

  const TComponentList& ComponentsToResize() const { return components_to_resize_; }
  TAdvFormStyler* GetFormStyler() const { return form_styler_; }

  void DoCreateThings();
  void FormCreate(void* sender);
  void FormShow(void* sender);
  void FormActivate(void* sender);
  void FormClose(void* sender, TCloseAction& action) {}
  void FormDestroy(void* sender) {}

  // The centre of GetChildForm, or of this form when that is null.
  TPoint GetCentreofMainForm();
  virtual TCustomForm* GetChildForm() { return nullptr; }
  // The state file's name; empty (no state kept) unless a descendant says.
  virtual string TheIniName() { return string(); }

  virtual void CorrigeFormScreenRes();
  virtual void MudancaDeEstilo(void* sender);
  void ReadjustSizeRelevantComponents(TImageDimensions d);
  // Makes the styler (owned by `form`) when there is none, and collects the
  // controls of `form` to rescale.
  void AddAFormStyler(TCustomForm* form);

  void WMBroadcastByShell(TMessage& message);
  void WMDpiChanged(TMessage& message) override;

  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Collect(const TComponentList& found);
  TComponentList components_to_resize_;
  TAdvFormStyler* form_styler_ = nullptr;
  string ini_name_;
};

}  // namespace cv
