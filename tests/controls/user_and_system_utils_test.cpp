// The settings folders: documents folder from the XDG user dirs or the home
// folder, the suite's per-user folder, the machine-wide data folder, the
// settings pointer file and the folder it names, the program's folder and
// root, and making folders.
#include "controls/user_and_system_utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "controls/drive_utils.h"
#include "files/file_names.h"
#include "files/wingenok_paths.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "tests/test_support.h"

namespace cv {
namespace {

using testing_support::ScratchDir;

// Sets an environment variable (or unsets it, for nullopt) for the life of
// the object.
class EnvVar {
 public:
  // The earlier value, or its absence, is recorded before any change, so the destructor can
  // restore it exactly, including leaving the variable unset.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    // The program file name points inside the scratch folder, so the program folder and the
    // settings lookups resolve there.
    SetProgramFileName(scratch_.UPath("prog/corvane"));
  }
  // An empty name goes back to the running executable.
  void TearDown() override { SetProgramFileName(string()); }

  // Members are built in declaration order. The scratch folder must exist before HOME is pointed
  // at it. XDG_CONFIG_HOME is unset so the user-dirs file is looked for under $HOME/.config.
  ScratchDir scratch_{"cv_userfolders_"};
  EnvVar home_{"HOME", scratch_.path()};
  EnvVar config_{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(SettingsFolders, DocumentsFolderFromTheUserDirsFileElseHomeDocuments) {
  struct Case {
    const char* user_dirs;  // nullptr: no file
    std::string expected;
  } cases[] = {
      {nullptr, scratch_.Path("Documents")},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Meine Dokumente\"\n",
       scratch_.Path("Meine Dokumente")},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
      // $HOME itself: the home folder.
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", scratch_.path()},
      // Not absolute, not under $HOME, or not quoted: passed over.
      {"XDG_DOCUMENTS_DIR=\"docs\"\n", scratch_.Path("Documents")},
      {"XDG_DOCUMENTS_DIR=\"$HOMEdocs\"\n", scratch_.Path("Documents")},
      {"XDG_DOCUMENTS_DIR=$HOME/x\n", scratch_.Path("Documents")},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", scratch_.Path("b")},
  };
  // The file is removed before each case so that no earlier case's content leaks into the next.
  // When two entries give the documents folder, the last one wins.
  std::filesystem::create_directories(scratch_.Path(".config"));
  for (const Case& c : cases) {
    std::filesystem::remove(scratch_.Path(".config/user-dirs.dirs"));
    if (c.user_dirs) testing_support::WriteFile(scratch_.Path(".config/user-dirs.dirs"), c.user_dirs);
    EXPECT_EQ(Utf16ToUtf8(GetMyDocumentsFolder()), c.expected) << (c.user_dirs ? c.user_dirs : "(none)");
  }
  // XDG_CONFIG_HOME moves the file.
  std::filesystem::create_directories(scratch_.Path("cfg"));
  testing_support::WriteFile(scratch_.Path("cfg/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n");
  // This local override is destroyed before the fixture's config_, which then restores the
  // original value.
  EnvVar config("XDG_CONFIG_HOME", scratch_.Path("cfg"));
  EXPECT_EQ(Utf16ToUtf8(GetMyDocumentsFolder()), scratch_.Path("Elsewhere"));
  EXPECT_EQ(Utf16ToUtf8(GetMyDocumentsCVaneFolder()), scratch_.Path("Elsewhere/cvane7"));
}

TEST_F(SettingsFolders, WithoutAHomeThereIsNoDocumentsFolder) {
  for (std::optional<std::string> home : {std::optional<std::string>(), std::optional<std::string>(""),
                                          std::optional<std::string>("relative")}) {
    // HOME is tried unset, empty and relative. Each must throw, as must the suite and settings
    // folders built on it.
    EnvVar unset("HOME", home);
    try {
      GetMyDocumentsFolder();
      ADD_FAILURE() << "no error for HOME=" << home.value_or("(unset)");
    } catch (const EUserFolderError& e) {
      EXPECT_STREQ(e.what(), "Couldn't find My Documents folder location.");
    }
    EXPECT_THROW(GetMyDocumentsCVaneFolder(), EUserFolderError);
    EXPECT_THROW(Get_Ini_Folder(), EUserFolderError);
  }
}

TEST_F(SettingsFolders, MachineDataFolderIsTheFirstAbsoluteDataDir) {
  std::filesystem::create_directories(scratch_.Path("share"));
  struct Case {
    std::optional<std::string> dirs;
    std::string expected;  // empty: the error
  } cases[] = {
      {std::nullopt, "/usr/share"},
      {"", "/usr/share"},
      {"relative:" + scratch_.Path("share/") + ":/usr/share", scratch_.Path("share")},
      {scratch_.Path("missing"), ""},
  };
  // An unset or empty XDG_DATA_DIRS falls back to /usr/share. The relative entry is skipped and
  // the trailing slash is dropped. A lone absolute entry that names no folder gives the error.
  for (const Case& c : cases) {
    EnvVar dirs("XDG_DATA_DIRS", c.dirs);
    if (c.expected.empty()) {
      try {
        GetUsersAppDataFolder();
        ADD_FAILURE() << "no error";
      } catch (const EUserFolderError& e) {
        EXPECT_STREQ(e.what(), "Couldn't find All Users\\Application Data folder location.");
      }
    } else {
      EXPECT_EQ(Utf16ToUtf8(GetUsersAppDataFolder()), c.expected) << c.dirs.value_or("(unset)");
    }
  }
}

TEST_F(SettingsFolders, IniFolderFromThePointerFile) {
  // The program is not on a USB stick here: the pointer file is in the
  // per-user suite folder.
  ASSERT_FALSE(RunningFromUSBStick());
  // With HOME at the scratch folder and no user-dirs file, the documents folder is
  // $HOME/Documents.
  const std::string pointer = scratch_.Path("Documents/cvane7/settings_folder.txt");
  EXPECT_EQ(Utf16ToUtf8(FilenameForSettingsFolderInfo()), pointer);
  std::filesystem::create_directories(scratch_.Path("Documents/cvane7"));
  struct Case {
    const char* content;  // nullptr: no file
    std::string expected;
  } cases[] = {
      {nullptr, ""},
      {"[Settings]\nfolder=self\n", scratch_.Path("prog/")},
      {"[Settings]\nfolder=Self\n", "Self"},
      {"[Settings]\nfolder=/data/settings\n", "/data/settings"},
      {"[Settings]\nother=1\n", ""},
      {"[Elsewhere]\nfolder=self\n", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(pointer);
    if (c.content) testing_support::WriteFile(pointer, c.content);
    EXPECT_EQ(Utf16ToUtf8(Get_Ini_Folder()), c.expected) << (c.content ? c.content : "(no file)");
  }
  // A pointer file of more than 64 KB is no pointer file.
  testing_support::WriteFile(pointer, "[Settings]\nfolder=/big\n" + std::string(70000, ';'));
  EXPECT_EQ(Get_Ini_Folder(), u"");
}

// A made-up machine (mount table, sysfs, dev) on which the program's real
// volume is a disk on the bus at `device_path`.
void MakeMachine(const std::string& root, const std::string& mount_point, const std::string& device_path) {
  namespace fs = std::filesystem;
  fs::create_directories(root + "/proc/self");
  // The one mount line puts /dev/sdb1 at the given mount point. The class/block symlink then
  // resolves that partition into device_path.
  testing_support::WriteFile(root + "/proc/self/mountinfo",
                             "21 1 8:1 / " + mount_point + " rw,relatime shared:1 - vfat /dev/sdb1 rw\n");
  fs::create_directories(root + "/sys/devices/" + device_path + "/sdb1");
  fs::create_directories(root + "/sys/class/block");
  fs::create_symlink("../../devices/" + device_path + "/sdb1", root + "/sys/class/block/sdb1");
  fs::create_directories(root + "/dev");
  testing_support::WriteFile(root + "/dev/sdb1", "");
}

TEST_F(SettingsFolders, OnAUsbStickThePointerFileIsInTheProgramFolder) {
  // Using the program's root, without its slash, as the mount point makes the fake mount hold the
  // program.
  std::string mount_point = Utf16ToUtf8(ExcludeTrailingPathDelimiter(ProgramRoot()));
  struct Case {
    const char* device_path;
    bool usb;
  } cases[] = {
      {"pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", true},
      {"pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sdb", false},
  };
  std::filesystem::create_directories(scratch_.Path("prog"));
  testing_support::WriteFile(scratch_.Path("prog/settings_folder.txt"), "[Settings]\nfolder=self\n");
  for (const Case& c : cases) {
    ScratchDir machine("cv_machine_");
    MakeMachine(machine.path(), mount_point, c.device_path);
    // Drive lookups are redirected to the fake machine. They are reset before the machine folder
    // is removed at the end of the iteration.
    SetDriveInfoRoot(machine.path());
    EXPECT_EQ(RunningFromUSBStick(), c.usb) << c.device_path;
    EXPECT_EQ(Utf16ToUtf8(FilenameForSettingsFolderInfo()),
              c.usb ? scratch_.Path("prog/settings_folder.txt") : scratch_.Path("Documents/cvane7/settings_folder.txt"));
    // Only on the USB case is the program-folder pointer read, and its "self" gives prog/.
    // Otherwise the Documents pointer file is missing, which gives an empty folder.
    EXPECT_EQ(Utf16ToUtf8(Get_Ini_Folder()), c.usb ? scratch_.Path("prog/") : "");
    SetDriveInfoRoot("");
  }
}

TEST_F(SettingsFolders, ProgramFolderAndRoot) {
  EXPECT_EQ(Utf16ToUtf8(ProgramFolder()), scratch_.Path("prog/"));
  const string root = ProgramRoot();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), u'/');
  EXPECT_EQ(ProgramFolder().substr(0, root.size()), root);
  // The root is the mount point of the program's volume, with a trailing slash, and it prefixes
  // the program folder.
  EXPECT_EQ(root, IncludeTrailingPathDelimiter(VolumeOf(ProgramFileName()).mount_point));
  // Back to the running executable.
  SetProgramFileName(string());
  EXPECT_FALSE(ProgramFileName().empty());
  EXPECT_EQ(ProgramFileName()[0], u'/');
}

TEST_F(SettingsFolders, ForceFoldersMakesEveryMissingLevel) {
  // Every missing level is made, with or without a trailing slash. The second call finds them all
  // and does nothing.
  ForceFolders(scratch_.UPath("a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path("a/b/c")));
  ForceFolders(scratch_.UPath("a/b/c"));  // again: nothing to do
  testing_support::WriteFile(scratch_.Path("file"), "x");
  // A path that runs through a regular file, or names one, raises EOSError.
  EXPECT_THROW(ForceFolders(scratch_.UPath("file/sub")), EOSError);
  EXPECT_THROW(ForceFolders(scratch_.UPath("file")), EOSError);
}

}  // namespace
}  // namespace cv
