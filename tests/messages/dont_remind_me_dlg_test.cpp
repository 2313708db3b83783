/*
 * Tests the "don't show this again" memory of message dialogs through a headless dialog host,
 * which replays scripted answers on a virtual clock. Before each test the fixture points
 * Global_user_ReadWrite_folder at a fresh temporary folder and installs the host; afterwards it
 * detaches the host and removes the folder. A dialog answered with the box ticked writes a file
 * named from its message into that folder. Later, the same message is skipped without showing and
 * returns the result of its default button. The tests cover how names are derived, failed writes,
 * time-outs, the plain dialog without a form, default buttons and the help button.
 */
#include "messages/dont_remind_me_dlg.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/logging_utilities.h"
#include "platform/dialogs.h"
#include "platform/sysutils.h"
#include "platform/utf.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

class DontRemind : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, which gives each test its own folder.
    char tmpl[] = "/tmp/cv_dontremind_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Global_user_ReadWrite_folder = Utf8ToUtf16(dir_);
    SetDialogHost(&host_);
    // Resetting the global time-out flag stops one test's flag from leaking into the next.
    Global_TimedOut = false;
  }
  void TearDown() override {
    // The host is detached before the fixture's host_ member is destroyed.
    SetDialogHost(nullptr);
    Global_user_ReadWrite_folder.clear();
    fs::remove_all(dir_);
  }
  // The folder's file names are sorted so comparisons do not depend on directory order.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Wraps FormCentredMessageDlg with caption "cap", a confirmation type, help number 5 and no help
  // callback. It uses the fixture's form unless another is given, so the dialog is owned, and the
  // time-out result lands in timed_out_.
  Integer Ask(const string& msg, TMsgDlgButtons buttons, TMsgDlgBtn def, Integer seconds = 0, bool box = true,
              TForm* form = nullptr) {
    return FormCentredMessageDlg(form ? form : &form_, timed_out_, u"cap", msg, mtConfirmation, buttons, 5, {},
                                 def, seconds, box);
  }

  std::string dir_;
  HeadlessDialogHost host_;
  TForm form_;
  bool timed_out_ = false;
};

