// An edit field with a button that opens the folder chooser.
//
// TEditBtn is the edit-with-button control it is built on: an edit text, a
// square button at the right end showing a glyph, OnClickBtn when the
// button is clicked, and OnChange when the value changes through the
// control.  TMyOpenFolderDialog asks the folder chooser of the current
// dialog host (platform/dialogs.h) when its button is clicked, starting at
// the folder in the edit; a chosen folder replaces the text and fires
// OnChange, a cancelled chooser leaves both alone.
#pragma once

#include <functional>
#include <string_view>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/string_catalogue.h"
#include "platform/types.h"

namespace cv {

// The titles of the folder chooser, through the string catalogue.
inline constexpr const char* _CVSelectFolder = CV_N_("Select Folder");
inline constexpr const char* _CVSelect = CV_N_("Select");

// The bitmap resources of the pack by name ("IMG_1": the folder glyph).
// False, and `out` untouched, for an unknown name.
bool LoadBitmapResource(std::u16string_view name, TBitmap& out);

class TEditBtn : public TWinControl {
 public:
  explicit TEditBtn(TComponent* owner);
  ~TEditBtn() override;

  TBitmap& Glyph() { return glyph_; }
  const TBitmap& Glyph() const { return glyph_; }
  // The button: a square as high as the control at its right end.
  TRect ButtonRect() const;

  // The button's click: the control's own handling (OnClickBtn).
  virtual void ClickBtn();
  std::function<void(TEditBtn& sender)> OnClickBtn;
  // The value-changed event.
  std::function<void(TEditBtn& sender)> OnChange;

  void Paint(TCanvas& canvas) override;

 protected:
  void Change();

 private:
  void MouseUp(TPoint p);
  TBitmap glyph_;
};

class TMyOpenFolderDialog : public TEditBtn {
 public:
  // Loads the button's glyph from "IMG_1" (not when designing).
  explicit TMyOpenFolderDialog(TComponent* owner);

  // The folder chosen last; empty before any choice.
  const string& Folder() const { return ffolder; }

  // After the base's handling: when a folder is chosen, it becomes the text
  // and OnChange fires.
  void ClickBtn() override;
  // Asks ChosenFolder("Select Folder", "Select", suggested); a non-empty
  // answer is kept in Folder() and gives true.
  bool ChosenExistingFileOrFolder(const string& suggested);

 private:
  string ffolder;
};

// The open-file variant is the folder chooser as it is.
class TMyOpenFileDialog : public TMyOpenFolderDialog {
 public:
  using TMyOpenFolderDialog::TMyOpenFolderDialog;
};

// The folder chooser of the current dialog host with that title and OK
// button text, starting at `suggested`: the chosen folder, or empty when
// cancelled.
string ChosenFolder(const string& title, const string& ok_label, const string& suggested);

// Puts TMyOpenFolderDialog and TMyOpenFileDialog on the palette page
// "Samples".
void RegisterFileFolderOpenDlg();

}  // namespace cv
