// Saving an ini file while the file system fails, one call at a time: every
// call of every kind that a save makes is failed in turn (and writes are also
// cut short), and after each the file is either the old one or the whole new
// one, the backup is a whole earlier file, a failure of the file itself is
// reported, and nothing is left beside them.  With reads and writes cut
// short, only the calls near the start and end of each step are failed;
// CV_LONG_FAULTS=1 gives the long run, which fails every one of them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "files/file_ops.h"
#include "files/ini_file_base.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using testing_support::TFaultyFileSystem;

// The calls a save may make that can fail.
const char* const kCalls[] = {"Open",   "Close",         "Read",       "PRead",  "Write",  "Truncate",
                              "Sync",   "FileStatus",    "ChangeMode", "MakeTemporary", "Status",
                              "StatusAt", "ReadLink",    "RealPath",   "Link",   "Rename", "RenameNoReplace",
                              "Unlink", "SetWriteTime"};

// Calls that lose what a save must keep when they fail in the file's own
// save (not in its backup): such a failure must reach the caller.
const std::set<std::string> kMustReport = {"Open", "Write", "Sync", "Close", "MakeTemporary", "Rename",
                                           "RenameNoReplace", "Link"};

class IniFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    ini_ = Utf8ToUtf16(scratch_.path() + "/g.ini");
    backup_ = Utf8ToUtf16(scratch_.path() + "/g.ini.Backup");
    // Two saves: a backup (v0) and the file (v1).
    for (const char* v : {"v0", "v1"}) {
      TMyMemIniFile ini(ini_);
      ini.WriteString(u"S", u"k", Utf8ToUtf16(v));
      ini.UpdateFile();
    }
    ASSERT_TRUE(ReadWholeFile(ini_, v1_));
    ASSERT_TRUE(ReadWholeFile(backup_, v0_));
    // What the new save writes when nothing fails.
    {
      const string other = Utf8ToUtf16(scratch_.path() + "/sub");
      fs::create_directory(Utf16ToUtf8(other));
      TMyMemIniFile ini(other + u"/g.ini");
      Fill(ini);
      ini.UpdateFile();
      ASSERT_TRUE(ReadWholeFile(other + u"/g.ini", new_));
      fs::remove_all(Utf16ToUtf8(other));
    }
  }
  static void Fill(TMyMemIniFile& ini) {
    ini.WriteString(u"S", u"k", u"v2");
    for (int i = 0; i < 50; ++i) ini.WriteString(u"More", u"key" + IntToStr(i), string(30, u'x'));
  }
  void Restore() {
    ASSERT_TRUE(WriteFileAtomically(ini_, v1_));
    ASSERT_TRUE(WriteFileAtomically(backup_, v0_));
  }
  std::set<std::string> Names() const {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(scratch_.path())) n.insert(e.path().filename().string());
    return n;
  }
  // Saves with the faulty file system as it is; true when the save reported
  // no failure.
  bool Save() {
    TMyMemIniFile ini(ini_);
    Fill(ini);
    try {
      ini.UpdateFile();
      return true;
    } catch (...) {
      return false;
    }
  }

  testing_support::ScratchDir scratch_{"cv_ini_faults_"};
  string ini_, backup_;
  std::string v0_, v1_, new_;
};

TEST_F(IniFaults, EveryFailingCallLeavesWholeFilesAndAFailureOfTheFileIsReported) {
  const char* long_run = std::getenv("CV_LONG_FAULTS");
  const bool every_short_call = long_run != nullptr && std::string(long_run) == "1";
  const std::set<std::string> names = Names();
  int cases = 0;
  for (int cut : {0, 5}) {  // whole transfers, or at most 5 bytes a call
    // How many calls of each kind the backup and the whole save make.
    std::map<std::string, int> in_backup, in_save;
    {
      TFaultyFileSystem f;
      f.SetMaxTransfer(static_cast<std::size_t>(cut));
      TMyMemIniFile ini(ini_);
      ASSERT_TRUE(ini.SaveABackup());
      for (const char* c : kCalls) in_backup[c] = f.Calls(c);
    }
    Restore();
    {
      TFaultyFileSystem f;
      f.SetMaxTransfer(static_cast<std::size_t>(cut));
      ASSERT_TRUE(Save());
      for (const char* c : kCalls) in_save[c] = f.Calls(c);
    }
    for (const char* c : kCalls) {
      // Short transfers change only what reads and writes do: of them, fail
      // a few at the start and end of each step.
      const std::string call = c;
      if (cut != 0 && call != "Write" && call != "Read" && call != "PRead") continue;
      for (int nth = 1; nth <= in_save[c]; ++nth) {
        if (cut != 0 && !every_short_call && nth > 3 && std::abs(nth - in_backup[c]) > 2 && nth < in_save[c] - 2)
          continue;
        SCOPED_TRACE(std::string(c) + " #" + std::to_string(nth) + (cut ? " (short transfers)" : ""));
        Restore();
        bool reported;
        {
          TFaultyFileSystem f;
          f.SetMaxTransfer(static_cast<std::size_t>(cut));
          f.Fail(c, std::string(c) == "Write" ? ENOSPC : EIO, nth);
          reported = !Save();
        }
        ++cases;
        std::string now, backup;
        ASSERT_TRUE(ReadWholeFile(ini_, now));
        ASSERT_TRUE(ReadWholeFile(backup_, backup));
        if (reported) {
          EXPECT_EQ(now, v1_) << "a failed save changed the file";
        } else {
          EXPECT_EQ(now, new_) << "a save that reported nothing did not write the file whole";
        }
        EXPECT_TRUE(backup == v0_ || backup == v1_) << "the backup is no whole earlier file";
        if (nth > in_backup[c] && kMustReport.count(c) != 0) {
          EXPECT_TRUE(reported) << "failure not reported";
        }
        EXPECT_EQ(Names(), names) << "something was left beside the files";
      }
    }
  }
  EXPECT_GT(cases, 20);
}

}  // namespace
}  // namespace cv