// True when every high surrogate is directly followed by a low one and no low surrogate stands
// alone. A name cut between the two units of an emoji fails this check.
bool NoLoneSurrogates(const string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// Btn turns one button into its bit, so buttons combine with |.
constexpr TMsgDlgButtons kYesNo = Btn(mbYes) | Btn(mbNo);

TEST_F(DontRemind, TickedMessageIsNotShownAgainAndGivesItsDefault) {
  // No is pressed after 3 virtual seconds with the box ticked, so the answer is shown and
  // remembered.
  host_.Script(ScriptedAnswer::Press(mbNo, 3, /*tick=*/true));
  EXPECT_EQ(Ask(u"Delete the lot?", kYesNo, mbYes), mrNo);
  // The file name is the message without its '?', plus the extension.
  ASSERT_EQ(Files(), std::vector<std::string>{"Delete the lot.CVDontTellMeAgain"});
  std::ifstream in(dir_ + "/Delete the lot.CVDontTellMeAgain", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // The file holds the host's current date followed by CR LF.
  EXPECT_EQ(content.str(), Utf16ToUtf8(DateToStr(host_.Now())) + "\r\n");

  host_.ClearShown();
  // timed_out_ is set beforehand so the check below proves that the skipped dialog clears it.
  timed_out_ = true;
  EXPECT_EQ(Ask(u"Delete the lot?", kYesNo, mbYes), mrYes);  // the default, not the old answer
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_FALSE(timed_out_);
}

// Once "remembered" is stored, its result depends only on the default button. The mask 0x0FFF sets
// all twelve button bits, and AlreadySavedResult must agree with the dialog. All and Yes to all
// give mrYes; No to all gives mrNo.
TEST_F(DontRemind, ResultOfAMessageNotShownAgainByDefaultButton) {
  const struct {
    TMsgDlgBtn def;
    Integer result;
  } cases[] = {{mbYes, mrYes},     {mbAll, mrYes},     {mbYesToAll, mrYes}, {mbNo, mrNo},     {mbNoToAll, mrNo},
               {mbOK, mrOk},       {mbCancel, mrCancel}, {mbAbort, mrAbort},  {mbRetry, mrRetry}, {mbIgnore, mrIgnore},
               {mbHelp, mrHelp},   {mbClose, mrClose}};
  // Only this first dialog consumes a scripted answer. PendingAnswers() == 0 afterwards shows that
  // none of the skipped dialogs took one.
  host_.Script(ScriptedAnswer::Press(mbOK, 0, true));
  Ask(u"remembered", Btn(mbOK), mbOK);
  for (const auto& c : cases) {
    EXPECT_EQ(AlreadySavedResult(c.def), c.result);
    EXPECT_EQ(Ask(u"remembered", 0x0FFF, c.def), c.result);
  }
  EXPECT_TRUE(host_.PendingAnswers() == 0);
}

// From these cases: at most 50 UTF-16 units are kept, and text up to the last backslash or colon
// is dropped. The characters ? < > = " | * and tab are removed. A name left empty, or made only of
// dots and spaces, gives no file. 49 'b's plus a two-unit emoji is 51 units, so the emoji is
// dropped rather than split; with 48 'c's it fits exactly.
TEST_F(DontRemind, MemoryFileNames) {
  const string a50(50, u'a');
  struct Case {
    string message;
    string name;  // empty: never remembered
  };
  const Case cases[] = {
      {u"Plain message", u"Plain message"},
      {a50 + u"XYZ", a50},
      {u"Could not open C:\\texts\\file.txt now", u"file.txt now"},
      {u"drive D: is full", u" is full"},
      {u"what? <x> = \"y\" | z*", u"what x  y  z"},
      {u"tab\there", u"tabhere"},
      {string(49, u'b') + u"\U0001F600" + u"tail", string(49, u'b')},  // never half a pair
      {string(48, u'c') + u"\U0001F600" + u"tail", string(48, u'c') + u"\U0001F600"},
      {u"???", u""},
      {u"", u""},
      {u"..", u""},
      {u"  .  ", u""},
      {u"C:\\folder\\", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.message));
    EXPECT_EQ(DontRemindName(c.message), c.name);
    // The full name joins the folder, "/", the name and ".CVDontTellMeAgain", and is empty when
    // the name is empty.
    const string full = DontRemindFilename(c.message);
    if (c.name.empty()) {
      EXPECT_EQ(full, u"");
    } else {
      EXPECT_EQ(full, Global_user_ReadWrite_folder + u"/" + c.name + u".CVDontTellMeAgain");
    }
    EXPECT_TRUE(NoLoneSurrogates(DontRemindName(c.message)));
  }
}

// Both messages reduce to the same 50 'a's. The tick on the first therefore skips the second,
// which returns its default No, not the Yes pressed earlier.
TEST_F(DontRemind, MessagesAlikeInTheirFirst50UnitsShareOneFile) {
  const string a50(50, u'a');
  host_.Script(ScriptedAnswer::Press(mbYes, 0, true));
  Ask(a50 + u" first", kYesNo, mbNo);
  host_.ClearShown();
  EXPECT_EQ(Ask(a50 + u" second", kYesNo, mbNo), mrNo);
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(Files().size(), 1u);
}

// Each of these messages reduces to an empty name, so the tick is ignored. Both dialogs are shown,
// each returns the pressed Yes, and no file is written.
TEST_F(DontRemind, MessagesWithAnEmptyNameAreNeverRemembered) {
  for (const string msg : {u"???", u"\\", u"C:\\x\\", u"**"}) {
    host_.ClearShown();
    host_.Script(ScriptedAnswer::Press(mbYes, 0, true));
    EXPECT_EQ(Ask(msg, kYesNo, mbNo), mrYes);
    host_.Script(ScriptedAnswer::Press(mbYes));
    EXPECT_EQ(Ask(msg, kYesNo, mbNo), mrYes);
    EXPECT_EQ(host_.Shown().size(), 2u) << Utf16ToUtf8(msg);
  }
  EXPECT_TRUE(Files().empty());
}

// With no folder, or with a folder that does not exist, the tick cannot be stored, so both ticked
// dialogs are still shown.
TEST_F(DontRemind, WithoutAUsableFolderTheMessageKeepsAppearing) {
  for (const string& folder : {string(), Utf8ToUtf16(dir_ + "/missing")}) {
    Global_user_ReadWrite_folder = folder;
    host_.ClearShown();
    host_.Script(ScriptedAnswer::Press(mbYes, 0, true));
    host_.Script(ScriptedAnswer::Press(mbYes, 0, true));
    Ask(u"again", kYesNo, mbNo);
    Ask(u"again", kYesNo, mbNo);
    EXPECT_EQ(host_.Shown().size(), 2u);
  }
  EXPECT_TRUE(Files().empty());
}

TEST_F(DontRemind, AFailedWriteIsLoggedAndTheAnswerStands) {
  const std::string log = dir_ + "/log.txt";
  // The logging globals are saved here and restored after the call, so later tests see them
  // unchanged.
  const bool was_keeping = keeping_log;
  const string old_log = GetLogFilename();
  SetLogFilename(Utf8ToUtf16(log));
  keeping_log = true;
  // A dangling link in the memory file's place: the safe replacement
  // refuses it, so the write fails.
  const std::string target = dir_ + "/cannot remember.CVDontTellMeAgain";
  ASSERT_EQ(symlink((dir_ + "/nowhere/x").c_str(), target.c_str()), 0);
  host_.Script(ScriptedAnswer::Press(mbNo, 0, true));
  Integer r = mrNone;
  EXPECT_NO_THROW(r = Ask(u"cannot remember", kYesNo, mbYes));
  keeping_log = was_keeping;
  SetLogFilename(old_log);
  EXPECT_EQ(r, mrNo);
  // fs::exists follows the link, so this shows that nothing was written at its dangling target.
  EXPECT_FALSE(fs::exists(target));
  // Only the log and the link may remain; no temporary file may be left over from the attempted
  // write.
  for (const auto& f : Files())
    EXPECT_TRUE(f == "log.txt" || f == "cannot remember.CVDontTellMeAgain") << "left behind: " << f;
  std::ifstream in(log, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string b = bytes.str();
  string text;
  // The log is read as 16-bit little-endian units after its first two bytes, and must name the
  // file that could not be written.
  for (std::size_t i = 2; i + 1 < b.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
  EXPECT_NE(text.find(u"cannot remember.CVDontTellMeAgain"), string::npos) << Utf16ToUtf8(text);
}

// A forked child ticks the box on an OK/Cancel dialog and exits 0 if it got mrOk. The parent then
// uses a fresh host with nothing scripted, and must still get mrOk without anything shown, so the
// memory can only have come from the file.
TEST_F(DontRemind, TheMemorySurvivesARestartOfTheProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HeadlessDialogHost fresh;
    SetDialogHost(&fresh);
    fresh.Script(ScriptedAnswer::Press(mbOK, 1, true));
    bool t = false;
    TForm form;
    const Integer r = FormCentredMessageDlg(&form, t, u"Saved in another run", mtInformation,
                                            Btn(mbOK) | Btn(mbCancel), 0, {}, 0, true);
    // _exit ends the child without running the test framework's teardown or exit handlers.
    _exit(r == mrOk ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  HeadlessDialogHost fresh;  // a new process: nothing in memory
  SetDialogHost(&fresh);
  bool t = true;
  EXPECT_EQ(FormCentredMessageDlg(&form_, t, u"Saved in another run", mtInformation, Btn(mbOK) | Btn(mbCancel), 0,
                                  {}, 0, true),
            mrOk);
  EXPECT_TRUE(fresh.Shown().empty());
  EXPECT_FALSE(t);
}

// Wait lets the timer run out. The host's clock, counted in days, advances by exactly 10 s, or
// 10/86400 of a day. A press at 9 s beats the timer, but a press at exactly 10 s loses to it.
TEST_F(DontRemind, TimeOutOnTheVirtualClock) {
  const TDateTime start = host_.Now();
  host_.Script(ScriptedAnswer::Wait());
  EXPECT_EQ(Ask(u"ten seconds", kYesNo, mbYes, 10, false), mrCancel);
  EXPECT_TRUE(timed_out_);
  EXPECT_NEAR((host_.Now() - start) * 86400.0, 10.0, 1e-6);
  // An answer after 9 s beats the timer; one after 10 s does not.
  host_.Script(ScriptedAnswer::Press(mbNo, 9));
  EXPECT_EQ(Ask(u"ten seconds", kYesNo, mbYes, 10, false), mrNo);
  EXPECT_FALSE(timed_out_);
  host_.Script(ScriptedAnswer::Press(mbNo, 10));
  EXPECT_EQ(Ask(u"ten seconds", kYesNo, mbYes, 10, false), mrCancel);
  EXPECT_TRUE(timed_out_);
  // A dialog that timed out writes no memory, even with the box.
  host_.Script(ScriptedAnswer::Wait());
  // A timed-out dialog gives Cancel and writes no memory even when the box is offered.
  EXPECT_EQ(Ask(u"ten seconds", kYesNo, mbYes, 10, true), mrCancel);
  EXPECT_TRUE(Files().empty());
}

// Without a form, the plain dialog is unowned and has no box, no time-out and no caption, and it
// leaves the caller's time-out flag exactly as it was, whether true or false.
TEST_F(DontRemind, WithoutAFormThePlainDialog) {
  for (const bool before : {true, false}) {
    bool t = before;
    host_.ClearShown();
    host_.Script(ScriptedAnswer::Press(mbYes, 0, true));
    EXPECT_EQ(FormCentredMessageDlg(nullptr, t, u"cap", u"plain", mtWarning, kYesNo, 7, {}, mbNo, 10, true), mrYes);
    EXPECT_EQ(t, before);
    ASSERT_EQ(host_.Shown().size(), 1u);
    const DialogRequest& q = host_.Shown()[0];
    EXPECT_FALSE(q.owned);
    EXPECT_FALSE(q.with_dont_show);
    EXPECT_EQ(q.timeout_seconds, 0);
    EXPECT_EQ(q.caption, u"");
    EXPECT_EQ(q.default_button, mbNo);
  }
  EXPECT_TRUE(Files().empty());
}

// The rule is OK if present, else Yes, else Retry, and it gives Retry even when Retry is not among
// the buttons, as the last case shows. The caption-less overload shows an empty caption.
TEST_F(DontRemind, DefaultButtonsByThePlatformsRule) {
  const struct {
    TMsgDlgButtons buttons;
    TMsgDlgBtn def;
  } cases[] = {{Btn(mbOK) | Btn(mbCancel), mbOK},
               {Btn(mbYes) | Btn(mbNo) | Btn(mbCancel), mbYes},
               {Btn(mbOK) | Btn(mbYes), mbOK},
               {Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore), mbRetry},
               {Btn(mbCancel), mbRetry}};
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultButtonFor(c.buttons), c.def);
    host_.ClearShown();
    bool t = false;
    FormCentredMessageDlg(&form_, t, u"m", mtInformation, c.buttons, 0, {}, 0, false);
    ASSERT_EQ(host_.Shown().size(), 1u);
    EXPECT_EQ(host_.Shown()[0].default_button, c.def);
    EXPECT_EQ(host_.Shown()[0].caption, u"");
  }
}

// Help, pressed after 1 s, calls the callback without closing the dialog. During the call
// Global_MessageHelpCtx holds the dialog's help number and the sender is the form. The second
// scripted answer, OK, then closes the dialog.
TEST_F(DontRemind, HelpButtonSeesTheHelpNumber) {
  Integer seen = -1;
  void* sender = nullptr;
  Global_MessageHelpCtx = 0;
  host_.Script(ScriptedAnswer::Press(mbHelp, 1));
  host_.Script(ScriptedAnswer::Press(mbOK, 1));
  bool t = false;
  const Integer r = FormCentredMessageDlg(&form_, t, u"m", mtInformation, Btn(mbOK) | Btn(mbHelp), 4321,
                                          [&](void* s) {
                                            seen = Global_MessageHelpCtx;
                                            sender = s;
                                          },
                                          0, false);
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(seen, 4321);
  EXPECT_EQ(sender, &form_);
}

TEST(ModalResults, OfEveryButton) {
  // Indices follow the enum order. The three buttons at indices 7 to 9 have no named result and
  // give plain 12, 13 and 14.
  const Integer expected[kMsgDlgBtnCount] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry,
                                             mrIgnore, 12,  13,   14,       mrHelp,  mrClose};
  for (int b = 0; b < kMsgDlgBtnCount; ++b)
    EXPECT_EQ(ModalResultOfButton(static_cast<TMsgDlgBtn>(b)), expected[b]) << b;
  // These numeric values are pinned because results are compared and stored as plain integers.
  EXPECT_EQ(mrOk, 1);
  EXPECT_EQ(mrCancel, 2);
  EXPECT_EQ(mrClose, 8);
  EXPECT_EQ(mrHelp, 9);
}

}  // namespace
}  // namespace cv
