/*
 * Tests the log writer, which writes a UTF-16 little-endian file that starts with a byte-order
 * mark. Each entry carries the current tool's prefix and ends with CR LF. The fixture points the
 * log at a fresh scratch folder and turns logging on before each test. It turns logging off and
 * empties the name afterwards, because keeping_log, the log filename and current_tool_var are
 * globals that every test shares and may change. Tests read the file back raw or decoded, fail
 * chosen file-system calls through TFaultyFileSystem, and fork processes to check that concurrent
 * writers neither split nor repeat entries.
 */
#include "core/logging_utilities.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/my_types_mini.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE here stops the test before any log name is set if the scratch folder could not be
  // made. The tool is reset to tt_shell, whose prefix the expected texts show as (CV7).
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    path_ = dir_ / "corvane.log";
    SetLogFilename(Utf8ToUtf16(path_.string()));
    keeping_log = true;
    current_tool_var = tt_shell;
  }
  // Restores the globals that tests change, so later tests and suites do not log into this test's
  // scratch folder.
  void TearDown() override {
    keeping_log = false;
    SetLogFilename(u"");
    current_tool_var = tt_shell;
  }

  // A missing file gives an empty string, because the failed stream inserts nothing.
  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The file's text after its byte-order mark, decoded.
  string Text() const {
    const std::string b = Bytes();
    // These are EXPECT rather than ASSERT because a gtest ASSERT cannot be used in a function that
    // returns a value, so a short file still decodes, to an empty text.
    EXPECT_GE(b.size(), 2u);
    EXPECT_EQ(b.substr(0, 2), "\xFF\xFE");
    string t;
    // Each byte pair is joined low byte first, so the bytes 'h' then 0x00 give u'h'. A trailing
    // odd byte is dropped, since the loop needs both i and i + 1.
    for (size_t i = 2; i + 1 < b.size(); i += 2)
      t += static_cast<char16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
    return t;
  }

  // scratch_ is declared before dir_ because members are initialised in declaration order, and
  // dir_ reads scratch_'s path.
  testing_support::ScratchDir scratch_{"cv_log_test_"};
  fs::path dir_ = scratch_.path();
  fs::path path_;
};

// Both switches matter: logging off with a name set, and logging on with an empty name, each leave
// no file.
TEST_F(LogTest, NothingIsWrittenWhileLoggingIsOff) {
  keeping_log = false;
  AddToLogFile(u"hello");
  EXPECT_FALSE(fs::exists(path_));
  keeping_log = true;
  SetLogFilename(u"");
  AddToLogFile(u"hello");
  EXPECT_FALSE(fs::exists(path_));
}

// A log whose folder name is not UTF-8 is written there, and cleared there.
TEST_F(LogTest, ALogInAFolderWhoseNameIsNotUtf8IsWrittenAndCleared) {
  // The byte 0xFF never occurs in UTF-8, so the name goes to the logger through FromSysPath, and
  // the file must still land at this exact path.
  const fs::path odd = dir_ / "logs\xFF";
  ASSERT_TRUE(fs::create_directory(odd));
  path_ = odd / "corvane.log";
  SetLogFilename(FromSysPath(path_.string()));
  AddToLogFile(u"hello");
  EXPECT_EQ(Text(), u"(CV7): hello\r\n");
  ClearLogFile();
  // The length 10 is given because the needle holds NUL bytes. It is "hello" in UTF-16LE, which
  // clearing must remove.
  EXPECT_EQ(Bytes().find("h\0e\0l\0l\0o", 0, 10), std::string::npos);
}

// The prefix follows the tool set at the time of each call, and passing false drops the CR LF, so
// the next entry runs on in the same line.
TEST_F(LogTest, EntriesCarryThePrefixAndOptionalLineEnd) {
  AddToLogFile(u"first");
  current_tool_var = tt_kwic;
  AddToLogFile(u"no end", false);
  current_tool_var = tt_version_checker;
  AddToLogFile(u"ü€");
  EXPECT_EQ(Text(), u"(CV7): first\r\n(C): no end(?\?)ü€\r\n");
  EXPECT_TRUE(keeping_log);
}

TEST_F(LogTest, FileReportsUtf16LittleEndianWithCrlf) {
  // Entry i ends with the letter 'a' + i, so the twenty lines differ.
  if (std::system("command -v file >/dev/null 2>&1") != 0) GTEST_SKIP() << "no file(1)";
  for (int i = 0; i < 20; ++i) AddToLogFile(u"Some ordinary diagnostic line number " + string(1, u'a' + i));
  const std::string cmd = "file -b '" + path_.string() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // Only the first line of output is read, and the zeroed buffer stays terminated even if fgets
  // reads nothing.
  char buf[256] = {};
  fgets(buf, sizeof buf, p);
  pclose(p);
  const std::string out = buf;
  EXPECT_NE(out.find("UTF-16, little-endian"), std::string::npos) << out;
  EXPECT_NE(out.find("CRLF"), std::string::npos) << out;
}

