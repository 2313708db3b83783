// The input controls of a form: check boxes, radio buttons and groups, spin
// edits, a date picker, edits, memos, file-name and folder-name edits, and
// the frame that groups controls.
//
// They stand in for the VCL's and the component packs' input controls, on
// the control model of platform/controls.h.  Each keeps its state (what a
// form's saved state holds), paints itself plainly, and takes the few user
// actions a test or a host needs; a value set by a program fires no event,
// as in the VCL, except where a class says so.
//
// A control's caption is its Text (check boxes, radio buttons, groups); an
// edit's content is its Text; a memo's content is its Lines.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/types.h"

namespace cv {

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

class TCustomCheckBox : public TWinControl {
 public:
  explicit TCustomCheckBox(TComponent* owner);

  bool Checked() const { return checked_; }
  void SetChecked(bool value);

  // A left click (or the space key) toggles the box and fires OnClick.
  void Paint(TCanvas& canvas) override;

 private:
  bool checked_ = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

// Checking a radio button unchecks the other radio buttons of its parent.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);

  bool Checked() const { return checked_; }
  void SetChecked(bool value);

  // A left click (or the space key) checks the button and fires OnClick.
  void Paint(TCanvas& canvas) override;

 private:
  bool checked_ = false;
};

// ---------------------------------------------------------------------------
// Groups

// A captioned box of radio items, one of which (ItemIndex) is chosen.
class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TComponent* owner);

  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  // -1 for none; setting an index outside the items chooses none.  The
  // items may be changed after the choice: an index past them reads -1.
  Integer ItemIndex() const;
  void SetItemIndex(Integer index);

  // A left click on an item chooses it and fires OnClick.
  void Paint(TCanvas& canvas) override;

 private:
  TRect ItemRect(Integer index) const;
  TStringList items_;
  Integer item_index_ = -1;
};

// A captioned box of check items, each checked on its own.
class TCheckGroup : public TWinControl {
 public:
  explicit TCheckGroup(TComponent* owner);

  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  // False outside the items.  Setting outside the items is ignored.  The
  // marks belong to positions, not to items: a caller that changes the
  // items sets the marks again.
  bool Checked(Integer index) const;
  void SetChecked(Integer index, bool value);

  // A left click on an item toggles it and fires OnClick.
  void Paint(TCanvas& canvas) override;

 private:
  TRect ItemRect(Integer index) const;
  TStringList items_;
  std::vector<bool> checked_;
};

// ---------------------------------------------------------------------------
// Spin edit and date picker

enum TSpinType : Byte { sptNormal, sptFloat };

// A number with up and down buttons: an integer Value, or with SpinType
// sptFloat a floating FloatValue.  Limits apply when MaxValue > MinValue.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner);

  TSpinType SpinType() const { return spin_type_; }
  void SetSpinType(TSpinType t) { spin_type_ = t; Invalidate(); }
  Integer Value() const { return value_; }
  void SetValue(Integer v);
  double FloatValue() const { return float_value_; }
  void SetFloatValue(double v);
  double MinValue() const { return min_; }
  double MaxValue() const { return max_; }
  void SetLimits(double min_value, double max_value);
  double Increment() const { return increment_; }
  void SetIncrement(double v) { increment_ = v; }

  // WM_KEYDOWN with VK_UP or VK_DOWN steps by Increment and fires OnChange.
  std::function<void(TSpinEdit& sender)> OnChange;
  void Paint(TCanvas& canvas) override;

 private:
  void Step(double by);
  TSpinType spin_type_ = sptNormal;
  Integer value_ = 0;
  double float_value_ = 0;
  double min_ = 0;
  double max_ = 0;
  double increment_ = 1;
};

// A spin edit of floating values from the start.
class TFloatSpinEdit : public TSpinEdit {
 public:
  explicit TFloatSpinEdit(TComponent* owner) : TSpinEdit(owner) { SetSpinType(sptFloat); }
};

// A date: the whole days of a TDateTime (the time of day is dropped).
class TDateTimePicker : public TWinControl {
 public:
  explicit TDateTimePicker(TComponent* owner);

  TDateTime Date() const { return date_; }
  // A value that is not finite, or outside the years 1 to 9999, is ignored.
  void SetDate(TDateTime value);

  std::function<void(TDateTimePicker& sender)> OnChange;
  void Paint(TCanvas& canvas) override;

 private:
  TDateTime date_ = 0;
};

// ---------------------------------------------------------------------------
// Edits

// A single-line text.  With a PasswordChar other than #0 the text is shown
// as that character repeated.  WM_CHAR types into the text (backspace takes
// the last character off) and fires OnChange.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);

  WideChar PasswordChar() const { return password_char_; }
  void SetPasswordChar(WideChar c) { password_char_ = c; Invalidate(); }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v) { read_only_ = v; }

  std::function<void(TCustomEdit& sender)> OnChange;
  void Paint(TCanvas& canvas) override;

 protected:
  // The text the control shows on its one line.
  virtual string ShownText() const;
  virtual void KeyChar(char16_t ch);

 private:
  WideChar password_char_ = 0;
  bool read_only_ = false;
};

class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};

// Lines of text.  The content is Lines; Text is not used.  WM_CHAR types
// into the last line (return starts a new one).
class TCustomMemo : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;

  TStringList& Lines() { return lines_; }
  const TStringList& Lines() const { return lines_; }

  void Paint(TCanvas& canvas) override;

 protected:
  void KeyChar(char16_t ch) override;

 private:
  TStringList lines_;
};

class TMemo : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
};

// Formatted text (the formatting is not kept here); a memo as far as the
// lines go.
class TRichEdit : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
};

// The options of a file dialog, by bit number.
enum TOpenOption : Byte {
  ofReadOnly = 0,
  ofOverwritePrompt = 1,
  ofHideReadOnly = 2,
  ofNoChangeDir = 3,
  ofShowHelp = 4,
  ofNoValidate = 5,
  ofAllowMultiSelect = 6,
  ofExtensionDifferent = 7,
  ofPathMustExist = 8,
  ofFileMustExist = 9,
};

// An edit for a file name, with a button that asks for one.  With
// ofAllowMultiSelect among its dialog options it also keeps FileList, the
// files chosen (its objects are the caller's markers, never freed here); the
// text is then the first of them, or what the user typed.
class TFileNameEdit : public TCustomEdit {
 public:
  explicit TFileNameEdit(TComponent* owner);

  // Bit n set: option n of TOpenOption.
  Cardinal DialogOptions() const { return options_; }
  void SetDialogOptions(Cardinal bits) { options_ = bits; }
  bool MultiSelect() const { return (options_ >> ofAllowMultiSelect) & 1u; }

  TStringList& FileList() { return files_; }
  const TStringList& FileList() const { return files_; }

  void Paint(TCanvas& canvas) override;

 private:
  Cardinal options_ = 1u << ofHideReadOnly;
  TStringList files_;
};

// An edit for a folder name, with a button that asks for one.
class TFolderNameEdit : public TCustomEdit {
 public:
  explicit TFolderNameEdit(TComponent* owner);
  void Paint(TCanvas& canvas) override;
};

// ---------------------------------------------------------------------------
// Frames

// A group of controls designed together and placed on forms as one: the
// frame owns the components made on it (create them with the frame as their
// owner) and is the parent of its controls.
class TCustomFrame : public TWinControl {
 public:
  explicit TCustomFrame(TComponent* owner);
};

class TFrame : public TCustomFrame {
 public:
  using TCustomFrame::TCustomFrame;
};

}  // namespace cv
