// Where a tool keeps its own settings files: the user's documents folder, the
// suite's per-user folder in it, the machine-wide data folder, whether the
// program runs from a USB stick, and the settings pointer file.
//
// Linux model:
//   - documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
//     ($HOME/.config/user-dirs.dirs when XDG_CONFIG_HOME is unset), as
//     xdg-user-dir DOCUMENTS gives it; without that entry, $HOME/Documents.
//     It is not created.  No trailing delimiter.
//   - machine-wide data folder: the first absolute entry of $XDG_DATA_DIRS,
//     else /usr/share (the XDG default's last entry, the one every system
//     has).  No trailing delimiter.
//   - program root: the mount point of the volume that holds the program's
//     file, with a trailing delimiter ("/" for the root volume).
//
// The settings pointer file "settings_folder.txt" is a plain ini file:
//   [Settings]
//   folder=<the folder where the tool keeps its settings, or "self">
// It lies in the program folder when the program runs from a USB stick,
// else in the per-user suite folder.  These routines only read it.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/types.h"

namespace cv {

// The documents folder or the data folder could not be found; what() is the
// message (UTF-8).
class EUserFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kNoDocumentsFolder[] = "Couldn't find My Documents folder location.";
inline constexpr char kNoAppDataFolder[] = "Couldn't find All Users\\Application Data folder location.";
inline constexpr char16_t kSettingsPointerFile[] = u"settings_folder.txt";

// The program's file as these routines see it: the running executable,
// unless a program (a launcher, or a test) names another with
// SetProgramFileName; an empty name goes back to the executable.
string ProgramFileName();
void SetProgramFileName(const string& name);
// The program's folder, with a trailing delimiter.
string ProgramFolder();
// See the top.
string ProgramRoot();

// EUserFolderError(kNoDocumentsFolder) when there is neither a documents
// entry nor a home folder.
string GetMyDocumentsFolder();
// The documents folder, "/" and "cvane" + the major version ("cvane7"), no
// trailing delimiter.  Passes GetMyDocumentsFolder's error on.
string GetMyDocumentsCVaneFolder();
// EUserFolderError(kNoAppDataFolder) when the folder does not exist.
string GetUsersAppDataFolder();

// Whether the program's file is on a USB disk: never for a network volume;
// otherwise whether its volume's bus type is USB.
bool RunningFromUSBStick();

// The full name of the settings pointer file (see the top).  Passes
// GetMyDocumentsFolder's error on when the program is not on a USB stick.
string FilenameForSettingsFolderInfo();
// The folder the pointer file names: "" when there is no such file (or it is
// larger than 64 KB) or no key; the program folder (with its trailing
// delimiter) for exactly "self"; otherwise the stored text as it is.
string Get_Ini_Folder();

// Makes `folder` and every missing folder above it.  EOSError when one
// cannot be made, or a non-folder is in the way.
void ForceFolders(const string& folder);

}  // namespace cv