// The first write must fail. Once access is restored, a second entry must still not appear, which
// shows logging stays off instead of retrying.
TEST_F(LogTest, AWriteFailureSwitchesLoggingOff) {
  if (geteuid() == 0) {
    // root ignores permissions; a folder in place of the file fails for anyone.
    fs::create_directory(path_);
  } else {
    chmod(dir_.c_str(), 0500);
  }
  AddToLogFile(u"cannot be written");
  EXPECT_FALSE(keeping_log);
  fs::remove(path_);
  chmod(dir_.c_str(), 0700);
  AddToLogFile(u"not attempted");
  EXPECT_FALSE(fs::exists(path_));
}

// The log is created whole (mark and first entry) whichever way the file
// system lets it be made: aside and linked, or in place.
TEST_F(LogTest, CreatedWholeWithoutSideFilesOrLinks) {
  // Each case fails one call for the whole scope. An empty name fails nothing.
  const struct {
    const char* call;
    int err;
  } cases[] = {{"", 0}, {"MakeTemporary", EACCES}, {"Link", EPERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    fs::remove(path_);
    // Reset so that every case starts with logging on, whatever the one before it did.
    keeping_log = true;
    {
      testing_support::TFaultyFileSystem faulty;
      if (*c.call) faulty.Fail(c.call, c.err);
      AddToLogFile(u"first");
      AddToLogFile(u"second");
    }
    EXPECT_TRUE(keeping_log);
    EXPECT_EQ(Text(), u"(CV7): first\r\n(CV7): second\r\n");
    // The folder holds exactly one entry, the log, so no temporary file or extra link survived
    // either route.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
  // A write that fails switches logging off and leaves no side file.
  fs::remove(path_);
  keeping_log = true;
  {
    testing_support::TFaultyFileSystem faulty;
    // Every Write fails. The folder must end empty, with neither the log nor a temporary file in
    // it.
    faulty.Fail("Write", ENOSPC);
    AddToLogFile(u"lost");
  }
  EXPECT_FALSE(keeping_log);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

TEST_F(LogTest, ClearLogFileStartsANewSection) {
  ClearLogFile();  // no file: nothing happens
  EXPECT_FALSE(fs::exists(path_));
  AddToLogFile(u"old");
  ClearLogFile();
  const string t = Text();
  EXPECT_EQ(t.find(u"old"), string::npos);
  // rfind from position 0 matches only at the start, so the text must begin with the separator
  // line and then the start line.
  EXPECT_EQ(t.rfind(u"(CV7): **********\r\n(CV7): LOG STARTED at ", 0), 0u) << Utf16ToUtf8(t);
}

// Eight forked children each append 1000 entries under their own prefix. The parent checks that
// there is one mark and exactly 8000 whole, distinct lines.
TEST_F(LogTest, ConcurrentProcessesLeaveWholeEntries) {
  constexpr int kProcesses = 8;
  constexpr int kEntries = 1000;
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      // The child's index doubles as its tool, so each line's prefix can be matched to the process
      // number written in it.
      current_tool_var = static_cast<tool_type>(p);
      for (int e = 0; e < kEntries; ++e)
        AddToLogFile(Utf8ToUtf16("process " + std::to_string(p) + " entry " + std::to_string(e) +
                                 " with some padding to make the write longer"));
      // _exit skips the child's copy of gtest teardown and atexit handlers, and the exit code
      // reports whether logging stayed on.
      _exit(keeping_log ? 0 : 1);
    }
  }
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const string text = Text();
  // A mark anywhere after the start would mean a second writer also wrote the file's header.
  EXPECT_EQ(text.find(u'\xFEFF'), string::npos) << "a second byte-order mark";
  std::map<std::string, int> seen;
  size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    const size_t end = text.find(u"\r\n", start);
    ASSERT_NE(end, string::npos) << "an entry without its line end";
    const std::string line = Utf16ToUtf8(text.substr(start, end - start));
    ++lines;
    // "(prefix): process P entry E ..."
    const size_t at = line.find("process ");
    ASSERT_NE(at, std::string::npos) << line;
    // Adding 8 skips the text "process ", and atoi stops at the following space.
    const int p = std::atoi(line.c_str() + at + 8);
    ASSERT_TRUE(p >= 0 && p < kProcesses) << line;
    // The prefix must be the one belonging to the process named in the line, so no writer's text
    // landed inside another's line.
    EXPECT_EQ(line.substr(0, at), Utf16ToUtf8(ToolLogPrefix(static_cast<tool_type>(p)))) << line;
    EXPECT_EQ(line.substr(line.size() - 6), "longer") << line;
    ++seen[line.substr(at)];
    start = end + 2;
  }
  EXPECT_EQ(lines, kProcesses * kEntries);
  // Equal counts of lines and distinct bodies, with each body seen once, mean no entry was lost or
  // repeated.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kProcesses * kEntries));
  for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
}

}  // namespace
}  // namespace cv
