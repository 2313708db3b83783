// The state of a form's input controls in an ini file.
//
// SaveIni walks the components a form owns and writes the state of every
// named input control into one section named after the control; ReadIni
// walks the same way and puts the stored state back.  The keys of a
// control's section:
//
//   "checked"              check box, radio button: "YES" / "NO"
//   "checked" n            item n of a check group (n = 0, 1, ...)
//   "i"                    selected index, -1 for none; always after the
//                          entries of a list in the same section
//   "value"                spin edit: integer, or float for a float spin edit
//   "text"                 edit text; a date picker's date as the user's
//                          default format writes it
//   "[v" n "]" / "[c" n "]" entries of a list, combo, memo or file history
//                          (TMyMemIniFile::WriteMultiString)
//
// Paths stored from the volume the program runs from begin with the drive
// token "app_drive$" in place of that volume's root, so that a suite carried
// on a removable disk finds its files again when the disk is mounted
// elsewhere.
//
// A state file holds the sections of many forms.  A save rewrites only the
// sections of the form it saves (and the form's marker section, which names
// them, so that the sections of controls the form no longer has are dropped
// too); the other forms' sections stay as they were.
#pragma once

#include <string_view>

#include "platform/controls.h"
#include "platform/types.h"

namespace cv {

class TMyMemIniFile;

// List boxes (check-list boxes among them) are stored and restored only
// when set; likewise memos.  Both false at start-up.  Check marks of
// check-list boxes go with MEMINI_include_checklistbox_checkeds
// (files/ini_file_base.h).
extern bool MEMINI_include_Listboxes;
extern bool MEMINI_include_Memos;

// The token that stands for the program root at the start of a stored path.
inline constexpr char16_t kAppDriveToken[] = u"app_drive$";

// The state file is the program's file name with its extension replaced by
// ".ini".
void ReadIni(TComponent* form);
void SaveIni(TComponent* form);
// inDocuments: the state file is the per-user suite folder, "/" and the
// file-name part of the program's ".ini" name (GetMyDocumentsCVaneFolder may
// raise); otherwise as above.
void ReadIni(TComponent* form, bool inDocuments);
void SaveIni(TComponent* form, bool inDocuments);
// The state file is iniName.  ReadIni does nothing when the file does not
// exist; SaveIni does nothing when the folder part of iniName is 2
// characters or shorter, creates the folder otherwise, and raises the
// platform's error when the folder or the file cannot be written.
void ReadIni(TComponent* form, const string& iniName);
void SaveIni(TComponent* form, const string& iniName);
// A literal name would otherwise take the bool overload.
inline void ReadIni(TComponent* form, const char16_t* iniName) { ReadIni(form, string(iniName)); }
inline void SaveIni(TComponent* form, const char16_t* iniName) { SaveIni(form, string(iniName)); }

// The walks on an open ini file (the routines above open, and for a save,
// write the file).  SaveIniTo replaces the form's sections in `ini`.
void ReadIniFrom(TMyMemIniFile& ini, TComponent* form);
void SaveIniTo(TMyMemIniFile& ini, TComponent* form);

// Writing: a path that begins with `root` (compared case-sensitively, as the
// file system names paths) has that prefix replaced by the drive token; an
// empty path or one elsewhere is kept.  The one-argument form takes the
// program root (ProgramRoot, controls/user_and_system_utils.h) and applies
// the token only to a path on the program's own volume: with the program on
// the root volume, "/" begins every path, but a path on another volume
// mounted below it is not on the program's disk.
string AppliedDriveToken(std::u16string_view path, std::u16string_view root);
string AppliedDriveToken(std::u16string_view path);

// Reading: a value whose first 10 characters are exactly the drive token
// has them replaced by `root`.  Then, in file mode, a result that is not an
// existing file but whose folder exists becomes that folder (with its
// trailing delimiter); in folder mode, a result that is neither an existing
// folder nor an existing file becomes empty.  An empty value stays empty.
enum class TDriveTokenMode : Byte { dtm_file, dtm_folder };
string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode, std::u16string_view root);
string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode);

}  // namespace cv
